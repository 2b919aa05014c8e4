#include "DirView.h"

#include <algorithm>
#include <vector>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "AsciiCase.h"
#include "BranchLinesStyle.h"
#include "ChangeSet.h"
#include "FolderTreeModel.h"
#include "PaneOverlay.h"
#include "Pictures.h"
#include "TextEncoding.h"
#include "VaultpryDoc.h"
#include "framework/WaitCursor.h"

CDirView::CDirView(CVaultpryDoc* pDocument, QWidget* parent)
    : QTreeView(parent), m_pDocument(pDocument), m_imageList(QSize(16, 15))
{
    OnCreate();
}

CDirView::~CDirView() = default;

int CDirView::OnCreate()
{
    // Expand buttons and connecting lines, but none at the top level; labels
    // edited only when asked (Rename), not by clicks; one item selected at a time.
    auto* style = new BranchLinesStyle;
    style->setParent(this);
    setStyle(style);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(m_imageList.GetImageSize());
    // The selection is shown plainly while another pane has the focus, and
    // fully highlighted while this one has it.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Midlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);

    for (int id = Pictures::kClosedFolder; id <= Pictures::kArchivePageSelected; ++id)
        m_imageList.AddMasked(Pictures::LoadBitmap(id), Pictures::TreeMaskColour());

    m_model = new FolderTreeModel(this);
    m_model->SetImageList(m_imageList);
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CDirView::OnSelChanged);
    connect(m_model, &FolderTreeModel::NameEdited, this,
            [this](const QModelIndex& item, const QString& name) { emit RenameRequested(GetFolderPath(item), name); });

    m_subscription = ArchiveSubscription(m_pDocument, this);
    return 0;
}

void CDirView::SetArchive(CArchiveFile* archive)
{
    m_pArchive = archive;
    m_shownChanges = nullptr;  // gone with the previous archive, and its nodes
    m_selectedPath.clear();
}

void CDirView::RefillTree()
{
    WaitCursor wait;
    m_model->BeginRebuild();
    QModelIndex top;
    if (m_pArchive) {
        top = m_model->AppendItem(QModelIndex(), TopItemLabel(m_pArchive->GetArchiveName()), ArchiveImage);
        if (const CArchiveFolder* root = m_pArchive->GetRootFolder())
            AddFolderItems(root, top);
        if (m_overlay)
            m_overlay->MarkTree(*m_model, top);
    }
    m_model->EndRebuild();
    m_rootItem = top;
    m_selectedItem = QPersistentModelIndex();
    if (top.isValid())
        expand(m_model->index(0, 0));
}

QString CDirView::TopItemLabel(const std::string& archiveName)
{
    // Only a-z change, byte by byte, before the native name becomes text:
    // capitals by other rules (ß to SS) would name a directory that
    // extracting the top item does not make.
    return QString::fromStdString(NativeToUtf8(AsciiUpper(archiveName)));
}

void CDirView::AddFolderItems(const CArchiveFolder* folder, const QModelIndex& parentItem)
{
    const QModelIndex item =
        m_model->AppendItem(parentItem, ArchiveTextToQString(folder->GetName()), ClosedFolderImage);
    // The loader nests folders at most ten deep, which bounds the recursion.
    for (const CArchiveFolder* sub : folder->m_subFolders)
        AddFolderItems(sub, item);
}

QString CDirView::GetItemText(const QModelIndex& item) const
{
    return m_model->GetItemText(item);
}

void CDirView::OnSelChanged()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    m_selectedItem = selected.first();
    m_selectedPath = GetFolderPath(m_selectedItem);
    if (m_restoring)
        return;
    if (const ChangeNode* node = NodesAlive() ? m_model->GetItemNode(m_selectedItem) : nullptr) {
        emit NodeChosen(node);
        return;
    }
    emit FolderChosen(GetItemText(m_selectedItem));
}

QItemSelectionModel::SelectionFlags CDirView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Like the classic tree, one item is always selected once the user has
    // picked one: Ctrl+click does not take the selection away.
    const QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    if (flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void CDirView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    emit FocusEntered();
}

bool CDirView::SelectParentItem()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !selected.first().parent().isValid())
        return false;
    selectionModel()->setCurrentIndex(selected.first().parent(), QItemSelectionModel::ClearAndSelect);
    return true;
}

void CDirView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        SelectParentItem();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CDirView::contextMenuEvent(QContextMenuEvent* event)
{
    // The item under the pointer is what the menu is about.
    const QModelIndex item = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (item.isValid())
        selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    emit ContextMenuRequested(event->globalPos());
}

