#include "ExtractionPlan.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "AsciiCase.h"
#include "NativeFile.h"

namespace {

using Positions = std::vector<std::uint32_t>;
using SharedPositions = std::shared_ptr<const Positions>;

// The distinct last path components of the archive's entries (from the last
// backslash, included), each with the positions of its entries.
struct Components {
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<Positions>> entries;  // ascending
};

Components CollectComponents(const CArchiveFile& archive)
{
    Components components;
    // Keyed by what follows the backslash, viewed in the folders' own names.
    std::unordered_map<std::string_view, std::size_t> idOf;
    const CArchiveFolder* lastFolder = nullptr;
    bool haveLast = false;
    std::size_t lastId = 0;
    std::uint32_t position = 0;
    for (const CArchiveEntry& entry : archive.GetEntries()) {
        // Entries of one listing follow each other in the same folder, and a
        // path's last component is its folder's name: no path is built.
        const CArchiveFolder* folder = entry.GetFolder();
        if (!haveLast || folder != lastFolder) {
            haveLast = true;
            lastFolder = folder;
            if (folder) {
                // A name holding a backslash (damaged bytes) ends the path
                // with what follows its last one.
                std::string_view last = folder->NameBytes();
                if (const std::size_t backslash = last.rfind('\\'); backslash != std::string_view::npos)
                    last.remove_prefix(backslash + 1);
                const auto [it, added] = idOf.emplace(last, components.texts.size());
                if (added) {
                    components.texts.push_back("\\" + std::string(last));
                    components.entries.push_back(std::make_shared<Positions>());
                }
                lastId = it->second;
            }
        }
        if (folder)
            components.entries[lastId]->push_back(position);
        ++position;
    }
    return components;
}

// Plans the folder-by-folder walk. The walk decides as it goes whether a
// directory will be made: in a directory the job makes itself, a name is
// taken only by the steps before it, so the plan knows. That matters because
// the sub-folders of a folder found by name are visited once per walk, at
// its first directory actually made. The names a directory holds are not
// copied: its files are those of its folder name, and a sub-folder's name
// is looked up among them (FileNamedIn).
class PlanBuilder {
public:
    PlanBuilder(const CArchiveFile& archive, const ExtractionSelection& selection, ExtractionPlan& plan)
        : m_archive(archive), m_plan(plan), m_bounded(!selection.allowRepeats)
    {
        if (selection.exact) {
            CollectOwnFiles();
        } else {
            // Views into the archive's folders and the selection, which outlive the plan's making.
            std::vector<std::string_view> names;
            for (const CArchiveFolder* folder : archive.GetFolderIndex().FirstFolders())
                names.push_back(folder->NameBytes());
            names.insert(names.end(), selection.folders.begin(), selection.folders.end());
            MatchComponents(names);
            IndexFileNamesOfFolders();
        }
        FindFilesByName(selection.files);
    }

    // A bound was passed (and the walk has stopped).
    bool Stopped() const { return m_plan.passed != ExtractionPlan::Bound::None; }

    // The directory `folderName` in the target, its files, and, depth first,
    // the sub-folders of the first folder of each name. A walk of its own:
    // folders an earlier selected folder visited are visited again.
    void ExtractFolderTree(const std::string& folderName)
    {
        std::unordered_set<const CArchiveFolder*> visited;
        std::vector<Frame> frames;
        WalkFolder(folderName, ExtractionStep::kInTarget, nullptr, m_targetMade, visited, frames);
        while (!frames.empty() && !Stopped()) {
            Frame& frame = frames.back();
            if (frame.next == frame.subFolders->size()) {
                frames.pop_back();
                continue;
            }
            const CArchiveFolder* sub = (*frame.subFolders)[frame.next++];
            if (m_bounded && frames.size() > kMaxPlanDepth) {
                m_plan.passed = ExtractionPlan::Bound::Depth;
                return;
            }
            // The frame is copied out: WalkFolder may add one and move the others.
            const std::int64_t directory = frame.directory;
            const std::string_view holder = frame.folderName;
            Made& made = *frame.made;
            WalkFolder(sub->NameBytes(), directory, &holder, made, visited, frames);
        }
    }

