#pragma once
// One folder of an archive. It holds neither its files nor its path: its
// files are the entries whose folder path ends in its name (see
// IsEntryInFolder). Folders are owned by their CArchiveFile.
#include <string>
#include <vector>

class CArchiveFolder {
public:
    CArchiveFolder(std::string name, CArchiveFolder* parent) : m_pParent(parent), m_strName(std::move(name)) {}

    const std::string& GetName() const { return m_strName; }

    CArchiveFolder* m_pParent;                   // none for a top-level folder; not owning
    std::string m_strName;                       // Windows-1252 bytes
    std::vector<CArchiveFolder*> m_subFolders;   // listing order; not owning
};
