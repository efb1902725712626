// The exact companions of the arithmetic: neighbours one unit away, exact scaling by powers of
// ten, and the exact errors of sums and products against exact integer arithmetic.
#include "decimal/core/exact.h"

#include <algorithm>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/core/multiply.h"
#include "decimal/format/constants.h"
#include "tests/support/reference.h"
#include "tests/support/vectors.h"

namespace {

std::string nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }

// -1, 0, +1 as |x| <, =, > |y|, exactly.
int compare_magnitudes(const DecimalDigits& x, const DecimalDigits& y)
{
    if (x.digits.empty() || y.digits.empty()) return x.digits.empty() ? (y.digits.empty() ? 0 : -1) : 1;
    if (x.exponent != y.exponent) return x.exponent < y.exponent ? -1 : 1;
    for (std::size_t i = 0; i < std::max(x.digits.size(), y.digits.size()); ++i) {
        const int a = i < x.digits.size() ? x.digits[i] : 0, b = i < y.digits.size() ? y.digits[i] : 0;
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

// x - y exactly, with its sign.
DecimalDigits signed_difference(const DecimalDigits& x, const DecimalDigits& y)
{
    DecimalDigits d = exact_difference(x, y);
    const bool x_zero = x.digits.empty(), y_zero = y.digits.empty();
    if (x_zero || y_zero || x.negative != y.negative)
        d.negative = x_zero ? !y.negative : x.negative;
    else
        d.negative = x.negative != (compare_magnitudes(x, y) < 0);
    return d;
}

// True when hi + lo equals the exact value: exact - hi - lo is zero.
bool adds_up(const std::string& exact, const BcdReal& hi, const BcdReal& lo)
{
    const DecimalDigits rest = signed_difference(decimal_digits(exact), decimal_digits(hi));
    return exact_difference(rest, decimal_digits(lo)).digits.empty();
}

// The exponent of the first digit of exact - hi (the error a second record would have to hold).
int error_exponent(const std::string& exact, const BcdReal& hi)
{
    return signed_difference(decimal_digits(exact), decimal_digits(hi)).exponent;
}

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
                                   record_from_hex("000000" + std::string(58, 'a')),
                                   record_from_hex("00f000" + std::string(1, '1') + std::string(57, '0')),
                                   record_from_hex("000000" + std::string(1, '0') + std::string(57, '1'))}) {
        EXPECT_FALSE(bcd_is_finite_number(&foreign));
        bcd_next_away(&foreign, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_max));
        bcd_next_toward_zero(&foreign, &r);
        EXPECT_EQ(record_to_hex(r), record_to_hex(bcd_const_zero));
    }
}

