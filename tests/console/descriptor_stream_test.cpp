// The stream buffers on file descriptors: an input longer than one block read whole, a failed
// read or write turned into a bad stream (the batch then says it could not read to the end).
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
