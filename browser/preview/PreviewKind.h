#pragma once
// Which preview a file of the archive gets, from its name's extension
// (ignoring case): text for the game's text and settings files, a picture
// for the formats Qt reads, PCX through the core's reader, a WAV sound, and
// a hex view of the first bytes for anything else.
#include <cstdint>
#include <string_view>

enum class PreviewKind { Text, Picture, Pcx, Sound, Hex };

PreviewKind PreviewKindOf(std::string_view archiveName);

// Bytes the preview reads at most, by kind: the first MiB of a text, the
// first 64 KiB for the hex view, and whole pictures and sounds up to 64 MiB
// (a larger one shows a line instead).
std::int64_t PreviewReadLimit(PreviewKind kind);