    // The first folder named `folderName` in the target, with its own files
    // and, depth first, its own sub-folders.
    void ExtractExactTree(const std::string& folderName)
    {
        const CArchiveFolder* first = m_archive.FindFolder(folderName);
        std::vector<ExactFrame> frames;
        ExactFolder(folderName, first, ExtractionStep::kInTarget, m_targetMade, frames);
        while (!frames.empty() && !Stopped()) {
            ExactFrame& frame = frames.back();
            if (frame.next == frame.folder->m_subFolders.size()) {
                frames.pop_back();
                continue;
            }
            const CArchiveFolder* sub = frame.folder->m_subFolders[frame.next++];
            const std::int64_t directory = frame.directory;
            Made& made = *frame.made;
            ExactFolder(sub->NameBytes(), sub, directory, made, frames);
        }
    }

    // The first entry named `name` ignoring ASCII case, into the target.
    void ExtractFileByName(const std::string& name)
    {
        ExtractionStep step;
        step.directory = ExtractionStep::kInTarget;
        const std::int64_t position = m_fileNamed.at(AsciiLower(name));
        if (position < 0) {
            step.kind = ExtractionStep::Kind::FileNotFound;
            step.name = name;
            m_plan.steps.push_back(std::move(step));
            return;
        }
        const CArchiveEntry& entry = m_archive.GetEntries()[static_cast<std::size_t>(position)];
        step.kind = ExtractionStep::Kind::WriteFiles;
        step.name = entry.GetName();
        step.entries = std::make_shared<const Positions>(1, static_cast<std::uint32_t>(position));
        Count(1, entry.GetSize(), Readable(entry));
        m_plan.steps.push_back(std::move(step));
    }

private:
    // The names of the directories a directory of the plan has made so far
    // (views into the archive's folders and the selection).
    using Made = std::unordered_set<std::string_view>;

    // The bytes of `entry` that lie inside the archive: a damaged size that
    // claims more counts only what can be read (its reading fails anyway).
    std::uint64_t Readable(const CArchiveEntry& entry) const
    {
        if (m_archiveSize < 0)
            return entry.GetSize();
        const auto size = static_cast<std::uint64_t>(m_archiveSize);
        return entry.GetOffset() >= size ? 0 : std::min<std::uint64_t>(entry.GetSize(), size - entry.GetOffset());
    }

    // Adds files to the figures; past a bound, the walk stops.
    void Count(std::uint64_t files, std::uint64_t bytes, std::uint64_t readable)
    {
        m_plan.files += files;
        m_plan.bytes += bytes;
        m_readableBytes += readable;
        if (!m_bounded)
            return;
        const std::uint64_t entries = m_archive.GetEntries().size();
        if (m_plan.files > kRepeatFactor * entries)
            m_plan.passed = ExtractionPlan::Bound::Files;
        // A closed archive has no size; its files fail to be read anyway.
        else if (m_archiveSize >= 0 && m_readableBytes > kRepeatFactor * static_cast<std::uint64_t>(m_archiveSize))
            m_plan.passed = ExtractionPlan::Bound::Bytes;
    }

    // The files of one folder name: the components holding the name, and,
    // once asked for, their entries (ascending) and bytes.
    struct FolderFiles {
        std::vector<std::size_t> components;
        SharedPositions entries;
        std::uint64_t bytes = 0;
        std::uint64_t readable = 0;  // of those bytes, the ones the archive holds
    };

