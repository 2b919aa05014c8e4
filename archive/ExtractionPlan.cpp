#include "ExtractionPlan.h"

#include <algorithm>
#include <deque>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveFile.h"
#include "ArchiveReader.h"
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

// What the walk knows of a directory it plans into: the names its steps
// have taken so far, each as a directory (true) or a file (false). A
// directory the plan makes starts empty; the target is taken to start empty,
// which changes nothing (see WalkFolder).
using Occupied = std::unordered_map<std::string, bool>;

// Plans the folder-by-folder walk. The walk decides as it goes whether a
// directory will be made: in a directory the job makes itself, a name is
// taken only by the steps before it, so the plan knows. That matters because
// the sub-folders of a folder found by name are visited once per walk, at
// its first directory actually made.
class PlanBuilder {
public:
    PlanBuilder(const CArchiveFile& archive, const ExtractionSelection& selection, ExtractionPlan& plan)
        : m_archive(archive), m_plan(plan)
    {
        // Views into the archive's folders and the selection, which outlive the plan's making.
        std::vector<std::string_view> names;
        for (const CArchiveFolder* folder : archive.GetFolderIndex().FirstFolders())
            names.push_back(folder->NameBytes());
        names.insert(names.end(), selection.folders.begin(), selection.folders.end());
        MatchComponents(names);
        FindFilesByName(selection.files);
    }

    // The directory `folderName` in the target, its files, and, depth first,
    // the sub-folders of the first folder of each name. A walk of its own:
    // folders an earlier selected folder visited are visited again.
    void ExtractFolderTree(const std::string& folderName)
    {
        std::unordered_set<const CArchiveFolder*> visited;
        std::deque<Frame> frames;  // a deque keeps references to frames valid as it grows
        WalkFolder(folderName, ExtractionStep::kInTarget, m_targetOccupied, visited, frames);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.next == frame.subFolders->size()) {
                frames.pop_back();
                continue;
            }
            const CArchiveFolder* sub = (*frame.subFolders)[frame.next++];
            WalkFolder(sub->GetName(), frame.directory, frame.occupied, visited, frames);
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
        m_plan.files += 1;
        m_plan.bytes += entry.GetSize();
        m_readableBytes += Readable(entry);
        m_plan.steps.push_back(std::move(step));
    }

    // The plan writes more than kRepeatFactor times the archive's files or
    // the bytes it holds.
    bool Repeats() const
    {
        const std::uint64_t entries = m_archive.GetEntries().size();
        if (m_plan.files > kRepeatFactor * entries)
            return true;
        // A closed archive has no size; its files fail to be read anyway.
        return m_archiveSize >= 0 && m_readableBytes > kRepeatFactor * static_cast<std::uint64_t>(m_archiveSize);
    }

private:
    // The bytes of `entry` that lie inside the archive: a damaged size that
    // claims more counts only what can be read (its reading fails anyway).
    std::uint64_t Readable(const CArchiveEntry& entry) const
    {
        if (m_archiveSize < 0)
            return entry.GetSize();
        const auto size = static_cast<std::uint64_t>(m_archiveSize);
        return entry.GetOffset() >= size ? 0 : std::min<std::uint64_t>(entry.GetSize(), size - entry.GetOffset());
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
        Occupied occupied;
        const std::vector<CArchiveFolder*>* subFolders;
        std::size_t next = 0;
    };

    // Plans the directory `folderName` inside `directory` (whose names are
    // `occupied`) and its files; when the directory will be made and the
    // walk has sub-folders to visit in it, pushes a frame for them.
    void WalkFolder(const std::string& folderName, std::int64_t directory, Occupied& occupied,
                    std::unordered_set<const CArchiveFolder*>& visited, std::deque<Frame>& frames)
    {
        ExtractionStep step;
        step.directory = directory;
        step.name = folderName;
        if (!IsSingleComponentName(folderName)) {
            step.kind = ExtractionStep::Kind::FolderNameUnusable;
            m_plan.steps.push_back(std::move(step));
            return;
        }
        step.kind = ExtractionStep::Kind::MakeDirectory;
        m_plan.steps.push_back(std::move(step));
        ++m_plan.directories;
        // A name taken by an earlier step makes the job's mkdir fail; then
        // nothing below it is planned, and the folder is not visited here.
        // (In the target, a name taken before the job fails the same way at
        // run time; as it ends the walk of that selected folder, no later
        // step depends on it.)
        if (!occupied.emplace(folderName, true).second)
            return;
        const auto made = static_cast<std::int64_t>(m_plan.steps.size() - 1);
        const CArchiveFolder* first = m_archive.FindFolder(folderName);
        const bool visits = first && visited.insert(first).second && !first->m_subFolders.empty();
        if (!visits) {
            ExtractFolderFiles(folderName, made, nullptr);
            return;
        }
        Frame frame{made, {}, &first->m_subFolders, 0};
        ExtractFolderFiles(folderName, made, &frame.occupied);
        frames.push_back(std::move(frame));
    }

    // One step for every entry that passes IsEntryInFolder with `folderName`,
    // into `directory`; their names join `occupied`, when the walk goes on
    // in that directory (a file over a directory fails, so that name stays a
    // directory's).
    void ExtractFolderFiles(const std::string& folderName, std::int64_t directory, Occupied* occupied)
    {
        const FolderFiles& files = FilesOf(folderName);
        if (!files.entries || files.entries->empty())
            return;
        if (occupied) {
            for (const std::uint32_t position : *files.entries) {
                const CArchiveEntry& entry = m_archive.GetEntries()[position];
                const std::string& name = entry.GetName();
                if (IsSingleComponentName(name))
                    occupied->emplace(name, false);
            }
        }
        ExtractionStep step;
        step.kind = ExtractionStep::Kind::WriteFiles;
        step.directory = directory;
        step.name = folderName;
        step.entries = files.entries;
        m_plan.files += files.entries->size();
        m_plan.bytes += files.bytes;
        m_readableBytes += files.readable;
        m_plan.steps.push_back(std::move(step));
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
    const FolderFiles& FilesOf(const std::string& folderName)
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
    std::int64_t m_archiveSize = ArchiveReader(m_archive.GetStream()).Size();
    std::uint64_t m_readableBytes = 0;
    Occupied m_targetOccupied;
    Components m_components;
    std::unordered_map<std::string_view, FolderFiles> m_filesOf;  // every name the walk can meet
    std::unordered_map<std::string, std::int64_t> m_fileNamed;  // key: ASCII lower case
};

}  // namespace

ExtractionPlan PlanExtraction(const CArchiveFile& archive, const ExtractionSelection& selection)
{
    ExtractionPlan plan;
    PlanBuilder builder(archive, selection, plan);
    for (const std::string& folder : selection.folders)
        builder.ExtractFolderTree(folder);
    for (const std::string& file : selection.files)
        builder.ExtractFileByName(file);
    plan.archiveEntries = archive.GetEntries().size();
    if (!selection.allowRepeats && builder.Repeats()) {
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
