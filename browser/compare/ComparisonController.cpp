#include "ComparisonController.h"

#include <vector>

#include <QFile>
#include <QItemSelectionModel>

#include "ArchiveComparison.h"
#include "ArchiveFile.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FolderTreeModel.h"
#include "VaultpryDoc.h"
#include "framework/FileOpenPrompt.h"
#include "framework/Message.h"
#include "framework/WaitCursor.h"

ComparisonController::ComparisonController(CVaultpryDoc& document, CDirView& tree, CFilesView& list, QObject* parent)
    : QObject(parent), m_document(document), m_tree(tree), m_list(list), m_subscription(&document, this)
{
    connect(m_tree.GetTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_refilling)
            m_treeShowsComparison = false;
    });
}

ComparisonController::~ComparisonController()
{
    // The panes may outlive this (the window's children go in their own order).
    m_tree.SetOverlay(nullptr);
    m_list.SetOverlay(nullptr);
}

bool ComparisonController::CanCompare() const
{
    return m_document.m_pArchive && m_document.m_pArchive->IsOpen() && !m_document.HasChanges();
}

bool ComparisonController::PromptAndCompare(QWidget* parent)
{
    if (!CanCompare())
        return false;
    const QString path = PromptForFileToOpen(parent);
    if (path.isEmpty())
        return false;
    return CompareWith(QFile::encodeName(path).toStdString());
}

bool ComparisonController::CompareWith(const std::string& path)
{
    if (!CanCompare())
        return false;
    std::unique_ptr<ArchiveComparison> comparison;
    std::string error;
    {
        WaitCursor wait;
        comparison = ArchiveComparison::Open(*m_document.m_pArchive, path, error);
    }
    if (!comparison) {
        AfxMessageBox(error, MessageIcon::Exclamation);
        return false;
    }
    // Changes all undone leave the panes showing the change set's tree,
    // which the comparison does not mark: only their redo steps go.
    if (m_document.GetChanges() && !m_document.HasChanges())
        m_document.DiscardChanges();
    Stop(false);
    m_comparison = std::move(comparison);
    m_tree.SetOverlay(m_comparison.get());
    m_list.SetOverlay(m_comparison.get());
    ShowInPanes();
    emit ComparisonChanged();
    // Said once the panes show what was compared before the failure.
    const std::string failure = m_comparison->ProblemText();
    if (!failure.empty())
        AfxMessageBox(failure, MessageIcon::Exclamation);
    return true;
}

void ComparisonController::End()
{
    if (!m_comparison)
        return;
    Stop(true);
    emit ComparisonChanged();
}

void ComparisonController::Stop(bool refill)
{
    m_tree.SetOverlay(nullptr);
    m_list.SetOverlay(nullptr);
    const bool wasComparing = m_comparison != nullptr;
    m_differencesOnly = false;
    m_list.SetMarkedOnly(false);
    if (wasComparing && refill)
        ShowInPanes();
    m_comparison.reset();  // after the panes let go of its rows
}

void ComparisonController::SetDifferencesOnly(bool on)
{
    if (!m_comparison || on == m_differencesOnly)
        return;
    m_differencesOnly = on;
    ShowInPanes();
    emit ComparisonChanged();
}

void ComparisonController::ArchiveReplaced(CArchiveFile*)
{
    // The document refills the panes with the new archive next.
    if (m_comparison) {
        Stop(false);
        emit ComparisonChanged();
    }
}

void ComparisonController::ChangesMade()
{
    // The panes show the changes now (they heard first); a comparison made
    // before them would mark what is no longer there.
    if (m_comparison && m_document.GetChanges()) {
        Stop(m_treeShowsComparison);
        emit ComparisonChanged();
    }
}

void ComparisonController::ShowInPanes()
{
    // The selected folder, as the rows from the top item down to it: the
    // archive's items keep their rows, the other side's come after them.
    std::vector<std::pair<int, QString>> chain;
    const QModelIndexList selected = m_tree.selectionModel()->selectedIndexes();
    for (QModelIndex item = selected.isEmpty() ? QModelIndex() : selected.first(); item.isValid(); item = item.parent())
        chain.insert(chain.begin(), {item.row(), m_tree.GetItemText(item)});

    FolderTreeModel& model = *m_tree.GetTreeModel();
    m_list.SetMarkedOnly(m_differencesOnly);
    m_refilling = true;
    m_tree.RefillTree();
    m_refilling = false;
    m_treeShowsComparison = m_tree.GetOverlay() != nullptr;
    if (m_differencesOnly && m_tree.m_rootItem.isValid())
        HideUnmarked(m_tree.m_rootItem);

    QModelIndex found;
    bool whole = !chain.empty();
    for (const auto& [row, text] : chain) {
        QModelIndex next = model.index(row, 0, found);
        for (int other = 0; other < model.rowCount(found) && model.GetItemText(next) != text; ++other)
            next = model.index(other, 0, found);
        if (model.GetItemText(next) != text || m_tree.isRowHidden(next.row(), found)) {
            whole = false;
            break;
        }
        found = next;
    }
    bool listFilled = false;
    const QMetaObject::Connection watch =
        connect(m_list.GetListModel(), &QAbstractItemModel::modelReset, this, [&listFilled] { listFilled = true; });
    if (whole) {
        m_tree.scrollTo(found);
        m_tree.selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    }
    disconnect(watch);
    // The list shows its folder by name: again, with the overlay as it is now.
    if (!listFilled) {
        if (m_list.GetShownFolder().isEmpty())
            m_list.DeleteAllItems();
        else
            m_list.ShowFolder(m_list.GetShownFolder());
    }
}

void ComparisonController::HideUnmarked(const QModelIndex& parent)
{
    const FolderTreeModel& model = *m_tree.GetTreeModel();
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        const bool marked = model.GetItemMark(child) != RowMark::None;
        m_tree.setRowHidden(row, parent, !marked);
        if (marked)
            HideUnmarked(child);
    }
}
