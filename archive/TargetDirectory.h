#pragma once
// The system calls of an extraction, and only these: directories held open
// and worked in by handle, files written unnamed and named when whole,
// positional reads of the archive, the free space of a file system.
//
// Linux: a directory is an open descriptor (openat with O_DIRECTORY and
// O_NOFOLLOW); names are single path components resolved in it, so nothing
// can lead out of the target, and the process's current directory is never
// used. Windows: a directory is its whole wide path below the target, and a
// name is appended to it as one component.
//
// Every call returns 0 or an errno value (a Windows error is mapped to the
// nearest one). Not copyable; a Directory is shared between the steps that
// work in it through shared_ptr, and may be used from several threads.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class Directory;

// The calls that tests replace to play file systems and users they cannot
// make for real (the tests run as root): a disk with little free space, a
// file its owner made read-only.
struct TargetCalls {
    // Bytes an unprivileged user may still write on the file system holding
    // `directory`; -1 when the system cannot tell.
    std::function<std::int64_t(const Directory& directory)> freeBytes;
    // 0 when the existing file `name` in `directory` could be opened for
    // writing, else the errno of that open (EACCES for a read-only file).
    std::function<int(const Directory& directory, const std::string& name)> mayOverwrite;

    static TargetCalls System();
};

class Directory {
public:
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // The existing directory `path` (native; full or relative to the current
    // directory). Null with `error` set when it cannot be opened.
    static std::shared_ptr<const Directory> Open(const std::string& path, int& error);

    // Makes the directory `name`; EEXIST when anything of that name exists.
    int MakeSubDirectory(const std::string& name) const;
    // The directory `name` inside this one; a symbolic link is not followed.
    std::shared_ptr<const Directory> OpenSubDirectory(const std::string& name, int& error) const;

#ifdef _WIN32
    const std::wstring& Path() const { return m_path; }
#else
    int Descriptor() const { return m_fd; }
#endif

private:
#ifdef _WIN32
    explicit Directory(std::wstring path) : m_path(std::move(path)) {}
    std::wstring m_path;  // whole path, with a trailing separator
#else
    explicit Directory(int fd) : m_fd(fd) {}
    int m_fd;
#endif
};

// One file being written into a Directory. Until Commit() succeeds it has no
// name anyone can see (Linux with O_TMPFILE), or a hidden temporary name
// (elsewhere); the destructor discards an uncommitted file. Not copyable.
class NewFile {
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Starts the file `name` (one native path component) in `directory`.
    // Refuses at once (EISDIR) when a directory of that name exists, or when
    // an existing file may not be overwritten (calls.mayOverwrite). With
    // `surelyNew` (the caller made the directory and put nothing of that
    // name in it) it does not look first; should something of that name
    // appear all the same, Commit() looks and decides then. `calls` must
    // outlive the NewFile.
    int Create(std::shared_ptr<const Directory> directory, const std::string& name, const TargetCalls& calls,
               bool surelyNew = false);
    // Appends `size` bytes. A size limit gives EFBIG (where SIGXFSZ is ignored).
    int Write(const char* data, std::size_t size);
    // Puts the whole file in place under its name, replacing a file or a
    // symbolic link of that name (never writing through the link). On
    // failure nothing of the new file remains and the old one is unchanged.
    int Commit();

private:
    void Discard();
    int MayReplace(bool& existing) const;

    std::shared_ptr<const Directory> m_directory;
    const TargetCalls* m_calls = nullptr;
    std::string m_name;
    std::string m_temporary;  // hidden name while written; empty when unnamed
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// Positional reads of the open archive: no stream position is moved, so
// several threads may read at once. Borrows the stream's descriptor.
class ArchiveReader {
public:
    explicit ArchiveReader(std::FILE* archive);

    // The archive file's size now; -1 when unknown (or no stream).
    std::int64_t Size() const;
    // Reads exactly `size` bytes at `offset`; false at a short read or error.
    bool ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};
