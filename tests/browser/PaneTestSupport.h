#pragma once
// Helpers of the browser tests: archives from a tree description, waiting
// for the event loop, and what an extraction left on disk.
#include <QModelIndex>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractItemView;
class QPoint;
class QWidget;

// A file (with its bytes) or a folder (with its children) of a test archive.
struct ArchiveNode {
    std::string name;  // Windows-1252 bytes
    bool folder = false;
    std::string data;
    std::vector<ArchiveNode> children;
};

inline ArchiveNode FileNode(std::string name, std::string data) { return {std::move(name), false, std::move(data), {}}; }
inline ArchiveNode FolderNode(std::string name, std::vector<ArchiveNode> children)
{
    return {std::move(name), true, {}, std::move(children)};
}

// The bytes of a valid archive whose top-level listing holds `top`: every
// listing in order, then the file data.
std::string BuildArchiveBytes(const std::vector<ArchiveNode>& top);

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
