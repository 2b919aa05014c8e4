#pragma once
// The width of the widest of many archive names (Windows-1252 bytes) in one
// font, as the list lays them out, without laying out every name: measuring
// 100,000 names one by one takes half a second.
//
// Each name gets an estimate from the advances of its characters and the
// kerning of each neighbouring pair, both measured once per font and
// character (pair) and then looked up, which for text without ligatures is
// the name's width. Only names whose estimate comes within a small margin of
// the widest are then measured, and of names with the same estimate only
// one, so numbered names ("f0000001.dat" ...) cost one measurement.
//
// Add costs O(name length) after the first sight of a character pair;
// Widest costs O(names) and measures at most 129 names.
#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <string>
#include <vector>

class WidestNameMeter {
public:
    explicit WidestNameMeter(const QFont& font);

    // `name` must stay alive until Widest has run.
    void Add(const std::string& name);

    // The widest name's width in pixels (fractional); 0 without names.
    // Forgets the names added.
    qreal Widest();

private:
    qreal Advance(unsigned char byte);
    qreal Kerning(unsigned char first, unsigned char second);

    QFontMetricsF m_metrics;
    std::array<qreal, 256> m_advance{};
    std::array<bool, 256> m_advanceKnown{};
    std::vector<qreal> m_kerning;       // 256 x 256, by first byte then second
    std::vector<bool> m_kerningKnown;
    std::vector<std::pair<long long, const std::string*>> m_estimates;  // in 1/64 pixel
    long long m_widestKey = 0;
};
