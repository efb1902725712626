// Square root: the reference vectors digit for digit, the worked values, exact truncation against
// integer roots, the special cases and the register contract.
#include "decimal/functions/sqrt.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "tests/decimal/core/reference_muldiv.h"
#include "tests/decimal/functions/reference_sqrt.h"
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

namespace {

// A random record: 58 random digits (or a few), any exponent, the end exponents and non-normalised
// mantissas among them; `foreign` lets any nibble of the mantissa and exponent take 10 ... 15.
BcdReal random_record(std::mt19937_64& rng, bool foreign)
{
    BcdReal x;
    const int length = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 58) : 58;
    const int first = rng() % 16 == 0 ? 1 : 0;  // a leading zero digit now and then
    for (int i = first; i < length; ++i) {
        int d = i == first ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
        if (foreign && rng() % 8 == 0) d = 10 + static_cast<int>(rng() % 6);
        x.mantissa[i / 2] |= static_cast<std::uint8_t>(i & 1 ? d : d << 4);
    }
    const int kind = static_cast<int>(rng() % 8);
    const int e = kind == 0   ? 9999
                  : kind == 1 ? 9998
                  : kind < 4  ? static_cast<int>(rng() % 10000)
                              : static_cast<int>(rng() % 100);
    x.exponent[0] = static_cast<std::uint8_t>((e / 1000) << 4 | (e / 100 % 10));
    x.exponent[1] = static_cast<std::uint8_t>((e / 10 % 10) << 4 | (e % 10));
    if (foreign && rng() % 4 == 0) x.exponent[rng() % 2] |= static_cast<std::uint8_t>(0xA0 + rng() % 0x60);
    x.flags = static_cast<std::uint8_t>(rng() & 1 ? bcd_flag_exp_sign : 0);
    if (foreign) x.flags |= static_cast<std::uint8_t>(rng() & (bcd_flag_saturated | bcd_flag_invalid | 0x1D));
    return x;
}

// The fast root gives the byte-level procedure's record on random decimal records and on foreign
// ones, and on the mantissas next to perfect squares where truncation decides the last digit.
TEST(Sqrt, MatchesTheDigitByDigitProcedure)
{
    std::mt19937_64 rng(2025);
    for (int i = 0; i < 20000; ++i) {
        const BcdReal x = random_record(rng, i % 4 == 3);
        BcdReal r;
        bcd_sqrt(&x, &r);
        ASSERT_EQ(record_to_hex(r), record_to_hex(reference::sqrt(x))) << "sqrt " << record_to_hex(x);
    }
    // (k 10^28 +- 1)^2 and its neighbours: roots just below, at and above an integer; and a root
    // whose start exceeds 10^58 - 1 and is held at 10^58 - 10^28.
    for (const char* square : {"1.0000000000000000000000000000200000000000000000000000000001",
                               "9.9999999999999999999999999999800000000000000000000000000001",
                               "1.5241578753238836750495351562536198787501905199875019052100", "2.25", "6.25", "1E+2",
                               "4E+3", "9.99999999999999999999999999999999999999999999999999999999",
                               "9.99999999999999999999999999999999999999999999999999999999E+1"}) {
        for (int delta = -2; delta <= 2; ++delta) {
            BcdReal x = record_from_text(square);
            std::uint8_t& last = x.mantissa[28];
            if (delta < 0 && (last & 15) < -delta) continue;
            if (delta > 0 && (last & 15) + delta > 9) continue;
            last = static_cast<std::uint8_t>(last + delta);
            BcdReal r;
            bcd_sqrt(&x, &r);
            EXPECT_EQ(record_to_hex(r), record_to_hex(reference::sqrt(x))) << "sqrt " << square << " " << delta;
        }
    }
}

