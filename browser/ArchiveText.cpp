/*
 * Converts archive text between Windows-1252 bytes and QString, going through UTF-8 both ways.
 */
#include "ArchiveText.h"

#include "TextEncoding.h"

QString ArchiveTextToQString(const std::string& cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

bool QStringToArchiveText(const QString& text, std::string& cp1252)
{
    return Utf8ToCp1252(text.toStdString(), cp1252);
}
