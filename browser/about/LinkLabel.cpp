/*
 * Draws a one-line text as a link and turns mouse events into hover changes and clicks.
 * PreSubclassWindow must run once before fitting, the link font and the hand cursor take effect;
 * until then the setters only store their values. Mouse moves and leaves both end in OnMouseMove,
 * and a completed click ends in OnLinkClicked, which goes out through OpenLink. The hover and
 * visited flags they set are read back by CtlColor at each paint.
 */
#include "LinkLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "OpenLink.h"

CLinkLabel::CLinkLabel(QWidget* parent)
    : QLabel(parent),
      m_clrLink(0, 0, 238),
      m_clrVisitedLink(85, 26, 139),
      // Read once: the label keeps the highlight colour of the moment it was made.
      m_clrHoverLink(QApplication::palette().color(QPalette::Active, QPalette::Highlight))
{
    setTextFormat(Qt::PlainText);
    // A left-aligned static: fitting keeps the top-left corner.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::PreSubclassWindow()
{
    if (m_strTarget.isEmpty())
        m_strTarget = text();
    if (text().isEmpty())
        setText(m_strTarget);
    // The order matters: FitToText measures with m_fontLink and returns at once while m_attached
    // is false, so the font and the flag must both be set before it.
    MakeLinkFont();
    m_attached = true;
    FitToText();
    LoadLinkCursor();
    setToolTip(m_strTarget);
    // Hover follows the pointer without a button held.
    setMouseTracking(true);
}

void CLinkLabel::SetLinkTarget(const QString& target)
{
    m_strTarget = target;
    if (!m_attached)
        return;
    // The fit measures the shown text, not the target, so a new address does not change the width
    // by itself.
    FitToText();
    setToolTip(m_strTarget);
}

void CLinkLabel::SetVisitedState(bool visited)
{
    m_bLinkVisited = visited;
    if (m_attached)
        update();
}

void CLinkLabel::SetUnderlined(bool underlined)
{
    m_bUnderlined = underlined;
    if (!m_attached)
        return;
    MakeLinkFont();
    update();
}

QColor CLinkLabel::CtlColor() const
{
    if (m_bMouseOver)
        return m_clrHoverLink;
    if (m_bLinkVisited)
        return m_clrVisitedLink;
    return m_clrLink;
}

void CLinkLabel::FitToText()
{
    if (!m_attached)
        return;
    QRect rect = geometry();
    const QSize extent = QFontMetrics(m_fontLink).size(Qt::TextSingleLine, text());
    const int cx = extent.width();
    const int cy = extent.height();
    const Qt::Alignment align = alignment();

    if (align & Qt::AlignVCenter) {
        const int dy = (rect.height() - cy) / 2;  // truncated toward zero, both ways
        rect.adjust(0, dy, 0, -dy);
    } else {
        // QRect's bottom and right are inclusive, hence the 1: top 10 with cy 15 gives bottom 24,
        // a height of 15.
        rect.setBottom(rect.top() + cy - 1);
    }
    if (align & Qt::AlignHCenter) {
        // Both sides move equally, so the centre stays: width 100 with cx 60 gives dx 20. A
        // negative dx widens the label instead.
        const int dx = (rect.width() - cx) / 2;
        rect.adjust(dx, 0, -dx, 0);
    } else if (align & Qt::AlignRight) {
        rect.setLeft(rect.right() - cx + 1);
    } else {
        rect.setRight(rect.left() + cx - 1);
    }
    setGeometry(rect);
}

void CLinkLabel::OnMouseMove(const QPoint& pos)
{
    // Repaints only when the pointer crosses the edge; moves that stay inside or stay outside
    // change nothing.
    if (m_bMouseOver) {
        if (!rect().contains(pos)) {
            m_bMouseOver = false;
            RepaintNow();
        }
        return;
    }
    if (rect().contains(pos)) {
        m_bMouseOver = true;
        RepaintNow();
    }
}

void CLinkLabel::OnLinkClicked()
{
    const int result = OpenLink(m_strTarget, kShowNormal);
    m_bLinkVisited = result > 32;
    if (m_bLinkVisited) {
        // The flag already holds the result; this call adds the repaint in the visited colour.
        SetVisitedState(true);
        return;
    }
    QApplication::beep();
    ShowOpenError(result);
}

void CLinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_attached ? m_fontLink : font());
    painter.setPen(CtlColor());
    // No background of its own: the dialog shows through.
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, text());
}

void CLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    OnMouseMove(event->position().toPoint());
}

// The point (-1, -1) is outside rect(), so OnMouseMove ends the hover, or does nothing if it has
// already ended.
void CLinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // The window system reports the leave itself; no need to hold the mouse.
    OnMouseMove(QPoint(-1, -1));
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the click is handled, because OnLinkClicked may show a message box.
    m_pressed = false;
    if (click)
        OnLinkClicked();
}

void CLinkLabel::LoadLinkCursor()
{
    if (m_hHandCursor)
        return;
    m_hHandCursor = QCursor(Qt::PointingHandCursor);
    setCursor(*m_hHandCursor);
}

void CLinkLabel::MakeLinkFont()
{
    // Copies the label's font as it is now; a later setFont shows only after this runs again.
    m_fontLink = font();
    m_fontLink.setUnderline(m_bUnderlined);
}

void CLinkLabel::RepaintNow()
{
    repaint();
}
