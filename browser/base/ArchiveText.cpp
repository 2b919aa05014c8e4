#include "ArchiveText.h"

#include <array>

#include "TextEncoding.h"

namespace {

// Each Windows-1252 byte is one UTF-16 character; the table is made once from
// the shared conversion so that both always agree.
const std::array<char16_t, 256>& CharacterTable()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> characters{};
        for (int byte = 0; byte < 256; ++byte) {
            const QString one = QString::fromStdString(Cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
            characters[static_cast<size_t>(byte)] = one.size() == 1 ? one.at(0).unicode() : u'\uFFFD';
        }
        return characters;
    }();
    return table;
}

}  // namespace

QString ArchiveTextToQString(const std::string& cp1252)
{
    const std::array<char16_t, 256>& table = CharacterTable();
    QString text(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : cp1252)
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

bool QStringToArchiveText(const QString& text, std::string& cp1252)
{
    return Utf8ToCp1252(text.toStdString(), cp1252);
}
