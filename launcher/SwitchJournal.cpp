/*
 * Runs switch plans under a saved record and brings interrupted ones to a settled state.
 * RunRecordedPlan stamps the files, saves the plan, renames, then saves the outcome; that order
 * lets RecoverPlan trust that a plan not done describes the names to expect. Recovery stores no
 * step counter: FinishGroup compares the names in the folder with those PresenceAfter predicts for
 * each number of steps. The stamps taken before the renames later serve FindChanges, and the
 * caller's SwitchRecord is updated in place throughout.
 */
#include "SwitchJournal.h"

#include <map>

#include "FolderHandle.h"
#include "FolderRenamer.h"

namespace {

// Stamps the entry the group's name `name` resolves to, recorded under
// `recordedName`; an unreadable file leaves the stamp without a hash, which
// later compares as unknown rather than changed.
FileStamp StampAs(const FolderHandle& folder, const std::string& name, const std::string& recordedName)
{
    FileStamp stamp;
    const std::string entry = folder.Find(name);
    // When no entry answers to the name, the stamp carries nothing but `recordedName`.
    if (!entry.empty())
        StampFile(folder, entry, stamp);
    stamp.name = recordedName;
    return stamp;
}

RecordedGroup RecordGroup(const GroupPlan& group, bool switchOn, const FolderHandle& folder)
{
    RecordedGroup recorded;
    recorded.gameFile = group.group->gameFile;
    recorded.renames = group.renames;
    // Switching off puts nothing new in place, so `after` stays empty and only the renames are
    // recorded.
    if (!switchOn || group.renames.empty())
        return recorded;
    GroupRecord& after = recorded.after;
    after.gameFile = group.group->gameFile;
    // The last rename brings the new file in. It is stamped while still under its old name, but
    // recorded under the game file's name, which it bears once the switch is made.
    after.modification = group.renames.back().from;
    after.placed = StampAs(folder, after.modification, after.gameFile);
    after.hadGameFile = !group.movesInAlone;
    if (after.hadGameFile) {
        // The game's file is still under its own name, or already under
        // the backup name when the group was half-way.
        const bool backsUp = group.renames.size() > 1;
        after.movedAway = StampAs(folder, backsUp ? group.group->gameFile : group.group->backup, group.group->backup);
    }
    return recorded;
}

enum class Outcome { Finished, TakenBack, LeftAlone };

// Which names of `renames` exist after the first `steps` of them, starting
// from each name a step moves away first.
std::map<std::string, bool> PresenceAfter(const std::vector<Rename>& renames, std::size_t steps)
{
    std::map<std::string, bool> presence;
    for (const Rename& step : renames) {
        // emplace keeps the first entry, so a name that is first moved away and later filled
        // starts as present. For A to B, then C to A: at 0 steps A and C exist, after 1 step B and
        // C, after 2 steps A and B.
        presence.emplace(step.from, true);
        presence.emplace(step.to, false);
    }
    for (std::size_t i = 0; i < steps; ++i) {
        presence[renames[i].from] = false;
        presence[renames[i].to] = true;
    }
    return presence;
}

// Carries the group's renames to the end from wherever the folder shows
// them to be, or takes back those made when one cannot be made.
Outcome FinishGroup(const FolderHandle& folder, const FolderRenamer& renamer, const std::vector<Rename>& renames)
{
    std::vector<std::string> names;
    if (folder.List(names))
        return Outcome::LeftAlone;
    std::map<std::string, bool> observed;
    for (const auto& entry : PresenceAfter(renames, 0)) {
        // Two spellings of one name leave it open which file a step meant, so the group is not
        // touched.
        const std::size_t matches = MatchesIgnoringCase(names, entry.first).size();
        if (matches > 1)
            return Outcome::LeftAlone;
        observed[entry.first] = matches == 1;
    }
    // One more than the number of renames stands for "no step matches"; renames.size() itself
    // means that all were made.
    std::size_t done = renames.size() + 1;
    for (std::size_t k = 0; k <= renames.size() && done > renames.size(); ++k) {
        std::map<std::string, bool> expected = PresenceAfter(renames, k);
        if (observed == expected) {
            done = k;
            break;
        }
        // Cut between the link and the unlink of step k: both names stand
        // for one file, and the old one goes.
        if (k == renames.size() || expected[renames[k].to])
            continue;
        // A cut can only show where the target was free before the step. For A to B, then C to A,
        // a cut in either step leaves all three names present, so the names alone do not tell them
        // apart; a non-zero result from RemoveSecondName for one step lets the search go on to the
        // next.
        expected[renames[k].to] = true;
        if (observed == expected && renamer.RemoveSecondName(renames[k].from, renames[k].to) == 0)
            done = k + 1;
    }
    if (done > renames.size())
        return Outcome::LeftAlone;
    // When all steps were already made, this loop has nothing to do and the group counts as
    // finished.
    for (std::size_t j = done; j < renames.size(); ++j) {
        if (renamer.Rename(renames[j].from, renames[j].to) == 0)
            continue;
        // Undone from the last step made back to the first, including steps from before the
        // interruption. After A to B and C to A, the name A must be emptied again before B can
        // return to it. When the very first step fails there is nothing to undo.
        for (std::size_t i = j; i-- > 0;)
            if (renamer.Rename(renames[i].to, renames[i].from) != 0)
                return Outcome::LeftAlone;
        return Outcome::TakenBack;
    }
    return Outcome::Finished;
}

}  // namespace

