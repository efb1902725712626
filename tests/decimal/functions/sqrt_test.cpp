// Square root: the reference vectors digit for digit, the worked values, exact truncation against
// integer roots, the special cases and the register contract.
#include "decimal/functions/sqrt.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

TEST(SqrtVectors, MatchDigitForDigit) { expect_unary_vectors("sqrt.txt", "sqrt", bcd_sqrt); }

TEST(Sqrt, WorkedValues)
{
    const std::string nines = "9." + std::string(57, '9');
    const struct {
        std::string argument;
        const char* root;
    } cases[] = {
        {"4", "+2.000000000000000000000000000000000000000000000000000000000E+0000"},
        {"9", "+3.000000000000000000000000000000000000000000000000000000000E+0000"},
        {"100", "+1.000000000000000000000000000000000000000000000000000000000E+0001"},
        {"0.25", "+5.000000000000000000000000000000000000000000000000000000000E-0001"},
        {"2", "+1.414213562373095048801688724209698078569671875376948073176E+0000"},
        {"10", "+3.162277660168379331998893544432718533719555139325216826857E+0000"},
        {"1E-5", "+3.162277660168379331998893544432718533719555139325216826857E-0003"},
        {"1E+5", "+3.162277660168379331998893544432718533719555139325216826857E+0002"},
        {"1E-9999", "+3.162277660168379331998893544432718533719555139325216826857E-5000"},
        {"1E+9999", "+3.162277660168379331998893544432718533719555139325216826857E+4999"},
        {nines, "+3.162277660168379331998893544432718533719555139325216826857E+0000"},
        {"1.5E+7", "+3.872983346207416885179265399782399610832921705291590826587E+0003"},
        {"1E-1", "+3.162277660168379331998893544432718533719555139325216826857E-0001"},
        {"1E+1", "+3.162277660168379331998893544432718533719555139325216826857E+0000"},
    };
    for (const auto& c : cases) {
        BcdReal r;
        const BcdReal x = record_from_text(c.argument);
        bcd_sqrt(&x, &r);
        EXPECT_EQ(record_to_text(r), c.root) << "sqrt " << c.argument;
        EXPECT_EQ(r.flags & ~bcd_flag_exp_sign, 0) << "sqrt " << c.argument;
    }
}

// The root is the exact root truncated to 58 digits: the reference holds its leading digits,
// truncated, which the parser cuts to 58.
TEST(Sqrt, TruncatesTheExactRoot)
{
    int checked = 0;
    for (const auto& [key, value] : reference_values_by_argument("trig_sqrt.txt")) {
        if (key.first != "sqrt") continue;
        const BcdReal x = record_from_text(key.second);
        BcdReal r;
        bcd_sqrt(&x, &r);
        EXPECT_EQ(record_to_text(r), record_to_text(record_from_text(value))) << "sqrt " << key.second;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no sqrt reference values";
}

TEST(Sqrt, ZeroAndNegativeArguments)
{
    BcdReal r;
    bcd_sqrt(&bcd_const_zero, &r);
    EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_zero));

    BcdReal invalid_zero = bcd_const_zero;
    invalid_zero.flags = bcd_flag_invalid;
    for (const char* text : {"-4", "-1E-9999", "-9.5E+0123"}) {
        const BcdReal x = record_from_text(text);
        bcd_sqrt(&x, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(invalid_zero)) << "sqrt " << text;
    }
}

// The result never carries the argument's saturated or invalid bits.
TEST(Sqrt, DropsTheArgumentsMarks)
{
    BcdReal r;
    bcd_sqrt(&bcd_const_max, &r);
    EXPECT_EQ(record_to_text(r), "+9.999999999999999999999999999999999999999999999999999999999E+4999");
    EXPECT_EQ(r.flags, 0);
}

// Callers of the register-level root keep values in A and B across it.
TEST(Sqrt, CoreLeavesOperandsUnchanged)
{
    const BcdReal a = record_from_text("1.2345E-0077");
    const BcdReal b = record_from_text("-6.5E+0003");
    bcd_reg_a = a;
    bcd_reg_b = b;
    bcd_sqrt_core();
    EXPECT_EQ(record_to_hex(bcd_reg_a), record_to_hex(a));
    EXPECT_EQ(record_to_hex(bcd_reg_b), record_to_hex(b));
    EXPECT_EQ(record_to_text(bcd_reg_r), "+3.513545218152172863821222553498448764815858745043736287886E-0039");
}

}  // namespace
