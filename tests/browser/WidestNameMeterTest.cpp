// The widest-name meter against measuring every name, on random names and
// on the shapes of folders that trip estimates: numbered names, names of
// one width, narrow against wide letters, kerning pairs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <random>

#include "ArchiveText.h"
#include "WidestNameMeter.h"

namespace {

// The slow reference: it converts and measures each name in full and keeps the largest advance. An
// empty list gives 0.
qreal MeasureEveryName(const QFont& font, const std::vector<std::string>& names)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, metrics.horizontalAdvance(ArchiveTextToQString(name)));
    return widest;
}

// A fresh meter for each call, so no width found for one folder can carry over into the next.
qreal Meter(const QFont& font, const std::vector<std::string>& names)
{
    WidestNameMeter meter(font);
    for (const std::string& name : names)
        meter.Add(name);
    return meter.Widest();
}

TEST(WidestNameMeterTest, FindsTheWidthOfMeasuringEveryNameOnRandomFolders)
{
    // The fixed seed repeats the same names on each run with the same standard library, so the
    // folder number in a failure leads back to the same input.
    std::mt19937 rng(14);
    const std::string alphabets[] = {
        "abcdefghijklmnopqrstuvwxyz0123456789._-",
        "AVTWYLoe.,fiflffrtkx",  // kerning and ligature candidates
        "iIl1.WMmw@",             // narrow against wide
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (const QFont& font : {QApplication::font(), bold}) {
        for (int folder = 0; folder < 60; ++folder) {
            // The 60 folders take the three alphabets in turn, 20 each for either font.
            const std::string& alphabet = alphabets[folder % 3];
            std::vector<std::string> names(std::uniform_int_distribution<int>(1, 300)(rng));
            for (std::string& name : names) {
                // A length of 0 is allowed, so empty names turn up among the others.
                name.resize(std::uniform_int_distribution<size_t>(0, 32)(rng));
                for (char& c : name)
                    c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
            }
            // Windows-1252 bytes beyond ASCII too.
            names.push_back("Caf\xE9\x80\xFC\xDF");
            EXPECT_DOUBLE_EQ(Meter(font, names), MeasureEveryName(font, names)) << folder;
        }
    }
}

TEST(WidestNameMeterTest, NumberedNamesAndEdgeCases)
{
    const QFont font = QApplication::font();
    std::vector<std::string> numbered;
    for (int i = 0; i < 5000; ++i) {
        // One letter, seven digits and ".dat" make 12 characters, 13 with the closing zero, so 16
        // bytes are enough.
        char name[16];
        std::snprintf(name, sizeof name, "f%07d.dat", i);
        numbered.push_back(name);
    }
    // One name outside the numbered pattern, shorter than the rest in characters.
    numbered.push_back("empty");
    EXPECT_DOUBLE_EQ(Meter(font, numbered), MeasureEveryName(font, numbered));
    // No names at all and a single empty name both measure 0.
    EXPECT_EQ(Meter(font, {}), 0);
    EXPECT_EQ(Meter(font, {""}), 0);
}

}  // namespace
