// Decoding the title picture: good pictures, damaged ones, and pictures
// beyond the limits.
#include <gtest/gtest.h>

#include "JpegPicture.h"
#include "LauncherTestSupport.h"

namespace {

TEST(JpegPicture, DecodesColourAndGreyPictures)
{
    GameFolder folder;
    folder.Write("colour.jpg", MakeJpeg(64, 40));
    folder.Write("grey.jpg", MakeJpeg(17, 9, true));

    QString error;
    const QImage colour = LoadJpegPicture("colour.jpg", &error);
    ASSERT_FALSE(colour.isNull()) << error.toStdString();
    EXPECT_EQ(colour.size(), QSize(64, 40));
    // The ramp: red grows to the right, blue downwards.
    const QColor topLeft = colour.pixelColor(0, 0), bottomRight = colour.pixelColor(63, 39);
    EXPECT_LT(topLeft.red(), 20);
    EXPECT_LT(topLeft.blue(), 20);
    EXPECT_GT(bottomRight.red(), 235);
    EXPECT_GT(bottomRight.blue(), 235);
    EXPECT_NEAR(bottomRight.green(), 32, 12);

    const QImage grey = LoadJpegPicture("grey.jpg", &error);
    ASSERT_FALSE(grey.isNull()) << error.toStdString();
    EXPECT_EQ(grey.size(), QSize(17, 9));
    EXPECT_NEAR(grey.pixelColor(8, 4).red(), 128, 3);
    EXPECT_EQ(grey.pixelColor(8, 4).red(), grey.pixelColor(8, 4).blue());
}

TEST(JpegPicture, RefusesDamagedAndMissingFiles)
{
    const std::string good = MakeJpeg(64, 40);
    // Data cut short but properly ended: libjpeg would only warn and fill in grey.
    const std::string cutShort = good.substr(0, good.size() / 2) + "\xFF\xD9";
    const struct {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "Premature end of JPEG file"},
        {"data cut short", cutShort, ""},
        {"not a JPEG", "GIF89a and more bytes", "Not a JPEG file"},
        {"empty", "", "Empty input file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.Write("vdtitle.jpg", c.bytes);
        QString error;
        EXPECT_TRUE(LoadJpegPicture("vdtitle.jpg", &error).isNull());
        EXPECT_TRUE(error.startsWith("Cannot load the picture vdtitle.jpg: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
    }

    GameFolder folder;
    QString error;
    EXPECT_TRUE(LoadJpegPicture("vdtitle.jpg", &error).isNull());
    EXPECT_EQ(error, "Cannot open the picture vdtitle.jpg: No such file or directory");
}

TEST(JpegPicture, RefusesPicturesBeyondTheLimits)
{
    GameFolder folder;
    folder.Write("wide.jpg", MakeJpeg(300, 20));
    JpegLimits limits;
    limits.maxWidth = 200;
    QString error;
    EXPECT_TRUE(LoadJpegPicture("wide.jpg", &error, limits).isNull());
    EXPECT_EQ(error, "Cannot load the picture wide.jpg: Picture of 300 x 20 pixels is too large: at most "
                     "200 x 8192 and 36000000 pixels in all are allowed");

    limits = JpegLimits();
    limits.maxPixels = 5000;
    EXPECT_TRUE(LoadJpegPicture("wide.jpg", &error, limits).isNull());

    limits = JpegLimits();
    EXPECT_FALSE(LoadJpegPicture("wide.jpg", &error, limits).isNull());
}

} // namespace
