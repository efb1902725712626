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

// A non-negative record of decimal digits (as the core's products and sums leave them) told from
// a bound d0.d1 of two digits by its exponent and first byte alone: below 1 when the exponent is
// negative, else by its first two digits at exponent zero; anything else is not decided. The
// bounds used lie at least 0.02 from pi and pi/2, and the truncating difference of two such
// records at exponent zero is exact, so the difference with pi or pi/2 has the sign found here.
bool clearly_below(const BcdReal& v, std::uint8_t first_byte)
{
    const bool exponent_zero = (v.exponent[0] | v.exponent[1]) == 0;
    if (v.flags & bcd_flag_exp_sign) return !exponent_zero;
    return exponent_zero && v.mantissa[0] < first_byte;
}

bool clearly_at_least(const BcdReal& v, std::uint8_t first_byte)
{
    return !(v.flags & bcd_flag_exp_sign) && (v.exponent[0] | v.exponent[1]) == 0 && v.mantissa[0] >= first_byte;
}

// The comparison of a reduced angle (in T1) with pi/2, when its leading digits decided it (the
// angle below): run() performs it as the reduction would have, and leaves A as the reduction
// does.
struct Deferred {
    bool compare = false;

    void run() const
    {
        if (compare) {
            bcd_reg_a = bcd_reg_t1;
            bcd_reg_b = bcd_const_half_pi;
            bcd_cmp_core();
        }
        bcd_reg_a = bcd_reg_t1;
    }
};

// Whether the reduced angle in T1 (non-negative, below pi) is at least pi/2, so that the
// reduction folds it to pi - T1: from its leading digits when they lie clearly on one side (below
// 1.5 the comparison is deferred, from 1.6 on the fold's own subtraction writes every register the
// comparison would), else by the comparison.
bool folds_at_half_pi(Deferred& deferred)
{
    if (clearly_below(bcd_reg_t1, 0x15)) {
        deferred.compare = true;
        return false;
    }
    if (clearly_at_least(bcd_reg_t1, 0x16)) return true;
    bcd_reg_a = bcd_reg_t1;
    bcd_reg_b = bcd_const_half_pi;
    return bcd_cmp_core() >= 0;
}

// R = frac(A / c) for the angle in A: the quotient by a turn c and its fractional part.
void fraction_of_turns(const BcdReal& c)
{
    bcd_reg_b = bcd_reg_a;
    bcd_reg_a = c;
    bcd_div_core();
    bcd_reg_a = bcd_reg_r;
    bcd_frac_core();
}

// The sine's reduction (as bcd_sin_reduce), x' below 3.1 taken as below pi without x' - pi and
// the fold decided by folds_at_half_pi. A step so left out writes only A, B, R, bcd_exp_delta and
// bcd_shift_count, and the next step on the same angle, or Deferred::run, writes the same ones
// again: x' - pi and the comparison of x' with pi/2 write the same set, as they take x' with
// constants of exponent zero.
Deferred sine_reduction()
{
    // x' = frac(x / 2 pi) x 2 pi, in (-2 pi, 2 pi).
    fraction_of_turns(bcd_const_two_pi);
    load_mul(bcd_reg_r, bcd_const_two_pi);

    bcd_trig_sign = bcd_reg_r.flags & bcd_flag_sign;
    bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    bcd_reg_t1 = bcd_reg_r;

    // sin(x' - pi) = -sin x'.
    if (!clearly_below(bcd_reg_t1, 0x31)) {
        load_add(bcd_reg_t1, negated(bcd_const_pi));
        if (!(bcd_reg_r.flags & bcd_flag_sign)) {
            bcd_reg_t1 = bcd_reg_r;
            bcd_trig_sign ^= bcd_flag_sign;
        }
    }

    // sin(pi - x') = sin x'.
    Deferred deferred;
    if (folds_at_half_pi(deferred)) {
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    }
    bcd_reg_a = bcd_reg_t1;
    return deferred;
}

