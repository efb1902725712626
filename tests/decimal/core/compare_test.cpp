/*
 * Exercises comparison, maximum and minimum, sign changes, integer and fractional parts, and
 * decimal scaling of packed BCD records. Expected values are mostly built from text and matched as
 * hex strings, so a wrong flag or exponent fails a test just as a wrong digit does. Most
 * operations take record pointers, but the register-level compare works on global registers and
 * the scaling routines read a global shift count, so those tests set the globals before each call.
 * Stored vectors and hand-picked edge cases come first, and a seeded random run at the end checks
 * comparison against an independent ordering and against subtraction.
 */
#include "decimal/core/compare.h"

#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/support/vectors.h"

namespace {

// With a leading 9 this makes 58 nines, which fills the whole mantissa: 29 bytes of two digits
// each.
const std::string nines57(57, '9');

// head, n zeros, tail.
std::string zeros_between(const std::string& head, int n, const std::string& tail)
{
    // For example, head "4", n = 2 and tail ".75" give "400.75".
    std::string s = head;
    s.append(n, '0');
    s += tail;
    return s;
}

// The record of (-1)^negative x d0.d1d2... x 10^e for a digit string d0 d1 d2 ...
BcdReal scientific(bool negative, const std::string& digits, int e)
{
    std::string text = negative ? "-" : "";
    text += digits[0];
    text += '.';
    text += digits.substr(1);
    text += 'e';
    text += std::to_string(e);
    return num(text);
}

// The exact order of two normalised records (zero as 32 zero bytes), from sign, exponent and
// digits; independent of the subtraction.
int exact_order(const BcdReal& a, const BcdReal& b)
{
    // A normalised nonzero record has a nonzero leading digit, so a zero first byte is enough to
    // recognise zero, and its flags are then ignored.
    auto sign_of = [](const BcdReal& x) { return x.mantissa[0] == 0 ? 0 : (x.flags & bcd_flag_sign ? -1 : 1); };
    auto exponent_of = [](const BcdReal& x) {
        // The exponent is four BCD digits, high byte first: bytes 0x12 0x34 give 1*1000 + 2*100 +
        // 3*10 + 4 = 1234. Its sign is a separate flag.
        const int m =
            (x.exponent[0] >> 4) * 1000 + (x.exponent[0] & 15) * 100 + (x.exponent[1] >> 4) * 10 + (x.exponent[1] & 15);
        return x.flags & bcd_flag_exp_sign ? -m : m;
    };
    const int sa = sign_of(a), sb = sign_of(b);
    // Differing signs settle the order at once, with zero falling between negative and positive.
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int magnitude = 0;
    // Because leading digits are nonzero, the larger exponent means the larger magnitude. With
    // equal exponents a byte compare is enough, since the packed digits are stored most
    // significant first.
    if (exponent_of(a) != exponent_of(b))
        magnitude = exponent_of(a) < exponent_of(b) ? -1 : 1;
    else if (int c = std::memcmp(a.mantissa, b.mantissa, sizeof a.mantissa); c != 0)
        magnitude = c < 0 ? -1 : 1;
    // A negative sign reverses the order of magnitudes: for -2 against -1 the magnitude is 1, and
    // -1 * 1 gives -1.
    return sa * magnitude;
}

}  // namespace

TEST(Compare, ReferenceVectors)
{
    // The expected result is stored as text, so the returned integer is converted before matching;
    // this also pins the exact values rather than just their sign.
    for (const auto& c : load_vectors("cmp.txt", "cmp")) {
        const BcdReal a = record_from_hex(c.args.at(0)), b = record_from_hex(c.args.at(1));
        EXPECT_EQ(std::to_string(bcd_cmp(&a, &b)), c.result) << "cmp.txt line " << c.line;
    }
    for (const char* op : {"trunc", "frac"}) {
        for (const auto& c : load_vectors("intpart.txt", op)) {
            const BcdReal a = record_from_hex(c.args.at(0));
            BcdReal r;
            // The operation name selects both the vectors and the function, and its first letter
            // is enough to tell the two apart.
            if (op[0] == 't')
                bcd_trunc(&a, &r);
            else
                bcd_frac(&a, &r);
            EXPECT_EQ(hex(r), c.result) << "intpart.txt line " << c.line;
        }
    }
}

