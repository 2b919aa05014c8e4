#pragma once
// Decodes TGA pictures into 32-bit pixels, rows top down. Qt-free: the
// browser's preview and vpry's PNG export turn the pixels into pictures.
//
// Read: the 18-byte header, the identification field (skipped), the colour
// map, and the pixels of image types 1 (colour-mapped), 2 (true colour) and
// 3 (grey), plain or run-length encoded (9, 10, 11). Pixels of 8 bits
// (indexes or grey), 16 bits (A1R5G5B5, or grey and alpha), 24 and 32 bits
// (BGR, BGRA); colour map entries of 15, 16, 24 or 32 bits. The descriptor's
// origin bits are honoured (rows stored bottom up unless bit 5 says top
// down; bit 4 mirrors them), and its alpha bit count says whether the 16 and
// 32-bit pixels carry transparency (none: opaque, as most writers mean it).
// A run of the encoding may cross a line.
//
// Every size is checked against the bytes there and against `maxPixels`
// before a pixel is allocated. Damaged or hostile input gives a status that
// names the damage, never a read past the end. An index past the colour map
// gives a transparent pixel.
//
// Costs: one pass over the file; memory of 4 bytes per pixel. Thread-safe
// (no shared state).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TgaImage {
    enum class Status : std::uint8_t {
        Decoded,
        NotTga,        // too short for the header, or a header no TGA has
        Unsupported,   // a kind of TGA this reader does not know (pixel size, colour map entry size)
        BadBounds,     // no pixels: a width or height of 0
        BadColourMap,  // colour-mapped without a colour map
        TooLarge,      // more pixels than the caller allows
        Truncated,     // the file ends before the last pixel
    };
    Status status = Status::NotTga;
    int width = 0;
    int height = 0;
    // width * height pixels, rows top down, each 0xAARRGGBB; empty unless Decoded.
    std::vector<std::uint32_t> pixels;

    bool Decoded() const { return status == Status::Decoded; }
};

// What a status means, for a line in the preview: "Not a TGA picture." ...
std::string TgaStatusText(TgaImage::Status status);

// Decodes the `size` bytes at `data`. `maxPixels` bounds width x height.
TgaImage DecodeTga(const unsigned char* data, std::size_t size, std::int64_t maxPixels = 36LL * 1000 * 1000);
