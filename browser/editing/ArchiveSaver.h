#pragma once
// Save As for the main window's document: its changes written as a new
// archive beside the one open, which is never written to.
//
// SaveAs: an archive that was not read whole is asked about first
// ("NAME was not read whole (REASON). Save only what was read?", No unless
// the user says Yes); then the Save As dialog (SaveAsPrompt), asked again
// after a refusal: the open archive's own file (the same file by identity,
// whatever the spelling: a symbolic link, "./"; the same path when its file
// is gone) and any existing file are refused with a message. The save runs
// in the ArchiveSaveRunner; once it has succeeded the window opens the new
// archive (which drops the change set and the undo stack) and `Saved`
// gives the status note "Saved N files to PATH". A failure is one message;
// Cancel leaves nothing and says so in the note.
//
// MayDropChanges: asked before the changes would be lost (closing, quitting,
// another archive): "Save changes to NAME as a new archive?" with Save As,
// Discard and Cancel (AfxChoice, Cancel the default).
//
// Lifetime: made by the main window for its document, which outlives it;
// subscribed to the document (CanSaveAsChanged).
// User-interface thread only.
#include <functional>

#include <QObject>
#include <QString>

#include "ArchiveObserver.h"
#include "ArchiveSaveRunner.h"

class CVaultpryDoc;
class QWidget;

class ArchiveSaver : public QObject, public IArchiveObserver {
    Q_OBJECT
public:
    // Dialogs and messages are shown over `window`.
    ArchiveSaver(CVaultpryDoc& document, QWidget* window);

    ArchiveSaveRunner& GetRunner() { return m_runner; }
    bool IsRunning() const { return m_runner.IsRunning(); }
    // Whether Save As can start now: the document has changes and no save runs.
    bool CanSaveAs() const;

    // Runs Save As as above. `then`, when given, is told (on the interface
    // thread, later) true once the new archive is saved and open, and false
    // when nothing was saved: refused, cancelled or failed.
    void SaveAs(std::function<void(bool saved)> then = nullptr);

    // Whether the document's changes may go now: true without changes, and
    // after Discard (DiscardChanges has dropped them). False after Cancel,
    // while a save runs, and after Save As, which starts the save: `resume`
    // is called once it has succeeded.
    bool MayDropChanges(std::function<void()> resume);

    // The text of the question before the changes would be lost.
    static std::string UnsavedChangesText(const std::string& archivePath);

    void ArchiveReplaced(CArchiveFile*) override { emit CanSaveAsChanged(); }
    void ChangesMade() override { emit CanSaveAsChanged(); }

signals:
    // CanSaveAs may answer otherwise now: a change, another archive.
    void CanSaveAsChanged();
    // A save has ended: the status note that says how, and the new
    // archive's folder after a success (empty otherwise).
    void Saved(const QString& note, const QString& folder);
    // The save succeeded and the new archive is about to be opened in the
    // document's place: the last moment the window shows the changes.
    void OpeningSaved();

private:
    bool ConfirmPartialArchive();
    // The path the user chose, refusals asked again; empty after Cancel.
    QString AskForNewPath();
    void Finished(const SaveResult& result, const QString& path, const std::function<void(bool)>& then);

    CVaultpryDoc& m_document;
    QWidget* m_window;
    ArchiveSaveRunner m_runner;
    bool m_opening = false;  // the new archive is being opened: its changes are saved
    ArchiveSubscription m_subscription;
};
