/*
 * Turns the bytes of one archive entry into content the preview can show. LoadPreview takes the
 * kind from the name, settles how much to read, reads it in one call and passes the bytes to the
 * decoder for that kind. The picture and sound decoders fill in the PreviewContent or set its
 * problem text, while text and hex come back as a string that may get a closing note.
 */
#include "PreviewLoader.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>

#include "PcxImage.h"
#include "PreviewText.h"
#include "SizeText.h"
#include "TgaImage.h"

namespace {

QString SizeLimitProblem(PreviewKind kind)
{
    return kind == PreviewKind::Sound ? QStringLiteral("The sound is too large to preview.")
                                      : QStringLiteral("The picture is too large to preview.");
}

// 0xAARRGGBB rows top down, as the core's decoders give them, as an image.
QImage ImageOfPixels(const std::uint32_t* pixels, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are copied one by one into the image's own lines, so the result owns its pixels and
        // outlives the decoder's buffer.
        std::copy_n(pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image;
}

void DecodePicture(const QByteArray& bytes, const std::string& archiveName, PreviewContent& content)
{
    // TGA has no signature to be recognised by: the name's extension says
    // which reader to ask first; the content decides for the others.
    const std::size_t dot = archiveName.rfind('.');
    const QByteArray extension =
        dot == std::string::npos ? QByteArray() : QByteArray::fromStdString(archiveName.substr(dot + 1)).toLower();
    // Qt's TGA reader reads no run-length encoding (common in games), no
    // grey or colour-mapped pictures and ignores the right-to-left bit: the
    // core's reader comes first, and Qt's only for a kind it does not know.
    if (extension == "tga") {
        const TgaImage tga = DecodeTga(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size()), kMaxPreviewPixels);
        if (tga.Decoded()) {
            content.image = ImageOfPixels(tga.pixels.data(), tga.width, tga.height);
            return;
        }
        // Unsupported alone goes on to Qt's reader; any other failure ends here with its own text.
        if (tga.status != TgaImage::Status::Unsupported) {
            content.problem = QString::fromStdString(TgaStatusText(tga.status));
            return;
        }
    }
    QBuffer buffer;
    buffer.setData(bytes);
    // Qt's TGA reader takes only files with the footer of the format's
    // second version; most game pictures are of the first, whose pixels are
    // laid out the same: an empty footer makes them readable.
    static const QByteArray kTgaFooterSignature("TRUEVISION-XFILE.\0", 18);
    // The 8 zero bytes and the 18 of the signature make the 26-byte footer. It goes in before the
    // buffer is opened, and into the buffer's own array, so `bytes` stays as read.
    if (extension == "tga" && !bytes.endsWith(kTgaFooterSignature))
        buffer.buffer().append(QByteArray(8, '\0') + kTgaFooterSignature);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, extension);
    reader.setDecideFormatFromContent(extension != "tga");
    // The size comes from the header: a picture too large is refused before
    // its pixels are allocated.
    const QSize size = reader.size();
    // Widened before multiplying: 65,535 by 65,535 is 4,294,836,225, too much for an int. A
    // picture of 6000 by 6000 is exactly at the limit and passes. When the reader cannot tell the
    // size beforehand, the check is skipped and read() decides.
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPreviewPixels) {
        content.problem = QStringLiteral("The picture is too large to show.");
        return;
    }
    content.image = reader.read();
    if (content.image.isNull())
        content.problem = QStringLiteral("The picture cannot be read: %1").arg(reader.errorString());
}

void DecodePcxPicture(const QByteArray& bytes, PreviewContent& content)
{
    const PcxImage pcx = DecodePcx(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size()), kMaxPreviewPixels);
    if (!pcx.Decoded()) {
        content.problem = QString::fromStdString(PcxStatusText(pcx.status));
        return;
    }
    content.image = ImageOfPixels(pcx.pixels.data(), pcx.width, pcx.height);
}

// Leaves in `content` the sample bytes and a header that describes them as they are after any
// conversion, since SoundPreview sets up the audio output from that header.
void ReadSound(const QByteArray& bytes, PreviewContent& content)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    content.wave = ReadWaveHeader(data, static_cast<std::size_t>(bytes.size()));
    if (!content.wave.Read()) {
        content.problem = QString::fromStdString(WaveStatusText(content.wave.status));
        return;
    }
    const char* first = bytes.constData() + content.wave.dataOffset;
    if (content.wave.bitsPerSample != 24) {
        content.samples = QByteArray(first, static_cast<qsizetype>(content.wave.dataSize));
        return;
    }
    // The audio output takes no 24-bit samples: each becomes the top three
    // bytes of a 32-bit one.
    const std::size_t samples = content.wave.dataSize / 3;
    // Whole samples only: 10 bytes of data give 3 samples and 12 bytes out, and the odd byte is
    // dropped.
    content.samples.resize(static_cast<qsizetype>(samples * 4));
    char* out = content.samples.data();
    for (std::size_t i = 0; i < samples; ++i) {
        // Least significant byte first: 56 34 12 becomes 00 56 34 12, so 0x123456 turns into
        // 0x12345600. The sign bit stays at the top, and the level relative to full scale is the
        // same.
        out[4 * i] = 0;
        std::copy_n(first + 3 * i, 3, out + 4 * i + 1);
    }
    // The header must follow the new layout: a stereo frame, for one, grows from 6 to 8 bytes.
    content.wave.bitsPerSample = 32;
    content.wave.blockAlign = static_cast<std::uint16_t>(content.wave.channels * 4);
    content.wave.dataSize = samples * 4;
}

}  // namespace

