#pragma once
// The list of "All folders": matching files of the whole archive (see
// FindResultsModel), shown in place of the file list while the filter bar's
// "All folders" is on. Enter or a double-click on a row asks the main window
// to go to that file in its folder (EntryChosen).
//
// Searching (Search) runs on the user-interface thread: one pass over the
// folded names (NameSearch), well under 100 ms for a million files. A table
// view, not a tree: it lays out no row it does not paint, so a reset to half
// a million matches costs nothing per row.
#include <QTableView>

#include "NameSearch.h"

class CArchiveEntry;
class CArchiveFile;
class FindResultsModel;

class FindAnywhereView : public QTableView {
    Q_OBJECT
public:
    explicit FindAnywhereView(QWidget* parent = nullptr);

    // The archive to search (not owned; null for none). The names are
    // folded by Prepare or the first search, not here, so opening an archive
    // costs nothing more.
    void SetArchive(const CArchiveFile* archive);
    // Folds the archive's names now (about 0.1 s for a million), so that
    // the keys typed after it cost only their search.
    void Prepare();
    // Shows the files whose names contain `text`, ignoring case; the first is current.
    void Search(const QString& text);

    FindResultsModel* GetResultsModel() const { return m_model; }
    // The current row's file, or null.
    const CArchiveEntry* GetCurrentEntry() const;

signals:
    void EntryChosen(const CArchiveEntry* entry);
    // The current row moved: its file, or null.
    void CurrentEntryChanged(const CArchiveEntry* entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const CArchiveFile* m_archive = nullptr;
    bool m_indexed = false;
    NameSearch m_search;
    FindResultsModel* m_model = nullptr;
};
