#include "FilesView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ExtractDialog.h"
#include "FileListModel.h"
#include "FolderContents.h"
#include "Pictures.h"
#include "VaultpryDoc.h"
#include "WidestNameMeter.h"

namespace {

const QString kFolderType = QStringLiteral("File Folder");

struct ColumnSetup {
    int width;
};
constexpr ColumnSetup kColumns[CFileListModel::ColumnCount] = {{125}, {60}, {100}};

}  // namespace

CFilesView::CFilesView(CVaultpryDoc* pDocument, QWidget* parent) : QTreeView(parent), m_pDocument(pDocument)
{
    m_askExtractFolder = [this](const QString& initial) { return CExtractDialog::Ask(initial, window()); };
    OnCreate();
}

CFilesView::~CFilesView()
{
    if (m_pDocument && m_pDocument->m_pFilesView == this)
        m_pDocument->m_pFilesView = nullptr;
}

int CFilesView::OnCreate()
{
    if (m_pDocument)
        m_pDocument->m_pFilesView = this;

    m_smallImages.AddMasked(Pictures::LoadBitmap(Pictures::kSmallListImages), Pictures::ListMaskColour());

    // A flat report: no expanders, several rows selectable, no editing; the
    // selection stays visible when the focus leaves. Sorting is the header's
    // own three-step cycle, not the view's.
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

    m_pModel = new CFileListModel(this);
    m_pModel->SetImageList(m_smallImages);
    setModel(m_pModel);

    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    for (int column = 0; column < CFileListModel::ColumnCount; ++column)
        header()->resizeSection(column, kColumns[column].width);
    connect(header(), &QHeaderView::sectionClicked, this, &CFilesView::OnHeaderClicked);
    return 0;
}

void CFilesView::SetArchive(CArchiveFile* archive)
{
    m_pArchive = archive;
}

void CFilesView::DeleteAllItems()
{
    m_pModel->DeleteAllItems();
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
    return m_pModel->SetListItem(item, subItem, text, image);
}

void CFilesView::ShowFolder(QString name)
{
    FolderContents contents;
    std::string folderName;
    if (m_pArchive && QStringToArchiveText(name, folderName))
        contents = ListFolderContents(*m_pArchive, folderName);

    m_pModel->BeginFill();
    m_pModel->Reserve(contents.subFolders.size() + contents.files.size());
    int row = 0;
    for (const std::string& folder : contents.subFolders) {
        SetListItem(row, CFileListModel::NameColumn, ArchiveTextToQString(folder), FolderImage);
        SetListItem(row, CFileListModel::TypeColumn, kFolderType, -1);
        m_pModel->SetItemData(row, CFileListModel::FolderRow, folder, 0);
        ++row;
    }
    for (const CArchiveEntry* entry : contents.files) {
        SetListItem(row, CFileListModel::NameColumn, ArchiveTextToQString(entry->GetName()), FileImage);
        SetListItem(row, CFileListModel::SizeColumn, SizeText(entry->GetSize()), -1);
        m_pModel->SetItemData(row, CFileListModel::FileRow, entry->GetName(), entry->GetSize());
        ++row;
    }
    m_pModel->EndFill();
    SizeColumnsToContents();
}

void CFilesView::SizeColumnsToContents()
{
    // Over every row, shown or filtered out, so that narrowing the list
    // never cuts a name. Widths are fractional, as the cells lay their
    // texts out, and rounded up once at the end.
    const QFontMetricsF metrics(font());
    const int rows = m_pModel->GetTotalRowCount();
    // A cell's margins are read from a shown cell: with every row filtered
    // out the sizing waits until the filter shows one.
    m_columnsPending = rows > 0 && m_pModel->rowCount() == 0;
    if (rows == 0 || m_columnsPending)
        return;
    // Names and sizes alike: kerning between digits makes one size text
    // wider than another of the same length.
    CWidestNameMeter names(font());
    CWidestNameMeter sizes(font());
    std::vector<std::string> sizeTexts(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        names.Add(m_pModel->GetFillArchiveName(row));
        if (m_pModel->GetFillKind(row) == CFileListModel::FileRow)
            sizeTexts[static_cast<size_t>(row)] = SizeBytes(m_pModel->GetFillSize(row));
        sizes.Add(sizeTexts[static_cast<size_t>(row)]);
    }
    const qreal widestName = names.Widest();
    const qreal widestSize = sizes.Widest();

    // What a cell adds to its text (picture, margins), from a shown cell.
    auto padding = [&](int column) {
        const QModelIndex sample = m_pModel->index(0, column);
        if (!sample.isValid())
            return -1;
        return sizeHintForIndex(sample).width() -
               static_cast<int>(std::ceil(metrics.horizontalAdvance(m_pModel->GetItemText(0, column))));
    };
    const int namePadding = padding(CFileListModel::NameColumn);
    if (namePadding >= 0) {
        const int needed = static_cast<int>(std::ceil(widestName)) + namePadding;
        header()->resizeSection(CFileListModel::NameColumn,
                                std::max(header()->sectionSizeHint(CFileListModel::NameColumn), needed));
    }
    // The size column only ever widens: cut sizes cannot be read.
    const int sizePadding = padding(CFileListModel::SizeColumn);
    if (sizePadding >= 0 && widestSize > 0) {
        const int needed = static_cast<int>(std::ceil(widestSize)) + sizePadding;
        if (needed > header()->sectionSize(CFileListModel::SizeColumn))
            header()->resizeSection(CFileListModel::SizeColumn, needed);
    }
}

