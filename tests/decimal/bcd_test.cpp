// The value class: construction, the double and text conversions of operands, the operand order
// of every operator form, comparisons, value semantics, the functions and the stream forms.
#include "decimal/bcd.h"

#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/records.h"
#include "tests/support/vectors.h"

namespace {

const std::string zero_record(64, '0');

// The six comparison operators on two records give what bcd_cmp's three-way result says.
void expect_comparisons_of_the_routine(const BcdReal& x, const BcdReal& y)
{
    const int c = bcd_cmp(&x, &y);
    EXPECT_EQ(x > y, c > 0) << hex(x) << " " << hex(y);
    EXPECT_EQ(x < y, c < 0) << hex(x) << " " << hex(y);
    EXPECT_EQ(x == y, c == 0) << hex(x) << " " << hex(y);
    EXPECT_EQ(x >= y, c >= 0) << hex(x) << " " << hex(y);
    EXPECT_EQ(x <= y, c <= 0) << hex(x) << " " << hex(y);
    EXPECT_EQ(x != y, c != 0) << hex(x) << " " << hex(y);
}

}  // namespace

static_assert(sizeof(BcdReal) == 32 && std::is_standard_layout_v<BcdReal>);
static_assert(!std::is_convertible_v<double, BcdReal>, "a double converts only where an operator says so");
static_assert(!std::is_convertible_v<const char*, BcdReal>, "a text converts only through the constructor");
static_assert(std::is_same_v<decltype(std::declval<BcdReal&>() = std::declval<BcdReal&>()), BcdReal>);
static_assert(std::is_same_v<decltype(std::declval<BcdReal&>() = BcdReal()), BcdReal>);
static_assert(std::is_same_v<decltype(std::declval<BcdReal&>() += BcdReal()), BcdReal>);

TEST(ValueClass, DefaultConstructionIsTheCanonicalZero)
{
    BcdReal x;
    EXPECT_EQ(record_to_hex(x), zero_record);
    std::ostringstream out;
    out << x;
    EXPECT_EQ(out.str(), "+0.000000000000000000000000000000000000000000000000000000000E+0000");
    BcdReal* array = new BcdReal[5];
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record_to_hex(array[i]), zero_record) << i;
    delete[] array;
    EXPECT_EQ(record_to_hex(-x), zero_record);  // no negative zero
    EXPECT_EQ(record_to_hex(-BcdReal(0.0)), zero_record);
}

