#include "ExtractionJob.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "DirectoryCache.h"
#include "NewFile.h"
#include "TextEncoding.h"

namespace {

using Clock = std::chrono::steady_clock;
using Failure = ExtractionFailure;
using StepKind = ExtractionStep::Kind;

// Each worker copies through one buffer of this size: a small file in one
// read and one write, a large one in pieces, between which a cancel is seen.
constexpr std::size_t kChunk = 1u << 20;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

using Positions = std::vector<std::uint32_t>;

// Files up to this size are read several at a time, when their bytes lie
// close together in the archive (as they do in reading order): one read for
// a folder of small files instead of one per file.
constexpr std::uint32_t kReadAheadFile = 64u << 10;
constexpr std::uint64_t kReadAheadGap = 64u << 10;
// A read ahead goes at least this far: the small files of the next folders
// usually follow in the archive, and are then in the buffer already.
constexpr std::uint64_t kReadAheadWindow = 64u << 10;

// At most this many ready directories are taken per turn of the lock, so
// that thousands of small sibling folders do not keep the workers queueing
// for it.
constexpr std::size_t kTasksPerTurn = 16;

// A directory that steps work in, as the one thread working there sees it.
struct Place {
    std::shared_ptr<const Directory> directory;
    bool madeByJob = false;                 // then it holds only what this job put there
    std::unordered_set<std::string> taken;  // native names this job gave in it (when madeByJob)
    std::int64_t makeStep = ExtractionStep::kInTarget;  // the step that made it
};

// One thread's copy buffer, and which bytes of the archive it holds.
struct Scratch {
    std::vector<char> buffer = std::vector<char>(kChunk);
    std::uint64_t start = 0;
    std::size_t size = 0;  // 0: holds nothing read ahead

    bool Holds(std::uint64_t offset, std::uint32_t length) const
    {
        return size > 0 && offset >= start && offset + length <= start + size;
    }
};

// What became of one step, written by the one worker that carries it out and
// read by the thread that reports, once `settled` is seen.
struct StepOutcome {
    std::atomic<bool> settled{false};
    bool usable = true;  // MakeDirectory: the directory was made and entered
    std::vector<Failure> failures;
    std::size_t delivered = 0;  // failures told already
};

// An operation inside a directory, or the opening of one, that fails so
// says the directory (or one above it) is no longer where the job made it:
// removed, renamed, or another thing put in its place (on Windows, where a
// directory is its path, a removed one reads as ENOTDIR too).
bool MeansGone(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

// The blocks the plan's files take, each rounded up to whole blocks. Steps
// that write the same folder's files share their list, which is counted
// once: the cost is that of the distinct lists, not of the files written.
// A file whose bytes lie past the archive's end (`archiveSize`, when known)
// is damage that fails on its own, and takes no space.
std::uint64_t BlocksOfFiles(const CArchiveFile& archive, const ExtractionPlan& plan, std::uint64_t blockSize,
                            std::int64_t archiveSize)
{
    std::unordered_map<const Positions*, std::uint64_t> blocksOf;
    std::uint64_t total = 0;
    for (const ExtractionStep& step : plan.steps) {
        if (step.kind != StepKind::WriteFiles)
            continue;
        const auto [known, added] = blocksOf.emplace(step.entries.get(), 0);
        if (added) {
            for (const std::uint32_t position : *step.entries) {
                const CArchiveEntry& entry = archive.GetEntries()[position];
                const std::uint64_t size = entry.GetSize();
                if (archiveSize >= 0 && entry.GetOffset() + size > static_cast<std::uint64_t>(archiveSize))
                    continue;
                known->second += (size + blockSize - 1) / blockSize;
            }
        }
        total = SaturatingAdd(total, known->second);
    }
    return total;
}

// The text of an exception that stopped a job.
std::string WhatOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "an unknown exception";
    }
}

// One run of a job: the state its workers share.
class JobRun {
public:
    JobRun(const CArchiveFile& archive, const ExtractionPlan& plan, const TargetCalls& calls,
           const std::atomic<bool>& cancel, const FileConverter* converter)
        : m_converter(converter),
          m_archive(archive),
          m_plan(plan),
          m_calls(calls),
          m_cancel(cancel),
          m_reader(archive.GetSource()),
          m_archiveSize(m_reader ? m_reader->Size() : -1),
          m_outcomes(new StepOutcome[plan.steps.size()]),
          m_gone(new std::atomic<bool>[plan.steps.size()]()),
          m_skipped(plan.steps.size(), false)
    {
    }

    // Steps in plan order on this thread, each told before the next starts.
    void RunInOrder(const std::shared_ptr<const Directory>& target, ExtractionObserver* observer,
                    ExtractionResult& result);
    // Directories spread over `workers` threads; told in plan order here.
    void RunInParallel(unsigned workers, ExtractionObserver* observer, ExtractionResult& result);

