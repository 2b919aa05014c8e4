#include "NoReplaceRename.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LastErrno.h"

namespace {

// What is at `name` in `dirFd`: EEXIST when anything is (a dangling
// symbolic link too), 0 when nothing is, else why the look failed.
int Look(int dirFd, const char* name)
{
    struct stat there {};
    if (::fstatat(dirFd, name, &there, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return errno == ENOENT ? 0 : LastErrno();
}

}  // namespace

RenameCalls RenameCalls::System()
{
    RenameCalls calls;
    calls.renameNoReplace = [](int dirFd, const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
        return ::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0 ? 0 : LastErrno();
#else
        (void)dirFd, (void)from, (void)to;
        return ENOSYS;
#endif
    };
    calls.link = [](int dirFd, const char* from, const char* to) {
        return ::linkat(dirFd, from, dirFd, to, 0) == 0 ? 0 : LastErrno();
    };
    calls.unlink = [](int dirFd, const char* name) { return ::unlinkat(dirFd, name, 0) == 0 ? 0 : LastErrno(); };
    calls.rename = [](int dirFd, const char* from, const char* to) {
        return ::renameat(dirFd, from, dirFd, to) == 0 ? 0 : LastErrno();
    };
    return calls;
}

int RenameNoReplace(int dirFd, const char* from, const char* to, const RenameCalls& calls, WithoutLinks withoutLinks)
{
    int error = calls.renameNoReplace(dirFd, from, to);
    if (error != EINVAL && error != ENOSYS)
        return error;

    // A hard link cannot replace either; the old name goes only once the new
    // one stands.
    error = calls.link(dirFd, from, to);
    if (error == 0) {
        error = calls.unlink(dirFd, from);
        if (error != 0)
            calls.unlink(dirFd, to);  // rather than two names for one file
        return error;
    }
    if (error == EEXIST || withoutLinks == WithoutLinks::Fail)
        return error;
    if (const int taken = Look(dirFd, to))
        return taken;
    return calls.rename(dirFd, from, to);
}

int LinkUnnamed(int fd, int dirFd, const char* name)
{
    enum { kUnknown, kEmptyPath, kProc };
    static std::atomic<int> way{kUnknown};
    if (way.load(std::memory_order_relaxed) != kProc) {
        if (::linkat(fd, "", dirFd, name, AT_EMPTY_PATH) == 0) {
            way.store(kEmptyPath, std::memory_order_relaxed);
            return 0;
        }
        const int error = LastErrno();
        // Refused for want of privilege: EPERM, or ENOENT from older kernels.
        if (way.load(std::memory_order_relaxed) == kEmptyPath || (error != EPERM && error != ENOENT))
            return error;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd, name, AT_SYMLINK_FOLLOW) == 0) {
        way.store(kProc, std::memory_order_relaxed);
        return 0;
    }
    return LastErrno();
}
