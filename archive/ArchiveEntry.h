#pragma once
// One file of an archive: where its bytes lie and which folder holds it.
// A plain value, 32 bytes: the folder path is not copied into the entry but
// reached through the folder (one chain of names, shared by every entry
// below it), and a name of up to 15 bytes sits inside the entry. A longer
// name is kept in the archive's name store. So an entry is valid while the
// folder and the store it was made with live: for the archive's entries,
// while the archive lives.
#include <cstdint>
#include <string>
#include <string_view>

#include "ArchiveFolder.h"
#include "NameStore.h"

class CArchiveEntry {
public:
    CArchiveEntry() = default;
    // `folder` is the folder whose listing holds the file record, null for the
    // top-level listing. A name longer than 15 bytes is copied into `names`.
    CArchiveEntry(const CArchiveFolder* folder, std::string_view name, std::uint32_t size, std::uint32_t offset,
                  NameStore& names);

    std::string GetName() const { return std::string(NameBytes()); }
    std::string_view NameBytes() const;
    // The folder path, as \DATA\MAPS; empty for a file of the top-level
    // listing. Built on each call from the folder chain.
    std::string GetPath() const { return m_folder ? m_folder->GetPath() : std::string(); }
    // The folder whose listing holds the file; null for the top-level listing.
    const CArchiveFolder* GetFolder() const { return m_folder; }
    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetOffset() const { return m_offset; }

    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;

private:
    static constexpr std::size_t kShortName = 15;

    const CArchiveFolder* m_folder = nullptr;
    // The name's bytes when it has at most kShortName of them; otherwise the
    // address of its bytes in the name store.
    char m_name[kShortName] = {};
    std::uint8_t m_nameLength = 0;
};
