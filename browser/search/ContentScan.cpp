#include "ContentScan.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "ArchiveFile.h"
#include "ArchiveSource.h"
#include "ContentSearch.h"

struct ContentScan::Run {
    Run(const CArchiveFile& searched, const std::string& utf8, std::uint64_t runId)
        : archive(searched), source(searched.GetSource()), pattern(utf8, true), id(runId)
    {}

    const CArchiveFile& archive;
    // Taken on the user-interface thread: closing the archive lets go of its
    // own, and the scan reads on from this one.
    const std::shared_ptr<ArchiveSource> source;
    const ContentPattern pattern;
    const std::uint64_t id;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> updateQueued{false};
    std::mutex mutex;                    // guards the two below
    std::vector<std::uint32_t> pending;  // found, not yet handed over
    ContentScanProgress latest;
    std::thread thread;
};

namespace {

// The scan's thread: every file in the archive's order, a piece at a time.
// `report` hands what changed over; `found` is the position of a file just
// found, or null.
template <typename Report>
ContentScanProgress ScanFiles(const CArchiveFile& archive, const ArchiveSource& source, const ContentPattern& pattern,
                              std::size_t pieceSize, const std::atomic<bool>& cancelled,
                              const std::function<void(std::uint32_t, const std::atomic<bool>&)>& beforePiece,
                              Report report)
{
    ContentScanProgress progress;
    const auto& entries = archive.GetEntries();
    for (const CArchiveEntry& entry : entries)
        progress.bytesTotal += entry.GetSize();
    report(progress, nullptr);
    // Pieces overlap by the text's length less one, so a match across two
    // of them is found in the second.
    const std::size_t piece = std::max(pieceSize, 2 * pattern.MaxLength());
    const std::size_t step = piece - (pattern.MaxLength() - 1);
    std::vector<char> buffer(piece);
    std::uint32_t position = 0;
    for (const CArchiveEntry& entry : entries) {
        if (cancelled.load()) {  // files of no bytes have no piece
            progress.cancelled = true;
            return progress;
        }
        const std::uint64_t size = entry.GetSize();
        const std::uint64_t fileStart = progress.bytesDone;
        ContentFound found = ContentFound::NotFound;
        for (std::uint64_t start = 0; start < size; start += step) {
            if (beforePiece)
                beforePiece(position, cancelled);
            if (cancelled.load()) {
                progress.cancelled = true;
                return progress;
            }
            const std::uint64_t length = std::min<std::uint64_t>(piece, size - start);
            found = FindInArchiveBytes(source, std::uint64_t{entry.GetOffset()} + start, length, pattern, buffer);
            if (found != ContentFound::NotFound || start + length == size)
                break;
            progress.bytesDone = fileStart + start + step;
            report(progress, nullptr);
        }
        progress.bytesDone = fileStart + size;
        if (found == ContentFound::Found)
            ++progress.filesFound;
        else if (found == ContentFound::ReadFailed)
            ++progress.filesUnreadable;
        report(progress, found == ContentFound::Found ? &position : nullptr);
        ++position;
    }
    return progress;
}

}  // namespace

ContentScan::ContentScan(QObject* parent) : QObject(parent) {}

ContentScan::~ContentScan()
{
    Stop();
}

void ContentScan::Start(const CArchiveFile& archive, const std::string& utf8)
{
    Stop();
    m_run = std::make_unique<Run>(archive, utf8, ++m_lastRunId);
    m_progress = ContentScanProgress();
    Run* run = m_run.get();
    // Every report goes into the run under its lock; the first one after a
    // handover queues the next handover.
    const auto report = [this, run](const ContentScanProgress& progress, const std::uint32_t* found) {
        {
            std::lock_guard<std::mutex> lock(run->mutex);
            run->latest = progress;
            if (found)
                run->pending.push_back(*found);
        }
        if (!run->updateQueued.exchange(true)) {
            const std::uint64_t id = run->id;
            QMetaObject::invokeMethod(
                this, [this, id] { Deliver(id); }, Qt::QueuedConnection);
        }
    };
    run->thread = std::thread([run, report, pieces = pieceSize, seam = beforePiece] {
        ContentScanProgress last;
        try {
            if (run->source && run->archive.IsOpen() && !run->pattern.Empty())
                last = ScanFiles(run->archive, *run->source, run->pattern, pieces, run->cancelled, seam, report);
        } catch (const std::exception& error) {
            std::lock_guard<std::mutex> lock(run->mutex);
            last = run->latest;
            last.error = error.what();
        } catch (...) {
            std::lock_guard<std::mutex> lock(run->mutex);
            last = run->latest;
            last.error = "unknown error";
        }
        last.finished = true;
        report(last, nullptr);
    });
}

void ContentScan::Cancel()
{
    if (m_run)
        m_run->cancelled.store(true);
}

void ContentScan::Stop()
{
    if (!m_run)
        return;
    m_run->cancelled.store(true);
    m_run->thread.join();
    m_run.reset();  // a handover still queued finds another run, or none
}

void ContentScan::Deliver(std::uint64_t runId)
{
    if (!m_run || m_run->id != runId)
        return;
    std::vector<std::uint32_t> found;
    {
        std::lock_guard<std::mutex> lock(m_run->mutex);
        m_run->updateQueued.store(false);
        found.swap(m_run->pending);
        m_progress = m_run->latest;
    }
    const bool finished = m_progress.finished;
    if (finished) {
        m_run->thread.join();
        m_run.reset();
    }
    if (!found.empty())
        emit Found(found);
    emit ProgressChanged();
    if (finished)
        emit Finished();
}
