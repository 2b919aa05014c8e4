// The file list while the document has changes: a folder of their live
// tree, filled again at each step with the user's place kept.
#include "FilesView.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <QHeaderView>
#include <QScrollBar>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ChangeMarks.h"
#include "ChangeSet.h"
#include "DirView.h"
#include "FileListModel.h"
#include "TextEncoding.h"
#include "VaultpryDoc.h"

namespace {

const QString kChangedFolderType = QStringLiteral("File Folder");

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder == "\\" || folder.empty() ? "\\" + name : folder + "\\" + name;
}

// Marked rows show their names in bold or italic, wider than the plain
// font the column was sized by: it widens for them (they are few).
void WidenNameForMarks(CFilesView& view)
{
    const FileListModel& model = *view.GetListModel();
    int needed = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.GetMark(row) != RowMark::None)
            needed = std::max(needed, view.sizeHintForIndex(model.index(row, FileListModel::NameColumn)).width());
    }
    if (needed > view.header()->sectionSize(FileListModel::NameColumn))
        view.header()->resizeSection(FileListModel::NameColumn, needed);
}

}  // namespace

bool CFilesView::NodesAlive() const
{
    return m_shownChanges && m_pDocument && m_shownChanges == m_pDocument->GetChanges();
}

void CFilesView::ChangesMade()
{
    if (m_holdRefills) {
        m_refillPending = true;
        return;
    }
    m_refillPending = false;
    const ChangeSet* changes = m_pDocument ? m_pDocument->GetChanges() : nullptr;
    const bool alive = NodesAlive();
    Place place = SavePlace();
    if (!changes) {
        // Back to the archive as read: the rows of the folder's name.
        m_shownChanges = nullptr;
        m_shownNode = nullptr;
        if (m_shownFolder.isEmpty())
            return;
        const std::string path = m_shownPath;
        ShowFolder(m_shownFolder);
        m_shownPath = path;
        RestorePlace(std::move(place));
        return;
    }
    // The folder shown, found by its path the first time (the archive's
    // rows carried no nodes); gone, the nearest live folder above it.
    const ChangeNode* target = alive ? m_shownNode : nullptr;
    if (!alive && !m_shownPath.empty())
        target = change_marks::FindArchiveItem(*changes, m_shownPath);
    const ChangeNode* shown = target;
    while (shown && !change_marks::IsShown(*shown))
        shown = shown->parent;
    m_shownChanges = changes;
    if (!shown) {
        if (m_shownNode || !m_shownPath.empty()) {
            m_shownNode = nullptr;
            m_shownPath.clear();
            DeleteAllItems();
        }
        return;
    }
    m_shownNode = shown;
    m_shownPath = change_marks::PathOf(*shown);
    m_shownFolder = shown->parent ? ArchiveTextToQString(shown->name) : m_shownFolder;
    FillNode(*shown);
    if (shown == target)
        RestorePlace(std::move(place));
    else
        emit CurrentEntryChanged(nullptr);
    emit CountsChanged();
}

void CFilesView::HoldRefills(bool hold)
{
    m_holdRefills = hold;
    if (!hold && m_refillPending)
        ChangesMade();
}

void CFilesView::ShowNode(const ChangeNode* node)
{
    if (!node || !m_pDocument || !m_pDocument->GetChanges())
        return;
    m_shownChanges = m_pDocument->GetChanges();
    m_shownNode = node;
    m_shownPath = change_marks::PathOf(*node);
    if (node->parent)
        m_shownFolder = ArchiveTextToQString(node->name);
    else if (m_pArchive)
        m_shownFolder = CDirView::TopItemLabel(m_pArchive->GetArchiveName());
    FillNode(*node);
    emit CurrentEntryChanged(nullptr);
    SelectReturnRow();
    emit CountsChanged();
}

void CFilesView::FillNode(const ChangeNode& folder)
{
    m_hiddenSelected.clear();
    m_hiddenCurrent = -1;
    m_model->BeginFill();
    m_model->Reserve(folder.folders.size() + folder.files.size());
    int row = 0;
    auto mark = [this](int at, const ChangeNode& node) {
        m_model->SetItemNode(at, &node);
        const change_marks::Mark shown = change_marks::MarkOf(node);
        if (shown.mark != RowMark::None)
            m_model->SetItemMark(at, shown.mark, shown.note);
    };
    for (const ChangeNode* sub : folder.folders) {
        if (!sub->live)
            continue;
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(sub->name), FolderImage);
        SetListItem(row, FileListModel::TypeColumn, kChangedFolderType, -1);
        m_model->SetItemData(row, FileListModel::FolderRow, sub->name, 0);
        mark(row, *sub);
        ++row;
    }
    for (const ChangeNode* file : folder.files) {
        if (!file->live)
            continue;
        // A file fits the archive's 32-bit sizes: the change set refuses more.
        const auto size = static_cast<std::uint32_t>(file->data.size);
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(file->name), FileImage);
        SetListItem(row, FileListModel::SizeColumn, SizeText(size), -1);
        m_model->SetItemData(row, FileListModel::FileRow, file->name, size, file->data.entry);
        mark(row, *file);
        ++row;
    }
    m_model->EndFill();
    SizeColumnsToContents();
    WidenNameForMarks(*this);
}

