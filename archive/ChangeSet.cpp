#include "ChangeSet.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>

#include "ArchiveFile.h"
#include "ArchiveFormat.h"
#include "ArchiveWriter.h"
#include "NativeFile.h"
#include "PackTree.h"
#include "TextEncoding.h"

namespace fs = std::filesystem;

// One small change to one node. Each kind swaps the node's fields with the
// operation's own, so doing it again takes it back.
struct ChangeSet::Operation {
    enum class Kind { Live, Changed, Data, Place };
    Kind kind = Kind::Live;
    ChangeNode* node = nullptr;
    bool flag = false;             // Live, Changed: the other value
    ChangeData data;               // Data: the other data
    ChangeNode* parent = nullptr;  // Place: the other folder, name and position in it
    std::string name;
    std::size_t position = 0;

    // The flag holds the value the node is to get; once Do has run, it holds the value the node
    // had before.
    static Operation Flag(Kind kind, ChangeNode* node, bool value)
    {
        Operation op;
        op.kind = kind;
        op.node = node;
        op.flag = value;
        return op;
    }
    // Takes only the path and size of the scanned file, no contents. `entry` is left at its
    // default, so the swap in Do also moves the node's old archive entry into the operation, ready
    // for undo.
    static Operation Data(ChangeNode* node, const PackItem& file)
    {
        Operation op;
        op.kind = Kind::Data;
        op.node = node;
        op.data.source = file.source;
        op.data.size = file.size;
        return op;
    }
};

namespace {

// The components of `path`, split at / and \, empty ones dropped.
std::vector<std::string> PathComponents(const std::string& path)
{
    // An empty path or a lone separator gives no components, which Lookup and MakeFolders take as
    // the top-level listing.
    std::vector<std::string> components;
    std::string current;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty())
                components.push_back(std::move(current));
            // A string that was moved from has an unspecified value, so it must be cleared before
            // it collects the next component.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(std::move(current));
    return components;
}

// `path` without its last component, and that component.
void SplitLast(const std::string& path, std::string& parent, std::string& name)
{
    // DATA/MAPS/A.TXT gives the parent \DATA\MAPS and the name A.TXT. A single component gives an
    // empty parent, which Lookup resolves to the top.
    std::vector<std::string> components = PathComponents(path);
    name = components.empty() ? std::string() : components.back();
    parent.clear();
    // Written as i + 1 < size because size - 1 would wrap around for an empty path.
    for (std::size_t i = 0; i + 1 < components.size(); ++i)
        parent += '\\' + components[i];
}

// Counts the steps up to the top: 0 for the top itself, 1 for a folder in the top-level listing, 2
// for an item inside that. Added to a Height it gives the deepest folder level a change would
// produce.
std::size_t Level(const ChangeNode* node)
{
    std::size_t level = 0;
    for (; node && node->parent; node = node->parent)
        ++level;
    return level;
}

// How many folder levels the live tree of `node` spans: 0 for a file.
std::size_t Height(const ChangeNode& node)
{
    std::size_t below = 0;
    for (const ChangeNode* folder : node.folders) {
        if (folder->live)
            below = std::max(below, Height(*folder));
    }
    return node.isFolder ? below + 1 : 0;
}

// The same measure for a scanned disk tree, where every item counts as there is nothing deleted in
// it. A folder holding only files spans 1 level, one with a subfolder 2.
std::size_t Height(const PackItem& item)
{
    std::size_t below = 0;
    for (const PackItem& child : item.items)
        below = std::max(below, Height(child));
    return item.isFolder ? below + 1 : 0;
}

// A node's path as messages show it: \DATA\MAPS\A.TXT, UTF-8.
std::string ArchivePathOf(const ChangeNode& node)
{
    // Climbs from the node and puts each name in front. The top has no parent and adds nothing, so
    // for the top itself the path stays empty and a lone backslash is returned.
    std::string path;
    for (const ChangeNode* n = &node; n && n->parent; n = n->parent)
        path.insert(0, '\\' + Cp1252ToUtf8(n->name));
    return path.empty() ? "\\" : path;
}

