#pragma once
// Carries an ExtractionPlan out under a target directory, and says what
// happened instead of showing it: the failures come back as values, in plan
// order, and the callers (a message box per failure in Vaultpry, a line on
// standard error in vpry) turn them into the texts users have always seen.
//
// Guarantees:
//  - Before anything is written, the plan's bytes are weighed against the
//    free space of the target's file system; when they do not fit, nothing
//    is written and the result says so (NotEnoughSpaceText).
//  - Every step works relative to an open directory handle: the process's
//    current directory is never read or changed, and an archive name is only
//    ever one path component inside the directory its step works in.
//  - No file is ever incomplete under its final name: each file is written
//    unnamed (or under a hidden temporary name where the file system cannot
//    do that) and named only when whole. A file that is there already is
//    replaced only when it could be opened for writing; it keeps its bytes
//    until the new ones are whole. A directory is never replaced.
//  - Cancel() stops the job between files (a large file being copied is
//    dropped, never left in part); what was written is whole.
//
// A small pool of worker threads (one per core) writes different directories
// at the same time; steps inside one directory keep their order. The
// archive's bytes are read with positional reads, so no worker moves the
// archive's stream; the archive must stay open and unchanged while Run()
// runs.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExtractionPlan.h"
#include "TargetDirectory.h"

class CArchiveFile;

struct ExtractionFailure {
    enum class Kind : std::uint8_t {
        DirectoryNotCreated,  // creation-failure text + name (also: it exists, or the name is unusable)
        DirectoryNotEntered,  // "Could not change to directory " + name
        FileNotFound,         // "Could not find file " + name + "."
        FileNotCreated,       // "Could not create file " + name
        FileNotRead,          // "Could not read file " + name: the archive holds fewer bytes
        FileNotWritten,       // "Could not write file " + name: full disk, size limit
    };
    Kind kind = Kind::FileNotCreated;
    std::string name;                 // archive name (Windows-1252)
    std::string creationFailureText;  // the plan's, for DirectoryNotCreated

    // The message as users see it, the name in UTF-8.
    std::string Text() const;

    bool operator==(const ExtractionFailure& other) const
    {
        return kind == other.kind && name == other.name && creationFailureText == other.creationFailureText;
    }
};

struct ExtractionProgress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::string currentName;  // archive name of a file being written; may be empty
};

struct ExtractionResult {
    bool targetUnusable = false;  // the target directory could not be opened: nothing done
    bool notEnoughSpace = false;  // the plan does not fit: nothing written
    std::uint64_t bytesNeeded = 0;
    std::uint64_t bytesFree = 0;
    bool cancelled = false;
    std::vector<ExtractionFailure> failures;  // plan order
    std::uint64_t filesWritten = 0;
    std::uint64_t bytesWritten = 0;

    // Nothing went wrong and nothing was left out.
    bool Complete() const { return !targetUnusable && !notEnoughSpace && !cancelled && failures.empty(); }
};

// "Not enough disk space: the extraction needs 1.2 GB, 300 MB are free."
// Sizes in units of 1,024; the need rounded up and the free space down, so
// the two never look equal.
std::string NotEnoughSpaceText(std::uint64_t needed, std::uint64_t available);

// Told what happens while Run() runs, always on the thread that called
// Run(), one call at a time: OnFailure for each failure in plan order (the
// same ones that end in the result), OnProgress now and then (at least at
// the start and at the end). A slow observer does not slow the workers
// down; it only delays the next call.
class ExtractionObserver {
public:
    virtual ~ExtractionObserver() = default;
    virtual void OnProgress(const ExtractionProgress&) {}
    virtual void OnFailure(const ExtractionFailure&) {}
};

class ExtractionJob {
public:
    // `archive` must stay open for the job's lifetime. `target` is a native
    // path (full, or relative to the current directory at Run()).
    ExtractionJob(const CArchiveFile& archive, ExtractionPlan plan, std::string target,
                  TargetCalls calls = TargetCalls::System());
    ExtractionJob(const ExtractionJob&) = delete;
    ExtractionJob& operator=(const ExtractionJob&) = delete;

    // Worker threads; 0 (the default) is one per core. With 1 the steps run
    // on the calling thread, one after the other, and each failure is told
    // to the observer before the next step starts.
    void SetWorkers(unsigned workers) { m_workers = workers; }

    // Carries the plan out once and returns what happened.
    ExtractionResult Run(ExtractionObserver* observer = nullptr);

    // Asks a running (or not yet started) job to stop after the files being
    // written; callable from any thread, also from the observer.
    void Cancel() { m_cancel.store(true); }

    const ExtractionPlan& Plan() const { return m_plan; }

private:
    const CArchiveFile& m_archive;
    ExtractionPlan m_plan;
    std::string m_target;
    TargetCalls m_calls;
    unsigned m_workers = 0;
    std::atomic<bool> m_cancel{false};
};
