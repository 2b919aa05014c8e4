#include "ArchiveSaveRunner.h"

#include <atomic>
#include <exception>
#include <string>
#include <thread>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ArchiveRewriter.h"
#include "ChangeSet.h"
#include "SaveProgressDialog.h"

namespace {

std::uint64_t LiveFiles(const ChangeNode& folder)
{
    std::uint64_t count = 0;
    for (const ChangeNode* file : folder.files)
        count += file->live ? 1 : 0;
    for (const ChangeNode* sub : folder.folders)
        count += sub->live ? LiveFiles(*sub) : 0;
    return count;
}

}  // namespace

struct ArchiveSaveRunner::Run {
    // Whichever way the run goes (Finish, the runner destroyed, an
    // exception), its thread is told to stop and joined before the rest.
    ~Run()
    {
        cancel = true;
        if (thread.joinable())
            thread.join();
    }

    const ChangeSet* changes = nullptr;
    std::string path;  // native
    QString shownPath;
    bool force = false;
    Done done;
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> written{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> updateQueued{false};
    // A child of the parent's window, which may go first when the
    // application ends with a save under way.
    QPointer<SaveProgressDialog> dialog;
    QTimer dialogTimer;
    bool busyCursor = false;
    SaveResult result;  // written by the saving thread, read after the join
    std::thread thread;
};

ArchiveSaveRunner::ArchiveSaveRunner(QWidget* parent) : m_parent(parent) {}

ArchiveSaveRunner::~ArchiveSaveRunner()
{
    if (!m_run)
        return;
    std::unique_ptr<Run> run = std::move(m_run);
    run->cancel = true;
    if (run->thread.joinable())
        run->thread.join();
    delete run->dialog.data();
    if (run->busyCursor)
        QApplication::restoreOverrideCursor();
}

bool ArchiveSaveRunner::Start(const ChangeSet& changes, const QString& path, bool force, Done done)
{
    if (m_run)
        return false;
    auto run = std::make_unique<Run>();
    run->changes = &changes;
    run->path = QFile::encodeName(path).toStdString();
    run->shownPath = path;
    run->force = force;
    run->done = std::move(done);
    run->result.files = LiveFiles(changes.Top());

    QApplication::setOverrideCursor(Qt::BusyCursor);
    run->busyCursor = true;
    run->dialogTimer.setSingleShot(true);
    connect(&run->dialogTimer, &QTimer::timeout, this, &ArchiveSaveRunner::ShowProgressDialog);
    run->dialogTimer.start(progressDelay);
    Run* at = run.get();
    m_run = std::move(run);

    at->thread = std::thread([this, at] {
        try {
            SaveControl control;
            control.cancel = &at->cancel;
            control.progress = [this, at](std::uint64_t written, std::uint64_t total) {
                at->written = written;
                at->total = total;
                if (saveProgress)
                    saveProgress(written, total);
                // At most one update waits in the interface thread's queue.
                if (!at->updateQueued.exchange(true))
                    QMetaObject::invokeMethod(this, &ArchiveSaveRunner::UpdateProgress, Qt::QueuedConnection);
            };
            std::string error;
            at->result.saved = SaveChangedArchive(*at->changes, at->path, error, at->force, calls, control);
            at->result.bytes = at->total;
            at->result.cancelled = !at->result.saved && error == kSaveCancelled;
            if (!at->result.saved)
                at->result.error = error;
        } catch (const std::exception& failure) {
            // Ended by something the save does not foresee (memory): a
            // failure like any other, never the end of the program.
            at->result.saved = false;
            // The window names the save before the reason.
            at->result.error = failure.what();
        }
        // Dropped with the runner when it goes first; its destructor joins.
        QMetaObject::invokeMethod(this, &ArchiveSaveRunner::Finish, Qt::QueuedConnection);
    });
    emit RunningChanged(true);
    return true;
}

void ArchiveSaveRunner::Cancel()
{
    if (m_run)
        m_run->cancel = true;
}

void ArchiveSaveRunner::ShowProgressDialog()
{
    Run* run = m_run.get();
    if (!run || run->dialog)
        return;
    if (run->busyCursor)
        QApplication::restoreOverrideCursor();
    run->busyCursor = false;
    run->dialog = new SaveProgressDialog(run->shownPath, m_parent ? m_parent->window() : nullptr);
    connect(run->dialog.data(), &SaveProgressDialog::CancelRequested, this, &ArchiveSaveRunner::Cancel);
    run->dialog->SetProgress(run->written, run->total);
    run->dialog->show();
    if (progressShown)
        progressShown(*run->dialog);
}

void ArchiveSaveRunner::UpdateProgress()
{
    if (!m_run)
        return;
    m_run->updateQueued = false;
    if (m_run->dialog)
        m_run->dialog->SetProgress(m_run->written, m_run->total);
}

void ArchiveSaveRunner::Finish()
{
    if (!m_run)
        return;
    std::unique_ptr<Run> run = std::move(m_run);
    run->thread.join();
    run->dialogTimer.stop();
    delete run->dialog.data();
    if (run->busyCursor)
        QApplication::restoreOverrideCursor();
    if (run->done)
        run->done(run->result);
    // Told last, so that a window waiting to close hears it after `done`,
    // which may have started the next save.
    if (!m_run)
        emit RunningChanged(false);
}