// The file `source` (followed if a link) with its name as the archive holds it.
bool ScanSource(const std::string& source, PackItem& item, std::string& error)
{
    std::error_code failure;
    const fs::path path = NativePath(source);
    const fs::file_status status = fs::status(path, failure);
    if (failure) {
        error = "Could not read " + source + ": " + failure.message();
        return false;
    }
    if (fs::is_directory(status))
        return ScanPackTree(source, item, error);
    // Devices, pipes and sockets end here, since they have no fixed size to record.
    if (!fs::is_regular_file(status)) {
        error = "Not a regular file or folder: " + source;
        return false;
    }
    item = PackItem();
    item.source = path;
    item.size = fs::file_size(path, failure);
    if (failure) {
        error = "Could not read " + source + ": " + failure.message();
        return false;
    }
    fs::path name = path.filename();
    // A path that ends in a separator has an empty last part; its parent path then ends in the
    // wanted name.
    if (name.empty())
        name = path.parent_path().filename();
    return CheckedArchiveName(Utf8Path(name), path, item.name, error);
}

// A folder made or moved into the top-level listing beside a top-level
// folder there would become the root and hide the other's whole tree, as
// only the last top-level folder is the root: refused.
bool SecondTopFolder(const ChangeNode& parent, const ChangeNode* moved, const std::string& shown, std::string& error)
{
    // True means refused, with `error` set. Only the top has no parent, so folders anywhere below
    // it pass at once.
    if (parent.parent)
        return false;
    for (const ChangeNode* folder : parent.folders) {
        // Deleted folders do not count, so a new top-level folder can be made once the old one is
        // deleted.
        if (folder->live && folder != moved) {
            error = "The top-level listing holds the folder \\" + Cp1252ToUtf8(folder->name) +
                    " already; a second would hide it: " + shown;
            return true;
        }
    }
    return false;
}

// Measures the tree as it stands, so it must run after the operations of the change; Apply takes
// them back when the result is too large.
bool FitsAfterChange(const ChangeNode& top, std::string& error)
{
    return FitsPositionLimit(NewArchiveSize(top), error);
}

}  // namespace

ChangeSet::ChangeSet(const CArchiveFile& archive) : m_archive(archive)
{
    m_top.isFolder = true;
    m_top.live = true;
    m_top.fromArchive = true;
    std::unordered_map<const CArchiveFolder*, ChangeNode*> nodes;
    std::function<ChangeNode*(const CArchiveFolder*)> nodeOf = [&](const CArchiveFolder* folder) {
        if (!folder)
            return &m_top;
        const auto known = nodes.find(folder);
        if (known != nodes.end())
            return known->second;
        ChangeNode* node = NewNode(nodeOf(folder->m_pParent), folder->GetName(), true);
        node->live = true;
        node->fromArchive = true;
        nodes.emplace(folder, node);
        return node;
    };
    // The root's tree first, in listing order, so its empty folders are kept;
    // the folders of earlier top-level folders come with their files.
    const std::function<void(const CArchiveFolder*)> addTree = [&](const CArchiveFolder* folder) {
        nodeOf(folder);
        for (const CArchiveFolder* sub : folder->m_subFolders)
            addTree(sub);
    };
    const CArchiveFolder* root = archive.GetRootFolder();
    if (root)
        addTree(root);
    // The entries of one listing follow each other: their folder is looked up once.
    const CArchiveFolder* lastFolder = nullptr;
    ChangeNode* lastNode = &m_top;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        if (entry.GetFolder() != lastFolder) {
            lastFolder = entry.GetFolder();
            lastNode = nodeOf(lastFolder);
        }
        ChangeNode* file = NewNode(lastNode, entry.GetName(), false);
        file->live = true;
        file->fromArchive = true;
        file->data.entry = &entry;
        file->data.size = entry.GetSize();
    }
    // The root stays the last top-level folder, as it was in the archive.
    if (root) {
        auto& top = m_top.folders;
        std::rotate(top.begin(), top.begin() + 1, top.end());
    }
}

// Defined here because destroying the steps needs the full Operation type, which is only declared
// in the header.
ChangeSet::~ChangeSet() = default;

