/*
 * Turns a picture held in memory into PNG bytes, choosing the decoder by the name's extension.
 * ConvertedName tells whether a file is to be converted and under which name; Convert decodes it
 * to a QImage, through the PCX or TGA decoder or Qt's reader, and encodes that as PNG. The last
 * two functions keep the user's setting in the profile.
 */
#include "PictureExport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "PcxImage.h"
#include "TgaImage.h"
#include "framework/Profile.h"

namespace {

// On the Qt path 8000 x 8000 is exactly 64,000,000 and passes, while 8001 x 8000 is refused. At
// four bytes a pixel the largest such image takes 256 MB.
constexpr std::int64_t kMaxPicturePixels = 64LL * 1000 * 1000;

QImage ImageOf(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Copied row by row, since scanLine gives where each row of the image begins; `pixels` must
    // hold width * height values.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    return image;
}

}  // namespace

std::string PictureExport::ConvertedName(std::string_view archiveName) const
{
    const std::string extension = LowerExtension(archiveName);
    if (extension.empty() || extension == "png")
        return std::string();
    if (extension != "pcx" && extension != "tga" &&
        !QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(extension)))
        return std::string();
    return WithExtension(archiveName, ".png");
}

bool PictureExport::Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size,
                            std::string& out, std::string& reason) const
{
    const std::string extension = LowerExtension(archiveName);
    QImage image;
    if (extension == "pcx") {
        const PcxImage pcx = DecodePcx(bytes, size, kMaxPicturePixels);
        if (!pcx.Decoded()) {
            reason = PcxStatusText(pcx.status);
            return false;
        }
        image = ImageOf(pcx.pixels, pcx.width, pcx.height);
    } else if (extension == "tga") {
        const TgaImage tga = DecodeTga(bytes, size, kMaxPicturePixels);
        if (!tga.Decoded()) {
            reason = TgaStatusText(tga.status);
            return false;
        }
        image = ImageOf(tga.pixels, tga.width, tga.height);
    } else {
        QBuffer buffer;
        // QBuffer takes new data only while it is closed, so setData comes before open.
        buffer.setData(reinterpret_cast<const char*>(bytes),
                       static_cast<int>(size));  // at most FileConverter::kMaxInput
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QByteArray::fromStdString(extension));
        // The size is asked for before read(), so a picture known to be too large is refused
        // without being decoded.
        const QSize pictureSize = reader.size();
        if (pictureSize.isValid() &&
            static_cast<std::int64_t>(pictureSize.width()) * pictureSize.height() > kMaxPicturePixels) {
            reason = "The picture is too large to convert.";
            return false;
        }
        image = reader.read();
        if (image.isNull()) {
            reason = "The picture cannot be read: " + reader.errorString().toStdString();
            return false;
        }
    }
    // The PNG is built in a buffer of its own, so `out` is left untouched when encoding fails.
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    if (!image.save(&pngBuffer, "PNG")) {
        reason = "The PNG file could not be made.";
        return false;
    }
    out.assign(png.constData(), static_cast<std::size_t>(png.size()));
    return true;
}

bool SavePicturesAsPng()
{
    return GetProfileInt(QStringLiteral("Settings"), QStringLiteral("SavePicturesAsPng"), 0) == 1;
}

void SetSavePicturesAsPng(bool on)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("SavePicturesAsPng"), on ? 1 : 0);
}