// Squares of random 29-digit integers k, with the exponent that makes N = M 10^57 or M 10^58 the
// square of k 10^29, and their neighbours one unit of the last digit away: the roots that lie
// exactly on, and just off, an integer.
TEST(Sqrt, ExactSquaresAndTheirNeighbours)
{
    std::mt19937_64 rng(29);
    for (int i = 0; i < 3000; ++i) {
        BcdReal k;
        for (int j = 0; j < 29; ++j) {
            const int d = j == 0 ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
            k.mantissa[j / 2] |= static_cast<std::uint8_t>(j & 1 ? d : d << 4);
        }
        const auto p = reference::exact_product(k, k);
        const int first = p[0] == 0 ? 1 : 0;
        BcdReal x;
        for (int j = 0; j < 58; ++j)
            x.mantissa[j / 2] |= static_cast<std::uint8_t>(j & 1 ? p[first + j] : p[first + j] << 4);
        x.exponent[1] = first == 0 ? 1 : 0;  // 58-digit k^2 needs the odd exponent
        for (int delta : {0, -1, 1}) {
            BcdReal y = x;
            const int last = y.mantissa[28] & 15;
            if (last + delta < 0 || last + delta > 9) continue;
            y.mantissa[28] = static_cast<std::uint8_t>(y.mantissa[28] + delta);
            BcdReal r;
            bcd_sqrt(&y, &r);
            ASSERT_EQ(record_to_hex(r), record_to_hex(reference::sqrt(y))) << "sqrt " << record_to_hex(y);
            if (delta == 0) {
                BcdReal root = k;
                root.exponent[1] = 0;
                ASSERT_EQ(record_to_text(r).substr(0, 31), record_to_text(root).substr(0, 31)) << record_to_hex(y);
            }
        }
    }
}

// N = k^2 - 41 with k^2 = 41 modulo 10^57 (even exponent) or 10^58 (odd), found by lifting the
// square roots of 41 modulo 2 and 5: the root k - 1/(2k) lies a hair below the integer k, where
// truncation gives k - 1 and the last digit is decided by the square check alone.
TEST(Sqrt, ARootJustBelowAnInteger)
{
    const struct {
        const char* argument;
        const char* root;
    } cases[] = {
        {"1.050117565755304346523616301699690872785423797408222116517E+0",
         "1.024752441204852337346933834521692488504538602480526452428"},
        {"4.099622448165009021217483970743075849794501002369275021375E+0",
         "2.024752441204852337346933834521692488504538602480526452428"},
        {"9.149127330574713695911351639786460826803578207330327926233E+0",
         "3.024752441204852337346933834521692488504538602480526452428"},
        {"2.473816201825536300725895670471854064678791793762346180297E+0",
         "1.572836991498335882372935943624256169261445932736758703820"},
        {"6.619490184822208065471767557720366403201683659235863587939E+0",
         "2.572836991498335882372935943624256169261445932736758703820"},
        {"3.713957261337185124115344065102060879848670264605035253550E+0",
         "1.927163008501664117627064056375743830738554067263241296178"},
        {"8.852098036116485647748145625526150964749114977564010497085E+0",
         "2.975247558795147662653066165478307511495461397519473547570"},
        {"2.997833583009222396101347645291768852222642196516137823494E+1",
         "5.475247558795147662653066165478307511495461397519473547570"},
        {"4.798558734635382630038598462885949918723421093723744821534E+1",
         "6.927163008501664117627064056375743830738554067263241296178"},
        {"6.517069709130390277157406293758718426507758891934020932997E+1",
         "8.072836991498335882372935943624256169261445932736758703820"},
        {"9.072090906623779408142149148856846317736258003957717180781E+1",
         "9.524752441204852337346933834521692488504538602480526452428"},
        {"2.047338465418927070795215314335153829231719401477190728352E+1",
         "4.524752441204852337346933834521692488504538602480526452428"},
    };
    for (const auto& c : cases) {
        const BcdReal x = record_from_text(c.argument);
        BcdReal r;
        bcd_sqrt(&x, &r);
        EXPECT_EQ(record_to_text(r), record_to_text(record_from_text(c.root))) << "sqrt " << c.argument;
        EXPECT_EQ(record_to_hex(r), record_to_hex(reference::sqrt(x))) << "sqrt " << c.argument;
    }
}

}  // namespace
