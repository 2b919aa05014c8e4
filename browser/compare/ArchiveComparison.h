#pragma once
// The archive shown compared with another one: the other archive, read from
// a handle of its own (the comparison's, never the document's), is the old
// side, the archive shown the new one. Holds the differences (ArchiveDiff)
// and, for the panes (PaneOverlay), what each row of the archive shown is:
// a file only in it is added, one with other bytes changed, and the other
// archive's files and folders it lacks are shown greyed as removed; folders
// holding a difference are marked changed so the user can find them.
//
// The entries of the archive shown it points to live as long as that
// archive: the owner drops the comparison before the document drops the
// archive. Building it reads both archives' bytes where sizes match
// (CompareArchives) plus about 100 bytes per difference for its indexes;
// on the thread that calls, shows nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QString>

#include "ArchiveDiff.h"
#include "PaneOverlay.h"

class CArchiveFile;
class CArchiveFolder;

class ArchiveComparison : public PaneOverlay {
public:
    struct Counts {
        std::size_t added = 0;
        std::size_t changed = 0;
        std::size_t removed = 0;
    };

    // Compares `other` (the old side, owned from now on) with `shown`.
    ArchiveComparison(std::unique_ptr<CArchiveFile> other, const CArchiveFile& shown);
    ~ArchiveComparison() override;

    // Opens the file at `path` (the system's encoding) as the document does
    // and compares it with `shown`; null with `error` ("Could not open file
    // PATH: reason") when it does not open. A damaged archive is compared
    // as far as it was read.
    static std::unique_ptr<ArchiveComparison> Open(const CArchiveFile& shown, const std::string& path,
                                                   std::string& error);

    const ArchiveDiff& GetDiff() const { return m_diff; }
    const CArchiveFile& GetOther() const { return *m_other; }
    // The other archive's file name, as the notes name it ("OLD.dat").
    QString GetOtherName() const { return m_otherName; }
    const Counts& GetCounts() const { return m_counts; }
    // "3 added, 2 changed, 1 removed".
    static QString CountsText(const Counts& counts);
    // What the user is told, in one message, of what limits the comparison:
    // the other archive's damage (it is compared as far as it was read) and
    // a file whose bytes could not be read, which ended the comparison
    // there; empty when nothing does.
    std::string ProblemText() const;

    // The notes of the marks.
    static QString AddedNote() { return QStringLiteral("Only in this archive"); }
    QString ChangedNote() const { return QStringLiteral("Changed since %1").arg(m_otherName); }
    QString HoldsDifferencesNote() const { return QStringLiteral("Holds differences from %1").arg(m_otherName); }
    QString MissingNote() const override { return QStringLiteral("Only in %1").arg(m_otherName); }

    RowMark FolderRowMark(const std::string& name, QString& note) const override;
    RowMark FileRowMark(const CArchiveEntry& entry, QString& note) const override;
    FolderContents MissingRows(const std::string& folderName, bool ownFilesOnly,
                               const FolderContents& shown) const override;
    void MarkTree(FolderTreeModel& model, const QModelIndex& topItem) const override;

private:
    // Marks the items below `item` (one per folder of `shownFolders`, in
    // order) against the other side's `otherFolders` of the same parent,
    // whose path is `parentPath` ("" at the top, else "VAULT/ART"), and
    // appends the other side's folders the shown ones lack. True when
    // anything below differs.
    bool MarkChildren(FolderTreeModel& model, const QModelIndex& item,
                      const std::vector<const CArchiveFolder*>& shownFolders,
                      const std::vector<const CArchiveFolder*>& otherFolders, const std::string& parentPath) const;
    void MarkAddedBelow(FolderTreeModel& model, const QModelIndex& item, const CArchiveFolder& folder) const;
    void AppendRemoved(FolderTreeModel& model, const QModelIndex& parent, const CArchiveFolder& folder) const;

    std::unique_ptr<CArchiveFile> m_other;
    const CArchiveFile& m_shown;
    QString m_otherName;
    ArchiveDiff m_diff;
    Counts m_counts;
    std::unordered_map<const CArchiveEntry*, RowMark> m_shownMarks;  // added and changed files
    std::unordered_set<const CArchiveEntry*> m_removed;              // the other side's files
    std::unordered_set<std::string> m_differingPaths;                // every folder path above a difference
    std::unordered_set<std::string> m_differingNames;                // and those folders' names
};
