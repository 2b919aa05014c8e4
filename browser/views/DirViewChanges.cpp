// The folder tree while the document has changes: their live tree, rebuilt
// at each step with the user's place kept.
#include "DirView.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ChangeMarks.h"
#include "ChangeSet.h"
#include "FolderTreeModel.h"
#include "TextEncoding.h"
#include "VaultpryDoc.h"

void CDirView::ChangesMade()
{
    if (m_holdRefills) {
        m_refillPending = true;
        return;
    }
    m_refillPending = false;
    // Once the change set is gone its nodes are too: the place is then the
    // selected folder's path as it was last seen.
    Place place;
    if (NodesAlive() || !m_shownChanges)
        place = SavePlace();
    else
        place.selectedPath = m_selectedPath;
    const ChangeSet* changes = m_pDocument ? m_pDocument->GetChanges() : nullptr;
    m_shownChanges = changes;
    if (changes)
        RefillChangedTree(*changes);
    else
        RefillTree();
    RestorePlace(std::move(place));
}

bool CDirView::NodesAlive() const
{
    return m_shownChanges && m_pDocument && m_shownChanges == m_pDocument->GetChanges();
}

void CDirView::HoldRefills(bool hold)
{
    m_holdRefills = hold;
    if (!hold && m_refillPending)
        ChangesMade();
}

void CDirView::RefillChangedTree(const ChangeSet& changes)
{
    m_model->BeginRebuild();
    const QModelIndex top = m_model->AppendItem(
        QModelIndex(), TopItemLabel(m_pArchive ? m_pArchive->GetArchiveName() : std::string()), ArchiveImage);
    m_model->SetItemNode(top, &changes.Top());
    for (const ChangeNode* folder : changes.Top().folders) {
        if (folder->live)
            AddNodeItems(*folder, top);
    }
    m_model->EndRebuild();
    m_rootItem = m_model->index(0, 0);
    m_selectedItem = QPersistentModelIndex();
}

void CDirView::AddNodeItems(const ChangeNode& folder, const QModelIndex& parentItem)
{
    const QModelIndex item = m_model->AppendItem(parentItem, ArchiveTextToQString(folder.name), ClosedFolderImage);
    m_model->SetItemNode(item, &folder);
    const change_marks::Mark mark = change_marks::MarkOf(folder);
    m_model->SetItemMark(item, mark.mark, mark.note);
    // Folders nest at most ten deep, which bounds the recursion.
    for (const ChangeNode* sub : folder.folders) {
        if (sub->live)
            AddNodeItems(*sub, item);
    }
}

CDirView::Place CDirView::SavePlace() const
{
    Place place;
    const bool alive = NodesAlive();
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parentItem) {
        for (int row = 0; row < m_model->rowCount(parentItem); ++row) {
            const QModelIndex item = m_model->index(row, 0, parentItem);
            if (!isExpanded(item))
                continue;
            if (const ChangeNode* node = alive ? m_model->GetItemNode(item) : nullptr)
                place.expandedNodes.push_back(node);
            else
                place.expandedPaths.push_back(GetFolderPath(item));
            walk(item);
        }
    };
    walk(QModelIndex());
    const QModelIndex selected = GetSelectedItem();
    place.selectedNode = alive ? m_model->GetItemNode(selected) : nullptr;
    place.selectedPath = GetFolderPath(selected);
    return place;
}

