#include "ViewCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "ArchiveFile.h"
#include "EntryOpener.h"
#include "ExtractDialog.h"
#include "ViewSelection.h"
#include "framework/Message.h"

namespace {

bool CanRead(const CArchiveFile* archive)
{
    return archive && archive->IsOpen();
}

void ToClipboard(const QStringList& lines)
{
    // With nothing selected the clipboard keeps its content. Names are joined without a final line
    // break: a and b give two lines and no empty third.
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace

ViewCommands::ViewCommands(QWidget* window) : QObject(window), m_window(window), m_runner(window)
{
    m_askExtractFolder = [this](const QString& initial) { return CExtractDialog::Ask(initial, m_window); };
}

void ViewCommands::Extract(const ViewSelection& view)
{
    const CArchiveFile* archive = view.GetShownArchive();
    if (m_runner.IsRunning())
        return;
    const SelectedItems items = CanRead(archive) ? view.GetSelectedItems() : SelectedItems();
    if (!items.notExtractable.empty()) {
        AfxMessageBox("Cannot extract " + items.notExtractable +
                          " while the archive has changes: only files whose data are still the archive's can be "
                          "extracted.",
                      MessageIcon::Exclamation);
        return;
    }
    if (items.Empty()) {
        emit NothingToExtract();
        return;
    }
    if (!m_askExtractFolder)
        return;
    const std::optional<QString> target =
        m_askExtractFolder(m_proposeExtractFolder ? m_proposeExtractFolder() : QString());
    if (!target)
        return;
    // The folder is named as it is now: the job's end may come after the
    // current directory was read again.
    const QString folder = AbsoluteFolder(*target);
    // A refused extraction (its box said why) wrote nothing: the note of an
    // earlier one goes, as it no longer says what the last Extract did.
    auto report = [this, folder](const ExtractionResult& result) {
        if (result.Refused())
            emit ExtractionFinished(QString(), QString());
        else
            emit ExtractionFinished(ExtractionSummaryText(result, folder), folder);
    };
    if (items.entries.empty())
        m_runner.Start(*archive, items.byName, *target, items.targetFailureText, report);
    else
        m_runner.Start(*archive, PlanEntries(*archive, items.entries), *target, items.targetFailureText,
                       ExtractionRunner::FailureMode::Ask, report);
}

bool ViewCommands::Open(const ViewSelection& view, const CArchiveEntry* entry)
{
    const CArchiveFile* archive = view.GetShownArchive();
    if (!entry)
        entry = view.GetEntryToOpen();
    if (!CanRead(archive) || !entry || m_runner.IsRunning())
        return false;
    return OpenEntry(m_runner, *archive, *entry, OpenedTeller(*entry));
}

std::function<void(const QString&)> ViewCommands::OpenedTeller(const CArchiveEntry& entry) const
{
    if (!m_fileOpened)
        return nullptr;
    return [told = m_fileOpened, entry = &entry](const QString& file) { told(file, *entry); };
}

void ViewCommands::CopyNames(const ViewSelection& view)
{
    ToClipboard(view.GetSelectedNames());
}

void ViewCommands::CopyPaths(const ViewSelection& view)
{
    ToClipboard(view.GetSelectedPaths());
}

void ViewCommands::DragOut(QWidget* source, const ViewSelection& view)
{
    const CArchiveFile* archive = view.GetShownArchive();
    if (!CanRead(archive) || m_runner.IsRunning())
        return;
    const SelectedItems items = view.GetSelectedItems();
    // Only byName is handed to the drag, so a selection made up of entries alone starts none.
    if (!items.byName.folders.empty() || !items.byName.files.empty())
        m_dragOut.Start(source, m_runner, *archive, items.byName);
}

QMenu* ViewCommands::CreateContextMenu(QWidget* parent, const ViewSelection& view, bool withOpen, bool withPaths)
{
    auto* menu = new QMenu(parent);
    const bool selected = view.HasSelection();
    const bool idle = !m_runner.IsRunning();
    // The view is asked again when an item is chosen: the menu may outlive it.
    QPointer<QWidget> source(parent);
    // Wraps a command for a menu item. The view is held by plain reference, and only `source`
    // turning null tells that the widget is gone, so the view must live at least as long as
    // `parent`.
    auto on = [source, &view](auto command) {
        return [source, &view, command] {
            if (source)
                command(view);
        };
    };
    if (withOpen) {
        QAction* open = menu->addAction(QStringLiteral("&Open"), this, on([this](const ViewSelection& v) { Open(v); }));
        // The enabled states are fixed when the menu is built. A job started while it is open does
        // not grey the item, but Open and Extract check the runner again.
        open->setEnabled(idle && view.GetEntryToOpen());
    }
    QAction* extract =
        menu->addAction(QStringLiteral("&Extract..."), this, on([this](const ViewSelection& v) { Extract(v); }));
    extract->setEnabled(idle && selected);
    if (withPaths)
        menu->addSeparator();
    QAction* copy =
        menu->addAction(QStringLiteral("&Copy name"), this, on([this](const ViewSelection& v) { CopyNames(v); }));
    copy->setEnabled(selected);
    if (withPaths) {
        QAction* copyPath =
            menu->addAction(QStringLiteral("Copy &path"), this, on([this](const ViewSelection& v) { CopyPaths(v); }));
        copyPath->setEnabled(selected);
    }
    return menu;
}
