#include "FilesView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "FileListModel.h"
#include "FolderContents.h"
#include "PaneOverlay.h"
#include "Pictures.h"
#include "VaultpryDoc.h"
#include "WidestNameMeter.h"
#include "framework/Message.h"

namespace {

const QString kFolderType = QStringLiteral("File Folder");

struct ColumnSetup {
    int width;
};
constexpr ColumnSetup kColumns[FileListModel::ColumnCount] = {{125}, {60}, {100}};

}  // namespace

CFilesView::CFilesView(CVaultpryDoc* pDocument, QWidget* parent) : QTreeView(parent), m_pDocument(pDocument)
{
    OnCreate();
}

CFilesView::~CFilesView() = default;

int CFilesView::OnCreate()
{
    m_subscription = ArchiveSubscription(m_pDocument, this);

    m_smallImages.AddMasked(Pictures::LoadBitmap(Pictures::kSmallListImages), Pictures::ListMaskColour());

    // A flat report: no expanders, several rows selectable, names edited
    // only when asked (Rename), not by clicks; the selection stays visible
    // when the focus leaves. Sorting is the header's own three-step cycle,
    // not the view's.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows can be dragged out (extracted first), nothing dropped in.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(m_smallImages.GetImageSize());
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    m_model = new FileListModel(this);
    m_model->SetImageList(m_smallImages);
    setModel(m_model);

    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int newSize) {
        if (column == FileListModel::NameColumn && !m_fittingName)
            m_nameWidth = newSize;
    });
    for (int column = 0; column < FileListModel::ColumnCount; ++column)
        header()->resizeSection(column, kColumns[column].width);
    connect(header(), &QHeaderView::sectionClicked, this, &CFilesView::OnHeaderClicked);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit CurrentEntryChanged(m_model->GetEntry(current.row())); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CFilesView::OnSelectionChanged);
    connect(m_model, &FileListModel::NameEdited, this,
            [this](int row, const QString& name) { emit RenameRequested(GetRowPath(row), name); });
    return 0;
}

void CFilesView::SetArchive(CArchiveFile* archive)
{
    m_pArchive = archive;
}

void CFilesView::ArchiveReplaced(CArchiveFile* archive)
{
    SetArchive(archive);
    // The change set went with the previous archive, and its nodes.
    m_shownNode = nullptr;
    m_shownChanges = nullptr;
    m_shownPath.clear();
    DeleteAllItems();
}

void CFilesView::DeleteAllItems()
{
    m_model->DeleteAllItems();
    m_hiddenSelected.clear();
    m_hiddenCurrent = -1;
    emit CurrentEntryChanged(nullptr);
    emit CountsChanged();
}

std::string CFilesView::SizeBytes(std::uint32_t size)
{
    // Written by hand: a list of many files formats one per row.
    char text[16];
    char* end = text + sizeof text;
    char* start = end - 2;
    start[0] = 'K';
    start[1] = 'B';
    std::uint32_t kilobytes = size >> 10;
    do {
        *--start = static_cast<char>('0' + kilobytes % 10);
        kilobytes /= 10;
    } while (kilobytes != 0);
    return std::string(start, end);
}

