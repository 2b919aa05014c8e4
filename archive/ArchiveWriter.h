#pragma once
// Writing a new archive from a folder on disk (the reverse of extraction,
// for `vpry pack`). The result reads back to exactly the scanned tree: the
// top-level listing holds the root folder alone, every listing follows in
// depth-first order, then every file's data in reading order.
#include <string>

// Packs the folder `sourceDir` into the new file `archivePath`. The archive
// is written as a file without a name (Linux, where the file system can;
// elsewhere a temporary file beside `archivePath`) and named or moved into place
// only when complete, never over an existing file. File data are streamed
// through a small buffer. False with `error` naming the cause when the tree
// cannot be packed (see ScanPackTree), `archivePath` exists already, the
// archive would reach 2^31 bytes, a file changed size while being packed, or
// reading or writing fails; then no file is left behind.
bool PackFolder(const std::string& sourceDir, const std::string& archivePath, std::string& error);
