#pragma once
// One thing an extraction could not do, as a value: what failed, the archive
// name it failed on, the folder below the target it was in, and why (the
// system's errno, or a reason of the job's own). The texts users read are
// made here, on demand, by the thread that reports; a failure holds no text
// of its own but the plan's creation-failure prefix.
#include <cstdint>
#include <string>

struct ExtractionFailure {
    enum class Kind : std::uint8_t {
        DirectoryNotCreated,  // creation-failure text + name (also: it exists, or the name is unusable)
        DirectoryNotEntered,  // "Could not change to directory " + name
        FileNotFound,         // "Could not find file " + name + "."
        FileNotCreated,       // "Could not create file " + name
        FileNotRead,          // "Could not read file " + name: the archive holds fewer bytes
        FileNotWritten,       // "Could not write file " + name: full disk, size limit
    };
    // Why, when it was not the system (then `error` says it).
    enum class Cause : std::uint8_t {
        System,            // `error` is the errno of the call that failed
        NameUnusable,      // the name is no single path component, or one Windows cannot hold
        ArchiveEndsEarly,  // the archive holds fewer bytes than the entry claims
        NoSuchEntry,       // no entry has the name (the text says so itself)
    };
    Kind kind = Kind::FileNotCreated;
    Cause cause = Cause::System;
    int error = 0;
    std::string name;                 // archive name (Windows-1252)
    std::string folder;               // the folder below the target ("ART/SUB", archive bytes); empty: the target
    std::string creationFailureText;  // the plan's, for DirectoryNotCreated
    // The target, or a selected folder's own directory, went away under the
    // run: nothing further can be written, as for a failure of the target.
    bool endsRun = false;

    // The message as the programs have always shown it, the name in UTF-8:
    // "Could not create file BRIDGE00152.PAL".
    std::string Text() const;
    // Why, in a few words: "Read-only file system", "not a single path
    // component"; empty when the text says it all.
    std::string Reason() const;
    // One line for a terminal or a log: the text with the path below the
    // target, then the reason ("Could not create file ART/BRIDGE00152.PAL:
    // Read-only file system").
    std::string Line() const;
    // A message box's text: Text(), then the reason on a line of its own.
    std::string BoxText() const;
    // True when the failure is the target's as a whole (no space, no inodes,
    // a read-only file system, a quota, an I/O error, no descriptors left,
    // the target or the top folder gone): nothing further can be written there.
    bool TargetWide() const;

    bool operator==(const ExtractionFailure& other) const
    {
        return kind == other.kind && name == other.name && creationFailureText == other.creationFailureText;
    }
};

// True for the errno values that say the target as a whole takes nothing more.
bool IsTargetWideError(int error);
