#include "FileListModel.h"

#include <algorithm>
#include <numeric>

#include <QPalette>

namespace {

const char* const kHeaders[FileListModel::ColumnCount] = {"Name", "Size", "Type"};
const Qt::Alignment kAlignments[FileListModel::ColumnCount] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};

}  // namespace

FileListModel::FileListModel(QObject* parent) : QAbstractTableModel(parent) {}

// Emits no change signal, so it belongs before the model is given to a view, as
// CFilesView::OnCreate does.
void FileListModel::SetImageList(const CImageList& images)
{
    m_icons.clear();
    for (int i = 0; i < images.GetImageCount(); ++i)
        m_icons.push_back(images.MakeIcon(i, i));  // no tint on selected rows
}

// Opens a model reset that EndFill must close; the two have to be called in pairs.
void FileListModel::BeginFill()
{
    beginResetModel();
    m_filling = true;
    m_rows.clear();
    // The indices would point at removed rows. While this stays empty, the model reports no rows
    // for the whole fill.
    m_shown.clear();
}

// The name cell has to come first, because only sub-item 0 creates a row. With two rows present,
// row 2 appends and row 3 is refused with -1.
int FileListModel::SetListItem(int row, int subItem, const QString& text, int image)
{
    Q_ASSERT(m_filling);
    if (subItem == 0) {
        if (row < 0 || row > static_cast<int>(m_rows.size()))
            return -1;
        Row added;
        added.cells[NameColumn] = text;
        added.image = image;
        m_rows.insert(m_rows.begin() + row, std::move(added));
        return row;
    }
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || subItem >= ColumnCount || subItem < 0)
        return 0;
    Row& existing = m_rows[static_cast<size_t>(row)];
    existing.cells[subItem] = text;
    if (image != -1)
        existing.image = image;
    return 1;
}

// Needs a row already inserted by SetListItem; any other row is ignored. A row that never gets
// this call stays a FileRow of size 0 with no entry.
void FileListModel::SetItemData(int row, RowKind kind, std::string archiveName, std::uint32_t size,
                                const CArchiveEntry* entry)
{
    Q_ASSERT(m_filling);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    Row& existing = m_rows[static_cast<size_t>(row)];
    existing.kind = kind;
    existing.archiveName = std::move(archiveName);
    existing.size = size;
    existing.entry = entry;
}

void FileListModel::SetItemNode(int row, const ChangeNode* node)
{
    Q_ASSERT(m_filling);
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(row)].node = node;
}

void FileListModel::SetItemMark(int row, RowMark mark, const QString& note)
{
    Q_ASSERT(m_filling);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    Row& existing = m_rows[static_cast<size_t>(row)];
    existing.mark = mark;
    existing.note = note;
}

void FileListModel::EndFill()
{
    m_filling = false;
    // Must be ready before the reset ends, since views ask for the row count and cells in answer
    // to that signal.
    m_shown = ShownOrder();
    endResetModel();
}

void FileListModel::DeleteAllItems()
{
    BeginFill();
    EndFill();
}

