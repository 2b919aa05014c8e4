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
#include <string>
#include <vector>

#include "FolderHandle.h"
#include "NoReplaceRename.h"

class FolderRenamer {
public:
    // Renames in the working folder as it is now.
    FolderRenamer();
#ifdef _WIN32
    explicit FolderRenamer(FolderHandle folder);
    explicit FolderRenamer(const std::string& folder);
#else
    explicit FolderRenamer(FolderHandle folder, RenameCalls calls = RenameCalls::System());
    explicit FolderRenamer(const std::string& folder, RenameCalls calls = RenameCalls::System());
#endif

    // Renames the entry `from` to `to` (bare names, UTF-8). Returns 0 on
    // success, otherwise an errno value: ENOENT when `from` matches nothing,
    // EEXIST when `to` is taken, ENOTUNIQ when `from` matches several entries
    // that differ only in case, or the system's own error. On failure the
    // folder is as it was.
    //
    // The rename itself is RenameNoReplace (NoReplaceRename.h): on a file
    // system without the no-replace flag and without hard links it fails.
    // A case variant that appears between the folder listing and the rename
    // can still slip past the case check; an exact name cannot.
    int Rename(const std::string& from, const std::string& to) const;

    // Whether Rename(from, to) would find what it needs once the entry
    // `vacated` (empty: none) has moved away: 0 when `from` matches exactly
    // one entry and no entry but that one and `vacated` holds `to`, else the
    // errno Rename would give (ENOENT, ENOTUNIQ, EEXIST, or the listing's).
    // Renames nothing; the system may still refuse the rename itself.
    int CheckRename(const std::string& from, const std::string& to, const std::string& vacated = {}) const;

    // Finishes a move cut between its link and its unlink: removes the name
    // `name` when it and `other` are two names of one file (same device and
    // inode), so the file is left under `other` alone. Returns 0, EEXIST when
    // they are different files, or the errno of the look or the removal.
    int RemoveSecondName(const std::string& name, const std::string& other) const;

private:
    // The one entry `from` names and the errno of what stands in the way.
    int Resolve(const std::vector<std::string>& names, const std::string& from, const std::string& to,
                const std::string& vacated, std::string& source) const;

    FolderHandle m_folder;
#ifndef _WIN32
    RenameCalls m_calls;
#endif
};
