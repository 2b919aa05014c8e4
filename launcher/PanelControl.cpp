/*
 * Draws a framed, captioned panel and turns a left press followed by a left release inside it into
 * one clicked() signal.
 */
#include "PanelControl.h"

#include <QMouseEvent>
#include <QPainter>

PanelControl::PanelControl(const QString& caption, QWidget* parent) : QFrame(parent), m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

void PanelControl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void PanelControl::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is down resets this, so that click is dropped.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PanelControl::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before clicked() goes out, so a slot that runs its own event loop finds the press
    // already settled.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}
