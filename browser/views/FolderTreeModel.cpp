/*
 * Keeps a tree of text items in one flat list, where an item's position is its id and parents and
 * children refer to each other by id. Each model index carries that id as its internal id, so
 * lookups go straight to the item without walking the tree. The ids hold only until the next
 * rebuild clears the list, so an index kept from before must not be used after it.
 */
#include "FolderTreeModel.h"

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
    // `siblings` may refer into an element of m_items, and the push_back below can reallocate that
    // vector, so the reference must not be used after it.
    siblings.push_back(id);
    m_items.push_back(Item{text, parentId, row, image, {}});
    return createIndex(row, 0, id);
}

void FolderTreeModel::EndRebuild()
{
    m_rebuilding = false;
    endResetModel();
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
    case Qt::ToolTipRole:
        return item.text;
    case Qt::DecorationRole:
        // An image number outside the list, such as -1, shows the item without a picture.
        if (item.image >= 0 && item.image < static_cast<int>(m_icons.size()))
            return m_icons[static_cast<size_t>(item.image)];
        return QVariant();
    default:
        return QVariant();
    }
}
