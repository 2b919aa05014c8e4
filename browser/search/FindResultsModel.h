#pragma once
// The rows of "All folders": files of the whole archive whose names match,
// with the columns "Name", "Size", "Type" and "Folder" (the folder path, as
// \DATA\MAPS). A row is only the file's position among the archive's
// entries; its texts are made when a view asks for them, so a million
// matches cost four bytes each. Sizes read as in the file list ("1KB"), and
// files have an empty Type there too.
//
// The archive is not owned and must outlive the rows (SetArchive(nullptr)
// or a new archive empties them).
#include <cstdint>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>

class CArchiveEntry;
class CArchiveFile;

class FindResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn, TypeColumn, FolderColumn, ColumnCount };
    enum Role { EntryRole = Qt::UserRole };  // quintptr: the row's const CArchiveEntry*

    explicit FindResultsModel(QObject* parent = nullptr);

    void SetArchive(const CArchiveFile* archive);
    // Shows the entries at `positions` (in the archive's entries), one reset.
    void SetResults(std::vector<std::uint32_t> positions);
    // Adds the entries at `positions` after the rows there are, as rows
    // inserted: the selection and the current row stay.
    void AppendResults(const std::vector<std::uint32_t>& positions);
    void SetFileIcon(const QIcon& icon) { m_fileIcon = icon; }

    const CArchiveEntry* GetEntry(int row) const;
    // The row's position in the archive's entries; -1 for no row.
    std::int64_t GetPosition(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const CArchiveFile* m_archive = nullptr;
    std::vector<std::uint32_t> m_positions;
    QIcon m_fileIcon;
};
