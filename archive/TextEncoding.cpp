/*
 * Converts text between Windows-1252 and UTF-8 and folds Windows-1252 text to lower case. One
 * table serves both directions: Cp1252ToUtf8 indexes it by byte and EncodeCp1252 searches it by
 * code point, so a converted byte comes back as the same byte. Utf8ToCp1252 decodes sequences of
 * up to three bytes, which is enough for every character in that table.
 */
#include "TextEncoding.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F. Undefined bytes keep their value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so `cp` must not exceed 0xFFFF; the largest value in the table is
// 0x2122. For example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Outside 0x80 to 0x9F a byte equals its code point. 0x20AC is found at index 0 and gives byte
// 0x80, while code point 0x80 is in no entry and is refused.
bool EncodeCp1252(char32_t cp, char& byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<char>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (unsigned char c : cp1252) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            AppendUtf8(out, kHighControls[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        size_t length;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            length = 3;
        } else {
            return false;  // four-byte sequences lie outside Windows-1252 anyway
        }
        // Must come before the loop below, which reads up to `length` bytes without looking at the
        // end.
        if (i + length > utf8.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // The smallest code point that needs this length: C1 81 decodes to 0x41, below 0x80, and
        // is refused.
        const char32_t smallest = length == 1 ? 0 : length == 2 ? 0x80 : 0x800;
        if (cp < smallest)
            return false;  // overlong form
        char byte;
        if (!EncodeCp1252(cp, byte))
            return false;
        out += byte;
        i += length;
    }
    return true;
}

std::string Cp1252Lower(std::string_view text)
{
    std::string folded(text);
    // The call picks the char overload from the header; the length stays the same.
    for (char& c : folded)
        c = Cp1252Lower(c);
    return folded;
}

std::string ArchiveNameToNative(std::string_view archiveName)
{
    return Cp1252ToUtf8(archiveName);
}

std::string NativeToUtf8(std::string_view nativePath)
{
    return std::string(nativePath);
}
