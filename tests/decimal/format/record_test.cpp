#include "decimal/format/record.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "decimal/format/constants.h"
#include "tests/support/vectors.h"

namespace {

// The 66-character text form with the given sign, significant digits and exponent.
std::string form(char sign, const std::string& digits, int exponent)
{
    std::string t = bcd_empty_text;
    t[0] = sign;
    for (std::size_t j = 0; j < digits.size(); ++j) t[j == 0 ? 1 : j + 2] = digits[j];
    char e[8];
    std::snprintf(e, sizeof e, "%+05d", exponent);
    t.replace(61, 5, e);
    return t;
}

const std::string zero_text = bcd_empty_text;

std::string parse(const std::string& s)
{
    BcdText t;
    bcd_parse_text(s.data(), s.size(), &t);
    return t.chars;
}

struct TextCase {
    std::string input;
    std::string expected;
};

}  // namespace

TEST(FromString, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("parse.txt", "from_string")) {
        const std::string word = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(record_to_hex(num(word)), c.result) << "line " << c.line << ": " << word;
    }
}

TEST(ToText, ReferenceVectors)
{
    for (const VectorCase& c : load_vectors("text.txt", "to_text")) {
        const BcdReal r = record_from_hex(c.args.at(0));
        EXPECT_EQ(text_of(r), c.result) << "line " << c.line;
        // Packing the text gives the record back (these records carry no saturated/invalid bit).
        BcdText t;
        bcd_to_text(&r, &t);
        BcdReal back;
        bcd_from_text(&t, &back);
        EXPECT_EQ(record_to_hex(back), record_to_hex(r)) << "line " << c.line;
    }
}

TEST(ParseText, DigitsPointSignAndExponent)
{
    const std::string d58 = "1234567890123456789012345678901234567890123456789012345678";
    const TextCase cases[] = {
        // No significant digit: the empty form, whatever signs were read.
        {"0", zero_text},
        {"-0", zero_text},
        {"000.000", zero_text},
        {"", zero_text},
        {"+", zero_text},
        {"e7", zero_text},
        {"-e5", zero_text},
        {"-.", zero_text},
        {"123.45", form('+', "12345", 2)},
        {"-0.00123", form('-', "123", -3)},
        {"007", form('+', "7", 0)},
        {"-.5", form('-', "5", -1)},
        {"1.5e", form('+', "15", 0)},
        {"1e-5", form('+', "1", -5)},
        {"-5e-3", form('-', "5", -3)},
        {"1E+3", form('+', "1", 3)},
        {"100", form('+', "100", 2)},
        {".001", form('+', "1", -3)},
        {"000123", form('+', "123", 2)},
        // The last point counts; an earlier one still takes a position.
        {"1.2.3", form('+', "123", 2)},
        // A '-' anywhere before the 'e' makes the mantissa negative (and takes a position); '+' is
        // ignored.
        {"5-", form('-', "5", 1)},
        {"+-+7", form('-', "7", 0)},
        {"2e-1", form('+', "2", -1)},
        // Characters outside the alphabet take a position and are otherwise ignored.
        {"1x2", form('+', "12", 2)},
        {"1,5", form('+', "15", 2)},
        {"12abc", form('+', "12", 4)},
        // Exactly 58 digits fill the mantissa; more are dropped but keep their places.
        {d58, form('+', d58, 57)},
        {d58 + "9", form('+', d58, 58)},
        {std::string("-") + std::string(70, '7'), form('-', std::string(58, '7'), 69)},
        {std::string("0.") + std::string(70, '0') + d58 + "999", form('+', d58, -71)},
        // The exponent field is read as atol reads it.
        {"1e+5", form('+', "1", 5)},
        {"1e--5", form('+', "1", 0)},
        {"1e+-5", form('+', "1", 0)},
        {"1e5.5", form('+', "1", 5)},
        {"1e 5", form('+', "1", 5)},
        {"1e5e3", form('+', "1", 5)},
        {"1ex5", form('+', "1", 0)},
        {"2.5e-", form('+', "25", 0)},
        {"1e00000000000005", form('+', "1", 5)},
        {"1e-0000000000000000000000003", form('+', "1", -3)},
        // The exponent is clamped, never flushed, and read with saturation.
        {"9e99999", form('+', "9", 9999)},
        {"9e-99999", form('+', "9", -9999)},
        {"1e-10000", form('+', "1", -9999)},
        {"1e10000", form('+', "1", 9999)},
        {"1e99999999999999999999", form('+', "1", 9999)},
        {"-1e-999999999999999999999999999999999", form('-', "1", -9999)},
        {"123e9998", form('+', "123", 9999)},
        {"0.00123e-9997", form('+', "123", -9999)},
        // Long words keep their magnitude and still honour the exponent field.
        {std::string(100, '1') + "e-5", form('+', std::string(58, '1'), 94)},
        {std::string("0.") + std::string(100, '0') + "1e105", form('+', "1", 4)},
    };
    for (const TextCase& c : cases) EXPECT_EQ(parse(c.input), c.expected) << "input \"" << c.input << '"';
}

