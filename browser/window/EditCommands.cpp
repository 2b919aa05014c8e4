#include "EditCommands.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTimer>
#include <QUndoStack>

#include "ArchiveEditor.h"
#include "ArchiveFile.h"
#include "ArchiveText.h"
#include "ChangeSet.h"
#include "CommandIds.h"
#include "DirView.h"
#include "FileListModel.h"
#include "FilesView.h"
#include "FolderTreeModel.h"
#include "MainFrame.h"
#include "MainStatusBar.h"
#include "PackTree.h"
#include "TextEncoding.h"
#include "VaultpryDoc.h"
#include "ViewCommands.h"
#include "framework/Message.h"

namespace {

constexpr int kEditCommands[] = {cmd::ID_EDIT_UNDO,       cmd::ID_EDIT_REDO,       cmd::ID_EDIT_DELETE,
                                 cmd::ID_EDIT_RENAME,     cmd::ID_EDIT_NEW_FOLDER, cmd::ID_EDIT_ADD_FILES,
                                 cmd::ID_EDIT_ADD_FOLDER, cmd::ID_EDIT_REPLACE};

// The folder part of a change set path: "\A\B.INI" -> "\A", "\B" -> "\".
std::string ParentPath(const std::string& path)
{
    const std::size_t at = path.find_last_of('\\');
    return at == std::string::npos || at == 0 ? std::string("\\") : path.substr(0, at);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder == "\\" ? "\\" + name : folder + "\\" + name;
}

// A text for the menu, its own & not taken for a mnemonic.
QString MenuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ItemsText(const QString& verb, const std::vector<std::string>& paths)
{
    return paths.size() == 1 ? verb + QLatin1Char(' ') + QString::fromStdString(ArchiveEditor::LastName(paths[0]))
                             : QStringLiteral("%1 %2 items").arg(verb).arg(paths.size());
}

}  // namespace

EditCommands::EditCommands(CMainFrame& frame, ArchiveEditor& editor) : QObject(&frame), m_frame(frame), m_editor(editor)
{
    // A name typed in place is taken once its editor has closed: the change
    // refills the view the editor belongs to.
    auto rename = [this](const std::string& path, const QString& name) {
        QTimer::singleShot(0, this, [this, path, name] { Rename(path, name); });
    };
    connect(frame.GetDirView(), &CDirView::RenameRequested, this, rename);
    connect(frame.GetFilesView(), &CFilesView::RenameRequested, this, rename);
    // The keys follow the selection: a greyed item's key does nothing.
    connect(frame.GetFilesView(), &CFilesView::CountsChanged, this, &EditCommands::UpdateActions);
    connect(frame.GetFilesView(), &CFilesView::FocusEntered, this, &EditCommands::UpdateActions);
    connect(frame.GetDirView(), &CDirView::FocusEntered, this, &EditCommands::UpdateActions);
    connect(frame.GetDirView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EditCommands::UpdateActions);
    connect(&frame.GetViewCommands()->GetRunner(), &ExtractionRunner::RunningChanged, this,
            &EditCommands::UpdateActions);
    // A change is shown before its step is on the stack.
    auto update = [this] {
        if (!m_holding)
            UpdateActions();
    };
    connect(&editor, &ArchiveEditor::ChangesShown, this, update);
    connect(&editor.Stack(), &QUndoStack::indexChanged, this, update);
    UpdateActions();
}

bool EditCommands::IsEditCommand(int id)
{
    for (const int edit : kEditCommands) {
        if (edit == id)
            return true;
    }
    return false;
}

void EditCommands::ConnectPanes(CDirView* tree, CFilesView* list)
{
    connect(tree, &CDirView::NodeChosen, list, &CFilesView::ShowNode);
    // Without changes the list is filled by the folder's name: it learns
    // which folder that is from the tree, or for a folder row the tree did
    // not take, from the folder it showed.
    connect(tree, &CDirView::FolderChosen, list,
            [tree, list] { list->SetShownFolderPath(tree->GetSelectedFolderPath()); });
    connect(list, &CFilesView::FolderRowOpened, list, [tree, list](const QString& name) {
        std::string folderName;
        if (list->GetShownNode() || tree->GetItemText(tree->GetSelectedItem()) == name ||
            !QStringToArchiveText(name, folderName))
            return;
        const std::string& shown = list->GetShownFolderPath();
        list->SetShownFolderPath(shown.empty() ? std::string() : JoinPath(shown, Cp1252ToUtf8(folderName)));
    });
}

EditCommands::Pane EditCommands::ActivePane() const
{
    const ViewSelection* selection = m_frame.GetActiveSelection();
    if (selection && selection == static_cast<const ViewSelection*>(m_frame.GetDirView()))
        return Pane::Tree;
    if (selection && selection == static_cast<const ViewSelection*>(m_frame.GetFilesView()))
        return Pane::List;
    return Pane::None;  // the All folders results
}

