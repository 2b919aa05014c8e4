#pragma once
// Makes a pane (the folder tree, the file list) take files dropped on it from
// outside the program, a file manager say: local files and folders, named by
// the drag's URLs. Rows dragged out of the list carry files too, but their
// drag comes from this program (it has a source) and is not taken.
//
// While a drag from outside is over the pane, the item under the pointer
// that takes files (the `isFolderItem` test: any tree item, a folder row of
// the list) is outlined. A drop is told by Dropped, with that item (invalid
// when the pointer is over no such item) and the drop point on the screen;
// what the drop then does is the receiver's, who must not run a modal
// window inside the drag's handling (queue it).
//
// Drags are taken only while `accepts` says so (the window: no extraction
// or save running); an empty `accepts` takes them always.
//
// Lifetime: a child of the view it serves, which it watches through an
// event filter on the view's viewport. Interface thread only.
#include <functional>

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QStringList>

class QAbstractItemView;
class QDropEvent;
class QRubberBand;

class FileDropTarget : public QObject {
    Q_OBJECT
public:
    using ItemTest = std::function<bool(const QModelIndex& item)>;
    FileDropTarget(QAbstractItemView* view, ItemTest isFolderItem);

    std::function<bool()> accepts;

    // The local paths a drag from outside the program carries, in its order;
    // empty for a drag from this program or one with anything but local files.
    static QStringList DroppedPaths(const QDropEvent* event);

    // The item outlined now; invalid when none.
    QModelIndex GetOutlinedItem() const { return m_outlined; }

signals:
    void Dropped(const QStringList& paths, const QModelIndex& item, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Takes(const QDropEvent* event) const;
    QModelIndex FolderItemAt(const QPoint& viewportPos) const;
    void Outline(const QModelIndex& item);

    QAbstractItemView* m_view;
    QObject* m_viewport;  // the view's, whose events the filter takes
    ItemTest m_isFolderItem;
    QPersistentModelIndex m_outlined;
    QRubberBand* m_outline = nullptr;  // a child of the viewport
};
