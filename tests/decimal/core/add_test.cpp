#include "decimal/core/add.h"

#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/decimal/core/reference_add.h"
#include "tests/support/vectors.h"

namespace {

BcdReal add(const BcdReal& a, const BcdReal& b) { return result_of(bcd_add, a, b); }

BcdReal sub(const BcdReal& a, const BcdReal& b) { return result_of(bcd_sub, a, b); }

const std::string nines57(57, '9');
const std::string zeros56(56, '0');

}  // namespace

TEST(Add, ReferenceVectors)
{
    expect_binary_vectors("add.txt", "add", bcd_add);
    expect_binary_vectors("sub.txt", "sub", bcd_sub);
}

// Values written as number text; the expected result is the packed text, so flags other than
// the two signs must be zero here (the flag cases follow below).
TEST(Add, AlignmentCarryBorrowAndNormalisation)
{
    struct Case {
        std::string a;
        char op;
        std::string b;
        std::string expected;
    };
    const Case cases[] = {
        {"1", '+', "1e-58", "1"},                   // difference 58: B cannot reach
        {"1", '+', "1e-57", "1." + zeros56 + "1"},  // B's 1 lands on the 58th digit
        {"9." + nines57, '+', "1e-57", "1e1"},      // carry through every digit
        {"1", '-', "9." + nines57 + "e-1", "0"},    // difference below A's last digit
        {"1e3", '-', "1", "9.99e2"},
        {"1", '-', "1e-1", "9e-1"},        // exponent turns negative
        {"9e-1", '+', "2e-1", "1.1"},      // -0001 rises to +0000
        {"5e2", '+', "5e-2", "5.0005e2"},  // difference as a magnitude sum
        {"-3", '+', "5", "2"},
        {"3", '+', "-5", "-2"},
        {"1.2", '-', "1.5", "-3e-1"},         // B larger at equal exponents
        {"-1.5e-3", '+', "1.2e-3", "-3e-4"},  // equal negative exponents
        {"1.2e-3", '-', "1.5e-3", "-3e-4"},
        {"1e9000", '+', "1e-9000", "1e9000"},
        {"1e9990", '+', "-1e-20", "1e9990"},  // difference 10010
        {"-7e-20", '+', "1e9990", "1e9990"},
        {"1", '+', "9." + nines57 + "e-1", "1." + nines57},             // truncated, not rounded up
        {"1", '-', "1.5e-57", "9." + std::string(55, '9') + "85e-1"},   // a guard digit moves up
        {"1", '-', "1.05e-57", "9." + std::string(55, '9') + "89e-1"},  // borrows in the guard digits
        {"2e-9999", '-', "1e-9999", "1e-9999"},
        {"1e-9998", '-', "9e-9999", "1e-9999"},  // lands exactly on -9999
        {"5", '-', "5", "0"},
        {"-0.25", '+', "0.25", "0"},
    };
    for (const auto& c : cases) {
        const BcdReal a = num(c.a), b = num(c.b);
        const BcdReal r = c.op == '+' ? add(a, b) : sub(a, b);
        EXPECT_EQ(hex(r), hex(num(c.expected))) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Add, ZeroOperandsAndCanonicalZero)
{
    const BcdReal zero = bcd_const_zero;
    const BcdReal x = num("-1.25e-7");
    EXPECT_EQ(hex(add(zero, bcd_const_neg_max)), hex(bcd_const_neg_max));  // flags included
    EXPECT_EQ(hex(add(bcd_const_max, zero)), hex(bcd_const_max));
    EXPECT_EQ(hex(sub(zero, x)), hex(num("1.25e-7")));
    EXPECT_EQ(hex(sub(x, zero)), hex(x));
    EXPECT_EQ(hex(sub(zero, zero)), hex(zero));
    // A zero that carries a sign or an exponent never comes out of the addition.
    BcdReal signed_zero = zero;
    signed_zero.flags = bcd_flag_sign;
    signed_zero.exponent[1] = 0x05;
    EXPECT_EQ(hex(add(zero, signed_zero)), hex(zero));
    EXPECT_EQ(hex(sub(signed_zero, zero)), hex(zero));
}

TEST(Add, FlagsComeFromTheOperandThatSuppliesTheExponent)
{
    BcdReal big = num("3e5");
    big.flags |= bcd_flag_invalid;
    BcdReal small = num("4e2");
    small.flags |= bcd_flag_invalid;
    const BcdReal plain_big = num("3e5"), plain_small = num("4e2");

    const BcdReal plain_sum = num("3.004e5");
    BcdReal marked_sum = plain_sum;
    marked_sum.flags |= bcd_flag_invalid;
    EXPECT_EQ(hex(add(plain_small, big)), hex(marked_sum));
    EXPECT_EQ(hex(add(big, plain_small)), hex(marked_sum));
    EXPECT_EQ(hex(add(plain_big, small)), hex(plain_sum));  // the smaller operand's bit is lost

    // Saturated operands keep their bit through a sum they dominate.
    EXPECT_EQ(hex(add(num("1"), bcd_const_max)), hex(bcd_const_max));
    EXPECT_EQ(hex(sub(bcd_const_neg_max, num("-1e9000"))), hex(bcd_const_neg_max));
}

TEST(Add, ExponentBeyondTheFourDigits)
{
    const BcdReal top = num("9." + nines57 + "e9999");
    const BcdReal neg_top = num("-9." + nines57 + "e9999");
    EXPECT_EQ(hex(add(top, top)), hex(bcd_const_max));
    EXPECT_EQ(hex(add(neg_top, neg_top)), hex(bcd_const_neg_max));
    EXPECT_EQ(hex(sub(num("5e9999"), num("-5e9999"))), hex(bcd_const_max));
    EXPECT_EQ(hex(sub(num("-5e9999"), num("5e9999"))), hex(bcd_const_neg_max));
    EXPECT_EQ(hex(add(num("5e9999"), num("4.9e9999"))), hex(num("9.9e9999")));  // no carry: stays

    // Cancellations that normalise below 1E-9999 are flushed to zero, of either sign.
    const BcdReal low = num("1." + zeros56 + "1e-9999");
    EXPECT_EQ(hex(sub(low, num("1e-9999"))), hex(bcd_const_zero));
    EXPECT_EQ(hex(sub(num("-1e-9999"), num("-1." + zeros56 + "1e-9999"))), hex(bcd_const_zero));
    EXPECT_EQ(hex(sub(num("1.1e-9999"), num("1e-9999"))), hex(bcd_const_zero));  // 1E-10000
    EXPECT_EQ(hex(sub(num("1.1e-9998"), num("1e-9998"))), hex(num("1e-9999")));
}

TEST(Add, ExponentHelpers)
{
    struct Case {
        std::uint8_t a0, a1, b0, b1;
        std::uint8_t sum0, sum1;
        bool carry;
        std::uint8_t diff0, diff1;
        bool a_larger;
    };
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, false, 0x00, 0x00, true},
        {0x12, 0x34, 0x00, 0x66, 0x13, 0x00, false, 0x11, 0x68, true},
        {0x99, 0x99, 0x00, 0x01, 0x00, 0x00, true, 0x99, 0x98, true},
        {0x90, 0x00, 0x90, 0x00, 0x80, 0x00, true, 0x00, 0x00, true},
        {0x01, 0x23, 0x10, 0x00, 0x11, 0x23, false, 0x08, 0x77, false},
        {0x00, 0x57, 0x00, 0x58, 0x01, 0x15, false, 0x00, 0x01, false},
    };
    for (const auto& c : cases) {
        bcd_reg_a = bcd_const_zero;
        bcd_reg_b = bcd_const_zero;
        bcd_reg_a.exponent[0] = c.a0;
        bcd_reg_a.exponent[1] = c.a1;
        bcd_reg_b.exponent[0] = c.b0;
        bcd_reg_b.exponent[1] = c.b1;
        const std::string what = hex(bcd_reg_a).substr(2, 4) + " and " + hex(bcd_reg_b).substr(2, 4);
        EXPECT_EQ(bcd_exp_add(), c.carry) << what;
        EXPECT_EQ(bcd_exp_delta[0], c.sum0) << what;
        EXPECT_EQ(bcd_exp_delta[1], c.sum1) << what;
        EXPECT_EQ(bcd_exp_sub(), c.a_larger) << what;
        EXPECT_EQ(bcd_exp_delta[0], c.diff0) << what;
        EXPECT_EQ(bcd_exp_delta[1], c.diff1) << what;
    }
}

