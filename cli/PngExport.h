#pragma once
// vpry extract --png: PCX and TGA pictures (by their names' extensions,
// ignoring case) decoded by the core's decoders and written as PNG through
// libpng, named as the picture with ".png" for its extension. Built where
// libpng is (not in the Windows build).
#include <cstdint>
#include <string>
#include <vector>

#include "FileConverter.h"

class PngExport : public FileConverter {
public:
    std::string ConvertedName(std::string_view archiveName) const override;
    bool Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size, std::string& out,
                 std::string& reason) const override;
};

// `pixels` (width * height, rows top down, each 0xAARRGGBB) as a PNG file
// of 8-bit RGBA; false when libpng fails.
bool EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height, std::string& out);
