#pragma once
// The directories of an extraction, held open and worked in by handle, and
// the calls tests replace (the room left on a file system, whether a file
// may be overwritten). Files are written by NewFile (NewFile.h), the archive
// is read through ArchiveSource (ArchiveSource.h). One source file per platform.
//
// Linux: a directory is an open descriptor (openat with O_DIRECTORY and
// O_NOFOLLOW); names are single path components resolved in it, so nothing
// can lead out of the target, and the process's current directory is never
// used. Windows: a directory is its whole wide path below the target, and a
// name is appended to it as one component; the directory itself is held
// open for as long as the Directory lives, opened without following a
// junction or symbolic link and without letting anyone rename or delete it,
// so that its path keeps leading to it.
//
// Every call returns 0 or an errno value (a Windows error is mapped to the
// nearest one). Not copyable; a Directory is shared between the steps that
// work in it through shared_ptr, and may be used from several threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class Directory;

// What a file system can still take. A file takes its size rounded up to
// whole blocks and one inode; a directory a block and an inode.
struct FileSystemRoom {
    std::uint64_t blockSize = 0;  // 0: the system cannot tell; nothing is known then
    std::uint64_t freeBlocks = 0;
    bool inodesKnown = false;  // false where the file system keeps no count of them
    std::uint64_t freeInodes = 0;
};

// The calls that tests replace to play file systems and users they cannot
// make for real (the tests run as root): a disk with little free space, a
// file its owner made read-only.
struct TargetCalls {
    // The room left on the file system holding `directory`, for an
    // unprivileged user (a quota counts where the system says so).
    std::function<FileSystemRoom(const Directory& directory)> room;
    // 0 when the existing file `name` in `directory` could be opened for
    // writing, else the errno of that open (EACCES for a read-only file).
    std::function<int(const Directory& directory, const std::string& name)> mayOverwrite;

    // Tests only: asked before each call of the job's (`call`, on the
    // archive name `name`); a non-zero errno fails that call as the system
    // would. Empty (the default): no call is failed.
    enum class Call { MakeDirectory, CreateFile, WriteFile, CommitFile };
    std::function<int(Call call, const std::string& name)> injectedError;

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

    // Windows (TargetDirectoryWindows.cpp; elsewhere PathOf fails to link):
    // the directory's whole path, and the whole path of `name` in it, empty
    // when `name` is no portable single path component.
    const std::wstring& Path() const { return m_path; }
    std::wstring PathOf(const std::string& name) const;
    // POSIX (TargetDirectoryPosix.cpp): the directory's descriptor.
    int Descriptor() const { return static_cast<int>(m_handle); }

private:
    Directory(std::wstring path, std::intptr_t handle) : m_path(std::move(path)), m_handle(handle) {}
    std::wstring m_path;     // Windows: whole path, with a trailing separator
    std::intptr_t m_handle;  // the directory, held: its descriptor or its HANDLE
};