QString CFilesView::SizeText(std::uint32_t size)
{
    const std::string text = SizeBytes(size);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int CFilesView::SetListItem(int item, int subItem, const QString& text, int image)
{
    return m_model->SetListItem(item, subItem, text, image);
}

void CFilesView::ShowFolder(QString name)
{
    if (NodesAlive()) {
        // A folder row opened that the tree did not take: a live folder of
        // that name in the folder shown, or nothing.
        const ChangeNode* sub = nullptr;
        for (const ChangeNode* folder : m_shownNode ? m_shownNode->folders : std::vector<ChangeNode*>()) {
            if (!sub && folder->live && ArchiveTextToQString(folder->name) == name)
                sub = folder;
        }
        if (sub) {
            ShowNode(sub);
        } else {
            m_shownNode = nullptr;
            m_shownPath.clear();
            m_shownFolder = name;
            DeleteAllItems();
        }
        return;
    }
    m_shownNode = nullptr;
    m_shownFolder = name;
    m_hiddenSelected.clear();
    m_hiddenCurrent = -1;
    FolderContents contents;
    std::string folderName;
    if (m_pArchive && QStringToArchiveText(name, folderName))
        contents = m_ownFilesOnly ? ListOwnFolderContents(*m_pArchive, folderName)
                                  : ListFolderContents(*m_pArchive, folderName);

    m_model->BeginFill();
    m_model->Reserve(contents.subFolders.size() + contents.files.size());
    int row = 0;
    for (const std::string& folder : contents.subFolders) {
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(folder), FolderImage);
        SetListItem(row, FileListModel::TypeColumn, kFolderType, -1);
        m_model->SetItemData(row, FileListModel::FolderRow, folder, 0);
        ++row;
    }
    for (const CArchiveEntry* entry : contents.files) {
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(entry->GetName()), FileImage);
        SetListItem(row, FileListModel::SizeColumn, SizeText(entry->GetSize()), -1);
        m_model->SetItemData(row, FileListModel::FileRow, entry->GetName(), entry->GetSize(), entry);
        ++row;
    }
    AddOverlayRows(contents, row);
    m_model->EndFill();
    SizeColumnsToContents();
    emit CurrentEntryChanged(nullptr);
    SelectReturnRow();
    emit CountsChanged();
}

void CFilesView::SelectReturnRow()
{
    if (m_returnTo.isEmpty())
        return;
    // Back from a sub-folder: that folder's row is where the user was.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->GetKind(row) == FileListModel::FolderRow &&
            m_model->GetItemText(row, FileListModel::NameColumn) == m_returnTo) {
            const QModelIndex index = m_model->index(row, FileListModel::NameColumn);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(index);
            break;
        }
    }
    m_returnTo.clear();
}

void CFilesView::SizeColumnsToContents()
{
    // Over every row, shown or filtered out, so that narrowing the list
    // never cuts a name. Widths are fractional, as the cells lay their
    // texts out, and rounded up once at the end.
    const QFontMetricsF metrics(font());
    const int rows = m_model->GetTotalRowCount();
    // A cell's margins are read from a shown cell: with every row filtered
    // out the sizing waits until the filter shows one.
    m_columnsPending = rows > 0 && m_model->rowCount() == 0;
    if (rows == 0 || m_columnsPending)
        return;
    // Added rows show their names in bold, wider than the view's font.
    QFont nameFont = font();
    if (m_model->HasFillMark(RowMark::Added))
        nameFont.setBold(true);
    // Names and sizes alike: kerning between digits makes one size text
    // wider than another of the same length.
    WidestNameMeter names(nameFont);
    WidestNameMeter sizes(font());
    std::vector<std::string> sizeTexts(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        names.Add(m_model->GetFillArchiveName(row));
        if (m_model->GetFillKind(row) == FileListModel::FileRow)
            sizeTexts[static_cast<size_t>(row)] = SizeBytes(m_model->GetFillSize(row));
        sizes.Add(sizeTexts[static_cast<size_t>(row)]);
    }
    const qreal widestName = names.Widest();
    const qreal widestSize = sizes.Widest();

    // What a cell adds to its text (picture, margins), from a shown cell.
    auto padding = [&](int column) {
        const QModelIndex sample = m_model->index(0, column);
        if (!sample.isValid())
            return -1;
        return sizeHintForIndex(sample).width() -
               static_cast<int>(std::ceil(metrics.horizontalAdvance(m_model->GetItemText(0, column))));
    };
    const int namePadding = padding(FileListModel::NameColumn);
    if (namePadding >= 0) {
        const int needed = static_cast<int>(std::ceil(widestName)) + namePadding;
        header()->resizeSection(FileListModel::NameColumn,
                                std::max(header()->sectionSizeHint(FileListModel::NameColumn), needed));
    }
    // The size column only ever widens: cut sizes cannot be read.
    const int sizePadding = padding(FileListModel::SizeColumn);
    if (sizePadding >= 0 && widestSize > 0) {
        const int needed = static_cast<int>(std::ceil(widestSize)) + sizePadding;
        if (needed > header()->sectionSize(FileListModel::SizeColumn))
            header()->resizeSection(FileListModel::SizeColumn, needed);
    }
    FitNameColumn();
}

