#pragma once
// The list of "All folders": matching files of the whole archive (see
// FindResultsModel), shown in place of the file list while the filter bar's
// "All folders" is on. Enter or a double-click on a row asks the main window
// to go to that file in its folder (EntryChosen). Several rows can be
// selected (Ctrl, Shift); as a selection (ViewSelection) they are exactly
// those files, which the window's commands extract, open and copy; the
// window shows their count and offers its context menu
// (ContextMenuRequested).
//
// It hears of each archive from the document (SubscribeTo; or SetArchive)
// and searches a new one for the last text again.
//
// While the document has changes, it searches the archive as read but lists
// only the files the changes keep as they are, at the same path: a file
// deleted, replaced, renamed or moved (or in a folder renamed or moved) is
// not found, nor is a file added. Each change searches the last text again.
//
// Searching names (Search) runs on the user-interface thread: one pass over
// the folded names (NameSearch), well under 100 ms for a million files. A
// table view, not a tree: it lays out no row it does not paint, so a reset
// to half a million matches costs nothing per row.
//
// With "Containing text" on (SetContainingText), Search looks for the text
// inside the files' bytes instead (ContentScan, on a thread of its own):
// `restartDelay` after the last change of the text, the scan starts over,
// and its finds are added to the rows as they come, without a reset.
// Escape or CancelContentSearch ends it early with what it found; a new
// text, a new archive, switching it off or destroying the view stop it and
// wait for its thread, so the archive it reads outlives it.
#include <chrono>
#include <unordered_set>
#include <vector>

#include <QTableView>
#include <QTimer>

#include "ArchiveObserver.h"
#include "ContentScan.h"
#include "NameSearch.h"
#include "ViewSelection.h"

class CArchiveEntry;
class CArchiveFile;
class FindResultsModel;

class FindAnywhereView : public QTableView, public ViewSelection, public IArchiveObserver {
    Q_OBJECT
public:
    explicit FindAnywhereView(QWidget* parent = nullptr);

    // The archive to search (not owned; null for none). The names are
    // folded by Prepare or the first search, not here, so opening an archive
    // costs nothing more.
    void SetArchive(const CArchiveFile* archive);
    // Hears of `document`'s archives until destroyed; the document must
    // outlive the view.
    void SubscribeTo(CVaultpryDoc* document) { m_subscription = ArchiveSubscription(document, this); }
    void ArchiveReplaced(CArchiveFile* archive) override { SetArchive(archive); }
    void ChangesMade() override;
    // A new archive is searched for the last text searched, if any.
    void ArchiveShown() override;
    // Folds the archive's names now (about 0.1 s for a million), so that
    // the keys typed after it cost only their search.
    void Prepare();
    // Shows the files whose names contain `text`, ignoring case; the first
    // is current. With "Containing text" on, starts the search for the files
    // whose bytes contain it (after restartDelay).
    void Search(const QString& text);
    // The text of the last Search.
    const QString& GetLastSearch() const { return m_lastSearch; }

    // "Containing text": on, Search looks inside the files; the last text is
    // searched again either way.
    void SetContainingText(bool on);
    bool IsContainingText() const { return m_containingText; }
    // How long a new text waits before the search of the files' bytes starts
    // over, so that typing a word starts one search, not one per key.
    std::chrono::milliseconds restartDelay{250};
    // Whether a search of the files' bytes waits to start or runs.
    bool IsSearchingContents() const { return m_restartTimer.isActive() || m_scan.IsRunning(); }
    // How far it got: the running search's, or the last one's when done.
    const ContentScanProgress& GetContentProgress() const { return m_contentProgress; }
    // Ends that search early, keeping what it found (Finished follows);
    // false when none waits or runs.
    bool CancelContentSearch();
    ContentScan& GetContentScan() { return m_scan; }

    FindResultsModel* GetResultsModel() const { return m_model; }
    // The current row's file, or null.
    const CArchiveEntry* GetCurrentEntry() const;

    // The selected rows' files, in row order ("Could not create directory "
    // for a target that cannot be made); their names; their full paths in
    // the archive; the current row's file while it is selected.
    const CArchiveFile* GetShownArchive() const override { return m_archive; }
    bool HasSelection() const override { return selectionModel()->hasSelection(); }
    SelectedItems GetSelectedItems() const override;
    QStringList GetSelectedNames() const override;
    QStringList GetSelectedPaths() const override;
    const CArchiveEntry* GetEntryToOpen() const override;

signals:
    void EntryChosen(const CArchiveEntry* entry);
    // The current row moved: its file, or null.
    void CurrentEntryChanged(const CArchiveEntry* entry);
    // The selected rows changed.
    void SelectionChanged();
    void FocusEntered();
    // The user asked for the context menu at `globalPos`.
    void ContextMenuRequested(const QPoint& globalPos);
    // The search of the files' bytes started, moved on, found more or ended.
    void ContentSearchChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The selected rows in row order.
    std::vector<int> SelectedRows() const;
    void StartContentSearch();
    void StopContentSearch();
    void AddFound(const std::vector<std::uint32_t>& positions);
    // `positions` less the files the document's changes do not keep as
    // they are (all of them without changes).
    std::vector<std::uint32_t> KeptOnly(std::vector<std::uint32_t> positions);

    const CArchiveFile* m_archive = nullptr;
    QString m_lastSearch;  // empty before the first search
    ArchiveSubscription m_subscription;
    bool m_indexed = false;
    // The archive's files the changes keep as they are, found again after
    // each change when a search needs them.
    std::unordered_set<const CArchiveEntry*> m_keptEntries;
    bool m_keptKnown = false;
    NameSearch m_search;
    FindResultsModel* m_model = nullptr;
    bool m_containingText = false;
    QTimer m_restartTimer;
    ContentScanProgress m_contentProgress;
    ContentScan m_scan;  // last: stopped first
};
