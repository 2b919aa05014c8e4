#pragma once
// How the preview reads a file as text: UTF-8 when the bytes are valid UTF-8
// (a byte-order mark is dropped), otherwise Windows-1252, the archive's own
// encoding, in which every byte is a character. When the bytes are only the
// start of a longer file (`cutShort`), a character cut at the end is left out
// before the choice, so a long UTF-8 file is not taken for Windows-1252.
#include <QByteArrayView>
#include <QString>

// The text of `bytes`; `isUtf8`, when given, tells which reading was chosen.
QString DecodePreviewText(QByteArrayView bytes, bool cutShort, bool* isUtf8 = nullptr);