void CDirView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTreeView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The tree scrolls sideways by whole columns only, and its one column is
    // as wide as the deepest label: a deep label could stay out of sight.
    // The label is the item's rectangle (which starts after the indentation)
    // as wide as its picture and text.
    const QRect item = visualRect(index);
    const int labelWidth = sizeHintForIndex(index).width();
    const int viewportWidth = viewport()->width();
    QScrollBar* bar = horizontalScrollBar();
    int shift = 0;
    if (item.left() + labelWidth > viewportWidth)
        shift = item.left() + labelWidth - viewportWidth;
    if (item.left() - shift < 0)
        shift = item.left();  // the label's start matters most
    if (shift != 0)
        bar->setValue(bar->value() + shift);
}

bool CDirView::SelectChildItem(const QString& name)
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return false;
    const QModelIndex parentItem = selected.first();
    const int count = m_model->rowCount(parentItem);
    for (int row = 0; row < count; ++row) {
        const QModelIndex child = m_model->index(row, 0, parentItem);
        if (GetItemText(child) == name) {
            scrollTo(child);  // expands the parent
            selectionModel()->setCurrentIndex(child, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return false;
}

bool CDirView::SelectFolderItem(const CArchiveFolder* folder)
{
    if (!folder || !m_pArchive || !m_rootItem.isValid())
        return false;
    // The changes' tree: the folder where its path leads now.
    if (NodesAlive())
        return SelectNodeItem(m_pDocument->GetChanges()->Find(Cp1252ToUtf8(folder->GetPath())));
    // The items mirror the folders: the root's item under the top item, each
    // folder's sub-folders in listing order below it.
    std::vector<int> rows;
    const CArchiveFolder* at = folder;
    for (; at->m_pParent; at = at->m_pParent) {
        const auto& siblings = at->m_pParent->m_subFolders;
        const auto it = std::find(siblings.begin(), siblings.end(), at);
        if (it == siblings.end())
            return false;
        rows.push_back(static_cast<int>(it - siblings.begin()));
    }
    if (at != m_pArchive->GetRootFolder())
        return false;
    QModelIndex item = m_model->index(0, 0, m_rootItem);
    for (auto row = rows.rbegin(); row != rows.rend() && item.isValid(); ++row)
        item = m_model->index(*row, 0, item);
    if (!item.isValid())
        return false;
    scrollTo(item);  // expands the parents
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool CDirView::HasSelection() const
{
    return selectionModel()->hasSelection() && !IsRemovedSelected();
}

bool CDirView::IsRemovedSelected() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return !selected.isEmpty() && m_model->GetItemMark(selected.first()) == RowMark::Removed;
}

SelectedItems CDirView::GetSelectedItems() const
{
    SelectedItems items;
    items.targetFailureText = "Could not change to directory ";
    items.byName.directoryWording = DirectoryWording::Make;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // A folder of the changes is not the archive's: it is not extracted.
    if (NodesAlive() && !selected.isEmpty()) {
        items.notExtractable = GetItemText(selected.first()).toStdString();
        return items;
    }
    items.byName.exact = m_ownFilesOnly;
    if (IsRemovedSelected())
        return items;
    // The folder is found again by its name, in archive bytes. A label with
    // characters no archive name can hold (an archive file name, for the
    // top item) matches no folder: there is nothing to write.
    std::string folderName;
    if (!selected.isEmpty() && QStringToArchiveText(GetItemText(selected.first()), folderName))
        items.byName.folders.push_back(folderName);
    return items;
}

QStringList CDirView::GetSelectedNames() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (IsRemovedSelected())
        return {};
    return selected.isEmpty() ? QStringList() : QStringList{GetItemText(selected.first())};
}

QStringList CDirView::GetSelectedPaths() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() || IsRemovedSelected())
        return {};
    if (NodesAlive())
        return {QString::fromStdString(GetFolderPath(selected.first()))};
    // The item's rows lead from the top item's child (the root folder)
    // through the sub-folders, as the tree was built.
    std::vector<int> rows;
    QModelIndex item = selected.first();
    for (; item.isValid() && item.parent().isValid() && item.parent() != m_rootItem; item = item.parent())
        rows.push_back(item.row());
    const CArchiveFolder* folder =
        m_pArchive && item.isValid() && item.parent() == m_rootItem ? m_pArchive->GetRootFolder() : nullptr;
    for (auto row = rows.rbegin(); folder && row != rows.rend(); ++row) {
        const auto& subFolders = folder->m_subFolders;
        folder = *row < static_cast<int>(subFolders.size()) ? subFolders[static_cast<size_t>(*row)] : nullptr;
    }
    return {folder ? ArchiveTextToQString(folder->GetPath()) : GetItemText(selected.first())};
}
