// Sine, cosine and tangent of a BcdReal angle in radians.
// Method: reduce to [0, pi/2] by the 58-digit 2 pi (sine) or pi (tangent), keeping the result's
//   sign in bcd_trig_sign. Then, by the size of the reduced angle a:
//   - tiny a (below 10^-99 for the sine, 10^-29 for the tangent) is its own sine and tangent;
//   - a below 10^-3: a Taylor series of 2-7 terms, the count read from a's exponent;
//   - pi/2 - a below 10^-3: the cosine (or cotangent) series of the distance d = pi/2 - a;
//   - otherwise decimal pseudo-division of a by arctan(10^-k), k = 0 ... 58, turning the vector
//     (x, y) = (1, 0) by (1 + i 10^-k) for every arc taken, so tan a = y / x and
//     sin a = t / sqrt(1 + t^2).
//   The cosine is the sine of a + pi/2. The pseudo-division is in trig_pseudo.cpp, the series in
//   trig_series.cpp, csc, sec and cot in trig_reciprocal.cpp.
// Accuracy: about 57 digits on the pseudo-division path, 46 at the top of the series ranges;
//   the reduction keeps about 57 - log10|x| digits absolute for large x.
// Special cases: a zero argument, and one whose reduced angle is zero, gives the canonical zero;
//   arguments from 2 pi 10^58 (pi 10^58 for the tangent) up reduce to zero.
#include "decimal/functions/trig.h"

#include <cstdint>

#include "decimal/core/add.h"
#include "decimal/core/compare.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/sqrt.h"

using bcd_field::low_exponent;
using bcd_step::is_zero;
using bcd_step::load_add;
using bcd_step::load_div;
using bcd_step::load_mul;
using bcd_step::load_sqrt;
using bcd_step::negated;

namespace {

// Exponent magnitude when it is negative, else -1.
int negative_exponent(const BcdReal& v)
{
    if (!(v.flags & bcd_flag_exp_sign)) return -1;
    return bcd_field::table_exponent_magnitude(v);
}

// Term counts of the series, chosen from an exponent magnitude by fixed thresholds: the first
// row whose lower bound the magnitude reaches gives the count.
struct TermRow {
    int from;
    int terms;
};

template <std::size_t N>
int terms_for(const TermRow (&rows)[N], int magnitude)
{
    for (const TermRow& row : rows)
        if (magnitude >= row.from) return row.terms;
    return rows[N - 1].terms;
}

constexpr TermRow sin_terms[] = {{20, 2}, {16, 3}, {10, 4}, {7, 5}, {4, 6}};
constexpr TermRow sin_near_half_pi_terms[] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {4, 6}};
constexpr TermRow tan_terms[] = {{15, 2}, {10, 3}, {8, 4}, {6, 5}, {5, 6}, {4, 7}};
constexpr TermRow tan_near_half_pi_terms[] = {{20, 2}, {15, 3}, {10, 4}, {6, 5}, {4, 6}};

// R = pi/2 - A.
void distance_to_half_pi() { load_add(bcd_const_half_pi, negated(bcd_reg_a)); }

// Pseudo-division of the angle in A; leaves x in T1 and y in T2.
void pseudo_divide()
{
    bcd_tan_pseudo_setup();
    bcd_tan_pseudo();
    bcd_tan_pseudo_result(&bcd_reg_t1, &bcd_reg_t2);
}

// R = T2 / T1 (y / x).
void pseudo_tangent() { load_div(bcd_reg_t1, bcd_reg_t2); }

// One skeleton for the sine and the tangent: the zero tests, the reduction, and the choice
// between the argument itself, the small-angle series, the series near pi/2 and the
// pseudo-division. Paths supplies what differs: the reduction, the size below which an angle is
// its own value, the series and what the pseudo-division's tangent becomes.
template <typename Paths>
void trig_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    Paths::reduce();
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }

    const int tiny = negative_exponent(bcd_reg_a);
    if (tiny >= Paths::own_value_from) {
        bcd_reg_r = bcd_reg_a;
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    if (tiny >= 4) {
        Paths::small_angle(tiny);
        return;
    }

    bcd_reg_t1 = bcd_reg_a;
    distance_to_half_pi();
    if (low_exponent(bcd_reg_r) >= 4) {
        const int n = Paths::near_half_pi_terms(low_exponent(bcd_reg_r));
        bcd_reg_a = bcd_reg_r;
        Paths::near_half_pi_series(n);
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }

    bcd_reg_a = bcd_reg_t1;
    pseudo_divide();
    pseudo_tangent();
    Paths::from_tangent();
    bcd_reg_r.flags |= bcd_trig_sign;
}