// The nibble test reads the record in whole words: a nibble of 10 ... 15 is refused wherever it
// stands in the exponent or the mantissa, a 9 anywhere is accepted, and of the flags only the two
// signs are.
TEST(FiniteNumber, EveryNibbleAboveNineIsRefusedWhereverItStands)
{
    for (const std::uint8_t flags : {0x00, 0x80, 0x40, 0xC0}) {
        const BcdReal base = record_with_flags(record_from_text("1.234567890123456789e-1234"), flags);
        ASSERT_TRUE(bcd_is_finite_number(&base));
        for (int byte = 1; byte < 32; ++byte)
            for (const int shift : {0, 4})
                for (int nibble = 9; nibble <= 15; ++nibble) {
                    BcdReal x = base;
                    auto* bytes = reinterpret_cast<std::uint8_t*>(&x);
                    bytes[byte] = static_cast<std::uint8_t>((bytes[byte] & ~(15 << shift)) | nibble << shift);
                    EXPECT_EQ(bcd_is_finite_number(&x), nibble == 9)
                        << "byte " << byte << ", shift " << shift << ", nibble " << nibble;
                }
    }
    for (const std::uint8_t flags : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0xFF}) {
        const BcdReal x = record_with_flags(record_from_text("7"), flags);
        EXPECT_FALSE(bcd_is_finite_number(&x)) << int{flags};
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

TEST(TwoSum, SumIsTheLibrarysAndTheErrorIsExact)
{
    int inexact = 0;
    for (const VectorCase& c : load_case_lines("reference/exact.txt")) {
        if (c.op != "sum") continue;
        const BcdReal a = record_from_text(c.args[0]), b = record_from_text(c.args[1]);
        BcdReal library, sum, err;
        bcd_add(&a, &b, &library);
        const bool exact = bcd_two_sum(&a, &b, &sum, &err);
        const std::string where = "line " + std::to_string(c.line) + ": " + c.args[0] + " + " + c.args[1];
        EXPECT_EQ(record_to_hex(sum), record_to_hex(library)) << where;
        if (exact) {
            EXPECT_TRUE(adds_up(c.result, sum, err)) << where << " err " << record_to_text(err);
            EXPECT_TRUE(bcd_is_finite_number(&err)) << where;
        } else {
            // Only where the sum leaves the range or the error lies below it.
            ++inexact;
            EXPECT_TRUE(sum.flags & bcd_flag_saturated || error_exponent(c.result, sum) < -9999) << where;
            EXPECT_EQ(record_to_hex(err), record_to_hex(bcd_const_zero)) << where;
        }
    }
    EXPECT_GE(inexact, 3);
}

namespace {

// The exact digits of a limb value.
DecimalDigits limb_digits(const BcdLimbValue& x)
{
    std::ostringstream text;
    if (x.negative) text << '-';
    for (int i = 8; i >= 0; --i) text << std::setw(8) << std::setfill('0') << x.limb[i];
    text << 'e' << 8 * x.scale;
    return decimal_digits(text.str());
}

// True when x is normalised (its top limb nonzero, or all of it zero) and below one unit of the
// last limb of `of`.
bool below_last_limb(const BcdLimbValue& x, const BcdLimbValue& of)
{
    if (x.limb[8] == 0) return std::all_of(std::begin(x.limb), std::end(x.limb), [](auto l) { return l == 0; });
    return x.scale + 8 < of.scale;
}

// True when hi + lo equals `exact`.
bool adds_up_exactly(const DecimalDigits& exact, const BcdLimbValue& hi, const BcdLimbValue& lo)
{
    return exact_difference(signed_difference(exact, limb_digits(hi)), limb_digits(lo)).digits.empty();
}

}  // namespace

TEST(ScaledInteger, ExactRecordsAndTheEndsOfTheRange)
{
    struct Case {
        std::uint64_t k;
        int e;
        bool negative;
        const char* result;  // nullptr: bcd_const_max
        bool in_range;
    } cases[] = {
        {123, 0, false, "123", true},       {18446744073709551615u, -19, true, "-1.8446744073709551615", true},
        {5, -9999, false, "5e-9999", true}, {50, -10000, false, "5e-9999", true},
        {5, -10000, false, "0", false},     {99, 9998, false, "9.9e9999", true},
        {999, 9998, false, nullptr, false}, {0, 12, false, "0", true},
    };
    for (const Case& c : cases) {
        BcdReal r;
        EXPECT_EQ(bcd_from_scaled_integer(c.k, c.e, c.negative, &r), c.in_range) << c.k << "e" << c.e;
        const BcdReal expected = c.result ? record_from_text(c.result) : bcd_const_max;
        EXPECT_EQ(record_to_hex(r), record_to_hex(expected)) << c.k << "e" << c.e;
    }
}

// Operands of runs of nines and zeros, so that carries and borrows run far, at every exponent
// difference; the exact sum by digit-string arithmetic.
TEST(TwoSum, RandomRunsOfNinesAndZerosAtEveryDistance)
{
    std::mt19937_64 rng(12);
    auto digits = [&rng] {
        std::string d(1, static_cast<char>('1' + rng() % 9));
        const int style = static_cast<int>(rng() % 3);
        while (d.size() < 58) d += style == 0 ? static_cast<char>('0' + rng() % 10) : style == 1 ? '9' : '0';
        if (rng() % 2) d[57 - rng() % 5] = static_cast<char>('0' + rng() % 10);
        return d;
    };
    for (int i = 0; i < 20000; ++i) {
        const int ea = static_cast<int>(rng() % 81) - 40, d = static_cast<int>(rng() % 64);
        auto word = [&](int e) {
            std::ostringstream w;
            w << (rng() % 2 ? "-" : "") << digits() << "e" << e;
            return w.str();
        };
        const std::string wa = word(ea - 57), wb = word(ea - d - 57);
        const BcdReal a = record_from_text(wa), b = record_from_text(wb);
        BcdReal sum, err;
        ASSERT_TRUE(bcd_two_sum(&a, &b, &sum, &err)) << wa << " + " << wb;
        DecimalDigits minus_b = decimal_digits(b);
        minus_b.negative = !minus_b.negative;
        const DecimalDigits exact = signed_difference(decimal_digits(a), minus_b);
        const DecimalDigits rest = signed_difference(exact, decimal_digits(sum));
        ASSERT_TRUE(exact_difference(rest, decimal_digits(err)).digits.empty())
            << wa << " + " << wb << " = " << record_to_text(sum) << " + " << record_to_text(err);
        // The same sum on limb values.
        const BcdLimbValue x = bcd_limb_value(&a), y = bcd_limb_value(&b);
        BcdLimbValue hi, lo;
        bcd_limb_two_sum(x, y, &hi, &lo);
        ASSERT_TRUE(adds_up_exactly(exact, hi, lo)) << wa << " + " << wb << " on limbs";
        ASSERT_TRUE(below_last_limb(lo, hi)) << wa << " + " << wb << " on limbs";
    }
}

TEST(TwoProduct, HighPartRoundedHalfUpAndTheLowPartExact)
{
    int inexact = 0, library_lower = 0;
    for (const VectorCase& c : load_case_lines("reference/exact.txt")) {
        if (c.op != "product") continue;
        const BcdReal a = record_from_text(c.args[0]), b = record_from_text(c.args[1]);
        std::string exact_product, rounded;
        std::istringstream(c.result) >> exact_product >> rounded;
        BcdReal hi, lo, library;
        const bool exact = bcd_two_product(&a, &b, &hi, &lo);
        bcd_mul(&a, &b, &library);
        const std::string where = "line " + std::to_string(c.line) + ": " + c.args[0] + " x " + c.args[1];
        const int e = decimal_digits(rounded).exponent;
        if (e > 9999 || e < -9999) {
            ++inexact;
            EXPECT_FALSE(exact) << where;
            EXPECT_EQ(record_to_hex(hi), record_to_hex(library)) << where;  // saturated or zero
            continue;
        }
        EXPECT_EQ(record_to_hex(hi), record_to_hex(record_from_text(rounded))) << where;
        if (exact) {
            EXPECT_TRUE(adds_up(exact_product, hi, lo)) << where << " lo " << record_to_text(lo);
        } else {
            ++inexact;
            EXPECT_LT(error_exponent(exact_product, hi), -9999) << where;
        }
        // The library's product is the same, or one unit lower in its tail case.
        if (record_to_hex(library) != record_to_hex(hi)) {
            ++library_lower;
            BcdReal lower;
            bcd_next_toward_zero(&hi, &lower);
            EXPECT_EQ(record_to_hex(library), record_to_hex(lower)) << where;
        }
    }
    EXPECT_GE(inexact, 3);
    EXPECT_GE(library_lower, 1);  // the tail case in the file
}

TEST(ProductCompare, ExactSignOfTheProductAgainstAThirdValue)
{
    for (const VectorCase& c : load_case_lines("reference/exact.txt")) {
        if (c.op != "product") continue;
        const BcdReal a = record_from_text(c.args[0]), b = record_from_text(c.args[1]);
        std::string exact_product, rounded;
        std::istringstream(c.result) >> exact_product >> rounded;
        const int e = decimal_digits(rounded).exponent;
        if (e > 9999 || e < -9999) continue;
        const BcdReal h = record_from_text(rounded);
        BcdReal up, down;
        bcd_next_away(&h, &up);
        bcd_next_toward_zero(&h, &down);
        const DecimalDigits p = decimal_digits(exact_product);
        for (const BcdReal& x : {h, up, down}) {
            const DecimalDigits d = signed_difference(p, decimal_digits(x));
            const int expected = d.digits.empty() ? 0 : (d.negative ? -1 : 1);
            EXPECT_EQ(bcd_product_compare(&a, &b, &x), expected) << c.line << " against " << record_to_text(x);
        }
    }
}

TEST(LimbValues, SumsProductsAndRoundingSplitExactly)
{
    int rounded_up = 0;
    for (const VectorCase& c : load_case_lines("reference/exact.txt")) {
        const BcdReal a = record_from_text(c.args[0]), b = record_from_text(c.args[1]);
        const BcdLimbValue x = bcd_limb_value(&a), y = bcd_limb_value(&b);
        const std::string where = "line " + std::to_string(c.line);
        ASSERT_TRUE(exact_difference(limb_digits(x), decimal_digits(a)).digits.empty()) << where;
        std::string exact, rounded;
        std::istringstream(c.result) >> exact >> rounded;
        BcdLimbValue hi, lo;
        if (c.op == "sum") {
            bcd_limb_two_sum(x, y, &hi, &lo);
        } else {
            bcd_limb_two_product(x, y, &hi, &lo);
            // Rounding the product's exact value: a record of its first 58 digits and the rest.
            const int e = decimal_digits(rounded).exponent;
            if (e <= 9999 && e >= -9999) {
                BcdLimbValue whole, tail, rest;
                bcd_limb_two_sum(hi, lo, &whole, &tail);
                BcdReal r;
                ASSERT_TRUE(bcd_limb_round(whole, &r, &rest)) << where;
                const DecimalDigits left = signed_difference(limb_digits(whole), decimal_digits(r));
                EXPECT_TRUE(exact_difference(left, limb_digits(rest)).digits.empty()) << where;
                // The 58-digit rounding of `whole` is the rounding of the product unless the tail
                // decided it, which the file's cases do not reach.
                EXPECT_EQ(record_to_text(r), record_to_text(record_from_text(rounded))) << where;
                rounded_up += rest.negative != whole.negative && rest.limb[8] != 0;
            }
        }
        const DecimalDigits rest = signed_difference(decimal_digits(exact), limb_digits(hi));
        EXPECT_TRUE(exact_difference(rest, limb_digits(lo)).digits.empty()) << where << " " << c.op;
        EXPECT_TRUE(below_last_limb(lo, hi)) << where << " " << c.op;
        EXPECT_EQ(hi.limb[8] == 0, decimal_digits(exact).digits.empty()) << where;
    }
    EXPECT_GT(rounded_up, 10);
}

namespace {

// The digit of x that weighs 10^w.
int digit_at(const DecimalDigits& x, int w)
{
    const int i = x.exponent - w;
    return i >= 0 && i < static_cast<int>(x.digits.size()) ? x.digits[static_cast<std::size_t>(i)] : 0;
}

int floor_limb(int w) { return w >= 0 ? w / 8 : -((-w + 7) / 8); }

// The nine limbs of x from the one holding the digit of weight 10^(8 top) down.
BcdLimbValue limbs_below(const DecimalDigits& x, int top)
{
    BcdLimbValue v;
    v.scale = top - 8;
    v.negative = x.negative;
    for (int i = 0; i < 9; ++i)
        for (int k = 7; k >= 0; --k) v.limb[i] = v.limb[i] * 10 + digit_at(x, 8 * (v.scale + i) + k);
    return v;
}

// What the limb routines promise for the exact value x, built from its digits alone: x truncated
// towards zero to the nine limbs from its leading one, and the rest the same way.
void expected_split(const DecimalDigits& x, BcdLimbValue& head, BcdLimbValue& rest)
{
    head = rest = BcdLimbValue{};
    if (x.digits.empty()) return;
    head = limbs_below(x, floor_limb(x.exponent));
    const int lowest = x.exponent - static_cast<int>(x.digits.size()) + 1;
    for (int w = 8 * head.scale - 1; w >= lowest; --w)
        if (digit_at(x, w) != 0) {
            rest = limbs_below(x, floor_limb(w));
            return;
        }
}

// x y exactly, by long multiplication of the digits.
DecimalDigits digit_product(const DecimalDigits& x, const DecimalDigits& y)
{
    DecimalDigits p;
    if (x.digits.empty() || y.digits.empty()) return p;
    std::vector<int> v(x.digits.size() + y.digits.size(), 0);  // v[k] weighs 10^(ex + ey + 1 - k)
    for (std::size_t i = 0; i < x.digits.size(); ++i)
        for (std::size_t j = 0; j < y.digits.size(); ++j) v[i + j + 1] += x.digits[i] * y.digits[j];
    for (std::size_t k = v.size() - 1; k > 0; --k) {
        v[k - 1] += v[k] / 10;
        v[k] %= 10;
    }
    const auto first = std::find_if(v.begin(), v.end(), [](int d) { return d != 0; });
    p.digits.assign(first, v.end());
    p.negative = x.negative != y.negative;
    p.exponent = x.exponent + y.exponent + 1 - static_cast<int>(first - v.begin());
    return p;
}

std::string limb_text(const BcdLimbValue& x)
{
    std::ostringstream text;
    text << (x.negative ? "-" : "+");
    for (int i = 8; i >= 0; --i) text << ' ' << x.limb[i];
    text << " @" << x.scale;
    return text.str();
}

bool same_fields(const BcdLimbValue& x, const BcdLimbValue& y)
{
    return std::equal(std::begin(x.limb), std::end(x.limb), std::begin(y.limb)) && x.scale == y.scale &&
           x.negative == y.negative;
}

// A normalised limb value whose limbs are random, all nines, mostly zero or a mixture, so that
// carries, borrows and leading zeros of the results run far; now and then zero.
BcdLimbValue random_limb_value(std::mt19937_64& rng, int scale)
{
    BcdLimbValue x;
    if (rng() % 16 == 0) return x;
    const int style = static_cast<int>(rng() % 4);
    for (std::uint64_t& l : x.limb) {
        const int pick = style == 3 ? static_cast<int>(rng() % 3) : style;
        l = pick == 0 ? rng() % 100000000 : pick == 1 ? 99999999 : (rng() % 4 == 0 ? rng() % 100000000 : 0);
    }
    if (x.limb[8] == 0) x.limb[8] = 1 + rng() % 99999999;
    x.scale = scale;
    x.negative = rng() % 2;
    return x;
}

}  // namespace

// Every field of the results against the split of the exact value formed on digit strings, at
// every overlap of the operands' limbs and past it.
TEST(LimbValues, RandomSumsAndProductsSplitAsPromised)
{
    std::mt19937_64 rng(9);
    for (int i = 0; i < 20000; ++i) {
        const int scale = static_cast<int>(rng() % 41) - 20;
        const BcdLimbValue a = random_limb_value(rng, scale);
        const BcdLimbValue b = random_limb_value(rng, scale - static_cast<int>(rng() % 23) + 11);
        const std::string where = limb_text(a) + " and " + limb_text(b);
        BcdLimbValue hi, lo, expected_hi, expected_lo;
        bcd_limb_two_product(a, b, &hi, &lo);
        expected_split(digit_product(limb_digits(a), limb_digits(b)), expected_hi, expected_lo);
        ASSERT_TRUE(same_fields(hi, expected_hi) && same_fields(lo, expected_lo))
            << where << " x: " << limb_text(hi) << ", " << limb_text(lo);
        bcd_limb_two_sum(a, b, &hi, &lo);
        const int distance = a.scale > b.scale ? a.scale - b.scale : b.scale - a.scale;
        if (a.limb[8] != 0 && b.limb[8] != 0 && distance >= 9) {
            // Operands apart by whole values: the larger is the sum and the smaller its error.
            expected_hi = a.scale > b.scale ? a : b;
            expected_lo = a.scale > b.scale ? b : a;
        } else {
            DecimalDigits minus_b = limb_digits(b);
            minus_b.negative = !minus_b.negative;
            expected_split(signed_difference(limb_digits(a), minus_b), expected_hi, expected_lo);
        }
        ASSERT_TRUE(same_fields(hi, expected_hi) && same_fields(lo, expected_lo))
            << where << " +: " << limb_text(hi) << ", " << limb_text(lo);
    }
}

// A record's limb value, field by field, against its digits.
TEST(LimbValues, RecordsBecomeTheirDigits)
{
    std::mt19937_64 rng(58);
    for (int i = 0; i < 5000; ++i) {
        std::string word = rng() % 2 ? "-" : "";
        word += static_cast<char>('1' + rng() % 9);
        for (int k = 1; k < 58; ++k) word += rng() % 3 ? static_cast<char>('0' + rng() % 10) : '0';
        word += 'e';
        word += std::to_string(static_cast<int>(rng() % 19999) - 9999 - 57);
        const BcdReal a = record_from_text(word);
        BcdLimbValue expected, rest;
        expected_split(decimal_digits(a), expected, rest);
        const BcdLimbValue x = bcd_limb_value(&a);
        ASSERT_TRUE(same_fields(x, expected) && rest.limb[8] == 0) << word << ": " << limb_text(x);
    }
    const BcdLimbValue zero = bcd_limb_value(&bcd_const_zero);
    EXPECT_TRUE(same_fields(zero, BcdLimbValue{}));
}
