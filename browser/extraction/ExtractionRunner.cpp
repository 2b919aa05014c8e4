/*
 * Runs one extraction at a time on a thread of its own and keeps the user interface informed.
 * Start takes or makes a plan, builds a Run around it and launches the thread. The job reports to
 * the Observer, which posts progress and failure questions to the runner's thread as queued calls,
 * while a timer brings up the progress dialog if the job lasts. At its end the thread queues
 * Finish, which joins it, reports problems and calls `done`. The thread works on the Run by raw
 * pointer, so Finish and the destructor both join before the Run is freed.
 */
#include "ExtractionRunner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ArchiveFile.h"
#include "ExtractionProgressDialog.h"
#include "ExtractionQuestions.h"
#include "ExtractionTexts.h"
#include "PictureExport.h"
#include "SizeText.h"
#include "TextEncoding.h"
#include "framework/Message.h"

// The job's observer, on the job's thread. Progress is handed over by
// value, at most one update waiting in the user-interface thread's queue.
// In FailureMode::Ask a failure waits on the job's thread until the user
// has answered it, so the boxes come one at a time and in plan order while
// the other workers go on; the wait ends early when the runner goes away.
// After Skip All no box comes; a failure of the whole target is shown once
// the job has ended.
class ExtractionRunner::Observer : public ExtractionObserver {
public:
    // `seam` is kept as a reference and must outlive the observer; the other callbacks are owned
    // here. progressChanged and ask are run on the runner's thread, stop on the thread that
    // reports the failure.
    Observer(QObject& runner, DirectoryWording wording, const std::function<void(const ExtractionProgress&)>& seam,
             std::function<void()> progressChanged, std::function<FailureChoice(const std::string&)> ask,
             std::function<void()> stop, bool askOnFailure)
        : m_runner(runner),
          m_wording(wording),
          m_seam(seam),
          m_progressChanged(std::move(progressChanged)),
          m_ask(std::move(ask)),
          m_stop(std::move(stop)),
          m_askOnFailure(askOnFailure)
    {
    }

    void OnProgress(const ExtractionProgress& progress) override
    {
        // The seam gets each update directly on the reporting thread, whereas the posted calls
        // below are merged.
        if (m_seam)
            m_seam(progress);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_latest = progress;
        }
        // exchange returns the earlier value, so only the update that turns the flag on posts a
        // call. Three updates before the user interface gets round to it cost one call, which
        // shows the third, because it reads m_latest and captures no value.
        if (!m_updateQueued.exchange(true)) {
            QMetaObject::invokeMethod(
                &m_runner,
                [this] {
                    // Cleared before the progress is read, so an update arriving during the redraw
                    // queues another call. Cleared afterwards, the last update could go unshown.
                    m_updateQueued.store(false);
                    m_progressChanged();
                },
                Qt::QueuedConnection);
        }
    }

    void OnFailure(const ExtractionFailure& failure) override
    {
        // In FailureMode::Tell nothing is asked here and Finish reports the failures. After Stop,
        // failures still coming in while the job winds down bring up no further box.
        if (!m_askOnFailure || failure.TargetWide() || m_skipAll || m_stopped)
            return;
        const std::string text = FailureBoxText(failure, m_wording);
        std::unique_lock<std::mutex> lock(m_mutex);
        // An answer left over from the failure before would end the wait at once.
        m_answered = false;
        QMetaObject::invokeMethod(
            &m_runner,
            [this, text] {
                // Asked without the lock. The box runs an event loop in which progress calls on
                // this same thread may take the mutex through Latest, and it is not recursive.
                const FailureChoice choice = m_ask(text);
                std::lock_guard<std::mutex> answerLock(m_mutex);
                m_choice = choice;
                m_answered = true;
                m_answer.notify_all();
            },
            Qt::QueuedConnection);
        // The condition is tested before the first sleep, so an Abandon that came earlier is not
        // missed, and a spurious wake-up goes back to waiting.
        m_answer.wait(lock, [this] { return m_answered || m_abandoned; });
        // A runner going away counts as Stop, whatever m_choice still holds. The lock is held
        // again here, so m_stop must not call back into OnProgress or Latest.
        if (m_abandoned || m_choice == FailureChoice::Stop) {
            m_stopped = true;
            m_stop();
        } else if (m_choice == FailureChoice::SkipAll)
            m_skipAll = true;
    }

    // The runner is going: a failure waiting for its answer waits no more.
    void Abandon()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abandoned = true;
        m_answer.notify_all();
    }

    ExtractionProgress Latest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_latest;
    }

    // Read once the job has ended.
    bool SkippedAll() const { return m_skipAll; }
    bool Stopped() const { return m_stopped; }

