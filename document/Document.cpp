/*
 * Opens a regular file, has Serialize read it and closes it; a failed open leaves the previous
 * path in place.
 */
#include "Document.h"

#include <filesystem>
#include <system_error>

#include "NativeFile.h"
#include "TextEncoding.h"

bool CDocument::OnOpenDocument(const std::string& path)
{
    m_openMessages.clear();
    std::error_code error;
    // With the error_code overload, a failed look counts as not regular instead of throwing.
    std::FILE* stream = std::filesystem::is_regular_file(NativePath(path), error) ? OpenForReading(path) : nullptr;
    if (!stream) {
        m_openMessages.push_back({"Could not open file " + NativeToUtf8(path)});
        return false;
    }
    // Serialize must not close the stream, which is closed here.
    Serialize(stream, false);
    std::fclose(stream);
    m_strPathName = path;
    return true;
}

bool CDocument::OnSaveDocument(const std::string&)
{
    return true;
}
