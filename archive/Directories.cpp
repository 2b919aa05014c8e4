#include "Directories.h"

#include <filesystem>
#include <system_error>

#include "NativeFile.h"
#include "TextEncoding.h"

bool SaveCurrentDirectory(std::string& directory)
{
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    if (error)
        return false;
    directory = Utf8Path(current);
    return true;
}

bool EnterDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(NativePath(path), error);
    return !error;
}

bool MakeDirectory(const std::string& name)
{
    if (name.empty())
        return false;
    std::error_code error;
    return std::filesystem::create_directory(NativePath(name), error) && !error;
}

bool SavedDirectory::Save()
{
    m_inSubDirectory = false;
    std::string path;
    const bool havePath = SaveCurrentDirectory(path);
    m_path = havePath ? NativeToUtf8(path) : std::string(".");
    m_nativePath = havePath ? path : std::string();
    return havePath;
}

bool SavedDirectory::EnterSubDirectory(const std::string& name)
{
    if (!EnterDirectory(name))
        return false;
    m_inSubDirectory = true;
    return true;
}

bool SavedDirectory::Return() const
{
    if (EnterDirectory(m_nativePath))
        return true;
    // The path is the sure way back; going up is the way when the system
    // refuses the path as too long. The parent is the saved directory unless
    // someone replaced the entered directory, between its creation and the
    // entering, with a link to elsewhere: the path is tried first for that.
    return m_inSubDirectory && EnterDirectory("..");
}
