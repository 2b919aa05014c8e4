#pragma once
// The items of the folder tree: one text and one picture per item; while
// the archive has changes, the item's folder in them (NodeRole); and a mark
// (RowMark: MarkRole, a font or grey text, the note as the tooltip). Without
// changes the folder behind an item is found again by its name. Built whole
// in one pass between BeginRebuild and EndRebuild, which the views see as a
// single reset; appending costs amortised O(1) per item and the model keeps
// about 40 bytes plus the text per item.
//
// Each item shows picture `image` of the image list, and picture image + 1
// while it is selected (the view draws the icon's Selected mode).
#include <QAbstractItemModel>
#include <QIcon>
#include <QString>
#include <vector>

#include "RowMark.h"
#include "framework/ImageList.h"

struct ChangeNode;

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        NodeRole = Qt::UserRole,  // quintptr: the item's const ChangeNode* while the archive has changes, else 0
        MarkRole,                 // int: a RowMark
    };

    explicit FolderTreeModel(QObject* parent = nullptr);

    // The pictures the items refer to by index; copied.
    void SetImageList(const CImageList& images);

    // Removes every item and starts a rebuild; views see nothing until
    // EndRebuild.
    void BeginRebuild();
    // Appends an item as the last child of `parent` (an invalid index: at
    // the top level) and returns its index. Only between BeginRebuild and
    // EndRebuild.
    QModelIndex AppendItem(const QModelIndex& parent, const QString& text, int image);
    void EndRebuild();
    // The item's folder in the archive's changes (not owned; valid until the
    // next rebuild), and its mark with the note saying what changed. Only
    // between BeginRebuild and EndRebuild.
    void SetItemNode(const QModelIndex& index, const ChangeNode* node);
    void SetItemMark(const QModelIndex& index, RowMark mark, const QString& note);

    QString GetItemText(const QModelIndex& index) const;
    // Null without changes or for an invalid index.
    const ChangeNode* GetItemNode(const QModelIndex& index) const;
    RowMark GetItemMark(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    // Every item but the top level's is editable. A name edited in place is
    // not taken: NameEdited tells of it, and the item keeps its text until
    // the next rebuild.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The user gave `index` the name `name` (a text other than its own).
    void NameEdited(const QModelIndex& index, const QString& name);

private:
    static constexpr quintptr kNoParent = ~quintptr(0);

    struct Item {
        QString text;
        quintptr parent;  // index into m_items, or kNoParent
        int row;          // position among its parent's children
        int image;
        std::vector<quintptr> children;
        const ChangeNode* node = nullptr;
        RowMark mark = RowMark::None;
        QString note;
    };

    const std::vector<quintptr>& ChildrenOf(const QModelIndex& parent) const;

    std::vector<Item> m_items;
    std::vector<quintptr> m_topItems;
    std::vector<QIcon> m_icons;  // by image index: that picture, with image + 1 when selected
    bool m_rebuilding = false;
};
