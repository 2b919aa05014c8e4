#pragma once
// How the document tells its views of the archive it holds: a view
// implements IArchiveObserver and holds an ArchiveSubscription; the document
// calls every subscribed observer when it holds another archive (a new file
// opened, or the same file read again because it changed), and when the
// changes made to it move on. Views read the
// document; none writes into it. Qt-free: the document tests without a
// window system. All on the thread that opens documents.
class CArchiveFile;
class CVaultpryDoc;

class IArchiveObserver {
public:
    virtual ~IArchiveObserver() = default;

    // First round, to every observer in the order they subscribed: the
    // document holds `archive` now (never null; it may be closed, after a
    // failed load). Forget everything of the previous archive, which is
    // destroyed when this round ends; show nothing of the new one yet, as the
    // observers after this one do not know it.
    virtual void ArchiveReplaced(CArchiveFile* archive) = 0;
    // Second round: every observer holds the new archive; show it.
    virtual void ArchiveShown() {}
    // The changes to the archive moved on (a change made, undone, redone or
    // all discarded): show the archive as they leave it
    // (CVaultpryDoc::GetChanges; null: as it was read). Not told for a new
    // archive, which starts without changes.
    virtual void ChangesMade() {}
};

// An observer's subscription to a document: subscribed from construction (or
// the assignment of a subscribed one) until destruction. The document must
// outlive it. Empty when default-constructed or given a null document.
class ArchiveSubscription {
public:
    ArchiveSubscription() = default;
    ArchiveSubscription(CVaultpryDoc* document, IArchiveObserver* observer);
    ~ArchiveSubscription();
    ArchiveSubscription(ArchiveSubscription&& other) noexcept;
    ArchiveSubscription& operator=(ArchiveSubscription&& other) noexcept;
    ArchiveSubscription(const ArchiveSubscription&) = delete;
    ArchiveSubscription& operator=(const ArchiveSubscription&) = delete;

    CVaultpryDoc* GetDocument() const { return m_document; }

private:
    void Reset();

    CVaultpryDoc* m_document = nullptr;
    IArchiveObserver* m_observer = nullptr;
};