    // A directory the walk has made and still has sub-folders to visit in.
    struct Frame {
        std::int64_t directory;
        std::string_view folderName;  // whose files the directory holds
        std::unique_ptr<Made> made;   // kept in place while the frames move
        const std::vector<CArchiveFolder*>* subFolders;
        std::size_t next = 0;
    };
    struct ExactFrame {
        std::int64_t directory;
        const CArchiveFolder* folder;
        std::unique_ptr<Made> made;
        std::size_t next = 0;
    };

    // Plans the directory `folderName` inside `directory` (which holds the
    // files of `holder`, none for the target, and the directories `made`)
    // and its files; when the directory will be made and the walk has
    // sub-folders to visit in it, pushes a frame for them.
    void WalkFolder(std::string_view folderName, std::int64_t directory, const std::string_view* holder, Made& made,
                    std::unordered_set<const CArchiveFolder*>& visited, std::vector<Frame>& frames)
    {
        const std::int64_t step =
            MakeDirectory(folderName, directory, holder ? !FileNamedIn(folderName, *holder) : true, made);
        if (step < 0)
            return;
        const CArchiveFolder* first = m_archive.FindFolder(folderName);
        ExtractFolderFiles(folderName, step);
        if (first && visited.insert(first).second && !first->m_subFolders.empty())
            frames.push_back(Frame{step, first->NameBytes(), std::make_unique<Made>(), &first->m_subFolders, 0});
    }

    void ExactFolder(std::string_view folderName, const CArchiveFolder* folder, std::int64_t directory, Made& made,
                     std::vector<ExactFrame>& frames)
    {
        // Own files come before sub-folders, so a file of a sub-folder's name takes it.
        const bool free = !(folder && folder->m_pParent && OwnFileNamed(folder->m_pParent, folderName));
        const std::int64_t step = MakeDirectory(folderName, directory, free, made);
        if (step < 0 || !folder)
            return;
        const auto own = m_ownFiles.find(folder);
        if (own != m_ownFiles.end()) {
            ExtractionStep files;
            files.kind = ExtractionStep::Kind::WriteFiles;
            files.directory = step;
            files.name = std::string(folderName);
            files.entries = own->second;
            std::uint64_t bytes = 0;
            std::uint64_t readable = 0;
            for (const std::uint32_t position : *own->second) {
                bytes += m_archive.GetEntries()[position].GetSize();
                readable += Readable(m_archive.GetEntries()[position]);
            }
            Count(own->second->size(), bytes, readable);
            m_plan.steps.push_back(std::move(files));
        }
        if (!folder->m_subFolders.empty())
            frames.push_back(ExactFrame{step, folder, std::make_unique<Made>(), 0});
    }

    // The step that makes `folderName` in `directory`, or -1 when the plan
    // goes no further below it: a name that is no single path component, or
    // one taken there already (by a directory in `made`, or a file when not
    // `free`), whose mkdir the job will see fail. `folderName` views the
    // archive or the selection, which outlive the walk.
    std::int64_t MakeDirectory(std::string_view folderName, std::int64_t directory, bool free, Made& made)
    {
        ExtractionStep step;
        step.directory = directory;
        step.name = std::string(folderName);
        if (!IsSingleComponentName(step.name)) {
            step.kind = ExtractionStep::Kind::FolderNameUnusable;
            m_plan.steps.push_back(std::move(step));
            return -1;
        }
        step.kind = ExtractionStep::Kind::MakeDirectory;
        m_plan.steps.push_back(std::move(step));
        ++m_plan.directories;
        // (In the target, a name taken before the job fails the same way at
        // run time; as it ends the walk of that selected folder, no later
        // step depends on it.)
        if (!free || !made.insert(folderName).second)
            return -1;
        return static_cast<std::int64_t>(m_plan.steps.size() - 1);
    }