bool EditCommands::CanEdit() const
{
    // The editor is locked while a save reads the changes.
    const CVaultpryDoc& document = m_editor.GetDocument();
    return !m_frame.GetViewCommands()->IsRunning() && !m_editor.IsLocked() && document.m_pArchive &&
           document.m_pArchive->IsOpen();
}

std::string EditCommands::TargetFolder() const
{
    const std::string& shown = m_frame.GetFilesView()->GetShownFolderPath();
    return shown.empty() ? m_frame.GetDirView()->GetSelectedFolderPath() : shown;
}

bool EditCommands::CanRun(int id) const
{
    if (!CanEdit())
        return false;
    const CDirView* tree = m_frame.GetDirView();
    const CFilesView* list = m_frame.GetFilesView();
    const Pane pane = ActivePane();
    const QModelIndex treeItem = tree->GetSelectedItem();
    // A greyed folder of a comparison is the other archive's, not this one's.
    const bool treeFolder = pane == Pane::Tree && treeItem.isValid() && treeItem.parent().isValid() &&
                            tree->GetTreeModel()->GetItemMark(treeItem) != RowMark::Removed;
    const bool listRows = pane == Pane::List && list->selectionModel()->hasSelection();
    switch (id) {
    case cmd::ID_EDIT_UNDO:
        return m_editor.Stack().canUndo();
    case cmd::ID_EDIT_REDO:
        return m_editor.Stack().canRedo();
    case cmd::ID_EDIT_DELETE:
    case cmd::ID_EDIT_RENAME:
        return treeFolder || listRows;
    case cmd::ID_EDIT_NEW_FOLDER:
    case cmd::ID_EDIT_ADD_FILES:
    case cmd::ID_EDIT_ADD_FOLDER:
        return pane != Pane::None && !TargetFolder().empty();
    case cmd::ID_EDIT_REPLACE: {
        if (pane != Pane::List)
            return false;
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.size() == 1 && list->GetListModel()->GetKind(rows.first().row()) == FileListModel::FileRow;
    }
    default:
        return false;
    }
}

bool EditCommands::OnCmdMsg(int id, bool probe)
{
    if (!IsEditCommand(id) || !CanRun(id))
        return false;
    if (!probe)
        Run(id);
    return true;
}

void EditCommands::Run(int id)
{
    switch (id) {
    case cmd::ID_EDIT_UNDO:
        Undo();
        break;
    case cmd::ID_EDIT_REDO:
        Redo();
        break;
    case cmd::ID_EDIT_DELETE:
        Delete();
        break;
    case cmd::ID_EDIT_RENAME:
        if (ActivePane() == Pane::Tree)
            m_frame.GetDirView()->EditSelectedName();
        else
            m_frame.GetFilesView()->EditSelectedName();
        break;
    case cmd::ID_EDIT_NEW_FOLDER:
        NewFolder();
        break;
    case cmd::ID_EDIT_ADD_FILES:
        AddSources(SourceKind::Files);
        break;
    case cmd::ID_EDIT_ADD_FOLDER:
        AddSources(SourceKind::Folder);
        break;
    case cmd::ID_EDIT_REPLACE:
        Replace();
        break;
    default:
        break;
    }
}

template <typename Work>
auto EditCommands::Holding(Work work)
{
    CDirView* tree = m_frame.GetDirView();
    CFilesView* list = m_frame.GetFilesView();
    m_holding = true;
    tree->HoldRefills(true);
    list->HoldRefills(true);
    const auto result = work();
    tree->HoldRefills(false);
    list->HoldRefills(false);
    m_holding = false;
    UpdateActions();
    return result;
}

void EditCommands::Undo()
{
    if (CanRun(cmd::ID_EDIT_UNDO))
        Holding([this] {
            m_editor.Stack().undo();
            return true;
        });
}

void EditCommands::Redo()
{
    if (CanRun(cmd::ID_EDIT_REDO))
        Holding([this] {
            m_editor.Stack().redo();
            return true;
        });
}

bool EditCommands::Delete()
{
    std::vector<std::string> paths;
    if (ActivePane() == Pane::Tree) {
        const QModelIndex item = m_frame.GetDirView()->GetSelectedItem();
        if (item.isValid() && item.parent().isValid())
            paths.push_back(m_frame.GetDirView()->GetFolderPath(item));
    } else if (ActivePane() == Pane::List) {
        paths = m_frame.GetFilesView()->GetSelectedRowPaths();
    }
    if (paths.empty())
        return false;
    std::vector<ArchiveChange> changes(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        changes[i].kind = ArchiveChange::Kind::Delete;
        changes[i].path = paths[i];
    }
    const QString text = ItemsText(QStringLiteral("Delete"), paths);
    return Holding([&] { return m_editor.MakeAll(changes, text); });
}

