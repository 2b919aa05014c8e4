#pragma once
// The two rename plans that switch the Veridane modification on and off in
// the game folder, kept as tables of steps, and the runner that carries one
// out. The runner knows no window: it asks for the "Disable Hunter Seeker"
// box, renames and reports through the functions it is given.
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
    // Shows a failure and returns once the user has dismissed it.
    std::function<void(const std::string& text)> showMessage;
};

// Runs every step of `plan` in order. A failed step shows its message, if it
// has one, and the plan goes on; nothing is undone or retried.
void RunSwitchPlan(const std::vector<SwitchStep>& plan, const SwitchEnvironment& environment);
