#include "FolderTreeModel.h"

#include <QPalette>

FolderTreeModel::FolderTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void FolderTreeModel::SetImageList(const CImageList& images)
{
    m_icons.clear();
    // The last picture has no successor and is paired with itself: three pictures give the pairs
    // 0/1, 1/2 and 2/2.
    for (int i = 0; i < images.GetImageCount(); ++i)
        m_icons.push_back(images.MakeIcon(i, i + 1 < images.GetImageCount() ? i + 1 : i));
}

void FolderTreeModel::BeginRebuild()
{
    // Announced while the old items still exist, so views can let go of them before the lists are
    // cleared.
    beginResetModel();
    m_rebuilding = true;
    m_items.clear();
    m_topItems.clear();
}

QModelIndex FolderTreeModel::AppendItem(const QModelIndex& parent, const QString& text, int image)
{
    Q_ASSERT(m_rebuilding);
    const quintptr id = m_items.size();
    const quintptr parentId = parent.isValid() ? parent.internalId() : kNoParent;
    std::vector<quintptr>& siblings = parentId == kNoParent ? m_topItems : m_items[parentId].children;
    const int row = static_cast<int>(siblings.size());
    siblings.push_back(id);
    m_items.push_back(Item{text, parentId, row, image, {}, nullptr, RowMark::None, {}});
    return createIndex(row, 0, id);
}

void FolderTreeModel::EndRebuild()
{
    m_rebuilding = false;
    endResetModel();
}

void FolderTreeModel::SetItemNode(const QModelIndex& index, const ChangeNode* node)
{
    Q_ASSERT(m_rebuilding);
    if (index.isValid() && index.model() == this)
        m_items[index.internalId()].node = node;
}

void FolderTreeModel::SetItemMark(const QModelIndex& index, RowMark mark, const QString& note)
{
    Q_ASSERT(m_rebuilding);
    if (!index.isValid() || index.model() != this)
        return;
    Item& item = m_items[index.internalId()];
    item.mark = mark;
    item.note = note;
}

const ChangeNode* FolderTreeModel::GetItemNode(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? m_items[index.internalId()].node : nullptr;
}

RowMark FolderTreeModel::GetItemMark(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this ? m_items[index.internalId()].mark : RowMark::None;
}

QString FolderTreeModel::GetItemText(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return QString();
    return m_items[index.internalId()].text;
}

const std::vector<quintptr>& FolderTreeModel::ChildrenOf(const QModelIndex& parent) const
{
    return parent.isValid() ? m_items[parent.internalId()].children : m_topItems;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return QModelIndex();
    const std::vector<quintptr>& children = ChildrenOf(parent);
    if (row >= static_cast<int>(children.size()))
        return QModelIndex();
    return createIndex(row, 0, children[static_cast<size_t>(row)]);
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    const quintptr parentId = m_items[child.internalId()].parent;
    if (parentId == kNoParent)
        return QModelIndex();
    // The parent's stored row saves searching its siblings; it stays right because items are only
    // appended.
    return createIndex(m_items[parentId].row, 0, parentId);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(ChildrenOf(parent).size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Item& item = m_items[index.internalId()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return item.text;
    case Qt::ToolTipRole:
        return item.note.isEmpty() ? item.text : item.text + QStringLiteral("\n") + item.note;
    case NodeRole:
        return QVariant::fromValue(reinterpret_cast<quintptr>(item.node));
    case MarkRole:
        return static_cast<int>(item.mark);
    case Qt::FontRole:
        return row_mark::Font(item.mark);
    case Qt::ForegroundRole:
        if (item.mark == RowMark::Removed)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return QVariant();
    case Qt::DecorationRole:
        if (item.image >= 0 && item.image < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<size_t>(item.image)];
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    // Names are edited only when the view is asked to (Rename).
    Qt::ItemFlags itemFlags = QAbstractItemModel::flags(index);
    if (index.isValid() && index.parent().isValid())
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}

bool FolderTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A new name is a change for the window to make: the item shows it once
    // the tree is built again.
    if (!index.isValid() || index.model() != this || role != Qt::EditRole)
        return false;
    const QString name = value.toString();
    if (name != m_items[index.internalId()].text)
        emit NameEdited(index, name);
    return false;
}
