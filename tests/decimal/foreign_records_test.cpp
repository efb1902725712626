// Records from outside the library (nibbles above 9, non-normalised mantissas, stray flag bits)
// and what every routine keeps for them: it returns, touches only its own memory (the sanitizer
// build checks that), and makes no record worse than its operands (records_dispatch's
// unsound_output). Replays the stored inputs that drive the loops without a decimal exit
// condition (division, the logarithm's rows) and the byte tables at their edges, every routine on
// records made of 0xFF bytes, which index the tables at their worst, and every routine on random
// foreign and random well-formed operands from fixed seeds.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/records_dispatch.h"
#include "tests/support/files.h"
#include "tests/support/vectors.h"

namespace {

namespace rd = records_dispatch;

void expect_sound(const std::vector<std::uint8_t>& input, const std::string& what)
{
    const std::string output = rd::run(input.data(), input.size());
    EXPECT_EQ(rd::unsound_output(input.data(), input.size(), output), "") << what;
}

// An input for routine `op` whose two records come from `record`.
template <typename MakeRecord>
std::vector<std::uint8_t> input_for(int op, std::mt19937_64& random, MakeRecord record)
{
    std::vector<std::uint8_t> input(66);
    input[0] = static_cast<std::uint8_t>(op);
    for (int base : {1, 33}) {
        const std::vector<std::uint8_t> bytes = record(random);
        std::copy(bytes.begin(), bytes.end(), input.begin() + base);
    }
    input[65] = static_cast<std::uint8_t>(random() % 70);
    return input;
}

// 32 random bytes.
std::vector<std::uint8_t> foreign_record(std::mt19937_64& random)
{
    std::vector<std::uint8_t> bytes(32);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// A record within the contract: zero (all bytes zero) one time in sixteen, otherwise either sign,
// an exponent of either sign and any four digits (small ones more often), 58 digits of which the
// first is not zero, and one time in eight the saturated or the invalid flag.
std::vector<std::uint8_t> well_formed_record(std::mt19937_64& random)
{
    std::vector<std::uint8_t> bytes(32, 0);
    if (random() % 16 == 0) return bytes;
    const auto digit = [&random] { return static_cast<std::uint8_t>(random() % 10); };
    bytes[0] = static_cast<std::uint8_t>((random() % 2 ? bcd_flag_sign : 0) | (random() % 2 ? bcd_flag_exp_sign : 0));
    if (random() % 8 == 0) bytes[0] |= random() % 2 ? bcd_flag_saturated : bcd_flag_invalid;
    const int exponent = static_cast<int>(random() % 2 ? random() % 10000 : random() % 100);
    bytes[1] = static_cast<std::uint8_t>((exponent / 1000) << 4 | (exponent / 100 % 10));
    bytes[2] = static_cast<std::uint8_t>((exponent / 10 % 10) << 4 | (exponent % 10));
    for (int i = 3; i < 32; ++i) bytes[i] = static_cast<std::uint8_t>(digit() << 4 | digit());
    if (bytes[3] >> 4 == 0) bytes[3] |= 0x10;
    return bytes;
}

TEST(ForeignRecords, FuzzerFindingsReturnSound)
{
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_path("fuzz/records"))) {
        const std::string bytes = read_file(entry.path());
        expect_sound({bytes.begin(), bytes.end()}, entry.path().filename().string());
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no fuzzer findings in the fixtures";
}

TEST(ForeignRecords, EveryRoutineOnRecordsOfAllOnes)
{
    // All 0xFF; a valid mantissa under a 0xFF exponent; a 0xFF mantissa under a small exponent.
    std::vector<std::vector<std::uint8_t>> patterns(3, std::vector<std::uint8_t>(66, 0xFF));
    for (int i = 4; i < 33; ++i) patterns[1][i] = patterns[1][i + 32] = 0x12;
    patterns[2][1] = patterns[2][33] = 0x00;
    patterns[2][2] = patterns[2][34] = 0x00;
    patterns[2][3] = patterns[2][35] = 0x01;
    for (int op = 0; op < rd::routine_count; ++op) {
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            std::vector<std::uint8_t> input = patterns[p];
            input[0] = static_cast<std::uint8_t>(op);
            input[65] = 12;
            expect_sound(input, "routine " + std::to_string(op) + ", pattern " + std::to_string(p));
        }
    }
}

TEST(ForeignRecords, EveryRoutineOnRandomOperands)
{
    std::mt19937_64 random(15);
    for (int op = 0; op < rd::routine_count; ++op) {
        for (int i = 0; i < 300; ++i) {
            const std::string what = "routine " + std::to_string(op) + ", case " + std::to_string(i);
            expect_sound(input_for(op, random, foreign_record), what + " (foreign)");
            expect_sound(input_for(op, random, well_formed_record), what + " (well-formed)");
        }
    }
}

// The checker itself: a copy passes a foreign record through, an addition of well-formed
// operands may not give one.
TEST(ForeignRecords, UnsoundOutputNamesWhatIsBroken)
{
    std::vector<std::uint8_t> input(66, 0);
    input[0] = 0;     // bcd_neg
    input[1] = 0x01;  // a stray flag bit on a
    input[4] = 0x10;
    const std::string negated = rd::run(input.data(), input.size());
    EXPECT_EQ(rd::unsound_output(input.data(), input.size(), negated), "");
    input[1] = 0;
    EXPECT_NE(rd::unsound_output(input.data(), input.size(), negated), "");
    EXPECT_NE(rd::unsound_output(input.data(), input.size(), std::string(32, '\xAA')), "");
    EXPECT_EQ(rd::unsound_output(input.data(), input.size(), std::string(64, '\0')), "");
}

}  // namespace
