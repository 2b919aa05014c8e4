/*
 * Stores the names of folders and entries, cut to 32 bytes, and rebuilds a folder's path from its
 * parent chain. The constructor and NameBytes of an entry must apply the same length test, since
 * it alone tells whether m_name holds characters or an address.
 */
#include <algorithm>
#include <cstring>

#include "ArchiveEntry.h"
#include "ArchiveFolder.h"

CArchiveFolder::CArchiveFolder(std::string_view name, CArchiveFolder* parent)
    : m_pParent(parent), m_nameLength(static_cast<std::uint8_t>(std::min(name.size(), kMaxName)))
{
    std::memcpy(m_name, name.data(), m_nameLength);
}

std::string CArchiveFolder::GetPath() const
{
    std::size_t length = 0;
    for (const CArchiveFolder* folder = this; folder; folder = folder->m_pParent)
        length += 1 + folder->m_nameLength;
    // Filled from the end, since the chain runs upwards: \DATA\MAPS has length 10, MAPS goes to 6
    // and DATA to 1, with the backslashes already there.
    std::string path(length, '\\');
    for (const CArchiveFolder* folder = this; folder; folder = folder->m_pParent) {
        length -= folder->m_nameLength;
        std::memcpy(&path[length], folder->m_name, folder->m_nameLength);
        --length;  // the backslash before the name
    }
    return path;
}

CArchiveEntry::CArchiveEntry(const CArchiveFolder* folder, std::string_view name, std::uint32_t size,
                             std::uint32_t offset, NameStore& names)
    : m_offset(offset),
      m_size(size),
      m_folder(folder),
      m_nameLength(static_cast<std::uint8_t>(std::min(name.size(), CArchiveFolder::kMaxName)))
{
    if (m_nameLength <= kShortName) {
        std::memcpy(m_name, name.data(), m_nameLength);
    } else {
        const char* kept = names.Keep(name.substr(0, m_nameLength));
        // Copied bytewise, as m_name need not be aligned for a pointer.
        std::memcpy(m_name, &kept, sizeof kept);
    }
}

std::string_view CArchiveEntry::NameBytes() const
{
    if (m_nameLength <= kShortName)
        return std::string_view(m_name, m_nameLength);
    const char* kept;
    std::memcpy(&kept, m_name, sizeof kept);
    return std::string_view(kept, m_nameLength);
}