bool EditCommands::Rename(const std::string& path, const QString& name)
{
    // The name was typed, so it is not lost without a word: while a save
    // runs the editor refuses it with its reason; an extraction that started
    // meanwhile reads the archive, never the changes, so it is made.
    const CVaultpryDoc& document = m_editor.GetDocument();
    if (path.empty() || !document.m_pArchive || !document.m_pArchive->IsOpen())
        return false;
    // A separator would move the item into another folder.
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'))) {
        AfxMessageBox((name.contains(QLatin1Char('\\')) ? "Name holds a backslash: " : "Name holds a slash: ") +
                          name.toStdString(),
                      MessageIcon::Exclamation);
        return false;
    }
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::Rename;
    change.path = path;
    change.to = JoinPath(ParentPath(path), name.toStdString());
    return m_editor.Make(change, QStringLiteral("Rename ") + QString::fromStdString(ArchiveEditor::LastName(path)));
}

bool EditCommands::NewFolder()
{
    const std::string folder = TargetFolder();
    if (folder.empty())
        return false;
    // The first free name: among the folder's items in the changes, or,
    // before the first change, among the rows the list shows for it.
    CFilesView* list = m_frame.GetFilesView();
    const ChangeSet* changes = m_editor.GetDocument().GetChanges();
    auto taken = [&](const std::string& name) {
        if (changes)
            return changes->Find(JoinPath(folder, name)) != nullptr;
        const std::string folded = FoldedCase(name);
        for (int row = 0; row < list->GetListModel()->rowCount(); ++row) {
            if (FoldedCase(list->GetListModel()->GetArchiveName(row)) == folded)
                return true;
        }
        return false;
    };
    std::string name = "New Folder";
    for (int n = 2; taken(name); ++n)
        name = "New Folder (" + std::to_string(n) + ")";
    ArchiveChange change;
    change.kind = ArchiveChange::Kind::NewFolder;
    change.path = JoinPath(folder, name);
    if (!m_editor.Make(change, QStringLiteral("New Folder ") + QString::fromStdString(name)))
        return false;
    // Its rename starts in the list, where it shows.
    const ChangeSet* made = m_editor.GetDocument().GetChanges();
    const ChangeNode* node = made ? made->Find(change.path) : nullptr;
    if (node && list->SelectNode(node)) {
        m_frame.SetActiveView(list);
        list->setFocus(Qt::OtherFocusReason);
        list->EditSelectedName();
    }
    return true;
}

bool EditCommands::AddSources(SourceKind kind)
{
    const std::string folder = TargetFolder();
    if (folder.empty())
        return false;
    const QStringList chosen = PromptForSources(
        &m_frame, kind, QString::fromStdString(folder == "\\" ? folder : ArchiveEditor::LastName(folder)));
    if (chosen.isEmpty())
        return false;
    std::vector<std::string> sources;
    for (const QString& path : chosen)
        sources.push_back(path.toStdString());
    return Holding([&] { return m_editor.AddToFolder(folder, sources); });
}

bool EditCommands::Replace()
{
    CFilesView* list = m_frame.GetFilesView();
    const std::vector<std::string> paths = list->GetSelectedRowPaths();
    if (paths.size() != 1)
        return false;
    const QStringList chosen =
        PromptForSources(&m_frame, SourceKind::Replacement, QString::fromStdString(ArchiveEditor::LastName(paths[0])));
    if (chosen.isEmpty())
        return false;
    return m_editor.ReplaceFile(paths[0], chosen.first().toStdString());
}

void EditCommands::UpdateActions()
{
    for (const int id : kEditCommands) {
        if (QAction* action = m_frame.GetMenuAction(id))
            action->setEnabled(CanRun(id));
    }
    const QUndoStack& stack = m_editor.Stack();
    if (QAction* undo = m_frame.GetMenuAction(cmd::ID_EDIT_UNDO)) {
        const QString step = stack.canUndo() ? QLatin1Char(' ') + MenuText(stack.undoText()) : QString();
        undo->setText(QStringLiteral("&Undo") + step + QStringLiteral("\tCtrl+Z"));
    }
    if (QAction* redo = m_frame.GetMenuAction(cmd::ID_EDIT_REDO)) {
        const QString step = stack.canRedo() ? QLatin1Char(' ') + MenuText(stack.redoText()) : QString();
        redo->setText(QStringLiteral("&Redo") + step + QStringLiteral("\tCtrl+Y"));
    }
    const ChangeSet* changes = m_editor.GetDocument().GetChanges();
    m_frame.GetStatusBar()->SetChangeCount(changes ? changes->Count() : 0);
}
