#include "Directories.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "TextEncoding.h"

bool SaveCurrentDirectory(std::string& directory)
{
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    if (error)
        return false;
    directory = current.string();
    return true;
}

bool EnterDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

bool MakeDirectory(const std::string& name)
{
    if (name.empty())
        return false;
    std::error_code error;
    return std::filesystem::create_directory(name, error) && !error;
}

SavedDirectory::~SavedDirectory()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SavedDirectory::Save()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // O_PATH needs no read permission: a folder the user may enter and write
    // but not list is still a place to come back to.
    m_fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::string path;
    const bool havePath = SaveCurrentDirectory(path);
    m_path = havePath ? NativeToUtf8(path) : std::string(".");
    m_nativePath = havePath ? path : std::string();
    return m_fd >= 0 || havePath;
}

bool SavedDirectory::Return() const
{
    if (m_fd >= 0)
        return ::fchdir(m_fd) == 0;
    return EnterDirectory(m_nativePath);
}
