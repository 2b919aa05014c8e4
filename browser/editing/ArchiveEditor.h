#pragma once
// The editing of the open archive as the window offers it: every change
// goes through Make, which has the document apply it (CVaultpryDoc::
// ApplyChange) and, once it is made, pushes it on an undo stack as one step
// with the text the Edit menu shows ("Undo Delete forest.ini"). Undoing and
// redoing a step on the stack undoes and redoes the document's step
// (UndoChange, RedoChange), which tells the views; pushing does nothing more,
// as the document made the change already. A change that cannot be made
// shows its reason once (AfxMessageBox) and changes nothing.
//
// The stack follows the document's change set: it is cleared when the
// document drops it (a new archive, or every change discarded).
//
// Paths are the change set's (ChangeSet.h): "\ROOT\SUB\NAME" in UTF-8, "\"
// the top-level listing; sources are UTF-8 paths on disk.
//
// Lifetime: owned by the main window; the document must outlive it. All on
// the interface thread.
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QUndoStack>

#include "ArchiveObserver.h"
#include "ChangeSet.h"

class CVaultpryDoc;

class ArchiveEditor : public QObject, public IArchiveObserver {
    Q_OBJECT
public:
    explicit ArchiveEditor(CVaultpryDoc& document, QObject* parent = nullptr);
    ~ArchiveEditor() override;

    // Makes `change` as one undo step named `undoText`. False, with the
    // reason shown and nothing changed, when it cannot be made.
    bool Make(const ArchiveChange& change, const QString& undoText);
    // Makes `changes` one after the other (each a step of the document) as
    // one undo step: all of them, or, when one cannot be made, none (the
    // reason shown once).
    bool MakeAll(const std::vector<ArchiveChange>& changes, const QString& undoText);
    // Adds the files and folder trees `sources` into the folder
    // `folderPath` ("Add NAME", or "Add N items").
    bool AddToFolder(const std::string& folderPath, const std::vector<std::string>& sources);
    // Gives the file `filePath` the data of the file `source` ("Replace NAME").
    bool ReplaceFile(const std::string& filePath, const std::string& source);

    QUndoStack& Stack() { return m_stack; }
    CVaultpryDoc& GetDocument() const { return m_document; }

    // While the changes are being saved (on another thread, which reads the
    // change set), Make and MakeAll refuse with "The changes are being
    // saved: wait until the save has ended." and change nothing.
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }

    void ArchiveReplaced(CArchiveFile* archive) override;
    void ArchiveShown() override;
    void ChangesMade() override;

    // The last component of a change set path ("\A\B.INI" -> "B.INI").
    static std::string LastName(const std::string& path);

signals:
    // The document's changes moved on (a step made, undone, redone, all
    // discarded, or another archive); the views show them already.
    void ChangesShown();

private:
    CVaultpryDoc& m_document;
    QUndoStack m_stack;
    ArchiveSubscription m_subscription;
    bool m_locked = false;
};
