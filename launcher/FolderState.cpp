/*
 * Works out from the names in a folder whether each file group is on, off, half-way or stuck, and
 * puts the result into words. ReadFolderState lists the folder, StateOfNames judges each row of
 * the fixed table by which names are present, and a second pass compares file identities and may
 * overrule that verdict. A backup means the game's file was moved aside; an absent modification
 * file is taken as moved in. TakeAsOn comes afterwards, with a caller's list of moved files, for
 * the case names cannot settle.
 */
#include "FolderState.h"

#include <algorithm>
#include <cstring>

#include "FolderHandle.h"

namespace {

// "A and B", "A, B and C".
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    // The first name gets no separator and the last gets " and ", so for three names i = 1 adds ",
    // B" and i = 2 adds " and C". Testing i == 0 first lets a single name stand alone.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// Several spellings of one name end the work first, since it is then unclear which file is meant.
// Otherwise presence decides: game file and backup with one version absent is on; the game file
// without a backup is off; a backup without the game file is half-way; neither of them is off
// while a version is still there, and stuck when none is.
GroupState ReadGroup(const FileGroup& group, const std::vector<std::string>& names)
{
    GroupState state;
    // Keeps a pointer to the row, so `group` has to outlive the state; the rows of FileGroups()
    // do.
    state.group = &group;
    // The order matters: the reasons below cut this list by position, with the backup at index 1
    // and the versions from index 2.
    std::vector<const char*> groupNames = {group.gameFile, group.backup, group.modification};
    if (group.hsModification)
        groupNames.push_back(group.hsModification);
    for (const char* name : groupNames) {
        std::vector<std::string> spellings = MatchesIgnoringCase(names, name);
        if (spellings.size() > 1) {
            // In one order whatever order the folder lists them in.
            std::sort(spellings.begin(), spellings.end());
            state.status = GroupStatus::Stuck;
            state.stuck = StuckKind::Spellings;
            state.reason = JoinNames(spellings) + (spellings.size() == 2 ? " both exist" : " all exist");
            return state;
        }
    }
    // A null name, in a group without a second version, counts as not found.
    auto found = [&names](const char* name) { return name && !MatchesIgnoringCase(names, name).empty(); };
    state.gameFileFound = found(group.gameFile);
    state.backupFound = found(group.backup);
    state.modificationFound = found(group.modification);
    state.hsModificationFound = found(group.hsModification);

    // The modification's file is "there" when no version has been moved in;
    // for the rules group a version is in place when exactly one is absent.
    bool versionIn = !state.modificationFound;
    bool noVersionLeft = !state.modificationFound;
    if (group.hsModification) {
        versionIn = state.modificationFound != state.hsModificationFound;
        noVersionLeft = !state.modificationFound && !state.hsModificationFound;
        // The absent version is the one in use: vdrules.ini present and vdhsrules.ini gone means
        // HunterSeekerDisabled.
        if (versionIn)
            state.version = state.modificationFound ? RulesVersion::HunterSeekerDisabled : RulesVersion::Ordinary;
    }
    // With a single version this is simply "its file is there". With two, both must be: neither
    // flag is set when both are found.
    const bool allVersionsThere = !versionIn && !noVersionLeft;

    if (state.gameFileFound && state.backupFound) {
        if (versionIn) {
            state.status = GroupStatus::On;
        } else {
            state.status = GroupStatus::Stuck;
            // Missing can arise here only in the group with two versions, because a single absent
            // version already counts as moved in. Four names and both versions gone give
            // "vdrules.ini and vdhsrules.ini are both missing".
            state.stuck = allVersionsThere ? StuckKind::AllPresent : StuckKind::Missing;
            std::vector<std::string> all(groupNames.begin(), groupNames.end());
            state.reason = allVersionsThere ? JoinNames(all) + " all exist"
                                            : JoinNames(std::vector<std::string>(all.begin() + 2, all.end())) +
                                                  (all.size() > 3 ? " are both missing" : " is missing");
        }
    } else if (state.gameFileFound) {
        state.status = GroupStatus::Off;
        // Names cannot tell whether this file is the game's own, with the modification's file
        // lost, or the modification's, moved in where the game had none. The flag leaves that to
        // TakeAsOn.
        state.standsAlone = versionIn;
    } else if (state.backupFound) {
        state.status = GroupStatus::Partly;
    } else if (!noVersionLeft) {
        state.status = GroupStatus::Off;
    } else {
        state.status = GroupStatus::Stuck;
        state.stuck = StuckKind::Missing;
        std::vector<std::string> missing(groupNames.begin(), groupNames.end());
        // Drops the backup from the list, so the Theme.ini group reads "Theme.ini and vdtheme.ini
        // are missing".
        missing.erase(missing.begin() + 1);
        state.reason = JoinNames(missing) + " are missing";
    }
    return state;
}

// Two of the group's names that are one file: a move between them was cut
// after its link and before its unlink. The game file's name is the one to
// keep (where a recorded plan says otherwise, it is finished before this).
void FindSecondName(const FolderHandle& folder, const std::vector<std::string>& names, GroupState& state)
{
    const FileGroup& group = *state.group;
    std::vector<std::string> present;
    // The game file comes first so that it becomes the kept name of any pair it belongs to.
    for (const char* name : {group.gameFile, group.backup, group.modification, group.hsModification}) {
        if (!name)
            continue;
        const std::vector<std::string> matches = MatchesIgnoringCase(names, name);
        if (matches.size() == 1)
            present.push_back(matches.front());
    }
    for (std::size_t i = 0; i < present.size(); ++i) {
        EntryInfo first;
        // An entry that cannot be examined is passed over and leaves the verdict by names
        // standing.
        if (folder.Stat(present[i], first))
            continue;
        for (std::size_t j = i + 1; j < present.size(); ++j) {
            EntryInfo second;
            if (folder.Stat(present[j], second) || first.device != second.device || first.inode != second.inode)
                continue;
            // present[0] is the game file's when it exists.
            state.status = GroupStatus::Stuck;
            state.stuck = StuckKind::TwoNames;
            state.keptName = present[i];
            state.secondName = present[j];
            state.reason = present[i] + " and " + present[j] + " are two names of one file";
            return;
        }
    }
}

}  // namespace