ChangeNode* ChangeSet::NewNode(ChangeNode* parent, std::string name, bool isFolder)
{
    ChangeNode& node = m_nodes.emplace_back();
    node.folded = FoldedCase(name);
    node.name = std::move(name);
    node.isFolder = isFolder;
    node.parent = parent;
    node.archiveName = node.name;
    node.archiveParent = parent;
    (isFolder ? parent->folders : parent->files).push_back(&node);
    if (parent->index)
        parent->index->emplace(node.folded, &node);
    return &node;
}

// Finds the live child whose folded name equals `folded`, which the caller must have folded
// already. The index is built at the first lookup in a folder, so folders never searched cost
// nothing.
ChangeNode* ChangeSet::Child(ChangeNode& folder, const std::string& folded) const
{
    if (!folder.index) {
        folder.index = std::make_unique<std::unordered_multimap<std::string, ChangeNode*>>();
        folder.index->reserve(folder.files.size() + folder.folders.size());
        for (const auto* list : {&folder.files, &folder.folders}) {
            for (ChangeNode* node : *list)
                folder.index->emplace(node->folded, node);
        }
    }
    std::vector<ChangeNode*> found;
    const auto range = folder.index->equal_range(folded);
    for (auto it = range.first; it != range.second; ++it) {
        ChangeNode* node = it->second;
        // The index only grows: a renamed or moved node leaves its old entry behind, and undoing
        // adds a second entry under the old name. So each hit is checked against the node's
        // present state, and repeats of the same node are dropped.
        if (node->live && node->parent == &folder && node->folded == folded &&
            std::find(found.begin(), found.end(), node) == found.end())
            found.push_back(node);
    }
    if (found.size() <= 1)
        return found.empty() ? nullptr : found[0];
    // Repeated names: the first in listing order, but the last top-level
    // folder, which is the root.
    const bool lastFolder = !folder.parent;
    // Files are searched before folders, so a file wins over a folder of the same name, in the
    // top-level listing too.
    for (const auto* list : {&folder.files, &folder.folders}) {
        if (lastFolder && list == &folder.folders) {
            for (auto it = list->rbegin(); it != list->rend(); ++it) {
                if (std::find(found.begin(), found.end(), *it) != found.end())
                    return *it;
            }
        }
        for (ChangeNode* node : *list) {
            if (std::find(found.begin(), found.end(), node) != found.end())
                return node;
        }
    }
    return found[0];
}

// Walks down from the top one component at a time, ignoring case. It is const but returns a node
// that can be changed, as the editing methods use it to find their targets.
ChangeNode* ChangeSet::Lookup(const std::string& path, std::string& error) const
{
    auto* node = const_cast<ChangeNode*>(&m_top);
    for (const std::string& component : PathComponents(path)) {
        std::string name;
        // A component that cannot be written in the archive's character set cannot name anything
        // in it, and a file has no children; both count as not found.
        ChangeNode* next = node->isFolder && Utf8ToCp1252(component, name) ? Child(*node, FoldedCase(name)) : nullptr;
        if (!next) {
            error = "Not in the archive: " + path;
            return nullptr;
        }
        node = next;
    }
    return node;
}

// Refuses the top, which has no parent: deleting it would hide the whole tree, and a Place
// operation reads the node's parent.
ChangeNode* ChangeSet::LookupItem(const std::string& path, std::string& error) const
{
    ChangeNode* node = Lookup(path, error);
    if (node && !node->parent) {
        error = "Not a file or folder: " + path;
        return nullptr;
    }
    return node;
}

// Null when nothing live has that path; an empty path gives the top.
const ChangeNode* ChangeSet::Find(const std::string& path) const
{
    std::string ignored;
    return Lookup(path, ignored);
}

