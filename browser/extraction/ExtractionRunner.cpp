#include "ExtractionRunner.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "ArchiveFile.h"
#include "ExtractionProgressDialog.h"
#include "ExtractionQuestions.h"
#include "PictureExport.h"
#include "SizeText.h"
#include "TextEncoding.h"
#include "framework/Message.h"

namespace {

// Keeps the user's input away from every window while no modal window is
// up: before the progress dialog appears the window must still repaint, but
// a click must not open another archive under the running job. Once a
// modal window is up, Qt itself keeps input to it.
class InputBlocker : public QObject {
public:
    InputBlocker() { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (QApplication::activeModalWidget())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so that no shortcut fires; the key press itself is dropped below.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:  // a drag in progress would start again
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

// The job's observer, on the job's thread. Progress is handed over by
// value, at most one update waiting in the user-interface thread's queue;
// a failure waits there until the user has answered it, so the boxes come
// one at a time and in plan order while the workers go on. After Skip All no
// box comes; a failure of the whole target is shown once the job has ended.
class ThreadObserver : public ExtractionObserver {
public:
    ThreadObserver(QObject& context, const std::function<void(const ExtractionProgress&)>& seam,
                   std::function<void()> progressChanged, std::function<FailureChoice(const std::string&)> ask,
                   std::function<void()> stop)
        : m_context(context),
          m_seam(seam),
          m_progressChanged(std::move(progressChanged)),
          m_ask(std::move(ask)),
          m_stop(std::move(stop))
    {
    }

    void OnProgress(const ExtractionProgress& progress) override
    {
        if (m_seam)
            m_seam(progress);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_latest = progress;
        }
        if (!m_updateQueued.exchange(true)) {
            QMetaObject::invokeMethod(
                &m_context,
                [this] {
                    m_updateQueued.store(false);
                    m_progressChanged();
                },
                Qt::QueuedConnection);
        }
    }

    void OnFailure(const ExtractionFailure& failure) override
    {
        if (failure.TargetWide() || m_skipAll || m_stopped)
            return;
        const std::string text = failure.BoxText();
        FailureChoice choice = FailureChoice::Skip;
        QMetaObject::invokeMethod(
            &m_context, [this, &text, &choice] { choice = m_ask(text); }, Qt::BlockingQueuedConnection);
        if (choice == FailureChoice::SkipAll) {
            m_skipAll = true;
        } else if (choice == FailureChoice::Stop) {
            m_stopped = true;
            m_stop();
        }
    }

    ExtractionProgress Latest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_latest;
    }

    // Read once the job has ended.
    bool SkippedAll() const { return m_skipAll; }

private:
    QObject& m_context;
    const std::function<void(const ExtractionProgress&)>& m_seam;
    std::function<void()> m_progressChanged;
    std::function<FailureChoice(const std::string&)> m_ask;
    std::function<void()> m_stop;
    mutable std::mutex m_mutex;
    ExtractionProgress m_latest;
    std::atomic<bool> m_updateQueued{false};
    bool m_skipAll = false;  // the job's thread only
    bool m_stopped = false;
};

bool g_running = false;

}  // namespace

bool ExtractionRunner::IsRunning()
{
    return g_running;
}

