/*
 * Cuts a strip of side-by-side pictures into separate masked pixmaps and hands them out by index,
 * singly or paired in an icon.
 */
#include "ImageList.h"

#include <QBitmap>
#include <QPainter>

int CImageList::AddMasked(const QPixmap& bitmap, const QColor& mask)
{
    // Integer division drops a partial image at the right edge: a 40-pixel strip of 16-pixel
    // images gives 2.
    const int count = bitmap.width() / m_imageSize.width();
    if (count < 1 || bitmap.height() < 1)
        return -1;
    const int first = GetImageCount();
    for (int i = 0; i < count; ++i) {
        QPixmap image(m_imageSize);
        image.fill(mask);
        {
            // Copy only what the bitmap holds; a short bitmap leaves mask colour below.
            QPainter painter(&image);
            painter.drawPixmap(0, 0, bitmap, i * m_imageSize.width(), 0, m_imageSize.width(),
                               qMin(bitmap.height(), m_imageSize.height()));
        }
        // The painter's scope must have closed by here, since Qt refuses to mask a pixmap that is
        // still being painted on.
        image.setMask(image.createMaskFromColor(mask, Qt::MaskInColor));
        m_images.push_back(image);
    }
    return first;
}

QPixmap CImageList::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return QPixmap();
    return m_images[static_cast<size_t>(index)];
}

QIcon CImageList::MakeIcon(int normal, int selected) const
{
    QIcon icon;
    icon.addPixmap(GetImage(normal), QIcon::Normal);
    icon.addPixmap(GetImage(selected), QIcon::Selected);
    return icon;
}
