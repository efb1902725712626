// The tangent's pseudo-division against its byte-by-byte form (reference_trig.h): the same angle
// left over, the same vector and shifted copy in the wide buffers and the same work bytes, on
// random 58-digit angles of every exponent the setup takes and on angles built from the arcs;
// and its arcs in limbs against the digits of bcd_atan_table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"
#include "decimal/functions/trig.h"
#include "decimal/functions/trig_arcs.h"
#include "decimal/functions/trig_pseudo.h"
#include "tests/decimal/functions/reference_trig.h"
#include "tests/support/vectors.h"

namespace {

// Bytes 0-32 of wide4 are the documented part of the shifted copy.
constexpr int copy_bytes_kept = 33;

struct PseudoState {
    std::uint8_t wide[4][bcd_wide_size];
    std::uint8_t loop_count;
    std::uint8_t pseudo_shift;
};

PseudoState capture()
{
    PseudoState s;
    std::memcpy(s.wide[0], bcd_wide1, bcd_wide_size);
    std::memcpy(s.wide[1], bcd_wide2, bcd_wide_size);
    std::memcpy(s.wide[2], bcd_wide3, bcd_wide_size);
    std::memcpy(s.wide[3], bcd_wide4, bcd_wide_size);
    s.loop_count = bcd_loop_count;
    s.pseudo_shift = bcd_pseudo_shift;
    return s;
}

std::string hex_bytes(const std::uint8_t* p, int n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

void expect_same_pseudo_division(const BcdReal& angle)
{
    bcd_reg_a = angle;
    bcd_tan_pseudo_setup();
    reference_trig::tan_pseudo();
    const PseudoState want = capture();
    bcd_reg_a = angle;
    bcd_tan_pseudo_setup();
    bcd_tan_pseudo();
    const PseudoState got = capture();
    const std::string arg = record_to_hex(angle);
    EXPECT_EQ(hex_bytes(got.wide[0], bcd_wide_size), hex_bytes(want.wide[0], bcd_wide_size)) << "theta of " << arg;
    EXPECT_EQ(hex_bytes(got.wide[1], bcd_wide_size), hex_bytes(want.wide[1], bcd_wide_size)) << "y of " << arg;
    EXPECT_EQ(hex_bytes(got.wide[2], bcd_wide_size), hex_bytes(want.wide[2], bcd_wide_size)) << "x of " << arg;
    EXPECT_EQ(hex_bytes(got.wide[3], copy_bytes_kept), hex_bytes(want.wide[3], copy_bytes_kept))
        << "shifted y of " << arg;
    EXPECT_EQ(got.loop_count, want.loop_count) << arg;
    EXPECT_EQ(got.pseudo_shift, want.pseudo_shift) << arg;
}

// Sum of the arcs of the given rows (their first 58 fractional digits), each row as often as
// listed: an angle that leaves only a tiny remainder after the rows named, so that the later
// rows are skipped or taken only at their far end.
BcdReal arcs(std::initializer_list<std::pair<int, int>> rows)
{
    BcdReal sum = bcd_const_zero;
    for (const auto& [row, times] : rows) {
        std::string digits;
        for (int i = 0; i < 32; ++i) {
            digits += static_cast<char>('0' + (bcd_atan_table[row][i] >> 4));
            digits += static_cast<char>('0' + (bcd_atan_table[row][i] & 15));
        }
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1, 58);
        const BcdReal arc = num(text);
        for (int t = 0; t < times; ++t) bcd_add(&sum, &arc, &sum);
    }
    return sum;
}

// Angles for which the rows from one_copy_from on cannot run in closed form (found by search):
// as row 32 begins, y's digits below 10^64 or 10^65 are near enough to nines that the copies may
// grow by one during the rows. The last is beyond pi/2, its row 32 without a turn.
const char* const refused_closed_form[] = {
    "0.4467329829302905222585952652872176681411024243761038613259",
    "2.441572455482858160537450950213513607607721273313642709590e-3",
    "0.9066131330145979578634372998769187180270124117155364692284",
    "5.025685410579131877742860746875838222553519061869951289298",
};

// The limb state of the angle's pseudo-division as row one_copy_from begins, with the counts.
bcd_trig_pseudo::PseudoState state_at_closed_form_rows(const BcdReal& angle, std::uint8_t* counts)
{
    bcd_reg_a = angle;
    bcd_tan_pseudo_setup();
    bcd_trig_pseudo::PseudoState v;
    bcd_trig_pseudo::read66(bcd_wide1, 34, v.theta);
    bcd_trig_pseudo::turn_first_rows(v, counts);
    return v;
}

bool same_limbs(const bcd_trig_pseudo::PseudoState& a, const bcd_trig_pseudo::PseudoState& b)
{
    return std::equal(a.x, a.x + 4, b.x) && std::equal(a.y_limbs, a.y_limbs + 9, b.y_limbs) &&
           a.copy_used == b.copy_used && std::equal(a.copy, a.copy + a.copy_used, b.copy);
}

// Where the closed form of the last rows applies it leaves the limbs the rows one by one leave;
// where it does not (the angles above) it refuses and leaves the state untouched.
TEST(TangentPseudoDivision, ClosedFormOfTheLastRowsIsTheRowsOneByOne)
{
    std::uint8_t counts[bcd_trig_pseudo::pseudo_steps];
    for (const char* text : refused_closed_form) {
        const bcd_trig_pseudo::PseudoState start = state_at_closed_form_rows(num(text), counts);
        bcd_trig_pseudo::PseudoState closed = start;
        EXPECT_FALSE(bcd_trig_pseudo::rows_in_closed_form(closed, counts)) << text;
        EXPECT_TRUE(same_limbs(closed, start)) << text;
    }
    std::mt19937_64 rng(1618);
    int closed_forms = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string digits;
        for (int d = 0; d < 58; ++d) digits += static_cast<char>('0' + (d == 0 ? 1 + rng() % 9 : rng() % 10));
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e-" + std::to_string(rng() % 4);
        const bcd_trig_pseudo::PseudoState start = state_at_closed_form_rows(num(text), counts);
        bcd_trig_pseudo::PseudoState closed = start;
        bcd_trig_pseudo::PseudoState one_by_one = start;
        bcd_trig_pseudo::turn_last_rows(one_by_one, counts);
        if (bcd_trig_pseudo::rows_in_closed_form(closed, counts)) {
            ++closed_forms;
            EXPECT_TRUE(same_limbs(closed, one_by_one)) << text;
        } else {
            EXPECT_TRUE(same_limbs(closed, start)) << text;
        }
    }
    // Angles up to ten: below pi/2 about 97 % run in closed form, beyond it far fewer.
    EXPECT_GT(closed_forms, 1000);
}