// Runs an operation and records it in `step`. It works on the recorded copy, so after the swap
// that copy holds the old values and running it once more restores them.
void ChangeSet::Do(Step& step, Operation operation)
{
    step.push_back(std::move(operation));
    Operation& op = step.back();
    ChangeNode& node = *op.node;
    switch (op.kind) {
    case Operation::Kind::Live:
        // For a new node `live` goes from false to true and the flag from true to false; a second
        // run reverses both.
        std::swap(node.live, op.flag);
        break;
    case Operation::Kind::Changed:
        std::swap(node.changed, op.flag);
        break;
    case Operation::Kind::Data:
        std::swap(node.data, op.data);
        break;
    case Operation::Kind::Place: {
        auto& from = node.isFolder ? node.parent->folders : node.parent->files;
        const auto at = std::find(from.begin(), from.end(), &node);
        // The old position is noted before the erase and stored in the operation below, so that
        // the reverse move returns the node to the same slot.
        const std::size_t position = static_cast<std::size_t>(at - from.begin());
        from.erase(at);
        auto& to = node.isFolder ? op.parent->folders : op.parent->files;
        // The position counts the list without the node. In A, B, C, renaming B at position 1
        // leaves A, C, and inserting at 1 restores the order. The lower of the two values keeps
        // the insert within the list.
        to.insert(to.begin() + static_cast<std::ptrdiff_t>(std::min(op.position, to.size())), &node);
        std::swap(node.parent, op.parent);
        std::swap(node.name, op.name);
        // The folded name must follow the name, since Child compares it with the index entries.
        node.folded = FoldedCase(node.name);
        op.position = position;
        if (node.parent->index)
            node.parent->index->emplace(node.folded, &node);
        break;
    }
    }
}

void ChangeSet::Undo()
{
    if (!CanUndo())
        return;
    // Steps below m_applied are in force and those from it on are undone, so lowering it first
    // gives the last step in force.
    Step& step = m_steps[--m_applied];
    Step again;
    // Later operations may build on earlier ones, such as two data changes to one file, so they
    // are taken back last first.
    for (auto it = step.rbegin(); it != step.rend(); ++it)
        Do(again, std::move(*it));
    // Do recorded the operations in reverse order; turning them round again gives Redo the order
    // in which they were first made.
    step.assign(std::make_move_iterator(again.rbegin()), std::make_move_iterator(again.rend()));
}

void ChangeSet::Redo()
{
    if (!CanRedo())
        return;
    Step& step = m_steps[m_applied++];
    Step again;
    // Runs forward, so `again` already has the right order and now holds the values for the next
    // Undo.
    for (Operation& op : step)
        Do(again, std::move(op));
    step = std::move(again);
}

// Makes one change as a single step, wholly or not at all. On failure `error` is set and the live
// tree is as before.
bool ChangeSet::Apply(const ArchiveChange& change, std::string& error)
{
    Step step;
    bool made = false;
    switch (change.kind) {
    case ArchiveChange::Kind::Add:
        made = Add(change, step, error) && FitsAfterChange(m_top, error);
        break;
    case ArchiveChange::Kind::Replace:
        made = Replace(change, step, error) && FitsAfterChange(m_top, error);
        break;
    case ArchiveChange::Kind::Delete:
        // Neither deleting nor renaming can make the archive larger, as a record's size does not
        // depend on its name, so the size is not checked.
        made = Delete(change, step, error);
        break;
    case ArchiveChange::Kind::Rename:
        made = Rename(change, step, error);
        break;
    case ArchiveChange::Kind::NewFolder:
        made = MakeFolder(change, step, error) && FitsAfterChange(m_top, error);
        break;
    }
    if (!made) {
        Step ignored;
        // The methods may fail halfway, after folders or files were added; running their
        // operations last to first restores the tree. New nodes stay in the lists but are no
        // longer live.
        for (auto it = step.rbegin(); it != step.rend(); ++it)
            Do(ignored, std::move(*it));
        return false;
    }
    // Drops the undone steps, which no longer fit the changed tree. With three steps and one
    // undone, the third is replaced by the new one. A failed change returns earlier and so keeps
    // what can be redone.
    m_steps.resize(m_applied);
    m_steps.push_back(std::move(step));
    ++m_applied;
    return true;
}

