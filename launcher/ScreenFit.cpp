/*
 * Fits a window's rectangle into the usable part of the screen, leaving room for its frame.
 */
#include "ScreenFit.h"

#include <algorithm>

QMargins EstimatedWindowFrame()
{
    return QMargins(4, 30, 4, 4);
}

QRect FitWindowToArea(const QRect& window, const QRect& available, const QMargins& frame)
{
    if (available.contains(window.marginsAdded(frame)))
        return window;
    const QRect inside = available.marginsRemoved(frame);
    QRect fitted = window;
    // Shrinking comes first: std::clamp needs its lower bound not above its upper one.
    fitted.setSize(window.size().boundedTo(inside.size()));
    fitted.moveLeft(std::clamp(fitted.left(), inside.left(), inside.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), inside.top(), inside.bottom() + 1 - fitted.height()));
    return fitted;
}
