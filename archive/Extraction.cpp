#include "Extraction.h"

#include <unordered_set>

#include "Directories.h"
#include "ExtractionIndex.h"
#include "Message.h"
#include "PortableName.h"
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
            ExtractTree(archive, sub->m_strName, creationFailureText, visited);
    }

    if (!saved.Return())
        AfxMessageBox("Could not change to directory " + saved.Path());
}

}  // namespace

bool IsSingleComponentName(const std::string& name)
{
    const bool single =
        !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
#ifdef _WIN32
    // There a device name would reach the device, and "a." or "a " the file "a".
    return single && IsPortableName(name);
#else
    return single;
#endif
}

bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName)
{
    const std::string& path = entry.GetPath();
    const auto lastComponent = path.rfind('\\');
    return lastComponent != std::string::npos && path.find(folderName, lastComponent) != std::string::npos;
}

CArchiveFolder* FindFolderByName(CArchiveFolder* start, const std::string& name)
{
    if (!start)
        return nullptr;
    if (start->m_strName == name)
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
        archive.ExtractTo(entry.m_strName, entry.m_size, entry.m_offset);
    }
}

void ExtractFolderTree(CArchiveFile& archive, const std::string& folderName, const std::string& creationFailureText)
{
    VisitedFolders visited;
    ExtractTree(archive, folderName, creationFailureText, visited);
}
