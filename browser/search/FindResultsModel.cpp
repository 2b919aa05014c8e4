#include "FindResultsModel.h"

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "FilesView.h"

FindResultsModel::FindResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void FindResultsModel::SetArchive(const CArchiveFile* archive)
{
    beginResetModel();
    m_archive = archive;
    // Positions count into the old archive's entries; clearing them in the same reset keeps views
    // from pairing them with the new one.
    m_positions.clear();
    endResetModel();
}

void FindResultsModel::SetResults(std::vector<std::uint32_t> positions)
{
    beginResetModel();
    // Without an archive the positions refer to nothing, so the table stays empty.
    m_positions = m_archive ? std::move(positions) : std::vector<std::uint32_t>();
    endResetModel();
}

void FindResultsModel::AppendResults(const std::vector<std::uint32_t>& positions)
{
    if (!m_archive || positions.empty())
        return;
    const int first = static_cast<int>(m_positions.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(positions.size()) - 1);
    m_positions.insert(m_positions.end(), positions.begin(), positions.end());
    endInsertRows();
}

std::int64_t FindResultsModel::GetPosition(int row) const
{
    return GetEntry(row) ? m_positions[static_cast<std::size_t>(row)] : -1;
}

const CArchiveEntry* FindResultsModel::GetEntry(int row) const
{
    if (!m_archive || row < 0 || row >= static_cast<int>(m_positions.size()))
        return nullptr;
    const std::uint32_t position = m_positions[static_cast<std::size_t>(row)];
    const auto& entries = m_archive->GetEntries();
    // The pointer leads into the archive's own entries and lasts no longer than they do.
    return position < entries.size() ? &entries[position] : nullptr;
}

int FindResultsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_positions.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const
{
    const CArchiveEntry* entry = index.isValid() ? GetEntry(index.row()) : nullptr;
    if (!entry)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return ArchiveTextToQString(entry->GetName());
        case SizeColumn:
            return CFilesView::SizeText(entry->GetSize());
        case FolderColumn:
            return ArchiveTextToQString(entry->GetPath());
        // The Type column ends here and stays blank.
        default:
            return QString();
        }
    case Qt::DecorationRole:
        return index.column() == NameColumn ? QVariant(m_fileIcon) : QVariant();
    case Qt::TextAlignmentRole:
        return static_cast<int>((index.column() == SizeColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case EntryRole:
        // Carried as an integer; the reader casts it back to the entry pointer.
        return QVariant::fromValue(reinterpret_cast<quintptr>(entry));
    default:
        return QVariant();
    }
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[ColumnCount] = {"Name", "Size", "Type", "Folder"};
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>((section == SizeColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}
