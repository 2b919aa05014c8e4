#pragma once
// Saves the document's changes as a new archive (SaveChangedArchive) on a
// thread of its own, while the user-interface thread goes on as usual:
// Start() returns at once and the save's end is told to `done` on the
// user-interface thread, by a queued call; no event loop runs inside
// another. One save at a time.
//
// What the user sees: the busy cursor at once; for a save still running
// after `progressDelay` (half a second), the progress dialog
// (SaveProgressDialog), modal over the application, whose Cancel stops the
// save between pieces of at most 1 MiB. A cancelled or failed save leaves
// nothing under the new name.
//
// While a save runs (IsRunning, RunningChanged) the change set it reads
// must not change and the archive must stay open: the window greys every
// command that would change, replace or write them. Destroying the runner
// while a save runs cancels it and waits for its thread. User-interface
// thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "ArchiveWriter.h"

class ChangeSet;
class QWidget;
class SaveProgressDialog;

// How a save ended.
struct SaveResult {
    bool saved = false;
    bool cancelled = false;   // stopped by Cancel: nothing written
    std::string error;        // why it failed (empty when saved)
    std::uint64_t files = 0;  // files in the new archive
    std::uint64_t bytes = 0;  // its size
};

class ArchiveSaveRunner : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const SaveResult&)>;

    // The progress dialog is shown over `parent`'s window.
    explicit ArchiveSaveRunner(QWidget* parent);
    ~ArchiveSaveRunner() override;

    // How long a save runs before the progress dialog appears.
    std::chrono::milliseconds progressDelay{500};
    // The save's placing calls; tests play other file systems.
    PlacementCalls calls = PlacementCalls::System();
    // Seams for tests, both optional: `saveProgress` is told each report on
    // the saving thread before the window hears of it (a test may hold the
    // save there); `progressShown`, on the user-interface thread, that the
    // progress dialog has just appeared.
    std::function<void(std::uint64_t written, std::uint64_t total)> saveProgress;
    std::function<void(SaveProgressDialog&)> progressShown;

    // Starts writing `changes` to the new file `path` (native path as the
    // user chose it); with `force`, an archive not read whole too. False,
    // with nothing started, while another save runs. `changes` and its
    // archive must stay as they are until `done` has been called or the
    // runner is gone.
    bool Start(const ChangeSet& changes, const QString& path, bool force, Done done);

    bool IsRunning() const { return m_run != nullptr; }
    // Asks the running save to stop; its `done` follows with `cancelled`.
    void Cancel();

signals:
    // A save started (true) or ended (false).
    void RunningChanged(bool running);

private:
    struct Run;
    void ShowProgressDialog();
    void UpdateProgress();
    void Finish();

    QWidget* m_parent;
    std::unique_ptr<Run> m_run;
};
