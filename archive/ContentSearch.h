#pragma once
// Finds a text inside files' bytes, the search behind "Containing text" and
// vpry grep. The text, given as UTF-8, is looked for in both encodings the
// game's files come in: as Windows-1252 bytes (when each of its characters
// has one) and as UTF-8 bytes (when they differ). Ignoring case, a letter
// matches its other case: ASCII letters, and in either encoding the letters
// of Windows-1252 that have two cases (À and à, Š and š, ...; ÿ and Ÿ only
// in Windows-1252, their UTF-8 forms differing in more than one byte).
//
// The search is Horspool's: a table of skips per byte, so most bytes of the
// text are jumped over and a byte is looked at about once per pattern
// length; one pass per encoding that differs. Immutable once built, so one
// pattern serves several threads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ArchiveSource;

class ContentPattern {
public:
    ContentPattern(std::string_view utf8, bool ignoreCase);

    bool Empty() const { return m_variants.empty(); }
    // The longest form in bytes: a match never spans more.
    std::size_t MaxLength() const;
    // The start of the first match in [begin, end), or null when none.
    const char* Find(const char* begin, const char* end) const;

private:
    struct Variant {
        std::vector<std::array<unsigned char, 2>> bytes;  // per position, the two bytes that match there
        std::array<std::size_t, 256> skip;
    };
    static Variant MakeVariant(std::vector<std::array<unsigned char, 2>> bytes);
    static const char* FindVariant(const Variant& variant, const char* begin, const char* end);

    std::vector<Variant> m_variants;
};

enum class ContentFound : std::uint8_t { Found, NotFound, ReadFailed };

// Whether the `size` bytes at `offset` of the archive hold `pattern`, read a
// piece of `buffer.size()` bytes at a time (at least the pattern's length;
// pieces overlap by the pattern's length less one).
ContentFound FindInArchiveBytes(const ArchiveSource& reader, std::uint64_t offset, std::uint64_t size,
                                const ContentPattern& pattern, std::vector<char>& buffer);

// Whether `bytes` are valid UTF-8.
bool IsUtf8(std::string_view bytes);
