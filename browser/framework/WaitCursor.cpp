/*
 * Pushes and pops the hourglass on Qt's stack of override cursors.
 */
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>

void BeginWaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