TEST(ParseText, ReadsExactlyTheGivenLength)
{
    BcdText t;
    bcd_parse_text("12345", 3, &t);
    EXPECT_STREQ(t.chars, form('+', "123", 2).c_str());
    bcd_parse_text("1e25", 3, &t);
    EXPECT_STREQ(t.chars, form('+', "1", 2).c_str());
    // A NUL inside the length is one more ignored character.
    EXPECT_EQ(parse(std::string("1\0"
                                "5",
                                3)),
              form('+', "15", 2));
    EXPECT_EQ(parse(std::string("1e\0"
                                "5",
                                4)),
              form('+', "1", 0));
}

TEST(ParseText, WordsOfAnyLengthKeepMagnitudeAndExponent)
{
    // A million leading zeros after the point, balanced by the exponent field.
    const std::string tiny = std::string("0.") + std::string(1'000'000, '0') + "123e1000005";
    EXPECT_EQ(parse(tiny), form('+', "123", 4));
    // A million digits, the surplus dropped, brought back down by the exponent.
    const std::string huge = std::string(1'000'000, '3') + "e-999995";
    EXPECT_EQ(parse(huge), form('+', std::string(58, '3'), 4));
    // An exponent field of a million digits saturates instead of overflowing.
    EXPECT_EQ(parse(std::string("-4e-") + std::string(1'000'000, '9')), form('-', "4", -9999));
}

TEST(TextScanner, FeedsCharacterByCharacter)
{
    // The prefix rule ends at the first character outside the alphabet; feeding on is harmless.
    BcdTextScanner prefix(BcdTextScanner::Rule::number_prefix);
    const std::string word = "-12.5e2x9e9";
    bool accepting = true;
    std::size_t fed = 0;
    for (char c : word) {
        if (!prefix.feed(c)) accepting = false;
        if (accepting) ++fed;
    }
    EXPECT_EQ(fed, std::string("-12.5e2").size());
    BcdText t;
    prefix.finish(&t);
    EXPECT_STREQ(t.chars, form('-', "125", 3).c_str());

    // finish() leaves the scanner as it was: the next characters still count.
    BcdTextScanner whole;
    for (char c : std::string("4.")) whole.feed(c);
    whole.finish(&t);
    EXPECT_STREQ(t.chars, form('+', "4", 0).c_str());
    for (char c : std::string("25e1")) whole.feed(c);
    whole.finish(&t);
    EXPECT_STREQ(t.chars, form('+', "425", 1).c_str());
    // Once the exponent field has ended nothing more is taken.
    EXPECT_FALSE(whole.feed(';'));
    EXPECT_FALSE(whole.feed('7'));
    whole.finish(&t);
    EXPECT_STREQ(t.chars, form('+', "425", 1).c_str());
}

TEST(FromString, PrefixRule)
{
    const TextCase cases[] = {
        {"12abc", form('+', "12", 1)},  {"abc", zero_text},
        {"1,5", form('+', "1", 0)},     {"1e 5", form('+', "1", 0)},
        {"3.5\n7", form('+', "35", 0)}, {"-2.5e+3;", form('-', "25", 3)},
    };
    for (const TextCase& c : cases) EXPECT_EQ(text_of(num(c.input)), c.expected) << c.input;
    // Every form of zero packs to the canonical 32 zero bytes.
    for (const char* z : {"0", "-0", "000.000", "", "+", "e7"})
        EXPECT_EQ(record_to_hex(num(z)), std::string(64, '0')) << z;
}

TEST(FromText, PacksSignsAndDigitsWithoutReadingThePointOrE)
{
    const std::string t = form('-', "123456789", -1234);
    BcdText text;
    std::memcpy(text.chars, t.c_str(), sizeof text.chars);
    BcdReal r;
    bcd_from_text(&text, &r);
    EXPECT_EQ(record_to_hex(r), "c012341234567890000000000000000000000000000000000000000000000000");
    // Positions 2 and 60 are not read.
    text.chars[2] = 'x';
    text.chars[60] = '?';
    BcdReal same;
    bcd_from_text(&text, &same);
    EXPECT_EQ(record_to_hex(same), record_to_hex(r));
}

TEST(ToText, FlagsThatDoNotSurviveText)
{
    // The largest constants show 58 nines and +9999 with no mark of `saturated`.
    EXPECT_EQ(text_of(bcd_const_max), form('+', std::string(58, '9'), 9999));
    EXPECT_EQ(text_of(bcd_const_neg_max), form('-', std::string(58, '9'), 9999));
    BcdText t;
    bcd_to_text(&bcd_const_neg_max, &t);
    BcdReal back;
    bcd_from_text(&t, &back);
    EXPECT_EQ(back.flags, bcd_flag_sign);
    BcdReal invalid = num("2.5");
    invalid.flags |= bcd_flag_invalid;
    EXPECT_EQ(text_of(invalid), form('+', "25", 0));
}

