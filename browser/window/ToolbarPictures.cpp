#include "ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace pictures {

namespace {

QImage BlankButton()
{
    QImage image(kToolbarWidth, kToolbarHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const QColor kFolderYellow(255, 214, 64);
const QColor kFolderShade(200, 150, 20);
const QColor kOutline(60, 40, 0);

}  // namespace

QPixmap OpenButton()
{
    QImage image = BlankButton();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kOutline);
    // Back of the folder with its tab.
    painter.setBrush(kFolderShade);
    painter.drawPolygon(QPolygon({{1, 3}, {5, 3}, {6, 4}, {12, 4}, {12, 13}, {1, 13}}));
    // The front flap, tilted open toward the viewer.
    painter.setBrush(kFolderYellow);
    painter.drawPolygon(QPolygon({{1, 13}, {4, 7}, {16, 7}, {13, 13}}));
    // A small arrow over the folder: something comes out of it.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(13, 1, 16, 1);
    painter.drawLine(16, 1, 16, 4);
    painter.drawLine(16, 1, 12, 5);
    return QPixmap::fromImage(image);
}

QPixmap ExtractButton()
{
    QImage image = BlankButton();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(2, 6, 8, 3);  // shaft
    painter.drawPolygon(QPolygon({{10, 2}, {16, 7}, {10, 12}}));  // head
    return QPixmap::fromImage(image);
}

QPixmap AboutButton()
{
    QImage image = BlankButton();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hook;
    hook.moveTo(5.5, 5.0);
    hook.cubicTo(5.5, 1.0, 12.5, 1.0, 12.5, 5.0);
    hook.cubicTo(12.5, 7.5, 9.0, 7.5, 9.0, 10.0);
    // A dark stroke under a yellow one keeps the mark readable on any toolbar.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kOutline, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(QPen(kFolderYellow, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(hook);
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(kFolderYellow);
    painter.drawEllipse(QRectF(7.5, 11.0, 3.0, 3.0));
    return QPixmap::fromImage(image);
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : kAppIconSizes)
        icon.addFile(QStringLiteral(":/icons/vaultpry-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace pictures
