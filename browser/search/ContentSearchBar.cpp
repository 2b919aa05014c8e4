#include "ContentSearchBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "FindAnywhereView.h"
#include "SizeText.h"

namespace {

constexpr int kProgressSteps = 1000;

QString Of(const ContentScanProgress& progress)
{
    return QString::fromStdString(SizeText(progress.bytesDone) + " of " + SizeText(progress.bytesTotal));
}

QString Files(std::size_t count)
{
    return QString::fromStdString(CountText(count, "file"));
}

}  // namespace

ContentSearchBar::ContentSearchBar(FindAnywhereView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("ContentSearchBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ContentSearchStatus"));
    // Long texts are cut, never widening the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(160);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("ContentSearchCancel"));
    m_cancel->setToolTip(QStringLiteral("Stop searching (Escape)"));
    // Their place is kept while no search runs, so the line keeps its
    // height and the list above does not jump when a search ends.
    for (QWidget* shownWhileRunning : {static_cast<QWidget*>(m_progress), static_cast<QWidget*>(m_cancel)}) {
        QSizePolicy policy = shownWhileRunning->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhileRunning->setSizePolicy(policy);
    }
    layout->addWidget(m_status, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, m_view, &FindAnywhereView::CancelContentSearch);
    connect(m_view, &FindAnywhereView::ContentSearchChanged, this, &ContentSearchBar::Update);
    Update();
}

QString ContentSearchBar::StatusText(const ContentScanProgress& progress, bool running)
{
    if (running)
        return progress.bytesTotal == 0 ? QStringLiteral("Searching...") : "Searching... " + Of(progress);
    QString text;
    if (!progress.error.empty())
        text =
            "Search stopped: " + QString::fromStdString(progress.error) + "; " + Files(progress.filesFound) + " found";
    else if (progress.cancelled)
        text = "Search cancelled: " + Files(progress.filesFound) + " found in " + Of(progress);
    else
        text = Files(progress.filesFound) + " found";
    if (progress.filesUnreadable > 0)
        text += "; " + Files(progress.filesUnreadable) + " could not be read";
    return text;
}

void ContentSearchBar::Update()
{
    const bool running = m_view->IsSearchingContents();
    setVisible(m_view->IsContainingText() && !m_view->GetLastSearch().isEmpty());
    const ContentScanProgress& progress = m_view->GetContentProgress();
    m_status->setText(StatusText(progress, running));
    m_progress->setVisible(running);
    m_progress->setValue(
        progress.bytesTotal == 0 ? 0 : static_cast<int>(progress.bytesDone * kProgressSteps / progress.bytesTotal));
    m_cancel->setVisible(running);
}
