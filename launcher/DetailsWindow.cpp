/*
 * Shows a folder's state as a flat table with one row per file group and its reason in the third
 * column. Fill throws the old rows away and builds new ones from the state it gets, keeping
 * nothing between calls. The reason is worded from the status and the found flags; a stuck group
 * brings its own text.
 */
#include "DetailsWindow.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Why the group is as it is, in words.
QString Why(const GroupState& group)
{
    const QString backup = QString::fromLatin1(group.group->backup);
    switch (group.status) {
    case GroupStatus::Off:
        return group.gameFileFound ? QStringLiteral("the game's own file is in use")
                                   : QStringLiteral("the game has no such file");
    case GroupStatus::On:
        return group.backupFound ? QStringLiteral("Veridane's file is in use; the game's is kept as %1").arg(backup)
                                 : QStringLiteral("Veridane's file is in use; the game has no such file");
    case GroupStatus::Partly:
        return QStringLiteral("the game's file is kept as %1, and no file is in use").arg(backup);
    // A stuck group has no fixed sentence: it leaves the switch and uses the reason written when
    // the folder was read.
    case GroupStatus::Stuck:
        break;
    }
    return QString::fromStdString(group.reason);
}

}  // namespace

DetailsWindow::DetailsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Details"));
    setWindowTitle(QStringLiteral("Details"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("DetailsList"));
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("State"), QStringLiteral("Why")});
    m_list->setRootIsDecorated(false);
    m_list->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    resize(560, 220);
}

void DetailsWindow::Fill(const FolderState& state)
{
    m_list->clear();
    for (const GroupState& group : state.groups) {
        const QString why = Why(group);
        // Giving the list as parent appends the row and makes the list its owner, so clear()
        // deletes it.
        auto* item = new QTreeWidgetItem(
            m_list, {QString::fromLatin1(group.group->gameFile), QString::fromLatin1(DescribeGroupStatus(group.status)),
                     why});
        item->setToolTip(2, why);
    }
    if (state.readOnly)
        new QTreeWidgetItem(m_list, {QString(), QString(), QStringLiteral("the folder is read-only")});
    // Widths come from the cells, so this has to follow the filling.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
}