bool ChangeSet::Add(const ArchiveChange& change, Step& step, std::string& error)
{
    ChangeNode* target = MakeFolders(change.path, step, error);
    if (!target)
        return false;
    std::vector<PackItem> items(change.sources.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ScanSource(change.sources[i], items[i], error))
            return false;
        if (Level(target) + Height(items[i]) > ArchiveFormat::kMaxDepth) {
            error = "Folders nested deeper than 10 levels: " + change.sources[i];
            return false;
        }
    }
    // Into `folder`: a name there (ignoring case) is replaced (a file) or
    // added to (a folder); anything else is new.
    const std::function<bool(ChangeNode&, const PackItem&)> merge = [&](ChangeNode& folder, const PackItem& item) {
        ChangeNode* existing = Child(folder, FoldedCase(item.name));
        if (existing && existing->isFolder != item.isFolder) {
            error = (existing->isFolder ? "A folder of that name is in the archive: "
                                        : "A file of that name is in the archive: ") +
                    ArchivePathOf(*existing);
            return false;
        }
        if (!existing) {
            if (item.isFolder && SecondTopFolder(folder, nullptr, Utf8Path(item.source), error))
                return false;
            existing = NewNode(&folder, item.name, item.isFolder);
            existing->addedFrom = item.isFolder ? item.source : fs::path();
            Do(step, Operation::Flag(Operation::Kind::Live, existing, true));
        }
        if (!item.isFolder) {
            Do(step, Operation::Data(existing, item));
            Do(step, Operation::Flag(Operation::Kind::Changed, existing, true));
            return true;
        }
        for (const PackItem& child : item.items) {
            if (!merge(*existing, child))
                return false;
        }
        return true;
    };
    for (const PackItem& item : items) {
        if (!merge(*target, item))
            return false;
    }
    return true;
}

// Walks `path` like Lookup but makes the folders that are missing. If it fails further down, those
// made so far stay recorded in `step` for Apply to take back.
ChangeNode* ChangeSet::MakeFolders(const std::string& path, Step& step, std::string& error)
{
    ChangeNode* folder = &m_top;
    std::string shown;
    for (const std::string& component : PathComponents(path)) {
        shown += '\\' + component;
        std::string name;
        ChangeNode* next = Utf8ToCp1252(component, name) ? Child(*folder, FoldedCase(name)) : nullptr;
        if (next && !next->isFolder) {
            error = "Not a folder in the archive: " + shown;
            return nullptr;
        }
        if (!next) {
            if (!CheckedArchiveName(component, NativePath(shown), name, error) ||
                SecondTopFolder(*folder, nullptr, shown, error))
                return nullptr;
            if (Level(folder) + 1 > ArchiveFormat::kMaxDepth) {
                error = "Folders nested deeper than 10 levels: " + shown;
                return nullptr;
            }
            next = NewNode(folder, name, true);
            Do(step, Operation::Flag(Operation::Kind::Live, next, true));
            Do(step, Operation::Flag(Operation::Kind::Changed, next, true));
        }
        folder = next;
    }
    return folder;
}

bool ChangeSet::Replace(const ArchiveChange& change, Step& step, std::string& error)
{
    ChangeNode* file = Lookup(change.path, error);
    if (!file)
        return false;
    // This also turns away the top, which Lookup returns for an empty path.
    if (file->isFolder) {
        error = "Not a file in the archive: " + change.path;
        return false;
    }
    if (change.sources.size() != 1) {
        error = "Replace takes one file";
        return false;
    }
    PackItem item;
    if (!ScanSource(change.sources[0], item, error))
        return false;
    if (item.isFolder) {
        error = "Not a file: " + change.sources[0];
        return false;
    }
    // Only the data change; the node keeps its name and place whatever the source file is called.
    Do(step, Operation::Data(file, item));
    Do(step, Operation::Flag(Operation::Kind::Changed, file, true));
    return true;
}

bool ChangeSet::Delete(const ArchiveChange& change, Step& step, std::string& error)
{
    ChangeNode* node = LookupItem(change.path, error);
    if (!node)
        return false;
    // One flag is enough for a whole folder: its contents keep their own flags but are out of
    // reach, since lookups and size counts do not enter a folder that is not live. Undo brings
    // everything back at once.
    Do(step, Operation::Flag(Operation::Kind::Live, node, false));
    return true;
}

namespace {

// The folder `parentPath` names, and the archive's form of `utf8Name`, once
// checked; false with `error` set otherwise.
bool NewPlace(ChangeNode* parent, const std::string& parentPath, const std::string& utf8Name,
              const std::string& shownPath, std::string& name, std::string& error)
{
    // A null parent means Lookup failed and has set `error`; it falls through to the return below,
    // which keeps that message.
    if (parent && !parent->isFolder) {
        error = "Not a folder in the archive: " + parentPath;
        return false;
    }
    return parent && CheckedArchiveName(utf8Name, NativePath(shownPath), name, error);
}

}  // namespace

