// vpry extract --png: each kind of picture as PNG, pixel for pixel what the
// preview's decoders give; a picture that cannot be decoded written as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <png.h>

#include "ArchiveBuilder.h"
#include "ArchiveTree.h"
#include "PcxImage.h"
#include "PictureBytes.h"
#include "TestSupport.h"
#include "TgaImage.h"
#include "VpryRun.h"

namespace {

std::string ReadExtracted(const std::string& path)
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
    const std::string pcx = SmallPcxBytes();
    // TGA: 2 x 2, 24 bits bottom up; 32 bits run-length top down with alpha.
    const std::string tga(
        "\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0"
        "\1\2\3\4\5\6\7\x08\x09\x0A\x0B\x0C",
        30);
    const std::string tgaRle = SmallTgaRleBytes();
    TempDir dir;
    WriteFileBytes(dir / "a.dat",
                   BuildArchiveBytes({FolderNode(
                       "ART", {FileNode("TITLE.PCX", pcx), FileNode("SKY.TGA", tga), FileNode("rle.tga", tgaRle),
                               FileNode("BROKEN.TGA", "xy"), FileNode("README.TXT", "text")})}));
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
    EXPECT_EQ(ReadExtracted(dir / "out/ART/BROKEN.TGA"), "xy");
    EXPECT_EQ(ReadExtracted(dir / "out/ART/README.TXT"), "text");
    EXPECT_FALSE(std::filesystem::exists(dir / "out/ART/SKY.TGA"));
}

}  // namespace
