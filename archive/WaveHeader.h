#pragma once
// Reads the header of a WAV sound (RIFF "WAVE": its "fmt " and "data"
// chunks) so the preview can play the samples and say how long they last.
// Qt-free; the browser hands the samples to the audio output.
//
// Understood: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, 1 to 8
// channels (format tags 1, 3 and the extensible tag 0xFFFE carrying one of
// them). Chunks are walked by their sizes, padded to even lengths, and never
// followed past the end of the bytes; a "data" chunk longer than the file is
// cut to what is there (writers that stopped early leave such files).
//
// Costs: a walk over the chunk headers, no copy. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <string>

struct WaveHeader {
    enum class Status : std::uint8_t {
        Read,
        NotWave,      // no RIFF WAVE signature
        NoFormat,     // no "fmt " chunk before the samples, or one too short
        Unsupported,  // compressed samples, or a sample size or count of channels not listed above
        NoData,       // no "data" chunk
    };
    Status status = Status::NotWave;
    std::uint16_t formatTag = 0;  // 1 integer PCM, 3 float
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;  // bytes per frame (all channels)
    std::size_t dataOffset = 0;    // the first sample byte
    std::size_t dataSize = 0;      // whole frames only

    bool Read() const { return status == Status::Read; }
    // How long the samples last, in milliseconds; 0 unless Read.
    std::uint64_t DurationMs() const;
};

// "Not a WAV sound." ... for a line in the preview.
std::string WaveStatusText(WaveHeader::Status status);

WaveHeader ReadWaveHeader(const unsigned char* data, std::size_t size);
