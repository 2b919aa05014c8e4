/*
 * Converts PCX and TGA pictures to PNG in memory. ConvertedName decides by extension which names
 * are converted; Convert decodes the bytes to 0xAARRGGBB pixels, and EncodePng feeds these to
 * libpng row by row, getting the file back through AppendToString. Convert tests for PCX alone and
 * decodes everything else as TGA, so it relies on being given names that ConvertedName accepted.
 */
#include "PngExport.h"

#include <csetjmp>

#include <png.h>

#include "PcxImage.h"
#include "TgaImage.h"

namespace {

// Passed to both decoders as their limit; at 4 bytes a pixel it comes to 256,000,000 bytes.
constexpr std::int64_t kMaxExportPixels = 64LL * 1000 * 1000;

void AppendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// With a null flush function libpng would use its own, which takes the io pointer for a FILE*;
// here it is a string.
void FlushNothing(png_structp) {}

}  // namespace

std::string PngExport::ConvertedName(std::string_view archiveName) const
{
    const std::string extension = LowerExtension(archiveName);
    // An empty result stands for "not converted".
    if (extension != "pcx" && extension != "tga")
        return std::string();
    return WithExtension(archiveName, ".png");
}

bool PngExport::Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size, std::string& out,
                        std::string& reason) const
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (LowerExtension(archiveName) == "pcx") {
        PcxImage image = DecodePcx(bytes, size, kMaxExportPixels);
        if (!image.Decoded()) {
            reason = PcxStatusText(image.status);
            return false;
        }
        pixels = std::move(image.pixels), width = image.width, height = image.height;
    } else {
        TgaImage image = DecodeTga(bytes, size, kMaxExportPixels);
        if (!image.Decoded()) {
            reason = TgaStatusText(image.status);
            return false;
        }
        pixels = std::move(image.pixels), width = image.width, height = image.height;
    }
    if (!EncodePng(pixels, width, height, out)) {
        reason = "The PNG file could not be made.";
        return false;
    }
    return true;
}

bool EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string& out)
{
    out.clear();
    // Built before setjmp, so that a jump back from libpng does not skip its destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero. `out`
    // may hold part of a file by then.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToString, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint32_t* from = pixels.data() + y * static_cast<std::size_t>(width);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            // PNG wants the bytes in the order R, G, B, A: 0x80FF2010 becomes FF 20 10 80.
            row[4 * x] = static_cast<png_byte>(from[x] >> 16);
            row[4 * x + 1] = static_cast<png_byte>(from[x] >> 8);
            row[4 * x + 2] = static_cast<png_byte>(from[x]);
            row[4 * x + 3] = static_cast<png_byte>(from[x] >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
