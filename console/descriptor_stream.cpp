// Stream buffers on file descriptors, with the read and write loops that retry interrupted calls.
#include "console/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>
#include <ios>
#include <system_error>

DescriptorInput::int_type DescriptorInput::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t n;
    do {
        n = ::read(descriptor_, buffer_, sizeof buffer_);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw std::ios_base::failure("cannot read the input", std::error_code(errno, std::generic_category()));
    if (n == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count)
{
    std::streamsize written = 0;
    while (written < count) {
        const ssize_t n = ::write(descriptor_, text + written, static_cast<std::size_t>(count - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += n;
    }
    return written;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}
