#pragma once
// Layout faults a user would see in a window of fixed size, checked from the
// widgets themselves rather than from a copy of their rectangles: a control
// reaching out of its window, two controls overlapping (unless one holds the
// other, as a group box or panel holds its controls), and a caption wider or
// taller than the control it is drawn in. Header only, over Qt Widgets, for
// the browser's and the launcher's tests.
#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace layout_detail {

inline std::string NameOf(const QWidget* widget)
{
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

// The caption as drawn: an ampersand marks the access key and is not shown.
inline QString ShownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

inline bool Holds(const QWidget* outer, const QWidget* inner)
{
    return (qobject_cast<const QGroupBox*>(outer) || qobject_cast<const QFrame*>(outer)) &&
           !qobject_cast<const QLabel*>(outer) && outer->geometry().contains(inner->geometry());
}

// Room the caption of `widget` needs, or an empty size for a control without one.
inline QSize CaptionNeeds(const QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return QSize();
        const QString text = label->textFormat() == Qt::PlainText ? label->text() : ShownText(label->text());
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    }
    if (qobject_cast<const QCheckBox*>(widget))  // box, spacing and text; the hint's height adds a focus frame
        return QSize(widget->sizeHint().width(), metrics.height());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty()
                   ? QSize()
                   : QSize(metrics.horizontalAdvance(ShownText(button->text())) + 4, metrics.height());
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return QSize(metrics.horizontalAdvance(ShownText(box->title())), 0);
    return QSize();
}

}  // namespace layout_detail

// One line for each fault among the visible child widgets of `window`, the
// widgets in `ignored` left out (a picture drawn beneath everything, say).
// Empty when the layout is sound.
inline std::vector<std::string> LayoutFaults(const QWidget& window, const std::vector<const QWidget*>& ignored = {})
{
    using namespace layout_detail;
    std::vector<const QWidget*> controls;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() &&
            std::find(ignored.begin(), ignored.end(), child) == ignored.end())
            controls.push_back(child);
    }
    std::vector<std::string> faults;
    for (size_t i = 0; i < controls.size(); ++i) {
        const QWidget* a = controls[i];
        if (!window.rect().contains(a->geometry()))
            faults.push_back(NameOf(a) + " reaches out of the window");
        const QSize needs = CaptionNeeds(a);
        if (needs.width() > a->width() || needs.height() > a->height())
            faults.push_back(NameOf(a) + " clips its caption: needs " + std::to_string(needs.width()) + "x" +
                             std::to_string(needs.height()) + ", has " + std::to_string(a->width()) + "x" +
                             std::to_string(a->height()));
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* b = controls[j];
            if (a->geometry().intersects(b->geometry()) && !Holds(a, b) && !Holds(b, a))
                faults.push_back(NameOf(a) + " overlaps " + NameOf(b));
        }
    }
    return faults;
}