// The sine: the sign goes onto the small angle before its series; from the tangent t in R,
// sin a = t / sqrt(1 + t^2), t kept in T1.
struct SinePaths {
    static constexpr int own_value_from = 100;
    static void reduce() { bcd_sin_reduce(); }
    static void small_angle(int tiny)
    {
        bcd_reg_a.flags |= bcd_trig_sign;
        bcd_sin_series_eval(terms_for(sin_terms, tiny));
    }
    static int near_half_pi_terms(int magnitude) { return terms_for(sin_near_half_pi_terms, magnitude); }
    static void near_half_pi_series(int n) { bcd_cos_series_eval(n); }
    static void from_tangent()
    {
        bcd_reg_t1 = bcd_reg_r;
        load_mul(bcd_reg_t1, bcd_reg_t1);
        load_add(bcd_const_one, bcd_reg_r);
        load_sqrt(bcd_reg_r);
        load_div(bcd_reg_r, bcd_reg_t1);
    }
};

// The tangent: the sign goes onto the series' result; the pseudo-division's y / x is the result.
struct TangentPaths {
    static constexpr int own_value_from = 30;
    static void reduce() { bcd_tan_reduce(); }
    static void small_angle(int tiny)
    {
        bcd_tan_series_eval(terms_for(tan_terms, tiny));
        bcd_reg_r.flags |= bcd_trig_sign;
    }
    static int near_half_pi_terms(int magnitude) { return terms_for(tan_near_half_pi_terms, magnitude); }
    static void near_half_pi_series(int n) { bcd_cot_series_eval(n); }
    static void from_tangent() {}
};

}  // namespace

void bcd_sin(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_sin_core, a, r); }

void bcd_cos(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_cos_core, a, r); }

void bcd_tan(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_tan_core, a, r); }

void bcd_sin_reduce()
{
    // x' = frac(x / 2 pi) x 2 pi, in (-2 pi, 2 pi).
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_two_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    load_mul(bcd_reg_r, bcd_const_two_pi);

    bcd_trig_sign = bcd_reg_r.flags & bcd_flag_sign;
    bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_r;

    // sin(x' - pi) = -sin x'.
    load_add(bcd_reg_t1, negated(bcd_const_pi));
    if (!(bcd_reg_r.flags & bcd_flag_sign)) {
        bcd_reg_t1 = bcd_reg_r;
        bcd_trig_sign ^= bcd_flag_sign;
    }

    // sin(pi - x') = sin x'.
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    }
    bcd_reg_a = bcd_reg_t1;
}

void bcd_tan_reduce()
{
    // x' = pi x frac(x / pi), in (-pi, pi).
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = bcd_const_pi;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
    load_mul(bcd_const_pi, bcd_reg_r);
    bcd_reg_t1 = bcd_reg_r;

    // tan(x' + pi) = tan x'.
    if (bcd_reg_t1.flags & bcd_flag_sign) {
        load_add(bcd_reg_t1, bcd_const_pi);
        bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
        bcd_reg_t1 = bcd_reg_r;
    }

    // tan(pi - x') = -tan x'.
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    if (bcd_cmp_core() >= 0) {
        bcd_trig_sign = bcd_flag_sign;
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    } else {
        bcd_trig_sign = 0;
    }
    bcd_reg_a = bcd_reg_t1;
}

void bcd_sin_core() { trig_core<SinePaths>(); }

void bcd_cos_core()
{
    bcd_reg_b = bcd_const_half_pi;
    bcd_add_core();
    bcd_reg_a = bcd_reg_r;
    bcd_sin_core();
}

void bcd_tan_core() { trig_core<TangentPaths>(); }