// Exponent digits above 9 (records from outside the library) weigh as they are, so a difference
// of exponents can pass 9999: bcd_exp_delta keeps its last four digits, and an exponent difference
// of 58 or more gives A.
TEST(Add, ForeignExponentDigitsWeighAsTheyAre)
{
    struct Case {
        std::uint8_t a_flags, a0, a1, b_flags, b0, b1;
        std::uint8_t delta0, delta1;
    };
    const Case cases[] = {
        {0x00, 0xFF, 0xFF, bcd_flag_exp_sign, 0xFF, 0xFF, 0x33, 0x30},  // 16665 + 16665
        {0x00, 0xFF, 0xFF, bcd_flag_exp_sign, 0x00, 0x01, 0x66, 0x66},  // 16665 + 1
        {0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x66, 0x65},               // 16665 - 0
        {0x00, 0x9F, 0x0A, 0x00, 0xA0, 0x00, 0x05, 0x10},               // 10510 - 10000 (0xA0 is 100)
        {bcd_flag_exp_sign, 0xC0, 0x00, 0x00, 0xC0, 0x00, 0x40, 0x00},  // 12000 + 12000 = 24000
    };
    for (const auto& c : cases) {
        BcdReal a = num("1.5"), b = num("2.5");
        a.flags = c.a_flags;
        a.exponent[0] = c.a0;
        a.exponent[1] = c.a1;
        b.flags = c.b_flags;
        b.exponent[0] = c.b0;
        b.exponent[1] = c.b1;
        bcd_exp_delta[0] = bcd_exp_delta[1] = 0xEE;
        const BcdReal r = add(a, b);
        const std::string what = hex(a).substr(0, 6) + " and " + hex(b).substr(0, 6);
        EXPECT_EQ(bcd_exp_delta[0], c.delta0) << what;
        EXPECT_EQ(bcd_exp_delta[1], c.delta1) << what;
        EXPECT_EQ(hex(r), hex(bcd_reg_a)) << what;
    }
}

