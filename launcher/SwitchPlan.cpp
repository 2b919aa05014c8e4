#include "SwitchPlan.h"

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

void RunSwitchPlan(const std::vector<SwitchStep>& plan, const SwitchEnvironment& environment)
{
    HsCondition previous = HsCondition::Always;
    bool checked = false;
    for (const SwitchStep& step : plan) {
        // The box is read afresh where a run of steps with a new condition
        // begins; the steps of one run share that reading.
        if (step.runsWhen != HsCondition::Always && step.runsWhen != previous)
            checked = environment.hsChecked();
        previous = step.runsWhen;
        if (step.runsWhen == HsCondition::NotChecked && checked)
            continue;
        if (step.runsWhen == HsCondition::Checked && !checked)
            continue;
        if (environment.rename(step.from, step.to) != 0 && step.failureMessage)
            environment.showMessage(step.failureMessage);
    }
}
