#pragma once
// One file of an archive: where its bytes lie and which folder holds it.
// A plain value. Entries of one listing share their folder path, so a
// million entries cost about 60 bytes each.
#include <cstdint>
#include <memory>
#include <string>

class CArchiveEntry {
public:
    CArchiveEntry() = default;
    CArchiveEntry(std::string path, std::string name, std::uint32_t size, std::uint32_t offset)
        : CArchiveEntry(std::make_shared<const std::string>(std::move(path)), std::move(name), size, offset)
    {
    }
    // For the loader: `path` is shared with the other entries of the listing.
    CArchiveEntry(std::shared_ptr<const std::string> path, std::string name, std::uint32_t size,
                  std::uint32_t offset)
        : m_offset(offset), m_size(size), m_strPath(std::move(path)), m_strName(std::move(name))
    {
    }

    const std::string& GetName() const { return m_strName; }
    // The folder path, as \DATA\MAPS; empty for a file of the top-level listing.
    const std::string& GetPath() const { return m_strPath ? *m_strPath : EmptyPath(); }
    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetOffset() const { return m_offset; }

    std::uint32_t m_offset = 0;
    std::uint32_t m_size = 0;
    std::shared_ptr<const std::string> m_strPath;  // null means empty
    std::string m_strName;

private:
    static const std::string& EmptyPath()
    {
        static const std::string empty;
        return empty;
    }
};
