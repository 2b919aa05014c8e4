// Decoding the title picture: good pictures, damaged ones, pictures beyond
// the limits, and names that are no regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FifoGuard.h"
#include "FolderHandle.h"
#include "JpegPicture.h"
#include "LauncherTestSupport.h"

namespace {

TEST(JpegPicture, DecodesColourAndGreyPictures)
{
    GameFolder folder;
    folder.Write("colour.jpg", MakeJpeg(64, 40));
    folder.Write("grey.jpg", MakeJpeg(17, 9, true));

    QString error;
    const QImage colour = LoadJpegPicture(FolderHandle(), "colour.jpg", &error);
    ASSERT_FALSE(colour.isNull()) << error.toStdString();
    EXPECT_EQ(colour.size(), QSize(64, 40));
    // The ramp: red grows to the right, blue downwards.
    const QColor topLeft = colour.pixelColor(0, 0), bottomRight = colour.pixelColor(63, 39);
    EXPECT_LT(topLeft.red(), 20);
    EXPECT_LT(topLeft.blue(), 20);
    EXPECT_GT(bottomRight.red(), 235);
    EXPECT_GT(bottomRight.blue(), 235);
    EXPECT_NEAR(bottomRight.green(), 32, 12);

    const QImage grey = LoadJpegPicture(FolderHandle(), "grey.jpg", &error);
    ASSERT_FALSE(grey.isNull()) << error.toStdString();
    EXPECT_EQ(grey.size(), QSize(17, 9));
    // (8, 4) is the middle pixel of 17 x 9. Equal red and blue show that the picture came out
    // without a tint.
    EXPECT_NEAR(grey.pixelColor(8, 4).red(), 128, 3);
    EXPECT_EQ(grey.pixelColor(8, 4).red(), grey.pixelColor(8, 4).blue());
}

TEST(JpegPicture, RefusesDamagedAndMissingFilesInPlainWords)
{
    const std::string good = MakeJpeg(64, 40);
    // Data cut short but properly ended: libjpeg would only warn and fill in grey.
    const std::string cutShort = good.substr(0, good.size() / 2) + "\xFF\xD9";
    // The expected text is only the start of the message. For the data cut short it ends at the
    // bracket, leaving the decoder's own wording open.
    const struct {
        const char* name;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2),
         "vdtitle.jpg is a damaged JPEG picture. (Premature end of JPEG file)"},
        {"data cut short", cutShort, "vdtitle.jpg is a damaged JPEG picture. ("},
        {"GIF", "GIF89a and more bytes", "vdtitle.jpg is not a JPEG picture. (Not a JPEG file: starts with 0x47 0x49)"},
        {"PNG", "\x89PNG\r\n\x1a\n", "vdtitle.jpg is not a JPEG picture. (Not a JPEG file: starts with 0x89 0x50)"},
        {"empty", "", "vdtitle.jpg is not a JPEG picture. (Empty input file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        folder.Write("vdtitle.jpg", c.bytes);
        QString error;
        EXPECT_TRUE(LoadJpegPicture(FolderHandle(), "vdtitle.jpg", &error).isNull());
        EXPECT_TRUE(error.startsWith(c.expected)) << error.toStdString();
    }

    // This folder stays empty, so the last check covers a missing file, whose message names the
    // folder searched.
    GameFolder folder;
    QString error;
    EXPECT_TRUE(LoadJpegPicture(FolderHandle(folder.path()), "vdtitle.jpg", &error).isNull());
    EXPECT_EQ(error, QString::fromStdString("There is no vdtitle.jpg in the folder " + folder.path() + "."));
}