// A foreign exponent whose digits weigh past 9999 is beyond the four digits for the sum as well,
// whether the sum is shifted (a carry) or not: the largest value of its sign, or zero for a
// negative exponent.
TEST(Add, ForeignExponentPastTheFourDigitsSaturates)
{
    struct Case {
        const char *a, *b;
        std::uint8_t exp_flag, e0, e1;
        const BcdReal& expected;
    };
    const Case cases[] = {
        {"1.5", "2.5", 0x00, 0xA0, 0x00, bcd_const_max},  // 10000, no shift
        {"-1.5", "-2.5", 0x00, 0xA0, 0x00, bcd_const_neg_max},
        {"1.5", "-2.5", 0x00, 0x99, 0x9A, bcd_const_neg_max},  // 9900 + 100, a difference without shift
        {"1.5", "2.5", bcd_flag_exp_sign, 0xA0, 0x00, bcd_const_zero},
        {"7.5", "2.5", 0x00, 0xA0, 0x00, bcd_const_max},  // a carry: 10001
    };
    for (const auto& c : cases) {
        BcdReal a = num(c.a), b = num(c.b);
        for (BcdReal* r : {&a, &b}) {
            r->flags = static_cast<std::uint8_t>((r->flags & bcd_flag_sign) | c.exp_flag);
            r->exponent[0] = c.e0;
            r->exponent[1] = c.e1;
        }
        const std::string what = hex(a).substr(0, 8) + " + " + hex(b).substr(0, 8);
        EXPECT_EQ(hex(add(a, b)), hex(c.expected)) << what;
        EXPECT_EQ(hex(bcd_reg_r), hex(c.expected)) << what;
    }
}

TEST(Add, DigitShiftsAndSwap)
{
    std::uint8_t left[4] = {0x12, 0x34, 0x56, 0x78};
    bcd_shift_left_digit(left, 2);
    EXPECT_EQ(left[0], 0x23);
    EXPECT_EQ(left[1], 0x45);
    EXPECT_EQ(left[2], 0x60);
    EXPECT_EQ(left[3], 0x78);  // beyond `last`: untouched

    std::uint8_t right[4] = {0x12, 0x34, 0x56, 0x78};
    bcd_shift_right_digit(right, 2);
    EXPECT_EQ(right[0], 0x01);
    EXPECT_EQ(right[1], 0x23);
    EXPECT_EQ(right[2], 0x45);
    EXPECT_EQ(right[3], 0x78);

    const BcdReal x = num("-1.5e-3"), y = bcd_const_max;
    bcd_reg_a = x;
    bcd_reg_b = y;
    bcd_swap_operands();
    EXPECT_EQ(hex(bcd_reg_a), hex(y));
    EXPECT_EQ(hex(bcd_reg_b), hex(x));
}

namespace {

// A random normalised record: random sign, exponent in [-range, range], 58 random digits with a
// nonzero leading one.
BcdReal random_record(std::mt19937_64& rng, int range)
{
    std::string text = std::uniform_int_distribution<int>(0, 1)(rng) ? "-" : "";
    text += static_cast<char>('1' + std::uniform_int_distribution<int>(0, 8)(rng));
    text += '.';
    for (int i = 1; i < 58; ++i) text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
    text += 'e';
    text += std::to_string(std::uniform_int_distribution<int>(-range, range)(rng));
    return num(text);
}

}  // namespace

