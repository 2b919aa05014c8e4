/*
 * Helpers that drive Qt widgets from a test: they pump the event loop until a condition holds,
 * flatten a folder on disk into one map, and send mouse events at points in a widget.
 */
#include "PaneTestSupport.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include "DiskTree.h"

bool WaitUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without any
    // event being processed.
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    const DiskTree tree = ReadDiskTree(folder);
    std::map<std::string, std::string> found = tree.files;
    // The slash keeps an empty directory visible in the map and its key distinct from a file's.
    for (const std::string& directory : tree.directories)
        found[directory + "/"] = "";
    return found;
}

QPoint CellCentre(const QAbstractItemView& view, const QModelIndex& index)
{
    return view.visualRect(index).center();
}

void DoubleClick(QWidget* widget, const QPoint& point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}
