#pragma once
// What the game folder itself says about the switch, read at start and after
// every plan: which file groups are in the switched-on arrangement.
#include <string>
#include <vector>

class FolderHandle;

struct SwitchState {
    // The game files of the groups that are switched on, in the order of the
    // table of file groups ("Theme.ini", "rules.ini", ...).
    std::vector<std::string> groupsOn;
    // Every one of the five groups is switched on.
    bool allOn = false;
    // The rules group is on with "vdhsrules.ini" moved in (the rules with
    // the Hunter Seeker disabled) rather than "vdrules.ini".
    bool hunterSeekerDisabled = false;
};

// A group is on when its game file and its backup exist and its
// modification file does not, each name matched ignoring case. The rules
// group is on when exactly one of its two modification files is missing:
// that one is the version in use. A folder that cannot be read is all off.
SwitchState ReadSwitchState(const FolderHandle& folder);

// "Veridane is on", "Veridane is off" or "Veridane is partly on: " and the
// game files of the groups that are on ("Theme.ini, art.ini").
std::string DescribeSwitchState(const SwitchState& state);
