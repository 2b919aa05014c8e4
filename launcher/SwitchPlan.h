#pragma once
// The plans that switch the Veridane modification on and off, made from the
// folder's state (FolderState.h), and the runner that carries one out. The
// runner knows no window: it renames through the function it is given and
// returns the messages to show.
//
// A plan touches only the groups that have something to do: switching on,
// the groups that are off or half-way; switching off, those that are on or
// half-way. Each group's renames are the described steps: on, the game's
// file to its backup and at once the modification's file into its place;
// off, the game file back to the modification's name and at once the backup
// back into place. A group whose game file never existed has only the
// modification's move. A group that cannot switch keeps its files and gets
// its message with the reason on a second line.
// Switching on, a group that cannot switch for another reason than a
// missing modification file blocks the whole plan: nothing is renamed.
#include <functional>
#include <string>
#include <vector>

#include "FolderState.h"

struct Rename {
    std::string from;
    std::string to;
};

struct GroupPlan {
    const FileGroup* group = nullptr;
    // The moves to make, in order: at most two, the second putting a file
    // back under the name the first vacated.
    std::vector<Rename> renames;
    // The group's message ("Error renaming file vdai.ini!"), shown when it
    // cannot switch or one of its renames fails.
    std::string message;
    // Not empty: the group cannot switch, for this reason, and has no renames.
    std::string reason;
    // Switching on where the game has no such file: the one rename moves the
    // modification's file in, and the game file will stand alone.
    bool movesInAlone = false;
    // Switching on, the group cannot switch for a reason other than a
    // missing modification file (names in two spellings, all names present,
    // two names of one file, a folder that cannot be read or changed): the
    // whole plan renames nothing.
    bool blocks = false;
};

struct SwitchPlan {
    // The groups with something to do or to say, in the order theme, rules,
    // title, ai, art.
    std::vector<GroupPlan> groups;
    bool NothingToDo() const { return groups.empty(); }
    // A group blocks the plan (above).
    bool Blocked() const;
};

// Switch on with the rules version the "Disable Hunter Seeker" box chooses.
// The rules switch only while both versions are there, so that the folder
// tells afterwards which one is in place.
SwitchPlan PlanSwitchOn(const FolderState& state, bool hsChecked);
// Switch off. The rules file goes back under the name of the version in
// place; the box only names the message of a rules group that cannot tell.
SwitchPlan PlanSwitchOff(const FolderState& state, bool hsChecked);

// Renames `from` to `to` in the game folder; 0 or an errno value.
using RenameFunction = std::function<int(const std::string& from, const std::string& to)>;

// Makes every rename of `plan`, group after group, and then returns the
// messages to show, in plan order: each is the group's message and a reason
// line. When a group's second rename fails, its first is undone at once, so
// the group is whole again or, should that fail too, one rename from whole.
// `switched`, when given, gets for each group of the plan whether all its
// renames were made. A blocked plan renames nothing and gives one message
// naming each group that blocks it, and why.
std::vector<std::string> RunSwitchPlan(const SwitchPlan& plan, const RenameFunction& rename,
                                       std::vector<bool>* switched = nullptr);

// Switching off a group whose game file changed since switching on, and that
// the player keeps as the game's: the game file stays, and the game's earlier
// file goes from its backup name to `datedBackup` instead of back in place
// (a game that never had the file has no backup: nothing is renamed).
void KeepAsGameFile(GroupPlan& group, const std::string& datedBackup);

// A free name for the game's earlier file kept aside on `date`
// ("oldrules.ini" on "2026-12-17" gives "oldrules-2026-12-17.ini", then
// "oldrules-2026-12-17-2.ini" while that is taken among `names`).
std::string DatedBackupName(const std::string& backup, const std::string& date, const std::vector<std::string>& names);

// Why a rename failed, in words: "vdai.ini is missing", "oldai.ini already
// exists", "the folder is read-only", or the system's text.
std::string RenameFailureReason(int error, const Rename& rename);
