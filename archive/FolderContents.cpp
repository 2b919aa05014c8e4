/*
 * Both listings are built from the archive's folder tree and its entry list, but they match
 * folders differently. ListFolderContents goes by name containment, through CollectSubFolders and
 * IsEntryInFolder, so several folders can contribute to one result. ListOwnFolderContents picks a
 * single folder with FindFolder and takes only what hangs on that object.
 */
#include "FolderContents.h"

#include "ArchiveFile.h"
#include "ExtractionPlan.h"

void CollectSubFolders(const CArchiveFolder* folder, const std::string& folderName, std::vector<std::string>& names)
{
    // An empty folderName is found in every name, so the walk then stops at the folder it was
    // given.
    if (folder->GetName().find(folderName) != std::string::npos) {
        for (const CArchiveFolder* sub : folder->m_subFolders)
            names.push_back(sub->GetName());
        return;
    }
    // The loader nests folders at most ten deep, which bounds the recursion.
    for (const CArchiveFolder* sub : folder->m_subFolders)
        CollectSubFolders(sub, folderName, names);
}

FolderContents ListOwnFolderContents(const CArchiveFile& archive, const std::string& folderName)
{
    FolderContents contents;
    const CArchiveFolder* folder = archive.FindFolder(folderName);
    if (!folder)
        return contents;
    for (const CArchiveFolder* sub : folder->m_subFolders)
        contents.subFolders.push_back(sub->GetName());
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        // Comparing pointers, not names, keeps out the entries of another folder with the same
        // name.
        if (entry.GetFolder() == folder)
            contents.files.push_back(&entry);
    }
    return contents;
}

FolderContents ListFolderContents(const CArchiveFile& archive, const std::string& folderName)
{
    FolderContents contents;
    if (const CArchiveFolder* root = archive.GetRootFolder())
        CollectSubFolders(root, folderName, contents.subFolders);
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (IsEntryInFolder(entry, folderName))
            contents.files.push_back(&entry);
    }
    return contents;
}
