#pragma once
// Decodes a JPEG file into an image with libjpeg. Damaged data, which the
// library would only warn about and patch over, counts as an error, and
// pictures beyond the limits are refused before their pixels are allocated.
#include <QImage>
#include <QString>

struct JpegLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    long long maxPixels = 36LL * 1000 * 1000;
    // Working memory of the decoder itself (progressive pictures keep all
    // their coefficients), on top of the decoded pixels.
    long maxDecoderMemory = 64L * 1024 * 1024;
};

// Loads `fileName` as a 24-bit RGB image. On failure returns a null image and
// sets `error` to a text for the user that names the file and the cause.
QImage LoadJpegPicture(const QString& fileName, QString* error, const JpegLimits& limits = JpegLimits());
