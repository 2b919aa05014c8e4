#include "FindAnywhereView.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ChangeSet.h"
#include "FindResultsModel.h"
#include "Pictures.h"
#include "VaultpryDoc.h"
#include "framework/ImageList.h"

FindAnywhereView::FindAnywhereView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("FindAnywhereView"));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new FindResultsModel(this);
    CImageList images(QSize(16, 16));
    images.AddMasked(Pictures::LoadBitmap(Pictures::kSmallListImages), Pictures::ListMaskColour());
    m_model->SetFileIcon(images.MakeIcon(1, 1));
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit CurrentEntryChanged(m_model->GetEntry(current.row())); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FindAnywhereView::SelectionChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FindAnywhereView::SelectionChanged);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->resizeSection(FindResultsModel::NameColumn, 160);
    horizontalHeader()->resizeSection(FindResultsModel::SizeColumn, 60);
    horizontalHeader()->resizeSection(FindResultsModel::TypeColumn, 40);

    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &FindAnywhereView::StartContentSearch);
    connect(&m_scan, &ContentScan::Found, this, &FindAnywhereView::AddFound);
    const auto progressed = [this] {
        m_contentProgress = m_scan.GetProgress();
        emit ContentSearchChanged();
    };
    connect(&m_scan, &ContentScan::ProgressChanged, this, progressed);
    connect(&m_scan, &ContentScan::Finished, this, progressed);
}

void FindAnywhereView::SetArchive(const CArchiveFile* archive)
{
    StopContentSearch();  // it reads the archive going away
    m_archive = archive;
    m_indexed = false;
    m_search = NameSearch();
    m_keptKnown = false;
    m_keptEntries.clear();
    m_model->SetArchive(archive);
}

void FindAnywhereView::ArchiveShown()
{
    if (!m_lastSearch.isEmpty())
        Search(m_lastSearch);
}

void FindAnywhereView::Search(const QString& text)
{
    m_lastSearch = text;
    if (m_containingText) {
        StopContentSearch();
        m_model->SetResults({});
        emit CurrentEntryChanged(nullptr);
        if (!text.isEmpty() && m_archive)
            m_restartTimer.start(restartDelay);
        emit ContentSearchChanged();
        return;
    }
    std::string name;
    if (!QStringToArchiveText(text, name) || text.isEmpty()) {
        m_model->SetResults({});
        emit CurrentEntryChanged(nullptr);
        return;
    }
    Prepare();
    m_model->SetResults(KeptOnly(m_search.Find(name)));
    emit CurrentEntryChanged(nullptr);  // a reset moves the current row silently
    if (m_model->rowCount() > 0)
        selectionModel()->setCurrentIndex(m_model->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FindAnywhereView::SetContainingText(bool on)
{
    if (on == m_containingText)
        return;
    StopContentSearch();
    m_containingText = on;
    Search(m_lastSearch);
    emit ContentSearchChanged();
}

bool FindAnywhereView::CancelContentSearch()
{
    if (m_restartTimer.isActive()) {
        m_restartTimer.stop();
        m_contentProgress = ContentScanProgress();
        m_contentProgress.finished = m_contentProgress.cancelled = true;
        emit ContentSearchChanged();
        return true;
    }
    if (!m_scan.IsRunning())
        return false;
    m_scan.Cancel();
    return true;
}

void FindAnywhereView::StartContentSearch()
{
    if (!m_archive || m_lastSearch.isEmpty())
        return;
    m_scan.Start(*m_archive, m_lastSearch.toStdString());
    emit ContentSearchChanged();
}

void FindAnywhereView::StopContentSearch()
{
    m_restartTimer.stop();
    m_scan.Stop();
    m_contentProgress = ContentScanProgress();
}

void FindAnywhereView::AddFound(const std::vector<std::uint32_t>& positions)
{
    const bool first = m_model->rowCount() == 0;
    m_model->AppendResults(KeptOnly(positions));
    // The first find becomes current, as the first name found does; later
    // ones leave the user's place alone.
    if (first && m_model->rowCount() > 0 && !currentIndex().isValid())
        selectionModel()->setCurrentIndex(m_model->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FindAnywhereView::ChangesMade()
{
    m_keptKnown = false;
    if (!m_lastSearch.isEmpty())
        Search(m_lastSearch);
}

namespace {

// The files under `folder` that hold the archive's bytes at the path they
// had there; a folder renamed or moved moves everything below it, so it is
// not entered.
void CollectKept(const ChangeNode& folder, std::unordered_set<const CArchiveEntry*>& kept)
{
    for (const ChangeNode* file : folder.files) {
        if (file->live && !file->changed && file->data.entry)
            kept.insert(file->data.entry);
    }
    // Folders nest at most ten deep, which bounds the recursion.
    for (const ChangeNode* sub : folder.folders) {
        if (sub->live && !sub->changed)
            CollectKept(*sub, kept);
    }
}

}  // namespace

std::vector<std::uint32_t> FindAnywhereView::KeptOnly(std::vector<std::uint32_t> positions)
{
    CVaultpryDoc* document = m_subscription.GetDocument();
    const ChangeSet* changes = document ? document->GetChanges() : nullptr;
    if (!changes || !m_archive || &changes->Archive() != m_archive)
        return positions;
    if (!m_keptKnown) {
        m_keptEntries.clear();
        CollectKept(changes->Top(), m_keptEntries);
        m_keptKnown = true;
    }
    const auto& entries = m_archive->GetEntries();
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [&](std::uint32_t position) {
                                       return position >= entries.size() || !m_keptEntries.count(&entries[position]);
                                   }),
                    positions.end());
    return positions;
}

void FindAnywhereView::Prepare()
{
    // Repeated calls return here until SetArchive clears the flag.
    if (m_indexed)
        return;
    m_search = NameSearch(m_archive);
    m_indexed = true;
}

const CArchiveEntry* FindAnywhereView::GetCurrentEntry() const
{
    return currentIndex().isValid() ? m_model->GetEntry(currentIndex().row()) : nullptr;
}

void FindAnywhereView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && GetCurrentEntry()) {
        emit EntryChosen(GetCurrentEntry());
        return;
    }
    if (event->key() == Qt::Key_Escape && CancelContentSearch())
        return;
    QTableView::keyPressEvent(event);
}