void CFilesView::FitNameColumn()
{
    // A view not shown has no width of its own yet; showing it resizes it.
    if (m_nameWidth <= 0 || !isVisible())
        return;
    const int room = viewport()->width() - header()->sectionSize(FileListModel::SizeColumn) -
                     header()->sectionSize(FileListModel::TypeColumn);
    const int shown = std::min(m_nameWidth, std::max(header()->sectionSizeHint(FileListModel::NameColumn), room));
    if (shown == header()->sectionSize(FileListModel::NameColumn))
        return;
    m_fittingName = true;
    header()->resizeSection(FileListModel::NameColumn, shown);
    m_fittingName = false;
}

void CFilesView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    FitNameColumn();
}

template <typename Change>
void CFilesView::KeepingPlace(Change change)
{
    // Rows stay selected through the model's rearrangement; rows the new
    // order hides are remembered by their fill row and selected again when
    // they show.
    std::vector<int> keep = m_hiddenSelected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        keep.push_back(m_model->FillRowOf(index.row()));
    const int currentFill = currentIndex().isValid() ? m_model->FillRowOf(currentIndex().row()) : m_hiddenCurrent;

    m_rearranging = true;
    change();
    const std::vector<int> shownRows = m_model->ShownRowsByFill();
    QItemSelection selection;
    m_hiddenSelected.clear();
    for (const int fill : keep) {
        const int row =
            fill >= 0 && fill < static_cast<int>(shownRows.size()) ? shownRows[static_cast<size_t>(fill)] : -1;
        if (row >= 0)
            selection.select(m_model->index(row, 0), m_model->index(row, FileListModel::ColumnCount - 1));
        else if (fill >= 0)
            m_hiddenSelected.push_back(fill);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const int current = currentFill >= 0 && currentFill < static_cast<int>(shownRows.size())
                            ? shownRows[static_cast<size_t>(currentFill)]
                            : -1;
    m_hiddenCurrent = current >= 0 ? -1 : currentFill;
    if (current >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
        scrollTo(currentIndex());
    }
    m_rearranging = false;
    emit CountsChanged();
}

void CFilesView::OnSelectionChanged()
{
    // A selection the user changes while rows are hidden is the selection.
    if (!m_rearranging) {
        m_hiddenSelected.clear();
        m_hiddenCurrent = -1;
    }
    emit CountsChanged();
}

void CFilesView::SetFilter(const QString& text)
{
    KeepingPlace([&] { m_model->SetFilter(text); });
    if (m_columnsPending)
        SizeColumnsToContents();
}

void CFilesView::OnHeaderClicked(int column)
{
    // Ascending, descending, then the archive's order again.
    KeepingPlace([&] {
        if (m_model->GetSortColumn() != column)
            m_model->Sort(column, Qt::AscendingOrder);
        else if (m_model->GetSortOrder() == Qt::AscendingOrder)
            m_model->Sort(column, Qt::DescendingOrder);
        else
            m_model->Sort(-1);
    });
    const int sorted = m_model->GetSortColumn();
    header()->setSortIndicatorShown(sorted >= 0);
    header()->setSortIndicator(sorted, m_model->GetSortOrder());
}

void CFilesView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The control's own handling first: it must not see the rows that a
    // move into a folder puts under the pointer.
    const QPoint point = event->position().toPoint();
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(point);
}

void CFilesView::OnLButtonDblClk(const QPoint& point)
{
    const QModelIndex hit = indexAt(point);
    if (hit.isValid())
        OpenRow(hit.row());
}