    // One of the two above, with progress at the start and at the end. An
    // exception, on this thread or a worker's, stops the run (Abort) and is
    // returned in `result.jobError` once every thread has ended.
    void Run(const std::shared_ptr<const Directory>& target, unsigned workers, ExtractionObserver* observer,
             ExtractionResult& result)
    {
        try {
            auto last = Clock::now();
            ReportProgress(observer, last, true);
            m_cache = std::make_unique<DirectoryCache>(m_plan, target);
            if (workers == 1)
                RunInOrder(target, observer, result);
            else
                RunInParallel(workers, observer, result);
            DeliverLost(observer, result);
            m_currentEntry.store(-1);
            if (!Error())
                ReportProgress(observer, last, true);
        } catch (...) {
            Abort(std::current_exception());
        }
        result.filesWritten = m_filesWritten.load();
        result.bytesWritten = m_bytesWritten.load();
        result.stopped = m_stopDelivered;
        if (const std::exception_ptr error = Error()) {
            result.stopped = true;
            result.jobError = WhatOf(error);
        }
        std::sort(m_notConverted.begin(), m_notConverted.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& notConverted : m_notConverted)
            result.notConverted.push_back(std::move(notConverted.second));
    }

private:
    // A directory whose steps are ready to run: the target, or one made by a
    // MakeDirectory step (then entered by the worker that takes it).
    struct Task {
        std::int64_t makeStep;  // kInTarget for the target
    };

