#pragma once
// Small pictures as the game's files hold them, for the tests of the
// decoders' users (the preview, PNG export).
#include <string>

// A 2 x 2 PCX: 8 bits, a run of the encoding, the 256-colour palette after
// the pixels.
inline std::string SmallPcxBytes()
{
    std::string pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[8] = 1, pcx[10] = 1, pcx[65] = 1, pcx[66] = 2;
    pcx += std::string("\xC2\x01\x02\x03", 4) + '\x0C';
    for (int i = 0; i < 256; ++i)
        pcx += std::string{static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
    return pcx;
}

// A 2 x 2 TGA: 32 bits with alpha, run-length encoded, top down.
inline std::string SmallTgaRleBytes()
{
    return std::string(
        "\0\0\x0A\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\x28"
        "\x81\1\2\3\x80\x01\x10\x20\x30\x40\x11\x21\x31\x41",
        32);
}