void CDirView::RestorePlace(Place place)
{
    const ChangeSet* changes = m_pDocument ? m_pDocument->GetChanges() : nullptr;
    // The first fill after a change comes from the archive's tree, whose
    // expanded folders are paths: the items now carry nodes, so find each
    // folder's node where it is now, as for the selected one below.
    if (changes) {
        for (const std::string& path : place.expandedPaths) {
            if (const ChangeNode* node = change_marks::FindArchiveItem(*changes, path))
                place.expandedNodes.push_back(node);
        }
    }
    std::sort(place.expandedNodes.begin(), place.expandedNodes.end());
    // Items and their nodes, built once: a step's rebuild costs the folders.
    std::vector<std::pair<const ChangeNode*, QModelIndex>> items;
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parentItem) {
        for (int row = 0; row < m_model->rowCount(parentItem); ++row) {
            const QModelIndex item = m_model->index(row, 0, parentItem);
            const ChangeNode* node = m_model->GetItemNode(item);
            items.emplace_back(node, item);
            const bool wasExpanded =
                node ? std::binary_search(place.expandedNodes.begin(), place.expandedNodes.end(), node)
                     : std::find(place.expandedPaths.begin(), place.expandedPaths.end(), GetFolderPath(item)) !=
                           place.expandedPaths.end();
            if (wasExpanded || !parentItem.isValid())
                expand(item);
            walk(item);
        }
    };
    walk(QModelIndex());
    // Nodes of an archive's tree are found by the path the item had; a
    // folder gone gives its nearest live folder above it.
    const ChangeNode* target = place.selectedNode;
    if (changes && !target && !place.selectedPath.empty())
        target = change_marks::FindArchiveItem(*changes, place.selectedPath);
    while (target && !change_marks::IsShown(*target))
        target = target->parent;
    QModelIndex selected;
    if (target) {
        for (const auto& [node, item] : items) {
            if (node == target) {
                selected = item;
                break;
            }
        }
    } else if (!place.selectedPath.empty()) {
        selected = ItemOfPath(place.selectedPath);
    }
    if (!selected.isValid())
        return;
    m_restoring = true;
    selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
    m_selectedItem = selected;
    m_selectedPath = GetFolderPath(selected);
    scrollTo(selected);
}

QModelIndex CDirView::ItemOfPath(const std::string& path) const
{
    // The archive's tree: the item whose folder has this path, the top item for "\".
    const std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parentItem) -> QModelIndex {
        for (int row = 0; row < m_model->rowCount(parentItem); ++row) {
            const QModelIndex item = m_model->index(row, 0, parentItem);
            if (GetFolderPath(item) == path)
                return item;
            const QModelIndex below = find(item);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    };
    return find(QModelIndex());
}

QModelIndex CDirView::GetSelectedItem() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

std::string CDirView::GetFolderPath(const QModelIndex& item) const
{
    if (!item.isValid())
        return std::string();
    if (const ChangeNode* node = m_model->GetItemNode(item))
        return NodesAlive() ? change_marks::PathOf(*node) : std::string();
    if (!item.parent().isValid())
        return "\\";
    // The archive's tree mirrors its folders from the root down.
    std::vector<int> rows;
    QModelIndex at = item;
    for (; at.parent().isValid() && at.parent() != m_rootItem; at = at.parent())
        rows.push_back(at.row());
    const CArchiveFolder* folder = m_pArchive && at.parent() == m_rootItem ? m_pArchive->GetRootFolder() : nullptr;
    for (auto row = rows.rbegin(); folder && row != rows.rend(); ++row) {
        const auto& subFolders = folder->m_subFolders;
        folder = *row < static_cast<int>(subFolders.size()) ? subFolders[static_cast<size_t>(*row)] : nullptr;
    }
    return folder ? Cp1252ToUtf8(folder->GetPath()) : std::string();
}

std::string CDirView::GetSelectedFolderPath() const
{
    return GetFolderPath(GetSelectedItem());
}

bool CDirView::EditSelectedName()
{
    const QModelIndex selected = GetSelectedItem();
    if (!selected.isValid() || !selected.parent().isValid())
        return false;
    scrollTo(selected);
    edit(selected);
    return true;
}

bool CDirView::SelectFolderPath(const std::string& path)
{
    const QModelIndex item = path.empty() ? QModelIndex() : ItemOfPath(path);
    if (!item.isValid())
        return false;
    scrollTo(item);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool CDirView::SelectNodeItem(const ChangeNode* node)
{
    if (!node)
        return false;
    std::vector<const ChangeNode*> chain;
    for (const ChangeNode* at = node; at; at = at->parent)
        chain.push_back(at);
    QModelIndex item;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        QModelIndex found;
        for (int row = 0; row < m_model->rowCount(item) && !found.isValid(); ++row) {
            const QModelIndex child = m_model->index(row, 0, item);
            if (m_model->GetItemNode(child) == *it)
                found = child;
        }
        if (!found.isValid())
            return false;
        item = found;
    }
    scrollTo(item);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    return true;
}
