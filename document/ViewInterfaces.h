#pragma once
// What the document needs of the browser's two panes. The panes implement
// these; the core never sees a widget.
class CArchiveFile;

class IDirView {
public:
    virtual ~IDirView() = default;
    virtual void SetArchive(CArchiveFile* archive) = 0;  // not owning
    virtual void RefillTree() = 0;                       // rebuild from the archive
};

class IFilesView {
public:
    virtual ~IFilesView() = default;
    virtual void SetArchive(CArchiveFile* archive) = 0;  // not owning
    virtual void DeleteAllItems() = 0;                   // empty the list
};
