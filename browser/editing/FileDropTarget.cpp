#include "FileDropTarget.h"

#include <utility>

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRubberBand>
#include <QUrl>

FileDropTarget::FileDropTarget(QAbstractItemView* view, ItemTest isFolderItem)
    : QObject(view), m_view(view), m_viewport(view->viewport()), m_isFolderItem(std::move(isFolderItem))
{
    // The view's own drag and drop stays as it is (the list drags rows out);
    // only its viewport takes drops, and this filter handles every one.
    m_view->viewport()->setAcceptDrops(true);
    m_view->viewport()->installEventFilter(this);
    m_outline = new QRubberBand(QRubberBand::Rectangle, m_view->viewport());
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_outline->hide();
}

QStringList FileDropTarget::DroppedPaths(const QDropEvent* event)
{
    QStringList paths;
    const QMimeData* data = event ? event->mimeData() : nullptr;
    if (!data || event->source() || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return QStringList();
        paths.append(url.toLocalFile());
    }
    return paths;
}

bool FileDropTarget::Takes(const QDropEvent* event) const
{
    return (!accepts || accepts()) && !DroppedPaths(event).isEmpty();
}

QModelIndex FileDropTarget::FolderItemAt(const QPoint& viewportPos) const
{
    const QModelIndex item = m_view->indexAt(viewportPos);
    if (!item.isValid() || (m_isFolderItem && !m_isFolderItem(item)))
        return QModelIndex();
    return item.siblingAtColumn(0);
}

void FileDropTarget::Outline(const QModelIndex& item)
{
    m_outlined = item;
    if (!item.isValid()) {
        m_outline->hide();
        return;
    }
    // The whole row, as wide as the viewport: the list's columns and a deep
    // tree item alike.
    QRect rect = m_view->visualRect(item);
    rect.setLeft(0);
    rect.setRight(m_view->viewport()->width() - 1);
    m_outline->setGeometry(rect);
    m_outline->show();
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the viewport kept: the view itself may be half destroyed
    // when its viewport's last events come by.
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!Takes(drag)) {
            Outline(QModelIndex());
            drag->ignore();
            return true;
        }
        Outline(FolderItemAt(drag->position().toPoint()));
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        Outline(QModelIndex());
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        Outline(QModelIndex());
        if (!Takes(drop)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        const QPoint at = drop->position().toPoint();
        emit Dropped(DroppedPaths(drop), FolderItemAt(at), m_view->viewport()->mapToGlobal(at));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
