#pragma once
// Reads and decodes what the preview shows of one file of the archive. Runs
// on a worker thread: it touches no widget and shares nothing but the
// archive's handle, which it reads by position (so several loads may read it
// at once).
//
// The handle is the one the archive was loaded from (CArchiveFile's
// GetSource), shared: a load still running when the archive is closed or
// replaced reads a file that is still open, and the very file the list shows.
//
// Costs: one read of at most PreviewReadLimit(kind) bytes, then the decoding
// (a picture larger than kMaxPreviewPixels is refused before its pixels are
// allocated).
#include <cstdint>
#include <memory>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "ArchiveSource.h"
#include "PreviewKind.h"
#include "WaveHeader.h"

// Pictures with more pixels than this are not decoded (as the launcher's
// background picture).
constexpr qint64 kMaxPreviewPixels = 36LL * 1000 * 1000;

struct PreviewRequest {
    std::shared_ptr<const ArchiveSource> source;
    std::string archiveName;  // Windows-1252
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

struct PreviewContent {
    PreviewKind kind = PreviewKind::Hex;
    QString text;           // Text and Hex: what to show
    QImage image;           // Picture and Pcx
    QByteArray samples;     // Sound: the sample bytes, ready for the audio output
    WaveHeader wave;        // Sound: their format
    QString problem;        // set when nothing can be shown: why
    bool cutShort = false;  // only the first bytes were read
};

PreviewContent LoadPreview(const PreviewRequest& request);

// The hex view of `bytes`: lines of 16 bytes, "00000000  48 65 ...  |He..|",
// offsets counted from `firstOffset`.
QString HexDump(QByteArrayView bytes, std::uint64_t firstOffset = 0);
