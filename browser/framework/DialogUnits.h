#pragma once
// Dialog units: the font-relative measure of dialog layouts. One horizontal
// unit is a quarter of the dialog font's average character width, one
// vertical unit an eighth of its character height, so a layout keeps its
// proportions whatever font the system substitutes.
#include <QFont>
#include <QRect>

struct DialogBaseUnits {
    int averageCharWidth = 0;  // pixels
    int charHeight = 0;        // pixels
};

// The dialog font: 8 points, "MS Sans Serif" or the sans-serif face the
// system substitutes for it.
QFont DialogFont();

// The base units of `font`: the average width of the 52 Latin letters,
// rounded to the nearest pixel, and the font's line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Converts a rectangle in dialog units to pixels (each value scaled and
// rounded to the nearest pixel, halves away from zero).
QRect DialogUnitsToPixels(const QRect& units, const DialogBaseUnits& base);
QSize DialogUnitsToPixels(const QSize& units, const DialogBaseUnits& base);
