#pragma once
// Fixtures shared by the test programs.
#include <filesystem>
#include <string>
#include <vector>

#include "Message.h"
#include "NativeFile.h"

// Skips the running test on Windows, which lacks what it needs: `reason`
// says what. For use in a test's body (the test must include gtest).
#ifdef _WIN32
#define SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#endif

// A fresh folder under the system's temporary folder, removed with the
// object. The current directory is restored on destruction too, so a test
// that enters the folder cannot leak that into the next.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The UTF-8 path of `name` (UTF-8) in the folder.
    std::string operator/(const std::string& name) const { return Utf8Path(m_path / NativePath(name)); }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_savedCurrent;
};

// Records every message shown while it lives, instead of showing it.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
    MessageBoxHandler m_previous;
};
