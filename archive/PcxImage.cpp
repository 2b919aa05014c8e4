/*
 * Turns the bytes of a PCX picture into rows of 0xAARRGGBB pixels. The header is checked first,
 * each check relying on the ones before it, and the pixel buffer is allocated only when all have
 * passed. Then one scan line at a time is unpacked into a reused buffer and converted, either
 * through a palette or straight from colour planes. The read position and any unfinished run are
 * carried from line to line, so lines must be read in order.
 */
#include "PcxImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kVgaPaletteSize = 769;  // the marker byte 12, then 256 RGB triples
constexpr unsigned char kVgaPaletteMarker = 12;

// Low byte first, put together bytewise so that neither alignment nor the machine's byte order
// matters: 0x7F 0x02 gives 639.
std::uint16_t ReadU16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t Opaque(unsigned red, unsigned green, unsigned blue)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// The two-colour, CGA-sized and EGA palettes come from the header's 16
// triples; a file with one bit in one plane is black and white whatever they say.
std::array<std::uint32_t, 256> HeaderPalette(const unsigned char* header, int bits, int planes)
{
    // Entries past those set here stay 0. One to four planes of one bit, or one plane of two or
    // four bits, give an index of at most 15; for 8-bit pictures DecodePcx overwrites all 256.
    std::array<std::uint32_t, 256> palette{};
    if (bits == 1 && planes == 1) {
        palette[0] = Opaque(0, 0, 0);
        palette[1] = Opaque(255, 255, 255);
        return palette;
    }
    for (int i = 0; i < 16; ++i) {
        // The triples start at byte 16, so the last one takes bytes 61 to 63.
        const unsigned char* rgb = header + 16 + 3 * i;
        palette[static_cast<std::size_t>(i)] = Opaque(rgb[0], rgb[1], rgb[2]);
    }
    return palette;
}

// Fills `line` (planes * bytesPerLine bytes) from the encoded data at
// `*position`; false when the data ends first.
bool ReadLine(const unsigned char* data, std::size_t end, std::size_t* position, bool encoded,
              std::vector<unsigned char>& line, std::size_t* pendingRun, unsigned char* pendingValue)
{
    std::size_t filled = 0;
    const std::size_t wanted = line.size();
    // A run left over from the previous line continues here.
    while (filled < wanted && *pendingRun != 0) {
        line[filled++] = *pendingValue;
        --*pendingRun;
    }
    while (filled < wanted) {
        if (*position >= end)
            return false;
        unsigned char value = data[(*position)++];
        std::size_t count = 1;
        // The two top bits mark a run, the low six are its length: 0xC5 0x20 stands for five bytes
        // of 0x20. A plain value of 0xC0 or more therefore has to be written as a run of one.
        if (encoded && (value & 0xC0) == 0xC0) {
            count = value & 0x3F;
            if (*position >= end)
                return false;
            value = data[(*position)++];
        }
        // The part of a run that does not fit is kept for the next line: a run of 10 with 4 bytes
        // left fills 4 and leaves 6 pending. A run of length 0 fills nothing, but its two bytes
        // are consumed, so the loop still ends.
        const std::size_t here = std::min(count, wanted - filled);
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), here, value);
        filled += here;
        *pendingRun = count - here;
        *pendingValue = value;
    }
    return true;
}

}  // namespace

