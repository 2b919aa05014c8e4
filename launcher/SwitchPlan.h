#pragma once
// The two rename plans that switch the Veridane modification on and off in
// the game folder, kept as tables of steps, and the runner that carries one
// out. The runner knows no window: it asks for the "Disable Hunter Seeker"
// box, renames and reports through the functions it is given.
//
// A step that moves one of the game's five files away (to its backup or to
// the modification's name) is paired with the later step that puts a file
// back under that name. The pair runs only when the putting back can work,
// so no plan leaves the game without one of its files; a pair that cannot
// work is left as it is and shows the messages its steps show on failure.
#include <functional>
#include <string>
#include <vector>

// When a step runs, by the state of the "Disable Hunter Seeker" box.
enum class HsCondition { Always, NotChecked, Checked };

struct SwitchStep {
    const char* from;
    const char* to;
    HsCondition runsWhen;
    // Shown when the rename fails; nullptr for a silent step.
    const char* failureMessage;
};

// The game's own files, in the order of the table of file groups.
const std::vector<std::string>& GameFileNames();

// Switch on: back up the game's files, move the modification's files in.
const std::vector<SwitchStep>& SwitchOnPlan();
// Switch off: store each modification file back, restore each backup.
const std::vector<SwitchStep>& SwitchOffPlan();

struct SwitchEnvironment {
    // Renames a bare name to another in the game folder; 0 on success.
    std::function<int(const std::string& from, const std::string& to)> rename;
    // Whether the box is checked; asked once for each run of conditional
    // steps with the same condition (twice per plan).
    std::function<bool()> hsChecked;
    // Whether renaming `from` to `to` can work once `vacated` has moved
    // away: `from` is there exactly once and nothing else holds `to`.
    std::function<bool(const std::string& from, const std::string& to, const std::string& vacated)> canRename;
    // Shows a failure and returns once the user has dismissed it.
    std::function<void(const std::string& text)> showMessage;
};

// The index of the step of `plan` that puts a file back under the name that
// step `away` moves away: the first later step renaming to that name whose
// condition is the same or Always. -1 when `away` moves no game file away.
int PutBackStep(const std::vector<SwitchStep>& plan, std::size_t away);

// Runs every step of `plan` in order. A failed step shows its message, if it
// has one, and the plan goes on; nothing is undone or retried. A pair held
// back because its putting back cannot work shows the messages of its steps
// where they come in the plan, as if both had failed.
void RunSwitchPlan(const std::vector<SwitchStep>& plan, const SwitchEnvironment& environment);
