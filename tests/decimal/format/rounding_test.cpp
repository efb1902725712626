/*
 * Checks rounding of 58-digit decimal records and the two text forms built on a digit count. Small
 * wrappers turn the out-parameter calls into values, so that a test can compare a whole result in
 * one expression. Records are compared as hex, which covers flags and exponent as well as digits.
 * Stored vectors come first for each operation, followed by hand-picked cases for carries,
 * out-of-range counts, the exponent limit and saturated values.
 */
#include "decimal/format/rounding.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "decimal/format/constants.h"
#include "tests/support/vectors.h"

namespace {

BcdReal rounded(const BcdReal& x, int n)
{
    // Left uninitialised, so the comparisons depend on bcd_round writing the whole record, even
    // where the value does not change.
    BcdReal r;
    bcd_round(&x, n, &r);
    return r;
}

std::string short_text(const BcdReal& x, int n)
{
    BcdText t;
    bcd_to_short_text(&x, n, &t);
    return t.chars;
}

std::string fixed_text(const BcdReal& x, int a)
{
    BcdText t;
    // The filler makes a position that is left unwritten before the terminator show up as '#' in
    // the compared string.
    std::memset(t.chars, '#', sizeof t.chars);
    bcd_to_fixed_text(&x, a, &t);
    return t.chars;
}

const std::string nines(58, '9');

}  // namespace

TEST(Round, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("round.txt", "round")) {
        const BcdReal x = record_from_hex(c.args.at(0));
        EXPECT_EQ(record_to_hex(rounded(x, std::stoi(c.args.at(1)))), c.result) << "line " << c.line;
    }
}

TEST(ShortText, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("round.txt", "to_short_text"))
        EXPECT_EQ(short_text(record_from_hex(c.args.at(0)), std::stoi(c.args.at(1))), c.result) << "line " << c.line;
}

TEST(FixedText, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("round.txt", "to_fixed_text"))
        EXPECT_EQ(fixed_text(record_from_hex(c.args.at(0)), std::stoi(c.args.at(1))), c.result) << "line " << c.line;
}

TEST(Round, HalfUpInMagnitudeWithCarries)
{
    struct Case {
        std::string input;
        int n;
        std::string expected;
    };
    // The first dropped digit decides: 9.995 to 3 digits drops a 5 and carries through both nines
    // to 10.0, while 9.994999 drops a 4 first and stays 9.99.
    const Case cases[] = {
        {"9.995", 3, "10"},
        {"9.994999", 3, "9.99"},
        {"2.5", 1, "3"},
        {"-2.5", 1, "-3"},
        {"2.4999", 1, "2"},
        {"-0.000123456", 4, "-0.0001235"},
        {"123456789", 2, "120000000"},
        {"0", 5, "0"},
        // A carry out of d0 with a negative exponent: the magnitude shrinks, reaching +0000.
        {"0.996", 2, "1"},
        {"-9.96e-5", 2, "-1e-4"},
        {"9.5e-9999", 1, "1e-9998"},
        {"9.9e9998", 1, "1e9999"},
        // Out-of-range counts are taken into 1 ... 58.
        {"4.6", 0, "5"},
        {"4.6", -7, "5"},
        {"4.6", INT_MIN, "5"},
    };
    for (const Case& c : cases) {
        const BcdReal r = rounded(num(c.input), c.n);
        EXPECT_EQ(record_to_hex(r), record_to_hex(num(c.expected))) << c.input << " to " << c.n;
    }
}

TEST(Round, FiftyEightOrMoreDigitsLeaveTheValueUnchanged)
{
    BcdReal odd = num("-" + nines + "e-77");
    // An extra flag shows that the unchanged result includes the flags, not only the digits.
    odd.flags |= bcd_flag_invalid;
    for (const BcdReal& x : {num("1.234567890123456789012345678901234567890123456789012345678e-3"),
                             num(nines + "e9999"), odd, bcd_const_pi})
        for (int n : {58, 59, 1000, INT_MAX}) EXPECT_EQ(record_to_hex(rounded(x, n)), record_to_hex(x)) << n;
}

TEST(Round, ExponentCarryAtTheTopAndSaturatedValues)
{
    // 9.99...9E+9999 without `saturated`: the carry cannot raise the exponent, so the result is
    // the same 58 nines, with only the sign bit in the flags.
    const BcdReal top = num(nines + "e9999");
    const BcdReal r = rounded(top, 3);
    // The hex text is two digits of flags, four of exponent, then the 58 mantissa digits, the
    // first two of which are written here with the exponent.
    EXPECT_EQ(record_to_hex(r), "00999999" + std::string(56, '9'));
    BcdReal negative_top = top;
    negative_top.flags = bcd_flag_sign | bcd_flag_invalid;
    // The invalid flag set above is gone and only the sign, 80, remains; the saturated records
    // below keep theirs.
    EXPECT_EQ(record_to_hex(rounded(negative_top, 3)), "80999999" + std::string(56, '9'));

    // Saturated values pass unchanged, flags and all.
    for (const BcdReal* x : {&bcd_const_max, &bcd_const_neg_max})
        EXPECT_EQ(record_to_hex(rounded(*x, 3)), record_to_hex(*x));
    BcdReal division_by_zero = bcd_const_max;
    division_by_zero.flags |= bcd_flag_invalid;
    EXPECT_EQ(record_to_hex(rounded(division_by_zero, 1)), record_to_hex(division_by_zero));
}

