/*
 * Builds small PCX files in memory, decodes them and compares the pixels or the status. A test
 * fills in a PcxFile, whose Build writes the header, sends the lines through Encode and appends
 * the palette; Decode passes the bytes to DecodePcx with a limit on pixels. Accepted files cover
 * layouts of bits and planes, both palettes, padding and runs across lines. Refused ones are a
 * valid file with bytes changed or cut off, or claim far more pixels than their data can fill.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PcxImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A PCX file as writers make it: the header, then each line's planes run-
// length encoded (a run never crosses a line unless `runAcrossLines`), then
// the optional 256-colour palette.
struct PcxFile {
    int bits = 8;
    int planes = 1;
    int width = 1;
    int height = 1;
    int bytesPerLine = 0;  // 0: the smallest even count
    bool encoded = true;
    std::vector<Bytes> lines;  // each planes * bytesPerLine bytes
    Bytes headerPalette;       // up to 48 bytes
    Bytes vgaPalette;          // 768 bytes, or none

    int LineBytes() const
    {
        if (bytesPerLine)
            return bytesPerLine;
        // Rounds the bits up to whole bytes, then the bytes up to an even count: 3 pixels of 8
        // bits take 3 bytes and become 4; 10 pixels of 1 bit take 2 and stay 2.
        const int bytes = (width * bits + 7) / 8;
        return bytes + bytes % 2;
    }

    Bytes Build(bool runAcrossLines = false) const
    {
        Bytes file(128, 0);
        file[0] = 10;
        file[1] = 5;
        file[2] = encoded ? 1 : 0;
        file[3] = static_cast<unsigned char>(bits);
        auto put16 = [&](std::size_t at, int value) {
            file[at] = static_cast<unsigned char>(value & 0xFF);
            file[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
        };
        put16(4, 0);
        put16(6, 0);
        put16(8, width - 1);
        put16(10, height - 1);
        std::copy(headerPalette.begin(), headerPalette.end(), file.begin() + 16);
        file[65] = static_cast<unsigned char>(planes);
        put16(66, LineBytes());
        Bytes all;
        for (const Bytes& line : lines) {
            if (runAcrossLines) {
                all.insert(all.end(), line.begin(), line.end());
                continue;
            }
            Encode(line, file);
        }
        if (runAcrossLines)
            Encode(all, file);
        if (!vgaPalette.empty()) {
            file.push_back(12);
            file.insert(file.end(), vgaPalette.begin(), vgaPalette.end());
        }
        return file;
    }

    void Encode(const Bytes& bytes, Bytes& out) const
    {
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t run = 1;
            // The count has six bits, so a run stops at 63 and a longer one goes on as a new run.
            while (encoded && i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 63)
                ++run;
            if (encoded && (run > 1 || (bytes[i] & 0xC0) == 0xC0))
                out.push_back(static_cast<unsigned char>(0xC0 | run));
            out.push_back(bytes[i]);
            i += run;
        }
    }
};

// Entry i is red i, green 255 - i, blue 7, so a wrong index or swapped channels show: entry 200 is
// C8 37 07.
Bytes GreyRamp()
{
    Bytes palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i), 7});
    return palette;
}

PcxImage Decode(const Bytes& file, std::int64_t maxPixels = 36LL * 1000 * 1000)
{
    return DecodePcx(file.data(), file.size(), maxPixels);
}

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

TEST(PcxImage, EightBitsWithTheirPaletteAfterThePixels)
{
    PcxFile pcx;
    pcx.width = 3;
    pcx.height = 2;
    pcx.lines = {{0, 200, 200, 0}, {255, 255, 255, 0}};  // 200 and 255 need a run byte of their own
    pcx.vgaPalette = GreyRamp();
    const PcxImage image = Decode(pcx.Build());
    ASSERT_TRUE(image.Decoded()) << PcxStatusText(image.status);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Six pixels from eight bytes: the fourth byte of each line is padding and must not appear.
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFF00FF07u, 0xFFC83707u, 0xFFC83707u, 0xFFFF0007u, 0xFFFF0007u,
                                                        0xFFFF0007u}));
}

TEST(PcxImage, LayoutsOfBitsAndPlanes)
{
    struct Case {
        const char* name;
        PcxFile pcx;
        std::vector<std::uint32_t> expected;
    };
    PcxFile rgb;
    rgb.planes = 3;
    rgb.width = 2;
    rgb.lines = {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}};  // the red plane, then green, then blue
    PcxFile rgba = rgb;
    rgba.planes = 4;
    rgba.lines = {{1, 2, 3, 4, 5, 6, 0x80, 0xFF}};
    PcxFile mono;
    mono.bits = 1;
    mono.width = 10;
    // Bits count from the highest and a set one is white: A0 gives pixels 0 and 2, 40 gives pixel
    // 9, and the last six bits are padding.
    mono.lines = {{0xA0, 0x40}};
    PcxFile ega;  // four planes of one bit: colour 1 + 8 = 9, then 0
    ega.bits = 1;
    ega.planes = 4;
    ega.width = 2;
    ega.lines = {{0x80, 0, 0, 0, 0, 0, 0x80, 0}};
    ega.headerPalette.assign(48, 0);
    ega.headerPalette[27] = 0x11;  // colour 9 is 11 22 33
    ega.headerPalette[28] = 0x22;
    ega.headerPalette[29] = 0x33;
    PcxFile nibbles;
    nibbles.bits = 4;
    nibbles.width = 3;
    // The high half of a byte comes first: colours 1, 0, 2, then an unused half.
    nibbles.lines = {{0x10, 0x20}};
    nibbles.headerPalette.assign(48, 0);
    nibbles.headerPalette[3] = 0xAA;  // colour 1
    nibbles.headerPalette[6] = 0xBB;  // colour 2
    PcxFile plain;                    // no encoding, no palette: grey
    plain.encoded = false;
    plain.width = 2;
    // C5 would be a run byte in an encoded file; here it must stay a pixel.
    plain.lines = {{0xC5, 9}};

    const Case cases[] = {
        {"24-bit", rgb, {0xFF103050u, 0xFF204060u}},
        {"32-bit with alpha", rgba, {0x80010305u, 0xFF020406u}},
        {"two colours", mono, {kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}},
        {"sixteen colours in planes", ega, {0xFF112233u, 0xFF000000u}},
        {"sixteen colours in nibbles", nibbles, {0xFFAA0000u, 0xFF000000u, 0xFFBB0000u}},
        {"plain bytes without a palette", plain, {0xFFC5C5C5u, 0xFF090909u}},
    };
    for (const Case& c : cases) {
        const PcxImage image = Decode(c.pcx.Build());
        ASSERT_TRUE(image.Decoded()) << c.name << ": " << PcxStatusText(image.status);
        EXPECT_EQ(image.pixels, c.expected) << c.name;
    }
}

TEST(PcxImage, ARunMayCrossTheEndOfALine)
{
    PcxFile pcx;
    pcx.width = 4;
    pcx.height = 3;
    pcx.lines = {{7, 7, 7, 7}, {7, 7, 1, 1}, {1, 1, 1, 1}};
    // Joined, the lines encode as six 7s and six 1s, C6 07 C6 01, so both runs cross a line end.
    // Pixels 5 and 6 lie on either side of the change.
    const PcxImage image = Decode(pcx.Build(true));
    ASSERT_TRUE(image.Decoded()) << PcxStatusText(image.status);
    EXPECT_EQ(image.pixels[5], 0xFF070707u);
    EXPECT_EQ(image.pixels[6], 0xFF010101u);
    EXPECT_EQ(image.pixels[11], 0xFF010101u);
}

TEST(PcxImage, DamagedAndHostileHeaders)
{
    PcxFile good;
    good.width = 4;
    good.height = 2;
    good.lines = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // The eight values differ and lie below C0, so each is stored as one byte: the file has 128 +
    // 8 = 136 bytes, and the cases can cut or overwrite single pixels at its end.
    const Bytes valid = good.Build();
    ASSERT_TRUE(Decode(valid).Decoded());

    auto with = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        Bytes file = valid;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    struct Case {
        const char* name;
        Bytes file;
        PcxImage::Status expected;
        std::int64_t maxPixels = 36LL * 1000 * 1000;
    };
    // Fields not overwritten keep their valid values: one column still has 4 bytes a line, and a
    // left edge of 9 meets a right edge of 3. The picture has 4 x 2 = 8 pixels, one more than the
    // limit of 7.
    const Case cases[] = {
        {"empty", {}, PcxImage::Status::NotPcx},
        {"shorter than a header", Bytes(valid.begin(), valid.begin() + 127), PcxImage::Status::NotPcx},
        {"another maker", with(0, {11}), PcxImage::Status::NotPcx},
        {"unknown encoding", with(2, {2}), PcxImage::Status::NotPcx},
        {"one column", with(8, {0, 0}), PcxImage::Status::Decoded},
        {"right edge left of the left one", with(4, {9, 0}), PcxImage::Status::BadBounds},
        {"bottom above the top", with(6, {5, 0}), PcxImage::Status::BadBounds},
        {"eight bits in two planes", with(65, {2}), PcxImage::Status::Unsupported},
        {"three bits", with(3, {3}), PcxImage::Status::Unsupported},
        {"no planes", with(65, {0}), PcxImage::Status::Unsupported},
        {"lines shorter than the width", with(66, {2, 0}), PcxImage::Status::BadLineSize},
        {"largest bounds", with(8, {0xFF, 0xFF, 0xFF, 0xFF}), PcxImage::Status::BadLineSize},
        {"more pixels than allowed", valid, PcxImage::Status::TooLarge, 7},
        {"pixels cut short", Bytes(valid.begin(), valid.end() - 3), PcxImage::Status::Truncated},
        {"a run byte with no value", with(valid.size() - 1, {0xC4}), PcxImage::Status::Truncated},
    };
    for (const Case& c : cases) {
        const PcxImage image = Decode(c.file, c.maxPixels);
        EXPECT_EQ(image.status, c.expected) << c.name << ": " << PcxStatusText(image.status);
        if (!image.Decoded()) {
            EXPECT_TRUE(image.pixels.empty()) << c.name;
        }
    }
}

TEST(PcxImage, HugeLineSizeIsRefusedBeforeAllocating)
{
    PcxFile pcx;
    pcx.width = 16000;
    pcx.height = 16000;  // 256 million pixels in a few hundred bytes
    pcx.lines = {Bytes(16000, 0)};
    // The limit is raised far above the picture so that it cannot be what refuses the file. The
    // single line becomes 254 runs in 508 bytes, which can fill at most 254 x 63 = 16002 of the
    // 256 million bytes needed.
    const PcxImage image = Decode(pcx.Build(), 1LL << 40);
    EXPECT_EQ(image.status, PcxImage::Status::Truncated);
}
