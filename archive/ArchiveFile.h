#pragma once
// An open archive: its directory read whole into a folder tree and a flat
// list of file entries, and its stream, kept open for extraction.
//
// The constructor runs the whole load walk. It always yields an object: a
// file that cannot be opened gives a closed archive (after the message
// "Error opening file."). Nothing changes the model after the load.
//
// Memory grows with the records read, not with names or depth: about 32
// bytes per entry (plus a name over 15 bytes), about 80 per folder.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveEntry.h"
#include "ArchiveFolder.h"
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

    // Why the archive could not be opened (the system's words, as "No such
    // file or directory"); empty when it was.
    const std::string& GetOpenError() const { return m_strOpenError; }

    // True when the walk was stopped by its bound on records read, with the
    // message "Reading stopped after N records: the archive's directory is
    // damaged.": the model then holds only what was read up to there.
    bool ReadingStopped() const { return m_bReadingStopped; }

    // The root folder: the last folder record of the top-level listing, or
    // null when there was none.
    CArchiveFolder* GetRootFolder() const { return m_pRoot; }

    // Copies the first entry named `name` (ignoring case) into the current
    // directory under the entry's own name, or shows
    // "Could not find file " + name + ".". (Extraction.h: for the panes.)
    void ExtractFileByName(const std::string& name);

    bool m_bOpen = false;
    std::string m_strArchivePath;       // UTF-8 path; empty when closed
    std::FILE* m_pFile = nullptr;       // read-only, open from the load until Close
private:
    CModelMemory m_modelMemory;  // holds m_entries, so it comes first

public:
    std::pmr::deque<CArchiveEntry> m_entries{&m_modelMemory};  // every file record, in reading order
    CArchiveFolder* m_pRoot = nullptr;

private:
    void Load();
    CArchiveFolder* NewFolder(std::string_view name, CArchiveFolder* parent);

    // Every folder the load created, the replaced roots included.
    std::deque<CArchiveFolder> m_folders;
    // The entries' names that do not fit inside them.
    CNameStore m_names;
    std::string m_strOpenError;
    bool m_bReadingStopped = false;
};
