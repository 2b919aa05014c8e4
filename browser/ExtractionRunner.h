#pragma once
// Runs an extraction for the browser: the job works on a thread of its own
// while the user-interface thread goes on painting, and Run() returns once
// the job has ended, so a command that calls it reads like one that does
// the work itself.
//
// What the user sees:
//  - For a job still running after `progressDelay` (half a second), a modal
//    progress dialog: the file being written, files and bytes done of the
//    totals, and Cancel, which stops the job between files.
//  - Before that, the window repaints but takes no input (clicks, keys,
//    drops, closing are dropped), so nothing can close the archive the job
//    reads or start a second extraction.
//  - Each failure as one message through AfxMessageBox, one at a time and
//    in plan order, while the job goes on; a target that cannot be opened
//    as `targetFailureText` + target; a plan larger than the free space as
//    the one not-enough-space message.
//
// One Run() at a time: a Run() called while another runs (from an event
// handled meanwhile) does nothing and returns a cancelled result. Runs only
// on the user-interface thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <QString>

#include "ExtractionJob.h"
#include "ExtractionPlan.h"
#include "TargetDirectory.h"

class CArchiveFile;
class CExtractionProgressDialog;
class QWidget;

class ExtractionRunner {
public:
    // How long a job runs before the progress dialog appears.
    std::chrono::milliseconds progressDelay{500};
    // The job's system calls; tests play a small disk or hold the job.
    TargetCalls calls = TargetCalls::System();
    // Worker threads of the job; 0 is one per core.
    unsigned workers = 0;

    // Seams for tests, both optional. `jobProgress` is told each progress
    // report on the job's own thread before the window hears of it (a test
    // may hold the job there). `progressShown` is told, on the
    // user-interface thread, that the progress dialog has just appeared.
    std::function<void(const ExtractionProgress&)> jobProgress;
    std::function<void(CExtractionProgressDialog&)> progressShown;

    // Plans `selection` in `archive` and carries the plan out into `target`
    // (a folder as the user typed it, full or relative to the current
    // directory, which is only read). The
    // dialog and the messages are shown over `parent`'s window. The archive
    // must stay open until Run() returns, which the dropped input ensures.
    // True while a Run() is under way.
    static bool IsRunning();

    ExtractionResult Run(QWidget* parent, const CArchiveFile& archive, const ExtractionSelection& selection,
                         const QString& target, const std::string& targetFailureText);
};

// The folder `target` names as a full, clean path; a relative one is taken
// from the current directory (read, never changed).
QString AbsoluteFolder(const QString& target);
// "1,234" (commas between groups of three digits, whatever the locale).
QString GroupedNumber(std::uint64_t number);
// "56 MB": bytes in units of 1,024, one decimal below 10 units ("1.2 GB"),
// "0 bytes" to "1,023 bytes" below one KB.
QString ByteSizeText(std::uint64_t bytes);
// The status line after an extraction into `folder` (as shown to the user):
// "Extracted 1,234 files (56 MB) to DIR", or, after Cancel, "Extraction
// cancelled: 12 files (3.4 MB) written to DIR".
QString ExtractionSummaryText(const ExtractionResult& result, const QString& folder);
