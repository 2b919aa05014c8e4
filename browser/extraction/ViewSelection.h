#pragma once
// What the main window's commands (Extract, Open, Copy name, Copy path,
// dragging out) ask of the view the user works in: its selection. (The Edit
// menu asks the tree and the list for their items' paths in the changes
// instead: CDirView::GetFolderPath, CFilesView::GetRowPath.) The
// folder tree, the file list and the All folders results each answer it;
// the window runs the commands, the views only say what is selected.
#include <cstdint>
#include <string>
#include <vector>

#include <QStringList>

#include "ExtractionPlan.h"

class CArchiveEntry;
class CArchiveFile;

// A view's selection as the commands need it.
struct SelectedItems {
    // Folders and files found by their names (the tree, the list) ...
    ExtractionSelection byName;
    // ... or exactly these entries, by position in the archive's entries
    // (the All folders results, and the list while the archive has
    // changes), written side by side into the target.
    std::vector<std::uint32_t> entries;
    // Said when the target cannot be opened: "Could not change to
    // directory " (tree) or "Could not create directory " (list, results).
    std::string targetFailureText;
    // While the archive has changes, the first selected item that cannot be
    // extracted (a folder, a file whose data are not the archive's; UTF-8),
    // or empty: Extract is then refused.
    std::string notExtractable;

    bool Empty() const { return byName.folders.empty() && byName.files.empty() && entries.empty(); }
};

class ViewSelection {
public:
    virtual ~ViewSelection() = default;

    // The archive the view shows (not owned), or null.
    virtual const CArchiveFile* GetShownArchive() const = 0;
    // Whether anything is selected; cheap, asked whenever the menus update.
    virtual bool HasSelection() const = 0;
    // The selection to extract, in the view's order.
    virtual SelectedItems GetSelectedItems() const = 0;
    // The selected items' names, and their full paths in the archive
    // (\DATA\MAPS\forest.ini; while it has changes, where the changes have
    // them), one each, in the view's order.
    virtual QStringList GetSelectedNames() const = 0;
    virtual QStringList GetSelectedPaths() const = 0;
    // The file that Open opens: the current item when it is a selected
    // file; null otherwise.
    virtual const CArchiveEntry* GetEntryToOpen() const = 0;
};
