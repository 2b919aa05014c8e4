#pragma once
// The rows of the file list: three text cells ("Name", "Size", "Type"), one
// picture, and what the program needs of a row later, kept as data beside
// the texts: the row's kind, its name as the archive holds it, a file's
// size and its entry in the open archive (KindRole, ArchiveNameRole,
// SizeRole, EntryRole), and while the archive has changes its item in them
// (NodeRole). A row may be marked (RowMark: MarkRole, a font or grey text,
// and the note as its tooltip). Nothing is ever read back from the
// displayed texts.
//
// Filled whole between BeginFill and EndFill, which views see as one reset;
// a row costs about 130 bytes plus its texts. The rows keep their fill order
// (the archive's); Sort, SetFilter and SetMarkedOnly only change which rows are shown and
// in what order (one layout change each, selections follow their rows), so
// every row index of the public interface is a shown row.
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "RowMark.h"
#include "framework/ImageList.h"

class CArchiveEntry;
struct ChangeNode;

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, ColumnCount = 3 };
    enum Role {
        KindRole = Qt::UserRole,  // int: a RowKind
        ArchiveNameRole,          // QByteArray: the name's Windows-1252 bytes
        SizeRole,                 // quint32: a file's size in bytes (0 for a folder)
        EntryRole,                // quintptr: a file's const CArchiveEntry* (0 for a folder), valid until the next fill
        NodeRole,                 // quintptr: the row's const ChangeNode* while the archive has changes, else 0
        MarkRole,                 // int: a RowMark
    };
    enum RowKind { FolderRow = 0, FileRow = 1 };

    explicit FileListModel(QObject* parent = nullptr);

    // The pictures the rows refer to by index; copied.
    void SetImageList(const CImageList& images);

    // Removes every row and starts a fill; views see nothing until EndFill.
    void BeginFill();
    // Puts one cell, as the list control does: sub-item 0 inserts a new row at
    // `row` (at most the row count) with `text` as its name, any other
    // sub-item sets that cell of the existing row. `image` -1 leaves the
    // row's picture alone. Returns the new row's index for sub-item 0 and 1
    // for another cell; -1 (sub-item 0) or 0 for a row or sub-item out of
    // range. Inserting anywhere but at the end costs O(rows). Rows are
    // counted in fill order here.
    int SetListItem(int row, int subItem, const QString& text, int image);
    // The data of row `row` (fill order) of the fill under way; `entry` is
    // the file's entry (not owned), null for a folder.
    void SetItemData(int row, RowKind kind, std::string archiveName, std::uint32_t size,
                     const CArchiveEntry* entry = nullptr);
    // The item of row `row` (fill order) of the fill under way in the
    // archive's changes (not owned; valid until the next fill).
    void SetItemNode(int row, const ChangeNode* node);
    // Marks row `row` (fill order) of the fill under way; `note` says what
    // changed (the tooltip).
    void SetItemMark(int row, RowMark mark, const QString& note);
    // Ends the fill and shows the rows in the current order and filter.
    void EndFill();
    // Room for `rows` rows in the fill under way.
    void Reserve(size_t rows) { m_rows.reserve(rows); }
    // Removes every row (one reset).
    void DeleteAllItems();

    // Shows the rows ordered by `column` (folders before files for the name
    // and the size; by the type text for the type), ties in archive order;
    // column -1 shows the archive order. O(n log n) with case-insensitive
    // name comparisons.
    void Sort(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int GetSortColumn() const { return m_sortColumn; }
    Qt::SortOrder GetSortOrder() const { return m_sortOrder; }

    // Shows only the rows whose name contains `text`, ignoring case; an
    // empty text shows every row. O(n).
    void SetFilter(const QString& text);
    const QString& GetFilter() const { return m_filter; }
    // Shows only the marked rows (RowMark other than None), or every row
    // again. O(n).
    void SetMarkedOnly(bool markedOnly);
    bool IsMarkedOnly() const { return m_markedOnly; }
    // Every row, shown or not.
    int GetTotalRowCount() const { return static_cast<int>(m_rows.size()); }

    QString GetItemText(int row, int subItem) const;
    // The text of row `fillRow` counted in fill order, shown or not.
    QString GetFillText(int fillRow, int subItem) const;
    // The archive name of row `fillRow` in fill order; valid until the next fill.
    const std::string& GetFillArchiveName(int fillRow) const;
    RowKind GetFillKind(int fillRow) const;
    // Whether any row, shown or not, carries `mark`. O(rows).
    bool HasFillMark(RowMark mark) const;
    std::uint32_t GetFillSize(int fillRow) const;
    RowKind GetKind(int row) const;
    // The name's Windows-1252 bytes; empty for a row out of range.
    std::string GetArchiveName(int row) const;
    // The fill-order row of shown row `row`; -1 out of range.
    int FillRowOf(int row) const;
    // For each fill-order row, its shown row or -1. O(rows).
    std::vector<int> ShownRowsByFill() const;
    // The file's entry; null for a folder row or a row out of range.
    const CArchiveEntry* GetEntry(int row) const;
    // The shown row of `entry`; -1 when it is not shown.
    int RowOfEntry(const CArchiveEntry* entry) const;
    // The row's item in the archive's changes; null without changes or out of range.
    const ChangeNode* GetNode(int row) const;
    RowMark GetMark(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Every row can be dragged out (the list extracts it first), but a
    // removed one, which cannot be selected either: the archive does not
    // hold it. Names are editable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A name edited in place is not taken: NameEdited tells of it, and the
    // row keeps its text until the next fill.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The user gave shown row `row` the name `name` (a text other than its own).
    void NameEdited(int row, const QString& name);

private:
    struct Row {
        QString cells[ColumnCount];
        std::string archiveName;
        std::uint32_t size = 0;
        const CArchiveEntry* entry = nullptr;
        const ChangeNode* node = nullptr;
        QString note;
        RowKind kind = FileRow;
        RowMark mark = RowMark::None;
        int image = -1;
    };

    const Row* ShownRow(int row) const;
    // Which rows show, in which order, from m_rows, the sort and the filter.
    std::vector<int> ShownOrder() const;
    // Replaces m_shown, moving persistent indexes (selections) with their rows.
    void Rearrange();

    std::vector<Row> m_rows;    // fill order
    std::vector<int> m_shown;   // indices into m_rows, as shown
    std::vector<QIcon> m_icons;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_filter;
    bool m_filling = false;
    bool m_markedOnly = false;
};
