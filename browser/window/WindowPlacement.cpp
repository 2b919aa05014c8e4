#include "WindowPlacement.h"

#include <algorithm>

QRect FitToArea(const QRect& wanted, bool hasPosition, const QRect& available, const QSize& minimum)
{
    const int roomWidth = std::max(1, available.width() - kFrameAllowanceWidth);
    const int roomHeight = std::max(1, available.height() - kFrameAllowanceHeight);
    const int width = std::max(std::min(wanted.width(), roomWidth), std::min(minimum.width(), roomWidth));
    const int height = std::max(std::min(wanted.height(), roomHeight), std::min(minimum.height(), roomHeight));
    QRect fitted(0, 0, width, height);
    if (!hasPosition) {
        fitted.moveCenter(available.center());
    } else {
        fitted.moveTopLeft(wanted.topLeft());
    }
    // Inside the area, the frame included: the right and bottom edges first,
    // so that the title bar is never above or left of the area.
    const int right = available.left() + available.width() - kFrameAllowanceWidth;
    const int bottom = available.top() + available.height() - kFrameAllowanceHeight;
    if (fitted.left() + width > right)
        fitted.moveLeft(right - width);
    if (fitted.top() + height > bottom)
        fitted.moveTop(bottom - height);
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}