private:
    QObject& m_runner;
    const DirectoryWording m_wording;
    const std::function<void(const ExtractionProgress&)>& m_seam;
    std::function<void()> m_progressChanged;
    std::function<FailureChoice(const std::string&)> m_ask;
    std::function<void()> m_stop;
    const bool m_askOnFailure;
    // Guards m_latest, m_choice, m_answered and m_abandoned, which both threads use.
    mutable std::mutex m_mutex;
    std::condition_variable m_answer;
    ExtractionProgress m_latest;
    FailureChoice m_choice = FailureChoice::Skip;
    bool m_answered = false;
    bool m_abandoned = false;
    std::atomic<bool> m_updateQueued{false};
    bool m_skipAll = false;  // the job's thread only
    bool m_stopped = false;
};

// Everything one extraction needs, at a fixed address: the callbacks and the thread hold a raw
// pointer to it, which stays good when the unique_ptr that owns it is moved.
struct ExtractionRunner::Run {
    // The job gets the folder as the bytes the file system uses for names, while `target` keeps
    // the text for messages.
    Run(const CArchiveFile& archive, ExtractionPlan plan, const QString& folder, const TargetCalls& calls)
        : job(archive, std::move(plan), QFile::encodeName(folder).toStdString(), calls), target(folder)
    {}

    ExtractionJob job;
    QString target;
    std::string targetFailureText;
    DirectoryWording wording = DirectoryWording::Create;
    FailureMode failures = FailureMode::Ask;
    Done done;
    std::unique_ptr<Observer> observer;
    // A child of the parent's window, which may go first when the
    // application ends with a job under way.
    QPointer<ExtractionProgressDialog> dialog;
    QTimer dialogTimer;
    bool busyCursor = false;
    bool messageUp = false;   // a failure box is up
    bool dialogDue = false;   // the dialog waits for the box to go
    ExtractionResult result;  // written by the job's thread, read after the join
    // Set on the job's thread if the job throws, and rethrown by Finish.
    std::exception_ptr error;
    std::thread thread;
};

ExtractionRunner::ExtractionRunner(QWidget* parent) : m_parent(parent) {}

// Ends a running job without messages and without calling `done`. Abandon must come before the
// join: the job's thread may be waiting for an answer that only this thread can deliver, and the
// join would then never return.
ExtractionRunner::~ExtractionRunner()
{
    if (!m_run)
        return;
    m_run->job.Cancel();
    m_run->observer->Abandon();
    m_run->thread.join();
    // The QPointer is null if the parent's window has already deleted the dialog, and deleting
    // null does nothing.
    delete m_run->dialog.data();
    if (m_run->busyCursor)
        QApplication::restoreOverrideCursor();
}

bool ExtractionRunner::Start(const CArchiveFile& archive, const ExtractionSelection& selection, const QString& target,
                             const std::string& targetFailureText, Done done)
{
    // Returns false without calling `done`, unlike the refusal of a repeating plan below, which
    // calls it with `repeats` set and then returns false.
    if (m_run)
        return false;
    // A plan that repeats the archive many times over is asked about before
    // anything else happens; asked and allowed, it is planned whole.
    ExtractionPlan plan = PlanExtraction(archive, selection);
    if (plan.repeats) {
        std::vector<std::string> names;
        // The order, folders before files, matters: RepeatsBox searches the text for the names
        // joined in this order and shows no list if it does not find them.
        for (const auto* picked : {&selection.folders, &selection.files}) {
            for (const std::string& name : *picked)
                names.push_back(Cp1252ToUtf8(name));
        }
        if (!AskToExtractRepeats(m_parent, RepeatsText(plan, selection) + " Extract anyway?", names)) {
            ExtractionResult refused;
            refused.repeats = true;
            if (done)
                done(refused);
            return false;
        }
        ExtractionSelection allowed = selection;
        allowed.allowRepeats = true;
        plan = PlanExtraction(archive, allowed);
    }
    return Start(archive, std::move(plan), target, targetFailureText, FailureMode::Ask, std::move(done),
                 selection.directoryWording);
}

