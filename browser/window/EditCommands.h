#pragma once
// The Edit menu's commands on the open archive's changes, which the main
// window routes here (OnCmdMsg): Undo and Redo (the editor's undo stack,
// named after their steps: "Undo Delete forest.ini"), Delete (the list's
// selected rows, or the tree's selected folder, never its top item nor a
// folder a comparison shows greyed), Rename
// (in place, F2; a name typed becomes a Rename change, and a refused one
// leaves the old name), New Folder ("New Folder", "New Folder (2)", ... in
// the folder shown, its rename started), Add Files..., Add Folder... (into
// the folder shown) and Replace... (the one selected file row), the last
// three through SourcePrompt. Each command is one undo step
// (ArchiveEditor); a refusal shows one message and changes nothing. All of
// them wait while an extraction runs or a save (the editor locked), and
// need an open archive.
//
// The views are told to hold their refills while a command makes or undoes
// many steps (a selection of many rows), so that each such command fills
// them once. The status bar counts the changes in effect ("3 changes",
// hidden at none).
//
// Lifetime: made by the main window for itself, after its panes; a child
// of the window.
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "SourcePrompt.h"

class ArchiveEditor;
class CDirView;
class CFilesView;
class CMainFrame;

class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(CMainFrame& frame, ArchiveEditor& editor);

    static bool IsEditCommand(int id);
    // Command `id` of the Edit menu: with `probe`, whether it would run now;
    // else runs it. False when it cannot run (or is no Edit command).
    bool OnCmdMsg(int id, bool probe);
    // The Edit menu's items enabled as OnCmdMsg probes them, Undo and Redo
    // named after their steps, and the status bar's count of changes.
    void UpdateActions();

    // Renames the item at `path` (a change set path) to `name` in its folder.
    bool Rename(const std::string& path, const QString& name);
    // The folder New Folder and Add put their items in: the one the list
    // shows, else the tree's selected one; "" when none.
    std::string TargetFolder() const;

    // Undo and Redo of the stack's steps, the views holding their refills.
    void Undo();
    void Redo();

    // Wires what editing needs between the panes: the tree's folders of the
    // changes fill the list, and the list learns the exact folder the tree
    // chose.
    static void ConnectPanes(CDirView* tree, CFilesView* list);

private:
    enum class Pane { None, Tree, List };
    Pane ActivePane() const;
    bool CanEdit() const;
    bool CanRun(int id) const;
    void Run(int id);
    bool Delete();
    bool NewFolder();
    bool AddSources(SourceKind kind);
    bool Replace();
    // Runs `work` with the views' refills held, then shows the outcome once.
    template <typename Work>
    auto Holding(Work work);

    CMainFrame& m_frame;
    ArchiveEditor& m_editor;
    bool m_holding = false;
};