    // Keeps the first exception met and stops every worker as a failure of
    // the whole target does.
    void Abort(const std::exception_ptr& error) noexcept
    {
        {
            std::lock_guard<std::mutex> lock(m_errorMutex);
            if (!m_error)
                m_error = error;
        }
        m_stop.store(true);
    }
    std::exception_ptr Error()
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        return m_error;
    }

    // Cancelled, or stopped by a failure of the whole target.
    bool Cancelled() const
    {
        return m_cancel.load(std::memory_order_relaxed) || m_stop.load(std::memory_order_relaxed);
    }

    // Records a failure of a step; one of the whole target stops every worker.
    void AddFailure(std::vector<Failure>& failures, Failure::Kind kind, const std::string& name, int error,
                    Failure::Cause cause = Failure::Cause::System, bool endsRun = false)
    {
        Failure failure;
        failure.kind = kind;
        failure.cause = cause;
        failure.error = error;
        failure.name = name;
        failure.endsRun = endsRun;
        if (failure.TargetWide())
            m_stop.store(true);
        else if (m_stop.load())
            return;  // met by a worker still busy after the target failed: says nothing new
        failures.push_back(std::move(failure));
    }
    // A failure of an operation in `place`. Its directory gone (MeansGone
    // there, as names are single components) is told once for the highest
    // directory missing; the target gone ends the run.
    void AddFailureIn(const Place& place, std::vector<Failure>& failures, Failure::Kind kind, const std::string& name,
                      int error, Failure::Cause cause = Failure::Cause::System)
    {
        const bool lost = cause == Failure::Cause::System && MeansGone(error);
        if (lost && place.makeStep != ExtractionStep::kInTarget && FindLostFolder(place.makeStep))
            return;
        AddFailure(failures, kind, name, error, cause, lost && place.makeStep == ExtractionStep::kInTarget);
    }
    int Injected(TargetCalls::Call call, const std::string& name) const
    {
        return m_calls.injectedError ? m_calls.injectedError(call, name) : 0;
    }
    // The folder path below the target of the directory step `directory`.
    std::string FolderPath(std::int64_t directory) const;

    // A step the reporter need not wait for: inside a directory that could
    // not be made or entered, or that went away under the run.
    bool InUnusableDirectory(std::size_t index) const;
    // The directory of `step`, or one above it, went away under the run.
    bool Abandoned(std::int64_t step) const;
    // The directory of `step` (kInTarget: the target), open; null when it
    // cannot be opened, which is told (FolderLost).
    std::shared_ptr<const Directory> OpenDirectory(std::int64_t step);
    // The directory of the step `lost` could not be opened (`error`): one
    // failure says so, for the highest directory missing when it is gone,
    // and nothing more is tried below it.
    void FolderLost(std::int64_t lost, int error);
    // An operation in the directory of `step` failed so (MeansGone): the
    // directory, or one above it, went away; the highest one missing is
    // told (once). False when every directory on the way is there.
    bool FindLostFolder(std::int64_t step);
    // Tells that the directory of `lost` cannot be used (once for each).
    void TellLost(std::int64_t lost, int error);

    // Carries out a step inside `place` (a MakeDirectory step makes its
    // directory; entering it is Enter()).
    void Execute(std::size_t index, Place& place, Scratch& scratch);
    void WriteEntry(const Positions& entries, std::size_t at, Place& place, Scratch& scratch,
                    std::vector<Failure>& failures);
    bool ReadAhead(const Positions& entries, std::size_t from, Scratch& scratch) const;
    std::shared_ptr<const Directory> Enter(std::size_t makeStep, const Directory& parent);

    void Settle(std::size_t index);
    // A worker's thread: an exception ends it with the run stopped (Abort),
    // never the program.
    void Worker(unsigned workers) noexcept;
    void WorkerLoop(unsigned workers, std::unique_lock<std::mutex>& lock, bool& busy);
    // Enters the task's directory and carries out its steps; the
    // directories they made are added to `made`.
    void RunTask(const Task& task, Scratch& scratch, std::vector<Task>& made);
    // Queues `made` for any worker, and empties it.
    void Publish(std::vector<Task>& made);
    void Deliver(std::size_t index, ExtractionObserver* observer, ExtractionResult& result);
    // Tells the folders found gone since the last call.
    void DeliverLost(ExtractionObserver* observer, ExtractionResult& result);
    void Tell(Failure& failure, ExtractionObserver* observer, ExtractionResult& result);
    void ReportProgress(ExtractionObserver* observer, Clock::time_point& last, bool force);

    const FileConverter* m_converter;
    std::mutex m_notConvertedMutex;
    std::vector<std::pair<std::uint32_t, ExtractionResult::NotConverted>> m_notConverted;  // by entry position
    const CArchiveFile& m_archive;
    const ExtractionPlan& m_plan;
    const TargetCalls& m_calls;
    const std::atomic<bool>& m_cancel;
    std::shared_ptr<const ArchiveSource> m_reader;  // null for a closed archive
    std::int64_t m_archiveSize;
    std::unique_ptr<StepOutcome[]> m_outcomes;
    std::unique_ptr<DirectoryCache> m_cache;
    std::unique_ptr<std::atomic<bool>[]> m_gone;  // by MakeDirectory step: went away under the run
    std::vector<bool> m_skipped;                  // the reporter's: steps it did not wait for
    std::vector<Failure> m_lost;                  // folders found gone, not told yet (under m_mutex)

    std::atomic<std::uint64_t> m_filesDone{0};
    std::atomic<std::uint64_t> m_bytesDone{0};
    std::atomic<std::uint64_t> m_filesWritten{0};
    std::atomic<std::uint64_t> m_bytesWritten{0};
    std::atomic<std::int64_t> m_currentEntry{-1};
    std::atomic<bool> m_stop{false};  // a failure of the whole target, or an exception, was met
    bool m_stopDelivered = false;     // and told: nothing more is
    std::mutex m_errorMutex;
    std::exception_ptr m_error;  // the first exception met

    // Parallel runs: the steps of each directory, the ready directories.
    std::vector<std::vector<std::uint32_t>> m_stepsIn;  // [0]: the target's; then one per MakeDirectory
    std::vector<std::int64_t> m_groupOf;                // MakeDirectory step -> index in m_stepsIn
    std::mutex m_mutex;
    std::condition_variable m_taskReady;
    std::condition_variable m_settled;
    std::deque<Task> m_tasks;
    std::size_t m_busy = 0;
    bool m_finished = false;
    std::atomic<std::int64_t> m_waitingFor{-1};

    // Runs in order: where each failure is told at once.
    struct InOrder {
        ExtractionObserver* observer;
        ExtractionResult* result;
        Clock::time_point lastProgress;
    };
    InOrder* m_inOrder = nullptr;
};

void JobRun::Settle(std::size_t index)
{
    // The reporting thread looks again at least once per progress interval,
    // so only a failure, which it tells at once, is worth waking it for.
    const bool failed = !m_outcomes[index].failures.empty();
    m_outcomes[index].settled.store(true);
    // It checks and sleeps under the mutex: taking it here before the
    // wake-up means it either saw the flag or hears the wake-up.
    if (failed && m_waitingFor.load() == static_cast<std::int64_t>(index)) {
        { std::lock_guard<std::mutex> lock(m_mutex); }
        m_settled.notify_one();
    }
}

std::shared_ptr<const Directory> JobRun::Enter(std::size_t makeStep, const Directory& parent)
{
    int error = 0;
    auto entered = parent.OpenSubDirectory(ArchiveNameToNative(m_plan.steps[makeStep].name), error);
    if (!entered) {
        m_outcomes[makeStep].usable = false;
        FolderLost(static_cast<std::int64_t>(makeStep), error);
    }
    return entered;
}

bool JobRun::InUnusableDirectory(std::size_t index) const
{
    const std::int64_t directory = m_plan.steps[index].directory;
    if (directory == ExtractionStep::kInTarget)
        return false;
    // A step the reporter skipped may still be running: its outcome is not read.
    const auto made = static_cast<std::size_t>(directory);
    return m_skipped[made] || !m_outcomes[made].usable;
}

