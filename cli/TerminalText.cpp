/*
 * Escapes text for terminals and for JSON. Archive names go through a table with one ready
 * replacement per Windows-1252 byte, a table for quoted names and another for JSON strings, each
 * built on first use. Messages are UTF-8 already, where a character can span several bytes, so
 * EscapeControls walks them sequence by sequence instead. Quoted names and messages share
 * PutEscapedByte for their backslash escapes.
 */
#include "TerminalText.h"

#include <array>
#include <cstdint>

#include "TextEncoding.h"

namespace {

// What one archive byte becomes in a quoted name or in a JSON string.
struct Replacement {
    // Eight bytes fit the longest replacement, two octal escapes as in \302\201. There is no
    // closing zero, and Put does not check the room left.
    char text[8];
    std::uint8_t length = 0;
};

using ReplacementTable = std::array<Replacement, 256>;

// Takes code points, not archive bytes: byte 0x80 is the euro sign, U+20AC, and no control, while
// byte 0x81 gives U+0081, which is one.
bool IsControl(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

char32_t CodePoint(unsigned char byte)
{
    // Cp1252ToUtf8 gives one character per byte; decode it back.
    const std::string utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    const auto lead = static_cast<unsigned char>(utf8[0]);
    if (utf8.size() == 1)
        return lead;
    // The lead byte keeps 5 bits in a two-byte sequence and 4 in a three-byte one. For the euro
    // sign, E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
    char32_t cp = lead & (utf8.size() == 2 ? 0x1F : 0x0F);
    for (std::size_t i = 1; i < utf8.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    return cp;
}

void Put(Replacement& r, std::string_view text)
{
    for (char c : text)
        r.text[r.length++] = c;
}

// \a \b \t \n \v \f \r by name, other bytes as \ooo.
void PutEscapedByte(Replacement& r, unsigned char byte)
{
    static const char kNamed[] = "abtnvfr";
    // Bytes 7 to 13 index the letters in order: a tab, 9, picks index 2, 't'.
    if (byte >= 7 && byte <= 13) {
        const char named[2] = {'\\', kNamed[byte - 7]};
        Put(r, std::string_view(named, 2));
        return;
    }
    // Always three digits, so a digit that follows in the name cannot be read as part of the
    // escape. ESC, 27, gives 0, 3, 3.
    const char octal[4] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                           static_cast<char>('0' + (byte & 7))};
    Put(r, std::string_view(octal, 4));
}

const ReplacementTable& QuotedTable()
{
    static const ReplacementTable table = [] {
        ReplacementTable t;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const std::string utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
            if (byte == '\\')
                Put(t[b], "\\\\");
            else if (IsControl(CodePoint(byte)))
                for (char c : utf8)
                    PutEscapedByte(t[b], static_cast<unsigned char>(c));
            else
                Put(t[b], utf8);
        }
        return t;
    }();
    return table;
}

const ReplacementTable& JsonTable()
{
    static const ReplacementTable table = [] {
        ReplacementTable t;
        static const char kHex[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const char32_t cp = CodePoint(byte);
            if (byte == '"' || byte == '\\') {
                const char escaped[2] = {'\\', static_cast<char>(byte)};
                Put(t[b], std::string_view(escaped, 2));
            } else if (cp == '\n' || cp == '\t' || cp == '\r' || cp == '\b' || cp == '\f') {
                const char escaped[2] = {'\\', cp == '\n' ? 'n' : cp == '\t' ? 't' : cp == '\r' ? 'r' : cp == '\b' ? 'b' : 'f'};
                Put(t[b], std::string_view(escaped, 2));
            } else if (IsControl(cp)) {
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[cp >> 4], kHex[cp & 15]};
                Put(t[b], std::string_view(escaped, 6));
            } else {
                Put(t[b], Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1)));
            }
        }
        return t;
    }();
    return table;
}

// Most bytes stand for themselves: runs of them are appended whole.
void AppendThrough(const ReplacementTable& table, std::string& out, std::string_view cp1252)
{
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cp1252.size(); ++i) {
        const Replacement& r = table[static_cast<unsigned char>(cp1252[i])];
        if (r.length == 1 && r.text[0] == cp1252[i])
            continue;
        // Flushes the run before the replaced byte. For a\b, "a" is appended here, then two
        // backslashes, and the last append adds "b".
        out.append(cp1252.data() + runStart, i - runStart);
        out.append(r.text, r.length);
        runStart = i + 1;
    }
    out.append(cp1252.data() + runStart, cp1252.size() - runStart);
}

// The length of the valid UTF-8 sequence at the start of `text`; 0 when
// its first byte does not begin one.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they count
    // as no lead byte.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                              : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}  // namespace

void AppendQuotedName(std::string& out, std::string_view cp1252)
{
    AppendThrough(QuotedTable(), out, cp1252);
}

void AppendJsonString(std::string& out, std::string_view cp1252)
{
    out += '"';
    AppendThrough(JsonTable(), out, cp1252);
    out += '"';
}

std::string EscapeControls(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::size_t length = Utf8SequenceLength(utf8);
        const auto lead = static_cast<unsigned char>(utf8[0]);
        // A C1 control is U+0080 to U+009F: C2 80 to C2 9F.
        const bool control = length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                             (length == 2 && lead == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0);
        // A bad byte is taken alone and the scan resumes at the next one, so the loop always moves
        // on. A lone E9 comes out as \351.
        const std::size_t taken = length == 0 ? 1 : length;
        if (control) {
            for (std::size_t i = 0; i < taken; ++i) {
                // A fresh one per byte, because Put appends to what is there.
                Replacement r;
                PutEscapedByte(r, static_cast<unsigned char>(utf8[i]));
                out.append(r.text, r.length);
            }
        } else {
            out.append(utf8.substr(0, taken));
        }
        utf8.remove_prefix(taken);
    }
    return out;
}