void CFilesView::SetFilter(const QString& text)
{
    m_pModel->SetFilter(text);
    if (m_columnsPending)
        SizeColumnsToContents();
}

void CFilesView::OnHeaderClicked(int column)
{
    // Ascending, descending, then the archive's order again.
    if (m_pModel->GetSortColumn() != column)
        m_pModel->Sort(column, Qt::AscendingOrder);
    else if (m_pModel->GetSortOrder() == Qt::AscendingOrder)
        m_pModel->Sort(column, Qt::DescendingOrder);
    else
        m_pModel->Sort(-1);
    const int sorted = m_pModel->GetSortColumn();
    header()->setSortIndicatorShown(sorted >= 0);
    header()->setSortIndicator(sorted, m_pModel->GetSortOrder());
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
        OpenFolderRow(hit.row());
}

void CFilesView::OpenFolderRow(int row)
{
    // The main window moves the tree there when it can; otherwise (the row
    // came from another folder whose name contains the selected one) the
    // list moves into the folder on its own.
    if (row >= 0 && m_pModel->GetKind(row) == CFileListModel::FolderRow)
        emit FolderRowOpened(m_pModel->GetItemText(row, CFileListModel::NameColumn));
}

void CFilesView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenFolderRow(currentIndex().isValid() ? currentIndex().row() : -1);
            return;
        case Qt::Key_Backspace:
            emit ParentRequested();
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

QMenu* CFilesView::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    const bool anySelected = selectionModel()->hasSelection();
    QAction* extract = menu->addAction(QStringLiteral("&Extract..."), this, &CFilesView::OnExtract);
    QAction* copy = menu->addAction(QStringLiteral("&Copy name"), this, &CFilesView::CopySelectedNames);
    extract->setEnabled(anySelected);
    copy->setEnabled(anySelected);
    return menu;
}

void CFilesView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CFilesView::CopySelectedNames()
{
    QModelIndexList selected = selectionModel()->selectedRows(CFileListModel::NameColumn);
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList names;
    for (const QModelIndex& index : selected)
        names.append(m_pModel->GetItemText(index.row(), CFileListModel::NameColumn));
    if (!names.isEmpty())
        QApplication::clipboard()->setText(names.join(QLatin1Char('\n')));
}

ExtractionSelection CFilesView::SelectedRows() const
{
    ExtractionSelection selection;
    selection.creationFailureText = "Could not create directory ";
    QModelIndexList selected = selectionModel()->selectedRows(CFileListModel::NameColumn);
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        std::string name = index.data(CFileListModel::ArchiveNameRole).toByteArray().toStdString();
        if (index.data(CFileListModel::KindRole).toInt() == CFileListModel::FolderRow)
            selection.folders.push_back(std::move(name));
        else
            selection.files.push_back(std::move(name));
    }
    return selection;
}

void CFilesView::OnExtract()
{
    const ExtractionSelection selection = SelectedRows();
    if (!m_pArchive || !m_pArchive->IsOpen() || (selection.folders.empty() && selection.files.empty())) {
        emit NothingToExtract();
        return;
    }
    if (!m_askExtractFolder)
        return;
    const std::optional<QString> target = m_askExtractFolder(m_proposeExtractFolder ? m_proposeExtractFolder() : QString());
    if (!target)
        return;

    const ExtractionResult result =
        m_extractionRunner.Run(this, *m_pArchive, selection, *target, "Could not create directory ");
    if (!result.Refused()) {
        const QString folder = AbsoluteFolder(*target);
        emit ExtractionFinished(ExtractionSummaryText(result, folder), folder);
    }
}

QMimeData* CFilesView::PrepareDragOut()
{
    const ExtractionSelection selection = SelectedRows();
    if (!m_pArchive || !m_pArchive->IsOpen() || (selection.folders.empty() && selection.files.empty()))
        return nullptr;
    return m_dragOut.Extract(this, *m_pArchive, selection, m_extractionRunner);
}

void CFilesView::startDrag(Qt::DropActions)
{
    QMimeData* mimeData = PrepareDragOut();
    if (!mimeData)
        return;
    // A long extraction may have outlasted the press: a drag the user has
    // let go of already would stick to the pointer.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        delete mimeData;
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
