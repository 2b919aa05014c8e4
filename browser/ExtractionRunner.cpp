#include "ExtractionRunner.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "ArchiveFile.h"
#include "ExtractionProgressDialog.h"
#include "Message.h"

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
// a failure waits there until the user has read it, so the messages come
// one at a time and in plan order while the workers go on.
class ThreadObserver : public ExtractionObserver {
public:
    ThreadObserver(QObject& context, const std::function<void(const ExtractionProgress&)>& seam,
                   std::function<void()> progressChanged, std::function<void(const std::string&)> showMessage)
        : m_context(context), m_seam(seam), m_progressChanged(std::move(progressChanged)),
          m_showMessage(std::move(showMessage))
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
        const std::string text = failure.Text();
        QMetaObject::invokeMethod(&m_context, [this, &text] { m_showMessage(text); }, Qt::BlockingQueuedConnection);
    }

    ExtractionProgress Latest() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_latest;
    }

private:
    QObject& m_context;
    const std::function<void(const ExtractionProgress&)>& m_seam;
    std::function<void()> m_progressChanged;
    std::function<void(const std::string&)> m_showMessage;
    mutable std::mutex m_mutex;
    ExtractionProgress m_latest;
    std::atomic<bool> m_updateQueued{false};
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

    ExtractionJob job(archive, PlanExtraction(archive, selection), QFile::encodeName(target).toStdString(), calls);
    job.SetWorkers(workers);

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
    std::unique_ptr<CExtractionProgressDialog> dialog;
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
        dialog = std::make_unique<CExtractionProgressDialog>(parent ? parent->window() : nullptr);
        QObject::connect(dialog.get(), &CExtractionProgressDialog::CancelRequested, &context, [&job] { job.Cancel(); });
        dialog->SetProgress(observer->Latest());
        dialog->show();
        if (progressShown)
            progressShown(*dialog);
    };
    auto showMessage = [&](const std::string& text) {
        messageUp = true;
        AfxMessageBox(text);
        messageUp = false;
        if (dialogDue)
            showDialog();
    };
    observer = std::make_unique<ThreadObserver>(
        context, jobProgress,
        [&] {
            if (dialog)
                dialog->SetProgress(observer->Latest());
        },
        showMessage);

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
    return result;
}

QString AbsoluteFolder(const QString& target)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(target));
}

QString GroupedNumber(std::uint64_t number)
{
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString ByteSizeText(std::uint64_t bytes)
{
    if (bytes < 1024)
        return GroupedNumber(bytes) + QStringLiteral(" bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit + 1 < static_cast<int>(std::size(units))) {
        value /= 1024;
        ++unit;
    }
    // One decimal while it says something ("1.2 GB"), whole units above.
    const QString number = value < 9.95 ? QString::number(value, 'f', 1) : GroupedNumber(static_cast<std::uint64_t>(value + 0.5));
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString ExtractionSummaryText(const ExtractionResult& result, const QString& folder)
{
    const QString files = GroupedNumber(result.filesWritten) +
                          (result.filesWritten == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
    const QString size = ByteSizeText(result.bytesWritten);
    if (result.cancelled)
        return QStringLiteral("Extraction cancelled: %1 (%2) written to %3").arg(files, size, folder);
    return QStringLiteral("Extracted %1 (%2) to %3").arg(files, size, folder);
}