bool ExtractionRunner::Start(const CArchiveFile& archive, ExtractionPlan plan, const QString& target,
                             const std::string& targetFailureText, FailureMode failures, Done done,
                             DirectoryWording wording)
{
    // Tested here too, since the question in the other Start may have run an event loop in which
    // another job was started.
    if (m_run)
        return false;
    auto run = std::make_unique<Run>(archive, std::move(plan), target, calls);
    run->targetFailureText = targetFailureText;
    run->wording = wording;
    run->failures = failures;
    run->done = std::move(done);
    run->job.SetWorkers(workers);
    // Extract and dragging out write pictures as PNG when the user asked
    // for it; a file opened in its program is written as it is.
    if (failures == FailureMode::Ask && SavePicturesAsPng())
        run->job.SetConverter(std::make_shared<PictureExport>());
    Run* at = run.get();
    run->observer = std::make_unique<Observer>(
        *this, wording, jobProgress,
        [at] {
            if (at->dialog)
                at->dialog->SetProgress(at->observer->Latest());
        },
        [this, at](const std::string& text) {
            // While this is set, ShowProgressDialog only notes that the dialog is due, and the
            // call after the box makes up for it. dialogDue stays set, but later calls return at
            // once while the dialog exists.
            at->messageUp = true;
            const FailureChoice choice = AskOnFailure(m_parent, text);
            at->messageUp = false;
            if (at->dialogDue)
                ShowProgressDialog();
            return choice;
        },
        [at] { at->job.Cancel(); }, failures == FailureMode::Ask);

    // Covers the time until the dialog appears. Override cursors stack, so busyCursor records that
    // this run still owes one restore.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    run->busyCursor = true;
    run->dialogTimer.setSingleShot(true);
    connect(&run->dialogTimer, &QTimer::timeout, this, &ExtractionRunner::ShowProgressDialog);
    run->dialogTimer.start(progressDelay);
    // In place before the thread starts and before RunningChanged goes out, so a handler that
    // calls Cancel finds the job.
    m_run = std::move(run);

    at->thread = std::thread([this, at] {
        try {
            // An exception leaving the thread's function would end the program, so it is carried
            // over to Finish.
            at->result = at->job.Run(at->observer.get());
        } catch (...) {
            at->error = std::current_exception();
        }
        // Dropped with the runner when it goes first; its destructor joins.
        QMetaObject::invokeMethod(this, &ExtractionRunner::Finish, Qt::QueuedConnection);
    });
    emit RunningChanged(true);
    return true;
}

void ExtractionRunner::Cancel()
{
    if (m_run)
        m_run->job.Cancel();
}

void ExtractionRunner::ShowProgressDialog()
{
    Run* run = m_run.get();
    if (!run || run->dialog)
        return;
    if (run->messageUp) {
        // Shown now, the modal dialog would sit over the box the job waits on.
        run->dialogDue = true;
        return;
    }
    if (run->busyCursor)
        QApplication::restoreOverrideCursor();
    // Keeps Finish and the destructor from restoring the cursor a second time.
    run->busyCursor = false;
    run->dialog = new ExtractionProgressDialog(m_parent ? m_parent->window() : nullptr);
    connect(run->dialog.data(), &ExtractionProgressDialog::CancelRequested, this, &ExtractionRunner::Cancel);
    // Updates posted before the dialog existed were dropped by the progress callback, so the
    // latest one is fetched here.
    run->dialog->SetProgress(run->observer->Latest());
    run->dialog->show();
    if (progressShown)
        progressShown(*run->dialog);
}

