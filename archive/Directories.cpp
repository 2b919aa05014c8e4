#include "Directories.h"

#include <filesystem>
#include <system_error>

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
