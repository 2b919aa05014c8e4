#include "PreviewPane.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "ArchiveText.h"
#include "ElidedLabel.h"
#include "SizeText.h"
#include "SoundPreview.h"

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreviewPane"));
    m_pages = new QStackedWidget(this);
    m_empty = new QWidget(m_pages);
    m_text = new QPlainTextEdit(m_pages);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pictureArea = new QScrollArea(m_pages);
    m_pictureArea->setAlignment(Qt::AlignCenter);
    m_picture = new QLabel(m_pictureArea);
    m_picture->setAlignment(Qt::AlignCenter);
    m_pictureArea->setWidget(m_picture);
    m_pictureArea->setWidgetResizable(true);
    m_sound = new SoundPreview(m_pages);
    m_problem = new QLabel(m_pages);
    m_problem->setObjectName(QStringLiteral("PreviewProblem"));
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setWordWrap(true);
    // The first page added becomes the current one, so the pane opens empty. The casts give the
    // braced list a single element type.
    for (QWidget* page : {m_empty, static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_pictureArea),
                          static_cast<QWidget*>(m_sound), static_cast<QWidget*>(m_problem)})
        m_pages->addWidget(page);

    m_entryLine = new ElidedLabel(this);
    m_entryLine->setObjectName(QStringLiteral("PreviewEntryLine"));
    m_entryLine->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_entryLine);

    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &PreviewPane::StartLoad);
}

PreviewPane::~PreviewPane() = default;

void PreviewPane::SetArchive(const CArchiveFile* archive)
{
    // Comes before the source changes: it drops the pending request and outdates a running load,
    // which holds the old source through its own request.
    ShowEntry(nullptr);
    m_source = archive ? archive->GetSource() : nullptr;
}

namespace {

QString EntryPath(const CArchiveEntry& entry)
{
    return ArchiveTextToQString(entry.GetPath() + "\\" + entry.GetName());
}

}  // namespace

QString PreviewPane::EntryLine(const CArchiveEntry& entry)
{
    const QString path = EntryPath(entry);
    return QStringLiteral("%1 bytes, offset %2, %3")
        .arg(QString::fromStdString(GroupedNumber(entry.GetSize())),
             QString::fromStdString(GroupedNumber(entry.GetOffset())), path);
}

void PreviewPane::Clear()
{
    ++m_generation;  // whatever is loading now arrives too late
    m_settle->stop();
    m_hasPending = false;
    m_loading = false;
    m_sound->Clear();
}

void PreviewPane::ShowDiskFile(const std::string& name, const std::string& utf8Path)
{
    Clear();
    const QString path = QString::fromStdString(utf8Path);
    const ArchiveSource::Opened opened = ArchiveSource::Open(utf8Path);
    const std::int64_t size = opened.source ? opened.source->Size() : 0;
    if (!opened.source || size < 0 || size > INT32_MAX) {
        m_entryLine->SetFullText(path);
        m_image = QImage();
        ShowProblem(QStringLiteral("Could not read %1: %2")
                        .arg(path, QString::fromStdString(opened.source ? "File too large" : opened.error)));
        return;
    }
    const QString line = QStringLiteral("%1 bytes, from %2")
                             .arg(QString::fromStdString(GroupedNumber(static_cast<std::uint64_t>(size))), path);
    m_entryLine->SetFullTextKeepingStart(line, static_cast<int>(line.size() - path.size()));
    m_pending = PreviewRequest{opened.source, name, 0, static_cast<std::uint32_t>(size)};
    m_hasPending = true;
    m_loading = true;
    m_settle->start(settleDelay);
}

void PreviewPane::ShowEntry(const CArchiveEntry* entry)
{
    Clear();
    if (!entry) {
        m_entryLine->SetFullText(QString());
        m_image = QImage();
        m_pages->setCurrentWidget(m_empty);
        return;
    }
    // The figures stay whole; a long path is cut in its middle.
    const QString line = EntryLine(*entry);
    const QString path = EntryPath(*entry);
    m_entryLine->SetFullTextKeepingStart(line, static_cast<int>(line.size() - path.size()));
    m_pending = PreviewRequest{m_source, entry->GetName(), entry->GetOffset(), entry->GetSize()};
    m_hasPending = true;
    m_loading = true;
    m_settle->start(settleDelay);
}

void PreviewPane::StartLoad()
{
    if (!m_hasPending)
        return;
    m_hasPending = false;
    const quint64 generation = m_generation;
    // One watcher for each load, as an overtaken load may still run beside the next. It is
    // connected before setFuture, so that even a load that finishes at once is reported.
    auto* watcher = new QFutureWatcher<PreviewContent>(this);
    connect(watcher, &QFutureWatcher<PreviewContent>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // A load started as 5 finds 6 after another ShowEntry. m_loading is left alone, as it now
        // belongs to the newer call.
        if (generation != m_generation)
            return;
        m_loading = false;
        ShowContent(watcher->result());
        emit Loaded();
    });
    // run() copies m_pending, so a later ShowEntry can overwrite it while the worker reads.
    watcher->setFuture(QtConcurrent::run(LoadPreview, m_pending));
}

void PreviewPane::ShowContent(const PreviewContent& content)
{
    m_image = QImage();
    if (!content.problem.isEmpty()) {
        ShowProblem(content.problem);
        return;
    }
    switch (content.kind) {
    case PreviewKind::Text:
    case PreviewKind::Hex:
        m_text->setPlainText(content.text);
        m_pages->setCurrentWidget(m_text);
        break;
    case PreviewKind::Picture:
    case PreviewKind::Pcx:
        m_image = content.image;
        // Fitted on each showing, because resizeEvent skips the picture while another page is in
        // front.
        m_pages->setCurrentWidget(m_pictureArea);
        FitPicture();
        break;
    case PreviewKind::Sound:
        m_sound->SetSound(content.wave, content.samples);
        m_pages->setCurrentWidget(m_sound);
        break;
    }
}

void PreviewPane::ShowProblem(const QString& text)
{
    m_problem->setText(text);
    m_pages->setCurrentWidget(m_problem);
}

void PreviewPane::FitPicture()
{
    if (m_image.isNull()) {
        m_picture->clear();
        return;
    }
    // Shrunk to the pane, never enlarged: small game pictures stay sharp.
    const QSize room = m_pictureArea->viewport()->size();
    // Scaled from m_image each time, not from the last pixmap, so repeated resizing loses no
    // detail. In a 400 by 400 viewport, 1600 by 1200 becomes 400 by 300.
    QPixmap pixmap = QPixmap::fromImage(m_image);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setPixmap(pixmap);
}

void PreviewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pages->currentWidget() == m_pictureArea)
        FitPicture();
}

PreviewPane::Page PreviewPane::GetPage() const
{
    // Read from the stack itself, so the answer cannot drift from what is shown.
    QWidget* current = m_pages->currentWidget();
    if (current == m_text)
        return Page::Text;
    if (current == m_pictureArea)
        return Page::Picture;
    if (current == m_sound)
        return Page::Sound;
    if (current == m_problem)
        return Page::Problem;
    return Page::Empty;
}