ExtractionResult ExtractionRunner::Run(QWidget* parent, const CArchiveFile& archive,
                                       const ExtractionSelection& selection, const QString& target,
                                       const std::string& targetFailureText)
{
    if (g_running) {
        ExtractionResult refused;
        refused.cancelled = true;
        return refused;
    }
    g_running = true;
    struct RunningFlag {
        ~RunningFlag() { g_running = false; }
    } runningFlag;

    // A plan that repeats the archive many times over is asked about before
    // anything else happens; asked and allowed, it is planned whole.
    ExtractionPlan plan = PlanExtraction(archive, selection);
    if (plan.repeats) {
        if (!AskToExtractRepeats(parent, RepeatsText(plan, selection) + " Extract anyway?")) {
            ExtractionResult refused;
            refused.repeats = true;
            return refused;
        }
        ExtractionSelection allowed = selection;
        allowed.allowRepeats = true;
        plan = PlanExtraction(archive, allowed);
    }
    ExtractionJob job(archive, std::move(plan), QFile::encodeName(target).toStdString(), calls);
    job.SetWorkers(workers);
    if (SavePicturesAsPng())
        job.SetConverter(std::make_shared<PictureExport>());

    // Everything below lives on this thread; the job's thread reaches it
    // only through calls queued to `context`, which are dropped with it.
    QObject context;
    QEventLoop loop;
    InputBlocker blocker;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    bool busyCursor = true;
    auto endBusyCursor = [&] {
        if (busyCursor)
            QApplication::restoreOverrideCursor();
        busyCursor = false;
    };

    bool finished = false;
    bool messageUp = false;
    bool dialogDue = false;
    std::unique_ptr<ExtractionProgressDialog> dialog;
    std::unique_ptr<ThreadObserver> observer;

    auto showDialog = [&] {
        if (finished || dialog)
            return;
        if (messageUp) {
            // A dialog shown now would block the message the job waits on.
            dialogDue = true;
            return;
        }
        endBusyCursor();
        dialog = std::make_unique<ExtractionProgressDialog>(parent ? parent->window() : nullptr);
        QObject::connect(dialog.get(), &ExtractionProgressDialog::CancelRequested, &context, [&job] { job.Cancel(); });
        dialog->SetProgress(observer->Latest());
        dialog->show();
        if (progressShown)
            progressShown(*dialog);
    };
    auto askOnFailure = [&](const std::string& text) {
        messageUp = true;
        const FailureChoice choice = AskOnFailure(parent, text);
        messageUp = false;
        if (dialogDue)
            showDialog();
        return choice;
    };
    observer = std::make_unique<ThreadObserver>(
        context, jobProgress,
        [&] {
            if (dialog)
                dialog->SetProgress(observer->Latest());
        },
        askOnFailure, [&job] { job.Cancel(); });

    QTimer dialogTimer;
    dialogTimer.setSingleShot(true);
    QObject::connect(&dialogTimer, &QTimer::timeout, &context, showDialog);
    dialogTimer.start(progressDelay);

    ExtractionResult result;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            result = job.Run(observer.get());
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &context,
            [&] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    while (!finished) {
        loop.exec();
        if (!finished) {
            // The application is quitting and ends every event loop: stop
            // the job and keep serving it until it has ended.
            job.Cancel();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    worker.join();
    dialogTimer.stop();
    dialog.reset();
    endBusyCursor();
    if (error)
        std::rethrow_exception(error);

    if (result.targetUnusable)
        AfxMessageBox(targetFailureText + target.toStdString());
    else if (result.notEnoughSpace)
        AfxMessageBox(NotEnoughSpaceText(result.bytesNeeded, result.bytesFree));
    else if (result.notEnoughInodes)
        AfxMessageBox(NotEnoughInodesText(result.inodesNeeded, result.inodesFree));
    else if (result.stopped)
        AfxMessageBox(result.stoppedBy.BoxText() + "\n\n" + StoppedText(result.filesWritten));
    if (observer->SkippedAll())
        ShowFailureSummary(parent, result);
    if (!result.notConverted.empty())
        AfxMessageBox(NotConvertedText(result));
    return result;
}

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

QString AbsoluteFolder(const QString& target)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(target));
}

QString ExtractionSummaryText(const ExtractionResult& result, const QString& folder)
{
    const QString files = QString::fromStdString(CountText(result.filesWritten, "file"));
    const QString size = QString::fromStdString(SizeText(result.bytesWritten));
    if (result.stopped)
        return QStringLiteral("Extraction stopped: %1 (%2) written to %3").arg(files, size, folder);
    if (result.cancelled)
        return QStringLiteral("Extraction cancelled: %1 (%2) written to %3").arg(files, size, folder);
    const QString done = QStringLiteral("Extracted %1 (%2) to %3").arg(files, size, folder);
    if (result.failureCount == 0)
        return done;
    const QString failed = QString::fromStdString(GroupedNumber(result.failureCount));
    return done + QStringLiteral("; %1 could not be extracted").arg(failed);
}
