#pragma once
// Putting a file under a name that must be free: the rename or link either
// takes the free name or changes nothing and reports why; it never replaces
// what has that name, not even one that appears a moment before.
//
// Every call returns 0 or an errno value.
#include <functional>
#include <string>

// Windows (NoReplaceRenameWindows.cpp): moves `from` to `to` (whole wide
// paths). MoveFileEx without the replace flag never replaces: EEXIST when
// `to` exists.
int RenameNoReplace(const std::wstring& from, const std::wstring& to);

// The rest is POSIX (NoReplaceRenamePosix.cpp); on Windows a call fails to
// link.

// The system calls a rename is made of, each relative to the directory
// `dirFd` (AT_FDCWD: names are paths) and returning 0 or the errno of its
// failure. Tests replace them to play file systems that refuse the
// no-replace flag (NFS, some FUSE file systems, old kernels) or have no hard
// links (FAT, exFAT, some network shares).
struct RenameCalls {
    // renameat2(dir, from, dir, to, RENAME_NOREPLACE).
    std::function<int(int dirFd, const char* from, const char* to)> renameNoReplace;
    // linkat(dir, from, dir, to, 0): fails with EEXIST when `to` exists.
    std::function<int(int dirFd, const char* from, const char* to)> link;
    // unlinkat(dir, name, 0).
    std::function<int(int dirFd, const char* name)> unlink;
    // renameat(dir, from, dir, to), which replaces; see WithoutLinks.
    std::function<int(int dirFd, const char* from, const char* to)> rename;

    static RenameCalls System();
};

// What a rename does on a file system that neither renames without
// replacing nor makes hard links.
enum class WithoutLinks {
    Fail,            // fails with the link's error
    LookThenRename,  // renames when a look finds `to` free: should another
                     // program create `to` between the look and the rename,
                     // it is replaced (a window of two system calls)
};

// Renames `from` to `to` in `dirFd`: renameat2 with RENAME_NOREPLACE; where
// the file system refuses the flag (EINVAL, ENOSYS), a hard link to the new
// name and then the removal of the old one, which fails (EEXIST) when the
// new name exists; should the old name not go, the new one goes again and
// the folder is as it was. Without hard links either, as `withoutLinks`
// says. EEXIST whenever `to` is taken.
int RenameNoReplace(int dirFd, const char* from, const char* to, const RenameCalls& calls = RenameCalls::System(),
                    WithoutLinks withoutLinks = WithoutLinks::Fail);

// Gives the unnamed file `fd` (opened with O_TMPFILE) the name `name` in
// `dirFd`, never replacing: EEXIST when the name is taken. Through linkat's
// own AT_EMPTY_PATH where the kernel lets an unprivileged process use it for
// a file it opened (Linux 6.10 on), else through /proc; which one works is
// found out once per process.
int LinkUnnamed(int fd, int dirFd, const char* name);
