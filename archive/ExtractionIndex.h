#pragma once
// Lookups that the extraction engine would otherwise do by walking the whole
// entry list or folder tree once per folder or file. Each gives exactly the
// result of that walk. Built once per archive on first use (about one hash
// insert per entry and per folder) and kept by the archive; the model does
// not change after the load, so it never goes stale (nor does the archive
// file's size, which the index also keeps). Not thread-safe, like
// everything else that touches an archive.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CArchiveFile;
class CArchiveFolder;

class CExtractionIndex {
public:
    explicit CExtractionIndex(const CArchiveFile& archive);

    // Positions in m_entries, ascending, of every entry that passes
    // IsEntryInFolder with `folderName`. Costs one substring search over the
    // distinct last path components, plus the size of the result.
    std::vector<std::uint32_t> EntriesInFolder(const std::string& folderName) const;

    // FindFolderByName from the archive's root folder.
    CArchiveFolder* FolderFromRoot(const std::string& name) const;

    // Position in m_entries of the first entry whose name equals `name`
    // ignoring ASCII case, as _stricmp compares; -1 when none.
    std::int64_t FirstFileNamed(const std::string& name) const;

    // The size of the archive file, measured once on its open stream; -1 when
    // the archive is closed or the size cannot be told (then only reading
    // finds out whether an entry's bytes are there).
    std::int64_t ArchiveSize() const { return m_archiveSize; }

private:
    struct Component {
        std::string text;                    // from the last backslash, included
        std::vector<std::uint32_t> entries;  // ascending
    };

    std::vector<Component> m_components;
    // Every component's text, each followed by a zero byte, so that one
    // search pass finds all components that hold a name; m_starts[i] is where
    // component i begins.
    std::string m_allComponents;
    std::vector<std::size_t> m_starts;
    std::unordered_map<std::string, CArchiveFolder*> m_firstFolder;
    std::unordered_map<std::string, std::uint32_t> m_firstFile;  // key: ASCII lower case
    std::int64_t m_archiveSize = -1;
};

// The archive's index, built on first call.
const CExtractionIndex& GetExtractionIndex(CArchiveFile& archive);