TEST(Add, RandomisedProperties)
{
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        const BcdReal a = random_record(rng, i % 2 ? 60 : 9999);
        const BcdReal b = random_record(rng, i % 2 ? 60 : 9999);
        EXPECT_EQ(hex(sub(a, a)), hex(bcd_const_zero)) << hex(a);
        EXPECT_EQ(hex(add(a, b)), hex(add(b, a))) << hex(a) << " + " << hex(b);
        // a - b is a + (-b), and -(a - b) is b - a.
        BcdReal minus_b = b;
        minus_b.flags ^= bcd_flag_sign;
        const BcdReal d = sub(a, b);
        EXPECT_EQ(hex(d), hex(add(a, minus_b))) << hex(a) << " - " << hex(b);
        BcdReal minus_d = sub(b, a);
        if (minus_d.mantissa[0] != 0) minus_d.flags ^= bcd_flag_sign;
        EXPECT_EQ(hex(d), hex(minus_d)) << hex(a) << " - " << hex(b);
    }
}

namespace {

// Operand pairs that reach every branch of the core: random digits at exponent differences
// 0 ... 60 and across zero, near-cancellations, long carries, both ends of the exponent range,
// zeros and flagged operands.
struct PairMaker {
    std::mt19937_64 rng{314159};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void set_exponent(BcdReal& x, int e)
    {
        const int m = e < 0 ? -e : e;
        x.flags = static_cast<std::uint8_t>((x.flags & ~bcd_flag_exp_sign) | (e < 0 ? bcd_flag_exp_sign : 0));
        x.exponent[0] = bin_to_bcd_table[m / 100];
        x.exponent[1] = bin_to_bcd_table[m % 100];
    }

    BcdReal digits(int style)
    {
        BcdReal x;
        for (int i = 0; i < 58; ++i) {
            int d;
            switch (style) {
            case 0: d = pick(0, 9); break;                       // random
            case 1: d = pick(0, 9) < 8 ? 9 : pick(0, 9); break;  // mostly nines: long carries
            case 2: d = pick(0, 9) < 8 ? 0 : pick(0, 9); break;  // mostly zeros
            default: d = i < pick(1, 58) ? pick(0, 9) : 0;       // a short number
            }
            if (i == 0 && d == 0) d = pick(1, 9);
            x.mantissa[i / 2] |= static_cast<std::uint8_t>(i % 2 ? d : d << 4);
        }
        if (pick(0, 1)) x.flags |= bcd_flag_sign;
        return x;
    }

    void make(BcdReal& a, BcdReal& b)
    {
        a = digits(pick(0, 3));
        b = digits(pick(0, 3));
        const int kind = pick(0, 9);
        int ea = pick(-80, 80);
        if (kind == 0) ea = pick(0, 1) ? 9999 - pick(0, 3) : -9999 + pick(0, 3);
        if (kind == 1) ea = pick(-9999, 9999);
        int eb = ea + pick(-60, 60);
        if (kind == 1) eb = pick(-9999, 9999);
        if (eb > 9999) eb = 9999;
        if (eb < -9999) eb = -9999;
        if (kind == 2 || kind == 3) {
            // b = -a, changed from a random digit position on, possibly at a one-digit shift;
            // now and then at an end of the exponent range.
            if (pick(0, 3) == 0) ea = pick(0, 1) ? 9999 - pick(0, 2) : -9999 + pick(0, 2);
            eb = ea;
            BcdReal c = a;
            c.flags ^= bcd_flag_sign;
            const int from = pick(0, 57);
            for (int i = from; i < 58; ++i) {
                const int d = pick(0, 9);
                std::uint8_t& byte = c.mantissa[i / 2];
                byte = static_cast<std::uint8_t>(i % 2 ? (byte & 0xF0) | d : (byte & 0x0F) | d << 4);
            }
            if (c.mantissa[0] >> 4 == 0) c.mantissa[0] |= 0x10;
            b = c;
            if (kind == 3 && ea > -9999) eb = ea - 1;
        }
        set_exponent(a, ea);
        set_exponent(b, eb);
        if (kind == 4 && pick(0, 1)) a = bcd_const_zero;
        if (kind == 4 && pick(0, 1)) b = bcd_const_zero;
        if (kind == 5) a.flags |= pick(0, 1) ? bcd_flag_invalid : bcd_flag_saturated;
        if (kind == 5) b.flags |= pick(0, 1) ? bcd_flag_invalid : bcd_flag_saturated;
        if (pick(0, 1)) std::swap(a, b);
    }
};

// What the addition leaves in the registers and the work area. The work-area bytes start from a
// value the core never writes, so that a byte left alone by one path must be left alone by the
// other as well.
struct CoreState {
    std::string r, a, b;
    std::uint8_t delta0, delta1, shifts;
};

void clear_work_area()
{
    bcd_shift_count = 0xEE;
    bcd_exp_delta[0] = bcd_exp_delta[1] = 0xEE;
}

CoreState core_state()
{
    return {hex(bcd_reg_r), hex(bcd_reg_a), hex(bcd_reg_b), bcd_exp_delta[0], bcd_exp_delta[1], bcd_shift_count};
}

// The byte-level core on A = a, B = b.
CoreState reference_state(const BcdReal& a, const BcdReal& b)
{
    bcd_reg_a = a;
    bcd_reg_b = b;
    clear_work_area();
    reference_add::add_core();
    return core_state();
}

void expect_state(const CoreState& want, const std::string& what)
{
    const CoreState got = core_state();
    ASSERT_EQ(got.r, want.r) << what;
    ASSERT_EQ(got.a, want.a) << what;
    ASSERT_EQ(got.b, want.b) << what;
    ASSERT_EQ(got.delta0, want.delta0) << what;
    ASSERT_EQ(got.delta1, want.delta1) << what;
    ASSERT_EQ(got.shifts, want.shifts) << what;
}

}  // namespace

