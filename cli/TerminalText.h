#pragma once
// Text that cannot be misread on a terminal or by a script. Archive names
// are Windows-1252 bytes; everything written here is UTF-8.
//
// Names in listings are quoted as GNU tar quotes them by default (its
// "escape" style): a backslash becomes \\, the controls BEL BS TAB LF VT FF
// CR become \a \b \t \n \v \f \r, and every other control character (C0,
// DEL, and the C1 controls that Windows-1252's five undefined bytes stand
// for) becomes a backslash and three octal digits per UTF-8 byte, as \033 or
// \302\201. So each entry stays on one line, nothing reaches the terminal as
// a control sequence, and a folder path splits at its single backslashes.
#include <string>
#include <string_view>

// Appends the archive name `cp1252`, quoted as above.
void AppendQuotedName(std::string& out, std::string_view cp1252);

// `utf8` (a message for standard error) with its control characters
// escaped as above; backslashes stay as they are. A byte that is not part of
// valid UTF-8 is escaped in octal too.
std::string EscapeControls(std::string_view utf8);

// Appends the archive name `cp1252` as a JSON string, quotes included:
// UTF-8, with " and \ escaped and every control character (C0, DEL, C1) as
// \n, \t, ... or \u00XX.
void AppendJsonString(std::string& out, std::string_view cp1252);