void CFilesView::OpenRow(int row)
{
    if (row < 0)
        return;
    if (m_model->GetKind(row) == FileListModel::FolderRow) {
        OpenFolderRow(row);
        return;
    }
    if (const CArchiveEntry* entry = m_model->GetEntry(row))
        emit EntryOpenRequested(entry);
    else if (NodesAlive())
        // A file the changes added or replaced has no bytes in the archive
        // to open; Enter saying nothing would look like a key lost.
        AfxMessageBox("Cannot open " + m_model->GetItemText(row, FileListModel::NameColumn).toStdString() +
                          " while the archive has changes: only files whose data are still the archive's can be "
                          "opened.",
                      MessageIcon::Exclamation);
}

void CFilesView::OpenCurrentRow()
{
    OpenRow(currentIndex().isValid() ? currentIndex().row() : -1);
}

const CArchiveEntry* CFilesView::GetCurrentEntry() const
{
    return currentIndex().isValid() ? m_model->GetEntry(currentIndex().row()) : nullptr;
}

bool CFilesView::SelectEntry(const CArchiveEntry* entry)
{
    const int row = m_model->RowOfEntry(entry);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row, FileListModel::NameColumn);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, PositionAtCenter);
    return true;
}

CFilesView::Counts CFilesView::GetCounts() const
{
    Counts counts;
    counts.items = m_model->rowCount();
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        ++counts.selected;
        if (m_model->GetKind(index.row()) == FileListModel::FileRow)
            counts.selectedBytes += index.data(FileListModel::SizeRole).toUInt();
    }
    return counts;
}

void CFilesView::OpenFolderRow(int row)
{
    // The main window moves the tree there when it can; otherwise (the row
    // came from another folder whose name contains the selected one) the
    // list moves into the folder on its own.
    if (row >= 0 && m_model->GetKind(row) == FileListModel::FolderRow)
        emit FolderRowOpened(m_model->GetItemText(row, FileListModel::NameColumn));
}

void CFilesView::keyPressEvent(QKeyEvent* event)
{
    // Enter that ends a name edited in place, passed on by its editor, opens nothing.
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenCurrentRow();
            return;
        case Qt::Key_Backspace:
            // The tree's move refills the list at once, inside the signal.
            m_returnTo = m_shownFolder;
            emit ParentRequested();
            m_returnTo.clear();
            return;
        default:
            break;
        }
    }
    QTreeView::keyPressEvent(event);
}

void CFilesView::focusInEvent(QFocusEvent* event)
{
    // The view makes the first row current when the focus arrives with no
    // current row, so the first Down would skip it; a list control with no
    // focused item selects the first row on the first Down.
    const bool hadCurrent = currentIndex().isValid();
    QTreeView::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid() && !selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    emit FocusEntered();
}

void CFilesView::contextMenuEvent(QContextMenuEvent* event)
{
    emit ContextMenuRequested(event->globalPos());
}

QModelIndexList CFilesView::SelectedRowsInOrder() const
{
    QModelIndexList selected = selectionModel()->selectedRows(FileListModel::NameColumn);
    // A greyed row is not in the archive shown: nothing is done to it.
    selected.erase(
        std::remove_if(selected.begin(), selected.end(),
                       [this](const QModelIndex& index) { return m_model->GetMark(index.row()) == RowMark::Removed; }),
        selected.end());
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return selected;
}

QStringList CFilesView::GetSelectedNames() const
{
    QStringList names;
    for (const QModelIndex& index : SelectedRowsInOrder())
        names.append(m_model->GetItemText(index.row(), FileListModel::NameColumn));
    return names;
}

