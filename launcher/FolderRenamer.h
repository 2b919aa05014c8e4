#pragma once
// Renames files inside one folder without ever replacing or copying a file.
//
// A rename either moves the one existing file to a name that is free, or
// changes nothing and reports why. Names are resolved as Windows resolves
// them: game folders on Linux come from Windows installs and Wine prefixes,
// where "THEME.INI" and "Theme.ini" are the same file, so on a
// case-sensitive file system the source matches an entry of the folder
// ignoring (ASCII) case, and the target counts as taken when any entry
// other than the source itself matches it ignoring case. The switch thus
// never makes a second case variant of a game file.
#include <functional>
#include <string>

#ifndef _WIN32
// The system calls one rename is made of, each returning 0 or the errno of
// its failure. Tests replace them to play file systems that refuse the
// no-replace flag or have no hard links.
struct RenameCalls {
    // renameat2(dir, from, dir, to, RENAME_NOREPLACE).
    std::function<int(int dirFd, const char* from, const char* to)> renameNoReplace;
    // linkat(dir, from, dir, to, 0): fails with EEXIST when `to` exists.
    std::function<int(int dirFd, const char* from, const char* to)> link;
    // unlinkat(dir, name, 0).
    std::function<int(int dirFd, const char* name)> unlink;

    static RenameCalls System();
};
#endif

class FolderRenamer {
public:
    // `folder` is the folder the bare names are resolved in, "." for the
    // current working folder (looked up again at every call).
#ifdef _WIN32
    explicit FolderRenamer(std::string folder = ".");
#else
    explicit FolderRenamer(std::string folder = ".", RenameCalls calls = RenameCalls::System());
#endif

    // Renames the entry `from` to `to` (bare names, UTF-8). Returns 0 on
    // success, otherwise an errno value: ENOENT when `from` matches nothing,
    // EEXIST when `to` is taken, ENOTUNIQ when `from` matches several entries
    // that differ only in case, or the system's own error. On failure the
    // folder is as it was.
    //
    // Linux: renameat2 with RENAME_NOREPLACE; where the file system refuses
    // the flag (EINVAL, ENOSYS) a hard link to the new name and the removal
    // of the old one, which fails when the new name exists; without hard
    // links either, the rename fails. Windows: MoveFile, which never
    // replaces. A case variant that appears between the folder listing and
    // the rename can still slip past the case check; an exact name cannot.
    int Rename(const std::string& from, const std::string& to) const;

    // The entry of `folder` whose name equals `name` ignoring ASCII case:
    // its exact name, or empty when there is none or several.
    static std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name);

private:
    std::string m_folder;
#ifndef _WIN32
    RenameCalls m_calls;
#endif
};
