// Sine, cosine, tangent and their reciprocals: the reference vectors digit for digit, the worked
// values, odd symmetry on every path, accuracy against high-precision values on every path, and
// arguments on which the pseudo-division's angle runs out before its last row.
#include "decimal/functions/trig.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

using Unary = void (*)(const BcdReal*, BcdReal*);

const NamedUnary trig_ops[] = {
    {"sin", bcd_sin}, {"cos", bcd_cos}, {"tan", bcd_tan},         {"csc", bcd_csc},
    {"sec", bcd_sec}, {"cot", bcd_cot}, {"abs_sin", bcd_abs_sin},
};

Unary op_named(const std::string& name)
{
    for (const NamedUnary& op : trig_ops)
        if (name == op.name) return op.fn;
    ADD_FAILURE() << "unknown operation " << name;
    return bcd_sin;
}

BcdReal negated(const BcdReal& v)
{
    BcdReal n = v;
    n.flags ^= bcd_flag_sign;
    return n;
}

// Signed decimal exponent of a nonzero record.
int signed_exponent(const BcdReal& v)
{
    const int magnitude =
        1000 * (v.exponent[0] >> 4) + 100 * (v.exponent[0] & 15) + 10 * (v.exponent[1] >> 4) + (v.exponent[1] & 15);
    return (v.flags & bcd_flag_exp_sign) ? -magnitude : magnitude;
}

// Leading digits in which `value` agrees with the reference read to 58 digits: D such that
// |value - reference| < 10^(e + 1 - D), e the exponent of the reference, the difference taken by
// the library's subtraction; 99 when they are equal to 58 digits.
int agreeing_digits_of_records(const BcdReal& value, const BcdReal& reference)
{
    BcdReal diff;
    bcd_sub(&value, &reference, &diff);
    if (diff.mantissa[0] == 0) return 99;
    return signed_exponent(reference) - signed_exponent(diff);
}

// Arguments on which rows of the pseudo-division leave theta below zero (2 atan 10^-3 for the
// tangent and the sine; the cosine's reduced angle of the second one), and angles just above
// pi/4 on which only row 0 is taken, so that x is still exactly 1 (the tangent's reduction moves
// the first by three units, so it has its own).
const char* const two_atan_milli = "1.999999333333733333047619269841088023241869108536026182863E-0003";
const char* const cos_wrap = "-8.011180932167720268047704197588093824428091052381778708002E-0001";
const char* const quarter_pi_up = "7.853981633974483096156608458198757210492923498437764552440E-0001";
const char* const quarter_pi_tan = "7.853981633974483096156608458198757210492923498437764552438E-0001";

TEST(TrigVectors, MatchDigitForDigit)
{
    for (const char* name : {"sin", "cos", "tan"}) expect_unary_vectors("trig.txt", name, op_named(name));
}

TEST(Trig, WorkedValues)
{
    const std::string one = "+1.000000000000000000000000000000000000000000000000000000000E+0000";
    const struct {
        const char* op;
        BcdReal argument;
        std::string result;
    } cases[] = {
        {"sin", record_from_text("1"), "+8.414709848078965066525023216302989996225630607983710656725E-0001"},
        {"sin", record_from_text("-1"), "-8.414709848078965066525023216302989996225630607983710656725E-0001"},
        {"sin", bcd_const_half_pi, one},
        {"cos", record_from_text("94"), "+9.694593666699876038043869209903534704750682879769346060779E-0001"},
        {"cos", bcd_const_zero, one},
        {"cos", bcd_const_pi, "-1.000000000000000000000000000000000000000000000000000000000E+0000"},
        {"tan", record_from_text("1"), "+1.557407724654902230506974807458360173087250772381520038383E+0000"},
        {"tan", record_from_text("1.57079632679"),
         "+2.042225365622478227241769513521222285456245467826748744487E+0011"},
    };
    for (const auto& c : cases) {
        const BcdReal r = result_of(op_named(c.op), c.argument);
        EXPECT_EQ(record_to_text(r), c.result) << c.op << " " << record_to_text(c.argument);
        EXPECT_EQ(r.flags & (bcd_flag_saturated | bcd_flag_invalid), 0) << c.op << " " << record_to_text(c.argument);
    }
}

