#include "PreviewText.h"

#include <string>

#include <QStringDecoder>

#include "TextEncoding.h"

namespace {

// The bytes without a UTF-8 sequence that starts in the last three bytes and
// does not end before the end.
QByteArrayView WithoutCutCharacter(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte: its lead is further back
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.first(size - back) : bytes;
    }
    return bytes;
}

}  // namespace

QString DecodePreviewText(QByteArrayView bytes, bool cutShort, bool* isUtf8)
{
    const QByteArrayView checked = cutShort ? WithoutCutCharacter(bytes) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(checked);
    if (!utf8.hasError()) {
        if (isUtf8)
            *isUtf8 = true;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    if (isUtf8)
        *isUtf8 = false;
    const std::string converted = Cp1252ToUtf8(std::string_view(bytes.data(), static_cast<size_t>(bytes.size())));
    return QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size()));
}