TEST(JpegPicture, ReadsOnlyRegularFilesAndNeverWaitsOnOne)
{
    GameFolder folder;
    // Opening a named pipe for reading normally waits until someone writes to it, so a loader that
    // simply opened the name could hang here.
    FifoGuard pipe(folder.path() + "/pipe.jpg");
    ASSERT_TRUE(pipe.Ready());
    ASSERT_EQ(::mkdir("folder.jpg", 0700), 0);
    // /dev/zero never reaches an end, so reading the whole file would not finish.
    ASSERT_EQ(::symlink("/dev/zero", "device.jpg"), 0);
    ASSERT_EQ(::symlink("pipe.jpg", "link-to-pipe.jpg"), 0);
    folder.Write("real.jpg", MakeJpeg(8, 8));
    ASSERT_EQ(::symlink("real.jpg", "link.jpg"), 0);
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"pipe.jpg", "pipe.jpg is not a JPEG picture. (It is a named pipe.)"},
        {"folder.jpg", "folder.jpg is not a JPEG picture. (It is a folder.)"},
        {"device.jpg", "device.jpg is not a JPEG picture. (It is a device.)"},
        {"link-to-pipe.jpg", "link-to-pipe.jpg is not a JPEG picture. (It is a named pipe.)"},
    };
    // Links are followed before the kind is judged: device.jpg is reported as a device and
    // link-to-pipe.jpg as a named pipe, never as links.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_TRUE(LoadJpegPicture(FolderHandle(), c.name, &error).isNull());
        EXPECT_EQ(error, c.expected);
    }
    // Neither the pipe's own name nor the link to it may have led to the pipe being opened; its
    // kind alone is enough to refuse it.
    EXPECT_FALSE(pipe.Opened());
    // A link to a picture is as good as the picture.
    QString error;
    EXPECT_EQ(LoadJpegPicture(FolderHandle(), "link.jpg", &error).size(), QSize(8, 8)) << error.toStdString();
}

TEST(JpegPicture, MatchesTheNameIgnoringCaseTheExactSpellingFirst)
{
    GameFolder folder;
    folder.Write("VDTITLE.JPG", MakeJpeg(12, 10));
    QString error;
    EXPECT_EQ(LoadJpegPicture(FolderHandle(), "vdtitle.jpg", &error).size(), QSize(12, 10)) << error.toStdString();

    // Now two spellings match vdtitle.jpg and neither is exact. The load is refused even though
    // VDTITLE.JPG is a good picture, since picking one would be a guess.
    folder.Write("VdTitle.jpg", "not a picture");
    EXPECT_TRUE(LoadJpegPicture(FolderHandle(folder.path()), "vdtitle.jpg", &error).isNull());
    EXPECT_EQ(error, QString::fromStdString("vdtitle.jpg is in the folder " + folder.path() +
                                            " in several spellings; none of them is taken."));

    // An exact spelling settles the choice, whatever other spellings lie beside it. The new width
    // of 14 tells this picture from the 12 wide one.
    folder.Write("vdtitle.jpg", MakeJpeg(14, 10));
    EXPECT_EQ(LoadJpegPicture(FolderHandle(), "vdtitle.jpg", &error).size(), QSize(14, 10)) << error.toStdString();
    EXPECT_TRUE(LoadJpegPicture(FolderHandle(), "VdTitle.jpg", &error).isNull());
    // 0x6e 0x6f are the letters "no" of "not a picture", which proves that the file with exactly
    // this spelling was read.
    EXPECT_EQ(error, "VdTitle.jpg is not a JPEG picture. (Not a JPEG file: starts with 0x6e 0x6f)");
}

TEST(JpegPicture, RefusesPicturesBeyondTheLimits)
{
    GameFolder folder;
    folder.Write("wide.jpg", MakeJpeg(300, 20));
    JpegLimits limits;
    // Only the width is lowered, and 300 exceeds 200. The message still lists the height and the
    // total, which keep their defaults of 8192 and 36000000.
    limits.maxWidth = 200;
    QString error;
    EXPECT_TRUE(LoadJpegPicture(FolderHandle(), "wide.jpg", &error, limits).isNull());
    EXPECT_EQ(error, "wide.jpg is too large a picture. (300 x 20 pixels; at most 200 x 8192 and 36000000 pixels "
                     "in all are allowed)");

    // The limits are reset first, so that the total alone can refuse the picture: 300 x 20 is 6000
    // pixels, over the 5000 allowed.
    limits = JpegLimits();
    limits.maxPixels = 5000;
    EXPECT_TRUE(LoadJpegPicture(FolderHandle(), "wide.jpg", &error, limits).isNull());

    // The same file loads under the default limits, so both refusals above came from the limits
    // and not from the picture.
    limits = JpegLimits();
    EXPECT_FALSE(LoadJpegPicture(FolderHandle(), "wide.jpg", &error, limits).isNull());
}

} // namespace
