// The stream buffers on file descriptors: an input longer than one block read whole, output kept
// until its stream is flushed and then written in one call, a failed read or write turned into a
// bad stream (the batch then says it could not read to the end).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "console/batch.h"
#include "console/descriptor_stream.h"
#include "console/exit_status.h"

namespace {

TEST(DescriptorStream, InputLongerThanABlockIsReadWhole)
{
    std::string text;
    for (int i = 0; text.size() < 30000; ++i) text += std::to_string(i) + (i % 7 ? " " : "\n");
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fflush(file);
    std::rewind(file);
    DescriptorInput buffer(fileno(file));
    std::istream in(&buffer);
    const std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(read, text);
    std::fclose(file);
}

// Nothing reaches the descriptor before the flush; then all of it does, in one write.
TEST(DescriptorStream, OutputIsKeptUntilItsStreamIsFlushed)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    char chunk[256];
    {
        DescriptorOutput buffer(ends[1]);
        std::ostream out(&buffer);
        out << "c[0] = ";
        out.put('c').write("[1] = ", 6);
        EXPECT_EQ(::read(ends[0], chunk, sizeof chunk), -1);  // nothing yet: EAGAIN
        out.flush();
        ASSERT_EQ(::read(ends[0], chunk, sizeof chunk), 14);
        EXPECT_EQ(std::string(chunk, 14), "c[0] = c[1] = ");
        out << "Number of roots: 1\n";  // written when the buffer goes
    }
    ASSERT_EQ(::read(ends[0], chunk, sizeof chunk), 19);
    EXPECT_EQ(std::string(chunk, 19), "Number of roots: 1\n");
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(DescriptorStream, AFailedReadMakesTheStreamBad)
{
    const int directory = ::open("/", O_RDONLY);  // read(2) fails on it with EISDIR
    ASSERT_GE(directory, 0);
    DescriptorInput buffer(directory);
    std::istream in(&buffer);
    std::ostringstream out, err;
    EXPECT_EQ(run_batch(in, out, err, OutputStyle{}, 1, nullptr), exit_unreadable_input);
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(err.str(), "polyroots: cannot read the batch to its end\n");
    ::close(directory);
}

TEST(DescriptorStream, AFailedWriteMakesTheStreamBad)
{
    const int full = ::open("/dev/full", O_WRONLY);  // write(2) fails on it with ENOSPC
    ASSERT_GE(full, 0);
    DescriptorOutput buffer(full);
    std::ostream out(&buffer);
    EXPECT_FALSE(write_whole(out, "Number of roots: 1\n"));
    ::close(full);

    const int null = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(null, 0);
    DescriptorOutput sink(null);
    std::ostream written(&sink);
    EXPECT_TRUE(write_whole(written, "Number of roots: 1\n"));
    ::close(null);
}

}  // namespace