// Both renames and moves: `change.to` is the full new path, whose parent folder must exist
// already.
bool ChangeSet::Rename(const ArchiveChange& change, Step& step, std::string& error)
{
    ChangeNode* node = LookupItem(change.path, error);
    if (!node)
        return false;
    std::string parentPath, utf8Name, name;
    SplitLast(change.to, parentPath, utf8Name);
    ChangeNode* parent = Lookup(parentPath, error);
    if (!NewPlace(parent, parentPath, utf8Name, change.to, name, error))
        return false;
    const ChangeNode* there = Child(*parent, FoldedCase(name));
    // Finding the node itself is allowed, so a name can change in case only, as from a.txt to
    // A.TXT.
    if (there && there != node) {
        error = "Exists already in the archive: " + ArchivePathOf(*there);
        return false;
    }
    if (node->isFolder && parent != node->parent && SecondTopFolder(*parent, node, change.to, error))
        return false;
    // Climbs from the new parent to the top. Meeting the node on the way means the target is the
    // folder itself or lies inside it, and the move would cut that tree off from the top.
    for (const ChangeNode* p = parent; p; p = p->parent) {
        if (p == node) {
            error = "A folder cannot move into itself: " + change.to;
            return false;
        }
    }
    if (Level(parent) + Height(*node) > ArchiveFormat::kMaxDepth) {
        error = "Folders nested deeper than 10 levels: " + change.to;
        return false;
    }
    Operation place;
    place.kind = Operation::Kind::Place;
    place.node = node;
    place.parent = parent;
    place.name = name;
    if (parent == node->parent) {
        // A new name keeps the item's place in its listing.
        const auto& list = node->isFolder ? parent->folders : parent->files;
        place.position = static_cast<std::size_t>(std::find(list.begin(), list.end(), node) - list.begin());
    } else {
        // An item moved to another folder goes to the end of its listing.
        place.position = (node->isFolder ? parent->folders : parent->files).size();
    }
    Do(step, std::move(place));
    Do(step, Operation::Flag(Operation::Kind::Changed, node, true));
    return true;
}

// Unlike MakeFolders, makes just the last folder of the path: its parent must exist, and a name
// already taken there is an error.
bool ChangeSet::MakeFolder(const ArchiveChange& change, Step& step, std::string& error)
{
    std::string parentPath, utf8Name, name;
    SplitLast(change.path, parentPath, utf8Name);
    ChangeNode* parent = Lookup(parentPath, error);
    if (!NewPlace(parent, parentPath, utf8Name, change.path, name, error))
        return false;
    if (const ChangeNode* there = Child(*parent, FoldedCase(name))) {
        error = "Exists already in the archive: " + ArchivePathOf(*there);
        return false;
    }
    if (SecondTopFolder(*parent, nullptr, change.path, error))
        return false;
    if (Level(parent) + 1 > ArchiveFormat::kMaxDepth) {
        error = "Folders nested deeper than 10 levels: " + change.path;
        return false;
    }
    ChangeNode* folder = NewNode(parent, name, true);
    Do(step, Operation::Flag(Operation::Kind::Live, folder, true));
    Do(step, Operation::Flag(Operation::Kind::Changed, folder, true));
    return true;
}

// Counts one record for each live item, one to end each listing, and the data of the files. A
// top-level folder with one file of 100 bytes takes four records and 100 bytes: two for the items
// and two listing ends.
std::uint64_t NewArchiveSize(const ChangeNode& top)
{
    std::uint64_t size = ArchiveFormat::kRecordSize;  // the listing's end
    for (const ChangeNode* file : top.files) {
        if (file->live)
            size += ArchiveFormat::kRecordSize + file->data.size;
    }
    for (const ChangeNode* folder : top.folders) {
        if (folder->live)
            size += ArchiveFormat::kRecordSize + NewArchiveSize(*folder);
    }
    return size;
}