    // One step for every entry that passes IsEntryInFolder with `folderName`,
    // into `directory`.
    void ExtractFolderFiles(std::string_view folderName, std::int64_t directory)
    {
        const FolderFiles& files = FilesOf(folderName);
        if (!files.entries || files.entries->empty())
            return;
        ExtractionStep step;
        step.kind = ExtractionStep::Kind::WriteFiles;
        step.directory = directory;
        step.name = std::string(folderName);
        step.entries = files.entries;
        Count(files.entries->size(), files.bytes, files.readable);
        m_plan.steps.push_back(std::move(step));
    }

    // Whether the files of the folder name `holder` hold one named `name`:
    // an entry of that name in a component that holds `holder`.
    bool FileNamedIn(std::string_view name, std::string_view holder) const
    {
        const auto found = m_componentsWithFile.find(name);
        if (found == m_componentsWithFile.end())
            return false;
        for (const std::size_t id : found->second) {
            const std::string_view text = m_components.texts[id];
            if (text.find(holder) != std::string_view::npos)
                return true;
        }
        return false;
    }

    bool OwnFileNamed(const CArchiveFolder* folder, std::string_view name) const
    {
        const auto own = m_ownFiles.find(folder);
        if (own == m_ownFiles.end())
            return false;
        return std::any_of(own->second->begin(), own->second->end(), [&](std::uint32_t position) {
            return m_archive.GetEntries()[position].NameBytes() == name;
        });
    }

    // The components holding an entry whose name is also a folder's: only
    // such a file can take a sub-folder's name.
    void IndexFileNamesOfFolders()
    {
        for (std::size_t id = 0; id < m_components.texts.size(); ++id) {
            for (const std::uint32_t position : *m_components.entries[id]) {
                const std::string_view name = m_archive.GetEntries()[position].NameBytes();
                if (!m_archive.FindFolder(name))
                    continue;
                std::vector<std::size_t>& ids = m_componentsWithFile[name];
                if (ids.empty() || ids.back() != id)
                    ids.push_back(id);
            }
        }
    }

    // Each folder's own entries, in reading order.
    void CollectOwnFiles()
    {
        std::uint32_t position = 0;
        const CArchiveFolder* last = nullptr;
        std::shared_ptr<Positions>* into = nullptr;
        for (const CArchiveEntry& entry : m_archive.GetEntries()) {
            const CArchiveFolder* folder = entry.GetFolder();
            if (folder && (!into || folder != last)) {
                auto& slot = m_ownFilesBuilt[folder];
                if (!slot)
                    slot = std::make_shared<Positions>();
                into = &slot;
                last = folder;
            }
            if (folder)
                (*into)->push_back(position);
            ++position;
        }
        for (auto& [folder, positions] : m_ownFilesBuilt)
            m_ownFiles.emplace(folder, std::move(positions));
        m_ownFilesBuilt.clear();
    }

    // For each name the walk can visit (every folder name, every selected
    // one): the components that hold it. Each substring of each distinct
    // component, of a length some name has, is looked up among the names:
    // never each name in each path.
    void MatchComponents(const std::vector<std::string_view>& names)
    {
        m_components = CollectComponents(m_archive);
        std::set<std::size_t> lengths;
        for (const std::string_view name : names) {
            m_filesOf.emplace(name, FolderFiles());
            lengths.insert(name.size());
        }
        for (std::size_t id = 0; id < m_components.texts.size(); ++id) {
            const std::string_view text = m_components.texts[id];
            for (const std::size_t length : lengths) {
                if (length > text.size())
                    break;
                // The empty name occurs in every component, once.
                const std::size_t starts = length == 0 ? 1 : text.size() - length + 1;
                for (std::size_t at = 0; at < starts; ++at) {
                    const auto found = m_filesOf.find(text.substr(at, length));
                    if (found == m_filesOf.end())
                        continue;
                    std::vector<std::size_t>& holding = found->second.components;
                    if (holding.empty() || holding.back() != id)
                        holding.push_back(id);
                }
            }
        }
    }

