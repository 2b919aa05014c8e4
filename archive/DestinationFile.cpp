#include "DestinationFile.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

#include "NativeFile.h"

namespace fs = std::filesystem;

namespace {

// Creates `name` only when nothing of that name exists (exclusively; it
// never follows a symbolic link). The modes are those of any new file. No
// stream buffer: every write hands over a whole file or a large chunk, and a
// buffer would only cost an allocation per file.
std::FILE* CreateExclusive(const std::string& name)
{
    std::FILE* file = CreateNewFile(name);
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

// A name for a temporary beside `name` that no other process picks: a random
// number drawn once per process and a counter. Creation is exclusive, so a
// clash costs one more attempt, never a file.
std::string TemporaryName(const std::string& name)
{
    static const unsigned long long process = [] {
        std::random_device random;
        return (static_cast<unsigned long long>(random()) << 32) ^ random();
    }();
    static std::atomic<unsigned> counter{0};
    return "." + name + ".vaultpry-" + std::to_string(process) + "-" + std::to_string(counter++);
}

void RemoveFile(const std::string& name)
{
    std::error_code ignored;
    fs::remove(NativePath(name), ignored);
}

}  // namespace

DestinationFile::~DestinationFile()
{
    Discard();
}

bool DestinationFile::Create(const std::string& name)
{
    Discard();
    m_name = name;
    m_file = CreateExclusive(name);
    if (m_file)
        return true;
    // Something of that name may be there already (a dangling symbolic link
    // too). A directory cannot be replaced by a file; find that out before
    // any byte is copied. Nothing there: the name cannot be created at all.
    std::error_code error;
    const fs::file_status existing = fs::symlink_status(NativePath(name), error);
    if (error || !fs::exists(existing) || fs::is_directory(existing))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = TemporaryName(name);
        m_file = CreateExclusive(m_temporary);
        if (m_file)
            return true;
        if (!fs::exists(fs::symlink_status(NativePath(m_temporary), error)))
            break;  // not a clash of names: the folder takes no new file
    }
    m_temporary.clear();
    return false;
}

bool DestinationFile::Write(const char* data, std::size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, m_file) == size;
}

bool DestinationFile::Commit()
{
    std::FILE* file = m_file;
    m_file = nullptr;
    // A failing close can be the first news of a write that did not reach
    // the disk (quota, network file systems). The rename replaces what is
    // there in one step, a symbolic link itself included (on Windows too).
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0 && flushed;
    std::error_code error;
    if (!closed || (!m_temporary.empty() && (fs::rename(NativePath(m_temporary), NativePath(m_name), error), error))) {
        RemoveFile(m_temporary.empty() ? m_name : m_temporary);
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    return true;
}

void DestinationFile::Discard()
{
    if (!m_file)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    RemoveFile(m_temporary.empty() ? m_name : m_temporary);
    m_temporary.clear();
}
