/*
 * Build fills a hash table of folder pointers by walking the tree, and Find and FirstFolders read
 * it. SlotOf does the probing for both storing and searching, so a name is looked up along the
 * same path by which it was placed.
 */
#include "FolderIndex.h"

#include <functional>

#include "ArchiveFolder.h"

void FolderIndex::Build(const CArchiveFolder* root, std::size_t folderCount)
{
    m_slots.clear();
    if (!root)
        return;
    std::size_t capacity = 4;
    // Grows until the folders fill at most three quarters: 3 folders fit in 4 slots (12 < 12 is
    // false), 4 folders need 8.
    while (capacity * 3 < folderCount * 4)
        capacity *= 2;
    m_slots.assign(capacity, nullptr);

    // Depth first, a folder before its sub-folders: the first folder of a
    // name to take its slot is the one a search from the root stops at.
    std::vector<const CArchiveFolder*> pending = {root};
    while (!pending.empty()) {
        const CArchiveFolder* next = pending.back();
        pending.pop_back();
        const CArchiveFolder*& slot = m_slots[SlotOf(next->NameBytes())];
        if (!slot)
            slot = next;
        // Pushed in reverse because the stack pops from the back: the first sub-folder must come
        // out next.
        pending.insert(pending.end(), next->m_subFolders.rbegin(), next->m_subFolders.rend());
    }
}

std::size_t FolderIndex::SlotOf(std::string_view name) const
{
    // With a power of two, size minus one masks a hash to a valid slot; 8 slots give mask 7, and
    // slot 7 steps on to 0.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = std::hash<std::string_view>()(name) & mask;
    while (m_slots[slot] && m_slots[slot]->NameBytes() != name)
        slot = (slot + 1) & mask;
    return slot;
}

const CArchiveFolder* FolderIndex::Find(std::string_view name) const
{
    // An empty table has to be caught here, since SlotOf would compute its mask from size zero.
    return m_slots.empty() ? nullptr : m_slots[SlotOf(name)];
}

std::vector<const CArchiveFolder*> FolderIndex::FirstFolders() const
{
    std::vector<const CArchiveFolder*> folders;
    for (const CArchiveFolder* folder : m_slots) {
        if (folder)
            folders.push_back(folder);
    }
    return folders;
}
