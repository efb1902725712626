// Stream buffers on file descriptors, with the read and write loops that retry interrupted calls.
#include "console/descriptor_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ios>
#include <ostream>
#include <system_error>

namespace {

// Whether a read of `descriptor` returns at once: data, the end of input or an error is ready.
bool ready(int descriptor)
{
    pollfd query{descriptor, POLLIN, 0};
    return ::poll(&query, 1, 0) > 0;
}

}  // namespace

DescriptorInput::int_type DescriptorInput::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (before_wait_ && !ready(descriptor_)) before_wait_->flush();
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
    kept_.append(text, static_cast<std::size_t>(count));
    return count;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) kept_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
}

int DescriptorOutput::sync()
{
    std::size_t written = 0;
    while (written < kept_.size()) {
        const ssize_t n = ::write(descriptor_, kept_.data() + written, kept_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool whole = written == kept_.size();
    kept_.clear();
    return whole ? 0 : -1;
}
