#pragma once
// An open archive: its directory read whole into a folder tree and a flat
// list of file entries, and the one handle on its file (ArchiveSource) that
// the walk read and that everyone reading the archive's bytes borrows.
//
// The constructor runs the whole load walk and indexes the folders by name.
// It always yields an object and shows nothing: a file that cannot be opened
// gives a closed archive, and GetLoadReport() says what the load found. The
// model is read-only: nothing changes it after the load; Close() only lets
// go of the handle and forgets the path.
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
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveEntry.h"
#include "ArchiveFolder.h"
#include "ArchiveSource.h"
#include "FolderIndex.h"
#include "LoadReport.h"
#include "ModelMemory.h"
#include "NameStore.h"

class CArchiveFile {
public:
    // Opens `path` (UTF-8, as every path in the core) and loads it.
    explicit CArchiveFile(const std::string& path);
    // Loads the file `source` has open, found at `path`. A null source gives
    // a closed archive whose report's open error is `openError`.
    CArchiveFile(std::shared_ptr<ArchiveSource> source, const std::string& path, const std::string& openError = "");
    virtual ~CArchiveFile();
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;

    // Lets go of the handle and forgets the path; does nothing when closed
    // already. A holder of the handle (GetSource) keeps it open.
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
    // The handle the load read, held from the load until Close(); null when
    // closed. Extraction, the preview and cat read the archive through it, so
    // they read the very file the model describes, whatever the path names now.
    const std::shared_ptr<ArchiveSource>& GetSource() const { return m_source; }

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
    CArchiveFile(ArchiveSource::Opened opened, const std::string& path);
    void Load();
    CArchiveFolder* NewFolder(std::string_view name, CArchiveFolder* parent);

    bool m_bOpen = false;
    std::string m_strArchivePath;  // UTF-8 path; empty when closed
    std::shared_ptr<ArchiveSource> m_source;  // from the load until Close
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
