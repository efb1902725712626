// The exact companions of the arithmetic: neighbours one unit away, exact scaling by powers of
// ten, and the exact errors of sums and products against exact integer arithmetic.
#include "decimal/core/exact.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/format/constants.h"
#include "tests/support/vectors.h"

namespace {

std::string nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }

}  // namespace

TEST(Neighbours, OneUnitOfTheLastDigitEitherWay)
{
    struct Case {
        std::string x, away, toward_zero;
    } cases[] = {
        {"1", "1.000000000000000000000000000000000000000000000000000000001", "0." + nines(58)},
        {"-2.5e-7", "-2.500000000000000000000000000000000000000000000000000000001e-7",
         "-2.499999999999999999999999999999999999999999999999999999999e-7"},
        {"9." + nines(57) + "e12", "1e13", "9." + nines(56) + "8e12"},
        {"1.2e-9999", "1.200000000000000000000000000000000000000000000000000000001e-9999",
         "1.199999999999999999999999999999999999999999999999999999999e-9999"},
        {"1e-9999", "1.000000000000000000000000000000000000000000000000000000001e-9999", "0"},
        {"0", "1e-9999", "0"},
        {"1.09e400", "1.090000000000000000000000000000000000000000000000000000001e400",
         "1.089999999999999999999999999999999999999999999999999999999e400"},
    };
    for (const Case& c : cases) {
        const BcdReal x = record_from_text(c.x);
        BcdReal up, down;
        bcd_next_away(&x, &up);
        bcd_next_toward_zero(&x, &down);
        EXPECT_EQ(record_to_hex(up), record_to_hex(record_from_text(c.away))) << c.x;
        EXPECT_EQ(record_to_hex(down), record_to_hex(record_from_text(c.toward_zero))) << c.x;
    }
}

TEST(Neighbours, EndsOfTheRangeAndForeignRecords)
{
    const BcdReal largest = record_from_text(nines(58) + "e9942");  // 9.99...9E+9999 without saturated
    BcdReal r;
    bcd_next_away(&largest, &r);
    EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_max));
    const BcdReal negative = record_from_text("-" + nines(58) + "e9942");
    bcd_next_away(&negative, &r);
    EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_neg_max));
    for (const BcdReal& foreign : {bcd_const_max, record_with_flags(record_from_text("3"), bcd_flag_invalid),
                                   record_from_hex("000000" + std::string(58, 'a'))}) {
        EXPECT_FALSE(bcd_is_finite_number(&foreign));
        bcd_next_away(&foreign, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_max));
        bcd_next_toward_zero(&foreign, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_zero));
    }
}

TEST(ScalePow10, MovesTheExponentExactlyWithinTheRange)
{
    struct Case {
        const char* x;
        int k;
        const char* result;
        bool exact;
    } cases[] = {
        {"1.5", 3, "1.5e3", true},           {"-1.5e-3", 3, "-1.5", true}, {"7", -9999, "7e-9999", true},
        {"7e9999", -19998, "7e-9999", true}, {"0", 20000, "0", true},      {"2", -10000, "0", false},
        {"2e5000", 5000, nullptr, false},
    };
    for (const Case& c : cases) {
        const BcdReal x = record_from_text(c.x);
        BcdReal r;
        EXPECT_EQ(bcd_scale_pow10(&x, c.k, &r), c.exact) << c.x << " " << c.k;
        const BcdReal expected = c.result ? record_from_text(c.result) : bcd_const_max;
        EXPECT_EQ(record_to_hex(r), record_to_hex(expected)) << c.x << " " << c.k;
    }
}
