#pragma once
// The open archive file: one read-only handle, opened once and shared by
// everyone who reads the archive (the load walk, extraction, the preview,
// opening a file in its program, vpry's cat). Reads are positioned: no file
// position is moved, so several threads may read at once, and each read
// costs one system call (a large one a few).
//
// Opening never blocks and never reads anything but a regular file: the
// file is opened without waiting (a pipe or device swapped in under the name
// cannot hold the caller), checked by its handle, and only then read. Shared
// ownership: the handle closes when the last holder lets go, so a read still
// running when the archive is closed or replaced reads a file still open.
// One source file per platform.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What tells one file, and one state of it, from another: the file's place
// (device and inode, or volume and file index on Windows), its size and its
// modification time. A rebuilt file, or one changed in place, has another.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // in the system's own unit

    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

class ArchiveSource {
public:
    // The result of Open: the source, or null and the system's reason
    // ("No such file or directory", "Is a directory", "Not a regular file").
    struct Opened {
        std::shared_ptr<ArchiveSource> source;
        std::string error;
    };

    // Opens the regular file at `utf8Path` for reading.
    static Opened Open(const std::string& utf8Path);

    // The identity of the file now at `utf8Path`, without opening it for
    // reading; false when there is none (missing, unreadable).
    static bool IdentityOf(const std::string& utf8Path, FileIdentity* identity);

    ~ArchiveSource();
    ArchiveSource(const ArchiveSource&) = delete;
    ArchiveSource& operator=(const ArchiveSource&) = delete;

    // The file as it was when opened.
    const FileIdentity& Identity() const { return m_identity; }
    // The file's size now; -1 when unknown.
    std::int64_t Size() const;
    // Reads exactly `size` bytes at `offset`; false at a short read or error.
    bool ReadAt(char* buffer, std::size_t size, std::uint64_t offset) const
    {
        return ReadUpTo(buffer, size, offset) == size;
    }
    // Reads up to `size` bytes at `offset`: fewer only where the file ends
    // or a read fails. How many were read.
    std::size_t ReadUpTo(char* buffer, std::size_t size, std::uint64_t offset) const;
    // Copies up to `size` bytes at `offset` into the open file `outFd` at its
    // position, in the kernel where the two file systems allow it (the bytes
    // never pass through here). How many were copied, or -1 with errno set;
    // EXDEV, EINVAL, ENOSYS, EOPNOTSUPP, EBADF or EPERM mean it cannot be
    // done this way (always so on Windows) and the caller copies through a
    // buffer.
    std::int64_t CopyRangeTo(int outFd, std::uint64_t offset, std::size_t size) const;

private:
    ArchiveSource() = default;

    // The open file: its descriptor (ArchiveSourcePosix.cpp) or its HANDLE
    // (ArchiveSourceWindows.cpp).
    std::intptr_t m_handle = -1;
    FileIdentity m_identity;
};