bool JobRun::Abandoned(std::int64_t step) const
{
    for (; step != ExtractionStep::kInTarget; step = m_plan.steps[static_cast<std::size_t>(step)].directory) {
        if (m_gone[step].load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

std::shared_ptr<const Directory> JobRun::OpenDirectory(std::int64_t step)
{
    int error = 0;
    std::int64_t missing = ExtractionStep::kInTarget;
    auto directory = m_cache->Get(step, error, missing);
    if (!directory)
        FolderLost(missing, error);
    return directory;
}

void JobRun::FolderLost(std::int64_t lost, int error)
{
    // Not there: maybe a folder above it went away, which is the one to tell.
    if (MeansGone(error) && FindLostFolder(lost))
        return;
    TellLost(lost, error);
}

void JobRun::TellLost(std::int64_t lost, int error)
{
    const ExtractionStep& step = m_plan.steps[static_cast<std::size_t>(lost)];
    // No descriptor left, or the like, is the whole target's failure;
    // anything else, this folder's alone.
    const bool targetWide = IsTargetWideError(error);
    if (!targetWide && (Abandoned(step.directory) || m_gone[lost].exchange(true)))
        return;  // told for a folder above it, or for it already
    Failure failure;
    failure.kind = Failure::Kind::DirectoryNotEntered;
    failure.error = error;
    failure.name = step.name;
    failure.folder = FolderPath(step.directory);  // where the folder is, not a step inside it
    failure.endsRun = !targetWide && step.directory == ExtractionStep::kInTarget;
    if (failure.TargetWide())
        m_stop.store(true);
    else if (m_stop.load())
        return;
    // Told apart from the steps: the step that found the folder gone may be
    // one the reporter no longer waits for.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lost.push_back(std::move(failure));
    m_settled.notify_all();  // the reporter may be waiting for a step that now never runs
}

bool JobRun::FindLostFolder(std::int64_t step)
{
    if (step == ExtractionStep::kInTarget)
        return false;  // the target itself: the operation's failure ends the run
    if (Abandoned(step))
        return true;
    // Each directory from the target down, opened again by its name.
    std::vector<std::int64_t> down;
    for (std::int64_t at = step; at != ExtractionStep::kInTarget;
         at = m_plan.steps[static_cast<std::size_t>(at)].directory)
        down.push_back(at);
    int error = 0;
    std::int64_t missing = ExtractionStep::kInTarget;
    std::shared_ptr<const Directory> directory = m_cache->Get(ExtractionStep::kInTarget, error, missing);
    for (auto at = down.rbegin(); at != down.rend(); ++at) {
        const std::string& name = m_plan.steps[static_cast<std::size_t>(*at)].name;
        directory = directory->OpenSubDirectory(ArchiveNameToNative(name), error);
        if (!directory) {
            TellLost(*at, error);
            return true;
        }
    }
    return false;
}

bool JobRun::ReadAhead(const Positions& entries, std::size_t from, Scratch& scratch) const
{
    const CArchiveEntry& first = m_archive.GetEntries()[entries[from]];
    const std::uint64_t start = first.GetOffset();
    std::uint64_t end = start + first.GetSize();
    for (std::size_t i = from + 1; i < entries.size(); ++i) {
        const CArchiveEntry& next = m_archive.GetEntries()[entries[i]];
        const std::uint64_t begins = next.GetOffset();
        const std::uint64_t ends = begins + next.GetSize();
        if (next.GetSize() > kReadAheadFile || begins < start || begins > end + kReadAheadGap ||
            ends - start > scratch.buffer.size() ||
            (m_archiveSize >= 0 && ends > static_cast<std::uint64_t>(m_archiveSize)))
            break;
        end = std::max(end, ends);
    }
    if (m_archiveSize >= 0)
        end = std::max(end, std::min(start + kReadAheadWindow, static_cast<std::uint64_t>(m_archiveSize)));
    scratch.size = 0;
    if (!m_reader || !m_reader->ReadAt(scratch.buffer.data(), static_cast<std::size_t>(end - start), start))
        return false;
    scratch.start = start;
    scratch.size = static_cast<std::size_t>(end - start);
    return true;
}

void JobRun::WriteEntry(const Positions& entries, std::size_t at, Place& place, Scratch& scratch,
                        std::vector<Failure>& failures)
{
    const std::uint32_t position = entries[at];
    const CArchiveEntry& entry = m_archive.GetEntries()[position];
    const std::uint32_t size = entry.GetSize();
    const std::uint64_t offset = entry.GetOffset();
    m_currentEntry.store(position, std::memory_order_relaxed);
    std::uint64_t counted = 0;
    auto fail = [&](Failure::Kind kind, int error, Failure::Cause cause = Failure::Cause::System) {
        AddFailureIn(place, failures, kind, entry.GetName(), error, cause);
        m_bytesDone += size - counted;
        ++m_filesDone;
    };

    const std::string name = entry.GetName();
    if (!IsSingleComponentName(name))
        return fail(Failure::Kind::FileNotCreated, 0, Failure::Cause::NameUnusable);
    // An entry that claims more bytes than the archive holds is found out
    // before anything is created; a shorter read later finds the rest.
    if (m_archiveSize >= 0 && offset + size > static_cast<std::uint64_t>(m_archiveSize))
        return fail(Failure::Kind::FileNotRead, 0, Failure::Cause::ArchiveEndsEarly);
    // A file the converter takes is read whole first: its bytes, converted
    // or (when they cannot be) as they are, are then written under the name
    // they go by.
    std::string nativeName = ArchiveNameToNative(name);
    std::string whole;
    bool haveWhole = false;
    if (m_converter) {
        const std::string convertedName = m_converter->ConvertedName(name);
        if (!convertedName.empty()) {
            std::string reason;
            if (size > FileConverter::kMaxInput) {
                reason = "The file is too large to convert.";
            } else {
                whole.resize(size);
                if (!m_reader || !m_reader->ReadAt(whole.data(), size, offset))
                    return fail(Failure::Kind::FileNotRead, 0, Failure::Cause::ArchiveEndsEarly);
                haveWhole = true;
                std::string converted;
                if (m_converter->Convert(name, reinterpret_cast<const unsigned char*>(whole.data()), size, converted,
                                         reason)) {
                    whole = std::move(converted);
                    nativeName = ArchiveNameToNative(convertedName);
                }
            }
            if (!reason.empty()) {
                const std::lock_guard<std::mutex> lock(m_notConvertedMutex);
                m_notConverted.push_back({position, {name, reason}});
            }
        }
    }
    // In a directory of its own making, the job knows which names are new.
    const bool surelyNew = place.madeByJob && place.taken.insert(nativeName).second;
    NewFile file;
    if (const int error = Injected(TargetCalls::Call::CreateFile, name))
        return fail(Failure::Kind::FileNotCreated, error);
    if (const int error = file.Create(place.directory, nativeName, m_calls, surelyNew))
        return fail(Failure::Kind::FileNotCreated, error);
    if (const int error = Injected(TargetCalls::Call::WriteFile, name))
        return fail(Failure::Kind::FileNotWritten, error);

    if (haveWhole) {
        if (const int error = file.Write(whole.data(), whole.size()))
            return fail(Failure::Kind::FileNotWritten, error);
        counted = size;
        m_bytesDone += size;
    } else if (size <= kReadAheadFile && (scratch.Holds(offset, size) || ReadAhead(entries, at, scratch))) {
        if (const int error = file.Write(scratch.buffer.data() + (offset - scratch.start), size))
            return fail(Failure::Kind::FileNotWritten, error);
        counted = size;
        m_bytesDone += size;
    } else {
        scratch.size = 0;  // the buffer carries this file's pieces now
        std::uint64_t done = 0;
        while (done < size) {
            if (done > 0 && Cancelled())
                return;  // `file` is dropped whole; the job reports the cancel
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(scratch.buffer.size(), size - done));
            if (!m_reader || !m_reader->ReadAt(scratch.buffer.data(), piece, offset + done))
                return fail(Failure::Kind::FileNotRead, 0, Failure::Cause::ArchiveEndsEarly);
            if (const int error = file.Write(scratch.buffer.data(), piece))
                return fail(Failure::Kind::FileNotWritten, error);
            done += piece;
            counted += piece;
            m_bytesDone += piece;
        }
    }
    // A name that cannot be given because its folder went away (ENOENT) was
    // never created; anything else failed the bytes on their way to disk.
    int error = Injected(TargetCalls::Call::CommitFile, name);
    if (error == 0)
        error = file.Commit();
    if (error != 0)
        return fail(error == ENOENT ? Failure::Kind::FileNotCreated : Failure::Kind::FileNotWritten, error);
    ++m_filesDone;
    ++m_filesWritten;
    m_bytesWritten += haveWhole ? whole.size() : size;
}

void JobRun::Execute(std::size_t index, Place& place, Scratch& scratch)
{
    const ExtractionStep& step = m_plan.steps[index];
    StepOutcome& outcome = m_outcomes[index];
    switch (step.kind) {
    case StepKind::MakeDirectory: {
        const std::string nativeName = ArchiveNameToNative(step.name);
        if (place.madeByJob)
            place.taken.insert(nativeName);
        int error = Injected(TargetCalls::Call::MakeDirectory, step.name);
        if (error == 0)
            error = place.directory->MakeSubDirectory(nativeName);
        if (error != 0) {
            outcome.usable = false;
            AddFailureIn(place, outcome.failures, Failure::Kind::DirectoryNotCreated, step.name, error);
        }
        break;
    }
    case StepKind::WriteFiles:
        for (std::size_t at = 0; at < step.entries->size(); ++at) {
            if (Cancelled() || Abandoned(place.makeStep))
                break;
            WriteEntry(*step.entries, at, place, scratch, outcome.failures);
            if (m_inOrder) {
                Deliver(index, m_inOrder->observer, *m_inOrder->result);
                ReportProgress(m_inOrder->observer, m_inOrder->lastProgress, false);
            }
        }
        break;
    case StepKind::FolderNameUnusable:
        outcome.usable = false;
        AddFailure(outcome.failures, Failure::Kind::DirectoryNotCreated, step.name, 0, Failure::Cause::NameUnusable);
        break;
    case StepKind::FileNotFound:
        AddFailure(outcome.failures, Failure::Kind::FileNotFound, step.name, 0, Failure::Cause::NoSuchEntry);
        break;
    }
}

std::string JobRun::FolderPath(std::int64_t directory) const
{
    std::vector<const std::string*> names;
    for (; directory != ExtractionStep::kInTarget;
         directory = m_plan.steps[static_cast<std::size_t>(directory)].directory)
        names.push_back(&m_plan.steps[static_cast<std::size_t>(directory)].name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += (path.empty() ? "" : "/") + **name;
    return path;
}

void JobRun::Tell(Failure& failure, ExtractionObserver* observer, ExtractionResult& result)
{
    // The first failure of the whole target (in plan order) is the last told.
    if (failure.TargetWide()) {
        m_stopDelivered = true;
        result.stoppedBy = failure;
    }
    ++result.failureCount;
    if (observer)
        observer->OnFailure(failure);
    if (result.failures.size() < ExtractionResult::kKeptFailures)
        result.failures.push_back(std::move(failure));
}

void JobRun::DeliverLost(ExtractionObserver* observer, ExtractionResult& result)
{
    std::vector<Failure> lost;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lost.swap(m_lost);
    }
    for (std::size_t i = 0; i < lost.size() && !m_stopDelivered; ++i)
        Tell(lost[i], observer, result);
}

void JobRun::Deliver(std::size_t index, ExtractionObserver* observer, ExtractionResult& result)
{
    DeliverLost(observer, result);
    StepOutcome& outcome = m_outcomes[index];
    for (; outcome.delivered < outcome.failures.size() && !m_stopDelivered; ++outcome.delivered) {
        Failure& failure = outcome.failures[outcome.delivered];
        failure.folder = FolderPath(m_plan.steps[index].directory);
        Tell(failure, observer, result);
    }
    // Told failures are let go: memory does not grow with their number.
    if (outcome.delivered == outcome.failures.size()) {
        std::vector<Failure>().swap(outcome.failures);
        outcome.delivered = 0;
    }
}

void JobRun::ReportProgress(ExtractionObserver* observer, Clock::time_point& last, bool force)
{
    if (!observer)
        return;
    const auto now = Clock::now();
    if (!force && now - last < kProgressInterval)
        return;
    last = now;
    ExtractionProgress progress;
    progress.filesDone = m_filesDone.load();
    progress.filesTotal = m_plan.files;
    progress.bytesDone = m_bytesDone.load();
    progress.bytesTotal = m_plan.bytes;
    const std::int64_t current = m_currentEntry.load();
    if (current >= 0)
        progress.currentName = m_archive.GetEntries()[static_cast<std::size_t>(current)].GetName();
    observer->OnProgress(progress);
}


void JobRun::RunInOrder(const std::shared_ptr<const Directory>& target, ExtractionObserver* observer,
                        ExtractionResult& result)
{
    // What the job knows of each directory it made, by the step that made
    // it, let go after the last step inside it (the plan is depth first).
    // The directories themselves are held by the cache, a bounded number.
    const std::size_t count = m_plan.steps.size();
    std::vector<std::size_t> lastUse(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (m_plan.steps[i].directory != ExtractionStep::kInTarget)
            lastUse[static_cast<std::size_t>(m_plan.steps[i].directory)] = i;
    }
    std::vector<std::unique_ptr<Place>> open(count);
    Place inTarget{target, false, {}, ExtractionStep::kInTarget};
    Scratch scratch;
    InOrder inOrder{observer, &result, Clock::now()};
    m_inOrder = &inOrder;  // each file's failure is told before the next file
    for (std::size_t i = 0; i < count && !Cancelled(); ++i) {
        const std::int64_t in = m_plan.steps[i].directory;
        if (InUnusableDirectory(i) || Abandoned(in)) {
            m_outcomes[i].usable = false;
        } else {
            Place& place = in == ExtractionStep::kInTarget ? inTarget : *open[static_cast<std::size_t>(in)];
            place.directory = OpenDirectory(in);
            if (place.directory) {
                Execute(i, place, scratch);
                if (m_plan.steps[i].kind == StepKind::MakeDirectory && m_outcomes[i].usable) {
                    if (auto entered = Enter(i, *place.directory)) {
                        m_cache->Keep(static_cast<std::int64_t>(i), std::move(entered));
                        open[i] = std::make_unique<Place>(Place{nullptr, true, {}, static_cast<std::int64_t>(i)});
                    }
                }
                if (in != ExtractionStep::kInTarget)
                    place.directory.reset();
            } else {
                m_outcomes[i].usable = false;
            }
            Deliver(i, observer, result);
        }
        if (in != ExtractionStep::kInTarget && lastUse[static_cast<std::size_t>(in)] == i)
            open[static_cast<std::size_t>(in)].reset();
        ReportProgress(observer, inOrder.lastProgress, false);
    }
}

void JobRun::RunTask(const Task& task, Scratch& scratch, std::vector<Task>& made)
{
    std::shared_ptr<const Directory> directory;
    std::size_t group = 0;
    if (task.makeStep == ExtractionStep::kInTarget) {
        int error = 0;
        std::int64_t missing = 0;
        directory = m_cache->Get(ExtractionStep::kInTarget, error, missing);  // always open
    } else {
        const auto makeStep = static_cast<std::size_t>(task.makeStep);
        if (!Cancelled() && !Abandoned(m_plan.steps[makeStep].directory)) {
            // The parent is opened again when the cache let it go meanwhile.
            if (auto parent = OpenDirectory(m_plan.steps[makeStep].directory))
                directory = Enter(makeStep, *parent);
        }
        if (!directory)
            m_outcomes[makeStep].usable = false;
        group = static_cast<std::size_t>(m_groupOf[makeStep]);
        Settle(makeStep);
    }
    if (!directory)
        return;
    Place place{directory, task.makeStep != ExtractionStep::kInTarget, {}, task.makeStep};
    bool kept = false;
    for (const std::uint32_t index : m_stepsIn[group]) {
        if (Cancelled() || Abandoned(task.makeStep))
            break;
        Execute(index, place, scratch);
        if (m_plan.steps[index].kind == StepKind::MakeDirectory && m_outcomes[index].usable) {
            // The directories made here are entered from this one, by
            // whichever worker takes them: it stays open while the cache has room.
            if (!kept && task.makeStep != ExtractionStep::kInTarget)
                m_cache->Keep(task.makeStep, directory);
            kept = true;
            made.push_back({static_cast<std::int64_t>(index)});  // settled once entered
            // A folder of many folders hands them on while it is still
            // making them, so that the other workers need not wait for it.
            if (made.size() == kTasksPerTurn)
                Publish(made);
        } else {
            Settle(index);
        }
    }
}

void JobRun::Publish(std::vector<Task>& made)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Task& next : made)
            m_tasks.push_back(std::move(next));
    }
    made.clear();
    m_taskReady.notify_all();
}