void ExtractionRunner::Finish()
{
    if (!m_run)
        return;
    // The thread queued this call as its last act, so the join hardly waits.
    m_run->thread.join();
    // Taken out of m_run before any message or `done`, so that the runner is free for a new Start
    // while they run.
    std::unique_ptr<Run> run = std::move(m_run);
    // A timeout arriving during the messages below would act on whatever run m_run holds by then.
    run->dialogTimer.stop();
    delete run->dialog.data();
    if (run->busyCursor)
        QApplication::restoreOverrideCursor();
    if (run->error) {
        // Sent before the rethrow, since nothing after it runs; `done` is not called in this case.
        emit RunningChanged(false);
        std::rethrow_exception(run->error);
    }

    const ExtractionResult& result = run->result;
    // One message at most from this chain: the first cause that applies.
    if (result.targetUnusable)
        AfxMessageBox(run->targetFailureText + run->target.toStdString());
    else if (result.notEnoughSpace)
        AfxMessageBox(NotEnoughSpaceText(result.bytesNeeded, result.bytesFree));
    else if (result.notEnoughInodes)
        AfxMessageBox(NotEnoughInodesText(result.inodesNeeded, result.inodesFree));
    else if (!result.jobError.empty())
        AfxMessageBox(JobErrorText(result.jobError) + "\n\n" + StoppedText(result.filesWritten));
    else if (result.stopped)
        AfxMessageBox(FailureBoxText(result.stoppedBy, run->wording) + "\n\n" + StoppedText(result.filesWritten));
    // The observer asked nothing in this mode, so each kept failure gets its message now. A
    // stopped run is left out, having its own branch above.
    if (run->failures == FailureMode::Tell && !result.stopped) {
        for (const ExtractionFailure& failure : result.failures)
            AfxMessageBox(FailureBoxText(failure, run->wording));
    }
    if (run->observer->SkippedAll())
        ShowFailureSummary(m_parent, result, run->wording);
    if (!result.notConverted.empty())
        AfxMessageBox(NotConvertedText(result));
    if (run->done)
        run->done(result);
    // Told last, so that a window waiting to close hears it after the
    // messages; `done` may have started the next job.
    if (!m_run)
        emit RunningChanged(false);
}

// Makes a one-step plan from positions in the archive, dropping duplicates and positions past its
// end. With 5 entries, the positions 4, 1, 4, 9 become 1, 4 and `files` is 2. If none is left, the
// plan has no steps.
ExtractionPlan PlanEntries(const CArchiveFile& archive, std::vector<std::uint32_t> positions)
{
    std::sort(positions.begin(), positions.end());
    // unique removes only equal neighbours, so the sort has to come first.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    ExtractionPlan plan;
    const auto& entries = archive.GetEntries();
    for (const std::uint32_t position : positions) {
        if (position < entries.size()) {
            ++plan.files;
            plan.bytes += entries[position].GetSize();
        }
    }
    positions.erase(std::remove_if(positions.begin(), positions.end(),
                                   [&](std::uint32_t position) { return position >= entries.size(); }),
                    positions.end());
    plan.archiveEntries = entries.size();
    if (positions.empty())
        return plan;
    ExtractionStep write;
    write.kind = ExtractionStep::Kind::WriteFiles;
    write.directory = ExtractionStep::kInTarget;
    write.entries = std::make_shared<const std::vector<std::uint32_t>>(std::move(positions));
    plan.steps.push_back(std::move(write));
    return plan;
}

// Names the first 20 pictures and counts the rest: 23 give 20 lines and "... and 3 more".
std::string NotConvertedText(const ExtractionResult& result)
{
    constexpr std::size_t kNamed = 20;
    std::string text = "These pictures were written as they are, not as PNG:";
    for (std::size_t i = 0; i < result.notConverted.size() && i < kNamed; ++i)
        text += "\n" + Cp1252ToUtf8(result.notConverted[i].name) + ": " + result.notConverted[i].reason;
    if (result.notConverted.size() > kNamed)
        text += "\n... and " + GroupedNumber(result.notConverted.size() - kNamed) + " more";
    return text;
}

// Resolves a relative target against the process's current directory and folds "." and ".." in the
// text alone, without following links. From /home/a, "../b/./c" gives /home/b/c; an absolute path
// is only tidied.
QString AbsoluteFolder(const QString& target)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(target));
}

QString ExtractionSummaryText(const ExtractionResult& result, const QString& folder)
{
    const QString files = QString::fromStdString(CountText(result.filesWritten, "file"));
    const QString size = QString::fromStdString(SizeText(result.bytesWritten));
    // Tested first, so a result with both flags set reads as stopped. The three-argument arg fills
    // all places in one pass, so a "%1" in the folder's name is not taken for a place.
    if (result.stopped)
        return QStringLiteral("Extraction stopped: %1 (%2) written to %3").arg(files, size, folder);
    if (result.cancelled)
        return QStringLiteral("Extraction cancelled: %1 (%2) written to %3").arg(files, size, folder);
    const QString done = QStringLiteral("Extracted %1 (%2) to %3").arg(files, size, folder);
    // Failures are mentioned only for a run that was neither stopped nor cancelled; three of them
    // add "; 3 could not be extracted".
    if (result.failureCount == 0)
        return done;
    const QString failed = QString::fromStdString(GroupedNumber(result.failureCount));
    return done + QStringLiteral("; %1 could not be extracted").arg(failed);
}
