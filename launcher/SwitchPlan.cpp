/*
 * Turns a FolderState into a list of renames per file group, and later carries that list out
 * through a rename function handed in. The two planners only read the state and touch no file; a
 * group that cannot switch enters the plan with a reason and no renames, so RunSwitchPlan can
 * report it in its turn. KeepAsGameFile edits a planned group between planning and running, and
 * RenameFailureReason puts the error number of a failed rename into words.
 */
#include "SwitchPlan.h"

#include <cerrno>
#include <cstring>

#include "AsciiCase.h"
#include "FolderHandle.h"

namespace {

const char* ChosenModification(const FileGroup& group, bool hsChecked)
{
    // A group with only one version has a null hsModification, so a ticked box falls through to
    // its ordinary file.
    return hsChecked && group.hsModification ? group.hsModification : group.modification;
}

const char* ModificationInPlace(const GroupState& state, bool hsChecked)
{
    if (state.version == RulesVersion::Ordinary)
        return state.group->modification;
    if (state.version == RulesVersion::HunterSeekerDisabled)
        return state.group->hsModification;
    return ChosenModification(*state.group, hsChecked);
}

bool Found(const GroupState& state, const char* modification)
{
    // Compares pointers, not text: `modification` must be one of the two pointers the group itself
    // holds. An equal string stored elsewhere would be taken for hsModification.
    return modification == state.group->modification ? state.modificationFound : state.hsModificationFound;
}

GroupPlan CannotSwitch(const GroupState& state, std::string message, std::string reason)
{
    GroupPlan plan;
    plan.group = state.group;
    plan.message = std::move(message);
    plan.reason = std::move(reason);
    return plan;
}

}  // namespace

SwitchPlan PlanSwitchOn(const FolderState& state, bool hsChecked)
{
    SwitchPlan plan;
    for (const GroupState& group : state.groups) {
        if (group.status == GroupStatus::On)
            continue;
        const char* modification = ChosenModification(*group.group, hsChecked);
        const std::string message = std::string("Error renaming file ") + modification + "!";
        if (group.status == GroupStatus::Stuck) {
            plan.groups.push_back(CannotSwitch(group, message, group.reason));
            // A missing file stops only its own group; another cause stops the whole plan through
            // Blocked.
            plan.groups.back().blocks = group.stuck != StuckKind::Missing;
            continue;
        }
        if (!Found(group, modification)) {
            plan.groups.push_back(CannotSwitch(group, message, std::string(modification) + " is missing"));
            continue;
        }
        // The rules version in place is told by the one "vd" file absent:
        // with the other missing too, the folder could not say which to
        // store back.
        const char* other =
            modification == group.group->modification ? group.group->hsModification : group.group->modification;
        if (other && !Found(group, other)) {
            plan.groups.push_back(CannotSwitch(
                group, message, std::string(other) + " is missing, and without it the rules in place cannot be told"));
            continue;
        }
        // Tested after the missing files, so in a read-only folder a group whose file is missing
        // is given that reason and does not block.
        if (state.readOnly) {
            plan.groups.push_back(CannotSwitch(group, message, "the folder is read-only"));
            plan.groups.back().blocks = true;
            continue;
        }
        GroupPlan groupPlan;
        groupPlan.group = group.group;
        groupPlan.message = message;
        // An off group with its game file gets two moves, such as rules.ini to oldrules.ini, then
        // vdrules.ini to rules.ini. The second needs the name the first frees, so the order
        // matters. A half-way group has its first move behind it and gets only the second.
        if (group.status == GroupStatus::Off && group.gameFileFound)
            groupPlan.renames.push_back({group.group->gameFile, group.group->backup});
        groupPlan.movesInAlone = group.status == GroupStatus::Off && !group.gameFileFound;
        groupPlan.renames.push_back({modification, group.group->gameFile});
        plan.groups.push_back(std::move(groupPlan));
    }
    return plan;
}

