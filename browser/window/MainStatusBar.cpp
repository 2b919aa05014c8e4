#include "MainStatusBar.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>

#include "CommandIds.h"
#include "CommandStrings.h"
#include "DesktopOpener.h"
#include "ElidedLabel.h"
#include "ExtractionRunner.h"
#include "LoadDamageText.h"
#include "SizeText.h"
#include "framework/KeyIndicators.h"

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    m_messageLine = new ElidedLabel(this);
    m_messageLine->SetFullText(IdleMessage());
    addWidget(m_messageLine, 1);
    m_archiveNote = new ElidedLabel(this);
    m_archiveNote->setObjectName(QStringLiteral("ArchiveNote"));
    m_archiveNote->hide();
    // Most of the room while it shows: the prompt is short, the damage long.
    addWidget(m_archiveNote, 3);
    m_extractionNote = new ElidedLabel(this);
    m_extractionNote->setObjectName(QStringLiteral("ExtractionNote"));
    m_extractionNote->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_extractionNote, &QLabel::linkActivated, this, [](const QString& link) { OpenWithDesktop(QUrl(link)); });
    m_extractionNote->hide();
    addWidget(m_extractionNote);
    m_comparisonNote = new ElidedLabel(this);
    m_comparisonNote->setObjectName(QStringLiteral("ComparisonNote"));
    m_comparisonNote->hide();
    addWidget(m_comparisonNote, 3);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("ListCounts"));
    addPermanentWidget(m_counts);
    for (const auto& [id, text] : {std::pair{cmd::ID_INDICATOR_CAPS, "CAP"}, std::pair{cmd::ID_INDICATOR_NUM, "NUM"},
                                   std::pair{cmd::ID_INDICATOR_SCRL, "SCRL"}}) {
        auto* indicator = new QLabel(this);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // As wide as its text, so the panes do not jump when a lock key changes.
        indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + 10);
        indicator->setProperty("indicatorText", QString::fromLatin1(text));
        addPermanentWidget(indicator);
        m_indicators[id] = indicator;
    }

    m_indicatorTimer = new QTimer(this);
    connect(m_indicatorTimer, &QTimer::timeout, this, &MainStatusBar::UpdateIndicators);
    m_indicatorTimer->start(250);
    UpdateIndicators();
}

void MainStatusBar::SetPrompt(const QString& prompt)
{
    m_messageLine->SetFullText(prompt.isEmpty() ? IdleMessage() : prompt);
}

void MainStatusBar::ShowExtractionNote(const QString& text, const QString& folder)
{
    QString link;
    if (!folder.isEmpty()) {
        link = QStringLiteral(" &nbsp;<a href=\"%1\">Open folder</a>")
                   .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded).toHtmlEscaped());
    }
    // A temporary message hides the widgets added with addWidget, so it is cleared for the note to
    // be seen.
    clearMessage();
    m_extractionNote->SetFullText(text, link);
    m_extractionNote->setToolTip(folder.isEmpty() ? text : folder);
    m_extractionNote->setVisible(!text.isEmpty());
}

QString MainStatusBar::LoadNoteText(const LoadReport& report)
{
    if (!report.opened || report.ReadWhole())
        return QString();
    QString text = report.NotAnArchive() ? QStringLiteral("Not an archive: ") : QStringLiteral("Damaged archive: ");
    const std::vector<std::string> lines = LoadDamageLines(report);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("; ");
        text += QString::fromStdString(lines[i]);
    }
    return text;
}

void MainStatusBar::SetLoadReport(const LoadReport& report)
{
    const QString text = LoadNoteText(report);
    // A report without damage gives an empty text, which also wipes and hides the previous
    // archive's note.
    m_archiveNote->SetFullText(text);
    m_archiveNote->setToolTip(text);
    m_archiveNote->setVisible(!text.isEmpty());
}

QString MainStatusBar::CountsText(int items, int selected, std::uint64_t selectedBytes)
{
    // Only exactly 1 takes the singular, so 0 reads "0 items". Counts must not be negative,
    // because the cast to unsigned would turn them into huge numbers.
    QString text = items == 1 ? QStringLiteral("1 item")
                              : QStringLiteral("%1 items").arg(QString::fromStdString(GroupedNumber(static_cast<std::uint64_t>(items))));
    if (selected > 0) {
        text += QStringLiteral(", %1 selected (%2)")
                    .arg(QString::fromStdString(GroupedNumber(static_cast<std::uint64_t>(selected))),
                         QString::fromStdString(SizeText(selectedBytes)));
    }
    return text;
}

void MainStatusBar::SetCounts(int items, int selected, std::uint64_t selectedBytes)
{
    m_counts->setText(CountsText(items, selected, selectedBytes));
}

void MainStatusBar::UpdateIndicators()
{
    const KeyIndicatorState state = QueryKeyIndicators();
    const std::pair<int, bool> lamps[] = {{cmd::ID_INDICATOR_CAPS, state.capsLock},
                                          {cmd::ID_INDICATOR_NUM, state.numLock},
                                          {cmd::ID_INDICATOR_SCRL, state.scrollLock}};
    for (const auto& [id, on] : lamps) {
        QLabel* indicator = m_indicators[id];
        const QString text = on ? indicator->property("indicatorText").toString() : QString();
        // This runs four times a second, so a label is touched only when its key's state has
        // changed.
        if (indicator->text() != text)
            indicator->setText(text);
    }
}

QLabel* MainStatusBar::GetMessageLine() const
{
    return m_messageLine;
}

QLabel* MainStatusBar::GetArchiveNote() const
{
    return m_archiveNote;
}

QLabel* MainStatusBar::GetExtractionNote() const
{
    return m_extractionNote;
}

QLabel* MainStatusBar::GetIndicator(int indicatorId) const
{
    // Uses find, since operator[] would insert an entry for an unknown id; such an id gives null.
    auto it = m_indicators.find(indicatorId);
    return it != m_indicators.end() ? it->second : nullptr;
}

void MainStatusBar::SetComparisonText(const QString& counts, const QString& otherName)
{
    const QString text = counts.isEmpty() ? QString() : counts + QStringLiteral(". Compared with ") + otherName;
    m_comparisonNote->SetFullTextKeepingStart(text, static_cast<int>(counts.size()));
    m_comparisonNote->setToolTip(text);
    m_comparisonNote->setVisible(!text.isEmpty());
}

QLabel* MainStatusBar::GetComparisonNote() const
{
    return m_comparisonNote;
}

void MainStatusBar::SetChangeCount(std::size_t changes)
{
    if (!m_changeCount) {
        if (changes == 0)
            return;
        m_changeCount = new QLabel(this);
        m_changeCount->setObjectName(QStringLiteral("ChangeCount"));
        addWidget(m_changeCount);  // the last of the left side: beside the list's counts
    }
    m_changeCount->setText(changes == 1 ? QStringLiteral("1 change") : QStringLiteral("%L1 changes").arg(changes));
    m_changeCount->setVisible(changes > 0);
}