// The limb sums and differences at the edges of their base, where a wrong test of the carry or
// the borrow (at a sum of exactly 10^18, a difference of exactly zero) gives a limb out of range.
TEST(TangentPseudoDivision, LimbSumsAndDifferencesCarryAtTheirBase)
{
    using bcd_trig_pseudo::Limb;
    constexpr Limb base = bcd_trig_pseudo::limb_base;
    constexpr Limb top = bcd_trig_pseudo::top_limb_base;
    struct Case {
        Limb a, b, carry_in, base, result, carry_out;
    };
    const Case sums[] = {
        {0, 0, 0, base, 0, 0},
        {base - 2, 1, 0, base, base - 1, 0},
        {base - 2, 0, 1, base, base - 1, 0},
        {base - 1, 1, 0, base, 0, 1},
        {base - 1, 0, 1, base, 0, 1},
        {base / 2, base / 2, 0, base, 0, 1},
        {base - 1, base - 1, 1, base, base - 1, 1},
    };
    for (const Case& c : sums) {
        Limb carry = c.carry_in;
        EXPECT_EQ(bcd_trig_pseudo::add_limb(c.a, c.b, carry), c.result) << c.a << " + " << c.b << " + " << c.carry_in;
        EXPECT_EQ(carry, c.carry_out) << c.a << " + " << c.b << " + " << c.carry_in;
    }
    // A turn's y += x carries through all four limbs at once, or stops one short of the base.
    struct Turn {
        Limb y[4], x[4], want[4];
        bool carry_out;
    };
    const Turn turns[] = {
        {{base - 1, base - 1, base - 1, base - 1}, {1, 0, 0, 0}, {0, 0, 0, 0}, true},
        {{base - 1, base - 1, base - 1, base - 2}, {1, 0, 0, 0}, {0, 0, 0, base - 1}, false},
        {{base - 2, base - 1, 7, 0}, {1, 0, 0, 0}, {base - 1, base - 1, 7, 0}, false},
        {{base / 2, base - 1, base - 1, 3}, {base / 2, base - 1, 1, 9}, {0, base - 1, 1, 13}, false},
    };
    for (const Turn& t : turns) {
        Limb y[4] = {t.y[0], t.y[1], t.y[2], t.y[3]};
        EXPECT_EQ(bcd_trig_pseudo::add_x_to_y(y, t.x, t.x[3]), t.carry_out) << t.y[0] << " + " << t.x[0];
        EXPECT_TRUE(std::equal(y, y + 4, t.want)) << t.y[0] << " + " << t.x[0];
    }
    const Case differences[] = {
        {0, 0, 0, base, 0, 0},
        {5, 5, 0, base, 0, 0},
        {5, 4, 1, base, 0, 0},
        {5, 5, 1, base, base - 1, 1},
        {0, 0, 1, base, base - 1, 1},
        {0, base - 1, 1, base, 0, 1},
        {base - 1, base - 1, 0, base, 0, 0},
        {0, 0, 1, top, top - 1, 1},
        {top - 1, top - 1, 0, top, 0, 0},
        {3, top - 1, 0, top, 4, 1},
    };
    for (const Case& c : differences) {
        Limb borrow = c.carry_in;
        EXPECT_EQ(bcd_trig_pseudo::sub_limb(c.a, c.b, borrow, c.base), c.result)
            << c.a << " - " << c.b << " - " << c.carry_in << " in base " << c.base;
        EXPECT_EQ(borrow, c.carry_out) << c.a << " - " << c.b << " - " << c.carry_in << " in base " << c.base;
    }
}

