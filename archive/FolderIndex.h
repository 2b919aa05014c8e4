#pragma once
// The folders of an archive's tree by name: for each name, the first folder
// of that name depth first from the root (a folder before its sub-folders,
// these in listing order), names compared byte by byte.
//
// An open-addressed table of folder pointers, at most three quarters full:
// 8 to 16 bytes per folder and no allocation per folder, so that opening an
// archive of many folders stays about as cheap as its folder records. Build
// costs one hash per folder; Find one hash and a few comparisons. The
// folders must outlive the index, and must not change after Build.
#include <cstddef>
#include <string_view>
#include <vector>

class CArchiveFolder;

class FolderIndex {
public:
    // Indexes the tree below `root` (null: nothing), which holds at most
    // `folderCount` folders.
    void Build(const CArchiveFolder* root, std::size_t folderCount);

    // The first folder named `name`; null when none.
    const CArchiveFolder* Find(std::string_view name) const;

    // The first folder of each name, each name once, in no particular order.
    std::vector<const CArchiveFolder*> FirstFolders() const;

private:
    // The slot holding the folder named `name`, or else the empty slot
    // where it would go. The table is never full, so there is one.
    std::size_t SlotOf(std::string_view name) const;

    std::vector<const CArchiveFolder*> m_slots;  // a power of two of them; null: empty
};