TEST(FromDouble, ThroughSixDigitText)
{
    struct Case {
        double value;
        std::string expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2.0, form('+', "2", 0)},
        {1e-50, form('+', "1", -50)},
        {3.14159265358979, form('+', "314159", 0)},
        {0.1, form('+', "1", -1)},
        {0.005, form('+', "5", -3)},
        {1.0 / 3, form('+', "333333", -1)},
        {1234567, form('+', "123457", 6)},
        {123456, form('+', "123456", 5)},
        {-2.5e-5, form('-', "25", -5)},
        {1e300, form('+', "1", 300)},
        {std::numeric_limits<double>::max(), form('+', "179769", 308)},
        {std::numeric_limits<double>::denorm_min(), form('+', "494066", -324)},
        {0.0, zero_text},
        {-0.0, zero_text},
        {inf, zero_text},
        {-inf, zero_text},
        {std::numeric_limits<double>::quiet_NaN(), zero_text},
    };
    for (const Case& c : cases) {
        BcdReal r;
        bcd_from_double(&c.value, &r);
        EXPECT_EQ(text_of(r), c.expected) << c.value;
    }
}

TEST(ToDouble, ReadsTheFullText)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string input;
        double expected;
    };
    const Case cases[] = {
        {"1.5", 1.5},
        {"0.1", 0.1},
        {"-1e-50", -1e-50},
        {"0", 0.0},
        // All 58 digits reach the conversion: 0.66...6 (58 sixes) is the double nearest 2/3.
        {std::string("0.") + std::string(58, '6'), 2.0 / 3.0},
        {"9.99e9999", inf},
        {"-9.99e9999", -inf},
        {"1e-9999", 0.0},
    };
    for (const Case& c : cases) {
        const BcdReal r = num(c.input);
        EXPECT_EQ(bcd_to_double(&r), c.expected) << c.input;
    }
}

TEST(ReadWord, FromAStream)
{
    std::istringstream in("  12abc \t3.5\n-7e2");
    BcdText t;
    // The whole word is scanned: "abc" takes three positions.
    ASSERT_TRUE(bcd_read_word(in, &t));
    EXPECT_STREQ(t.chars, form('+', "12", 4).c_str());
    EXPECT_EQ(in.peek(), ' ');  // the white space after the word stays in the stream
    ASSERT_TRUE(bcd_read_word(in, &t));
    EXPECT_STREQ(t.chars, form('+', "35", 0).c_str());
    BcdReal r;
    ASSERT_TRUE(bcd_read(in, &r));
    EXPECT_EQ(text_of(r), form('-', "7", 2));
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());

    r = num("5");
    EXPECT_FALSE(bcd_read(in, &r));
    EXPECT_EQ(record_to_hex(r), std::string(64, '0'));
    EXPECT_TRUE(in.fail());

    std::istringstream blank(" \n\t ");
    std::strcpy(t.chars, "junk");
    EXPECT_FALSE(bcd_read_word(blank, &t));
    EXPECT_STREQ(t.chars, bcd_empty_text);
}

TEST(ReadWord, LongWordFromAStream)
{
    std::istringstream in(std::string(2'000'000, '8') + "e-1999990 next");
    BcdText t;
    ASSERT_TRUE(bcd_read_word(in, &t));
    EXPECT_STREQ(t.chars, form('+', std::string(58, '8'), 9).c_str());
    ASSERT_TRUE(bcd_read_word(in, &t));
    EXPECT_STREQ(t.chars, zero_text.c_str());  // "next" holds one 'e' and no digit
}

TEST(ReadWord, FromStandardInput)
{
    char path[] = "/tmp/bcd_read_word_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* file = fdopen(fd, "w");
    std::fputs("  4.5e1 x\n", file);
    std::fclose(file);
    ASSERT_NE(std::freopen(path, "r", stdin), nullptr);
    BcdReal r;
    ASSERT_TRUE(bcd_read(&r));
    EXPECT_EQ(text_of(r), form('+', "45", 1));
    EXPECT_EQ(std::getc(stdin), ' ');  // the delimiter was put back
    BcdText t;
    ASSERT_TRUE(bcd_read_word(&t));
    EXPECT_STREQ(t.chars, zero_text.c_str());
    std::strcpy(t.chars, "junk");
    EXPECT_FALSE(bcd_read_word(&t));
    EXPECT_STREQ(t.chars, zero_text.c_str());
    std::remove(path);
}

TEST(Copy, CopiesAllBytes)
{
    BcdReal src = bcd_const_neg_max;
    src.flags |= bcd_flag_invalid;
    BcdReal dst = num("1");
    bcd_copy(&src, &dst);
    EXPECT_EQ(std::memcmp(&src, &dst, sizeof src), 0);
    bcd_copy(&dst, &dst);
    EXPECT_EQ(std::memcmp(&src, &dst, sizeof src), 0);
}
