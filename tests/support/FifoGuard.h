#pragma once
// A named pipe that no one writes to, and the proof that the code under test
// never opened it: opening a pipe for reading waits for a writer, so a
// program that tried would hang. A thread stands ready as the writer, which
// lets such an open return at once (with nothing to read) and notes that it
// happened; Opened() then tells, and releases the thread.
#include <atomic>
#include <string>
#include <thread>

#ifdef _WIN32
// Windows has no named pipes in the file system: never Ready(), so the tests
// that need one skip there.
class FifoGuard {
public:
    explicit FifoGuard(std::string path) : m_path(std::move(path)) {}
    bool Ready() const { return false; }
    const std::string& path() const { return m_path; }
    bool Opened() { return false; }

private:
    std::string m_path;
};
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoGuard {
public:
    explicit FifoGuard(std::string path) : m_path(std::move(path))
    {
        m_ready = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (m_ready) {
            m_writer = std::thread([this] {
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for any reader
                if (!m_finished)
                    m_opened = true;
                if (fd >= 0)
                    ::close(fd);
            });
        }
    }
    ~FifoGuard() { Opened(); }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Ready() const { return m_ready; }
    const std::string& path() const { return m_path; }

    // Whether anything opened the pipe for reading since construction.
    // Ends the watch: later opens are not noticed.
    bool Opened()
    {
        if (m_writer.joinable()) {
            m_finished = true;
            // A reader of our own releases the waiting writer.
            const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_writer.join();
            if (fd >= 0)
                ::close(fd);
        }
        return m_opened;
    }

private:
    std::string m_path;
    bool m_ready = false;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};
#endif
