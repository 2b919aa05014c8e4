#pragma once
// The document: owns the current archive and makes both panes show it.
#include <memory>
#include <string>

#include "ArchiveFile.h"
#include "Document.h"
#include "ViewInterfaces.h"

class CVaultpryDoc : public CDocument {
public:
    CVaultpryDoc() = default;
    ~CVaultpryDoc() override;

    // Keeps the current archive and what the panes show.
    bool OnNewDocument() override;

    // Reads the archive at `path` while the previous one still exists, then
    // replaces it and refreshes the panes. False only when the framework's
    // own open step fails; an archive that fails to load still replaces the
    // current one (as a closed, empty archive). The load's messages
    // (LoadMessages) follow the framework's in GetOpenMessages().
    bool OnOpenDocument(const std::string& path) override;

    // The document never reads or writes the archive through the framework.
    void Serialize(std::FILE*, bool) override {}

    // Empties the list and rebuilds the tree from the current archive.
    void RefreshViews();

    std::unique_ptr<CArchiveFile> m_pArchive;
    IDirView* m_pDirView = nullptr;      // set by the tree pane when it is created
    IFilesView* m_pFilesView = nullptr;  // set by the list pane when it is created

protected:
    // Reads the archive at `path`; OnOpenDocument's one way to an archive.
    virtual std::unique_ptr<CArchiveFile> LoadArchive(const std::string& path);
};
