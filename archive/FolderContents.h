#pragma once
// What a folder shows for a folder name: the rule the file list lists by and
// the extraction writes by. Folders are identified by name alone, and the
// rule is containment, not equality, byte-wise and case-sensitive:
//  - sub-folders: the direct sub-folders of every folder whose name contains
//    the name, in tree order; a qualifying folder hides qualifying folders
//    below it, and names may repeat;
//  - files: every entry that passes IsEntryInFolder (the last component of
//    its folder path contains the name), in reading order.
// Walks the whole folder tree and entry list: O(folders + entries) per call.
#include <string>
#include <vector>

class CArchiveEntry;
class CArchiveFile;
class CArchiveFolder;

struct FolderContents {
    std::vector<std::string> subFolders;       // names, Windows-1252 bytes
    std::vector<const CArchiveEntry*> files;   // into the archive; valid while it lives
};

// The contents shown for `folderName` in `archive`. An archive without a
// root folder has no sub-folders to show.
FolderContents ListFolderContents(const CArchiveFile& archive, const std::string& folderName);

// What the first folder named exactly `folderName` holds itself, as its
// listings hold it: its own sub-folders and the entries of its own listing
// (what an exact extraction writes). Empty when no folder has that name.
FolderContents ListOwnFolderContents(const CArchiveFile& archive, const std::string& folderName);

// Appends to `names` the sub-folder names of `folder` when its name contains
// `folderName`, or else those found the same way in its sub-folders.
void CollectSubFolders(const CArchiveFolder* folder, const std::string& folderName, std::vector<std::string>& names);