std::string PcxStatusText(PcxImage::Status status)
{
    switch (status) {
    case PcxImage::Status::Decoded:
        return "Decoded.";
    case PcxImage::Status::NotPcx:
        return "Not a PCX picture.";
    case PcxImage::Status::BadBounds:
        return "The PCX picture's bounds are damaged.";
    case PcxImage::Status::Unsupported:
        return "This kind of PCX picture cannot be shown.";
    case PcxImage::Status::BadLineSize:
        return "The PCX picture's line size is damaged.";
    case PcxImage::Status::TooLarge:
        return "The PCX picture is too large to show.";
    case PcxImage::Status::Truncated:
        return "The PCX picture is cut short.";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new status lacks its text.
    return "Not a PCX picture.";
}

PcxImage DecodePcx(const unsigned char* data, std::size_t size, std::int64_t maxPixels)
{
    PcxImage image;
    // The length is tested before any header byte is read; the fields below all lie within these
    // 128 bytes.
    if (!data || size < kHeaderSize || data[0] != 10 || data[2] > 1) {
        image.status = PcxImage::Status::NotPcx;
        return image;
    }
    const unsigned char* header = data;
    const bool encoded = header[2] == 1;
    const int bits = header[3];
    const int xMin = ReadU16(header + 4);
    const int yMin = ReadU16(header + 6);
    const int xMax = ReadU16(header + 8);
    const int yMax = ReadU16(header + 10);
    const int planes = header[65];
    const std::size_t bytesPerLine = ReadU16(header + 66);
    if (xMax < xMin || yMax < yMin) {
        image.status = PcxImage::Status::BadBounds;
        return image;
    }
    // The bounds are inclusive: 0 to 639 is 640 columns. Neither side can exceed 65536, so the
    // 64-bit products below cannot overflow.
    const std::int64_t width = xMax - xMin + 1;
    const std::int64_t height = yMax - yMin + 1;

    const bool paletted = (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1) ||
                          (bits == 8 && planes == 1);
    const bool direct = bits == 8 && (planes == 3 || planes == 4);
    if (!paletted && !direct) {
        image.status = PcxImage::Status::Unsupported;
        return image;
    }
    // Compared in bits to avoid rounding: 10 one-bit pixels do not fit in 1 byte (8 < 10) but do
    // in 2. The pixel loops rely on this to stay inside their plane.
    if (static_cast<std::int64_t>(bytesPerLine) * 8 < width * bits) {
        image.status = PcxImage::Status::BadLineSize;
        return image;
    }
    if (width * height > maxPixels) {
        image.status = PcxImage::Status::TooLarge;
        return image;
    }
    // A run of the encoding fills at most 63 bytes from 2, so data shorter
    // than that can never fill the picture: refused before allocating.
    const std::uint64_t lineBytes = static_cast<std::uint64_t>(bytesPerLine) * static_cast<std::uint64_t>(planes);
    const std::uint64_t neededBytes = lineBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t available = size - kHeaderSize;
    // 63 bytes from 2 is 31.5 for each byte, rounded up to 32, so 100 bytes of data are refused
    // only when more than 3200 are needed. This is a coarse test; ReadLine still finds data that
    // ends too early.
    if ((encoded && available * 32 < neededBytes) || (!encoded && available < neededBytes)) {
        image.status = PcxImage::Status::Truncated;
        return image;
    }

    std::array<std::uint32_t, 256> palette = HeaderPalette(header, bits, planes);
    if (bits == 8 && planes == 1) {
        const bool hasVgaPalette =
            size >= kHeaderSize + kVgaPaletteSize && data[size - kVgaPaletteSize] == kVgaPaletteMarker;
        for (std::size_t i = 0; i < 256; ++i) {
            if (hasVgaPalette) {
                // The added 1 steps over the marker byte.
                const unsigned char* rgb = data + size - kVgaPaletteSize + 1 + 3 * i;
                palette[i] = Opaque(rgb[0], rgb[1], rgb[2]);
            } else {
                const unsigned grey = static_cast<unsigned>(i);
                palette[i] = Opaque(grey, grey, grey);
            }
        }
    }

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.assign(static_cast<std::size_t>(width * height), 0);
    std::vector<unsigned char> line(static_cast<std::size_t>(lineBytes));
    std::size_t position = kHeaderSize;
    // These two live outside the loop because a run may continue on the next line.
    std::size_t pendingRun = 0;
    unsigned char pendingValue = 0;
    const std::size_t columns = static_cast<std::size_t>(width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        if (!ReadLine(data, size, &position, encoded, line, &pendingRun, &pendingValue)) {
            // Drops the rows already decoded along with the sizes, since pixels must be empty
            // unless the status is Decoded.
            image = PcxImage{};
            image.status = PcxImage::Status::Truncated;
            return image;
        }
        std::uint32_t* row = image.pixels.data() + y * columns;
        if (direct) {
            // The planes follow each other within the line, each bytesPerLine long. That may be
            // more than the width; the padding is never looked at.
            const unsigned char* red = line.data();
            const unsigned char* green = red + bytesPerLine;
            const unsigned char* blue = green + bytesPerLine;
            const unsigned char* alpha = planes == 4 ? blue + bytesPerLine : nullptr;
            for (std::size_t x = 0; x < columns; ++x) {
                const std::uint32_t a = alpha ? alpha[x] : 0xFFu;
                row[x] = (a << 24) | (static_cast<std::uint32_t>(red[x]) << 16) |
                         (static_cast<std::uint32_t>(green[x]) << 8) | blue[x];
            }
            continue;
        }
        for (std::size_t x = 0; x < columns; ++x) {
            unsigned index = 0;
            if (bits == 1) {
                // One bit of each plane, the first plane the lowest bit.
                for (int plane = 0; plane < planes; ++plane) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 of each plane,
                    // shifted right by 5. Bits 1, 0, 1 from three planes give index 5.
                    const unsigned char packed = line[static_cast<std::size_t>(plane) * bytesPerLine + x / 8];
                    index |= static_cast<unsigned>((packed >> (7 - x % 8)) & 1) << plane;
                }
            } else if (bits == 2) {
                // Four pixels a byte, leftmost highest: x = 5 takes byte 1 shifted by 4.
                index = (line[x / 4] >> (6 - 2 * (x % 4))) & 3;
            } else if (bits == 4) {
                // The even pixel is the high half: 0xA3 gives 10, then 3.
                index = (line[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
            } else {
                index = line[x];
            }
            row[x] = palette[index];
        }
    }
    image.status = PcxImage::Status::Decoded;
    return image;
}
