#pragma once
// The main window's status bar: the prompt line ("Ready", or the prompt of
// the command under the pointer), the archive's note (the damage its load
// met), the note of the last extraction or save with its "Open folder" link,
// the count of the changes in effect ("3 changes"), the comparison's counts
// while comparing, the list's counts ("12 items", "3 selected (1.2 MB)")
// and the CAP, NUM and SCRL indicators, which it reads from the lock keys a
// few times a second. Every text is cut with "..." to the room it has, so no
// status text ever widens the window.
#include <cstddef>
#include <cstdint>
#include <map>

#include <QStatusBar>

#include "LoadReport.h"

class ElidedLabel;
class QLabel;
class QTimer;

class MainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    // The prompt line; an empty text shows "Ready".
    void SetPrompt(const QString& prompt);
    // The extraction note: `text`, and an "Open folder" link to `folder`
    // when one is given, which opens the folder with the desktop's file
    // manager. An empty text hides the note.
    void ShowExtractionNote(const QString& text, const QString& folder);
    // The archive's note: what LoadNoteText says of `report`; hidden when
    // that is empty. The full text is also the note's tooltip.
    void SetLoadReport(const LoadReport& report);
    // "N items", and with a selection "M selected (size)".
    void SetCounts(int items, int selected, std::uint64_t selectedBytes);
    // Reads the lock keys into the indicators.
    void UpdateIndicators();
    // The comparison's note: `counts` ("3 added, 2 changed, 1 removed"),
    // never cut, then ". Compared with " and `otherName`; empty counts hide it.
    void SetComparisonText(const QString& counts, const QString& otherName);
    QLabel* GetComparisonNote() const;
    // The count of changes made to the archive: "1 change", "3 changes";
    // hidden at none.
    void SetChangeCount(std::size_t changes);
    // Null until the first count.
    QLabel* GetChangeCount() const { return m_changeCount; }

    // The counts' text as shown: "1 item", "1,234 items, 2 selected (56 KB)".
    static QString CountsText(int items, int selected, std::uint64_t selectedBytes);
    // The archive's note for a load that met damage: "Damaged archive: "
    // and each kind of damage, "; " between them (LoadDamageLines); "Not an
    // archive: " and them for a file of another kind; empty for an archive
    // read whole, or a file that did not open (its box says so).
    static QString LoadNoteText(const LoadReport& report);

    QLabel* GetMessageLine() const;
    QLabel* GetExtractionNote() const;
    QLabel* GetArchiveNote() const;
    QLabel* GetCountsLabel() const { return m_counts; }
    QLabel* GetIndicator(int indicatorId) const;

private:
    ElidedLabel* m_messageLine = nullptr;
    ElidedLabel* m_archiveNote = nullptr;     // hidden while the archive was read whole
    ElidedLabel* m_extractionNote = nullptr;  // hidden until the first extraction
    ElidedLabel* m_comparisonNote = nullptr;  // hidden while not comparing
    QLabel* m_counts = nullptr;
    QLabel* m_changeCount = nullptr;  // made at the first count, left of the list's counts
    std::map<int, QLabel*> m_indicators;
    QTimer* m_indicatorTimer = nullptr;
};
