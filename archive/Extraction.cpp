#include "Extraction.h"

#include <unordered_set>

#include "Directories.h"
#include "ExtractionIndex.h"
#include "Message.h"
#include "TextEncoding.h"

namespace {

// The folders whose sub-folders one ExtractFolderTree call has visited.
using VisitedFolders = std::unordered_set<const CArchiveFolder*>;

void ExtractTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText,
                 VisitedFolders& visited)
{
    const std::string shownName = Cp1252ToUtf8(folderName);
    const std::string nativeName = ArchiveNameToNative(folderName);
    if (!IsSingleComponentName(folderName) || !MakeDirectory(nativeName)) {
        AfxMessageBox(creationFailureText + shownName);
        return;
    }
    SavedDirectory saved;
    // Without a way back the folder is not entered at all.
    if (!saved.Save() || !saved.EnterSubDirectory(nativeName)) {
        AfxMessageBox("Could not change to directory " + shownName);
        return;
    }

    ExtractFolderFiles(archive, folderName);

    // The sub-folders are those of the first folder of this name. Found
    // again while an enclosing level extracts it (DATA inside DATA), it would
    // lead back into itself and nest directories without end; found again in
    // another branch, it would copy its whole subtree once more, and a few
    // names that each hold all the others would multiply the copies level by
    // level (ten names: millions of directories). Visiting each folder's
    // sub-folders once per call bounds the work by the folder records.
    const CArchiveFolder* folder = GetExtractionIndex(archive).FolderFromRoot(folderName);
    if (folder && visited.insert(folder).second) {
        for (const CArchiveFolder* sub : folder->m_subFolders)
            ExtractTree(archive, sub->GetName(), creationFailureText, visited);
    }

    if (!saved.Return())
        AfxMessageBox("Could not change to directory " + saved.Path());
}

}  // namespace

bool IsSingleComponentName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName)
{
    // The path's last component lies in its last part, \ and the name of the
    // entry's own folder; the rest of the path need not be built.
    const CArchiveFolder* folder = entry.GetFolder();
    if (!folder)
        return false;
    char lastPart[1 + CArchiveFolder::kMaxName] = {'\\'};
    const std::string_view name = folder->NameBytes();
    name.copy(lastPart + 1, name.size());
    const std::string_view part(lastPart, 1 + name.size());
    return part.find(folderName, part.rfind('\\')) != std::string_view::npos;
}

CArchiveFolder* FindFolderByName(CArchiveFolder* start, const std::string& name)
{
    if (!start)
        return nullptr;
    if (start->GetName() == name)
        return start;
    for (CArchiveFolder* sub : start->m_subFolders) {
        if (CArchiveFolder* found = FindFolderByName(sub, name))
            return found;
    }
    return nullptr;
}

void ExtractFolderFiles(CArchiveFile& archive, const std::string& folderName)
{
    for (const std::uint32_t position : GetExtractionIndex(archive).EntriesInFolder(folderName)) {
        const CArchiveEntry& entry = archive.m_entries[position];
        archive.ExtractTo(entry.GetName(), entry.m_size, entry.m_offset);
    }
}

void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText)
{
    VisitedFolders visited;
    ExtractTree(archive, folderName, creationFailureText, visited);
}
