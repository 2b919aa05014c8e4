#pragma once
// One folder of an archive. It holds neither its files nor its path: its
// files are the entries whose folder path ends in its name (see
// IsEntryInFolder), and its path is the chain of names up through m_pParent,
// kept once for all the folders and files below it. Folders are owned by
// their CArchiveFile. The name (a record holds at most 32 bytes) lives inside
// the folder, so a folder costs no allocation beyond its list of sub-folders.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CArchiveFolder {
public:
    static constexpr std::size_t kMaxName = 32;

    // `name` (Windows-1252 bytes) is cut to kMaxName bytes: no record holds more.
    CArchiveFolder(std::string_view name, CArchiveFolder* parent);

    std::string GetName() const { return std::string(NameBytes()); }
    std::string_view NameBytes() const { return std::string_view(m_name, m_nameLength); }

    // The folder path of this folder, as \DATA\MAPS: a backslash before each
    // name from the top-level folder down. Built on each call.
    std::string GetPath() const;

    CArchiveFolder* m_pParent;                   // none for a top-level folder; not owning
    std::vector<CArchiveFolder*> m_subFolders;   // listing order; not owning

private:
    char m_name[kMaxName];
    std::uint8_t m_nameLength;
};
