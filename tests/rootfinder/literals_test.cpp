// The root finder's constant records against the records their doubles give through "%lg".
#include "rootfinder/literals.h"

#include <gtest/gtest.h>

#include "decimal/bcd.h"
#include "rootfinder/shift_start.h"

#include "tests/support/vectors.h"

namespace {

BcdReal through_text(double d)
{
    BcdReal r;
    bcd_from_double(&d, &r);
    return r;
}

TEST(RootFinderLiterals, AreTheRecordsOfTheirDoubles)
{
    using namespace rf_literal;
    const struct {
        const BcdReal& record;
        double value;
    } cases[] = {
        {zero, 0.0},     {one, 1.0},   {two, 2.0},        {minus_two, -2.0},        {four, 4.0},
        {five, 5.0},     {ten, 10.0},  {twenty, 20.0},    {hundred, 100.0},         {half, 0.5},
        {quarter, 0.25}, {tenth, 0.1}, {hundredth, 0.01}, {two_thousandths, 0.005}, {thousandth, 0.001},
        {eta, 1e-50},    {huge, 1e99}, {tiny, 1e-99},
    };
    for (const auto& c : cases) EXPECT_EQ(record_to_hex(c.record), record_to_hex(through_text(c.value))) << c.value;
}

// The shift start records against the routines that make them: the square root of a half, and
// the cosine and sine of 94 degrees (the record of the double 94) turned into radians by one
// multiplication.
TEST(RootFinderLiterals, ShiftStartIsWhatTheRoutinesGive)
{
    BcdReal angle = through_text(94.0);
    angle *= bcd_const_deg_to_rad;
    EXPECT_EQ(record_to_hex(rf_shift_start::coordinate), record_to_hex(sqrt(bcd_const_half)));
    EXPECT_EQ(record_to_hex(rf_shift_start::rotation_cos), record_to_hex(cos(angle)));
    EXPECT_EQ(record_to_hex(rf_shift_start::rotation_sin), record_to_hex(sin(angle)));
}

// The compile-time reader on the shapes it accepts: points, leading zeros, exponents, signs and
// more digits than a double holds.
TEST(RootFinderLiterals, CompileTimeReaderMatchesTheNumberScan)
{
    static constexpr BcdReal records[] = {
        bcd_literal("0"),
        bcd_literal("-0.000"),
        bcd_literal("007.50"),
        bcd_literal("-0.00125e+3"),
        bcd_literal("12345E-10"),
        bcd_literal("9.5e9999"),
        bcd_literal("1e-9999"),
        bcd_literal(".5"),
        bcd_literal("3.141592653589793238462643383279502884197169399375105820974"),
    };
    const char* texts[] = {"0",           "-0.000",    "007.50",
                           "-0.00125e+3", "12345E-10", "9.5e9999",
                           "1e-9999",     ".5",        "3.141592653589793238462643383279502884197169399375105820974"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        BcdReal scanned;
        bcd_from_string(texts[i], &scanned);
        EXPECT_EQ(record_to_hex(records[i]), record_to_hex(scanned)) << texts[i];
    }
}

}  // namespace
