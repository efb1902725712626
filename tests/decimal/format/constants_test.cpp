#include "decimal/format/constants.h"

#include <cstring>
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

TEST(Constants, NamedValuesToFiftyEightDigits)
{
    // Reference texts from 120-digit arithmetic, rounded half-up to 58 digits.
    struct Case {
        const BcdReal* constant;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {&bcd_const_zero, "zero", "+0.000000000000000000000000000000000000000000000000000000000E+0000"},
        {&bcd_const_one, "one", "+1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {&bcd_const_minus_one, "minus_one", "-1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {&bcd_const_two, "two", "+2.000000000000000000000000000000000000000000000000000000000E+0000"},
        {&bcd_const_half, "half", "+5.000000000000000000000000000000000000000000000000000000000E-0001"},
        {&bcd_const_max_e999, "max_e999", "+9.999999999999999999999999999999999999999999999999999999999E+0999"},
        {&bcd_const_sqrt2, "sqrt2", "+1.414213562373095048801688724209698078569671875376948073177E+0000"},
        {&bcd_const_pi, "pi", "+3.141592653589793238462643383279502884197169399375105820975E+0000"},
        {&bcd_const_two_pi, "two_pi", "+6.283185307179586476925286766559005768394338798750211641950E+0000"},
        {&bcd_const_half_pi, "half_pi", "+1.570796326794896619231321691639751442098584699687552910487E+0000"},
        {&bcd_const_quarter_pi, "quarter_pi", "+7.853981633974483096156608458198757210492923498437764552437E-0001"},
        {&bcd_const_two_over_pi, "two_over_pi", "+6.366197723675813430755350534900574481378385829618257949907E-0001"},
        {&bcd_const_deg_to_rad, "deg_to_rad", "+1.745329251994329576923690768488612713442871888541725456097E-0002"},
        {&bcd_const_rad_to_deg, "rad_to_deg", "+5.729577951308232087679815481410517033240547246656432154916E+0001"},
        {&bcd_const_e, "e", "+2.718281828459045235360287471352662497757247093699959574967E+0000"},
        {&bcd_const_ln2, "ln2", "+6.931471805599453094172321214581765680755001343602552541207E-0001"},
        {&bcd_const_ln10, "ln10", "+2.302585092994045684017991454684364207601101488628772976033E+0000"},
        // 10000 ln 10 one unit below its rounded value in the 58th digit.
        {&bcd_const_ln10_e4, "ln10_e4", "+2.302585092994045684017991454684364207601101488628772976032E+0004"},
        {&bcd_const_sqrt_two_pi, "sqrt_two_pi", "+2.506628274631000502415765284811045253006986740609938316630E+0000"},
        {&bcd_const_ln_sqrt_two_pi, "ln_sqrt_two_pi",
         "+9.189385332046727417803297364056176398613974736377834128172E-0001"},
        {&bcd_const_gamma_limit, "gamma_limit", "+3.249770198726401746409498998923177591727265760851029415300E+0003"},
        {&bcd_const_euler_gamma, "euler_gamma", "+5.772156649015328606065120900824024310421593359399235988058E-0001"},
        {&bcd_const_sqrt_pi, "sqrt_pi", "+1.772453850905516027298167483341145182797549456122387128214E+0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(*c.constant), c.text) << c.name;
        // Only the sign bits: the text form holds the whole record.
        EXPECT_EQ(c.constant->flags & ~(bcd_flag_sign | bcd_flag_exp_sign), 0) << c.name;
    }
    EXPECT_EQ(record_to_hex(bcd_const_zero), std::string(64, '0'));
}

TEST(Constants, SaturatedMaximaDifferFromArithmeticOnlyInTheirBit)
{
    const std::string nines = "9." + std::string(57, '9') + "e9999";
    BcdReal plain;
    bcd_from_string(nines.c_str(), &plain);
    BcdReal negative;
    bcd_from_string(("-" + nines).c_str(), &negative);
    EXPECT_EQ(bcd_const_max.flags, bcd_flag_saturated);
    EXPECT_EQ(bcd_const_neg_max.flags, bcd_flag_sign | bcd_flag_saturated);
    BcdReal max = bcd_const_max;
    max.flags &= static_cast<std::uint8_t>(~bcd_flag_saturated);
    BcdReal neg_max = bcd_const_neg_max;
    neg_max.flags &= static_cast<std::uint8_t>(~bcd_flag_saturated);
    EXPECT_EQ(record_to_hex(max), record_to_hex(plain));
    EXPECT_EQ(record_to_hex(neg_max), record_to_hex(negative));
}

TEST(Constants, OddReciprocals)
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

TEST(Constants, FixedPointTables)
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

TEST(Constants, DigitTables)
{
    EXPECT_EQ(bcd_to_bin_table[0x99], 99);
    EXPECT_EQ(bcd_to_bin_table[0x1A], 0);
    EXPECT_EQ(bin_to_bcd_table[58], 0x58);
    EXPECT_EQ(bcd_halve_table[0x0C], 0x09);
    EXPECT_EQ(bcd_halve_table[0xC4], 0x94);
    for (int x = 0; x < 160; ++x) {
        const int high = x >> 4, low = x & 15;
        EXPECT_EQ(bcd_to_bin_table[x], low > 9 ? 0 : 10 * high + low) << x;
    }
    for (int n = 0; n < 100; ++n) EXPECT_EQ(bin_to_bcd_table[n], (n / 10) << 4 | n % 10) << n;
    auto halve = [](int v) { return v <= 7 ? v : v - 3; };
    for (int x = 0; x < 208; ++x) {
        const int high = x >> 4, low = x & 15;
        EXPECT_EQ(bcd_halve_table[x], low > 12 ? 0 : halve(high) << 4 | halve(low)) << x;
    }
}
