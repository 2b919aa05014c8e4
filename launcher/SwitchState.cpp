/*
 * Judges from file names alone which groups are switched on, and puts the result into words.
 * ReadSwitchState lists the folder once and checks each row of kGroups against that one list;
 * DescribeSwitchState only formats what it found.
 */
#include "SwitchState.h"

#include "FolderHandle.h"
#include "SwitchPlan.h"

namespace {

struct FileGroup {
    const char* gameFile;
    const char* backup;
    const char* modification;
};

// The rules group's modification file depends on the box and is read apart.
const FileGroup kGroups[] = {
    {"Theme.ini", "oldtheme.ini", "vdtheme.ini"}, {"rules.ini", "oldrules.ini", nullptr},
    {"ai.ini", "oldai.ini", "vdai.ini"},          {"art.ini", "oldart.ini", "vdart.ini"},
    {"title.pcx", "oldtitle.pcx", "vdtitle.pcx"},
};

} // namespace

SwitchState ReadSwitchState(const FolderHandle& folder)
{
    SwitchState state;
    std::vector<std::string> names;
    if (folder.List(names))
        return state;
    auto exists = [&names](const char* name) { return !MatchesIgnoringCase(names, name).empty(); };
    for (const FileGroup& group : kGroups) {
        bool on = exists(group.gameFile) && exists(group.backup);
        if (group.modification) {
            on = on && !exists(group.modification);
        } else {
            const bool ordinaryIn = !exists("vdrules.ini");
            const bool hunterSeekerIn = !exists("vdhsrules.ini");
            // True when exactly one version is missing: with both there, or both gone, the group
            // is off. With only vdhsrules.ini gone, hunterSeekerIn is true and that version is in
            // use.
            on = on && ordinaryIn != hunterSeekerIn;
            state.hunterSeekerDisabled = on && hunterSeekerIn;
        }
        if (on)
            state.groupsOn.emplace_back(group.gameFile);
    }
    // The total comes from GameFileNames, so it has to list as many groups as kGroups.
    state.allOn = state.groupsOn.size() == GameFileNames().size();
    return state;
}

std::string DescribeSwitchState(const SwitchState& state)
{
    if (state.allOn)
        return "Veridane is on";
    if (state.groupsOn.empty())
        return "Veridane is off";
    std::string text = "Veridane is partly on: ";
    for (std::size_t i = 0; i < state.groupsOn.size(); ++i)
        text += (i ? ", " : "") + state.groupsOn[i];
    return text;
}
