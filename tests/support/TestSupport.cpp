/*
 * Keeps tests from leaving traces: a temporary folder that goes away with its object, and a
 * message box handler that collects texts until the previous handler is put back.
 */
#include "TestSupport.h"

#include <atomic>
#include <random>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

TempDir::TempDir() : m_savedCurrent(std::filesystem::current_path())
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
        // False without an error means the folder already exists, so the loop goes on with the
        // next counter value.
        if (error) {
            ADD_FAILURE() << "cannot create " << m_path << ": " << error.message();
            break;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::current_path(m_savedCurrent, error);
    // Restore write permission that a test may have taken away, then remove.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // is_directory follows links, so without the second check the permissions of a link's
        // target would change. Runs before the increment, which has to open the folder to descend.
        if (it->is_directory(error) && !it->is_symlink(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    std::filesystem::remove_all(m_path, error);
}

MessageRecorder::MessageRecorder()
    : m_previous(SetMessageBoxHandler([this](const std::string& text, MessageIcon) { m_messages.push_back(text); }))
{
}

MessageRecorder::~MessageRecorder()
{
    // The installed handler captures `this` and must not outlive it. Nested recorders have to end
    // in reverse order.
    SetMessageBoxHandler(std::move(m_previous));
}
