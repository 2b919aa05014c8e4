#pragma once
// One search of the bytes of every file of an archive for a text, behind
// "Containing text": on a thread of its own, while the user-interface thread
// goes on. The text (UTF-8) is looked for as ContentPattern finds it, in
// Windows-1252 and in UTF-8, ignoring case for letters.
//
// The scan reads each file a piece at a time through the archive's one
// handle (positioned reads, ContentSearch.h), in the archive's order, and
// looks at its cancel flag before every piece. What it finds and how far it
// got are handed to the user-interface thread by a queued call, at most one
// waiting at a time, so a fast scan sends its finds in batches rather than a
// call per file: Found (ascending positions, each batch after the last) and
// ProgressChanged, then Finished once. A file the archive ends inside of is
// counted as unreadable and the scan goes on.
//
// Lifetime: the archive given to Start must stay alive until Stop() has
// returned, Finished has been told or the scan is destroyed; the scan holds
// the archive's handle itself. Destroying the scan stops it (cancels and
// waits). User-interface thread only, but for the seam.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

class CArchiveFile;

struct ContentScanProgress {
    std::uint64_t bytesDone = 0;   // of the files' bytes, read or skipped
    std::uint64_t bytesTotal = 0;  // the sizes of every file
    std::size_t filesFound = 0;
    std::size_t filesUnreadable = 0;  // the archive ends inside them
    bool finished = false;
    bool cancelled = false;  // finished early by Cancel
    std::string error;       // what ended the scan early, when it failed
};

class ContentScan : public QObject {
    Q_OBJECT
public:
    explicit ContentScan(QObject* parent = nullptr);
    ~ContentScan() override;

    // How many bytes are read at a time (at least twice the text's length).
    std::size_t pieceSize = 1 << 20;
    // Seam for tests: told on the scan's thread before each piece of the
    // file at `position` (in the archive's entries) is read, with the flag
    // that Cancel and Stop set; a test may hold the scan there until it is set.
    std::function<void(std::uint32_t position, const std::atomic<bool>& cancelled)> beforePiece;

    // Stops a scan under way (Stop), then starts searching every file of
    // `archive` for `utf8`. An empty text or a closed archive finds nothing,
    // and is finished at once.
    void Start(const CArchiveFile& archive, const std::string& utf8);
    // Asks the scan to end before its next piece; Finished follows, with
    // what was found until then.
    void Cancel();
    // Cancels the scan and waits until its thread has ended; nothing more of
    // it is told, not even Finished.
    void Stop();

    // Whether a scan was started and has not been told finished or stopped.
    bool IsRunning() const { return m_run != nullptr; }
    // What was last handed over: the running scan's, or the last one's.
    const ContentScanProgress& GetProgress() const { return m_progress; }

signals:
    void Found(const std::vector<std::uint32_t>& positions);
    void ProgressChanged();
    void Finished();

private:
    struct Run;
    void Deliver(std::uint64_t runId);

    std::unique_ptr<Run> m_run;
    std::uint64_t m_lastRunId = 0;
    ContentScanProgress m_progress;
};