void JobRun::Worker(unsigned workers) noexcept
{
    std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
    bool busy = false;
    try {
        WorkerLoop(workers, lock, busy);
    } catch (...) {
        // Stopped, the others empty the queue without doing anything; this
        // one only says that it is no longer busy.
        Abort(std::current_exception());
        if (!lock.owns_lock())
            lock.lock();
        if (busy)
            --m_busy;
        if (m_busy == 0) {
            m_finished = true;
            m_settled.notify_all();
            m_taskReady.notify_all();
        }
    }
}

void JobRun::WorkerLoop(unsigned workers, std::unique_lock<std::mutex>& lock, bool& busy)
{
    Scratch scratch;
    std::vector<Task> batch;
    std::vector<Task> made;
    lock.lock();
    for (;;) {
        m_taskReady.wait(lock, [this] { return !m_tasks.empty() || m_busy == 0; });
        if (m_tasks.empty())
            break;  // nothing queued and nobody who could queue more
        // A fair share at most, so that the other workers find work too.
        const std::size_t take = std::clamp<std::size_t>(m_tasks.size() / (2 * workers), 1, kTasksPerTurn);
        const auto taken = m_tasks.begin() + static_cast<std::ptrdiff_t>(take);
        batch.assign(std::make_move_iterator(m_tasks.begin()), std::make_move_iterator(taken));
        m_tasks.erase(m_tasks.begin(), taken);
        ++m_busy;
        busy = true;
        lock.unlock();

        for (const Task& task : batch)
            RunTask(task, scratch, made);
        batch.clear();

        lock.lock();
        for (Task& next : made)
            m_tasks.push_back(std::move(next));
        made.clear();
        --m_busy;
        busy = false;
        if (m_busy == 0 && m_tasks.empty()) {
            m_finished = true;
            m_settled.notify_all();
            m_taskReady.notify_all();  // everyone may stop now
        } else if (m_tasks.size() > 1) {
            m_taskReady.notify_all();  // more than this worker takes next
        }
    }
}

