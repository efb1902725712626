// The tables of the elementary functions: the odd reciprocals, the fixed-point tables of
// arctan(10^-k) and ln(1 + 10^-k), and the halving table.
#include "decimal/functions/function_tables.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/vectors.h"

namespace {

// The 64 digits of a fixed-point table entry.
std::string entry_digits(const std::uint8_t (&entry)[32])
{
    std::string s;
    for (std::uint8_t byte : entry) {
        s += static_cast<char>('0' + (byte >> 4));
        s += static_cast<char>('0' + (byte & 15));
    }
    return s;
}

// A digit 1 at position k of 64, zeros elsewhere.
std::string single_one(int k)
{
    std::string s(64, '0');
    s[k] = '1';
    return s;
}

// 1/d to 58 significant digits by long division, rounded half-up or truncated.
std::string reciprocal_text(int d, bool truncate)
{
    int remainder = 1;
    int exponent = 0;
    while (remainder < d) {
        remainder *= 10;
        --exponent;
    }
    std::string digits;
    for (int i = 0; i < 59; ++i) {
        digits += static_cast<char>('0' + remainder / d);
        remainder = remainder % d * 10;
    }
    const bool up = !truncate && digits[58] >= '5';
    digits.pop_back();
    for (int i = 57; up && i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';  // never reaches d0 for these divisors
    }
    std::string t = bcd_empty_text;
    for (int j = 0; j < 58; ++j) t[j == 0 ? 1 : j + 2] = digits[j];
    t[61] = exponent < 0 ? '-' : '+';
    t[65] = static_cast<char>('0' + (exponent < 0 ? -exponent : exponent));
    return t;
}

}  // namespace

TEST(FunctionTables, OddReciprocals)
{
    for (int k = 0; k < 20; ++k) {
        const int d = 2 * k + 1;
        const bool truncated = d == 7 || d == 15;
        EXPECT_EQ(text_of(bcd_odd_reciprocals[k]), reciprocal_text(d, truncated)) << "1/" << d;
    }
    // The two truncated entries end below their rounded values.
    EXPECT_EQ(text_of(bcd_odd_reciprocals[3]).substr(57, 3), "428");
    EXPECT_EQ(text_of(bcd_odd_reciprocals[7]).substr(57, 3), "666");
}

TEST(FunctionTables, FixedPointTables)
{
    // Units digit first, then 63 fraction digits; entries from 21 on are exactly 10^-k.
    EXPECT_EQ(entry_digits(bcd_atan_table[0]), "0785398163397448309615660845819875721049292349843776455243736148");
    EXPECT_EQ(entry_digits(bcd_atan_table[1]).substr(0, 10), "0099668652");
    EXPECT_EQ(entry_digits(bcd_atan_table[2]), "0009999666686665238206340116209279548561369352544376639627939418");
    EXPECT_EQ(entry_digits(bcd_atan_table[20]), "0000000000000000000009999999999999999999999999999999999999999667");
    for (int k = 21; k < bcd_atan_entries; ++k) EXPECT_EQ(entry_digits(bcd_atan_table[k]), single_one(k)) << k;

    // Digits weigh 10^-1 ... 10^-64; entries from 32 on are exactly 10^-k.
    EXPECT_EQ(entry_digits(bcd_ln1p_table[0]).substr(0, 10), "6931471805");
    EXPECT_EQ(entry_digits(bcd_ln1p_table[1]).substr(0, 10), "0953101798");
    EXPECT_EQ(entry_digits(bcd_ln1p_table[2]), "0099503308531680828482153575442607416886796099400587978646095598");
    EXPECT_EQ(entry_digits(bcd_ln1p_table[31]), "0000000000000000000000000000000999999999999999999999999999999950");
    for (int k = 32; k < bcd_ln1p_entries; ++k) EXPECT_EQ(entry_digits(bcd_ln1p_table[k]), single_one(k - 1)) << k;
}

TEST(FunctionTables, HalvingTable)
{
    EXPECT_EQ(bcd_halve_table[0x0C], 0x09);
    EXPECT_EQ(bcd_halve_table[0xC4], 0x94);
    auto halve = [](int v) { return v <= 7 ? v : v - 3; };
    for (int x = 0; x < 208; ++x) {
        const int high = x >> 4, low = x & 15;
        EXPECT_EQ(bcd_halve_table[x], low > 12 ? 0 : halve(high) << 4 | halve(low)) << x;
    }
}
