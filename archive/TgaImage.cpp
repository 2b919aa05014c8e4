/*
 * Decodes a TGA picture held in memory into 32-bit ARGB pixels, top row first and left to right.
 * DecodeTga reads the fixed header, refuses what it cannot show, loads the colour map, unpacks
 * plain or run-length encoded pixels in file order, and last of all places the rows as the origin
 * bits say. Pixel and Colour turn stored bytes into colours and check no bounds on `at`, so
 * DecodeTga compares sizes with the data before calling them.
 */
#include "TgaImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kTgaHeaderSize = 18;

// Puts the value together from single bytes, so `at` needs no alignment and the machine's byte
// order does not matter.
std::uint16_t ReadLe16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Each part must already lie in 0 to 255: nothing is masked, and a larger value would spill into
// the part above it.
std::uint32_t Argb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Five bits to eight, the top bits repeated below so 31 becomes 255.
std::uint32_t Expand5(std::uint32_t value)
{
    // For example 16 becomes 128 | 4 = 132, and 0 stays 0.
    return (value << 3) | (value >> 2);
}

// One colour of `bytes` bytes (15/16-bit A1R5G5B5, 24-bit BGR, 32-bit BGRA).
std::uint32_t Colour(const unsigned char* at, int bytes, bool hasAlpha)
{
    switch (bytes) {
    case 2: {
        const std::uint32_t value = ReadLe16(at);
        // The top bit is the whole alpha: clear means fully transparent, set means opaque. Without
        // alpha the bit is ignored and the colour is opaque.
        const std::uint32_t alpha = hasAlpha && (value & 0x8000u) == 0 ? 0u : 0xFFu;
        return Argb(alpha, Expand5((value >> 10) & 31), Expand5((value >> 5) & 31), Expand5(value & 31));
    }
    case 3:
        return Argb(0xFF, at[2], at[1], at[0]);
    default:
        return Argb(hasAlpha ? at[3] : 0xFFu, at[2], at[1], at[0]);
    }
}

// How one stored pixel is read, filled from the header before the first call of Pixel. For kind 1,
// pixelBytes is the size of an index, not of a colour, and hasAlpha is not used.
struct TgaLayout {
    int kind = 0;  // 1 colour-mapped, 2 true colour, 3 grey
    bool encoded = false;
    int pixelBytes = 0;
    bool hasAlpha = false;
};

// The pixel at `at` (`layout.pixelBytes` bytes) as a colour.
std::uint32_t Pixel(const unsigned char* at, const TgaLayout& layout, const std::vector<std::uint32_t>& colourMap,
                    std::uint32_t firstIndex)
{
    if (layout.kind == 1) {
        const std::uint32_t index = layout.pixelBytes == 1 ? at[0] : ReadLe16(at);
        // The map's first entry belongs to index firstIndex: with firstIndex 16 and 4 entries,
        // indices 16 to 19 are found. Testing the lower end first keeps the subtraction from
        // wrapping. An index outside the map gives 0, transparent black, and does not fail the
        // picture.
        return index >= firstIndex && index - firstIndex < colourMap.size() ? colourMap[index - firstIndex] : 0u;
    }
    if (layout.kind == 3) {
        const std::uint32_t grey = at[0];
        const std::uint32_t alpha = layout.pixelBytes == 2 && layout.hasAlpha ? at[1] : 0xFFu;
        return Argb(alpha, grey, grey, grey);
    }
    return Colour(at, layout.pixelBytes, layout.hasAlpha);
}

}  // namespace

std::string TgaStatusText(TgaImage::Status status)
{
    switch (status) {
    case TgaImage::Status::Decoded:
        return "Decoded.";
    case TgaImage::Status::NotTga:
        return "Not a TGA picture.";
    case TgaImage::Status::Unsupported:
        return "This kind of TGA picture cannot be shown.";
    case TgaImage::Status::BadBounds:
        return "The TGA picture has no pixels.";
    case TgaImage::Status::BadColourMap:
        return "The TGA picture's colour map is damaged.";
    case TgaImage::Status::TooLarge:
        return "The TGA picture is too large to show.";
    case TgaImage::Status::Truncated:
        return "The TGA picture is cut short.";
    }
    return "Not a TGA picture.";
}

