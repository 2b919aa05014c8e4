#include "SwitchPlan.h"

#include <cerrno>
#include <cstring>

#include "AsciiCase.h"

namespace {

const char* ChosenModification(const FileGroup& group, bool hsChecked)
{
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
        if (state.readOnly) {
            plan.groups.push_back(CannotSwitch(group, message, "the folder is read-only"));
            continue;
        }
        GroupPlan groupPlan;
        groupPlan.group = group.group;
        groupPlan.message = message;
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

std::vector<std::string> RunSwitchPlan(const SwitchPlan& plan, const RenameFunction& rename)
{
    std::vector<std::string> messages;
    for (const GroupPlan& group : plan.groups) {
        if (!group.reason.empty()) {
            messages.push_back(group.message + "\n" + group.reason);
            continue;
        }
        for (std::size_t i = 0; i < group.renames.size(); ++i) {
            const Rename& step = group.renames[i];
            const int error = rename(step.from, step.to);
            if (error == 0)
                continue;
            // The first move is taken back, so the group does not stay
            // half-way; when that fails too the state shows it half-way.
            if (i > 0)
                rename(group.renames[0].to, group.renames[0].from);
            messages.push_back(group.message + "\n" + RenameFailureReason(error, step));
            break;
        }
    }
    return messages;
}
