/*
 * Judges a name by its last character, then by each of its characters, and last by whether the
 * part before the first dot is a device name.
 */
#include "PortableName.h"

#include "AsciiCase.h"

namespace {

// The device names, matched on the part before the first dot.
bool IsDeviceName(std::string_view stem)
{
    // "NUL .dat" has the stem "NUL ", which must still match NUL.
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (EqualIgnoringAsciiCase(stem, device))
            return true;
    }
    // The length is tested first, so stem[3] exists; COM0 and COM10 pass.
    return stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
           (EqualIgnoringAsciiCase(stem.substr(0, 3), "COM") || EqualIgnoringAsciiCase(stem.substr(0, 3), "LPT"));
}

}  // namespace

bool IsPortableName(std::string_view name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            return false;
    }
    // Without a dot, find gives npos and the whole name is the stem.
    return !IsDeviceName(name.substr(0, name.find('.')));
}
