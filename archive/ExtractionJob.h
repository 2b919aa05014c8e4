#pragma once
// Carries an ExtractionPlan out under a target directory, and says what
// happened instead of showing it: the failures come back as values, in plan
// order, and the callers (a message box per failure in Vaultpry, a line on
// standard error in vpry) turn them into texts (ExtractionFailure.h,
// ExtractionTexts.h).
//
// Guarantees:
//  - Before anything is written, the plan is weighed against the target's
//    file system: each file's size rounded up to whole blocks (a file whose
//    bytes lie past the archive's end fails on its own and counts none) and a
//    block per directory against the free blocks, its files and directories
//    against the free inodes (where the file system counts them). When
//    either does not fit, nothing is written and the result says so. A plan
//    refused for repeats (ExtractionPlan::repeats) writes nothing either.
//  - A failure of the target as a whole (no space, no inodes, a read-only
//    file system, a quota, an I/O error) ends the run: it is reported once,
//    and nothing further is tried.
//  - Memory does not grow with the number of failures: the result keeps the
//    first kKeptFailures, and each is handed to the observer as it is known.
//  - Every step works relative to an open directory handle: the process's
//    current directory is never read or changed, and an archive name is only
//    ever one path component inside the directory its step works in. The
//    handles are few whatever the tree (DirectoryCache): no more than
//    DirectoryCache::kCapacity kept, and a few per worker. No descriptor
//    left (EMFILE, ENFILE) is a failure of the whole target.
//  - A directory removed or renamed under the run is told once, as
//    "Could not change to directory" for the highest one missing, and
//    nothing more is tried below it; the target or a selected folder's own
//    directory gone ends the run (ExtractionFailure::endsRun).
//  - No file is ever incomplete under its final name: each file is written
//    unnamed (or under a hidden temporary name where the file system cannot
//    do that) and named only when whole. A file that is there already is
//    replaced only when it could be opened for writing; it keeps its bytes
//    until the new ones are whole. A directory is never replaced.
//  - Cancel() stops the job between files (a large file being copied is
//    dropped, never left in part); what was written is whole.
//  - An exception inside the job (no memory, no thread to start), on a
//    worker or on the calling thread (the observer's included), stops it as
//    a failure of the whole target does: every thread is joined, and Run()
//    returns the result with `jobError`; it never throws.
//
// A small pool of worker threads (one per core) writes different directories
// at the same time; steps inside one directory keep their order. The
// archive's bytes are read with positional reads, so no worker moves the
// archive's stream; the archive must stay open and unchanged while Run()
// runs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExtractionFailure.h"
#include "ExtractionPlan.h"
#include "ExtractionTexts.h"
#include "FileConverter.h"
#include "TargetDirectory.h"

class CArchiveFile;

struct ExtractionProgress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::string currentName;  // archive name of a file being written; may be empty
};

struct ExtractionResult {
    bool targetUnusable = false;  // the target directory could not be opened: nothing done
    int targetError = 0;          // then the errno of that open
    bool repeats = false;         // the plan repeats the archive (ExtractionPlan::repeats): nothing written
    bool notEnoughSpace = false;  // the plan's blocks do not fit: nothing written
    std::uint64_t bytesNeeded = 0;  // in whole blocks
    std::uint64_t bytesFree = 0;
    bool notEnoughInodes = false;  // the plan's files and directories do not fit: nothing written
    std::uint64_t inodesNeeded = 0;
    std::uint64_t inodesFree = 0;
    bool cancelled = false;
    // A failure of the target as a whole (ExtractionFailure::TargetWide)
    // ended the run: `stoppedBy`, the last failure; nothing was tried after it.
    // Also set, with `stoppedBy` left empty, when the job itself failed.
    bool stopped = false;
    ExtractionFailure stoppedBy;
    // Not empty when an exception stopped the job: its what() (JobErrorText).
    std::string jobError;
    // The first kKeptFailures failures, in plan order; failureCount counts all.
    std::vector<ExtractionFailure> failures;
    std::uint64_t failureCount = 0;
    std::uint64_t filesWritten = 0;
    std::uint64_t bytesWritten = 0;
    // Files the converter (SetConverter) could not convert, written as they
    // are: their names (Windows-1252) and why, in the archive's order.
    struct NotConverted {
        std::string name;
        std::string reason;
    };
    std::vector<NotConverted> notConverted;

    static constexpr std::size_t kKeptFailures = 1000;

    // Nothing was written because the run was refused before it began.
    bool Refused() const { return targetUnusable || repeats || notEnoughSpace || notEnoughInodes; }

    // Nothing went wrong and nothing was left out.
    bool Complete() const
    {
        return !targetUnusable && !repeats && !notEnoughSpace && !notEnoughInodes && !cancelled && !stopped &&
               failureCount == 0;
    }
};

// Told what happens while Run() runs, always on the thread that called
// Run(), one call at a time: OnFailure for each failure in plan order (the
// ones the result counts; a failure of the whole target is the last),
// OnProgress now and then (at least at the start and at the end). A slow observer does not slow the workers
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
    // Converts the files `converter` takes as they are written (pictures
    // into PNG); none by default. Set before Run().
    void SetConverter(std::shared_ptr<const FileConverter> converter) { m_converter = std::move(converter); }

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
    std::shared_ptr<const FileConverter> m_converter;
    std::atomic<bool> m_cancel{false};
};
