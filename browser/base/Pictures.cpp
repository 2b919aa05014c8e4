/*
 * Paints the browser's small icons with QPainter instead of loading image files. LoadBitmap picks
 * the size and mask colour for an id, fills a pixmap through Blank, and has DrawAt place one
 * drawing, or two side by side, on it. The Draw functions know only a 16-unit grid; DrawAt alone
 * maps that grid to pixels.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPolygon>

namespace Pictures {
namespace {

// Everything is drawn on a 16-pixel grid and scaled up for the 32-pixel
// images; antialiasing stays off so the mask colour meets crisp edges.
const QColor kOutline(96, 72, 0);
const QColor kFolderBack(222, 170, 32);
const QColor kFolderFront(250, 214, 92);
const QColor kFolderLight(255, 240, 170);
const QColor kPageWhite(254, 254, 254);
const QColor kPageLine(150, 150, 150);
const QColor kPageEdge(64, 64, 64);

void DrawClosedFolder(QPainter& p)
{
    p.setPen(kOutline);
    p.setBrush(kFolderBack);
    // The tab goes first, because the front drawn next overlaps its bottom row, y = 4.
    p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(6, 2), QPoint(7, 3), QPoint(7, 4), QPoint(1, 4)}));
    p.setBrush(kFolderFront);
    // With a one-pixel outline, drawRect covers one pixel more than its size each way: x 1 to 14
    // and y 4 to 13. The light lines at x = 2 and y = 5 therefore sit just inside the outline.
    p.drawRect(1, 4, 13, 9);
    p.setPen(kFolderLight);
    p.drawLine(2, 5, 13, 5);
    p.drawLine(2, 5, 2, 12);
}

void DrawOpenFolder(QPainter& p)
{
    p.setPen(kOutline);
    p.setBrush(kFolderBack);
    p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(6, 2), QPoint(7, 3), QPoint(12, 3), QPoint(12, 6), QPoint(1, 6)}));
    p.drawRect(1, 6, 11, 7);
    // The front flap, swung open towards the viewer.
    p.setBrush(kFolderFront);
    // Drawn after the back so that it covers it; the slanted shape leaves the back visible at the
    // upper left.
    p.drawPolygon(QPolygon({QPoint(4, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
    p.setPen(kFolderLight);
    p.drawLine(5, 8, 13, 8);
}

void DrawPage(QPainter& p)
{
    p.setPen(kPageEdge);
    p.setBrush(kPageWhite);
    p.drawPolygon(QPolygon({QPoint(2, 0), QPoint(10, 0), QPoint(13, 3), QPoint(13, 15), QPoint(2, 15)}));
    // The folded corner.
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(QPolygon({QPoint(10, 0), QPoint(10, 3), QPoint(13, 3)}));
    p.setPen(kPageLine);
    // Text lines at y = 3, 5 and 7. The first stops at x = 8 to stay clear of the folded corner,
    // which starts at x = 10; the others run to 11.
    for (int y = 3; y <= 7; y += 2)
        p.drawLine(4, y, y == 3 ? 8 : 11, y);
    // The emblem: a small red and blue badge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(5, 9, 3, 4);
    p.setBrush(QColor(30, 80, 200));
    p.drawRect(8, 9, 3, 4);
    p.setBrush(QColor(250, 200, 40));
    // Without a pen, rectangles cover exactly their size: red fills x 5 to 7 and blue 8 to 10, so
    // this square at 7 and 8 straddles their seam.
    p.drawRect(7, 10, 2, 2);
}

enum class Drawing { ClosedFolder, OpenFolder, Page };

void DrawAt(QPixmap& bitmap, int left, int size, Drawing drawing)
{
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Translating before scaling keeps `left` in bitmap pixels: with left 32 and size 32, grid x =
    // 4 lands at 32 + 8 = 40.
    p.translate(left, 0);
    p.scale(size / 16.0, size / 16.0);
    switch (drawing) {
    case Drawing::ClosedFolder:
        DrawClosedFolder(p);
        break;
    case Drawing::OpenFolder:
        DrawOpenFolder(p);
        break;
    case Drawing::Page:
        DrawPage(p);
        break;
    }
}

QPixmap Blank(int width, int height, const QColor& mask)
{
    QPixmap bitmap(width, height);
    // A new QPixmap has undefined contents, so every pixel needs the mask colour before drawing.
    bitmap.fill(mask);
    return bitmap;
}

}  // namespace

QPixmap LoadBitmap(int id)
{
    QPixmap bitmap;
    switch (id) {
    case kClosedFolder:
    case kOpenFolder:
        bitmap = Blank(16, 15, TreeMaskColour());
        DrawAt(bitmap, 0, 16, id == kClosedFolder ? Drawing::ClosedFolder : Drawing::OpenFolder);
        break;
    case kArchivePage:
    case kArchivePageSelected:
        bitmap = Blank(16, 16, TreeMaskColour());
        DrawAt(bitmap, 0, 16, Drawing::Page);
        break;
    case kSmallListImages:
        bitmap = Blank(32, 16, ListMaskColour());
        // Two 16-pixel cells, folder at index 0 and page at index 1. Nothing clips a drawing to
        // its cell, so each must stay within 16 units.
        DrawAt(bitmap, 0, 16, Drawing::ClosedFolder);
        DrawAt(bitmap, 16, 16, Drawing::Page);
        break;
    default:
        break;
    }
    return bitmap;
}

}  // namespace Pictures