TEST(Round, KeepsFlagsAndMayWriteItsOperand)
{
    BcdReal x = num("-1.2345e-6");
    x.flags |= bcd_flag_invalid;
    // Source and destination are the same record, so the operand must not be needed after its
    // bytes are overwritten.
    bcd_round(&x, 3, &x);
    EXPECT_EQ(record_to_hex(x), "c20006123" + std::string(55, '0'));
    EXPECT_EQ(x.flags, bcd_flag_sign | bcd_flag_exp_sign | bcd_flag_invalid);
}

TEST(ShortText, DigitCountsAndLength)
{
    EXPECT_EQ(short_text(num("4.9"), 1), "+5.E+0000");
    // The carry goes into the exponent and the mantissa still shows three digits, 1.00.
    EXPECT_EQ(short_text(num("9.995"), 3), "+1.00E+0001");
    EXPECT_EQ(short_text(num("-0.000123456"), 4), "-1.235E-0004");
    EXPECT_EQ(short_text(bcd_const_neg_max, 3), "-9.99E+9999");
    EXPECT_EQ(short_text(bcd_const_pi, 58), text_of(bcd_const_pi));
    // Counts outside 1 ... 58 give the text of the nearest count.
    EXPECT_EQ(short_text(num("4.9"), 0), "+5.E+0000");
    EXPECT_EQ(short_text(num("4.9"), -3), "+5.E+0000");
    EXPECT_EQ(short_text(bcd_const_pi, 59), text_of(bcd_const_pi));
    EXPECT_EQ(short_text(bcd_const_pi, INT_MAX), text_of(bcd_const_pi));
    // Besides the n digits there are eight characters: sign, point, E, exponent sign and four
    // exponent digits. The point stays even for n = 1.
    for (int n = 1; n <= 58; ++n) EXPECT_EQ(short_text(bcd_const_e, n).size(), static_cast<std::size_t>(n + 8)) << n;
}

TEST(FixedText, FractionDigitsAndFallbackToFullText)
{
    struct Case {
        std::string input;
        int a;
        std::string expected;  // empty: the full text form of the input
    };
    // The digits to show number exponent + 1 + a, counted before rounding: 0.996 with a = 2 has -1
    // + 1 + 2 = 2 and is shown, 0.001 has 0 and falls back. 1e55 with 2 gives exactly 58, 1e56
    // gives 59.
    const Case cases[] = {
        {"1234.567", 2, "+1234.57"},
        {"0.5", 2, "+0.50"},
        {"9.996", 2, "+10.00"},
        {"1234.567", 0, "+1235"},
        {"-0.004567", 4, "-0.0046"},
        {"0.996", 2, "+1.00"},
        {"0", 2, "+0.00"},
        {"-99.5", 0, "-100"},
        {"1e55", 2, "+1" + std::string(55, '0') + ".00"},
        {"9." + std::string(57, '9') + "e55", 1, "+1" + std::string(56, '0') + ".0"},
        {"1e57", 0, "+1" + std::string(57, '0')},
        // Fewer than two or more than 58 digits to show: the full text.
        {"0.001", 2, ""},
        {"0.004", 1, ""},
        {"5", 0, ""},
        {"1e56", 2, ""},
        {"1e58", 0, ""},
        // The largest fraction count that fits the 66 characters, and one more.
        {"1.234e-60", 63, "+0." + std::string(59, '0') + "1234"},
        {"1.234e-60", 64, ""},
        // Negative and huge counts: the full text.
        {"12345", -2, ""},
        {"0.5", -1, ""},
        {"0.5", INT_MAX, ""},
        {"1e-5", INT_MIN, ""},
    };
    for (const Case& c : cases) {
        const BcdReal x = num(c.input);
        const std::string expected = c.expected.empty() ? text_of(x) : c.expected;
        EXPECT_EQ(fixed_text(x, c.a), expected) << c.input << " with " << c.a;
    }
    // With exponent 9999 the digit count is far above 58, so the saturated maximum also takes the
    // full text.
    EXPECT_EQ(fixed_text(bcd_const_max, 2), text_of(bcd_const_max));
}
