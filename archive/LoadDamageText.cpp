#include "LoadDamageText.h"

namespace {

struct DamageText {
    const LoadDamage LoadReport::*damage;
    const char* one;  // "... at offset N ..."; N follows `one`, then `oneEnd`
    const char* oneEnd;
    const char* many;  // "COUNT" precedes `many`, the first offset follows it, then `manyEnd`
    const char* manyEnd;
};

// clang-format off
const DamageText kDamageTexts[] = {
    {&LoadReport::unknownRecords,
     "a record of unknown type at offset ", " was skipped",
     " records of unknown type were skipped, the first at offset ", ""},
    {&LoadReport::folderTooDeep,
     "a folder record at offset ", " nests deeper than 10 levels and was skipped",
     " folder records nest deeper than 10 levels and were skipped, the first at offset ", ""},
    {&LoadReport::listingReadBefore,
     "a listing ends at offset ", ": it starts at or runs into records already read",
     " listings end where they start at or run into records already read, the first at offset ", ""},
    {&LoadReport::cutListing,
     "the file ends inside a listing at offset ", ": the rest was not read",
     "", ""},
    {&LoadReport::listingPastEnd,
     "a folder's listing at offset ", " lies past the end of the file: the rest was not read",
     "", ""},
};
// clang-format on

}  // namespace

std::vector<std::string> LoadDamageLines(const LoadReport& report)
{
    std::vector<std::string> lines;
    for (const DamageText& text : kDamageTexts) {
        const LoadDamage& damage = report.*text.damage;
        if (!damage)
            continue;
        // A cut or a listing past the end ends the walk: it comes once.
        lines.push_back(damage.count == 1 || !*text.many
                            ? text.one + std::to_string(damage.firstAt) + text.oneEnd
                            : std::to_string(damage.count) + text.many + std::to_string(damage.firstAt) + text.manyEnd);
    }
    return lines;
}
