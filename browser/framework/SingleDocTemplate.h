#pragma once
// One document with one main window, reused for every file opened: the
// first New or Open makes the document and then its window (whose views
// subscribe to the document); later ones reuse both.
//
// Ownership: the template owns the document and the window; the window is
// destroyed before the document, so panes that unregister on destruction
// still find it.
#include <functional>
#include <memory>
#include <string>

#include <QMainWindow>

#include "Document.h"

class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Makes the main window for `document`; null when its creation failed.
    using FrameFactory = std::function<std::unique_ptr<QMainWindow>(CDocument& document)>;

    CSingleDocTemplate(DocumentFactory makeDocument, FrameFactory makeFrame);
    ~CSingleDocTemplate();
    CSingleDocTemplate(const CSingleDocTemplate&) = delete;
    CSingleDocTemplate& operator=(const CSingleDocTemplate&) = delete;

    // Null `path`: a new document (OnNewDocument). Otherwise opens the
    // native `path` (OnOpenDocument) under the wait cursor. Returns the
    // document, or null when it failed after the document's own message.
    // A failure leaves an existing document as it was; a window made for
    // this call is destroyed again. The file the document was opened from
    // (the same path, the file unchanged: IsUnchangedFile) is not opened
    // again: its window comes to the front and the document is returned as
    // it is. A file rebuilt or changed since is read again.
    //
    // The document's messages of one open (GetOpenMessages) are shown once
    // it is over, each text once: a text meant more than once reads
    // "TEXT (N times)", so a damaged file cannot bury the user in boxes.
    CDocument* OpenDocumentFile(const std::string* path);

    CDocument* GetDocument() const { return m_pDocument.get(); }
    QMainWindow* GetFrame() const { return m_frame.get(); }

private:
    bool MakeDocumentAndFrame(bool& frameCreated);

    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    std::unique_ptr<CDocument> m_pDocument;  // declared first: outlives the frame
    std::unique_ptr<QMainWindow> m_frame;
};

// The File Save step for `document`. Saving never opens a file: it hands
// the document's own path to OnSaveDocument, which decides what, if
// anything, to write. A document opened from no file has nothing to save.
bool SaveDocument(CDocument& document);
