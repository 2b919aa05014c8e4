#pragma once
// Names that every system can hold as written. Windows cannot: it opens the
// device for CON, NUL.dat and their like, drops a trailing dot or space (so
// "trail." and "trail " would land on "trail"), and refuses some characters.
// `vpry pack` stores only portable names, so its archives extract anywhere;
// extraction on Windows treats any other name as one it must not write.
#include <string_view>

// False for an empty name; for CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// CONIN$ and CONOUT$, in any case, alone or before a dot (NUL.dat, aux.tar.gz;
// spaces before that dot too); for a name ending in a dot or a space; and for
// a name holding any of < > : " / \ | ? * or a control character (below
// 0x20). Only ASCII is looked at, so the name may be UTF-8 or Windows-1252.
bool IsPortableName(std::string_view name);
