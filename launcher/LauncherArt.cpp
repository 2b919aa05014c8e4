/*
 * Paints the launcher's icon and its start picture into QImage buffers, from vector shapes and one
 * piece of text. The icon is described once on a 48 x 48 grid and the painter's scale does the
 * resizing, so LauncherIconImage serves each size that LauncherIcon collects. GoPicture works in
 * plain pixels and lays its parts from back to front: gradient, emblems, word. The two pictures
 * share the colour constants.
 */
#include "LauncherArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kGold(232, 190, 72);
const QColor kDarkGold(150, 104, 24);
const QColor kDeepBlue(22, 34, 92);
const QColor kNightBlue(8, 12, 40);

// The shield outline in a 48 x 48 design grid.
QPainterPath ShieldPath()
{
    QPainterPath path;
    path.moveTo(6, 4);
    path.lineTo(42, 4);
    path.lineTo(42, 24);
    path.cubicTo(42, 35, 33, 41, 24, 46);
    path.cubicTo(15, 41, 6, 35, 6, 24);
    path.closeSubpath();
    return path;
}

// The V as a filled polygon, so the icon needs no font.
QPolygonF VeePolygon()
{
    return QPolygonF({QPointF(12, 10), QPointF(19, 10), QPointF(24, 28), QPointF(29, 10), QPointF(36, 10),
                      QPointF(26.5, 37), QPointF(21.5, 37)});
}

// A small emblem of the GO picture: a gold diamond with a dark heart,
// centred on `centre`.
void DrawEmblem(QPainter& painter, QPointF centre)
{
    // Half the diagonal of the diamond. Around a centre of (20, 18) the corners lie at x 7 and 33
    // and at y 5 and 31, which leaves room for the outline in a picture 36 pixels high.
    const qreal r = 13;
    QPolygonF diamond({centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r),
                       centre + QPointF(-r, 0)});
    painter.setPen(QPen(kDarkGold, 1.5));
    painter.setBrush(kGold);
    painter.drawPolygon(diamond);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDeepBlue);
    painter.drawEllipse(centre, 4.5, 4.5);
}

} // namespace

QImage LauncherIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area outside the shield must be cleared before
    // anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);

    QLinearGradient fill(0, 4, 0, 46);
    fill.setColorAt(0, kDeepBlue.lighter(150));
    fill.setColorAt(1, kNightBlue);
    // The width is in grid units and shrinks with the scale. At 16 pixels 3.5 units give about 1.2
    // pixels, where 2.5 would give only 0.8 and a faint edge; at 32 pixels 2.5 units give about
    // 1.7.
    painter.setPen(QPen(kGold, size >= 32 ? 2.5 : 3.5));
    painter.setBrush(fill);
    painter.drawPath(ShieldPath());

    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    painter.drawPolygon(VeePolygon());
    return image;
}

QIcon LauncherIcon()
{
    QIcon icon;
    // QPixmap needs the QGuiApplication to exist, so this cannot run before it is made;
    // LauncherIconImage uses no pixmap.
    for (int size : {16, 32, 48})
        icon.addPixmap(QPixmap::fromImage(LauncherIconImage(size)));
    return icon;
}

QImage GoPicture()
{
    QImage image(132, 36, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient fill(0, 0, 0, 36);
    fill.setColorAt(0, QColor(120, 18, 18));
    fill.setColorAt(1, QColor(40, 4, 4));
    // Covers the whole picture, which also gives the uninitialised pixels of the new image their
    // first value.
    painter.fillRect(image.rect(), fill);

    DrawEmblem(painter, QPointF(20, 18));
    DrawEmblem(painter, QPointF(112, 18));

    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(26);
    QPainterPath word;
    word.addText(0, 0, font, QStringLiteral("GO"));
    const QRectF bounds = word.boundingRect();
    // The word is centred on (66, 18), the middle of 132 x 36, by the bounds of its outlines and
    // not by font metrics, so it stays centred whichever font the system substitutes.
    word.translate(66 - bounds.center().x(), 18 - bounds.center().y());
    painter.setPen(QPen(kDarkGold, 1.2));
    painter.setBrush(kGold);
    painter.drawPath(word);
    return image;
}
