#include "ElidedLabel.h"

#include <algorithm>

#include <QResizeEvent>
#include <QTextDocument>
#include <QTimer>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullTextKeepingStart(const QString& text, int keptLength)
{
    SetFullText(text);
    m_keptLength = std::clamp(keptLength, 0, static_cast<int>(text.size()));
}

void ElidedLabel::SetFullText(const QString& text, const QString& richTail)
{
    m_keptLength = 0;
    m_fullText = text;
    m_richTail = richTail;
    setToolTip(text);
    // Whole until the layout has given the label its width (a label just
    // shown has none yet); cut then, and at every resize.
    SetContent(text);
    QTimer::singleShot(0, this, &ElidedLabel::Elide);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const
{
    // As wide as the whole text would like; the layout may give less.
    const int tail = TailWidth();
    return QSize(fontMetrics().horizontalAdvance(m_fullText) + tail + 2 * margin() + 4, QLabel::sizeHint().height());
}

int ElidedLabel::TailWidth() const
{
    if (m_richTail.isEmpty())
        return 0;
    QTextDocument tail;
    tail.setDefaultFont(font());
    tail.setDocumentMargin(0);
    tail.setHtml(m_richTail);
    return static_cast<int>(tail.idealWidth()) + 1;
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide()
{
    const int room = std::max(0, contentsRect().width() - TailWidth() - 2 * margin());
    const QString kept = m_fullText.left(m_keptLength);
    const int keptWidth = fontMetrics().horizontalAdvance(kept);
    if (m_keptLength > 0 && keptWidth < room)
        SetContent(kept + fontMetrics().elidedText(m_fullText.mid(m_keptLength), Qt::ElideMiddle, room - keptWidth));
    else
        SetContent(fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, room));
}

void ElidedLabel::SetContent(const QString& shown)
{
    // Plain text unless a tail needs rich text, so that "<" in a name shows as itself.
    setTextFormat(m_richTail.isEmpty() ? Qt::PlainText : Qt::RichText);
    const QString content = m_richTail.isEmpty() ? shown : shown.toHtmlEscaped() + m_richTail;
    if (text() != content)
        setText(content);
}