void FindAnywhereView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The row comes from the click's position, not from the current row, so a double-click on
    // empty space chooses nothing.
    const QModelIndex hit = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && hit.isValid())
        emit EntryChosen(m_model->GetEntry(hit.row()));
}

void FindAnywhereView::contextMenuEvent(QContextMenuEvent* event)
{
    emit ContextMenuRequested(event->globalPos());
}

void FindAnywhereView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit FocusEntered();
}

std::vector<int> FindAnywhereView::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model lists rows by how they were selected: rows picked as 7, 2, 5 become 2,
    // 5, 7 here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

SelectedItems FindAnywhereView::GetSelectedItems() const
{
    SelectedItems items;
    items.targetFailureText = "Could not create directory ";
    items.byName.directoryWording = DirectoryWording::Create;
    for (const int row : SelectedRows()) {
        const std::int64_t position = m_model->GetPosition(row);
        // Tested while still signed: the cast would turn -1 into 4294967295.
        if (position >= 0)
            items.entries.push_back(static_cast<std::uint32_t>(position));
    }
    return items;
}

QStringList FindAnywhereView::GetSelectedNames() const
{
    QStringList names;
    for (const int row : SelectedRows()) {
        if (const CArchiveEntry* entry = m_model->GetEntry(row))
            names.append(ArchiveTextToQString(entry->GetName()));
    }
    return names;
}

QStringList FindAnywhereView::GetSelectedPaths() const
{
    QStringList paths;
    for (const int row : SelectedRows()) {
        // The path \DATA\MAPS and the name A.TXT give \DATA\MAPS\A.TXT.
        if (const CArchiveEntry* entry = m_model->GetEntry(row))
            paths.append(ArchiveTextToQString(entry->GetPath() + "\\" + entry->GetName()));
    }
    return paths;
}

const CArchiveEntry* FindAnywhereView::GetEntryToOpen() const
{
    // Ctrl+click can deselect a row and leave it current, so being current is not enough.
    return currentIndex().isValid() && selectionModel()->isSelected(currentIndex()) ? GetCurrentEntry() : nullptr;
}
