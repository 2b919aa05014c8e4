#pragma once
// What the game folder says about the switch, read from its names (and,
// for two names of one file, from the files' identities).
//
// The modification is switched by renames in five file groups. Each group
// has the game's file ("Theme.ini"), the backup of the game's own version
// while the modification is on ("oldtheme.ini") and the modification's file
// while it is off ("vdtheme.ini"; the rules group has two versions,
// "vdrules.ini" and "vdhsrules.ini"). From which of these names exist,
// ignoring case, each group is:
//   Off     the game file and no backup (a game without the file has
//           neither, only the modification's file);
//   On      the game file holds the modification's version: the backup is
//           there and the modification's file is not;
//   Partly  the backup without the game file: one rename from either side,
//           as a switch stopped between its two renames leaves it;
//   Stuck   anything else (a name in two spellings, all three names, none,
//           two names of one file): the group cannot switch, and `reason`
//           says why.
// A game file with neither backup nor modification file beside it (for the
// rules group: with one version's file missing) stands alone: it is the
// game's own with the modification's file missing, or the modification's,
// moved in where the game had no such file. The names cannot tell; the
// folder reads it as Off, the safe side, which never moves what may be the
// game's own file, and whoever moved it in says so with TakeAsOn.
// Reading costs one listing of the folder and a look at each group's names.
#include <string>
#include <vector>

class FolderHandle;

enum class GroupStatus { Off, On, Partly, Stuck };

// Why a group is Stuck.
enum class StuckKind {
    None,
    Spellings,   // a name in two spellings
    AllPresent,  // the game file, its backup and the modification's file
    Missing,     // the modification's file (or every file) is missing
    Unreadable,  // the folder cannot be listed
    TwoNames,    // two names of one file, as a move cut between its link and
                 // its unlink leaves them
};

// Which of the rules group's two modification versions is in place: the one
// whose "vd" file is absent while the other is there.
enum class RulesVersion { None, Ordinary, HunterSeekerDisabled };

struct FileGroup {
    const char* gameFile;
    const char* backup;
    const char* modification;
    // The rules group's second version ("vdhsrules.ini"), else nullptr.
    const char* hsModification;
};

// The five groups in the order the plans report them: theme, rules, title,
// ai, art.
const std::vector<FileGroup>& FileGroups();

struct GroupState {
    const FileGroup* group = nullptr;
    GroupStatus status = GroupStatus::Off;
    bool gameFileFound = false;
    bool backupFound = false;
    bool modificationFound = false;
    bool hsModificationFound = false;
    // The rules group: the version in place (None for the other groups).
    RulesVersion version = RulesVersion::None;
    // Off: the game file stands alone (above).
    bool standsAlone = false;
    // Stuck: why, in words ("Theme.ini and THEME.INI both exist").
    std::string reason;
    StuckKind stuck = StuckKind::None;
    // TwoNames: the entry to remove and the one the file stays under (the
    // game file's name whenever it is one of the two).
    std::string secondName;
    std::string keptName;
};

struct FolderState {
    // The five groups, in the order of FileGroups().
    std::vector<GroupState> groups;
    // The folder refuses changes (a read-only mount, no write permission).
    bool readOnly = false;

    bool AllOn() const;
    bool AllOff() const;
    // Reads the groups named in `movedIn` (game files) whose game file
    // stands alone as On, without a game file of its own: the modification's
    // file was moved in where the game had none. Names that no longer stand
    // alone (moved back, replaced) are dropped from `movedIn`.
    void TakeAsOn(std::vector<std::string>& movedIn);
    const GroupState& Rules() const { return groups.at(1); }
};

// The state of a folder holding `names`; `readOnly` as the folder says.
FolderState StateOfNames(const std::vector<std::string>& names, bool readOnly = false);
// The state of the folder; a folder that cannot be listed has every group
// Stuck with the system's reason. Costs a listing and a look at each of the
// groups' names that exist.
FolderState ReadFolderState(const FolderHandle& folder);

// The status line: "Veridane is on in FOLDER", "Veridane is off in FOLDER",
// or "Veridane is partly on in FOLDER: " with the groups that are on (a
// group half-way carries " (half-way)"); each group that cannot switch
// follows as "; art.ini cannot switch: " and the reason, and a read-only
// folder ends it with "; the folder is read-only".
std::string DescribeFolderState(const FolderState& state, const std::string& folder);

// One group in words: "off", "on", "half-way" or "cannot switch".
const char* DescribeGroupStatus(GroupStatus status);
