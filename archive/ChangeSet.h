#pragma once
// The changes made to a loaded archive before it is saved as a new one
// (ArchiveRewriter): files and folder trees added from disk, files replaced,
// files and folders deleted, renamed and moved, empty folders made. The
// archive itself is never changed.
//
// The change set holds the tree the new archive will hold, built once from
// the archive's model (each top-level folder, the root last, and every file
// record, top-level files too), each item of it a ChangeNode. What a change
// does not touch stays as the archive held it: case twins, duplicate names,
// top-level files, several top-level folders. Each folder lists its files
// then its sub-folders, each in the archive's order. (An empty folder below
// a top-level folder that is not the root is not in the model, so it is
// lost.)
//
// A change is a value (ArchiveChange). Apply() checks it whole (every new or
// changed name against the rules of pack, depth, case twins, the 2 GiB
// limit, no folder made or moved beside a top-level folder, which it would
// hide as the new root) and then makes it, as a step of small operations that each flip or
// swap a few fields, so Undo() and Redo() cost what the step touched: a
// delete costs one flag, a rename one move in its folder's list; nothing is
// read from disk again. Undo and Redo go back and forth along the steps
// applied; Apply() after Undo() drops the steps undone. Nodes are never
// freed before the change set: a pointer to one stays valid.
//
// Paths are UTF-8 (Windows-1252 names as the core shows them), folder names
// and the name joined by / or \ (a leading one optional), matched ignoring
// case as Windows does (FoldedCase). "" or "\" is the top-level listing.
// Where names repeat, the first match in listing order counts, but for the
// top-level folders, where the last one (the root) does.
//
// Holds references into `archive`, which must outlive the change set. Not
// thread-safe: one thread applies, undoes and saves.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CArchiveEntry;
class CArchiveFile;

struct ArchiveChange {
    enum class Kind {
        Add,        // `sources` (files or folder trees) into the folder `path`; missing folders are made
        Replace,    // the file `path` gets the data of the file `sources[0]`
        Delete,     // the file or folder `path`, with all it holds
        Rename,     // the file or folder `path` becomes `to` (a new name, or a path in another folder)
        NewFolder,  // the empty folder `path`; its parent must exist
    };
    Kind kind = Kind::Delete;
    std::string path;
    std::string to;
    std::vector<std::string> sources;  // UTF-8 paths on disk
};

// Where a file's data come from: the archive (entry) or a file on disk.
struct ChangeData {
    const CArchiveEntry* entry = nullptr;  // data in the archive, or null
    std::filesystem::path source;          // else this file on disk
    std::uint64_t size = 0;
};

struct ChangeNode {
    std::string name;    // Windows-1252
    std::string folded;  // FoldedCase(name)
    bool isFolder = false;
    bool live = false;             // in the new archive (false once deleted, or while a step adding it is undone)
    bool changed = false;          // added, replaced, renamed or moved by a step in effect (for marking rows)
    ChangeNode* parent = nullptr;  // null for the top-level listing
    ChangeData data;               // files
    // Folders: the items in listing order, those not live included.
    std::vector<ChangeNode*> files;
    std::vector<ChangeNode*> folders;
    // Folders: the items by folded name, built at the first lookup.
    std::unique_ptr<std::unordered_multimap<std::string, ChangeNode*>> index;
    // Where the item came from, set once when it is made, for saying what
    // changed: read from the archive (else added by a change), with this
    // name in this folder there; a folder added from disk, that folder.
    bool fromArchive = false;
    std::string archiveName;  // Windows-1252
    const ChangeNode* archiveParent = nullptr;
    std::filesystem::path addedFrom;
};

class ChangeSet {
public:
    explicit ChangeSet(const CArchiveFile& archive);
    ~ChangeSet();
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;

    // Makes `change` as the next step. False with `error` naming the cause
    // (the path, the name, what is wrong) when it cannot be made whole; then
    // nothing has changed. Adds read their sources' names and sizes now.
    bool Apply(const ArchiveChange& change, std::string& error);

    bool CanUndo() const { return m_applied > 0; }
    bool CanRedo() const { return m_applied < m_steps.size(); }
    // Takes back the last step in effect; does nothing when there is none.
    void Undo();
    // Makes the next step undone again; does nothing when there is none.
    void Redo();
    // The steps in effect.
    std::size_t Count() const { return m_applied; }

    // The top-level listing of the new archive.
    const ChangeNode& Top() const { return m_top; }
    const CArchiveFile& Archive() const { return m_archive; }

    // The live item at `path` (see above); null when none.
    const ChangeNode* Find(const std::string& path) const;

private:
    struct Operation;
    using Step = std::vector<Operation>;

    ChangeNode* NewNode(ChangeNode* parent, std::string name, bool isFolder);
    ChangeNode* Lookup(const std::string& path, std::string& error) const;
    // The same, but not the top-level listing: a file or a folder.
    ChangeNode* LookupItem(const std::string& path, std::string& error) const;
    // The folder `path`, the folders missing on the way made (as steps).
    ChangeNode* MakeFolders(const std::string& path, Step& step, std::string& error);
    ChangeNode* Child(ChangeNode& folder, const std::string& folded) const;
    bool Add(const ArchiveChange& change, Step& step, std::string& error);
    bool Replace(const ArchiveChange& change, Step& step, std::string& error);
    bool Delete(const ArchiveChange& change, Step& step, std::string& error);
    bool Rename(const ArchiveChange& change, Step& step, std::string& error);
    bool MakeFolder(const ArchiveChange& change, Step& step, std::string& error);
    void Do(Step& step, Operation operation);

    const CArchiveFile& m_archive;
    std::deque<ChangeNode> m_nodes;
    ChangeNode m_top;
    std::vector<Step> m_steps;
    std::size_t m_applied = 0;
};

// The size in bytes of the archive the live tree under `top` makes: every
// listing and every file's data.
std::uint64_t NewArchiveSize(const ChangeNode& top);
