/*
 * Turns a text into one or two byte patterns and scans memory or a stretch of an archive for them.
 * The constructor builds a variant per encoding, holding two accepted bytes for each position, and
 * MakeVariant adds its skip table. Find runs FindVariant over each variant and keeps the earliest
 * hit, while FindInArchiveBytes feeds it pieces read into the caller's buffer, carrying the end of
 * one piece over to the next. IsUtf8 stands apart and only checks encoding.
 */
#include "ContentSearch.h"

#include <algorithm>
#include <cstring>

#include "ArchiveSource.h"
#include "TextEncoding.h"

namespace {

// The other case of a Windows-1252 letter; the byte itself when it has none.
unsigned char OtherCase(unsigned char byte)
{
    // 0xF7 (÷) and 0xD7 (×) sit inside the letter ranges but have no case. 0xDF (ß) is left out
    // too, and 0xFF (ÿ) pairs with 0x9F below instead of lying 0x20 away.
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
        return static_cast<unsigned char>(byte - 0x20);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<unsigned char>(byte + 0x20);
    switch (byte) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
        return static_cast<unsigned char>(byte + 0x10);
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return static_cast<unsigned char>(byte - 0x10);
    case 0x9F:  // Ÿ
        return 0xFF;
    case 0xFF:
        return 0x9F;
    default:
        return byte;
    }
}

}  // namespace

ContentPattern::ContentPattern(std::string_view utf8, bool ignoreCase)
{
    // No variants are made, so Empty() holds and Find returns null for whatever it is given.
    if (utf8.empty())
        return;
    using Bytes = std::vector<std::array<unsigned char, 2>>;
    const auto same = [](unsigned char byte) { return std::array<unsigned char, 2>{byte, byte}; };
    std::string cp1252;
    const bool inCp1252 = Utf8ToCp1252(utf8, cp1252);
    if (inCp1252) {
        Bytes bytes;
        for (const char c : cp1252) {
            const auto byte = static_cast<unsigned char>(c);
            bytes.push_back({byte, ignoreCase ? OtherCase(byte) : byte});
        }
        m_variants.push_back(MakeVariant(std::move(bytes)));
    }
    // ASCII has the same bytes in both encodings, so a second variant would only repeat the first
    // scan.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii && inCp1252)
        return;
    Bytes bytes;
    if (inCp1252) {
        for (const char c : cp1252) {
            const auto byte = static_cast<unsigned char>(c);
            const std::string form = Cp1252ToUtf8(std::string_view(&c, 1));
            const unsigned char other = ignoreCase ? OtherCase(byte) : byte;
            const std::string otherForm = Cp1252ToUtf8(std::string(1, static_cast<char>(other)));
            // Positions are matched independently, so a pair that differs in two bytes would also
            // accept mixtures of both forms. Folding is therefore limited to a differing last
            // byte: À is C3 80 and à is C3 A0, giving {C3,C3} {80,A0}. ÿ (C3 BF) and Ÿ (C5 B8)
            // differ in both bytes, so only the form given matches.
            const bool lastByteDiffers =
                otherForm.size() == form.size() && otherForm.compare(0, form.size() - 1, form, 0, form.size() - 1) == 0;
            for (std::size_t i = 0; i < form.size(); ++i) {
                const auto here = static_cast<unsigned char>(form[i]);
                const bool folds = lastByteDiffers && i + 1 == form.size();
                bytes.push_back({here, folds ? static_cast<unsigned char>(otherForm[i]) : here});
            }
        }
    } else {
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            // With no Windows-1252 form to take the other case from, only ASCII letters fold;
            // bytes of longer sequences must match exactly.
            bytes.push_back(byte < 0x80 && ignoreCase ? std::array<unsigned char, 2>{byte, OtherCase(byte)}
                                                      : same(byte));
        }
    }
    m_variants.push_back(MakeVariant(std::move(bytes)));
}

