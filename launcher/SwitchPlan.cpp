#include "SwitchPlan.h"

#include <algorithm>

const std::vector<std::string>& GameFileNames()
{
    static const std::vector<std::string> names = {"Theme.ini", "rules.ini", "ai.ini", "art.ini", "title.pcx"};
    return names;
}

const std::vector<SwitchStep>& SwitchOnPlan()
{
    using C = HsCondition;
    static const std::vector<SwitchStep> plan = {
        {"Theme.ini", "oldtheme.ini", C::Always, nullptr},
        {"vdtheme.ini", "Theme.ini", C::Always, "Error renaming file vdtheme.ini!"},
        {"art.ini", "oldart.ini", C::Always, nullptr},
        {"ai.ini", "oldai.ini", C::Always, nullptr},
        {"title.pcx", "oldtitle.pcx", C::Always, nullptr},
        {"rules.ini", "oldrules.ini", C::NotChecked, nullptr},
        {"vdrules.ini", "rules.ini", C::NotChecked, "Error renaming file vdrules.ini!"},
        {"rules.ini", "oldrules.ini", C::Checked, nullptr},
        {"vdhsrules.ini", "rules.ini", C::Checked, "Error renaming file vdhsrules.ini!"},
        {"vdtitle.pcx", "title.pcx", C::Always, "Error renaming file vdtitle.pcx!"},
        {"vdai.ini", "ai.ini", C::Always, "Error renaming file vdai.ini!"},
        {"vdart.ini", "art.ini", C::Always, "Error renaming file vdart.ini!"},
    };
    return plan;
}

const std::vector<SwitchStep>& SwitchOffPlan()
{
    using C = HsCondition;
    static const std::vector<SwitchStep> plan = {
        {"Theme.ini", "vdtheme.ini", C::Always, "Error renaming file theme.ini to vdtheme.ini!"},
        {"oldtheme.ini", "Theme.ini", C::Always, nullptr},
        {"rules.ini", "vdrules.ini", C::NotChecked, "Error renaming file rules.ini to vdrules.ini!"},
        {"rules.ini", "vdhsrules.ini", C::Checked, "Error renaming file rules.ini to vdhsrules.ini!"},
        {"oldrules.ini", "rules.ini", C::Always, nullptr},
        {"title.pcx", "vdtitle.pcx", C::Always, "Error renaming file title.pcx to vdtitle.pcx!"},
        {"oldtitle.pcx", "title.pcx", C::Always, nullptr},
        {"ai.ini", "vdai.ini", C::Always, "Error renaming file ai.ini to vdai.ini!"},
        {"oldai.ini", "ai.ini", C::Always, nullptr},
        {"art.ini", "vdart.ini", C::Always, "Error renaming file art.ini to vdart.ini!"},
        {"oldart.ini", "art.ini", C::Always, nullptr},
    };
    return plan;
}

int PutBackStep(const std::vector<SwitchStep>& plan, std::size_t away)
{
    const SwitchStep& step = plan[away];
    const std::vector<std::string>& game = GameFileNames();
    if (std::find(game.begin(), game.end(), step.from) == game.end())
        return -1;
    for (std::size_t i = away + 1; i < plan.size(); ++i) {
        const SwitchStep& later = plan[i];
        if (std::string(later.to) == step.from &&
            (later.runsWhen == HsCondition::Always || later.runsWhen == step.runsWhen))
            return static_cast<int>(i);
    }
    return -1;
}

void RunSwitchPlan(const std::vector<SwitchStep>& plan, const SwitchEnvironment& environment)
{
    HsCondition previous = HsCondition::Always;
    bool checked = false;
    std::vector<bool> heldBack(plan.size(), false);
    auto fail = [&environment](const SwitchStep& step) {
        if (step.failureMessage)
            environment.showMessage(step.failureMessage);
    };
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const SwitchStep& step = plan[i];
        // The box is read afresh where a run of steps with a new condition
        // begins; the steps of one run share that reading.
        if (step.runsWhen != HsCondition::Always && step.runsWhen != previous)
            checked = environment.hsChecked();
        previous = step.runsWhen;
        if (step.runsWhen == HsCondition::NotChecked && checked)
            continue;
        if (step.runsWhen == HsCondition::Checked && !checked)
            continue;
        if (heldBack[i]) {
            fail(step);
            continue;
        }
        const int putBack = PutBackStep(plan, i);
        if (putBack >= 0 && !environment.canRename(plan[putBack].from, plan[putBack].to, step.from)) {
            heldBack[static_cast<std::size_t>(putBack)] = true;
            fail(step);
            continue;
        }
        if (environment.rename(step.from, step.to) != 0)
            fail(step);
    }
}
