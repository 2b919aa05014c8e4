#include "FilesView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>

#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "DirView.h"
#include "Directories.h"
#include "ExtractDialog.h"
#include "Extraction.h"
#include "FileListModel.h"
#include "Message.h"
#include "Pictures.h"
#include "VaultpryApp.h"
#include "VaultpryDoc.h"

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

    m_largeImages.AddMasked(Pictures::LoadBitmap(Pictures::kLargeListImages), Pictures::ListMaskColour());
    m_smallImages.AddMasked(Pictures::LoadBitmap(Pictures::kSmallListImages), Pictures::ListMaskColour());

    // A flat report: no expanders, several rows selectable, no editing, no
    // sorting; the selection stays visible when the focus leaves.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setIconSize(m_smallImages.GetImageSize());
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Active, QPalette::Highlight));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    m_pModel = new CFileListModel(this);
    m_pModel->SetImageList(m_smallImages);
    setModel(m_pModel);

    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    for (int column = 0; column < CFileListModel::ColumnCount; ++column)
        header()->resizeSection(column, kColumns[column].width);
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

CDirView* CFilesView::DirView() const
{
    return m_pDocument ? dynamic_cast<CDirView*>(m_pDocument->m_pDirView) : nullptr;
}

void CFilesView::CollectSubFolders(const CArchiveFolder* folder, const std::string& name,
                                   std::vector<std::string>& names)
{
    if (folder->GetName().find(name) != std::string::npos) {
        for (const CArchiveFolder* sub : folder->m_subFolders)
            names.push_back(sub->GetName());
        return;
    }
    // The loader nests folders at most ten deep, which bounds the recursion.
    for (const CArchiveFolder* sub : folder->m_subFolders)
        CollectSubFolders(sub, name, names);
}

QString CFilesView::SizeText(std::uint32_t size)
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
    return QString::fromLatin1(start, end - start);
}

int CFilesView::SetListItem(int item, int subItem, const QString& text, int image)
{
    return m_pModel->SetListItem(item, subItem, text, image);
}

void CFilesView::ShowFolder(QString name)
{
    m_widestNameRows.clear();
    std::vector<std::string> folders;
    std::vector<const CArchiveEntry*> files;
    std::string folderName;
    if (m_pArchive && QStringToArchiveText(name, folderName)) {
        if (const CArchiveFolder* root = m_pArchive->GetRootFolder())
            CollectSubFolders(root, folderName, folders);
        for (const CArchiveEntry& entry : m_pArchive->m_entries) {
            if (IsEntryInFolder(entry, folderName))
                files.push_back(&entry);
        }
    }

    NameWidthEstimate estimate(font());
    m_pModel->BeginFill();
    m_pModel->Reserve(folders.size() + files.size());
    int row = 0;
    for (const std::string& folder : folders) {
        SetListItem(row, CFileListModel::NameColumn, ArchiveTextToQString(folder), FolderImage);
        SetListItem(row, CFileListModel::TypeColumn, kFolderType, -1);
        estimate.Add(row, folder);
        ++row;
    }
    for (const CArchiveEntry* entry : files) {
        SetListItem(row, CFileListModel::NameColumn, ArchiveTextToQString(entry->GetName()), FileImage);
        SetListItem(row, CFileListModel::SizeColumn, SizeText(entry->m_size), -1);
        estimate.Add(row, entry->GetName());
        ++row;
    }
    m_pModel->EndFill();
    m_widestNameRows = estimate.Candidates();
    SizeNameColumn();
}

void CFilesView::SizeNameColumn()
{
    // The widest name over all rows (the header's own sizing samples only
    // some of them): the rows whose estimate comes near the widest are
    // measured exactly. The header text sets the least width.
    const QFontMetrics metrics(font());
    int widestRow = -1;
    int widest = -1;
    for (const int row : m_widestNameRows) {
        const int width = metrics.horizontalAdvance(m_pModel->GetItemText(row, CFileListModel::NameColumn));
        if (width > widest) {
            widest = width;
            widestRow = row;
        }
    }
    int columnWidth = header()->sectionSizeHint(CFileListModel::NameColumn);
    if (widestRow >= 0)
        columnWidth = std::max(columnWidth, sizeHintForIndex(m_pModel->index(widestRow, 0)).width());
    header()->resizeSection(CFileListModel::NameColumn, columnWidth);
}

