#include "Extraction.h"

// Placeholder bodies until the engine lands.
bool IsEntryInFolder(const CArchiveEntry&, const std::string&) { return false; }
CArchiveFolder* FindFolderByName(CArchiveFolder*, const std::string&) { return nullptr; }
void ExtractFolderFiles(CArchiveFile&, const std::string&) {}
void ExtractFolderTree(CArchiveFile&, const std::string&, const std::string&) {}
void CArchiveFile::ExtractFileByName(const std::string&) {}
void CArchiveFile::ExtractTo(const std::string&, std::uint32_t, std::uint32_t) {}