std::vector<std::string> RunRecordedPlan(const SwitchPlan& plan, bool switchOn, const FolderHandle& folder,
                                         const FolderRenamer& renamer, SwitchRecord& record, const RecordSaver& save)
{
    const RenameFunction rename = [&renamer](const std::string& from, const std::string& to) {
        return renamer.Rename(from, to);
    };
    // A blocked plan goes straight to RunSwitchPlan and leaves the record and its saved copy as
    // they are.
    if (plan.Blocked())
        return RunSwitchPlan(plan, rename);

    RecordedPlan recorded;
    recorded.switchOn = switchOn;
    recorded.done = false;
    // Maps a recorded group to its place in the plan, since groups with a reason are left out. If
    // group 1 of 0, 1 and 2 has one, this holds 0 and 2.
    std::vector<std::size_t> planIndex;
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        if (!plan.groups[i].reason.empty())
            continue;
        // Stamps must be taken here, before any rename, because RecordGroup looks the files up
        // under the names they have now.
        recorded.groups.push_back(RecordGroup(plan.groups[i], switchOn, folder));
        planIndex.push_back(i);
    }
    std::string error;
    if (!recorded.groups.empty()) {
        record.folder = folder.path();
        record.plan = recorded;
        // Nothing may be renamed until this save succeeds; a launcher killed midway would
        // otherwise leave no plan to recover from.
        if (!save(record, error))
            return {std::string("Veridane was not switched ") + (switchOn ? "on" : "off") +
                    ", and nothing was renamed: the launcher cannot keep its record of the switch.\n" + error};
    }

    std::vector<bool> switched;
    std::vector<std::string> messages = RunSwitchPlan(plan, rename, &switched);
    if (recorded.groups.empty())
        return messages;
    // Only groups reported as switched are settled, found through planIndex because `switched`
    // follows the plan's own numbering.
    for (std::size_t i = 0; i < recorded.groups.size(); ++i)
        if (switched[planIndex[i]])
            record.Settle(recorded.groups[i], switchOn);
    record.plan.done = true;
    // If this save fails, the copy saved earlier still says not done. Recovering from it finds a
    // fully renamed group at its last step and settles it without another rename.
    if (!save(record, error))
        messages.push_back("The launcher could not record that the switch was made.\n" + error);
    return messages;
}

Recovery RecoverPlan(const FolderHandle& folder, const FolderRenamer& renamer, SwitchRecord& record,
                     const RecordSaver& save)
{
    Recovery recovery;
    if (record.plan.done)
        return recovery;
    recovery.found = true;
    recovery.switchOn = record.plan.switchOn;
    // Each group is judged by itself, so one that must be left alone does not keep the others from
    // being finished.
    for (const RecordedGroup& group : record.plan.groups) {
        switch (FinishGroup(folder, renamer, group.renames)) {
        case Outcome::Finished:
            // Groups taken back or left alone are not settled: their renames did not reach the
            // end, so the plan's outcome does not hold for them.
            record.Settle(group, record.plan.switchOn);
            recovery.finished.push_back(group.gameFile);
            break;
        case Outcome::TakenBack:
            recovery.takenBack.push_back(group.gameFile);
            break;
        case Outcome::LeftAlone:
            recovery.leftAlone.push_back(group.gameFile);
            break;
        }
    }
    // Set even when groups were left alone, so this plan is not attempted a second time.
    record.plan.done = true;
    std::string error;
    save(record, error);
    return recovery;
}

FolderState ReadStateWithRecord(const FolderHandle& folder, const SwitchRecord& record)
{
    FolderState state = ReadFolderState(folder);
    std::vector<std::string> movedInAlone;
    // The names alone cannot show whose a lone game file is; the record can, through hadGameFile.
    for (const GroupRecord& group : record.groups)
        if (!group.hadGameFile)
            movedInAlone.push_back(group.gameFile);
    state.TakeAsOn(movedInAlone);
    return state;
}

Changes FindChanges(const SwitchPlan& offPlan, const FolderHandle& folder, const SwitchRecord& record)
{
    Changes changes;
    for (std::size_t i = 0; i < offPlan.groups.size(); ++i) {
        const GroupPlan& group = offPlan.groups[i];
        const GroupRecord* recorded = record.Find(group.group->gameFile);
        if (!recorded)
            continue;
        for (const Rename& step : group.renames) {
            // The name a step starts from tells its role: the game file is being stored away, the
            // backup is being put back. Other steps are skipped, as is a backup for which the
            // record knows no game file.
            const bool storesGameFile = step.from == group.group->gameFile;
            const bool putsBackBackup = step.from == group.group->backup && recorded->hadGameFile;
            const FileStamp& then = storesGameFile ? recorded->placed : recorded->movedAway;
            if ((!storesGameFile && !putsBackBackup) || then.hash.empty())
                continue;
            const FileStamp now = StampAs(folder, step.from, step.from);
            // A change is reported only when both hashes are known and the contents differ; a file
            // that cannot be read now is passed over, like one without a recorded hash.
            if (now.hash.empty() || now.SameContents(then))
                continue;
            if (storesGameFile)
                changes.changed.push_back(i);
            else
                changes.changedBackups.push_back(group.group->backup);
        }
    }
    return changes;
}

std::vector<std::string> RepairSecondNames(const FolderState& state, const FolderRenamer& renamer)
{
    std::vector<std::string> repaired;
    // The removal is tried only for groups stuck with two names, and a group is listed only when
    // it returned 0.
    for (const GroupState& group : state.groups)
        if (group.stuck == StuckKind::TwoNames && renamer.RemoveSecondName(group.secondName, group.keptName) == 0)
            repaired.emplace_back(group.group->gameFile);
    return repaired;
}