QString HexDump(QByteArrayView bytes, std::uint64_t firstOffset)
{
    static const char kDigits[] = "0123456789abcdef";
    QString text;
    // Rounds up: 20 bytes give 2 lines, the second with 4 bytes; no bytes give an empty text.
    const qsizetype lines = (bytes.size() + 15) / 16;
    text.reserve(lines * 78);
    for (qsizetype line = 0; line < lines; ++line) {
        const qsizetype start = line * 16;
        const qsizetype count = std::min<qsizetype>(16, bytes.size() - start);
        text += QStringLiteral("%1  ").arg(firstOffset + static_cast<std::uint64_t>(start), 8, 16, QLatin1Char('0'));
        for (qsizetype i = 0; i < 16; ++i) {
            if (i < count) {
                // Made unsigned first: where char is signed, 0xE9 would be negative and `>> 4`
                // would index before the digits.
                const auto byte = static_cast<unsigned char>(bytes[start + i]);
                text += QLatin1Char(kDigits[byte >> 4]);
                text += QLatin1Char(kDigits[byte & 15]);
                text += QLatin1Char(' ');
            } else {
                // Blanks in place of missing bytes keep the character column of a short last line
                // under the others.
                text += QLatin1String("   ");
            }
            if (i == 7)
                text += QLatin1Char(' ');
        }
        text += QLatin1String(" |");
        for (qsizetype i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[start + i]);
            // Printable ASCII, 0x20 to 0x7E, shows as itself; a line feed or other byte becomes a
            // dot and cannot break the line.
            text += byte >= 0x20 && byte < 0x7F ? QLatin1Char(static_cast<char>(byte)) : QLatin1Char('.');
        }
        text += QLatin1String("|\n");
    }
    return text;
}

PreviewContent LoadPreview(const PreviewRequest& request)
{
    PreviewContent content;
    content.kind = PreviewKindOf(request.archiveName);
    const qint64 limit = PreviewReadLimit(content.kind);
    const bool whole = content.kind != PreviewKind::Text && content.kind != PreviewKind::Hex;
    // A file of a kind read whole is refused here, before memory is taken for it, so only Text and
    // Hex can be cut short below.
    if (whole && request.size > limit) {
        content.problem = SizeLimitProblem(content.kind);
        return content;
    }
    // A text of 3 MiB gives wanted = 1,048,576 and cutShort = true; one of exactly 1 MiB is not
    // cut.
    const qint64 wanted = std::min<qint64>(request.size, limit);
    content.cutShort = wanted < static_cast<qint64>(request.size);
    QByteArray bytes(static_cast<qsizetype>(wanted), Qt::Uninitialized);
    // The array starts uninitialised, so it may be used only after ReadAt has succeeded. A request
    // without a source takes the same way out.
    if (!request.source || !request.source->ReadAt(bytes.data(), static_cast<std::size_t>(wanted), request.offset)) {
        content.problem = QStringLiteral("The file's bytes cannot be read from the archive.");
        return content;
    }
    switch (content.kind) {
    case PreviewKind::Text:
        content.text = DecodePreviewText(bytes, content.cutShort);
        break;
    case PreviewKind::Hex:
        content.text = HexDump(bytes);
        break;
    case PreviewKind::Picture:
        DecodePicture(bytes, request.archiveName, content);
        break;
    case PreviewKind::Pcx:
        DecodePcxPicture(bytes, content);
        break;
    case PreviewKind::Sound:
        ReadSound(bytes, content);
        break;
    }
    if (content.cutShort) {
        // A decoded text may stop in mid-line, while a hex dump ends with a line feed; the note
        // gets a line of its own either way.
        if (!content.text.endsWith(QLatin1Char('\n')))
            content.text += QLatin1Char('\n');
        content.text += QStringLiteral("[first %1 of %2 shown]")
                            .arg(QString::fromStdString(SizeText(static_cast<std::uint64_t>(wanted))),
                                 QString::fromStdString(SizeText(request.size)));
    }
    return content;
}
