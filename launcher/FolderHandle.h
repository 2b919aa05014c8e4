#pragma once
// The game folder, opened once: every name the launcher looks up, renames or
// reads is resolved in this handle, never through the process's working
// folder, so the folder stays the same one even when the working folder or
// the folder's path changes later.
//
// Names compare as Windows compares them, ignoring ASCII case: game folders
// on Linux come from Windows installs and Wine prefixes, where "THEME.INI"
// and "Theme.ini" are the same file. Copies share the one open handle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the system says about one entry of the folder.
struct EntryInfo {
    // The file's identity: two names with the same device and inode (on
    // Windows: volume and file index) are one file.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    // Last modification, in nanoseconds since 1970.
    std::int64_t modified = 0;
};

class FolderHandle {
public:
    // Opens `path` ("." for the working folder at this moment). When it
    // cannot be opened, every later call fails with openError().
    explicit FolderHandle(const std::string& path = ".");

    const std::string& path() const { return m_path; }
    // 0 when the folder is open, else the errno of the failed open.
    int openError() const { return m_openError; }
#ifndef _WIN32
    // The open directory's descriptor, -1 when it could not be opened.
    int fd() const { return m_fd ? *m_fd : -1; }
#endif

    // Every name in the folder except "." and "..". Returns 0 or an errno.
    int List(std::vector<std::string>& names) const;

    // The entry called `name`: the exact name when it exists, otherwise the
    // one entry equal to it ignoring case. Empty when there is none, when
    // several differ from it only in case, or when the folder cannot be read.
    std::string Find(const std::string& name) const;

    // The entry `name` (the exact name, not followed when a symbolic link).
    // Returns 0 or an errno.
    int Stat(const std::string& name, EntryInfo& info) const;
    // The whole contents of the file `name`. Returns 0 or an errno.
    int ReadAll(const std::string& name, std::string& contents) const;
    // The open folder's identity ("device:inode"), which stays with the
    // folder when it is renamed and differs for a folder put in its place;
    // empty when the folder is not open.
    std::string Identity() const;

    // Whether the folder refuses changes: a read-only mount, or no write
    // permission for this process. An administrator's rights count, so the
    // renames themselves may still be refused for other reasons.
    bool ReadOnly() const;

private:
    std::string m_path;
    int m_openError = 0;
#ifdef _WIN32
    // Taken when opened: Windows keeps no handle to ask later.
    std::string m_identity;
#else
    std::shared_ptr<const int> m_fd;
#endif
};

// The identity of the folder at `path` now (as FolderHandle::Identity),
// empty when there is none.
std::string FolderIdentityOf(const std::string& path);

// The names of `names` equal to `name` ignoring ASCII case.
std::vector<std::string> MatchesIgnoringCase(const std::vector<std::string>& names, const std::string& name);
