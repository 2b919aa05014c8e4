#pragma once
// Decodes PCX pictures, the game's own picture format, into 32-bit pixels.
// Qt-free: the browser's preview turns the pixels into an image.
//
// Read: the 128-byte header (maker byte 10, run-length encoding 1, or 0 for
// plain bytes), the picture's bounds, and scan lines of `planes` planes of
// `bytesPerLine` bytes each. Supported layouts: 1 bit in 1 to 4 planes (two
// colours, or up to 16 from the header's palette), 2 or 4 bits in 1 plane,
// 8 bits in 1 plane (the 256-colour palette after the pixels, or grey when
// the file has none), 8 bits in 3 planes (RGB) or 4 planes (RGB and alpha).
//
// Every size is checked against the bytes there and against `maxPixels`
// before a pixel is allocated; a run of the encoding may cross a line (some
// writers do that). Damaged or hostile input gives a status that names the
// damage, never a read past the end.
//
// Costs: one pass over the file; memory of 4 bytes per pixel plus one scan
// line. Thread-safe (no shared state).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PcxImage {
    enum class Status : std::uint8_t {
        Decoded,
        NotPcx,       // no PCX header (too short, wrong maker or encoding byte)
        BadBounds,    // the bounds give no picture (end before start)
        Unsupported,  // a layout of bits and planes this reader does not know
        BadLineSize,  // bytes per line too small for the width
        TooLarge,     // more pixels than the caller allows
        Truncated,    // the pixel data ends before the last line
    };
    Status status = Status::NotPcx;
    int width = 0;
    int height = 0;
    // width * height pixels, rows top down, each 0xAARRGGBB; empty unless Decoded.
    std::vector<std::uint32_t> pixels;

    bool Decoded() const { return status == Status::Decoded; }
};

// What a status means, for a line in the preview: "Not a PCX picture." ...
std::string PcxStatusText(PcxImage::Status status);

// Decodes the `size` bytes at `data`. `maxPixels` bounds width x height.
PcxImage DecodePcx(const unsigned char* data, std::size_t size, std::int64_t maxPixels = 36LL * 1000 * 1000);