CFilesView::Place CFilesView::SavePlace() const
{
    Place place;
    const bool byNode = NodesAlive();
    place.byNode = byNode;
    auto nameOf = [this](int row) { return std::make_pair(int(m_model->GetKind(row)), m_model->GetArchiveName(row)); };
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (byNode) {
            place.selectedNodes.push_back(m_model->GetNode(index.row()));
        } else {
            place.selectedNames.push_back(nameOf(index.row()));
            if (const CArchiveEntry* entry = m_model->GetEntry(index.row()))
                place.selectedEntries.push_back(entry);
        }
    }
    if (currentIndex().isValid()) {
        place.currentRow = currentIndex().row();
        if (byNode) {
            place.currentNode = m_model->GetNode(place.currentRow);
        } else {
            place.currentName = nameOf(place.currentRow);
            place.currentEntry = m_model->GetEntry(place.currentRow);
        }
    }
    place.scroll = verticalScrollBar()->value();
    return place;
}

void CFilesView::RestorePlace(Place place)
{
    const std::unordered_set<const ChangeNode*> nodes(place.selectedNodes.begin(), place.selectedNodes.end());
    std::sort(place.selectedNames.begin(), place.selectedNames.end());
    QItemSelection selection;
    int current = -1;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Rows met by name are the first of each name, as the paths name them.
        const ChangeNode* node = m_model->GetNode(row);
        bool selected = false;
        bool isCurrent = false;
        if (place.byNode && NodesAlive()) {
            selected = nodes.count(node) > 0;
            isCurrent = node == place.currentNode;
        } else {
            const auto name = std::make_pair(int(m_model->GetKind(row)), m_model->GetArchiveName(row));
            const auto found = std::lower_bound(place.selectedNames.begin(), place.selectedNames.end(), name);
            const CArchiveEntry* entry = m_model->GetEntry(row);
            selected = found != place.selectedNames.end() && *found == name;
            if (selected)
                place.selectedNames.erase(found);
            else if (entry)
                selected = std::find(place.selectedEntries.begin(), place.selectedEntries.end(), entry) !=
                           place.selectedEntries.end();
            isCurrent = current < 0 && (name == place.currentName || (entry && entry == place.currentEntry));
        }
        if (selected)
            selection.select(m_model->index(row, 0), m_model->index(row, FileListModel::ColumnCount - 1));
        if (isCurrent && current < 0)
            current = row;
    }
    m_rearranging = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current item gone (deleted): the row that took its place.
    if (current < 0 && place.currentRow >= 0 && m_model->rowCount() > 0)
        current = std::min(place.currentRow, m_model->rowCount() - 1);
    if (current >= 0)
        selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
    m_rearranging = false;
    verticalScrollBar()->setValue(place.scroll);
    emit CurrentEntryChanged(GetCurrentEntry());
    emit CountsChanged();
}

std::string CFilesView::GetRowPath(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return std::string();
    if (const ChangeNode* node = m_model->GetNode(row))
        return NodesAlive() ? change_marks::PathOf(*node) : std::string();
    if (const CArchiveEntry* entry = m_model->GetEntry(row))
        return Cp1252ToUtf8(entry->GetPath() + "\\" + entry->GetName());
    return m_shownPath.empty() ? std::string() : JoinPath(m_shownPath, Cp1252ToUtf8(m_model->GetArchiveName(row)));
}

std::vector<std::string> CFilesView::GetSelectedRowPaths() const
{
    std::vector<std::string> paths;
    for (const QModelIndex& index : SelectedRowsInOrder()) {
        std::string path = GetRowPath(index.row());
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

bool CFilesView::SelectNode(const ChangeNode* node)
{
    for (int row = 0; node && row < m_model->rowCount(); ++row) {
        if (m_model->GetNode(row) == node) {
            const QModelIndex index = m_model->index(row, FileListModel::NameColumn);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(index);
            return true;
        }
    }
    return false;
}

bool CFilesView::EditSelectedName()
{
    QModelIndex row = currentIndex();
    if (!row.isValid() || !selectionModel()->isSelected(row)) {
        const QModelIndexList selected = SelectedRowsInOrder();
        if (selected.isEmpty())
            return false;
        row = selected.first();
    }
    const QModelIndex name = m_model->index(row.row(), FileListModel::NameColumn);
    selectionModel()->setCurrentIndex(name, QItemSelectionModel::NoUpdate);
    scrollTo(name);
    edit(name);
    return true;
}

SelectedItems CFilesView::GetChangedSelectedItems() const
{
    // Files whose data are the archive's are extracted by their entries'
    // positions; anything else cannot be read from the archive.
    SelectedItems items;
    items.targetFailureText = "Could not create directory ";
    items.byName.directoryWording = DirectoryWording::Create;
    std::vector<const CArchiveEntry*> wanted;
    for (const QModelIndex& index : SelectedRowsInOrder()) {
        const CArchiveEntry* entry = m_model->GetEntry(index.row());
        if (!entry && items.notExtractable.empty())
            items.notExtractable = Cp1252ToUtf8(m_model->GetArchiveName(index.row()));
        if (entry)
            wanted.push_back(entry);
    }
    if (!m_pArchive || wanted.empty())
        return items;
    std::unordered_map<const CArchiveEntry*, std::uint32_t> positions;
    positions.reserve(wanted.size());
    for (const CArchiveEntry* entry : wanted)
        positions.emplace(entry, 0);
    std::uint32_t position = 0;
    for (const CArchiveEntry& entry : m_pArchive->GetEntries()) {
        const auto found = positions.find(&entry);
        if (found != positions.end())
            found->second = position;
        ++position;
    }
    for (const CArchiveEntry* entry : wanted)
        items.entries.push_back(positions[entry]);
    return items;
}

QStringList CFilesView::GetChangedSelectedPaths() const
{
    QStringList paths;
    for (const std::string& path : GetSelectedRowPaths())
        paths.append(QString::fromStdString(path));
    return paths;
}
