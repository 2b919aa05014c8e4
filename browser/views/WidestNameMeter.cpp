#include "WidestNameMeter.h"

#include <algorithm>
#include <cmath>

#include "ArchiveText.h"

namespace {

// Estimates this close to the widest are measured: pixel rounding of glyph
// positions, and shaping beyond pairs, stay well inside it.
constexpr qreal kMargin = 2.0;
// Estimates are told apart to 1/64 pixel, the precision of glyph positions.
constexpr qreal kUnitsPerPixel = 64.0;

QString OneByte(unsigned char byte)
{
    return ArchiveTextToQString(std::string(1, static_cast<char>(byte)));
}

}  // namespace

WidestNameMeter::WidestNameMeter(const QFont& font)
    : m_metrics(font), m_kerning(256 * 256, 0.0), m_kerningKnown(256 * 256, false)
{
}

qreal WidestNameMeter::Advance(unsigned char byte)
{
    if (!m_advanceKnown[byte]) {
        m_advance[byte] = m_metrics.horizontalAdvance(OneByte(byte));
        m_advanceKnown[byte] = true;
    }
    return m_advance[byte];
}

qreal WidestNameMeter::Kerning(unsigned char first, unsigned char second)
{
    const size_t pair = size_t{first} * 256 + second;
    if (!m_kerningKnown[pair]) {
        const QString both = OneByte(first) + OneByte(second);
        m_kerning[pair] = m_metrics.horizontalAdvance(both) - Advance(first) - Advance(second);
        m_kerningKnown[pair] = true;
    }
    return m_kerning[pair];
}

void WidestNameMeter::Add(const std::string& name)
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
    const long long key = std::llround(width * kUnitsPerPixel);
    m_widestKey = std::max(m_widestKey, key);
    m_estimates.emplace_back(key, &name);
}

qreal WidestNameMeter::Widest()
{
    if (m_estimates.empty())
        return 0;
    // One candidate per distinct estimate near the widest: the estimates in
    // the margin fall into a few slots, one name measured per slot.
    constexpr long long kSlots = static_cast<long long>(kMargin * kUnitsPerPixel) + 1;
    std::array<const std::string*, kSlots> candidates{};
    for (const auto& [key, name] : m_estimates) {
        const long long slot = m_widestKey - key;
        if (slot < kSlots && !candidates[static_cast<size_t>(slot)])
            candidates[static_cast<size_t>(slot)] = name;
    }
    qreal widest = 0;
    for (const std::string* candidate : candidates) {
        if (candidate)
            widest = std::max(widest, m_metrics.horizontalAdvance(ArchiveTextToQString(*candidate)));
    }
    m_estimates.clear();
    m_widestKey = 0;
    return widest;
}
