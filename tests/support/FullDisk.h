#pragma once
// A full disk without root tricks: while a FullDiskAt lives, files of this
// process may grow to `limit` bytes only, and a write beyond fails as on a
// full disk (EFBIG instead of ENOSPC; the program sees a short write either
// way). SIGXFSZ, which would end the process, is ignored meanwhile. Limit and
// signal are restored on destruction. Windows has no such limit: there it
// does nothing, and the tests that need it skip.
#include <gtest/gtest.h>

#ifdef _WIN32
struct FullDiskAt {
    explicit FullDiskAt(unsigned long) {}
};
#else
#include <csignal>

#include <sys/resource.h>

class FullDiskAt {
public:
    explicit FullDiskAt(rlim_t limit) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FullDiskAt()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDiskAt(const FullDiskAt&) = delete;
    FullDiskAt& operator=(const FullDiskAt&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int);
};
#endif
