#pragma once
// One thing an extraction could not do, as a value: what failed, the archive
// name it failed on, the folder below the target it was in, and why (the
// system's errno, or a cause of the job's own), each set where the problem
// is found. A failure holds no text: the caller words it (ExtractionTexts.h)
// in the words of the command that ran.
#include <cstdint>
#include <string>

struct ExtractionFailure {
    enum class Kind : std::uint8_t {
        DirectoryNotCreated,  // the command's creation-failure text + name (also: it exists, or the name is unusable)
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
    // The target, or a selected folder's own directory, went away under the
    // run: nothing further can be written, as for a failure of the target.
    bool endsRun = false;

    // True when the failure is the target's as a whole (no space, no inodes,
    // a read-only file system, a quota, an I/O error, no descriptors left,
    // the target or the top folder gone): nothing further can be written there.
    bool TargetWide() const;

    bool operator==(const ExtractionFailure& other) const
    {
        return kind == other.kind && cause == other.cause && error == other.error && name == other.name &&
               folder == other.folder;
    }
};

// True for the errno values that say the target as a whole takes nothing more.
bool IsTargetWideError(int error);