// Arc k in limbs is row k of the table followed by the first two digits of row k + 1.
TEST(TangentPseudoDivision, ArcsInLimbsAreTheTableDigits)
{
    for (int k = 0; k < bcd_trig_arc_rows; ++k) {
        std::string table;
        for (int i = 0; i < 33; ++i) {
            const std::uint8_t byte = i < 32 ? bcd_atan_table[k][i] : bcd_atan_table[k + 1][0];
            table += static_cast<char>('0' + (byte >> 4));
            table += static_cast<char>('0' + (byte & 15));
        }
        std::string limbs;
        for (int j = 3; j >= 0; --j) {
            const std::string digits = std::to_string(bcd_trig_arcs[k][j]);
            limbs += std::string((j == 3 ? 12 : 18) - digits.size(), '0') + digits;
        }
        EXPECT_EQ(limbs, table) << "arc " << k;
    }
}

// From first_power_row on the pseudo-division takes theta's digits as the rows' counts of arcs,
// which holds only while each of those arcs is exactly 10^(65 - k).
TEST(TangentPseudoDivision, ArcsOfTheDigitRowsArePowersOfTen)
{
    for (int k = bcd_trig_pseudo::first_power_row; k < bcd_trig_arc_rows; ++k) {
        const int place = 65 - k;
        for (int j = 0; j < 4; ++j) {
            const std::uint64_t want = j == place / 18 ? bcd_trig_pseudo::power_of_ten(place % 18) : 0;
            EXPECT_EQ(bcd_trig_arcs[k][j], want) << "arc " << k << ", limb " << j;
        }
    }
}

TEST(TangentPseudoDivision, LeavesTheSameBuffersAsTheBytePasses)
{
    const BcdReal edges[] = {
        bcd_const_zero,
        num("1"),
        num("0.001"),
        num("0.0099999999999999999999999999999999999999999999999999999999"),
        num("9.9999999999999999999999999999999999999999999999999999999999"),
        bcd_const_half_pi,
        arcs({{0, 1}}),
        arcs({{0, 1}, {1, 3}}),
        arcs({{1, 9}, {2, 9}, {3, 9}}),
        arcs({{2, 1}, {20, 4}}),
        arcs({{0, 12}}),
        // y's digits below the cut of row 32 so near nines that the last rows run one by one.
        num(refused_closed_form[0]),
        num(refused_closed_form[1]),
        num(refused_closed_form[2]),
        num(refused_closed_form[3]),
    };
    for (const BcdReal& angle : edges) expect_same_pseudo_division(angle);

    // Just past pi/2: x falls through zero (and wraps modulo 10^66) late in the rows, near row e.
    for (const int e : {13, 15, 17, 19, 20, 25, 30, 35, 40, 44, 45, 50, 56}) {
        const BcdReal offset = num("1e-" + std::to_string(e));
        BcdReal angle;
        bcd_add(&bcd_const_half_pi, &offset, &angle);
        expect_same_pseudo_division(angle);
    }

    std::mt19937_64 rng(57721);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 8000; ++i) {
        // Uniform digits, or mostly nines, or mostly zeros; exponents 0 ... -3.
        const int style = pick(0, 2);
        std::string digits;
        for (int d = 0; d < 58; ++d) {
            int v = pick(0, 9);
            if (style == 1 && pick(0, 9) < 8) v = 9;
            if (style == 2 && pick(0, 9) < 8) v = 0;
            if (d == 0 && v == 0) v = pick(1, 9);
            digits += static_cast<char>('0' + v);
        }
        const BcdReal angle = num(digits.substr(0, 1) + "." + digits.substr(1) + "e-" + std::to_string(pick(0, 3)));
        expect_same_pseudo_division(angle);
        if (HasFailure()) return;
    }
}

}  // namespace
