#pragma once
// The browser's bitmaps, drawn in code. Each stands for one bitmap
// resource of the program and is drawn on its mask colour, which the image
// lists make transparent:
//   131  16x15  closed yellow folder                 (white background)
//   132  16x15  open yellow folder                   (white background)
//   133  16x16  document page with a coloured emblem (white background)
//   134  16x16  the same page                        (white background)
//   138  32x16  folder, document page; 16x16 each    (pure green background)
// The page's own white is a hair off white, so that the mask leaves it opaque.
#include <QColor>
#include <QPixmap>

namespace Pictures {

constexpr int kClosedFolder = 131;
constexpr int kOpenFolder = 132;
constexpr int kArchivePage = 133;
constexpr int kArchivePageSelected = 134;
constexpr int kSmallListImages = 138;

// The bitmap of resource `id`; a null pixmap for an id that is none of the above.
QPixmap LoadBitmap(int id);

inline QColor TreeMaskColour() { return QColor(255, 255, 255); }
inline QColor ListMaskColour() { return QColor(0, 255, 0); }

}  // namespace Pictures
