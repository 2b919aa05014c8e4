/*
 * Converts dialog units to pixels: a horizontal unit is a quarter of the font's average character
 * width, a vertical one an eighth of its height. BaseUnitsOf measures the font, and both
 * conversions scale by its result.
 */
#include "DialogUnits.h"

#include <QFontMetrics>
#include <QtGlobal>

namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    const qint64 product = static_cast<qint64>(a) * b;
    const qint64 half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves with rounding up: 52 letters 338 pixels wide give 338 / 26 = 13, then (13 + 1) / 2 =
    // 7.
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const QRect& units, const DialogBaseUnits& base)
{
    const int left = MulDiv(units.left(), base.averageCharWidth, 4);
    const int top = MulDiv(units.top(), base.charHeight, 8);
    // The far edges are converted, not the width, so rectangles that touch in units touch in
    // pixels. At character width 6, left 5 and width 235 give edges 8 and 360, so 352 pixels,
    // where the width alone would give 353.
    const int right = MulDiv(units.left() + units.width(), base.averageCharWidth, 4);
    const int bottom = MulDiv(units.top() + units.height(), base.charHeight, 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnitsToPixels(const QSize& units, const DialogBaseUnits& base)
{
    return QSize(MulDiv(units.width(), base.averageCharWidth, 4), MulDiv(units.height(), base.charHeight, 8));
}
