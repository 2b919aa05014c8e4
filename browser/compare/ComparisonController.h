#pragma once
// File > Compare With... as the window runs it: asks for another archive
// (the replaceable Open prompt), reads it on its own handle, compares it with
// the archive shown (the old side the chosen file, the new side the archive
// shown) and lays the result over the tree and the list (PaneOverlay):
// marks, greyed removed files and folders, and with "Differences only" just
// the marked rows and the folders holding differences. The window shows
// the comparison's counts in its status bar.
//
// The comparison runs on the interface thread under the wait cursor: the
// reading of the other archive (as long as opening it takes), the core's
// CompareArchives and the marking, about a third of a second for two
// archives of a million files (bench_compare).
//
// It ends on End, on a new archive (ArchiveReplaced: the panes are refilled
// by the document then) and on a change to the archive (ChangesMade with a
// change set: the panes show the changes then, and when they have not
// refilled themselves they show the archive again); Compare With... is refused
// while the archive has changes. Failures are said through AfxMessageBox:
// a file that does not open; in one message, damage to the other archive
// (compared as far as it was read) and a file whose bytes could not be read
// (the comparison keeps what it found before it).
//
// Lifetime: made by the window with the document and the panes, which must
// outlive it; it subscribes to the document after the panes, so it hears of
// each archive after them.
#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "ArchiveObserver.h"

class ArchiveComparison;
class CDirView;
class CFilesView;
class CVaultpryDoc;
class QModelIndex;
class QWidget;

class ComparisonController : public QObject, public IArchiveObserver {
    Q_OBJECT
public:
    ComparisonController(CVaultpryDoc& document, CDirView& tree, CFilesView& list, QObject* parent = nullptr);
    ~ComparisonController() override;

    // Whether Compare With... may run: an archive is open and has no changes.
    bool CanCompare() const;
    // Asks for the other archive and compares with it; false when the user
    // cancelled or it failed.
    bool PromptAndCompare(QWidget* parent);
    // Compares the archive shown with the one at `path` (the system's
    // encoding), ending the comparison before; false when it cannot run.
    bool CompareWith(const std::string& path);
    // Ends the comparison: the panes show the archive as it is.
    void End();

    bool IsComparing() const { return m_comparison != nullptr; }
    const ArchiveComparison* GetComparison() const { return m_comparison.get(); }

    // Only the marked rows in the list and the folders holding differences
    // in the tree; off again when the comparison ends.
    void SetDifferencesOnly(bool on);
    bool IsDifferencesOnly() const { return m_differencesOnly; }

    void ArchiveReplaced(CArchiveFile* archive) override;
    void ChangesMade() override;

signals:
    // Started, ended, or Differences only switched.
    void ComparisonChanged();

private:
    // Takes the overlay off the panes and forgets the comparison; with
    // `refill`, the panes show the archive again without it.
    void Stop(bool refill);
    // Refills the tree and the list, keeping the selected folder.
    void ShowInPanes();
    // Hides the tree's items below `parent` that are not marked.
    void HideUnmarked(const QModelIndex& parent);

    CVaultpryDoc& m_document;
    CDirView& m_tree;
    CFilesView& m_list;
    std::unique_ptr<ArchiveComparison> m_comparison;
    bool m_differencesOnly = false;
    bool m_refilling = false;            // ShowInPanes refills the tree
    bool m_treeShowsComparison = false;  // no one else refilled it since
    ArchiveSubscription m_subscription;  // last: it goes first
};