TEST(ValueClass, DoublesEnterThroughSixDigitText)
{
    struct Case {
        BcdReal value;
        const char* expected;
    } cases[] = {
        {BcdReal(1.0) + 0.1, "1.1"},
        {BcdReal(2.0) * 3.14159265358979, "6.28318"},
        {3.14159265358979 * BcdReal(2.0), "6.28318"},
        {BcdReal(1.0) / 3.0, "0.3333333333333333333333333333333333333333333333333333333333"},
        {BcdReal(1.0 / 3.0), "0.333333"},
        {BcdReal(1234567.0), "1234570"},
        {BcdReal(1e-50), "1e-50"},
        {0.005 - BcdReal(0.001), "0.004"},
        {0.5 + BcdReal(0.25), "0.75"},
        {BcdReal("3.14159265358979"), "3.14159265358979"},  // a text keeps every digit
        {BcdReal(std::string("-2.5e3xyz")), "-2500"},       // the number prefix, as bcd_from_string reads it
        {BcdReal(3.14159265358979) - 0.00001, "3.14158"},
        {BcdReal(1.0) / 3.0 + 1e-7, "0.3333334333333333333333333333333333333333333333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.value), text_of(c.expected)) << c.expected;
    BcdReal x;
    x = 0.1;
    EXPECT_EQ(text_of(x), text_of("0.1"));
    x *= 3.0;
    EXPECT_EQ(text_of(x), text_of("0.3"));
    // The exponent of pow is a double operand like any other: 2.5 exactly, 1.0 / 3.0 as 0.333333.
    const BcdReal four(4.0), two_and_half = record_from_text("2.5");
    BcdReal expected;
    bcd_pow(&four, &two_and_half, &expected);
    EXPECT_EQ(record_to_hex(pow(four, 2.5)), record_to_hex(expected));
    EXPECT_EQ(text_of(pow(BcdReal(8.0), 1.0 / 3.0)), text_of(pow(BcdReal(8.0), 0.333333)));
    EXPECT_NE(pow(BcdReal(8.0), 1.0 / 3.0), 2.0);
}

TEST(ValueClass, EveryFormPassesItsOperandsInItsOrder)
{
    // Operands on which the order shows: a sum of equal exponents takes the flags of its first
    // operand, and x and d are a pair whose product the core rounds differently with the operands
    // exchanged (a product depends on its order only through rare near-half tails, so the
    // multiplication cases tell the orders apart only as long as the core rounds this pair so).
    const BcdReal x = record_from_text("0.1801720396833121805874838320382484918821745718499223407440");
    const double d = 0.539375;
    const BcdReal dd = record_from_text("0.539375");
    BcdReal flagged(2.0);
    flagged.flags |= bcd_flag_invalid;
    const BcdReal three(3.0);
    using Routine = void (*)(const BcdReal*, const BcdReal*, BcdReal*);
    const auto apply = [](Routine f, const BcdReal& a, const BcdReal& b) {
        BcdReal r;
        f(&a, &b, &r);
        return record_to_hex(r);
    };
    const auto compound = [](BcdReal target, auto op) {
        op(target);
        return target;
    };
    struct Case {
        const char* form;
        BcdReal result;
        Routine routine;
        BcdReal first, second;  // the order the form must use
    } cases[] = {
        {"x * y", x * dd, bcd_mul, x, dd},
        {"x * d", x * d, bcd_mul, x, dd},
        {"d * y", d * x, bcd_mul, x, dd},
        {"x *= y", compound(x, [&](BcdReal& t) { t *= dd; }), bcd_mul, dd, x},
        {"x *= d", compound(x, [&](BcdReal& t) { t *= d; }), bcd_mul, dd, x},
        {"x + y", flagged + three, bcd_add, flagged, three},
        {"x + d", flagged + 3.0, bcd_add, three, flagged},
        {"d + y", 3.0 + flagged, bcd_add, three, flagged},
        {"x += y", compound(three, [&](BcdReal& t) { t += flagged; }), bcd_add, flagged, three},
        {"x += d", compound(flagged, [&](BcdReal& t) { t += 3.0; }), bcd_add, three, flagged},
        {"x - y", flagged - three, bcd_sub, flagged, three},
        {"x - d", flagged - 3.0, bcd_sub, flagged, three},
        {"d - y", 3.0 - flagged, bcd_sub, three, flagged},
        {"x -= y", compound(flagged, [&](BcdReal& t) { t -= three; }), bcd_sub, flagged, three},
        {"x -= d", compound(flagged, [&](BcdReal& t) { t -= 3.0; }), bcd_sub, flagged, three},
        {"x / y", x / dd, bcd_div, x, dd},
        {"x / d", x / d, bcd_div, x, dd},
        {"d / y", d / x, bcd_div, dd, x},
        {"x /= y", compound(x, [&](BcdReal& t) { t /= dd; }), bcd_div, x, dd},
        {"x /= d", compound(x, [&](BcdReal& t) { t /= d; }), bcd_div, x, dd},
    };
    for (const auto& c : cases) {
        const std::string expected = apply(c.routine, c.first, c.second);
        EXPECT_EQ(record_to_hex(c.result), expected) << c.form;
        // The case can tell the orders apart.
        EXPECT_NE(apply(c.routine, c.second, c.first), expected) << c.form;
    }
}

TEST(ValueClass, Comparisons)
{
    const BcdReal one(1.0), two(2.0);
    EXPECT_TRUE(BcdReal() == 0.0);
    EXPECT_FALSE(BcdReal(1.0) != 1.0);
    struct Case {
        BcdReal x, y;
        int c;  // the three-way result
    } cases[] = {{one, two, -1}, {two, one, 1}, {one, one, 0}, {-two, one, -1}, {BcdReal(), -BcdReal(), 0}};
    for (const auto& c : cases) {
        const double d = bcd_to_double(c.y);
        EXPECT_EQ(c.x > c.y, c.c > 0);
        EXPECT_EQ(c.x < c.y, c.c < 0);
        EXPECT_EQ(c.x == c.y, c.c == 0);
        EXPECT_EQ(c.x >= c.y, c.c >= 0);
        EXPECT_EQ(c.x <= c.y, c.c <= 0);
        EXPECT_EQ(c.x != c.y, c.c != 0);
        EXPECT_EQ(c.x > d, c.c > 0);
        EXPECT_EQ(c.x < d, c.c < 0);
        EXPECT_EQ(c.x == d, c.c == 0);
        EXPECT_EQ(c.x >= d, c.c >= 0);
        EXPECT_EQ(c.x <= d, c.c <= 0);
        EXPECT_EQ(c.x != d, c.c != 0);
        // A double on the left: the same three-way result with the operands exchanged.
        EXPECT_EQ(d<c.x, c.c> 0);
        EXPECT_EQ(d > c.x, c.c < 0);
        EXPECT_EQ(d == c.x, c.c == 0);
        EXPECT_EQ(d <= c.x, c.c >= 0);
        EXPECT_EQ(d >= c.x, c.c <= 0);
        EXPECT_EQ(d != c.x, c.c != 0);
    }
    // A double on either side is compared as its six-digit text.
    EXPECT_TRUE(BcdReal(0.333333) == 1.0 / 3.0);
    EXPECT_TRUE(1.0 / 3.0 >= BcdReal(0.333333));
    EXPECT_TRUE(3.14159265358979 < BcdReal("3.14159265358979"));
}

// A comparison with a zero operand is answered from the other operand's sign: the same result
// as bcd_cmp for zeros of every form (signed, with an exponent, with other flags, a first byte of
// zero before nonzero digits) against each other and against ordinary, saturated and foreign
// records.
TEST(ValueClass, ComparisonsWithZeroGiveTheRoutinesResult)
{
    BcdReal zero_with_exponent = num("0");
    zero_with_exponent.exponent[0] = 0x12;
    zero_with_exponent.exponent[1] = 0x34;
    BcdReal leading_zero_byte = num("1.234");
    leading_zero_byte.mantissa[0] = 0;
    BcdReal foreign = num("5.5");
    foreign.mantissa[3] = 0xFA;
    std::vector<BcdReal> records = {BcdReal(),
                                    -num("1"),
                                    record_with_flags(BcdReal(), bcd_flag_sign),
                                    record_with_flags(zero_with_exponent, bcd_flag_exp_sign | bcd_flag_invalid),
                                    record_with_flags(leading_zero_byte, bcd_flag_sign),
                                    leading_zero_byte,
                                    bcd_const_max,
                                    bcd_const_neg_max,
                                    record_with_flags(num("2"), bcd_flag_invalid),
                                    foreign,
                                    num("1e-9999"),
                                    -num("9.9e9999")};
    std::mt19937_64 rng(3);
    for (int i = 0; i < 8; ++i) records.push_back(random_normalised(rng, 9999));
    for (const BcdReal& x : records)
        for (const BcdReal& y : records) expect_comparisons_of_the_routine(x, y);
}

// Comparisons of nonzero numbers, read from their fields, give bcd_cmp's result: random records
// of near exponents, equal records and records one unit of the 58th digit apart, 1.00...0 against
// 9.99...9d one decade down (their difference lies in the addition's guard digits, so they compare
// equal for d >= 1), both signs, and numbers at the bottom of the range, where a difference of
// close values flushes to zero.
TEST(ValueClass, ComparisonsOfNumbersGiveTheRoutinesResult)
{
    std::mt19937_64 rng(5);
    std::vector<std::pair<BcdReal, BcdReal>> pairs;
    for (int d = 0; d < 10; ++d)
        for (const int e : {0, 5, -9938, -9939, -9940, -9941, 9999})
            for (const char* sign : {"", "-"}) {
                const BcdReal a = num(sign + std::string("1e") + std::to_string(e));
                const std::string digits = std::string(sign) + "9." + std::string(56, '9') + std::to_string(d);
                const BcdReal below = num(digits + "e" + std::to_string(e - 1));
                pairs.push_back({a, below});
                pairs.push_back({below, a});
                pairs.push_back({a, num(digits + "e" + std::to_string(e))});
            }
    for (int i = 0; i < 4000; ++i) {
        const int range = i % 3 == 0 ? 2 : 30;
        BcdReal x = random_normalised(rng, range), y = random_normalised(rng, range);
        if (i % 5 == 0) y = x;
        if (i % 5 == 1) y = result_of(bcd_add, x, result_of(bcd_mul, x, num("1e-57")));
        if (i % 7 == 0) {
            x = result_of(bcd_mul, x, num("1e-9935"));
            y = result_of(bcd_mul, y, num("1e-9935"));
        }
        pairs.push_back({x, y});
    }
    for (const auto& [x, y] : pairs) expect_comparisons_of_the_routine(x, y);
}

TEST(ValueClass, ValueSemantics)
{
    BcdReal x(5.0);
    BcdReal y;
    BcdReal copy = (y = x);  // the assignment's result is a copy, not y itself
    copy += BcdReal(1.0);
    EXPECT_EQ(text_of(y), text_of("5"));
    y += BcdReal(1.0);
    EXPECT_EQ(text_of(x), text_of("5"));
    EXPECT_EQ(text_of(y), text_of("6"));
    BcdReal z = (y *= BcdReal(2.0));
    z -= BcdReal(100.0);
    EXPECT_EQ(text_of(y), text_of("12"));
    y /= BcdReal(4.0);
    EXPECT_EQ(text_of(y), text_of("3"));
    y -= BcdReal(5.0);
    EXPECT_EQ(text_of(y), text_of("-2"));
    const BcdReal& same = y;  // assignment to itself keeps the value
    y = same;
    EXPECT_EQ(text_of(y), text_of("-2"));
    y = x + x;  // the by-value form from a temporary
    EXPECT_EQ(text_of(y), text_of("10"));
}

TEST(ValueClass, FunctionsCallTheirRoutines)
{
    const BcdReal x(0.5);
    struct Case {
        const char* name;
        BcdReal result;
        void (*routine)(const BcdReal*, BcdReal*);
    } cases[] = {
        {"fabs", fabs(-x), nullptr}, {"sqrt", sqrt(x), bcd_sqrt}, {"sin", sin(x), bcd_sin},
        {"cos", cos(x), bcd_cos},    {"exp", exp(x), bcd_exp},    {"log", log(x), bcd_log},
    };
    for (const auto& c : cases) {
        BcdReal expected;
        if (c.routine)
            c.routine(&x, &expected);
        else
            expected = x;
        EXPECT_EQ(record_to_hex(c.result), record_to_hex(expected)) << c.name;
    }
    // Domain errors come back as the routine answers them.
    const BcdReal negative(-4.0);
    BcdReal expected;
    bcd_sqrt(&negative, &expected);
    EXPECT_EQ(record_to_hex(sqrt(negative)), record_to_hex(expected));
    EXPECT_TRUE((BcdReal(1.0) / BcdReal()).flags & bcd_flag_invalid);
    EXPECT_EQ(bcd_to_double(record_from_text("-1.25e-3")), -0.00125);
}

TEST(ValueClass, StreamInsertionWritesTheTextForm)
{
    std::ostringstream out;
    out << record_from_text("-123.45") << '|' << BcdReal(1e-50);
    EXPECT_EQ(out.str(), "-1.234500000000000000000000000000000000000000000000000000000E+0002|"
                         "+1.000000000000000000000000000000000000000000000000000000000E-0050");
    EXPECT_EQ(to_string(record_from_text("-123.45")) + '|' + to_string(BcdReal(1e-50)), out.str());
}

TEST(ValueClass, StreamExtractionReadsTheNumberPrefixOfAWord)
{
    const std::string long_digits(200, '7');
    struct Case {
        std::string word;
        std::string expected;
    } cases[] = {
        {"12abc", text_of("12")},
        {"abc", text_of("0")},
        {"-0", bcd_empty_text},
        {"1.5e3x7", text_of("1500")},
        {"+-2", text_of("-2")},
        // A word far beyond any buffer keeps its magnitude: 200 digits then e-5.
        {long_digits + "e-5", text_of(("7." + long_digits.substr(0, 57) + "e194").c_str())},
        {"0." + std::string(150, '0') + "25", text_of("2.5e-151")},
    };
    for (const auto& c : cases) {
        std::istringstream in("  " + c.word + "\n  9");
        BcdReal x(3.0), next;
        in >> x >> next;
        EXPECT_TRUE(in) << c.word.substr(0, 20);
        EXPECT_EQ(text_of(x), c.expected) << c.word.substr(0, 20);
        EXPECT_EQ(text_of(next), text_of("9")) << "the whole word is consumed: " << c.word.substr(0, 20);
    }
}

TEST(ValueClass, StreamExtractionAtEndOfInputFailsAndKeepsTheValue)
{
    for (const char* input : {"", "   \n\t "}) {
        std::istringstream in(input);
        BcdReal x(3.0);
        in >> x;
        EXPECT_TRUE(in.fail()) << '"' << input << '"';
        EXPECT_TRUE(in.eof());
        EXPECT_EQ(text_of(x), text_of("3"));
    }
    // A last word that ends the input is read, and only the next extraction fails.
    std::istringstream in("42");
    BcdReal x, y(8.0);
    in >> x;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(text_of(x), text_of("42"));
    in >> y;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(text_of(y), text_of("8"));
}

// Integral doubles come from a table of records: each must be the record of its "%lg" text, at
// the table's ends, just past them, and for -0.
TEST(ValueClass, IntegralDoublesGiveTheRecordsOfTheirText)
{
    for (int i = -102; i <= 102; ++i) {
        const double d = i;
        BcdReal through_text;
        bcd_from_double(&d, &through_text);
        EXPECT_EQ(record_to_hex(BcdReal(d)), record_to_hex(through_text)) << i;
        EXPECT_EQ(record_to_hex(BcdReal(1.0) * d), record_to_hex(BcdReal(1.0) * through_text)) << i;
    }
    const double negative_zero = -0.0;
    BcdReal through_text;
    bcd_from_double(&negative_zero, &through_text);
    EXPECT_EQ(record_to_hex(BcdReal(negative_zero)), record_to_hex(through_text));
    BcdReal assigned;
    assigned = 100.5;
    EXPECT_EQ(record_to_text(assigned), record_to_text(record_from_text("100.5")));
}