// Zero, 2 pi (reduced exactly to 0) and arguments so large that no fraction of a turn is left
// give the canonical zero.
TEST(Trig, ArgumentsThatReduceToZero)
{
    const BcdReal zero_cases[][2] = {
        {bcd_const_zero, bcd_const_zero},
        {bcd_const_two_pi, bcd_const_zero},
        {record_from_text("1E+60"), bcd_const_zero},
        {record_from_text("-7.5E+0100"), bcd_const_zero},
        {bcd_const_max, bcd_const_zero},
    };
    for (const auto& c : zero_cases) {
        EXPECT_EQ(hex(result_of(bcd_sin, c[0])), hex(bcd_const_zero)) << "sin " << record_to_text(c[0]);
        EXPECT_EQ(hex(result_of(bcd_tan, c[0])), hex(bcd_const_zero)) << "tan " << record_to_text(c[0]);
    }
    EXPECT_EQ(hex(result_of(bcd_cos, record_from_text("1E+60"))), hex(bcd_const_zero));
}

// sin(-x) = -sin x digit for digit on every path: identity, series, near pi/2, pseudo-division
// and reduction. The tangent reduces a negative angle by adding pi and taking pi - x', so tan(-x)
// is -tan x digit for digit only where that sum is exact; elsewhere only its sign is checked here
// (its digits are in the accuracy table).
TEST(Trig, OddSymmetryOnEveryPath)
{
    const struct {
        const char* op;
        const char* argument;
    } cases[] = {
        {"sin", "1E-0150"}, {"sin", "0.0005"},    {"sin", "1.5707963"},
        {"sin", "3"},       {"sin", "1"},         {"sin", "2.5E+0010"},
        {"tan", "0.3"},     {"tan", "1.5707963"}, {"tan", "1.57079632679"},
        {"tan", "2"},       {"csc", "0.7"},       {"cot", "0.7"},
    };
    for (const auto& c : cases) {
        const Unary fn = op_named(c.op);
        const BcdReal x = record_from_text(c.argument);
        const BcdReal positive = result_of(fn, x);
        EXPECT_EQ(hex(result_of(fn, negated(x))), hex(negated(positive))) << c.op << " -" << c.argument;
    }
    EXPECT_TRUE(result_of(bcd_tan, record_from_text("2")).flags & bcd_flag_sign);
    EXPECT_TRUE(result_of(bcd_tan, record_from_text("-0.0005")).flags & bcd_flag_sign);
    EXPECT_TRUE(result_of(bcd_tan, record_from_text("-1.5E-20")).flags & bcd_flag_sign);
    EXPECT_FALSE(result_of(bcd_cos, record_from_text("-1")).flags & bcd_flag_sign);
}

// Leading digits each path keeps against the true value (D digits: |error| < 10^(e + 1 - D), e the
// exponent of the true value). Method errors: the pseudo-division keeps about 57 digits, and about
// 1e-59 absolute, so 56 for angles near 10^-3; each series loses its first omitted term at the top
// of its range (the six-term sine and cosine series about 46 digits just below 10^-3, the
// seven-term tangent series 44, the six-term cotangent series 50). The reduction by the 58-digit
// 2 pi and pi loses about log10 |x / 2 pi| digits absolute, the cosine's truncated sum x + pi/2 loses
// as many near its zeros, and near pi/2 the tangent keeps only about 57 + log10(pi/2 - a) digits.
// The reduced angle of 1E-3 (and of 1E-9 for the tangent) is one unit below the power of ten, so it
// takes the series of the range below.
struct AccuracyCase {
    const char* op;
    const char* argument;
    int digits;
};

