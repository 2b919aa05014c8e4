// The browser's pictures: the toolbar's three at 18 by 15 pixels, the icon
// in every size it comes in, none of them blank.
#include <gtest/gtest.h>

#include "ToolbarPictures.h"

namespace {

int OpaquePixels(const QImage& image)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) > 128;
    return count;
}

TEST(ToolbarPicturesTest, ButtonsAreEighteenByFifteenAndDrawn)
{
    for (const QPixmap& picture : {pictures::OpenButton(), pictures::ExtractButton(), pictures::AboutButton()}) {
        EXPECT_EQ(picture.size(), QSize(18, 15));
        EXPECT_GT(OpaquePixels(picture.toImage()), 20);
        EXPECT_LT(OpaquePixels(picture.toImage()), 18 * 15);  // transparent around the figure
    }
    // The Extract arrow is black.
    const QImage arrow = pictures::ExtractButton().toImage();
    EXPECT_EQ(QColor(arrow.pixel(5, 7)), QColor(Qt::black));
}

TEST(ToolbarPicturesTest, IconAtEverySize)
{
    // Each size is a picture of its own, drawn, with transparent corners.
    const QIcon icon = pictures::AppIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), std::size(pictures::kAppIconSizes));
    for (int size : pictures::kAppIconSizes) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_GT(OpaquePixels(image), size * size / 3);
        EXPECT_EQ(qAlpha(image.convertToFormat(QImage::Format_ARGB32).pixel(0, 0)), 0);
    }
}

}  // namespace
