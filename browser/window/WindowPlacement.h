#pragma once
// Where the main window goes: a first start's size and a kept geometry are
// fitted into the screen's available area (the desktop minus panels) at any
// scale, so no part of the window starts off the screen.
#include <QRect>
#include <QSize>

// Room the window's frame (title bar, borders) takes beyond its client area;
// the size of a window not shown yet does not include it.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 40;

// `wanted` (a client rectangle; a null position means "centre it") moved
// and, where it must, shrunk to lie inside `available`, keeping at least
// `minimum` when the area allows it.
QRect FitToArea(const QRect& wanted, bool hasPosition, const QRect& available, const QSize& minimum);