QStringList CFilesView::GetSelectedPaths() const
{
    if (NodesAlive())
        return GetChangedSelectedPaths();
    QStringList paths;
    for (const QModelIndex& index : SelectedRowsInOrder()) {
        const int row = index.row();
        std::string path;
        if (const CArchiveEntry* entry = m_model->GetEntry(row)) {
            path = entry->GetPath() + "\\" + entry->GetName();
        } else {
            // A folder row names the first folder of that name, as the tree and Extract do.
            const std::string name = m_model->GetArchiveName(row);
            const CArchiveFolder* folder = m_pArchive ? m_pArchive->FindFolder(name) : nullptr;
            path = folder ? folder->GetPath() : "\\" + name;
        }
        paths.append(ArchiveTextToQString(path));
    }
    return paths;
}

void CFilesView::SetOwnFilesOnly(bool ownFilesOnly)
{
    if (ownFilesOnly == m_ownFilesOnly)
        return;
    m_ownFilesOnly = ownFilesOnly;
    // The changes' folders hold their own items only already.
    if (!m_shownFolder.isEmpty() && !NodesAlive())
        ShowFolder(m_shownFolder);
}

const CArchiveEntry* CFilesView::GetEntryToOpen() const
{
    return currentIndex().isValid() && selectionModel()->isSelected(currentIndex()) ? GetCurrentEntry() : nullptr;
}

SelectedItems CFilesView::GetSelectedItems() const
{
    if (NodesAlive())
        return GetChangedSelectedItems();
    SelectedItems items;
    items.targetFailureText = "Could not create directory ";
    items.byName.directoryWording = DirectoryWording::Create;
    items.byName.exact = m_ownFilesOnly;
    for (const QModelIndex& index : SelectedRowsInOrder()) {
        std::string name = index.data(FileListModel::ArchiveNameRole).toByteArray().toStdString();
        if (index.data(FileListModel::KindRole).toInt() == FileListModel::FolderRow)
            items.byName.folders.push_back(std::move(name));
        else
            items.byName.files.push_back(std::move(name));
    }
    return items;
}

void CFilesView::startDrag(Qt::DropActions)
{
    if (selectionModel()->hasSelection())
        emit DragOutRequested();
}

void CFilesView::AddOverlayRows(const FolderContents& contents, int rows)
{
    std::string folderName;
    if (!m_overlay || !m_pArchive || !QStringToArchiveText(m_shownFolder, folderName))
        return;
    QString note;
    int row = 0;
    for (const std::string& folder : contents.subFolders) {
        const RowMark mark = m_overlay->FolderRowMark(folder, note);
        if (mark != RowMark::None)
            m_model->SetItemMark(row, mark, note);
        ++row;
    }
    for (const CArchiveEntry* entry : contents.files) {
        const RowMark mark = m_overlay->FileRowMark(*entry, note);
        if (mark != RowMark::None)
            m_model->SetItemMark(row, mark, note);
        ++row;
    }
    // The other side's rows hold no entry of this archive: opening,
    // previewing and extracting find nothing in them.
    const FolderContents missing = m_overlay->MissingRows(folderName, m_ownFilesOnly, contents);
    const QString missingNote = m_overlay->MissingNote();
    row = rows;
    for (const std::string& folder : missing.subFolders) {
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(folder), FolderImage);
        SetListItem(row, FileListModel::TypeColumn, kFolderType, -1);
        m_model->SetItemData(row, FileListModel::FolderRow, folder, 0);
        m_model->SetItemMark(row, RowMark::Removed, missingNote);
        ++row;
    }
    for (const CArchiveEntry* entry : missing.files) {
        SetListItem(row, FileListModel::NameColumn, ArchiveTextToQString(entry->GetName()), FileImage);
        SetListItem(row, FileListModel::SizeColumn, SizeText(entry->GetSize()), -1);
        m_model->SetItemData(row, FileListModel::FileRow, entry->GetName(), entry->GetSize());
        m_model->SetItemMark(row, RowMark::Removed, missingNote);
        ++row;
    }
}

void CFilesView::SetMarkedOnly(bool markedOnly)
{
    KeepingPlace([&] { m_model->SetMarkedOnly(markedOnly); });
    if (m_columnsPending)
        SizeColumnsToContents();
}
