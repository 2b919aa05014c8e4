#pragma once
// Archive names on screen. Names in the archive are Windows-1252 bytes; the
// panes show them as those characters, and a text read back from an item
// gives the same bytes again.
#include <QString>
#include <string>

QString ArchiveTextToQString(const std::string& cp1252);

// False when `text` holds a character that Windows-1252 cannot hold (such
// a text names nothing in an archive); `cp1252` is then unspecified.
bool QStringToArchiveText(const QString& text, std::string& cp1252);
