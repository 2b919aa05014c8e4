#pragma once
// "Save pictures as PNG" of the Extract dialog: the converter the extraction
// job is given while the setting is on. PCX and TGA go through the core's
// decoders (as the preview shows them); any other picture Qt reads (by its
// name's extension: BMP, GIF, JPEG, ...) through Qt. The PNG is named as the
// picture with ".png" for its extension; a PNG stays as it is. Stateless:
// the job's workers call it at once.
#include <QString>

#include "FileConverter.h"

class PictureExport : public FileConverter {
public:
    std::string ConvertedName(std::string_view archiveName) const override;
    bool Convert(std::string_view archiveName, const unsigned char* bytes, std::size_t size, std::string& out,
                 std::string& reason) const override;
};

// The setting, in the profile's "Settings" section: whether extractions
// save pictures as PNG (off unless turned on).
bool SavePicturesAsPng();
void SetSavePicturesAsPng(bool on);
