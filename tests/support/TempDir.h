#pragma once
// A fresh folder under the system's temporary folder, removed with the
// object, for any test program (it needs neither the core nor Qt). The
// current directory is restored on destruction too, so a test that enters
// the folder cannot leak that into the next.
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

class TempDir {
public:
    TempDir() : m_savedCurrent(std::filesystem::current_path())
    {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / ("vaultpry-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(random() % 100000));
            std::error_code error;
            if (std::filesystem::create_directory(m_path, error))
                break;
            if (error) {
                ADD_FAILURE() << "cannot create " << m_path << ": " << error.message();
                break;
            }
        }
    }

    ~TempDir()
    {
        std::error_code error;
        std::filesystem::current_path(m_savedCurrent, error);
        // Restore write permission that a test may have taken away, then remove.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, error);
        }
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(m_path, error);
    }

    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The UTF-8 path of `name` (UTF-8) in the folder.
    std::string operator/(const std::string& name) const { return (m_path / std::filesystem::u8path(name)).u8string(); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_savedCurrent;
};
