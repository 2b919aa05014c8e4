#pragma once
// What another part lays over the tree's and the list's fills of the archive
// shown (a comparison with another archive): a mark and a note on rows of the
// archive, and greyed rows of its own for what only the other side holds.
// The panes ask it while they fill from the archive (never for the live tree
// of the archive's changes); it knows the archive the panes show and must
// outlive its use by them (SetOverlay(nullptr) before it goes). Called on the
// interface thread only; each call costs about a lookup per row.
#include <QModelIndex>
#include <QString>
#include <string>

#include "FolderContents.h"
#include "RowMark.h"

class CArchiveEntry;
class FolderTreeModel;

class PaneOverlay {
public:
    virtual ~PaneOverlay() = default;

    // The list: the mark of the folder row named `name` (Windows-1252) and of
    // the file row of `entry` (the archive shown), with the note to show.
    virtual RowMark FolderRowMark(const std::string& name, QString& note) const = 0;
    virtual RowMark FileRowMark(const CArchiveEntry& entry, QString& note) const = 0;
    // The rows the list adds, greyed (RowMark::Removed) and with the note
    // MissingNote, for the folder name `folderName` by the list's rule
    // (`ownFilesOnly` as the list lists), beside `shown`, what the archive
    // shown lists for it: sub-folders and files only the other side holds.
    // Its entries belong to the other side: nothing reads them through the
    // archive shown.
    virtual FolderContents MissingRows(const std::string& folderName, bool ownFilesOnly,
                                       const FolderContents& shown) const = 0;
    virtual QString MissingNote() const = 0;

    // The tree, its items from the archive appended below `topItem` (the
    // root folder's item its first child, each folder's sub-folders in
    // listing order): marks them and appends the other side's folders, during
    // the model's rebuild.
    virtual void MarkTree(FolderTreeModel& model, const QModelIndex& topItem) const = 0;
};