ContentPattern::Variant ContentPattern::MakeVariant(std::vector<std::array<unsigned char, 2>> bytes)
{
    Variant variant;
    const std::size_t length = bytes.size();
    variant.skip.fill(length);
    // Later positions overwrite earlier ones, leaving the smallest shift that is still right. The
    // last position is left out, or its byte would get a shift of 0 and the scan would stall. For
    // "abca", a skips 3, b 2, c 1 and other bytes 4.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        variant.skip[bytes[i][0]] = length - 1 - i;
        variant.skip[bytes[i][1]] = length - 1 - i;
    }
    variant.bytes = std::move(bytes);
    return variant;
}

std::size_t ContentPattern::MaxLength() const
{
    std::size_t length = 0;
    for (const Variant& variant : m_variants)
        length = std::max(length, variant.bytes.size());
    return length;
}

const char* ContentPattern::FindVariant(const Variant& variant, const char* begin, const char* end)
{
    const std::size_t length = variant.bytes.size();
    // Must come before `last` is computed, which would otherwise point ahead of `begin`.
    if (static_cast<std::size_t>(end - begin) < length)
        return nullptr;
    const auto* text = reinterpret_cast<const unsigned char*>(begin);
    const auto* last = reinterpret_cast<const unsigned char*>(end) - length;
    const std::array<unsigned char, 2> tail = variant.bytes[length - 1];
    const std::array<unsigned char, 2>* bytes = variant.bytes.data();
    while (text <= last) {
        const unsigned char c = text[length - 1];
        if (c == tail[0] || c == tail[1]) {
            std::size_t i = 0;
            while (i + 1 < length && (text[i] == bytes[i][0] || text[i] == bytes[i][1]))
                ++i;
            if (i + 1 == length)
                return reinterpret_cast<const char*>(text);
        }
        // The byte under the window's end decides the shift, whether or not the comparison got
        // anywhere. It is at most `length`, so `text` never passes `end`.
        text += variant.skip[c];
    }
    return nullptr;
}

const char* ContentPattern::Find(const char* begin, const char* end) const
{
    const char* first = nullptr;
    for (const Variant& variant : m_variants) {
        // Once there is a hit, a later variant matters only if it starts sooner, so its range is
        // cut: after a hit at 100, a 5-byte variant is searched up to 105.
        const char* found = FindVariant(variant, begin, first ? std::min(end, first + variant.bytes.size()) : end);
        if (found && (!first || found < first))
            first = found;
    }
    return first;
}

ContentFound FindInArchiveBytes(const ArchiveSource& reader, std::uint64_t offset, std::uint64_t size,
                                const ContentPattern& pattern, std::vector<char>& buffer)
{
    // The pattern must not be Empty(), as this takes one from its length.
    const std::size_t overlap = pattern.MaxLength() - 1;
    // Twice the longest form leaves room for new bytes in each round after the overlap is carried
    // over.
    if (buffer.size() < 2 * pattern.MaxLength())
        buffer.resize(2 * pattern.MaxLength());
    std::size_t kept = 0;
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size() - kept, size - done));
        if (!reader.ReadAt(buffer.data() + kept, count, offset + done))
            return ContentFound::ReadFailed;
        done += count;
        const std::size_t filled = kept + count;
        if (pattern.Find(buffer.data(), buffer.data() + filled))
            return ContentFound::Found;
        // A match cut by the end of a piece is found whole in the next. With a 5-byte pattern and
        // a 10-byte buffer, bytes 6 to 9 move to the front and 6 new ones follow, so a match
        // starting at 7 now starts at 1.
        kept = std::min(overlap, filled);
        std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
    }
    return ContentFound::NotFound;
}

bool IsUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        std::uint32_t code = lead;
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, code = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, code = lead & 0x07;
        else
            return false;
        // A sequence cut off by the end of the input is invalid, and the loop below may then read
        // `extra` bytes freely.
        if (bytes.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, surrogates and codes above 0x10FFFF. E2 82 AC gives 0x20AC and
        // passes; E0 80 80 gives 0 and fails. Overlong two-byte forms already fell out with the
        // leads C0 and C1.
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}
