/*
 * Finds the pixel width of the widest name without laying out each one. Add sums cached byte
 * advances and pair corrections into an estimate; Widest then measures only the names whose
 * estimates come near the top. The estimates point at the caller's strings, so these must stay
 * alive and unmoved until Widest has run. Widest drops the estimates but keeps the byte and pair
 * caches, so a further batch in the same font starts warm.
 */
#include "WidestNameMeter.h"

#include <algorithm>
#include <cmath>

#include "ArchiveText.h"

namespace {

// Estimates this close to the widest are measured: pixel rounding of glyph
// positions, and shaping beyond pairs, stay well inside it.
constexpr qreal kMargin = 2.0;

QString OneByte(unsigned char byte)
{
    return ArchiveTextToQString(std::string(1, static_cast<char>(byte)));
}

}  // namespace

CWidestNameMeter::CWidestNameMeter(const QFont& font)
    : m_metrics(font), m_kerning(256 * 256, 0.0), m_kerningKnown(256 * 256, false)
{
}

qreal CWidestNameMeter::Advance(unsigned char byte)
{
    if (!m_advanceKnown[byte]) {
        m_advance[byte] = m_metrics.horizontalAdvance(OneByte(byte));
        m_advanceKnown[byte] = true;
    }
    return m_advance[byte];
}

qreal CWidestNameMeter::Kerning(unsigned char first, unsigned char second)
{
    // Row per first byte, column per second: 65 followed by 86 lands at 65 * 256 + 86 = 16726.
    const size_t pair = size_t{first} * 256 + second;
    if (!m_kerningKnown[pair]) {
        const QString both = OneByte(first) + OneByte(second);
        // What the pair's width differs by from the two single advances; negative when the glyphs
        // move closer together.
        m_kerning[pair] = m_metrics.horizontalAdvance(both) - Advance(first) - Advance(second);
        m_kerningKnown[pair] = true;
    }
    return m_kerning[pair];
}

void CWidestNameMeter::Add(const std::string& name)
{
    qreal width = 0;
    unsigned char previous = 0;
    bool first = true;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        width += Advance(byte);
        if (!first)
            width += Kerning(previous, byte);
        previous = byte;
        first = false;
    }
    m_estimates.emplace_back(width, &name);
}

qreal CWidestNameMeter::Widest()
{
    if (m_estimates.empty())
        return 0;
    qreal widestEstimate = 0;
    for (const auto& estimate : m_estimates)
        widestEstimate = std::max(widestEstimate, estimate.first);
    // The candidates, one per distinct estimate (to 1/64 pixel), widest first.
    std::vector<std::pair<qreal, const std::string*>> candidates;
    for (const auto& estimate : m_estimates) {
        // With a widest estimate of 120, names from 118 up stay in.
        if (estimate.first >= widestEstimate - kMargin)
            candidates.push_back(estimate);
    }
    // Sorting and removing duplicates must share this key, since std::unique only drops
    // neighbours. Widths 100.0 and 100.005 both give 6400 and count as one; 100.02 gives 6401.
    auto key = [](qreal width) { return std::llround(width * 64); };
    std::sort(candidates.begin(), candidates.end(),
              [&](const auto& a, const auto& b) { return key(a.first) > key(b.first); });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [&](const auto& a, const auto& b) { return key(a.first) == key(b.first); }),
                     candidates.end());
    // The order is widest first, so the cut loses the smallest estimates.
    if (candidates.size() > kMaxMeasured)
        candidates.resize(kMaxMeasured);

    qreal widest = 0;
    for (const auto& candidate : candidates)
        widest = std::max(widest, m_metrics.horizontalAdvance(ArchiveTextToQString(*candidate.second)));
    m_estimates.clear();
    return widest;
}
