// "Save pictures as PNG": each kind of picture becomes a PNG whose pixels
// are those the preview shows; one that cannot be decoded is refused with
// its reason.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "PcxImage.h"
#include "PictureBytes.h"
#include "PictureExport.h"
#include "TgaImage.h"

namespace {

// Bytes that do not load leave a null image, from which PixelsOf() makes an empty vector, so a bad
// PNG shows up as a pixel mismatch in the caller.
QImage FromPng(const std::string& png)
{
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Row by row from the top, left to right, so that pixel (x, y) lands at y * width + x, the order
// in which the decoders' pixels are compared.
std::vector<std::uint32_t> PixelsOf(const QImage& image)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    return pixels;
}

TEST(PictureExport, EachKindAsThePreviewDecodesIt)
{
    const std::string pcx = SmallPcxBytes();
    const std::string tga = SmallTgaRleBytes();
    QImage bmpSource(3, 2, QImage::Format_RGB32);
    bmpSource.fill(0xFF102030u);
    // The one odd pixel is the last in row order (1 * 3 + 2 = 5), so a flipped or mirrored result
    // could not compare equal.
    bmpSource.setPixel(2, 1, 0xFFFFEEDDu);
    QByteArray bmp;
    QBuffer bmpBuffer(&bmp);
    bmpBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bmpSource.save(&bmpBuffer, "BMP"));

    const auto* pcxBytes = reinterpret_cast<const unsigned char*>(pcx.data());
    const auto* tgaBytes = reinterpret_cast<const unsigned char*>(tga.data());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> expected;
    };
    // For PCX and TGA the decoders give the expected pixels; the BMP is compared with the image it
    // was saved from.
    const Case cases[] = {
        {"TITLE.PCX", pcx, DecodePcx(pcxBytes, pcx.size()).pixels},
        {"sky.tga", tga, DecodeTga(tgaBytes, tga.size()).pixels},
        {"ICON.BMP", bmp.toStdString(), PixelsOf(bmpSource)},
    };
    const PictureExport exporter;
    for (const Case& c : cases) {
        const std::string name = exporter.ConvertedName(c.name);
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << c.name;
        std::string png, reason;
        ASSERT_TRUE(exporter.Convert(c.name, reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                     png, reason))
            << c.name << ": " << reason;
        EXPECT_EQ(PixelsOf(FromPng(png)), c.expected) << c.name;
    }
    EXPECT_EQ(exporter.ConvertedName("TITLE.PCX"), "TITLE.png");
    // An empty name means the file is not converted: a PNG already is one, and a text file is no
    // picture.
    EXPECT_EQ(exporter.ConvertedName("LOGO.PNG"), "");
    EXPECT_EQ(exporter.ConvertedName("README.TXT"), "");

    std::string png, reason;
    // Two bytes cannot hold even the 18-byte TGA header.
    EXPECT_FALSE(exporter.Convert("BROKEN.TGA", reinterpret_cast<const unsigned char*>("xy"), 2, png, reason));
    EXPECT_EQ(reason, "Not a TGA picture.");
}

}  // namespace
