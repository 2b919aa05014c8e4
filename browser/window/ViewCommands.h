#pragma once
// The commands the main window runs on the selection of the view the user
// works in (ViewSelection: the folder tree, the file list or the All folders
// results): Extract, Open, Copy name, Copy path, dragging rows out, and the
// views' context menus that offer them. The views say what is selected;
// everything the commands do happens here, through the one
// ExtractionRunner, so that one job runs at a time whichever view asked.
//
// Lifetime: made by the main window (or a test) for itself; a job still
// running when it goes is cancelled and waited for (ExtractionRunner).
// User-interface thread only.
#include <functional>

#include <QObject>
#include <QString>

#include "ExtractionRunner.h"
#include "FolderPrompt.h"
#include "ListDragOut.h"

class CArchiveEntry;
class QMenu;
class QWidget;
class ViewSelection;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // Dialogs and messages are shown over `window`.
    explicit ViewCommands(QWidget* window);

    // The Extract dialog step; by default CExtractDialog over the window.
    // Tests replace it.
    FolderPrompt m_askExtractFolder;
    // What the Extract dialog proposes; none proposes an empty folder. The
    // main window hands in the application's extraction folder.
    FolderProposal m_proposeExtractFolder;
    // Told when Open has handed a file to its program: where it was written
    // on disk, and the archive's entry it came from (the archive's, alive
    // as long as the archive; no other archive is opened while Open runs).
    std::function<void(const QString& file, const CArchiveEntry& entry)> m_fileOpened;

    ExtractionRunner& GetRunner() { return m_runner; }
    ListDragOut& GetDragOut() { return m_dragOut; }
    bool IsRunning() const { return m_runner.IsRunning(); }

    // Extract: without an archive or a selection, says so
    // (NothingToExtract) and asks nothing; otherwise asks for the target
    // folder and starts extracting the selection into it. The result is
    // told by ExtractionFinished once the job has ended (a refusal is a
    // message, and an empty ExtractionFinished that takes the last note away).
    void Extract(const ViewSelection& view);
    // Open: writes `entry` (by default the view's file to open) and hands it
    // to its program (OpenEntry). False when there is none or a job runs.
    bool Open(const ViewSelection& view, const CArchiveEntry* entry = nullptr);
    // Copy name, Copy path: the selected items' names or full paths in the
    // archive, one per line, to the clipboard.
    void CopyNames(const ViewSelection& view);
    void CopyPaths(const ViewSelection& view);
    // Drags the selected rows of `source` out (ListDragOut).
    void DragOut(QWidget* source, const ViewSelection& view);

    // The context menu of `view` (the caller owns it): "&Open" (with
    // `withOpen`), "&Extract...", then "&Copy name" and (with `withPaths`)
    // "Copy &path"; each greyed when it cannot run now.
    QMenu* CreateContextMenu(QWidget* parent, const ViewSelection& view, bool withOpen, bool withPaths);

signals:
    // An extraction has run into `folder` (full path); `summary` says what it
    // wrote. Both empty: the extraction was refused and wrote nothing.
    void ExtractionFinished(const QString& summary, const QString& folder);
    // The Extract command found nothing to extract.
    void NothingToExtract();

private:
    // What OpenEntry tells once `entry`'s file is handed over: m_fileOpened.
    std::function<void(const QString&)> OpenedTeller(const CArchiveEntry& entry) const;

    QWidget* m_window;
    ExtractionRunner m_runner;
    ListDragOut m_dragOut;
};
