#pragma once
// Decodes a JPEG file into an image with libjpeg. Damaged data, which the
// library would only warn about and patch over, counts as an error, and
// pictures beyond the limits are refused before their pixels are allocated.
#include <string>

#include <QImage>
#include <QString>

class FolderHandle;

struct JpegLimits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    long long maxPixels = 36LL * 1000 * 1000;
    // Working memory of the decoder itself (progressive pictures keep all
    // their coefficients), on top of the decoded pixels.
    long maxDecoderMemory = 64L * 1024 * 1024;
};

// Loads the picture `name` of `folder` (matched ignoring case, the exact
// spelling first) as a 24-bit RGB image. Only a regular file is read: a
// folder, a named pipe or a device is refused without waiting on it. On
// failure returns a null image and sets `error` to a sentence for the user
// that names the file ("vdtitle.jpg is not a JPEG picture."), followed by the
// decoder's own words in brackets where it gave any.
QImage LoadJpegPicture(const FolderHandle& folder, const std::string& name, QString* error,
                       const JpegLimits& limits = JpegLimits());
