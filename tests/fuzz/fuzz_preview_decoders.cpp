// Any bytes: the preview's decoders end without a crash or a read past the
// input, and what they report agrees with itself.
#include <cstdlib>

#include "PcxImage.h"
#include "TgaImage.h"
#include "WaveHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PcxImage image = DecodePcx(data, size, 4LL * 1000 * 1000);
    if (image.Decoded() !=
        (image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) &&
         image.width > 0 && image.height > 0))
        std::abort();
    const TgaImage tga = DecodeTga(data, size, 4LL * 1000 * 1000);
    if (tga.Decoded() !=
        (tga.pixels.size() == static_cast<std::size_t>(tga.width) * static_cast<std::size_t>(tga.height) &&
         tga.width > 0 && tga.height > 0))
        std::abort();
    const WaveHeader wave = ReadWaveHeader(data, size);
    if (wave.Read() &&
        (wave.dataOffset + wave.dataSize > size || wave.blockAlign == 0 || wave.dataSize % wave.blockAlign != 0))
        std::abort();
    return 0;
}