TEST(Compare, ThreeWayResult)
{
    struct Case {
        std::string a, b;
        int expected;
    };
    // The last digit of 1 is worth 1e-57. The 58 nines lie only 1e-58 below 1 and must compare
    // equal, while 1 + 1e-57 differs by one whole unit and must compare greater.
    const Case cases[] = {
        {"1", "2", -1},
        {"2", "1", 1},
        {"0", "0", 0},
        {"0", "-3", 1},
        {"-3", "0", -1},
        {"-1", "-2", 1},
        {"1e-60", "1", -1},
        {"-1e-60", "1e-61", -1},
        {"1", "9." + nines57 + "e-1", 0},  // closer than 1's last digit
        {"1." + std::string(56, '0') + "1", "1", 1},
        {"1e9999", "-1e9999", 1},
        {"-1e-9999", "1e-9999", -1},
        {"2.5e3", "2.5e3", 0},
    };
    for (const auto& c : cases) {
        const BcdReal a = num(c.a), b = num(c.b);
        EXPECT_EQ(bcd_cmp(&a, &b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(Compare, RegisterLevelLeavesTheDifferenceInR)
{
    // The core routine takes its operands from the A and B registers and leaves A - B in R: 7.5 -
    // 10 = -2.5, hence the result -1.
    bcd_reg_a = num("7.5");
    bcd_reg_b = num("10");
    EXPECT_EQ(bcd_cmp_core(), -1);
    EXPECT_EQ(hex(bcd_reg_r), hex(num("-2.5")));
    bcd_reg_a = bcd_const_zero;
    bcd_reg_b = bcd_const_zero;
    EXPECT_EQ(bcd_cmp_core(), 0);
    EXPECT_EQ(hex(bcd_reg_r), hex(bcd_const_zero));  // never a negative zero
}

TEST(Compare, MaxAndMinCopyTheCallersRecord)
{
    // 1 and 0.99...9 (58 nines) compare equal but differ in every byte.
    const BcdReal one = num("1"), almost = num("9." + nines57 + "e-1");
    BcdReal r;
    // On a tie the maximum is the first operand and the minimum the second. The exact bytes are
    // checked because a result rebuilt from the difference could not tell these two records apart.
    bcd_max(&one, &almost, &r);
    EXPECT_EQ(hex(r), hex(one));
    bcd_min(&one, &almost, &r);
    EXPECT_EQ(hex(r), hex(almost));

    const BcdReal small = num("-4"), large = num("3e-2");
    for (bool swapped : {false, true}) {
        const BcdReal& x = swapped ? large : small;
        const BcdReal& y = swapped ? small : large;
        bcd_max(&x, &y, &r);
        EXPECT_EQ(hex(r), hex(large));
        bcd_min(&x, &y, &r);
        EXPECT_EQ(hex(r), hex(small));
    }
    // The result may be one of the operands.
    BcdReal a = small, b = large;
    bcd_max(&a, &b, &a);
    EXPECT_EQ(hex(a), hex(large));
    // The previous call overwrote a with the larger value, so it is restored before the result is
    // aimed at the second operand.
    a = small;
    bcd_min(&a, &b, &b);
    EXPECT_EQ(hex(b), hex(small));
}

TEST(Compare, SignOperationsAndZero)
{
    struct Case {
        BcdReal a;
        BcdReal neg, abs, neg_abs;
    };
    BcdReal neg_max_plain = bcd_const_max;
    neg_max_plain.flags |= bcd_flag_sign;
    // Assignment replaces all the flags, leaving a zero whose only mark is the invalid flag; the
    // sign operations must keep that mark and add no sign.
    BcdReal invalid_zero = bcd_const_zero;
    invalid_zero.flags = bcd_flag_invalid;
    const Case cases[] = {
        {num("2.5e-3"), num("-2.5e-3"), num("2.5e-3"), num("-2.5e-3")},
        {num("-7"), num("7"), num("7"), num("-7")},
        {bcd_const_zero, bcd_const_zero, bcd_const_zero, bcd_const_zero},
        {invalid_zero, invalid_zero, invalid_zero, invalid_zero},  // zero stays unsigned
        {bcd_const_max, bcd_const_neg_max, bcd_const_max, bcd_const_neg_max},
        {bcd_const_neg_max, bcd_const_max, bcd_const_max, bcd_const_neg_max},
    };
    for (const auto& c : cases) {
        BcdReal r;
        bcd_neg(&c.a, &r);
        EXPECT_EQ(hex(r), hex(c.neg)) << "neg " << hex(c.a);
        bcd_abs(&c.a, &r);
        EXPECT_EQ(hex(r), hex(c.abs)) << "abs " << hex(c.a);
        bcd_neg_abs(&c.a, &r);
        EXPECT_EQ(hex(r), hex(c.neg_abs)) << "neg_abs " << hex(c.a);
        // Source and destination are the same record here, so negation must not depend on a
        // separate output.
        r = c.a;
        bcd_neg(&r, &r);
        EXPECT_EQ(hex(r), hex(c.neg)) << "neg in place " << hex(c.a);
    }
    // The negative maximum must differ from the positive one in the sign flag alone.
    EXPECT_EQ(hex(bcd_const_neg_max), hex(neg_max_plain));

    BcdReal r = num("-3.25e12");
    bcd_set_zero(&r);
    // Zero is 32 zero bytes, so the old sign, exponent and digits must all be cleared.
    EXPECT_EQ(hex(r), std::string(64, '0'));
}

TEST(Compare, IntegerAndFractionalParts)
{
    struct Case {
        std::string a, trunc, frac;
    };
    const std::string digits58 = "1234567890123456789012345678901234567890123456789012345678";
    // Fractional parts come back normalised: 123.456 leaves 0.456, expected as 4.56e-1. A negative
    // value below one, such as -9.87e-3, truncates to plain zero while its fraction keeps the
    // sign.
    const Case cases[] = {
        {"0.5", "0", "0.5"},
        {"5", "5", "0"},
        {"-7.25", "-7", "-2.5e-1"},
        {"123.456", "123", "4.56e-1"},
        {"1234.0001", "1234", "1e-4"},
        {"9.99e2", "9.99e2", "0"},
        {"1e57", "1e57", "0"},
        {"3." + std::string(56, '0') + "1", "3", "1e-57"},
        {"-9.87e-3", "0", "-9.87e-3"},
        {"0", "0", "0"},
        // Exponent 56: only the last digit is fractional; 57: none is.
        {digits58.substr(0, 57) + "." + digits58.substr(57), digits58.substr(0, 57), "8e-1"},
        {digits58, digits58, "0"},
        {"1.5e58", "1.5e58", "0"},
        {"2.5e1234", "2.5e1234", "0"},
        {zeros_between("4", 30, ".75"), zeros_between("4", 30, ""), "7.5e-1"},   // odd exponent
        {zeros_between("4", 31, ".075"), zeros_between("4", 31, ""), "7.5e-2"},  // even exponent
    };
    for (const auto& c : cases) {
        const BcdReal a = num(c.a);
        BcdReal t, f;
        bcd_trunc(&a, &t);
        bcd_frac(&a, &f);
        EXPECT_EQ(hex(t), hex(num(c.trunc))) << "trunc " << c.a;
        EXPECT_EQ(hex(f), hex(num(c.frac))) << "frac " << c.a;
    }

    // trunc keeps every flag of A; frac keeps only the sign.
    BcdReal marked = num("-12.5");
    marked.flags |= bcd_flag_invalid;
    BcdReal t, f;
    bcd_trunc(&marked, &t);
    bcd_frac(&marked, &f);
    BcdReal expected_t = num("-12");
    expected_t.flags |= bcd_flag_invalid;
    EXPECT_EQ(hex(t), hex(expected_t));
    EXPECT_EQ(hex(f), hex(num("-5e-1")));
}

TEST(Compare, ScaleByTheShiftCount)
{
    struct Case {
        std::string a;
        std::uint8_t count;  // packed BCD
        std::string up, down;
    };
    const Case cases[] = {
        {"1.5", 0x00, "1.5", "1.5"},          {"1.5", 0x03, "1.5e3", "1.5e-3"},
        {"-2e-5", 0x05, "-2", "-2e-10"},  // reaches +0000
        {"2e-5", 0x12, "2e7", "2e-17"},   // read as BCD: twelve
        {"7e4", 0x58, "7e62", "7e-54"},   // crosses zero
        {"3e9950", 0x49, "3e9999", "3e9901"}, {"-3e-9950", 0x49, "-3e-9901", "-3e-9999"},
    };
    for (const auto& c : cases) {
        // One setting serves both calls below, so scaling up must leave the count unchanged for
        // scaling down to match.
        bcd_shift_count = c.count;
        BcdReal up = num(c.a), down = num(c.a);
        bcd_scale_up(&up);
        bcd_scale_down(&down);
        // The count is cast so that it prints as a number rather than a character; it appears in
        // binary value, so 0x12 shows as 18.
        EXPECT_EQ(hex(up), hex(num(c.up))) << c.a << " up " << int(c.count);
        EXPECT_EQ(hex(down), hex(num(c.down))) << c.a << " down " << int(c.count);
    }

    // Beyond the four digits: the largest value of the record's sign, or zero.
    bcd_shift_count = 0x02;
    // A shift of 2 takes these exponents to 10000 or -10000, one step past the four-digit range.
    // Underflow of the negative value must give unsigned zero.
    BcdReal x = num("4e9998"), y = num("-4e9998"), z = num("4e-9998"), w = num("-4e-9998");
    bcd_scale_up(&x);
    bcd_scale_up(&y);
    bcd_scale_down(&z);
    bcd_scale_down(&w);
    EXPECT_EQ(hex(x), hex(bcd_const_max));
    EXPECT_EQ(hex(y), hex(bcd_const_neg_max));
    EXPECT_EQ(hex(z), hex(bcd_const_zero));
    EXPECT_EQ(hex(w), hex(bcd_const_zero));
}

TEST(Compare, RandomisedAgreementWithTheExactOrder)
{
    // The fixed seed makes every run use the same sequence, so a failing pair can be reproduced.
    std::mt19937_64 rng(77);
    auto digit = [&](int lo) { return static_cast<char>('0' + std::uniform_int_distribution<int>(lo, 9)(rng)); };
    for (int i = 0; i < 20000; ++i) {
        // The leading digit is drawn from 1 to 9 to keep the record normalised, which the exact
        // ordering relies on.
        std::string digits(1, digit(1));
        for (int k = 1; k < 58; ++k) digits += digit(0);
        const int e = std::uniform_int_distribution<int>(-70, 70)(rng);
        const BcdReal a = scientific(i & 1, digits, e);
        // b: a random value, or a with its last few digits or its sign changed.
        BcdReal b;
        switch (i % 4) {
        case 0: {
            std::string other(1, digit(1));
            for (int k = 1; k < 58; ++k) other += digit(0);
            // Offsets up to 62 exceed the 58 digits held, so some pairs do not overlap at all when
            // aligned for subtraction.
            const int f = e + std::uniform_int_distribution<int>(-62, 62)(rng);
            b = scientific(i & 2, other, f);
            break;
        }
        case 1:
        case 3:
            b = a;
            // Only the last two digits are redrawn, so the pair differs by at most 99 units of the
            // last place and is occasionally identical, which reaches the equal branch below.
            b.mantissa[28] = static_cast<std::uint8_t>((digit(0) - '0') << 4 | (digit(0) - '0'));
            break;
        default: b = a; b.flags ^= bcd_flag_sign;
        }
        const int c = bcd_cmp(&a, &b);
        const int exact = exact_order(a, b);
        if (c != 0) {
            EXPECT_EQ(c, exact) << hex(a) << " vs " << hex(b);
        } else {
            // None of these pairs lies closer than a last digit without being equal.
            EXPECT_EQ(hex(a), hex(b));
        }
        BcdReal r;
        // The comparison must also agree with the sign of the rounded difference, where a zero
        // first mantissa byte means the operands were found equal.
        bcd_sub(&a, &b, &r);
        EXPECT_EQ(c, r.mantissa[0] == 0 ? 0 : (r.flags & bcd_flag_sign ? -1 : 1)) << hex(a) << " vs " << hex(b);
        // Swapping the operands must negate the result, and leave zero as zero.
        EXPECT_EQ(bcd_cmp(&b, &a), -c) << hex(a) << " vs " << hex(b);
    }
}
