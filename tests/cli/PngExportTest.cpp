// vpry extract --png: each kind of picture as PNG, pixel for pixel what the
// preview's decoders give; a picture that cannot be decoded written as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <png.h>

#include "ArchiveBuilder.h"
#include "ArchiveTree.h"
#include "PcxImage.h"
#include "TestSupport.h"
#include "TgaImage.h"
#include "VpryRun.h"

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The PNG file's pixels as 0xAARRGGBB, rows top down; empty when unreadable.
std::vector<std::uint32_t> ReadPng(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;  // BGRA bytes are 0xAARRGGBB on a little-endian machine
}

std::vector<std::uint32_t> Pixels(const std::string& bytes, bool pcx)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    return pcx ? DecodePcx(data, bytes.size()).pixels : DecodeTga(data, bytes.size()).pixels;
}

TEST(VpryExtractPng, EachKindOfPictureAsThePreviewDecodesIt)
{
    // PCX: 2 x 2, 8 bits, a run, the palette after the pixels.
    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 1, pcx[10] = 1, pcx[65] = 1, pcx[66] = 2;
    pcx += std::string("\xC2\x01\x02\x03", 4) + '\x0C';
    for (int i = 0; i < 256; ++i)
        pcx += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
    // TGA: 2 x 2, 24 bits bottom up; 32 bits run-length top down with alpha.
    const std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0"
                          "\1\2\3\4\5\6\7\x08\x09\x0A\x0B\x0C",
                          30);
    const std::string tgaRle("\0\0\x0A\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\x28"
                             "\x81\1\2\3\x80\x01\x10\x20\x30\x40\x11\x21\x31\x41",
                             32);
    TempDir dir;
    WriteFileBytes(dir / "a.dat",
                   BuildArchiveBytes({FolderNode("ART", {FileNode("TITLE.PCX", pcx), FileNode("SKY.TGA", tga),
                                                         FileNode("rle.tga", tgaRle), FileNode("BROKEN.TGA", "xy"),
                                                         FileNode("README.TXT", "text")})}));
    std::filesystem::create_directory(dir / "out");
    const VpryResult result = RunVpry({"extract", "--png", "-C", dir / "out", dir / "a.dat"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vpry: BROKEN.TGA: written as it is, not as PNG: Not a TGA picture.\n");

    struct Case {
        const char* png;
        const std::string& source;
        bool pcx;
    };
    const Case cases[] = {{"TITLE.png", pcx, true}, {"SKY.png", tga, false}, {"rle.png", tgaRle, false}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = ReadPng(dir / "out/ART/" + c.png, width, height);
        EXPECT_EQ(width, 2) << c.png;
        EXPECT_EQ(height, 2) << c.png;
        EXPECT_EQ(pixels, Pixels(c.source, c.pcx)) << c.png;
    }
    EXPECT_EQ(ReadWhole(dir / "out/ART/BROKEN.TGA"), "xy");
    EXPECT_EQ(ReadWhole(dir / "out/ART/README.TXT"), "text");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/ART/SKY.TGA"));
}

}  // namespace