TgaImage DecodeTga(const unsigned char* data, std::size_t size, std::int64_t maxPixels)
{
    TgaImage image;
    // Starts again from a fresh TgaImage, so a failure carries its status and nothing decoded so
    // far.
    const auto fail = [&image](TgaImage::Status status) {
        image = TgaImage{};
        image.status = status;
        return image;
    };
    if (!data || size < kTgaHeaderSize)
        return fail(TgaImage::Status::NotTga);
    const std::size_t idLength = data[0];
    const int colourMapType = data[1];
    const int type = data[2];
    TgaLayout layout;
    // Type 10 is kind 2 with bit 3 set, meaning run-length encoded. The check below clears only
    // bit 3, so type 18, whose low bits also give 2, is still refused.
    layout.kind = type & 7;
    layout.encoded = (type & 8) != 0;
    if (colourMapType > 1 || (type & ~8) < 1 || (type & ~8) > 3)
        return fail(TgaImage::Status::NotTga);
    const std::uint32_t firstIndex = ReadLe16(data + 3);
    const std::size_t mapLength = ReadLe16(data + 5);
    const int mapEntryBits = data[7];
    const std::int64_t width = ReadLe16(data + 12);
    const std::int64_t height = ReadLe16(data + 14);
    const int pixelBits = data[16];
    const int descriptor = data[17];
    const int alphaBits = descriptor & 15;
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;

    if (layout.kind == 1 && (colourMapType != 1 || mapLength == 0))
        return fail(TgaImage::Status::BadColourMap);
    const bool pixelsKnown =
        (layout.kind == 1 && (pixelBits == 8 || pixelBits == 16)) ||
        (layout.kind == 2 && (pixelBits == 15 || pixelBits == 16 || pixelBits == 24 || pixelBits == 32)) ||
        (layout.kind == 3 && (pixelBits == 8 || pixelBits == 16));
    // Rounded up to whole bytes, so a 15-bit entry takes 2.
    const int mapEntryBytes = (mapEntryBits + 7) / 8;
    // A map is checked even when the pixels do not use it, because its entry size is needed to
    // step over it.
    const bool mapKnown =
        colourMapType == 0 || mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 || mapEntryBits == 32;
    if (!pixelsKnown || !mapKnown)
        return fail(TgaImage::Status::Unsupported);
    if (width == 0 || height == 0)
        return fail(TgaImage::Status::BadBounds);
    // Each side is at most 65535; the product can exceed 32 bits, hence the 64-bit types.
    if (width * height > maxPixels)
        return fail(TgaImage::Status::TooLarge);
    layout.pixelBytes = (pixelBits + 7) / 8;
    // A 16-bit or 32-bit picture that declares no alpha bits is shown opaque, whatever its alpha
    // bits hold.
    layout.hasAlpha = alphaBits > 0 && (pixelBits == 16 || pixelBits == 32);

    // The colour map follows the identification field; a file without one
    // may still carry one (type 2 with map type 1), which is skipped.
    std::size_t position = kTgaHeaderSize + idLength;
    const std::size_t mapBytes = colourMapType == 1 ? mapLength * static_cast<std::size_t>(mapEntryBytes) : 0;
    // Once this holds, position stays within size after the map is added, so the unsigned `size -
    // position` below cannot wrap.
    if (position + mapBytes > size)
        return fail(TgaImage::Status::Truncated);
    std::vector<std::uint32_t> colourMap;
    if (layout.kind == 1) {
        colourMap.reserve(mapLength);
        // Map entries have their own depth, so their alpha is decided apart from layout.hasAlpha,
        // which goes by the pixel depth.
        const bool mapAlpha = alphaBits > 0 && (mapEntryBits == 16 || mapEntryBits == 32);
        for (std::size_t i = 0; i < mapLength; ++i)
            colourMap.push_back(Colour(data + position + i * static_cast<std::size_t>(mapEntryBytes),
                                       std::min(mapEntryBytes, 4), mapAlpha));
    }
    position += mapBytes;

    // Plain pixels must all be there; an encoded packet of 1 + pixelBytes
    // bytes gives at most 128 pixels, so data shorter than that can never
    // fill the picture: refused before allocating.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width * height);
    const std::uint64_t available = size - position;
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(layout.pixelBytes);
    // With 3-byte pixels and 40 bytes left, 40 / 4 = 10 packets give 1280 pixels. The extra 128
    // make up for the division rounding down, so only pictures above 1408 pixels are refused here;
    // the packet loop does the exact check.
    if ((!layout.encoded && available / pixelBytes < pixelCount) ||
        (layout.encoded && available / (1 + pixelBytes) * 128 + 128 < pixelCount))
        return fail(TgaImage::Status::Truncated);

    // Pixels in stored order first, then placed where the origin says.
    std::vector<std::uint32_t> stored(static_cast<std::size_t>(pixelCount));
    if (!layout.encoded) {
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i] = Pixel(data + position + i * layout.pixelBytes, layout, colourMap, firstIndex);
    } else {
        std::size_t filled = 0;
        while (filled < stored.size()) {
            if (position >= size)
                return fail(TgaImage::Status::Truncated);
            const unsigned packet = data[position++];
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
            // followed by 4 separate pixels. A packet may run across rows, but its count is cut at
            // the end of the picture so that nothing is written past `stored`. It is at least 1,
            // so the loop moves on with each packet.
            const std::size_t count = std::min<std::size_t>((packet & 0x7F) + 1, stored.size() - filled);
            if (packet & 0x80) {
                if (size - position < pixelBytes)
                    return fail(TgaImage::Status::Truncated);
                const std::uint32_t value = Pixel(data + position, layout, colourMap, firstIndex);
                position += layout.pixelBytes;
                std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(filled), count, value);
            } else {
                // Counts the whole pixels left, so a partial one at the end of the data does not
                // pass.
                if ((size - position) / pixelBytes < count)
                    return fail(TgaImage::Status::Truncated);
                for (std::size_t i = 0; i < count; ++i) {
                    stored[filled + i] = Pixel(data + position, layout, colourMap, firstIndex);
                    position += layout.pixelBytes;
                }
            }
            filled += count;
        }
    }

    image.status = TgaImage::Status::Decoded;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t rows = static_cast<std::size_t>(height);
    // The stored order is already the wanted one, so the buffer is moved; other origins need a
    // second buffer.
    if (topDown && !rightToLeft) {
        image.pixels = std::move(stored);
        return image;
    }
    image.pixels.resize(stored.size());
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint32_t* from = stored.data() + y * columns;
        // For a bottom-up picture of 3 rows, stored row 0 goes to row 2 and row 2 to row 0.
        std::uint32_t* to = image.pixels.data() + (topDown ? y : rows - 1 - y) * columns;
        if (rightToLeft)
            std::reverse_copy(from, from + columns, to);
        else
            std::copy_n(from, columns, to);
    }
    return image;
}
