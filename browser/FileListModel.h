#pragma once
// The rows of the file list: three text cells ("Name", "Size", "Type") and
// one picture per row, nothing else; what the program needs of a row later is
// read back from its texts. Filled whole between BeginFill and EndFill, which
// views see as one reset; a row costs about 40 bytes plus its texts.
#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <vector>

#include "framework/ImageList.h"

class CFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, ColumnCount = 3 };

    explicit CFileListModel(QObject* parent = nullptr);

    // The pictures the rows refer to by index; copied.
    void SetImageList(const CImageList& images);

    // Removes every row and starts a fill; views see nothing until EndFill.
    void BeginFill();
    // Puts one cell, as the list control does: sub-item 0 inserts a new row at
    // `row` (at most the row count) with `text` as its name, any other
    // sub-item sets that cell of the existing row. `image` -1 leaves the
    // row's picture alone. Returns the new row's index for sub-item 0 and 1
    // for another cell; -1 (sub-item 0) or 0 for a row or sub-item out of
    // range. Inserting anywhere but at the end costs O(rows).
    int SetListItem(int row, int subItem, const QString& text, int image);
    void EndFill();
    // Room for `rows` rows in the fill under way.
    void Reserve(size_t rows) { m_rows.reserve(rows); }
    // Removes every row (one reset).
    void DeleteAllItems();

    QString GetItemText(int row, int subItem) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString cells[ColumnCount];
        int image = -1;
    };

    std::vector<Row> m_rows;
    std::vector<QIcon> m_icons;
    bool m_filling = false;
};
