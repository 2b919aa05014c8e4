/*
 * Sorts an archive name into a preview kind by searching a table of extensions, and gives the byte
 * limit that a load keeps to for that kind.
 */
#include "PreviewKind.h"

#include <algorithm>
#include <string>


#include "AsciiCase.h"

namespace {

struct Extension {
    const char* name;
    PreviewKind kind;
};

// clang-format off
constexpr Extension kExtensions[] = {
    {"txt", PreviewKind::Text}, {"ini", PreviewKind::Text}, {"cfg", PreviewKind::Text},
    {"log", PreviewKind::Text}, {"csv", PreviewKind::Text}, {"xml", PreviewKind::Text},
    {"htm", PreviewKind::Text}, {"html", PreviewKind::Text}, {"lst", PreviewKind::Text},
    {"nfo", PreviewKind::Text}, {"json", PreviewKind::Text}, {"lua", PreviewKind::Text},
    {"bat", PreviewKind::Text}, {"md", PreviewKind::Text}, {"scr", PreviewKind::Text},
    {"bmp", PreviewKind::Picture}, {"png", PreviewKind::Picture}, {"jpg", PreviewKind::Picture},
    {"jpeg", PreviewKind::Picture}, {"gif", PreviewKind::Picture}, {"tga", PreviewKind::Picture},
    {"tif", PreviewKind::Picture}, {"tiff", PreviewKind::Picture}, {"webp", PreviewKind::Picture},
    {"ico", PreviewKind::Picture}, {"ppm", PreviewKind::Picture}, {"pgm", PreviewKind::Picture},
    {"pcx", PreviewKind::Pcx},
    {"wav", PreviewKind::Sound},
};
// clang-format on

}  // namespace

PreviewKind PreviewKindOf(std::string_view archiveName)
{
    // The last dot counts: "map.ini.png" gives "png". A name without a dot goes to the hex view.
    const std::size_t dot = archiveName.rfind('.');
    if (dot == std::string_view::npos)
        return PreviewKind::Hex;
    // A name that ends in a dot gives an empty extension, which equals no entry and so ends at the
    // hex view.
    const std::string_view extension = archiveName.substr(dot + 1);
    for (const Extension& known : kExtensions) {
        if (EqualIgnoringAsciiCase(extension, known.name))
            return known.kind;
    }
    return PreviewKind::Hex;
}

std::int64_t PreviewReadLimit(PreviewKind kind)
{
    switch (kind) {
    case PreviewKind::Text:
        return 1 << 20;
    case PreviewKind::Hex:
        return 64 << 10;
    // Picture, Pcx and Sound land here; LoadPreview refuses them above this size rather than
    // cutting them.
    default:
        return 64 << 20;
    }
}
