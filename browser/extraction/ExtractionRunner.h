#pragma once
// Runs the browser's extractions (Extract, Open, dragging out) one at a time,
// each on a thread of its own, while the user-interface thread goes on as
// usual: Start() returns at once and the job's end is told to the caller's
// `done`, on the user-interface thread. The job reports through calls queued
// to the runner; no event loop runs inside another and no input is filtered.
// While a job runs (IsRunning, RunningChanged) the window disables what must
// wait for it: every command that reads or replaces the archive.
//
// What the user sees:
//  - A plan whose folder names repeat each other is asked about first
//    (AskToExtractRepeats); refused, nothing runs.
//  - For a job still running after `progressDelay` (half a second), a
//    progress dialog, modal over the application: the file being written,
//    files and bytes done of the totals, and Cancel, which stops the job
//    between files. Before it shows, the busy cursor.
//  - With FailureMode::Ask, each failure as one box (AskOnFailure), one at a
//    time and in plan order, while the job goes on: Skip goes on, Skip All
//    goes on without boxes and lists the failures in one summary at the end
//    (ShowFailureSummary), Stop ends the run as Cancel does. With
//    FailureMode::Tell (one file to open), each failure is one message with
//    its reason once the job has ended.
//  - A target that cannot be opened is `targetFailureText` + the target; a
//    plan that does not fit is the one not-enough-space (or not-enough-
//    files) message; a failure of the whole target is one message with the
//    stop (AfxMessageBox).
//  - With "Save pictures as PNG" on (PictureExport.h), Extract and dragging
//    out write pictures as PNG; those that could not be decoded, written as
//    they are, are named in one message at the end (NotConvertedText).
//
// Destroying the runner while a job runs cancels the job and waits until it
// has ended: files are written whole or not at all. The archive given to
// Start() must stay open until `done` has been called or the runner is
// gone. User-interface thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "ExtractionJob.h"
#include "ExtractionPlan.h"
#include "TargetDirectory.h"

class CArchiveFile;
class ExtractionProgressDialog;
class QWidget;

class ExtractionRunner : public QObject {
    Q_OBJECT
public:
    enum class FailureMode { Ask, Tell };
    using Done = std::function<void(const ExtractionResult&)>;

    // Boxes and the progress dialog are shown over `parent`'s window.
    explicit ExtractionRunner(QWidget* parent);
    ~ExtractionRunner() override;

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

    // Plans `selection` in `archive` (asking about repeats) and starts
    // carrying the plan out into `target` (a folder as the user typed it,
    // full or relative to the current directory, which is only read).
    // False, with nothing started and `done` not called, while another job
    // runs or when the repeats were refused (`done` is then told the refusal).
    bool Start(const CArchiveFile& archive, const ExtractionSelection& selection, const QString& target,
               const std::string& targetFailureText, Done done);
    // Starts carrying out a plan made by the caller; `wording` names a
    // folder that could not be made, in the command's words.
    bool Start(const CArchiveFile& archive, ExtractionPlan plan, const QString& target,
               const std::string& targetFailureText, FailureMode failures, Done done,
               DirectoryWording wording = DirectoryWording::Create);

    bool IsRunning() const { return m_run != nullptr; }
    // Asks the running job to stop between files; its `done` follows.
    void Cancel();

signals:
    // A job started (true) or ended (false).
    void RunningChanged(bool running);

private:
    class Observer;
    struct Run;
    void ShowProgressDialog();
    void Finish();

    QWidget* m_parent;
    std::unique_ptr<Run> m_run;
};

// The plan that writes exactly the entries at `positions` (in the archive's
// entries, any order) into the target under their own names.
ExtractionPlan PlanEntries(const CArchiveFile& archive, std::vector<std::uint32_t> positions);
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
