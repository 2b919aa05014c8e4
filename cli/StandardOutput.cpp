/*
 * Passes stream text to a file descriptor with no buffer between: xsputn does the writing,
 * overflow hands it single characters, and once an error is stored neither writes again.
 */
#include "StandardOutput.h"

#include <cerrno>

#include "Console.h"

namespace vpry {

std::streamsize FileDescriptorBuffer::xsputn(const char* text, std::streamsize size)
{
    std::streamsize written = 0;
    while (m_error == 0 && written < size) {
        // A short write goes on from where it stopped, and EINTR is tried again.
        const long result = WriteToDescriptor(m_fd, text + written, static_cast<unsigned>(size - written));
        if (result > 0)
            written += result;
        else if (result < 0 && errno != EINTR)
            m_error = errno;
        else if (result == 0)
            m_error = EIO;
    }
    return written;
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

}  // namespace vpry
