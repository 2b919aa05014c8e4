#pragma once
// The document: owns the current archive, and with it the one handle on the
// archive's file (CArchiveFile::GetSource) that everyone reading its bytes
// borrows, and tells its views of each archive it takes up
// (IArchiveObserver). It shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFile.h"
#include "ArchiveObserver.h"
#include "ChangeSet.h"
#include "Document.h"

class CVaultpryDoc : public CDocument {
public:
    CVaultpryDoc() = default;
    ~CVaultpryDoc() override;

    // Keeps the current archive and what the views show.
    bool OnNewDocument() override;

    // Opens the file at `path` once (ArchiveSource: a regular file, without
    // waiting on a pipe or device swapped in under the name) and reads the
    // archive through that handle while the previous one still exists; then
    // replaces it and tells the observers. A file that cannot be opened gives
    // false and "Could not open file " + path, and keeps the current archive.
    // The load's messages (LoadMessages) are in GetOpenMessages().
    bool OnOpenDocument(const std::string& path) override;

    // Whether `path` names the file the archive was read from, unchanged
    // since (device, inode, size and modification time): opening it again
    // would show the same. A rebuilt file is not.
    bool IsUnchangedFile(const std::string& path) const override;
    // Whether the file now at the archive's path is another, or changed,
    // since the archive was read from it: reading it again would show other
    // contents. False with no open archive or no file at its path.
    bool ArchiveChangedOnDisk() const;

    // The document never reads or writes the archive through the framework.
    void Serialize(std::FILE*, bool) override {}

    // Observers hear of every archive from then on, in the order they
    // subscribed (ArchiveSubscription does both for them). An observer may
    // unsubscribe while it is told.
    void Subscribe(IArchiveObserver* observer);
    void Unsubscribe(IArchiveObserver* observer);

    // The changes made to the open archive since it was read, for a new
    // archive saved beside it (the archive itself is never written): null
    // until the first change, which builds the change set (a pass over the
    // model), and again after DiscardChanges or another archive.
    const ChangeSet* GetChanges() const { return m_changes.get(); }
    // Whether a change is in effect: there is something to save.
    bool HasChanges() const { return m_changes && m_changes->Count() > 0; }
    // Makes `change` (ChangeSet::Apply) and tells the observers
    // (ChangesMade). False with `error` naming the cause when it cannot be
    // made, or no archive is open; then nothing changed and nobody is told.
    bool ApplyChange(const ArchiveChange& change, std::string& error);
    bool CanUndoChange() const { return m_changes && m_changes->CanUndo(); }
    bool CanRedoChange() const { return m_changes && m_changes->CanRedo(); }
    // Takes back the last change, or makes the last one undone again; each
    // tells the observers. Nothing happens when there is none.
    void UndoChange();
    void RedoChange();
    // Forgets every change (the archive is shown as it was read) and tells
    // the observers; nothing happens without a change set.
    void DiscardChanges();

    std::unique_ptr<CArchiveFile> m_pArchive;

protected:
    // Reads the archive from `source`, the file opened at `path`;
    // OnOpenDocument's one way to an archive.
    virtual std::unique_ptr<CArchiveFile> LoadArchive(std::shared_ptr<ArchiveSource> source, const std::string& path);

private:
    // Tells every observer still subscribed, in order, through `tell`.
    template <typename Tell>
    void TellObservers(Tell tell);

    std::vector<IArchiveObserver*> m_observers;
    // Holds references into m_pArchive: reset before the archive goes.
    std::unique_ptr<ChangeSet> m_changes;
};