const AccuracyCase accuracy_cases[] = {
    // sine: identity, each series range from its top down, near pi/2, pseudo-division, reduction
    {"sin", "-1E-150", 57},
    {"sin", "3.7E-120", 57},
    {"sin", "1.234E-100", 57},
    {"sin", "9.99E-4", 45},
    {"sin", "5E-4", 49},
    {"sin", "-5E-4", 49},
    {"sin", "1.5E-6", 57},
    {"sin", "9.9E-7", 57},
    {"sin", "3E-9", 57},
    {"sin", "9.9E-10", 57},
    {"sin", "1E-15", 57},
    {"sin", "9E-16", 57},
    {"sin", "2E-19", 57},
    {"sin", "9.9E-20", 57},
    {"sin", "1E-99", 57},
    {"sin", "1.5700", 45},
    {"sin", "1.5707", 56},
    {"sin", "1.570796", 57},
    {"sin", "1.5707963", 57},
    {"sin", "-1.5707963", 57},
    {"sin", "1.57079632679", 57},
    {"sin", "1.5707963267948", 57},
    {"sin", "1.5707963267948966192313", 57},
    {"sin", "4.7123889", 57},
    {"sin", "1", 57},
    {"sin", "-1", 57},
    {"sin", "0.5", 57},
    {"sin", "0.0011", 56},
    {"sin", "1E-3", 45},
    {"sin", "0.01", 56},
    {"sin", "0.1", 57},
    {"sin", "0.3", 57},
    {"sin", "1.2", 57},
    {"sin", "1.569", 57},
    {"sin", "2", 57},
    {"sin", "3", 56},
    {"sin", "-3", 56},
    {"sin", "4", 57},
    {"sin", "5", 57},
    {"sin", "6", 56},
    {"sin", "6.2831853", 49},
    {"sin", "10", 56},
    {"sin", "94", 54},
    {"sin", "100", 55},
    {"sin", "-1000", 54},
    {"sin", "1E+5", 51},
    {"sin", "1E+10", 47},
    {"sin", "1E+20", 37},
    {"sin", "1E+40", 17},
    // cosine: the sine of x + pi/2
    {"cos", "1", 56},
    {"cos", "-1", 57},
    {"cos", "0.5", 56},
    {"cos", "2", 56},
    {"cos", "3", 56},
    {"cos", "94", 55},
    {"cos", "100", 54},
    {"cos", "1E-5", 56},
    {"cos", "1E-30", 57},
    {"cos", "1.5707963", 49},
    {"cos", "1E+20", 36},
    // tangent: identity, series, near pi/2 (cotangent series), pseudo-division, reduction
    {"tan", "1E-30", 57},
    {"tan", "-1.5E-20", 57},
    {"tan", "1E-200", 57},
    {"tan", "9.99E-4", 44},
    {"tan", "-5E-4", 49},
    {"tan", "9.9E-5", 50},
    {"tan", "9.9E-6", 52},
    {"tan", "5E-7", 57},
    {"tan", "9.9E-8", 57},
    {"tan", "1E-9", 56},
    {"tan", "9E-10", 55},
    {"tan", "1E-14", 57},
    {"tan", "9E-15", 57},
    {"tan", "1E-29", 57},
    {"tan", "1.57079632679", 46},
    {"tan", "1.5700", 50},
    {"tan", "1.57079", 52},
    {"tan", "1.57079632679489661", 40},
    {"tan", "1.5707963267948966192313", 34},
    {"tan", "-1.5707963", 50},
    {"tan", "1", 57},
    {"tan", "0.3", 57},
    {"tan", "-0.3", 57},
    {"tan", "0.5", 57},
    {"tan", "1.2", 57},
    {"tan", "1.569", 55},
    {"tan", "0.0011", 56},
    {"tan", "2", 56},
    {"tan", "3", 57},
    {"tan", "-3", 57},
    {"tan", "10", 56},
    {"tan", "94", 55},
    {"tan", "1E+10", 46},
    {"tan", "1E+20", 36},
    // reciprocals and |sin| from the tangent
    {"csc", "1", 57},
    {"csc", "-0.5", 57},
    {"csc", "3", 56},
    {"sec", "1", 56},
    {"sec", "2", 56},
    {"cot", "1", 57},
    {"cot", "1E-10", 57},
    {"cot", "-1.5", 55},
    {"abs_sin", "-1", 56},
    {"abs_sin", "2", 56},
    {"abs_sin", "0.5", 56},
};

