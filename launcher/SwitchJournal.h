#pragma once
// Switching with the record (SwitchRecord.h) as a journal: a plan is written
// to the record before its first rename and marked done after its last, and
// a plan found not done (the launcher was killed in between) is carried to
// its end, or, where a rename of it cannot be made, taken back, group by
// group. The record then tells what the folder's names cannot: that a game
// file standing alone is Veridane's, and whether a file changed since it was
// put in place.
//
// Knows no window; renames go through the FolderRenamer given. Costs the
// renames, a look at each name concerned, and reading the files stamped.
#include <functional>
#include <string>
#include <vector>

#include "FolderState.h"
#include "SwitchPlan.h"
#include "SwitchRecord.h"

class FolderHandle;
class FolderRenamer;

// Saves the record; false with the reason in `error` when it cannot.
using RecordSaver = std::function<bool(const SwitchRecord& record, std::string& error)>;

// Carries out `plan` (switching on when `switchOn`) and keeps `record`
// up to date through `save`: the plan first, then its outcome. When the plan
// cannot be recorded nothing is renamed and the one message says why.
// Returns the messages to show (RunSwitchPlan's).
std::vector<std::string> RunRecordedPlan(const SwitchPlan& plan, bool switchOn, const FolderHandle& folder,
                                         const FolderRenamer& renamer, SwitchRecord& record, const RecordSaver& save);

// What a start found of a plan not marked done.
struct Recovery {
    bool found = false;  // there was such a plan
    bool switchOn = true;
    // Game files of the groups finished, of those taken back (a rename of
    // theirs could not be made), and of those whose names matched no step
    // of the plan and were left as they are.
    std::vector<std::string> finished, takenBack, leftAlone;
};

// Finishes the record's plan when it is not done, and marks it done.
Recovery RecoverPlan(const FolderHandle& folder, const FolderRenamer& renamer, SwitchRecord& record,
                     const RecordSaver& save);

// The folder's state read with the record: a game file standing alone that
// the record says Veridane put where the game had none is on.
FolderState ReadStateWithRecord(const FolderHandle& folder, const SwitchRecord& record);

// Files of a switch-off plan that changed since switching on, by the record:
// game files about to be stored as Veridane's (`changed`, with their groups)
// and backups about to be put back (`changedBackups`).
struct Changes {
    std::vector<std::size_t> changed;  // indexes into the plan's groups
    std::vector<std::string> changedBackups;
    bool Any() const { return !changed.empty() || !changedBackups.empty(); }
};
Changes FindChanges(const SwitchPlan& offPlan, const FolderHandle& folder, const SwitchRecord& record);

// Two names of one file left by a cut move, where no recorded plan said
// more: the second name goes. Returns the game files of the groups repaired.
std::vector<std::string> RepairSecondNames(const FolderState& state, const FolderRenamer& renamer);
