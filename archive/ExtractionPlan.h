#pragma once
// What an extraction will do, worked out from the archive's index alone
// before anything touches the disk: the ordered steps (make a directory,
// write files from entries, report a name that cannot be used or found) and
// the totals. Carrying a plan out is ExtractionJob's work.
//
// The steps and their order are those of the folder-by-folder walk the
// browser's panes and vpry have always done: for each selected folder in
// the order given, its directory, then its files (every entry whose folder
// path's last component holds the folder's name), then, depth first, the
// sub-folders of the first folder of that name (searched from the root);
// then each selected file, the first entry of that name ignoring ASCII case.
// (The first folder of a name is CArchiveFile::FindFolder.)
// Exact selections instead write each folder's own files (the entries its
// listing holds) and its own sub-folders: the tree as the listings hold it.
// Within one selected folder the sub-folders of any folder found by name are
// visited once, so a plan never has more directory steps than the archive
// has folder records per selected folder.
//
// Names are archive names (Windows-1252 bytes).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExtractionTexts.h"

class CArchiveEntry;
class CArchiveFile;
class CArchiveFolder;

// What the user asked for.
struct ExtractionSelection {
    std::vector<std::string> folders;  // in the order given
    std::vector<std::string> files;    // after all folders, in the order given
    // The words its failures are told in (FailureText): the folder tree's
    // or the file list's. The plan does not read it.
    DirectoryWording directoryWording = DirectoryWording::Create;
    // A plan that repeats the archive many times over (see PlanExtraction)
    // is planned only when this is set.
    bool allowRepeats = false;
    // Each folder's own files and sub-folders only, instead of the
    // folder-name rule: the first folder of each selected name, as its
    // listings hold it.
    bool exact = false;
};

struct ExtractionStep {
    enum class Kind : std::uint8_t {
        MakeDirectory,       // `name` as a new directory, then entered
        WriteFiles,          // each entry of `entries` under its own name
        FolderNameUnusable,  // report: `name` is no single path component
        FileNotFound,        // report: no entry is named `name`
    };
    Kind kind = Kind::MakeDirectory;
    // The step works in the directory made by the MakeDirectory step of this
    // index; kInTarget for the target directory itself. Always an earlier step.
    std::int64_t directory = -1;
    std::string name;
    // WriteFiles: positions in the archive's entries, ascending. Shared between the
    // steps that write the same folder's files into several directories.
    std::shared_ptr<const std::vector<std::uint32_t>> entries;

    static constexpr std::int64_t kInTarget = -1;
};

struct ExtractionPlan {
    std::vector<ExtractionStep> steps;
    std::uint64_t files = 0;  // files the plan writes (an entry written twice counts twice)
    std::uint64_t bytes = 0;  // their sizes together
    std::uint64_t directories = 0;  // MakeDirectory steps
    // The plan writes more than kRepeatFactor times the archive, or nests
    // folders more than kMaxPlanDepth levels below a selected folder's
    // directory (see PlanExtraction), and was not allowed to: it holds no
    // steps, and writes nothing. Counting stopped where the bound was passed,
    // so the figures say only how far it got ("more than").
    bool repeats = false;
    enum class Bound : std::uint8_t { None, Files, Bytes, Depth };
    Bound passed = Bound::None;        // which bound a refused plan passed
    std::uint64_t archiveEntries = 0;  // the archive's entries, for the figures
};

// How many times over a plan may write the archive's files (or bytes) before
// it counts as repeats.
constexpr std::uint64_t kRepeatFactor = 16;
// How many levels of directories a plan may make below a selected folder's
// own directory before it counts as repeats: the format nests at most 10
// levels, so only folder names that lead the lookup from one folder to
// another go deeper.
constexpr std::uint64_t kMaxPlanDepth = 10;

// The plan for `selection`. Costs one pass over the entries and folders, one
// hash lookup per substring of each distinct last path component (names are
// at most 32 bytes, so at most 561 per component), plus the size of the plan;
// never one test per pair of folder and entry. An archive without a root
// plans directories without sub-folders; a closed one, directories only.
//
// Repeats: a plan that writes more than kRepeatFactor times as many files as
// the archive holds entries, or more than kRepeatFactor times the bytes the
// archive holds, comes from folders whose names hold each other (each takes
// the files of all of them); one that nests directories deeper than
// kMaxPlanDepth below a selected folder comes from folder names that lead
// the lookup from one folder to the next. Unless the selection allows
// repeats, the walk stops as soon as a bound is passed, and the plan drops
// its steps (`repeats`): judging an archive costs memory and time that
// follow its size, never the size of the plan it would make. A step's files
// are counted, never listed.
ExtractionPlan PlanExtraction(const CArchiveFile& archive, const ExtractionSelection& selection);

// True when `name` can be used as one path component: not empty, not . or ..,
// and free of backslash, slash and colon (a drive designator). On Windows it
// must also be a name the system holds as written (IsPortableName).
bool IsSingleComponentName(const std::string& name);

// The folder test shared with the file list: `folderName` occurs,
// case-sensitively, in the last component of the entry's folder path
// (backslash included). False for a file of the top-level listing.
bool IsEntryInFolder(const CArchiveEntry& entry, const std::string& folderName);