// Each row gives the game file, its backup, the modification's file and a second version or null.
// The table is built on the first call and never changes, which keeps the pointers in GroupState
// valid; its order is also the order of FolderState's groups.
const std::vector<FileGroup>& FileGroups()
{
    static const std::vector<FileGroup> groups = {
        {"Theme.ini", "oldtheme.ini", "vdtheme.ini", nullptr},
        {"rules.ini", "oldrules.ini", "vdrules.ini", "vdhsrules.ini"},
        {"title.pcx", "oldtitle.pcx", "vdtitle.pcx", nullptr},
        {"ai.ini", "oldai.ini", "vdai.ini", nullptr},
        {"art.ini", "oldart.ini", "vdart.ini", nullptr},
    };
    return groups;
}

// A half-way or stuck group makes both this and AllOff false, so neither is the opposite of the
// other.
bool FolderState::AllOn() const
{
    for (const GroupState& group : groups)
        if (group.status != GroupStatus::On)
            return false;
    return true;
}

bool FolderState::AllOff() const
{
    for (const GroupState& group : groups)
        if (group.status != GroupStatus::Off)
            return false;
    return true;
}

FolderState StateOfNames(const std::vector<std::string>& names, bool readOnly)
{
    FolderState state;
    state.readOnly = readOnly;
    for (const FileGroup& group : FileGroups())
        state.groups.push_back(ReadGroup(group, names));
    return state;
}

// Changes both sides: a group that is named and stands alone becomes on, and `movedIn` shrinks to
// those groups. Given ai.ini and art.ini with only ai.ini standing alone, ai.ini turns on and is
// the one name left. Names must have the table's exact spelling.
void FolderState::TakeAsOn(std::vector<std::string>& movedIn)
{
    std::vector<std::string> kept;
    for (GroupState& group : groups) {
        const bool named = std::find(movedIn.begin(), movedIn.end(), group.group->gameFile) != movedIn.end();
        if (named && group.standsAlone) {
            group.status = GroupStatus::On;
            kept.emplace_back(group.group->gameFile);
        }
    }
    movedIn = std::move(kept);
}

FolderState ReadFolderState(const FolderHandle& folder)
{
    std::vector<std::string> names;
    if (const int error = folder.List(names)) {
        // The empty list serves only to get one entry per group with its pointer set. The verdicts
        // it yields would claim missing files, so each is overwritten below.
        FolderState state = StateOfNames({});
        for (GroupState& group : state.groups) {
            group.status = GroupStatus::Stuck;
            group.stuck = StuckKind::Unreadable;
            group.reason = std::string("the folder cannot be read (") + std::strerror(error) + ")";
        }
        return state;
    }
    FolderState state = StateOfNames(names, folder.ReadOnly());
    // A group with several spellings keeps that reason; the others are compared, even those that
    // look on or off.
    for (GroupState& group : state.groups)
        if (group.stuck != StuckKind::Spellings)
            FindSecondName(folder, names, group);
    return state;
}

const char* DescribeGroupStatus(GroupStatus status)
{
    switch (status) {
    case GroupStatus::Off:
        return "off";
    case GroupStatus::On:
        return "on";
    case GroupStatus::Partly:
        return "half-way";
    case GroupStatus::Stuck:
        break;
    }
    return "cannot switch";
}

std::string DescribeFolderState(const FolderState& state, const std::string& folder)
{
    if (state.AllOn())
        return "Veridane is on in " + folder + (state.readOnly ? "; the folder is read-only" : "");
    std::vector<std::string> on;
    // Collects the trailing clauses, each starting with "; ", so they can follow either sentence
    // below.
    std::string stuck;
    for (const GroupState& group : state.groups) {
        if (group.status == GroupStatus::On)
            on.emplace_back(group.group->gameFile);
        else if (group.status == GroupStatus::Partly)
            on.push_back(std::string(group.group->gameFile) + " (half-way)");
        else if (group.status == GroupStatus::Stuck)
            stuck += std::string("; ") + group.group->gameFile + " cannot switch: " + group.reason;
    }
    if (state.readOnly)
        stuck += "; the folder is read-only";
    // Half-way groups are in `on` too, so a single one already makes the text say partly on.
    // Theme.ini on and art.ini half-way end it with "Theme.ini, art.ini (half-way)".
    if (on.empty())
        return "Veridane is off in " + folder + stuck;
    std::string text = "Veridane is partly on in " + folder + ": ";
    for (std::size_t i = 0; i < on.size(); ++i)
        text += (i ? ", " : "") + on[i];
    return text + stuck;
}