SwitchPlan PlanSwitchOff(const FolderState& state, bool hsChecked)
{
    SwitchPlan plan;
    for (const GroupState& group : state.groups) {
        if (group.status == GroupStatus::Off)
            continue;
        const char* modification = ModificationInPlace(group, hsChecked);
        // The messages name the game's file in lower case ("theme.ini").
        const std::string message =
            "Error renaming file " + AsciiLower(group.group->gameFile) + " to " + modification + "!";
        if (group.status == GroupStatus::Stuck) {
            plan.groups.push_back(CannotSwitch(group, message, group.reason));
            continue;
        }
        if (state.readOnly) {
            plan.groups.push_back(CannotSwitch(group, message, "the folder is read-only"));
            continue;
        }
        GroupPlan groupPlan;
        groupPlan.group = group.group;
        groupPlan.message = message;
        // An on group first gives up its name, rules.ini to vdrules.ini, and only then takes
        // oldrules.ini back. Half-way, the name is already free and the backup's move stands
        // alone.
        if (group.status == GroupStatus::On)
            groupPlan.renames.push_back({group.group->gameFile, modification});
        if (group.backupFound)
            groupPlan.renames.push_back({group.group->backup, group.group->gameFile});
        plan.groups.push_back(std::move(groupPlan));
    }
    return plan;
}

std::string RenameFailureReason(int error, const Rename& rename)
{
    switch (error) {
    case ENOENT:
        return rename.from + " is missing";
    case EEXIST:
        return rename.to + " already exists";
#ifdef ENOTUNIQ
    case ENOTUNIQ:
        return rename.from + " exists in several spellings";
#endif
    case EROFS:
    case EACCES:
        return "the folder is read-only";
    default:
        return std::strerror(error);
    }
}

bool SwitchPlan::Blocked() const
{
    for (const GroupPlan& group : groups)
        if (group.blocks)
            return true;
    return false;
}

std::vector<std::string> RunSwitchPlan(const SwitchPlan& plan, const RenameFunction& rename,
                                       std::vector<bool>* switched)
{
    // Sized before the blocked return, so the caller finds one false per group even when nothing
    // runs.
    if (switched)
        switched->assign(plan.groups.size(), false);
    std::vector<std::string> messages;
    if (plan.Blocked()) {
        std::string text = "Veridane cannot be switched on, so nothing was renamed:";
        bool readOnly = false;
        for (const GroupPlan& group : plan.groups) {
            if (!group.blocks)
                continue;
            // Must match the reason PlanSwitchOn gives word for word. It concerns the folder and
            // not one group, so it is said once, at the end.
            if (group.reason == "the folder is read-only")
                readOnly = true;
            else
                text += std::string("\n") + group.group->gameFile + " cannot switch: " + group.reason;
        }
        if (readOnly)
            text += "\nthe folder is read-only";
        messages.push_back(text);
        return messages;
    }
    for (std::size_t g = 0; g < plan.groups.size(); ++g) {
        const GroupPlan& group = plan.groups[g];
        if (!group.reason.empty()) {
            messages.push_back(group.message + "\n" + group.reason);
            continue;
        }
        bool whole = true;
        for (std::size_t i = 0; i < group.renames.size(); ++i) {
            const Rename& step = group.renames[i];
            // Zero means the move was made. A failure ends this group's moves only; the outer loop
            // goes on with the next group.
            const int error = rename(step.from, step.to);
            if (error == 0)
                continue;
            // The first move is taken back, so the group does not stay
            // half-way; when that fails too the state shows it half-way.
            if (i > 0)
                rename(group.renames[0].to, group.renames[0].from);
            messages.push_back(group.message + "\n" + RenameFailureReason(error, step));
            whole = false;
            break;
        }
        if (switched)
            (*switched)[g] = whole;
    }
    return messages;
}

void KeepAsGameFile(GroupPlan& group, const std::string& datedBackup)
{
    // Looked up before the list is cleared, as the backup's move is what shows that there is a
    // file to set aside.
    bool backedUp = false;
    for (const Rename& step : group.renames)
        backedUp = backedUp || step.from == group.group->backup;
    group.renames.clear();
    // A game that never had the file keeps the changed one and nothing else.
    if (backedUp)
        group.renames.push_back({group.group->backup, datedBackup});
}

std::string DatedBackupName(const std::string& backup, const std::string& date, const std::vector<std::string>& names)
{
    // For oldrules.ini the dot is at 8, giving the stem "oldrules" and the extension ".ini". With
    // no dot, substr takes the whole name as the stem.
    const std::size_t dot = backup.rfind('.');
    const std::string stem = backup.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : backup.substr(dot);
    // Each n gives a new name and `names` is finite, so the loop ends. A name that differs only in
    // case counts as taken.
    for (int n = 1;; ++n) {
        const std::string name = stem + "-" + date + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
        if (MatchesIgnoringCase(names, name).empty())
            return name;
    }
}
