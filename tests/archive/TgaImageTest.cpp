#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "TgaImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadTgaFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TgaImage DecodeTgaBytes(const Bytes& file, std::int64_t maxPixels = 36LL * 1000 * 1000)
{
    return DecodeTga(file.data(), file.size(), maxPixels);
}

// A 6 x 4 picture whose every pixel differs, with alpha: no orientation or
// channel order can be mistaken for another.
constexpr int kWidth = 6;
constexpr int kHeight = 4;
std::uint32_t SourcePixel(int x, int y)
{
    const auto red = static_cast<std::uint32_t>(40 * x);
    const auto green = static_cast<std::uint32_t>(60 * y);
    const auto blue = static_cast<std::uint32_t>(x == 0 && y == 0 ? 255 : 17);
    const auto alpha = static_cast<std::uint32_t>(255 - 30 * y);
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// The ARGB pixels ImageMagick reads from `path`, rows top down (it keeps the
// origin as a note, which -auto-orient applies).
std::vector<std::uint32_t> ReadWithImageMagick(const std::string& path, const std::string& rawPath)
{
    EXPECT_EQ(std::system(("convert '" + path + "' -auto-orient -depth 8 'rgba:" + rawPath + "'").c_str()), 0);
    const Bytes raw = ReadTgaFile(rawPath);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i + 3 < raw.size(); i += 4)
        pixels.push_back((std::uint32_t{raw[i + 3]} << 24) | (std::uint32_t{raw[i]} << 16) |
                         (std::uint32_t{raw[i + 1]} << 8) | raw[i + 2]);
    return pixels;
}

}  // namespace

// Files as ImageMagick writes them, of every kind the game's pictures come
// in, read as ImageMagick reads them back. ImageMagick writes the rows in the
// order it holds them and only marks the origin, so a picture flipped first
// is stored bottom row first, as other writers store it.
TEST(TgaImage, FilesMadeByImageMagick)
{
    SKIP_ON_WINDOWS("ImageMagick makes the files on Linux");
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "convert (ImageMagick) is not installed";
    TempDir dir;
    {
        std::ofstream pam(dir / "source.pam", std::ios::binary);
        pam << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight
            << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = SourcePixel(x, y);
                pam.put(static_cast<char>(p >> 16)).put(static_cast<char>(p >> 8)).put(static_cast<char>(p));
                pam.put(static_cast<char>(p >> 24));
            }
        }
    }
    struct Case {
        const char* name;
        const char* options;
        int type;  // the image type ImageMagick writes
        int descriptor;
    };
    // clang-format off
    const Case cases[] = {
        {"24-bit, bottom up",         "-flip -alpha off -type TrueColor",                    2,  0x00},
        {"24-bit, run-length",        "-flip -alpha off -type TrueColor -compress RLE",      10, 0x00},
        {"24-bit, top down",          "-alpha off -type TrueColor -orient TopLeft",          2,  0x20},
        {"32-bit with alpha",         "-flip -type TrueColorAlpha",                          2,  0x08},
        {"32-bit, run-length",        "-flip -type TrueColorAlpha -compress RLE",            10, 0x08},
        {"8-bit grey",                "-flip -alpha off -type Grayscale",                    3,  0x00},
        {"8-bit grey, run-length",    "-flip -alpha off -type Grayscale -compress RLE",      11, 0x00},
        {"colour-mapped",             "-flip -alpha off -type Palette",                      1,  0x00},
        {"colour-mapped, run-length", "-flip -alpha off -type Palette -compress RLE",        9,  0x00},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string tga = dir / "picture.tga";
        ASSERT_EQ(std::system(("convert '" + (dir / "source.pam") + "' " + c.options + " '" + tga + "'").c_str()), 0)
            << c.name;
        const Bytes file = ReadTgaFile(tga);
        ASSERT_GT(file.size(), 18u) << c.name;
        EXPECT_EQ(file[2], c.type) << c.name;
        EXPECT_EQ(file[17], c.descriptor) << c.name;
        const TgaImage image = DecodeTgaBytes(file);
        ASSERT_TRUE(image.Decoded()) << c.name << ": " << TgaStatusText(image.status);
        EXPECT_EQ(image.width, kWidth) << c.name;
        EXPECT_EQ(image.height, kHeight) << c.name;
        EXPECT_EQ(image.pixels, ReadWithImageMagick(tga, dir / "pixels.rgba")) << c.name;
        // The top left pixel is the source's, the one with full blue.
        if (c.type == 2 || c.type == 10) {
            EXPECT_EQ(image.pixels[0] & 0xFFu, 255u) << c.name;
        }
    }
}

// Layouts ImageMagick does not write: 16-bit pixels, right to left, runs
// across lines.
TEST(TgaImage, SixteenBitRightToLeftAndRunsAcrossLines)
{
    // 2 x 2, 16 bits (A1R5G5B5) with one alpha bit, top down, right to left,
    // one run of 3 pixels crossing the first line, then one raw pixel.
    const Bytes file = {0,    0,    10,  0, 0, 0,  0,    0,    0,    0,    0,
                        0,    2,    0,   2, 0, 16, 0x31, 0x82, 0x1F, 0x80,  // a run of 3: opaque pure blue
                        0x00, 0x00, 0x7C};                                  // one raw pixel: transparent pure red
    const TgaImage image = DecodeTgaBytes(file);
    ASSERT_TRUE(image.Decoded()) << TgaStatusText(image.status);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF0000FFu, 0x00FF0000u, 0xFF0000FFu}));
}

TEST(TgaImage, DamagedAndHostileHeaders)
{
    // 2 x 1, 24 bits, bottom up.
    const Bytes valid = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(DecodeTgaBytes(valid).Decoded());
    auto with = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        Bytes file = valid;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    struct Case {
        const char* name;
        Bytes file;
        TgaImage::Status expected;
    };
    const Case cases[] = {
        {"too short", Bytes(valid.begin(), valid.begin() + 17), TgaImage::Status::NotTga},
        {"unknown image type", with(2, {4}), TgaImage::Status::NotTga},
        {"unknown colour map type", with(1, {2}), TgaImage::Status::NotTga},
        {"colour-mapped without a map", with(2, {1}), TgaImage::Status::BadColourMap},
        {"unknown pixel size", with(16, {12}), TgaImage::Status::Unsupported},
        {"no width", with(12, {0, 0}), TgaImage::Status::BadBounds},
        {"65535 x 65535 from 24 bytes", with(12, {0xFF, 0xFF, 0xFF, 0xFF}), TgaImage::Status::TooLarge},
        {"pixels cut short", Bytes(valid.begin(), valid.end() - 1), TgaImage::Status::Truncated},
        {"identification field past the end", with(0, {200}), TgaImage::Status::Truncated},
        {"colour map past the end", with(1, {1, 2, 0, 0, 0xFF, 0xFF, 24}), TgaImage::Status::Truncated},
        {"run-length data cut short", with(2, {10}), TgaImage::Status::Truncated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeTgaBytes(c.file).status, c.expected) << c.name;
    // A large picture from a few bytes of run-length data is refused before
    // its pixels are allocated.
    EXPECT_EQ(DecodeTgaBytes(with(2, {10}), 1LL << 40).status, TgaImage::Status::Truncated);
    Bytes huge = with(12, {0xFF, 0xFF, 0xFF, 0xFF});
    huge[2] = 10;
    EXPECT_EQ(DecodeTgaBytes(huge, 1LL << 40).status, TgaImage::Status::Truncated);
}
