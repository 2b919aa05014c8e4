/*
 * Walks the chunks of a WAV sound held in memory, checks the format against what can be played and
 * records where the samples lie. The status turns to Read only as the last step of the "data"
 * branch, so format fields may already be filled when a failure is returned. The duration is
 * worked out later from those stored fields.
 */
#include "WaveHeader.h"

#include <cstring>

namespace {

std::uint16_t U16(const unsigned char* at)
{
    // Built byte by byte, so alignment and host byte order do not matter: 0x44 0xAC gives 0xAC44,
    // 44100.
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t U32(const unsigned char* at)
{
    // Each byte is widened before its shift; a top byte of 0x80 or more would not fit a signed
    // int.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

}  // namespace

std::uint64_t WaveHeader::DurationMs() const
{
    if (!Read() || sampleRate == 0 || blockAlign == 0)
        return 0;
    const std::uint64_t frames = dataSize / blockAlign;
    // Multiplying first keeps the fraction of a second: 22050 frames at 44100 Hz give 500, not 0.
    return frames * 1000 / sampleRate;
}

std::string WaveStatusText(WaveHeader::Status status)
{
    switch (status) {
    case WaveHeader::Status::Read:
        return "Read.";
    case WaveHeader::Status::NotWave:
        return "Not a WAV sound.";
    case WaveHeader::Status::NoFormat:
        return "The WAV sound has no format description.";
    case WaveHeader::Status::Unsupported:
        return "This kind of WAV sound cannot be played.";
    case WaveHeader::Status::NoData:
        return "The WAV sound has no samples.";
    }
    return "Not a WAV sound.";
}

WaveHeader ReadWaveHeader(const unsigned char* data, std::size_t size)
{
    WaveHeader header;
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return header;

    bool haveFormat = false;
    std::size_t position = 12;
    // position never passes size, so this unsigned subtraction cannot wrap.
    while (size - position >= 8) {
        const unsigned char* chunk = data + position;
        const std::uint64_t chunkSize = U32(chunk + 4);
        const std::size_t body = position + 8;
        const std::size_t there = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || there < 16) {
                header.status = WaveHeader::Status::NoFormat;
                return header;
            }
            const unsigned char* format = data + body;
            header.formatTag = U16(format);
            header.channels = U16(format + 2);
            header.sampleRate = U32(format + 4);
            header.blockAlign = U16(format + 12);
            header.bitsPerSample = U16(format + 14);
            // A shorter extensible chunk keeps the tag 0xFFFE, which the "data" branch then
            // rejects as Unsupported.
            if (header.formatTag == kExtensible && chunkSize >= 40 && there >= 40)
                header.formatTag = U16(format + 24);  // the sub-format's first two bytes name it
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                header.status = WaveHeader::Status::NoFormat;
                return header;
            }
            const bool pcm = header.formatTag == kPcm && (header.bitsPerSample == 8 || header.bitsPerSample == 16 ||
                                                          header.bitsPerSample == 24 || header.bitsPerSample == 32);
            const bool floats = header.formatTag == kFloat && header.bitsPerSample == 32;
            // 16-bit stereo must have a blockAlign of 2 * 2 = 4. This match also rules out zero
            // before the remainder below.
            if ((!pcm && !floats) || header.channels == 0 || header.channels > 8 || header.sampleRate == 0 ||
                header.blockAlign != header.channels * (header.bitsPerSample / 8)) {
                header.status = WaveHeader::Status::Unsupported;
                return header;
            }
            const std::size_t length = chunkSize < there ? static_cast<std::size_t>(chunkSize) : there;
            header.dataOffset = body;
            // With frames of 4 bytes, 10 bytes are cut to 8.
            header.dataSize = length - length % header.blockAlign;
            header.status = WaveHeader::Status::Read;
            return header;
        }
        // An odd size skips one pad byte: a body at 20 with 5 bytes leads to 26.
        const std::uint64_t next = body + chunkSize + (chunkSize & 1);
        if (next > size)
            break;
        position = static_cast<std::size_t>(next);
    }
    header.status = haveFormat ? WaveHeader::Status::NoData : WaveHeader::Status::NoFormat;
    return header;
}
