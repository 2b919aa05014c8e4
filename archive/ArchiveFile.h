#pragma once
// An open archive: its directory read whole into a folder tree and a flat
// list of file entries, and its stream, kept open for extraction.
//
// The constructor runs the whole load walk and indexes the folders by name.
// It always yields an object and shows nothing: a file that cannot be opened
// gives a closed archive, and GetLoadReport() says what the load found. The
// model is read-only: nothing changes it after the load; Close() only closes
// the stream and forgets the path.
//
// No byte of the file is read as part of two records, so the model holds at
// most as many entries and folders as the file holds records side by side.
// Memory grows with the records read, not with names or depth: about 32
// bytes per entry (plus a name over 15 bytes), about 80 per folder and 8 to
// 16 more for its place in the index. Files are not indexed by name: folding
// and hashing every name would add a good part of the load's time to every
// open, for the rare request of single files by name, which one pass over
// the entries serves (ExtractionPlan).
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveEntry.h"
#include "ArchiveFolder.h"
#include "FolderIndex.h"
#include "LoadReport.h"
#include "ModelMemory.h"
#include "NameStore.h"

class CArchiveFile {
public:
    // `path`: UTF-8, as every path in the core.
    explicit CArchiveFile(const std::string& path);
    virtual ~CArchiveFile();
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;

    // Closes the stream and forgets the path; does nothing when closed already.
    void Close();

    // The file name part of the archive's path (after the last separator);
    // empty for a closed archive.
    std::string GetArchiveName() const;

    // What the load found: why the file did not open, or what it read and
    // which damage it met. Kept after Close().
    const LoadReport& GetLoadReport() const { return m_report; }

    // Whether the archive was opened and read; false after Close().
    bool IsOpen() const { return m_bOpen; }
    // The path it was opened with (UTF-8); empty when closed.
    const std::string& GetArchivePath() const { return m_strArchivePath; }
    // The read-only stream, open from the load until Close(); null when
    // closed. Extraction reads it by position (ArchiveReader).
    std::FILE* GetStream() const { return m_pFile; }

    // The root folder: the last folder record of the top-level listing, or
    // null when there was none.
    const CArchiveFolder* GetRootFolder() const { return m_pRoot; }
    // Every file record, in reading order.
    const std::pmr::deque<CArchiveEntry>& GetEntries() const { return m_entries; }

    // The first folder named exactly `name` (byte by byte), depth first from
    // the root, a folder before its sub-folders; null when none. A lookup in
    // the index the load built.
    const CArchiveFolder* FindFolder(std::string_view name) const { return m_folderIndex.Find(name); }
    // That index: also the first folder of each name of the tree.
    const FolderIndex& GetFolderIndex() const { return m_folderIndex; }

private:
    void Load();
    CArchiveFolder* NewFolder(std::string_view name, CArchiveFolder* parent);

    bool m_bOpen = false;
    std::string m_strArchivePath;  // UTF-8 path; empty when closed
    std::FILE* m_pFile = nullptr;  // read-only, open from the load until Close
    ModelMemory m_modelMemory;     // holds m_entries, so it comes first
    // Every file record, in reading order.
    std::pmr::deque<CArchiveEntry> m_entries{&m_modelMemory};
    CArchiveFolder* m_pRoot = nullptr;
    // Every folder the load created, the replaced roots included.
    std::deque<CArchiveFolder> m_folders;
    // The folders of the tree by name.
    FolderIndex m_folderIndex;
    // The entries' names that do not fit inside them.
    NameStore m_names;
    LoadReport m_report;
};