void JobRun::RunInParallel(unsigned workers, ExtractionObserver* observer, ExtractionResult& result)
{
    const std::size_t count = m_plan.steps.size();
    m_groupOf.assign(count, -1);
    m_stepsIn.emplace_back();
    for (std::size_t i = 0; i < count; ++i) {
        const ExtractionStep& step = m_plan.steps[i];
        const std::size_t group =
            step.directory == ExtractionStep::kInTarget ? 0 : static_cast<std::size_t>(m_groupOf[step.directory]);
        m_stepsIn[group].push_back(static_cast<std::uint32_t>(i));
        if (step.kind == StepKind::MakeDirectory) {
            m_groupOf[i] = static_cast<std::int64_t>(m_stepsIn.size());
            m_stepsIn.emplace_back();
        }
    }
    m_tasks.push_back({ExtractionStep::kInTarget});
    // The workers are joined however this ends: when a thread cannot start,
    // or telling the observer throws, they are stopped first (they then
    // empty the queue without doing anything).
    struct Joined {
        JobRun& run;
        std::vector<std::thread> threads;
        ~Joined()
        {
            for (std::thread& thread : threads) {
                if (thread.joinable()) {
                    run.m_stop.store(true);
                    thread.join();
                }
            }
        }
    } joined{*this, {}};
    std::vector<std::thread>& threads = joined.threads;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back(&JobRun::Worker, this, workers);

    auto last = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
        if (InUnusableDirectory(i)) {
            m_skipped[i] = true;
            continue;
        }
        // A step below a folder that went away is not waited for: it may never run.
        auto waitable = [&] { return !m_finished && !Abandoned(m_plan.steps[i].directory); };
        if (!m_outcomes[i].settled.load(std::memory_order_seq_cst)) {
            m_waitingFor.store(static_cast<std::int64_t>(i));
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_outcomes[i].settled.load(std::memory_order_seq_cst) && waitable()) {
                m_settled.wait_for(lock, kProgressInterval);
                lock.unlock();
                ReportProgress(observer, last, false);
                lock.lock();
            }
        }
        if (!m_outcomes[i].settled.load()) {
            // Cancelled before this step started, or below a folder gone;
            // later ones may have run.
            m_skipped[i] = true;
            continue;
        }
        Deliver(i, observer, result);
        ReportProgress(observer, last, false);
    }
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace

