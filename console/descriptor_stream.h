// The program's standard input, output and error as stream buffers straight on their file
// descriptors: input read in blocks into a buffer of its own, output passed to write(2) as it
// comes, so that each piece of output the program writes whole reaches the descriptor in one call.
#pragma once

#include <streambuf>

// Reads `descriptor` in blocks into its own buffer. A read that fails (other than one interrupted
// by a signal) throws std::ios_base::failure, which a reading stream turns into badbit, as for a
// file stream.
class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

protected:
    int_type underflow() override;

private:
    int descriptor_;
    char buffer_[8192];
};

// Writes through to `descriptor` without a buffer: a piece goes out in one write call, repeated
// only for what a partial write leaves. A write that fails ends the piece short, which the writing
// stream turns into badbit.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int_type overflow(int_type c) override;

private:
    int descriptor_;
};
