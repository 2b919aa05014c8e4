/*
 * Finds the names that contain a text, with both sides folded to lower case. The constructor lays
 * the folded names end to end in one string and records where each starts; Find scans them, or
 * just the previous matches when the new text contains the previous one. Find returns a reference
 * to its stored list, which the next call overwrites.
 */
#include "NameSearch.h"

#include <array>

#include "ArchiveFile.h"
#include "TextEncoding.h"

namespace {

// Cp1252Lower of every byte, looked up once per byte of a search's names.
std::array<char, 256> MakeFoldTable()
{
    std::array<char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = Cp1252Lower(static_cast<char>(byte));
    return table;
}

const std::array<char, 256> kFold = MakeFoldTable();

}  // namespace

std::string NameSearch::Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = kFold[static_cast<unsigned char>(c)];
    return folded;
}

NameSearch::NameSearch(const CArchiveFile* archive)
{
    // One more offset than names: lengths 2 and 1 give 0, 2, 3, so the last name also has an end.
    m_starts.push_back(0);
    if (!archive || !archive->IsOpen())
        return;
    const auto& entries = archive->GetEntries();
    m_starts.reserve(entries.size() + 1);
    m_folded.reserve(entries.size() * 12);
    for (const CArchiveEntry& entry : entries) {
        for (const char c : entry.NameBytes())
            m_folded += kFold[static_cast<unsigned char>(c)];
        m_starts.push_back(static_cast<std::uint32_t>(m_folded.size()));
    }
}

const std::vector<std::uint32_t>& NameSearch::Find(std::string_view text)
{
    const std::string folded = Fold(text);
    // Forgetting the last text makes the next search a full scan.
    if (folded.empty()) {
        m_matches.clear();
        m_lastText.clear();
        return m_matches;
    }
    const std::string_view all(m_folded);
    auto matches = [&](std::uint32_t i) {
        // Cut to one name, so a match cannot run over into the next.
        const std::string_view name = all.substr(m_starts[i], m_starts[i + 1] - m_starts[i]);
        return name.find(folded) != std::string_view::npos;
    };
    // A longer text matches only names the shorter one matched.
    const bool narrowing = !m_lastText.empty() && folded.find(m_lastText) != std::string::npos;
    std::vector<std::uint32_t> found;
    // The last text may sit anywhere in the new one: "ap" to "map" narrows, while "map" back to
    // "ma" scans every name again.
    if (narrowing) {
        for (const std::uint32_t i : m_matches) {
            if (matches(i))
                found.push_back(i);
        }
    } else {
        const std::size_t count = Size();
        for (std::size_t i = 0; i < count; ++i) {
            if (matches(static_cast<std::uint32_t>(i)))
                found.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Replaced only now, as the narrowing loop reads the old list.
    m_matches = std::move(found);
    m_lastText = folded;
    return m_matches;
}
