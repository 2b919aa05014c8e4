#pragma once
// Helpers of the browser tests: waiting for the event loop, what an
// extraction left on disk, and clicks as a user makes them. Archives from a
// tree description come from ArchiveTree.h, included here for them.
#include <QModelIndex>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveTree.h"
#include "ExtractionRunner.h"

class QAbstractItemView;
class QPoint;
class QWidget;

// Holds `runner`'s job at its first report until Open(), at the latest
// when the gate goes, so a failed assertion never leaves the job held.
struct JobGate {
    std::shared_ptr<std::atomic<bool>> go = std::make_shared<std::atomic<bool>>(false);
    explicit JobGate(ExtractionRunner& runner)
    {
        runner.jobProgress = [go = go](const ExtractionProgress&) {
            while (!go->load())
                std::this_thread::yield();
        };
    }
    ~JobGate() { Open(); }
    void Open() { *go = true; }
};

// Runs the event loop until `done` holds or `milliseconds` pass; returns done().
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 5000);

// Every file under `folder` by relative path ("A/B.TXT") with its bytes,
// and every directory with a trailing slash ("A/") and no bytes.
std::map<std::string, std::string> ReadFolder(const std::string& folder);

// A double-click with the left button as a user makes it: a click, then the
// double-click event and its release (QTest's own double-click for widgets
// sends the double-click event alone and leaves the button down).
void DoubleClick(QWidget* widget, const QPoint& point);

// The point at the middle of `index`'s cell in `view`'s viewport.
QPoint CellCentre(const QAbstractItemView& view, const QModelIndex& index);