TEST(TrigAccuracy, AgreesWithHighPrecisionValues)
{
    const auto reference = reference_values_by_argument("trig_sqrt.txt");
    for (const AccuracyCase& c : accuracy_cases) {
        const auto found = reference.find({c.op, c.argument});
        if (found == reference.end()) {
            ADD_FAILURE() << "no reference value for " << c.op << " " << c.argument;
            continue;
        }
        const BcdReal r = result_of(op_named(c.op), record_from_text(c.argument));
        EXPECT_GE(agreeing_digits_of_records(r, record_from_text(found->second)), c.digits)
            << c.op << " " << c.argument << " = " << record_to_text(r) << ", true value " << found->second;
    }
}

// Rows of the pseudo-division add back only the first 31 bytes of an arc; on these arguments that
// would drive theta below zero, and a loop that waited for theta to reach zero would never end.
// Theta is taken as zero there, the loop ends, and the results are exact to the last digits.
TEST(TrigPseudoDivision, EndsWhenTheAngleRunsOut)
{
    const auto reference = reference_values_by_argument("trig_sqrt.txt");
    const struct {
        const char* op;
        const char* argument;
    } cases[] = {{"tan", two_atan_milli}, {"sin", two_atan_milli}, {"cos", cos_wrap}};
    for (const auto& c : cases) {
        const auto found = reference.find({c.op, c.argument});
        ASSERT_NE(found, reference.end()) << c.op << " " << c.argument;
        const BcdReal r = result_of(op_named(c.op), record_from_text(c.argument));
        EXPECT_GE(agreeing_digits_of_records(r, record_from_text(found->second)), 57)
            << c.op << " " << c.argument << " = " << record_to_text(r);
    }
}

// Only row 0 is taken for these angles, so x is still exactly 1 when the loop ends; it is read as
// 1.0, and sin = 1 / sqrt 2 and tan = 1 to the last digits.
TEST(TrigPseudoDivision, XStillOneIsReadAsOne)
{
    const auto reference = reference_values_by_argument("trig_sqrt.txt");
    const struct {
        const char* op;
        const char* argument;
    } cases[] = {{"sin", quarter_pi_up}, {"tan", quarter_pi_tan}};
    for (const auto& c : cases) {
        const auto found = reference.find({c.op, c.argument});
        ASSERT_NE(found, reference.end()) << c.op << " " << c.argument;
        const BcdReal r = result_of(op_named(c.op), record_from_text(c.argument));
        EXPECT_GE(agreeing_digits_of_records(r, record_from_text(found->second)), 57)
            << c.op << " = " << record_to_text(r);
    }
}

// The set-up places the angle by its exponent; an angle far below the reductions' range would
// land past the end of the angle's buffer, so it is taken as the zero angle instead.
TEST(TrigPseudoDivision, SetupOfATinyAngleStaysInsideItsBuffer)
{
    bcd_reg_a = record_from_text("7.5E-0099");
    bcd_tan_pseudo_setup();
    for (int i = 0; i < bcd_wide_size; ++i) EXPECT_EQ(bcd_wide1[i], 0) << "angle byte " << i;
    EXPECT_EQ(bcd_wide3[1], 0x01);  // x = 1

    bcd_reg_a = record_from_text("7.5E-0003");  // inside the range: the digits start at position 4 + 3
    bcd_tan_pseudo_setup();
    EXPECT_EQ(bcd_wide1[3], 0x07);
    EXPECT_EQ(bcd_wide1[4], 0x50);
}

TEST(TrigReciprocals, PolesAndZeroDivisors)
{
    // A zero argument is caught before anything is computed: saturated, not invalid.
    EXPECT_EQ(hex(result_of(bcd_csc, bcd_const_zero)), hex(bcd_const_max));
    EXPECT_EQ(hex(result_of(bcd_cot, bcd_const_zero)), hex(bcd_const_max));
    // cos(-pi/2) is the sine of exactly zero.
    EXPECT_EQ(hex(result_of(bcd_sec, negated(bcd_const_half_pi))), hex(bcd_const_max));
    // A sine or tangent that reduces to zero divides by zero: bcd_const_max with invalid.
    BcdReal division_by_zero = bcd_const_max;
    division_by_zero.flags |= bcd_flag_invalid;
    EXPECT_EQ(hex(result_of(bcd_csc, record_from_text("1E+60"))), hex(division_by_zero));
    EXPECT_EQ(hex(result_of(bcd_cot, record_from_text("1E+60"))), hex(division_by_zero));
}

}  // namespace
