#pragma once
// Keeping a window on the screen: its designed place and size hold where
// they fit the screen's available area (its frame included); otherwise it
// is moved in, and shrunk where it is larger than the area.
#include <QMargins>
#include <QRect>

// The frame around a window's client geometry that is not known before the
// window is shown: the title bar and borders of common desktops fit in it.
QMargins EstimatedWindowFrame();

// Where a window of client geometry `window`, with `frame` around it, goes
// inside `available`: `window` itself when it fits, else moved the least
// and shrunk to fit.
QRect FitWindowToArea(const QRect& window, const QRect& available, const QMargins& frame);