// The tangent's reduction (as bcd_tan_reduce), the fold decided by folds_at_half_pi.
Deferred tangent_reduction()
{
    // x' = pi x frac(x / pi), in (-pi, pi).
    fraction_of_turns(bcd_const_pi);
    load_mul(bcd_const_pi, bcd_reg_r);
    bcd_reg_t1 = bcd_reg_r;

    // tan(x' + pi) = tan x'.
    if (bcd_reg_t1.flags & bcd_flag_sign) {
        load_add(bcd_reg_t1, bcd_const_pi);
        bcd_reg_r.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
        bcd_reg_t1 = bcd_reg_r;
    }

    // tan(pi - x') = -tan x'.
    Deferred deferred;
    if (folds_at_half_pi(deferred)) {
        bcd_trig_sign = bcd_flag_sign;
        load_add(bcd_const_pi, negated(bcd_reg_t1));
        bcd_reg_t1 = bcd_reg_r;
    } else {
        bcd_trig_sign = 0;
    }
    bcd_reg_a = bcd_reg_t1;
    return deferred;
}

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
// its own value, the series and what the pseudo-division's tangent becomes, and whether the test
// d = pi/2 - a may be decided from a's leading digits (see SinePaths).
//
// The reduction may leave steps undone whose only effect is on registers that the
// pseudo-division's path and the series near pi/2 write again before they are read (see
// sine_reduction); every other path runs them first, so that each path leaves the registers as
// the whole sequence does.
template <typename Paths>
void trig_core()
{
    if (is_zero(bcd_reg_a)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    const Deferred deferred = Paths::reduce();
    if (is_zero(bcd_reg_a)) {
        deferred.run();
        bcd_reg_r = bcd_const_zero;
        return;
    }

    const int tiny = negative_exponent(bcd_reg_a);
    if (tiny >= Paths::own_value_from) {
        deferred.run();
        bcd_reg_r = bcd_reg_a;
        bcd_reg_r.flags |= bcd_trig_sign;
        return;
    }
    if (tiny >= 4) {
        deferred.run();
        Paths::small_angle(tiny);
        return;
    }

    bcd_reg_t1 = bcd_reg_a;
    if (!Paths::clearly_far_from_half_pi(bcd_reg_a)) {
        distance_to_half_pi();
        if (low_exponent(bcd_reg_r) >= 4) {
            const int n = Paths::near_half_pi_terms(low_exponent(bcd_reg_r));
            bcd_reg_a = bcd_reg_r;
            Paths::near_half_pi_series(n);
            bcd_reg_r.flags |= bcd_trig_sign;
            return;
        }
        bcd_reg_a = bcd_reg_t1;
    }

    pseudo_divide();
    pseudo_tangent();
    Paths::from_tangent();
    bcd_reg_r.flags |= bcd_trig_sign;
}

// The sine: the sign goes onto the small angle before its series; from the tangent t in R,
// sin a = t / sqrt(1 + t^2), t kept in T1.
struct SinePaths {
    static constexpr int own_value_from = 100;
    static Deferred reduce() { return sine_reduction(); }
    static void small_angle(int tiny)
    {
        bcd_reg_a.flags |= bcd_trig_sign;
        bcd_sin_series_eval(terms_for(sin_terms, tiny));
    }
    // An angle below 1.5 lies more than 0.07 from pi/2; d = pi/2 - a is left out, as the
    // pseudo-division's path writes every register it writes before reading one.
    static bool clearly_far_from_half_pi(const BcdReal& a) { return clearly_below(a, 0x15); }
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
    static Deferred reduce() { return tangent_reduction(); }
    static void small_angle(int tiny)
    {
        bcd_tan_series_eval(terms_for(tan_terms, tiny));
        bcd_reg_r.flags |= bcd_trig_sign;
    }
    // d = pi/2 - a always runs: the tangent's result leaves its bcd_exp_delta.
    static bool clearly_far_from_half_pi(const BcdReal&) { return false; }
    static int near_half_pi_terms(int magnitude) { return terms_for(tan_near_half_pi_terms, magnitude); }
    static void near_half_pi_series(int n) { bcd_cot_series_eval(n); }
    static void from_tangent() {}
};

}  // namespace

void bcd_sin(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_sin_core, a, r); }

void bcd_cos(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_cos_core, a, r); }

void bcd_tan(const BcdReal* a, BcdReal* r) { bcd_step::run_core(bcd_tan_core, a, r); }

void bcd_sin_reduce() { sine_reduction().run(); }

void bcd_tan_reduce() { tangent_reduction().run(); }

void bcd_sin_core() { trig_core<SinePaths>(); }

void bcd_cos_core()
{
    bcd_reg_b = bcd_const_half_pi;
    bcd_add_core();
    bcd_reg_a = bcd_reg_r;
    bcd_sin_core();
}

void bcd_tan_core() { trig_core<TangentPaths>(); }
