/*
 * Creates the document and its window on first demand, then loads every requested file into that
 * pair. OpenDocumentFile makes sure both exist, returns early for an unchanged file that is
 * already open, and otherwise lets the document load and then shows its messages.
 */
#include "SingleDocTemplate.h"

#include "MessageFold.h"
#include "WaitCursor.h"

CSingleDocTemplate::CSingleDocTemplate(DocumentFactory makeDocument, FrameFactory makeFrame)
    : m_makeDocument(std::move(makeDocument)), m_makeFrame(std::move(makeFrame))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    m_frame.reset();  // panes first: they may still talk to the document
    m_pDocument.reset();
}

bool CSingleDocTemplate::MakeDocumentAndFrame(bool& frameCreated)
{
    frameCreated = false;
    if (!m_pDocument)
        m_pDocument = m_makeDocument();
    if (!m_pDocument)
        return false;
    if (!m_frame) {
        // The factory takes a reference, so the document must exist first. If no window results,
        // the document is kept for the next attempt.
        m_frame = m_makeFrame(*m_pDocument);
        if (!m_frame)
            return false;
        frameCreated = true;
    }
    return true;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string* path)
{
    bool frameCreated = false;
    if (!MakeDocumentAndFrame(frameCreated))
        return nullptr;

    if (path && !frameCreated && m_pDocument->IsUnchangedFile(*path)) {
        m_frame->raise();
        m_frame->activateWindow();
        return m_pDocument.get();
    }

    bool ok;
    if (!path) {
        ok = m_pDocument->OnNewDocument();
    } else {
        {
            // The inner scope restores the pointer before ShowFolded puts up any message.
            WaitCursor wait;
            ok = m_pDocument->OnOpenDocument(*path);
        }
        ShowFolded(m_pDocument->GetOpenMessages());
    }
    if (!ok && frameCreated)
        m_frame.reset();  // the window was made for this document only
    return ok ? m_pDocument.get() : nullptr;
}

bool SaveDocument(CDocument& document)
{
    if (document.GetPathName().empty())
        return true;
    return document.OnSaveDocument(document.GetPathName());
}
