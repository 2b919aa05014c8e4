#pragma once
// Finding files anywhere in the archive by a part of their name, ignoring
// case, as the user types: the names are folded once when the archive is
// given, and each text is then one pass of a substring search over them. A
// text that extends the previous one searches only the previous matches, so
// typing a name narrows faster with each key.
//
// Case folding is of Windows-1252 letters (A-Z, the accented capitals and
// Š, Œ, Ž, Ÿ), byte for byte, so names compare as the file list's filter
// shows them. Memory: the folded names, about the names' own size plus 8
// bytes per file. Building costs one pass over the entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CArchiveFile;

class NameSearch {
public:
    NameSearch() = default;
    // Folds every entry's name of `archive` (which may be null or closed: no names).
    explicit NameSearch(const CArchiveFile* archive);

    // The positions (in the archive's entries, ascending) of the files whose
    // name contains `text` (Windows-1252), ignoring case; none for an empty text.
    const std::vector<std::uint32_t>& Find(std::string_view text);

    std::size_t Size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }

    // `text` with its Windows-1252 letters in lower case.
    static std::string Fold(std::string_view text);

private:
    std::string m_folded;                 // every name folded, back to back
    std::vector<std::uint32_t> m_starts;  // name i is m_folded[m_starts[i], m_starts[i + 1])
    std::string m_lastText;
    std::vector<std::uint32_t> m_matches;
};