TEST(Add, FastWindowMatchesTheByteByByteCore)
{
    PairMaker maker;
    for (int i = 0; i < 400000; ++i) {
        BcdReal a, b;
        maker.make(a, b);
        const CoreState want = reference_state(a, b);
        bcd_reg_a = a;
        bcd_reg_b = b;
        clear_work_area();
        bcd_add_core();
        ASSERT_NO_FATAL_FAILURE(expect_state(want, hex(a) + " + " + hex(b)));
    }
}

// The record-level forms load A and B themselves (b's sign flipped for a difference: never for a
// zero b in bcd_sub, always in bcd_add_negated) and copy R out: the same registers, work-area
// bytes and result as the byte-level core run on those operands, including when the result
// overwrites an operand.
TEST(Add, RecordLevelFormsMatchTheByteByByteCore)
{
    PairMaker maker;
    struct Form {
        const char* name;
        void (*routine)(const BcdReal*, const BcdReal*, BcdReal*);
        bool flip, flip_zero;
    };
    const Form forms[] = {
        {"add", bcd_add, false, false}, {"sub", bcd_sub, true, false}, {"add_negated", bcd_add_negated, true, true}};
    for (int i = 0; i < 60000; ++i) {
        BcdReal a, b;
        maker.make(a, b);
        const Form& form = forms[i % 3];
        BcdReal b_loaded = b;
        if (form.flip && (form.flip_zero || b.mantissa[0] != 0)) b_loaded.flags ^= bcd_flag_sign;
        const CoreState want = reference_state(a, b_loaded);
        clear_work_area();
        BcdReal out = i % 2 ? a : b;  // the result written over one operand, every other time
        if (i % 2)
            form.routine(&out, &b, &out);
        else
            form.routine(&a, &out, &out);
        const std::string what = std::string(form.name) + " " + hex(a) + ", " + hex(b);
        ASSERT_EQ(hex(out), want.r) << what;
        ASSERT_NO_FATAL_FAILURE(expect_state(want, what));
    }
}

// A record from outside the library may carry leading zero digits; it is read as its value. In a
// difference B can then be the larger at a nonzero exponent difference, and the difference is
// taken with B's window at that difference: -2.592e-40 minus -0.192975...e-39 (first digit
// zero) is -6.6224...e-41, exactly, and so is the same difference with the operands exchanged by
// their signs.
TEST(Add, UnnormalisedOperandIsReadAsItsValue)
{
    const BcdReal a = record_from_hex("c000402592000000000000000000000000000000000000000000000000000000");
    const BcdReal b = record_from_hex("c000390192975455832496821782077294486247134561245726704669629140");
    const BcdReal minus_b = record_from_hex("4000390192975455832496821782077294486247134561245726704669629140");
    const BcdReal want = num("-6.622454416750317821792270551375286543875427329533037086e-41");
    EXPECT_EQ(hex(sub(a, b)), hex(want));
    EXPECT_EQ(hex(add(a, minus_b)), hex(want));
    EXPECT_EQ(hex(add(minus_b, a)), hex(want));
    // And b - a is its negation.
    EXPECT_EQ(hex(sub(b, a)), hex(num("6.622454416750317821792270551375286543875427329533037086e-41")));
}