    // The entries in `folderName`, made once per name and shared by every
    // step that writes them: a name held by one component shares that
    // component's positions.
    const FolderFiles& FilesOf(std::string_view folderName)
    {
        static const FolderFiles kNone;
        const auto found = m_filesOf.find(folderName);
        if (found == m_filesOf.end())
            return kNone;  // every name the walk meets was matched; this is only a guard
        FolderFiles& files = found->second;
        if (files.entries || files.components.empty())
            return files;
        if (files.components.size() == 1) {
            files.entries = m_components.entries[files.components.front()];
        } else {
            auto positions = std::make_shared<Positions>();
            for (const std::size_t id : files.components) {
                const Positions& more = *m_components.entries[id];
                positions->insert(positions->end(), more.begin(), more.end());
            }
            std::sort(positions->begin(), positions->end());
            files.entries = std::move(positions);
        }
        for (const std::uint32_t position : *files.entries) {
            files.bytes += m_archive.GetEntries()[position].GetSize();
            files.readable += Readable(m_archive.GetEntries()[position]);
        }
        return files;
    }

    // One pass over the entries for all file names asked for.
    void FindFilesByName(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            m_fileNamed.emplace(AsciiLower(name), -1);
        std::size_t left = m_fileNamed.size();
        std::int64_t position = 0;
        for (const CArchiveEntry& entry : m_archive.GetEntries()) {
            if (left == 0)
                break;
            const auto found = m_fileNamed.find(AsciiLower(entry.GetName()));
            if (found != m_fileNamed.end() && found->second < 0) {
                found->second = position;
                --left;
            }
            ++position;
        }
    }

    const CArchiveFile& m_archive;
    ExtractionPlan& m_plan;
    const bool m_bounded;  // the walk stops at the first bound passed
    std::int64_t m_archiveSize = m_archive.GetSource() ? m_archive.GetSource()->Size() : -1;
    std::uint64_t m_readableBytes = 0;
    Made m_targetMade;
    Components m_components;
    std::unordered_map<std::string_view, std::vector<std::size_t>> m_componentsWithFile;
    std::unordered_map<const CArchiveFolder*, std::shared_ptr<Positions>> m_ownFilesBuilt;
    std::unordered_map<const CArchiveFolder*, SharedPositions> m_ownFiles;  // exact selections
    std::unordered_map<std::string_view, FolderFiles> m_filesOf;  // every name the walk can meet
    std::unordered_map<std::string, std::int64_t> m_fileNamed;  // key: ASCII lower case
};

}  // namespace

ExtractionPlan PlanExtraction(const CArchiveFile& archive, const ExtractionSelection& selection)
{
    ExtractionPlan plan;
    plan.archiveEntries = archive.GetEntries().size();
    PlanBuilder builder(archive, selection, plan);
    for (const std::string& folder : selection.folders) {
        if (builder.Stopped())
            break;
        if (selection.exact)
            builder.ExtractExactTree(folder);
        else
            builder.ExtractFolderTree(folder);
    }
    for (const std::string& file : selection.files) {
        if (builder.Stopped())
            break;
        builder.ExtractFileByName(file);
    }
    if (builder.Stopped()) {
        plan.repeats = true;
        std::vector<ExtractionStep>().swap(plan.steps);
    }
    return plan;
}

bool IsSingleComponentName(const std::string& name)
{
    const bool single =
        !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
    return single && SystemHoldsName(name);
}

bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName)
{
    // The path's last component lies in its last part, \ and the name of the
    // entry's own folder; the rest of the path need not be built.
    const CArchiveFolder* folder = entry.GetFolder();
    if (!folder)
        return false;
    char lastPart[1 + CArchiveFolder::kMaxName] = {'\\'};
    const std::string_view name = folder->NameBytes();
    name.copy(lastPart + 1, name.size());
    const std::string_view part(lastPart, 1 + name.size());
    return part.find(folderName, part.rfind('\\')) != std::string_view::npos;
}
