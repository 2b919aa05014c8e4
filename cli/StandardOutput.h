#pragma once
// vpry's standard output: writes go straight to a file descriptor (the
// commands gather their text in large pieces themselves), and the reason of
// the first failed write is kept, so that vpry can say why, or stay quiet
// when the reader went away (EPIPE: vpry ignores SIGPIPE). After a failure
// nothing more is written, and the stream holding the buffer goes bad.
#include <streambuf>

namespace vpry {

class FileDescriptorBuffer : public std::streambuf {
public:
    explicit FileDescriptorBuffer(int fd) : m_fd(fd) {}

    // The errno of the first failed write; 0 while none failed.
    int Error() const { return m_error; }

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override;
    int_type overflow(int_type c) override;

private:
    int m_fd;
    int m_error = 0;
};

}  // namespace vpry
