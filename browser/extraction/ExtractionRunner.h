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
//  - A plan whose folder names repeat each other is asked about first
//    (AskToExtractRepeats); refused, nothing happens.
//  - Each failure as one box (AskOnFailure), one at a time and in plan
//    order, while the job goes on: Skip goes on, Skip All goes on without
//    boxes and lists the failures in one summary at the end
//    (ShowFailureSummary), Stop ends the run as Cancel does. A failure of
//    the whole target ends the run and is one message with the stop. A
//    target that cannot be opened is `targetFailureText` + target; a plan
//    that does not fit is the one not-enough-space message
//    (AfxMessageBox).
//  - With "Save pictures as PNG" on (PictureExport.h), pictures are written
//    as PNG; those that could not be decoded, written as they are, are named
//    in one message at the end (NotConvertedText).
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
class ExtractionProgressDialog;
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
    std::function<void(ExtractionProgressDialog&)> progressShown;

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

// "These pictures were written as they are, not as PNG:" and a line per
// picture with its reason (the first 20, then how many more).
std::string NotConvertedText(const ExtractionResult& result);

// The folder `target` names as a full, clean path; a relative one is taken
// from the current directory (read, never changed).
QString AbsoluteFolder(const QString& target);
// The status line after an extraction into `folder` (as shown to the user):
// "Extracted 1,234 files (56 MB) to DIR" (with "; 12 could not be
// extracted" after failures that were skipped), or, after Cancel, "Extraction
// cancelled: 12 files (3.4 MB) written to DIR", or, after a failure of the
// whole target, "Extraction stopped: 12 files (3.4 MB) written to DIR".
QString ExtractionSummaryText(const ExtractionResult& result, const QString& folder);
