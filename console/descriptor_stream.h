// The program's standard input, output and error as stream buffers straight on their file
// descriptors: input read in blocks into a buffer of its own, output kept until its stream is
// flushed and then passed to write(2) whole, so that each flush is one write call.
#pragma once

#include <iosfwd>
#include <streambuf>
#include <string>

// Reads `descriptor` in blocks into its own buffer. Before a read that would wait for input (the
// descriptor has nothing ready), `before_wait`, when given, is flushed: what the program has
// written there (a prompt) is out before the program waits for its answer. A read that fails
// (other than one interrupted by a signal) throws std::ios_base::failure, which a reading stream
// turns into badbit, as for a file stream.
class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int descriptor, std::ostream* before_wait = nullptr)
        : descriptor_(descriptor), before_wait_(before_wait)
    {}

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::ostream* before_wait_;
    char buffer_[8192];
};

// Keeps what it is given until its stream is flushed (or the buffer is destroyed), then writes it
// to `descriptor` in one write call, repeated only for what a partial write leaves. A write that
// fails drops what was kept and fails the flush, which the stream turns into badbit.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
    ~DescriptorOutput() override { sync(); }

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;
    int sync() override;

private:
    int descriptor_;
    std::string kept_;
};