CFilesView::NameWidthEstimate::NameWidthEstimate(const QFont& font)
{
    // Names are Windows-1252, so 256 advances describe every name; kerning
    // and shaping are what the estimate leaves out.
    const QFontMetrics metrics(font);
    for (int byte = 0; byte < 256; ++byte) {
        m_advance[static_cast<size_t>(byte)] =
            metrics.horizontalAdvance(ArchiveTextToQString(std::string(1, static_cast<char>(byte))));
    }
    m_tolerance = std::max(4, metrics.averageCharWidth());
}

void CFilesView::NameWidthEstimate::Add(int row, const std::string& name)
{
    int width = 0;
    for (const char byte : name)
        width += m_advance[static_cast<unsigned char>(byte)];
    if (width > m_widest)
        m_widest = width;
    if (width + m_tolerance >= m_widest)
        m_near.emplace_back(width, row);
    // Keep the candidate list short when estimates keep rising.
    if (m_near.size() > 16 * kMeasured)
        Prune();
}

void CFilesView::NameWidthEstimate::Prune()
{
    const int least = m_widest - m_tolerance;
    m_near.erase(std::remove_if(m_near.begin(), m_near.end(),
                                [least](const std::pair<int, int>& item) { return item.first < least; }),
                 m_near.end());
    // Many names of nearly one width (numbered files) need only the widest
    // estimates measured.
    if (m_near.size() > kMeasured) {
        std::nth_element(m_near.begin(), m_near.begin() + kMeasured, m_near.end(),
                         [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; });
        m_near.resize(kMeasured);
    }
}

std::vector<int> CFilesView::NameWidthEstimate::Candidates()
{
    Prune();
    std::vector<int> rows;
    for (const auto& item : m_near)
        rows.push_back(item.second);
    return rows;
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
    if (!hit.isValid())
        return;
    if (m_pModel->GetItemText(hit.row(), CFileListModel::TypeColumn) != kFolderType)
        return;
    const QString name = m_pModel->GetItemText(hit.row(), CFileListModel::NameColumn);
    // The tree follows when the folder is a child of its selected item, and
    // its selection change fills the list. Otherwise (the row came from
    // another folder whose name contains the selected one) the tree stays
    // and the list moves into the folder on its own.
    CDirView* tree = DirView();
    if (tree && tree->SelectChildItem(name))
        return;
    ShowFolder(name);
}

void CFilesView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    emit FocusEntered();
}

void CFilesView::OnExtract()
{
    if (!m_pArchive || !m_pArchive->m_bOpen || !m_askExtractFolder)
        return;
    QModelIndexList selected = selectionModel()->selectedRows(CFileListModel::NameColumn);
    if (selected.isEmpty())
        return;
    const std::optional<QString> target = m_askExtractFolder(ExtractFolderProposal());
    if (!target)
        return;

    SavedDirectory saved;
    if (!saved.Save()) {
        AfxMessageBox("Could not read the current directory.");
        return;
    }
    const std::string targetPath = target->toStdString();
    if (!EnterDirectory(targetPath)) {
        AfxMessageBox("Could not create directory " + targetPath);
        return;
    }

    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<std::string> folderNames;
    std::vector<std::string> fileNames;
    for (const QModelIndex& index : selected) {
        // Rows hold only texts: the name and kind are read back from them.
        std::string name;
        if (!QStringToArchiveText(m_pModel->GetItemText(index.row(), CFileListModel::NameColumn), name))
            continue;  // cannot happen for a text that came from the archive
        if (m_pModel->GetItemText(index.row(), CFileListModel::TypeColumn) == kFolderType)
            folderNames.push_back(name);
        else
            fileNames.push_back(name);
    }
    for (const std::string& folder : folderNames)
        ExtractFolderTree(*m_pArchive, folder, "Could not create directory ");
    for (const std::string& file : fileNames)
        m_pArchive->ExtractFileByName(file);

    if (!saved.Return())
        AfxMessageBox("Could not change directory back.");
}
