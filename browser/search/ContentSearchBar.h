#pragma once
// The line above the filter field that tells how the search of the files'
// bytes ("Containing text") goes: "Searching... 120 MB of 500 MB" with a
// progress bar and Cancel while it runs, then what it found ("12 files
// found", "; 3 files could not be read" when the archive ends inside some).
// Shown only while All folders searches the files' bytes for a text.
//
// It follows the view it is given and asks it to cancel; it holds no state
// of its own and reads the view only when the view tells it of a change, so
// the view may go first (in the window it does: it was made first).
#include <QString>
#include <QWidget>

#include "ContentScan.h"

class FindAnywhereView;
class QLabel;
class QProgressBar;
class QPushButton;

class ContentSearchBar : public QWidget {
    Q_OBJECT
public:
    ContentSearchBar(FindAnywhereView* view, QWidget* parent = nullptr);

    // The line for a search that has got as far as `progress`, still
    // `running` or not.
    static QString StatusText(const ContentScanProgress& progress, bool running);

    QLabel* GetStatusLabel() const { return m_status; }
    QProgressBar* GetProgressBar() const { return m_progress; }
    QPushButton* GetCancelButton() const { return m_cancel; }

private:
    void Update();

    FindAnywhereView* m_view;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
};
