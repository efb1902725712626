// The named constants to 58 digits and the byte tables between packed BCD and binary.
#include "decimal/format/constants.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/vectors.h"

// Each constant is compared in its 66-character text form: sign, first digit, point, 57 more
// digits, E and a signed four-digit exponent. A wrong digit therefore shows up as plain decimal in
// the failure message.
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
    // The text has no mark for the saturated or invalid bit, so comparing texts alone would pass a
    // constant that carries one; the flag mask in the same pass catches that. EXPECT lets the
    // remaining constants run after a mismatch, and c.name tells which one failed.
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(*c.constant), c.text) << c.name;
        // Only the sign bits: the text form holds the whole record.
        EXPECT_EQ(c.constant->flags & ~(bcd_flag_sign | bcd_flag_exp_sign), 0) << c.name;
    }
    // The mask above lets both sign bits through, so zero is also compared byte by byte: 32 zero
    // bytes give 64 hex zeros.
    EXPECT_EQ(record_to_hex(bcd_const_zero), std::string(64, '0'));
}

TEST(Constants, SaturatedMaximaDifferFromArithmeticOnlyInTheirBit)
{
    // One nine before the point and 57 after it fill the 58-digit mantissa exactly, so parsing
    // drops nothing, and 9999 is the largest exponent four digits can hold.
    const std::string nines = "9." + std::string(57, '9') + "e9999";
    BcdReal plain;
    bcd_from_string(nines.c_str(), &plain);
    BcdReal negative;
    bcd_from_string(("-" + nines).c_str(), &negative);
    // The flags are compared whole and before any bit is cleared, so a stray invalid or
    // exponent-sign bit fails here too.
    EXPECT_EQ(bcd_const_max.flags, bcd_flag_saturated);
    EXPECT_EQ(bcd_const_neg_max.flags, bcd_flag_sign | bcd_flag_saturated);
    // Work on copies, because the shared constants must keep their saturated bit. The complement
    // is computed as an int, and the cast brings it back to the eight bits of the flags.
    BcdReal max = bcd_const_max;
    max.flags &= static_cast<std::uint8_t>(~bcd_flag_saturated);
    BcdReal neg_max = bcd_const_neg_max;
    neg_max.flags &= static_cast<std::uint8_t>(~bcd_flag_saturated);
    EXPECT_EQ(record_to_hex(max), record_to_hex(plain));
    EXPECT_EQ(record_to_hex(neg_max), record_to_hex(negative));
}

TEST(Constants, DigitTables)
{
    // Fixed samples that don't depend on the formulas below: 0x1A has the low nibble 10, which is
    // no decimal digit, so its entry is 0.
    EXPECT_EQ(bcd_to_bin_table[0x99], 99);
    EXPECT_EQ(bcd_to_bin_table[0x1A], 0);
    EXPECT_EQ(bin_to_bcd_table[58], 0x58);
    // 160 is ten high nibbles times sixteen low ones, so x runs from 0x00 to 0x9F and the high
    // nibble stays a decimal digit. For example x = 0x47 gives 10 * 4 + 7 = 47.
    for (int x = 0; x < 160; ++x) {
        const int high = x >> 4, low = x & 15;
        EXPECT_EQ(bcd_to_bin_table[x], low > 9 ? 0 : 10 * high + low) << x;
    }
    // The way back covers the two-digit numbers: 47 gives 4 << 4 | 7 = 0x47.
    for (int n = 0; n < 100; ++n) EXPECT_EQ(bin_to_bcd_table[n], (n / 10) << 4 | n % 10) << n;
}