std::vector<int> FileListModel::ShownOrder() const
{
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (!m_filter.isEmpty()) {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [this](int row) {
                                       return !m_rows[static_cast<size_t>(row)].cells[NameColumn].contains(
                                           m_filter, Qt::CaseInsensitive);
                                   }),
                    order.end());
    }
    if (m_markedOnly) {
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [this](int row) { return m_rows[static_cast<size_t>(row)].mark == RowMark::None; }),
                    order.end());
    }
    if (m_sortColumn < 0 || m_sortColumn >= ColumnCount)
        return order;

    const bool descending = m_sortOrder == Qt::DescendingOrder;
    if (m_sortColumn == NameColumn) {
        // Folded once per row: comparing folded texts is what makes 100,000
        // names sort in a fraction of a second.
        std::vector<QString> keys(m_rows.size());
        for (const int row : order)
            keys[static_cast<size_t>(row)] = m_rows[static_cast<size_t>(row)].cells[NameColumn].toCaseFolded();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Row& rowA = m_rows[static_cast<size_t>(a)];
            const Row& rowB = m_rows[static_cast<size_t>(b)];
            if (rowA.kind != rowB.kind)
                return rowA.kind == FolderRow;
            const int byKey = QString::compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
            const int byName = byKey != 0 ? byKey : QString::compare(rowA.cells[NameColumn], rowB.cells[NameColumn]);
            return descending ? byName > 0 : byName < 0;
        });
    } else if (m_sortColumn == SizeColumn) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Row& rowA = m_rows[static_cast<size_t>(a)];
            const Row& rowB = m_rows[static_cast<size_t>(b)];
            if (rowA.kind != rowB.kind)
                return rowA.kind == FolderRow;
            return descending ? rowA.size > rowB.size : rowA.size < rowB.size;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int byType = QString::compare(m_rows[static_cast<size_t>(a)].cells[TypeColumn],
                                                m_rows[static_cast<size_t>(b)].cells[TypeColumn]);
            return descending ? byType > 0 : byType < 0;
        });
    }
    return order;
}

// Follows each persistent index from its old shown row to its fill row and on to its new shown
// row. If m_shown goes from {0, 1, 2} to {2, 0}, newRowOf is {1, -1, 0}: an index on row 2 moves
// to row 0, and one on row 1 becomes invalid.
void FileListModel::Rearrange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> shown = ShownOrder();
    std::vector<int> newRowOf(m_rows.size(), -1);
    for (size_t i = 0; i < shown.size(); ++i)
        newRowOf[static_cast<size_t>(shown[i])] = static_cast<int>(i);
    // Read after the first signal, because views and selection models may create persistent
    // indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        // Needs the old m_shown, which is why the new order replaces it only after this loop.
        const int row = newRowOf[static_cast<size_t>(m_shown[static_cast<size_t>(index.row())])];
        after.append(row >= 0 ? createIndex(row, index.column()) : QModelIndex());
    }
    m_shown = std::move(shown);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A column out of range is stored as -1, so GetSortColumn below zero means fill order.
void FileListModel::Sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column >= 0 && column < ColumnCount ? column : -1;
    m_sortOrder = order;
    Rearrange();
}

void FileListModel::SetFilter(const QString& text)
{
    if (text == m_filter)
        return;
    m_filter = text;
    Rearrange();
}

void FileListModel::SetMarkedOnly(bool markedOnly)
{
    if (markedOnly == m_markedOnly)
        return;
    m_markedOnly = markedOnly;
    Rearrange();
}

// The pointer is good only until m_rows changes.
const FileListModel::Row* FileListModel::ShownRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_shown.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(m_shown[static_cast<size_t>(row)])];
}

QString FileListModel::GetItemText(int row, int subItem) const
{
    const Row* shown = ShownRow(row);
    if (!shown || subItem < 0 || subItem >= ColumnCount)
        return QString();
    return shown->cells[subItem];
}

QString FileListModel::GetFillText(int fillRow, int subItem) const
{
    if (fillRow < 0 || fillRow >= static_cast<int>(m_rows.size()) || subItem < 0 || subItem >= ColumnCount)
        return QString();
    return m_rows[static_cast<size_t>(fillRow)].cells[subItem];
}

// Returns a reference, so the out-of-range answer needs a string that outlives the call.
const std::string& FileListModel::GetFillArchiveName(int fillRow) const
{
    static const std::string none;
    if (fillRow < 0 || fillRow >= static_cast<int>(m_rows.size()))
        return none;
    return m_rows[static_cast<size_t>(fillRow)].archiveName;
}

FileListModel::RowKind FileListModel::GetFillKind(int fillRow) const
{
    if (fillRow < 0 || fillRow >= static_cast<int>(m_rows.size()))
        return FileRow;
    return m_rows[static_cast<size_t>(fillRow)].kind;
}

bool FileListModel::HasFillMark(RowMark mark) const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [mark](const Row& row) { return row.mark == mark; });
}

