// Records from outside the library (nibbles above 9, non-normalised mantissas, stray flag bits)
// may give any value, but every routine must return, touch only its own memory (the sanitizer
// build checks that) and give the same bytes for the same input. Replays stored inputs that drive
// the loops without a decimal exit condition (division, the logarithm's rows) and the byte tables
// at their edges, and every routine on records made of 0xFF bytes, which index the tables at their
// worst.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/records_dispatch.h"
#include "tests/support/vectors.h"

namespace {

std::vector<std::uint8_t> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expect_repeatable(const std::vector<std::uint8_t>& input, const std::string& what)
{
    const std::string first = records_dispatch::run(input.data(), input.size());
    const std::string second = records_dispatch::run(input.data(), input.size());
    EXPECT_EQ(first, second) << what;
}

TEST(ForeignRecords, FuzzerFindingsReturnAndRepeat)
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path("fuzz/records"))) {
        expect_repeatable(read_file(entry.path()), entry.path().filename().string());
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no fuzzer findings in the fixtures";
}

TEST(ForeignRecords, EveryRoutineOnRecordsOfAllOnes)
{
    const int routines = records_dispatch::unary_count + records_dispatch::binary_count + records_dispatch::other_count;
    // All 0xFF; a valid mantissa under a 0xFF exponent; a 0xFF mantissa under a small exponent.
    std::vector<std::vector<std::uint8_t>> patterns(3, std::vector<std::uint8_t>(66, 0xFF));
    for (int i = 4; i < 33; ++i) patterns[1][i] = patterns[1][i + 32] = 0x12;
    patterns[2][1] = patterns[2][33] = 0x00;
    patterns[2][2] = patterns[2][34] = 0x00;
    patterns[2][3] = patterns[2][35] = 0x01;
    for (int op = 0; op < routines; ++op) {
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            std::vector<std::uint8_t> input = patterns[p];
            input[0] = static_cast<std::uint8_t>(op);
            input[65] = 12;
            expect_repeatable(input, "routine " + std::to_string(op) + ", pattern " + std::to_string(p));
        }
    }
}

}  // namespace
