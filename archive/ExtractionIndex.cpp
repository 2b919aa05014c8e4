#include "ExtractionIndex.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "ArchiveFile.h"

namespace {

std::string AsciiLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

void IndexFolders(CArchiveFolder* folder, std::unordered_map<std::string, CArchiveFolder*>& first)
{
    // Depth first, a folder before its sub-folders: the first insert of a
    // name is the folder a search from the root would stop at.
    first.emplace(folder->GetName(), folder);
    for (CArchiveFolder* sub : folder->m_subFolders)
        IndexFolders(sub, first);
}

// The size of the file behind `stream`, measured on the stream itself (the
// archive's path may be relative to a directory that is no longer current);
// -1 when unknown. Puts the stream back where it was.
std::int64_t StreamSize(std::FILE* stream)
{
    if (!stream)
        return -1;
    const long position = std::ftell(stream);
    if (position < 0 || std::fseek(stream, 0, SEEK_END) != 0)
        return -1;
    const long size = std::ftell(stream);
    std::fseek(stream, position, SEEK_SET);
    return size;
}

}  // namespace

CExtractionIndex::CExtractionIndex(const CArchiveFile& archive)
{
    std::unordered_map<std::string, std::size_t> componentOf;
    const CArchiveFolder* lastFolder = nullptr;
    bool first = true;
    std::size_t lastComponent = 0;
    bool lastHasComponent = false;
    std::uint32_t position = 0;
    for (const CArchiveEntry& entry : archive.m_entries) {
        // Entries of one listing share their folder; look its path up once.
        if (first || entry.GetFolder() != lastFolder) {
            first = false;
            lastFolder = entry.GetFolder();
            const std::string path = entry.GetPath();
            const auto backslash = path.rfind('\\');
            lastHasComponent = backslash != std::string::npos;
            if (lastHasComponent) {
                const auto [it, added] = componentOf.emplace(path.substr(backslash), m_components.size());
                if (added)
                    m_components.push_back({it->first, {}});
                lastComponent = it->second;
            }
        }
        if (lastHasComponent)
            m_components[lastComponent].entries.push_back(position);
        m_firstFile.emplace(AsciiLower(entry.GetName()), position);
        ++position;
    }
    for (const Component& component : m_components) {
        m_starts.push_back(m_allComponents.size());
        m_allComponents += component.text;
        m_allComponents += '\0';
    }
    if (CArchiveFolder* root = archive.GetRootFolder())
        IndexFolders(root, m_firstFolder);
    m_archiveSize = StreamSize(archive.m_pFile);
}

std::vector<std::uint32_t> CExtractionIndex::EntriesInFolder(const std::string& folderName) const
{
    std::vector<std::size_t> matches;
    if (folderName.find('\0') != std::string::npos) {
        // A zero byte would let a match run across two components.
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            if (m_components[i].text.find(folderName) != std::string::npos)
                matches.push_back(i);
        }
    } else {
        const std::string_view all(m_allComponents);
        std::size_t from = 0;
        while (from < all.size()) {
            const std::size_t at = all.find(folderName, from);
            if (at == std::string_view::npos)
                break;
            const std::size_t component =
                static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin()) - 1;
            // An empty name matches at every position, the separators too;
            // a component counts once in any case.
            if (at < m_starts[component] + m_components[component].text.size() &&
                (matches.empty() || matches.back() != component))
                matches.push_back(component);
            from = m_starts[component] + m_components[component].text.size() + 1;
        }
    }
    if (matches.size() == 1)
        return m_components[matches[0]].entries;
    std::vector<std::uint32_t> entries;
    for (std::size_t component : matches)
        entries.insert(entries.end(), m_components[component].entries.begin(), m_components[component].entries.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

CArchiveFolder* CExtractionIndex::FolderFromRoot(const std::string& name) const
{
    const auto it = m_firstFolder.find(name);
    return it == m_firstFolder.end() ? nullptr : it->second;
}

std::int64_t CExtractionIndex::FirstFileNamed(const std::string& name) const
{
    const auto it = m_firstFile.find(AsciiLower(name));
    return it == m_firstFile.end() ? std::int64_t(-1) : std::int64_t(it->second);
}

const CExtractionIndex& GetExtractionIndex(CArchiveFile& archive)
{
    if (!archive.m_pExtractionIndex)
        archive.m_pExtractionIndex = std::make_shared<const CExtractionIndex>(archive);
    return *archive.m_pExtractionIndex;
}