std::uint32_t FileListModel::GetFillSize(int fillRow) const
{
    if (fillRow < 0 || fillRow >= static_cast<int>(m_rows.size()))
        return 0;
    return m_rows[static_cast<size_t>(fillRow)].size;
}

FileListModel::RowKind FileListModel::GetKind(int row) const
{
    const Row* shown = ShownRow(row);
    return shown ? shown->kind : FileRow;
}

std::string FileListModel::GetArchiveName(int row) const
{
    const Row* shown = ShownRow(row);
    return shown ? shown->archiveName : std::string();
}

// Sorting and filtering leave this number unchanged, so CFilesView uses it to remember selected
// rows while they are hidden.
int FileListModel::FillRowOf(int row) const
{
    return row >= 0 && row < static_cast<int>(m_shown.size()) ? m_shown[static_cast<std::size_t>(row)] : -1;
}

// The inverse of m_shown: {2, 0} over three rows gives {1, -1, 0}.
std::vector<int> FileListModel::ShownRowsByFill() const
{
    std::vector<int> shownRows(m_rows.size(), -1);
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        shownRows[static_cast<std::size_t>(m_shown[row])] = static_cast<int>(row);
    return shownRows;
}

const CArchiveEntry* FileListModel::GetEntry(int row) const
{
    const Row* shown = ShownRow(row);
    return shown ? shown->entry : nullptr;
}

int FileListModel::RowOfEntry(const CArchiveEntry* entry) const
{
    // Folder rows hold a null entry, so a search for null would find the first folder.
    if (!entry)
        return -1;
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        if (m_rows[static_cast<std::size_t>(m_shown[row])].entry == entry)
            return static_cast<int>(row);
    }
    return -1;
}

const ChangeNode* FileListModel::GetNode(int row) const
{
    const Row* shown = ShownRow(row);
    return shown ? shown->node : nullptr;
}

RowMark FileListModel::GetMark(int row) const
{
    const Row* shown = ShownRow(row);
    return shown ? shown->mark : RowMark::None;
}

// A valid parent is a cell, and cells have no children; this keeps the list flat inside a tree
// view.
int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    const Row* row = index.isValid() ? ShownRow(index.row()) : nullptr;
    if (!row)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row->cells[index.column()];
    case Qt::DecorationRole:
        if (index.column() == NameColumn && row->image >= 0 && row->image < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<size_t>(row->image)];
        return QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>(kAlignments[index.column()] | Qt::AlignVCenter);
    case KindRole:
        return static_cast<int>(row->kind);
    case ArchiveNameRole:
        return QByteArray::fromStdString(row->archiveName);
    case SizeRole:
        return static_cast<quint32>(row->size);
    case EntryRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(row->entry));
    case NodeRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(row->node));
    case MarkRole:
        return static_cast<int>(row->mark);
    case Qt::FontRole:
        return row_mark::Font(row->mark);
    case Qt::ForegroundRole:
        if (row->mark == RowMark::Removed)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return QVariant();
    case Qt::ToolTipRole:
        return row->note.isEmpty() ? QVariant() : QVariant(row->note);
    default:
        return QVariant();
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(kAlignments[section] | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags itemFlags = QAbstractTableModel::flags(index);
    if (index.isValid() && GetMark(index.row()) == RowMark::Removed)
        return itemFlags & ~Qt::ItemIsSelectable;
    if (index.isValid())
        itemFlags |= Qt::ItemIsDragEnabled;
    // Names are edited only when the view is asked to (Rename).
    if (index.isValid() && index.column() == NameColumn)
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A new name is a change for the window to make: the row shows it once
    // the list is filled again.
    const Row* row = index.isValid() && role == Qt::EditRole ? ShownRow(index.row()) : nullptr;
    if (!row || index.column() != NameColumn)
        return false;
    const QString name = value.toString();
    if (name != row->cells[NameColumn])
        emit NameEdited(index.row(), name);
    return false;
}
