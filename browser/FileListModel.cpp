/*
 * Keeps the file list's rows in a vector and serves them to views through Qt's table model calls.
 * A fill runs BeginFill, then SetListItem for the cells, then EndFill; it is one model reset, so
 * SetListItem itself sends no signals. Rows store picture indices, which data() looks up among the
 * icons made by SetImageList.
 */
#include "FileListModel.h"

namespace {

const char* const kHeaders[CFileListModel::ColumnCount] = {"Name", "Size", "Type"};
const Qt::Alignment kAlignments[CFileListModel::ColumnCount] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};

}  // namespace

CFileListModel::CFileListModel(QObject* parent) : QAbstractTableModel(parent) {}

void CFileListModel::SetImageList(const CImageList& images)
{
    m_icons.clear();
    for (int i = 0; i < images.GetImageCount(); ++i)
        m_icons.push_back(images.MakeIcon(i, i));  // no tint on selected rows
}

void CFileListModel::BeginFill()
{
    // The reset opens before the rows go, since Qt must hear of a change before it happens; it
    // stays open until EndFill.
    beginResetModel();
    m_filling = true;
    m_rows.clear();
}

int CFileListModel::SetListItem(int row, int subItem, const QString& text, int image)
{
    Q_ASSERT(m_filling);
    if (subItem == 0) {
        // A row equal to the count appends: with 3 rows, row 3 is accepted and row 4 gives -1.
        if (row < 0 || row > static_cast<int>(m_rows.size()))
            return -1;
        Row added;
        added.cells[NameColumn] = text;
        added.image = image;
        m_rows.insert(m_rows.begin() + row, std::move(added));
        return row;
    }
    // The other cells need an existing row, so a row's name goes in before its size or type.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || subItem >= ColumnCount || subItem < 0)
        return 0;
    Row& existing = m_rows[static_cast<size_t>(row)];
    existing.cells[subItem] = text;
    if (image != -1)
        existing.image = image;
    return 1;
}

void CFileListModel::EndFill()
{
    m_filling = false;
    endResetModel();
}

void CFileListModel::DeleteAllItems()
{
    BeginFill();
    EndFill();
}

QString CFileListModel::GetItemText(int row, int subItem) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || subItem < 0 || subItem >= ColumnCount)
        return QString();
    return m_rows[static_cast<size_t>(row)].cells[subItem];
}

int CFileListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CFileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
        return QVariant();
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.cells[index.column()];
    case Qt::DecorationRole:
        // An image of -1, or one past the loaded icons, shows no picture.
        if (index.column() == NameColumn && row.image >= 0 && row.image < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<size_t>(row.image)];
        return QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>(kAlignments[index.column()] | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant CFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is checked first because it indexes the constant arrays directly.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(kAlignments[section] | Qt::AlignVCenter);
    return QVariant();
}
