#pragma once
// An open archive: its directory read whole into a folder tree and a flat
// list of file entries, and its stream, kept open for extraction.
//
// The constructor runs the whole load walk. It always yields an object: a
// file that cannot be opened gives a closed archive (after the message
// "Error opening file."). Nothing changes the model after the load.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveEntry.h"
#include "ArchiveFolder.h"

class CArchiveFile {
public:
    explicit CArchiveFile(const std::string& path);
    virtual ~CArchiveFile();
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;

    // Closes the stream and forgets the path; does nothing when closed already.
    void Close();

    // The file name part of the archive's path (after the last separator);
    // empty for a closed archive.
    std::string GetArchiveName() const;

    // The root folder: the last folder record of the top-level listing, or
    // null when there was none.
    CArchiveFolder* GetRootFolder() const { return m_pRoot; }

    // Copies the first entry named `name` (ignoring case) into the current
    // directory under the entry's own name, or shows
    // "Could not find file " + name + ".". (Extraction.h: for the panes.)
    void ExtractFileByName(const std::string& name);

    bool m_bOpen = false;
    std::string m_strArchivePath;       // native path; empty when closed
    std::FILE* m_pFile = nullptr;       // read-only, open from the load until Close
    std::deque<CArchiveEntry> m_entries;  // every file record, in reading order
    CArchiveFolder* m_pRoot = nullptr;

private:
    void Load();
    CArchiveFolder* NewFolder(std::string name, CArchiveFolder* parent);

    // Every folder the load created, the replaced roots included.
    std::vector<std::unique_ptr<CArchiveFolder>> m_folders;
};