ExtractionJob::ExtractionJob(const CArchiveFile& archive, ExtractionPlan plan, std::string target, TargetCalls calls)
    : m_archive(archive), m_plan(std::move(plan)), m_target(std::move(target)), m_calls(std::move(calls))
{
}

ExtractionResult ExtractionJob::Run(ExtractionObserver* observer)
{
    ExtractionResult result;
    int error = 0;
    const std::shared_ptr<const Directory> target = Directory::Open(m_target, error);
    if (!target) {
        result.targetUnusable = true;
        result.targetError = error;
        return result;
    }
    if (m_plan.repeats) {
        result.repeats = true;
        return result;
    }
    // Weighed before anything is written: a plan that does not fit writes
    // nothing at all, rather than fill the disk and fail half way. A file
    // takes whole blocks and an inode however small it is, so 20,000 files
    // of one byte need 20,000 blocks, not 20,000 bytes.
    const FileSystemRoom room = m_calls.room(*target);
    if (room.blockSize != 0) {
        const std::int64_t archiveSize = m_archive.GetSource() ? m_archive.GetSource()->Size() : -1;
        const std::uint64_t blocks =
            SaturatingAdd(BlocksOfFiles(m_archive, m_plan, room.blockSize, archiveSize), m_plan.directories);
        if (blocks > room.freeBlocks) {
            result.notEnoughSpace = true;
            result.bytesNeeded = SaturatingMultiply(blocks, room.blockSize);
            result.bytesFree = SaturatingMultiply(room.freeBlocks, room.blockSize);
            return result;
        }
    }
    const std::uint64_t inodes = SaturatingAdd(m_plan.files, m_plan.directories);
    if (room.inodesKnown && inodes > room.freeInodes) {
        result.notEnoughInodes = true;
        result.inodesNeeded = inodes;
        result.inodesFree = room.freeInodes;
        return result;
    }

    const unsigned workers = m_workers != 0 ? m_workers : std::max(1u, std::thread::hardware_concurrency());
    try {
        JobRun run(m_archive, m_plan, m_calls, m_cancel, m_converter.get());
        run.Run(target, workers, observer, result);
    } catch (...) {  // no memory for the run's state: nothing was written
        result.stopped = true;
        result.jobError = WhatOf(std::current_exception());
    }
    result.cancelled = m_cancel.load();
    return result;
}
