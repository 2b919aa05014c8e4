/*
 * Builds small RIFF/WAVE files in memory and checks what ReadWaveHeader makes of them. Put16 and
 * Put32 write the numbers, Format uses them for the body of a format chunk, Chunk wraps a body in
 * its id and size, and Wave joins the chunks behind the RIFF header. Read then passes the finished
 * bytes to the reader. One test checks the fields of a well-formed file, the other runs a table of
 * damaged or unsupported files and compares the status of each.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "WaveHeader.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& out, std::uint32_t value)
{
    // RIFF numbers are little-endian, so the low byte goes first: 8000 (0x1F40) is written as 40
    // 1F 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void Put16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// The default for declared means the body's real size; another value is written as given, so a
// test can claim more bytes than follow. The padding byte keeps the next chunk on an even offset
// and is not counted in the size.
void Chunk(Bytes& out, const char* id, const Bytes& body, std::uint32_t declared = 0xFFFFFFFFu)
{
    out.insert(out.end(), id, id + 4);
    Put32(out, declared == 0xFFFFFFFFu ? static_cast<std::uint32_t>(body.size()) : declared);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2)
        out.push_back(0);
}

Bytes Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    Bytes format;
    Put16(format, tag);
    Put16(format, channels);
    Put32(format, rate);
    // Bytes per second, then bytes per sample frame: 16-bit stereo at 8000 gives 32000 and 4. The
    // division is whole, so 4 bits give 0 for both.
    Put32(format, rate * channels * (bits / 8u));
    Put16(format, static_cast<std::uint16_t>(channels * (bits / 8)));
    Put16(format, bits);
    return format;
}

Bytes Wave(const std::vector<std::pair<const char*, Bytes>>& chunks)
{
    Bytes body{'W', 'A', 'V', 'E'};
    for (const auto& [id, bytes] : chunks)
        Chunk(body, id, bytes);
    Bytes file{'R', 'I', 'F', 'F'};
    // The RIFF size counts the WAVE tag and the chunks, but not the eight bytes of the RIFF id and
    // the size itself.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

WaveHeader Read(const Bytes& file)
{
    return ReadWaveHeader(file.data(), file.size());
}

}  // namespace

TEST(WaveHeader, FindsTheSamplesPastOtherChunks)
{
    // An odd-sized chunk before the format (padded), two seconds of 16-bit stereo at 8 kHz.
    const Bytes file = Wave({{"LIST", Bytes(5, 'x')}, {"fmt ", Format(1, 2, 8000, 16)}, {"data", Bytes(64000, 0)}});
    const WaveHeader header = Read(file);
    ASSERT_TRUE(header.Read()) << WaveStatusText(header.status);
    EXPECT_EQ(header.channels, 2);
    EXPECT_EQ(header.sampleRate, 8000u);
    EXPECT_EQ(header.bitsPerSample, 16);
    // The RIFF header takes 12 bytes, the LIST chunk 8 + 5 + 1 of padding, the format chunk 8 +
    // 16, and the data chunk's own header 8.
    EXPECT_EQ(header.dataOffset, 12u + 14u + 24u + 8u);
    EXPECT_EQ(header.dataSize, 64000u);
    EXPECT_EQ(header.DurationMs(), 2000u);
}

TEST(WaveHeader, DamagedAndUnplayableSounds)
{
    Bytes cutShort = Wave({{"fmt ", Format(1, 1, 11025, 8)}, {"data", Bytes(100, 0)}});
    // The file shrinks from 144 bytes to 104, which leaves 60 of the 100 declared sample bytes.
    cutShort.resize(cutShort.size() - 40);  // the data chunk claims more than is there
    Bytes hugeChunk = Wave({{"fmt ", Format(1, 1, 11025, 8)}});
    // Appended after Wave has written the RIFF size, which therefore does not count it. The body
    // would start at offset 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, so a careless bounds
    // check would accept it.
    Chunk(hugeChunk, "junk", {}, 0xFFFFFFF0u);
    struct Case {
        const char* name;
        Bytes file;
        WaveHeader::Status expected;
    };
    const Case cases[] = {
        {"empty", {}, WaveHeader::Status::NotWave},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, WaveHeader::Status::NotWave},
        {"samples before their format", Wave({{"data", Bytes(4, 0)}, {"fmt ", Format(1, 1, 8000, 8)}}),
         WaveHeader::Status::NoFormat},
        {"format too short", Wave({{"fmt ", Bytes(8, 0)}, {"data", Bytes(4, 0)}}), WaveHeader::Status::NoFormat},
        {"compressed", Wave({{"fmt ", Format(2, 1, 8000, 4)}, {"data", Bytes(4, 0)}}), WaveHeader::Status::Unsupported},
        {"no channels", Wave({{"fmt ", Format(1, 0, 8000, 16)}, {"data", Bytes(4, 0)}}),
         WaveHeader::Status::Unsupported},
        {"no rate", Wave({{"fmt ", Format(1, 1, 0, 16)}, {"data", Bytes(4, 0)}}), WaveHeader::Status::Unsupported},
        {"no samples", Wave({{"fmt ", Format(1, 1, 8000, 16)}}), WaveHeader::Status::NoData},
        {"a chunk larger than the file", hugeChunk, WaveHeader::Status::NoData},
        {"data cut short", cutShort, WaveHeader::Status::Read},
    };
    for (const Case& c : cases) {
        const WaveHeader header = Read(c.file);
        EXPECT_EQ(header.status, c.expected) << c.name << ": " << WaveStatusText(header.status);
        // A header reported as read must describe a range inside the file. For the cut file that
        // means a dataSize of at most 60, not the 100 its chunk declares.
        if (header.Read()) {
            EXPECT_LE(header.dataOffset + header.dataSize, c.file.size()) << c.name;
        }
    }
}
