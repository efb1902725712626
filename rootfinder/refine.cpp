// Refinement of all roots together, with proven radii.
// Method: the zeros at the origin (trailing zero coefficients) are exact and set aside. The other
//   approximations start from the stages' roots (kept when finite, nonzero and of backward error
//   below 1E-10; one within 1E-30 of another is moved by 1E-20 of its modulus, so that the
//   iteration can tell the copies apart), and the roots the stages did not find start on the
//   Newton polygon's circles (start_points.h). Plain sweeps bring seeds to the plain evaluation's
//   noise, then at most six accurate sweeps take the last digits; where the proof below leaves a
//   root short of 56 digits (a close pair or tight cluster, whose approximations approach the
//   group's centre only linearly until they tell its roots apart), its approximations take up to
//   120 more, and the proof is taken again. The Ehrlich-Aberth iteration
//   moves each z_i in turn by
//   w_i = N_i / (1 - N_i sum_{j != i} 1 / (z_i - z_j)), N_i = p(z_i) / p'(z_i), with the newest
//   values of the others: the sum repels approximations from each other, so that both
//   approximations of a close pair, or all k of a k-fold root, stay apart. N_i is computed in the
//   scaled variable that puts z_i at modulus 1 ... 10 (scaled_polynomial.h): N = 10^k q / q' for
//   x = 10^k y, which keeps every evaluation in range whatever the exponents of the coefficients.
//   Roots below the exponent range, which have no approximation, enter the sum as roots at 0;
//   roots above it add nothing to it.
//   z_i is left as it stands once the accurate evaluation's value is within its own error bound
//   (no digit of p(z_i) is known) or once the correction is below one unit of z_i's 58th digit.
//   Every move rounds z_i - w_i to the nearest (from the exact error of the truncated difference),
//   so that a correction below half a unit leaves z_i, and its evaluation's bound, as they stand.
//   After an accurate step moves z_i, Taylor's theorem about the point it was evaluated at
//   (evaluate.h's value_after_move) bounds |p| and the next correction at the new point; where the
//   correction is proven below half a unit of each part, z_i has settled and that bound of |p|
//   stands for the proof, with no evaluation there. Elsewhere (clusters, multiple roots, starts
//   far from a root) the next sweep, or the proof, evaluates at z_i as before. In accurate steps where |N_i|^2 |S_i| lies below 1E-63 |z_i|
//   (bounded in doubles) the sum S_i is not formed: w_i is then N_i to far below a unit of z_i.
//   The conjugate of a stage's root takes that root's screening evaluation conjugated.
// Proof: with an approximation for every root, the Gerschgorin-type discs of inclusion.h; a group
//   of k > 1 discs not proven apart holds k roots. The group is then split by single linkage at
//   relative distances 1E-45, 1E-35, ..., 1E-3 and whole, and the first split whose every part has
//   a proven Pellet disc about the simple root of p^(m-1) near its mean (m its size, clusters.h),
//   each disc apart from the others and from every disc outside the group, replaces the group's
//   discs; each part's discs then hold exactly m roots. Without an approximation
//   for every root (some lie outside the exponent range), each approximation gets its own Pellet
//   disc with k = 1 instead, and those discs must be pairwise apart to count as distinct roots.
// Backward-error check: the stages' roots stand as found when |p(z)| / sum |c_j| |z|^j <= 1E-20
//   for each. A root the stages converged to leaves about 1E-57 at a simple root and at most
//   about 1E-23 where deflation errors pile up at multiple roots and tight clusters; a root
//   printed wrong leaves 1E-10 and more (an overflowed or underflowed evaluation, a shift that
//   never converged). 1E-20 lies three decades above the first and far below the second, and far
//   above the 1E-54 that the check's own rounding can hide. The conjugate of a root already
//   checked has the same backward error (p is real) and is not evaluated again.
// Accuracy: simple roots to within a unit of the 58th digit of the iteration's fixed point, which
//   the evaluation's accuracy decides; k-fold roots to the accuracy of the simple root of p^(k-1).
#include "rootfinder/refine.h"

#include <cmath>

#include "decimal/core/exact.h"
#include "decimal/format/literal.h"
#include "rootfinder/bounds.h"
#include "rootfinder/clusters.h"
#include "rootfinder/complex_ops.h"
#include "rootfinder/decisions.h"
#include "rootfinder/driver.h"
#include "rootfinder/inclusion.h"
#include "rootfinder/start_points.h"
#include "rootfinder/state.h"

namespace {

// Sweeps of each evaluation: the plain ones bring every approximation to its noise from any
// start; the accurate ones take the last digits, which simple roots and resolved clusters reach
// in a few quadratic steps, while the approximations of a multiple root, which converge only
// linearly, are left to the cluster step. Roots the proof leaves short of resolved_digits (close
// pairs and tight clusters not yet told apart) take up to resolve_sweep_limit more.
constexpr int plain_sweep_limit = 400;
constexpr int accurate_sweep_limit = 6;
constexpr int resolve_sweep_limit = 120;
constexpr int resolved_digits = 56;
constexpr int proven_digits = 3;
constexpr int start_digits = 10;
constexpr int check_digits = 20;
// The constant operands as records made at compile time (each the record its double gives).
constexpr BcdReal two = bcd_literal("2");
constexpr BcdReal four = bcd_literal("4");
constexpr BcdReal horner_noise = bcd_literal("1e-54");
constexpr BcdReal coincident = bcd_literal("1e-30");
constexpr BcdReal spread = bcd_literal("1e-20");

// k as a record (the record of the double k, for the small counts used here).
BcdReal count_record(int k)
{
    BcdReal r;
    bcd_from_scaled_integer(static_cast<std::uint64_t>(k), 0, false, &r);
    return r;
}

struct Approximations {
    int count = 0;
    ComplexBcd z[max_refine_order];
    WideBound value_bound[max_refine_order];  // >= |p(z_i)| at the current z_i, when current
    bool bound_current[max_refine_order] = {};
    bool settled[max_refine_order] = {};
    bool from_stages[max_refine_order] = {};  // a stage's root, not moved: no plain sweeps needed
    // The accurate evaluation that screened a stage's root, kept for its first accurate step.
    PolynomialValue screened[max_refine_order];
    ScaledPolynomial screened_polynomial[max_refine_order];  // the variable it was evaluated in
    bool screened_current[max_refine_order] = {};
    PointApproximation point[max_refine_order];  // approximate(z_i), kept current in accurate sweeps
};

bool finite(const ComplexBcd& z) { return bcd_is_finite_number(&z.re) && bcd_is_finite_number(&z.im); }

// The backward error |p(z)| / sum |c_j| |z|^j is at most 10^-digits, by the plain evaluation in
// the scaled variable (q = scale_polynomial(p, scale_for(z)), words = double_word_polynomial(q)).
// Horner's scheme in 58-digit complex arithmetic is off by at most
// gamma_(4n) sum |c_j| |z|^j with gamma_k = k u / (1 - k u), u = 1E-57 (each product and sum
// within one unit of its 58th digit, so within u relative), below 1E-54 times the size for n <= 19;
// the size itself is a sum of such terms, within the same factor; dropped coefficients add at
// most dropped_bound to |p(z)| (and nothing known to the size). So |p(z)| <= 2 max(|Re|, |Im|) +
// 1E-54 size + dropped_bound, and that sum at most 10^-digits size (1 - 1E-54) proves the backward
// error below the threshold for any threshold far above 1E-54. The size serves only that
// comparison, which its estimate decides unless it lies within 1E-9 of the threshold
// (rootfinder/decisions.h); the 58-digit size is formed only then. Before either, the double-word
// value of q(y) decides the whole comparison wherever it lies outside a factor 2 of the threshold,
// and the 58-digit value is formed only where it cannot.
bool backward_error_within(const ScaledPolynomial& q, const DoubleWordPolynomial& words, const ComplexBcd& z,
                           int digits)
{
    const ComplexBcd y = scaled(z, -q.scale);
    BcdReal threshold;
    bcd_scale_pow10(&bcd_const_one, -digits, &threshold);
    auto& decisions = root_finder_state.decisions;
    return settled(backward_error_screened(q, words, y, threshold, horner_noise), decisions.screened, [&] {
        const PlainValue v = evaluate_plain(q, y, false, false);
        if (!finite(v.value)) return false;
        const BackwardErrorTest test{&q, y, max_part(v.value) * two, dropped_bound(q, y), threshold, horner_noise};
        return settled(backward_error_within_filtered(test), decisions.backward,
                       [&] { return backward_error_within_exact(test); });
    });
}

ComplexBcd conjugate(const ComplexBcd& z) { return {z.re, -z.im}; }

// p(conj z) = conj p(z) for the real p, and likewise p': an evaluation at z serves at conj z,
// conjugated, with the same bounds.
PolynomialValue conjugate(const PolynomialValue& v)
{
    PolynomialValue c = v;
    c.value = conjugate(v.value);
    c.derivative = conjugate(v.derivative);
    return c;
}

// The index of an approximation that stands where it was screened and whose conjugate is z
// exactly; -1 when there is none.
int mirrored_root(const Approximations& a, const ComplexBcd& z)
{
    for (int j = 0; j < a.count; ++j)
        if (a.screened_current[j] && same_record(z, conjugate(a.z[j]))) return j;
    return -1;
}

// The stages' roots that can start the iteration: those whose accurate evaluation bounds the
// backward error below 1E-10 (a root printed wrong on hostile input would only slow the iteration
// down); that evaluation serves the first accurate step (the conjugate of a root taken as it
// stood takes its evaluation conjugated). A root within 1E-30
// of its modulus of one already taken is moved by 1E-20 of its modulus, each such move in another
// direction: the approximations of a multiple root must stand apart for the repulsion to spread
// them to where the evaluation can tell them apart, and from much closer that takes hundreds of
// steps below a unit of the last digit.
void take_starting_roots(const BcdReal* coefficients, int degree, const BcdReal* re, const BcdReal* im, int found,
                         int limit, Approximations& a)
{
    int moves = 0;
    for (int i = 0; i < found && a.count < limit; ++i) {
        ComplexBcd z{re[i], im[i]};
        if (!finite(z) || is_zero(z)) continue;
        const ScaledPolynomial q = scale_polynomial(coefficients, degree, scale_for(z));
        const int mirror = mirrored_root(a, z);
        const PolynomialValue v = mirror >= 0 ? conjugate(a.screened[mirror]) : evaluate_scaled(q, scaled(z, -q.scale));
        BcdReal threshold;
        bcd_scale_pow10(&bcd_const_one, -start_digits, &threshold);
        if (!v.bounded || !(v.abs_upper <= mul_down(threshold, v.abs_sum))) continue;
        bool moved = false;
        PointApproximation point = approximate(z);
        for (int j = 0; j < a.count; ++j) {
            // 10^4 units of the pair's exponent apart in doubles: more than 1E-11 of either.
            const ApproximateDifference d = approximate_difference(point, approximate(a.z[j]));
            if (std::fabs(d.re) > 1e4 || std::fabs(d.im) > 1e4) continue;
            if (!(max_part(z - a.z[j]) <= max_part(z) * coincident)) continue;
            moved = true;
            const BcdReal step = max_part(z) * spread;
            ++moves;
            z = z + ComplexBcd{step * std::cos(0.9 * moves + 0.3), step * std::sin(0.9 * moves + 0.3)};
            point = approximate(z);
            j = -1;
        }
        a.from_stages[a.count] = !moved;
        a.screened[a.count] = v;
        a.screened_polynomial[a.count] = q;
        a.screened_current[a.count] = !moved;
        if (!moved) {
            a.value_bound[a.count] = value_upper_bound(q, v);
            a.bound_current[a.count] = true;
        }
        a.z[a.count++] = z;
    }
}

// An upper bound of |sum_{j != i} 1 / (z_i - z_j)| + below / |z_i| from the approximations a.point
// (complex_ops.h: the parts of each difference within 3 units of its exponent); infinite where two
// approximations lie within 10^4 such units (1E-11 of their size), closer than doubles can bound.
MagnitudeBound repulsion_bound(const Approximations& a, int i, int below)
{
    const PointApproximation* points = a.point;
    MagnitudeBound sum;
    for (int j = 0; j < a.count; ++j) {
        if (j == i) continue;
        const ApproximateDifference d = approximate_difference(points[i], points[j]);
        const double larger = std::fabs(d.re) > std::fabs(d.im) ? std::fabs(d.re) : std::fabs(d.im);
        if (!(larger > 1e4)) return MagnitudeBound::inverse(0, 0);
        sum = sum + MagnitudeBound::inverse(larger - 4, d.exponent);
    }
    if (below > 0) {
        const ApproximateDifference d = approximate_difference(points[i], PointApproximation{});
        const double larger = std::fabs(d.re) > std::fabs(d.im) ? std::fabs(d.re) : std::fabs(d.im);
        sum = sum + MagnitudeBound::of(below, 0) * MagnitudeBound::inverse(larger - 4, d.exponent);
    }
    return sum;
}

// sum_{j != i} 1 / (z_i - z_j), plus below / z_i for the roots below the range.
ComplexBcd repulsion(const Approximations& a, int i, int below)
{
    ComplexBcd sum{};
    for (int j = 0; j < a.count; ++j) {
        if (j == i) continue;
        const ComplexBcd d = a.z[i] - a.z[j];
        if (!is_zero(d)) sum = sum + reciprocal(d);
    }
    if (below > 0) {
        const ComplexBcd r = reciprocal(a.z[i]);
        const BcdReal b = count_record(below);
        sum = sum + ComplexBcd{b * r.re, b * r.im};
    }
    return sum;
}

// p and p' at z_i in the scaled variable: by the plain scheme, whose noise is taken as
// 4 order 1E-57 times the size of the terms, or by the accurate one, whose proven bound is then
// recorded for z_i.
struct StepValue {
    ComplexBcd value, derivative;
    BcdReal noise;
    int scale = 0;
    bool usable = true;
    PolynomialValue accurate{};   // the accurate evaluation, when the step took one
    ScaledPolynomial polynomial;  // the variable it was taken in
};

StepValue evaluate_for_step(const BcdReal* coefficients, int degree, Approximations& a, int i, bool accurate)
{
    if (accurate && a.screened_current[i]) {
        // z_i has not moved since its screening: that evaluation stands (its bound is recorded).
        a.screened_current[i] = false;
        StepValue s;
        const PolynomialValue& v = a.screened[i];
        s.polynomial = a.screened_polynomial[i];
        s.scale = s.polynomial.scale;
        s.value = v.value;
        s.derivative = v.derivative;
        s.noise = v.error_bound;
        s.usable = v.bounded;
        s.accurate = v;
        return s;
    }
    const ScaledPolynomial q = scale_polynomial(coefficients, degree, scale_for(a.z[i]));
    const ComplexBcd y = scaled(a.z[i], -q.scale);
    StepValue s;
    s.scale = q.scale;
    s.polynomial = q;
    if (!accurate) {
        const PlainValue v = evaluate_plain(q, y, true);
        s.value = v.value;
        s.derivative = v.derivative;
        BcdReal noise;  // 4 order 1E-57, the record of that double
        bcd_from_scaled_integer(static_cast<std::uint64_t>(4 * degree), -57, false, &noise);
        s.noise = v.size * noise;
        s.usable = finite(v.value) && finite(v.derivative);
        return s;
    }
    const PolynomialValue v = evaluate_scaled(q, y);
    a.value_bound[i] = value_upper_bound(q, v);
    a.bound_current[i] = true;
    s.value = v.value;
    s.derivative = v.derivative;
    s.noise = v.error_bound;
    s.usable = v.bounded;
    s.accurate = v;
    return s;
}

bool power_of_ten(const BcdReal& x)
{
    if (x.mantissa[0] != 0x10) return false;
    for (int k = 1; k < 29; ++k)
        if (x.mantissa[k] != 0) return false;
    return true;
}

// bound < half a unit of part's 58th digit, or of other's where part is zero; one decade lower
// at a power of ten, where a move down gains a digit.
bool within_half_unit(const MagnitudeBound& bound, const BcdReal& part, const BcdReal& other)
{
    const BcdReal& unit_of = decimal_exponent(part) == zero_exponent ? other : part;
    const int e = decimal_exponent(unit_of);
    if (e == zero_exponent) return false;
    return lies_below(bound, MagnitudeBound::of(5.0, e - 58L - (power_of_ten(unit_of) ? 1 : 0)));
}

// After an accurate step moved z_i from `from`, where the step evaluated v: true when Taylor's
// theorem about `from` (evaluate.h's value_after_move) proves z_i settled, the next correction
// w = N / (1 - N S) below half a unit of each part (|w - N| <= 2 |N|^2 |S| where |N S| <= 1/2),
// so that the next step would leave z_i as it stands. Its bound of |p(z_i)| then stands for the
// proof, with no evaluation at z_i; where z_i has not settled, the next step or the proof
// evaluates there.
bool settled_after_move(int below_range, Approximations& a, int i, const ComplexBcd& from, const StepValue& v)
{
    const ScaledPolynomial& q = v.polynomial;
    const ComplexBcd y = scaled(a.z[i], -q.scale);
    const MovedValue m = value_after_move_scaled(q, v.accurate, scaled(from, -q.scale), y);
    if (!m.bounded || !m.newton_bounded) return false;
    const MagnitudeBound ns = m.newton * repulsion_bound(a, i, below_range).scaled(q.scale);
    if (!lies_below(ns, MagnitudeBound::of(0.5, 0))) return false;
    const MagnitudeBound repelled = m.newton * ns * MagnitudeBound::of(2.0, 0);
    if (!within_half_unit(m.newton_re + repelled, y.re, y.im) || !within_half_unit(m.newton_im + repelled, y.im, y.re))
        return false;
    a.value_bound[i] = wide(m.abs_upper.upper_record(), q.shift);
    a.bound_current[i] = a.value_bound[i].finite;
    return true;
}

// One Aberth step on z_i; true when z_i has settled (it then stands, unless a last correction
// below one unit rounds it to the nearest).
bool aberth_step(const BcdReal* coefficients, int degree, int below, Approximations& a, int i, bool accurate)
{
    const StepValue v = evaluate_for_step(coefficients, degree, a, i, accurate);
    if (!v.usable || is_zero(v.derivative)) return true;
    const ComplexBcd newton = scaled(v.value / v.derivative, v.scale);
    const ComplexBcd one{bcd_const_one, BcdReal()};
    // Where |N|^2 |S| lies below 1E-63 of z_i, the Aberth correction is Newton's to far below a
    // unit of z_i's 58th digit, and the sum is not formed.
    const MagnitudeBound n = MagnitudeBound::of(max_part(newton)) * MagnitudeBound::of(2.0, 0);
    const bool newton_alone =
        accurate && lies_below(n * n * repulsion_bound(a, i, below), MagnitudeBound::of(max_part(a.z[i])).scaled(-63));
    const ComplexBcd push = newton_alone ? ComplexBcd{} : newton * repulsion(a, i, below);
    // A value within its noise says nothing more about the root; the step then still runs while
    // the repulsion dominates it (|N S| > 4: the approximations of a multiple root or a cluster
    // stand closer together than the evaluation can tell apart) and spreads them out.
    if (max_part(v.value) <= v.noise && max_part(push) < four) return true;
    const ComplexBcd w = newton_alone ? newton : newton / (one - push);
    if (!finite(w)) return true;
    // Below one unit of the 58th digit the correction only rounds z_i, and the step is the last.
    const bool last = is_zero(w) || decimal_exponent(w) < decimal_exponent(a.z[i]) - 57;
    const ComplexBcd moved = nearest_difference(a.z[i], w);
    if (!finite(moved) || is_zero(moved)) return true;
    if (same_record(moved, a.z[i])) return true;
    const ComplexBcd from = a.z[i];
    a.z[i] = moved;
    a.point[i] = approximate(moved);
    a.bound_current[i] = false;
    if (accurate && settled_after_move(below, a, i, from, v)) return true;
    return last;
}

// Sweeps of one evaluation, at most `limit`, over the approximations not yet settled (a.settled),
// each leaving z_i where it settles. The accurate steps read the approximations' doubles, formed
// afresh for each sweep.
void sweeps(const BcdReal* coefficients, int degree, int below, Approximations& a, bool accurate, int limit)
{
    for (int sweep = 0; sweep < limit; ++sweep) {
        if (accurate)
            for (int i = 0; i < a.count; ++i) a.point[i] = approximate(a.z[i]);
        bool moving = false;
        for (int i = 0; i < a.count; ++i) {
            if (a.settled[i]) continue;
            a.settled[i] = aberth_step(coefficients, degree, below, a, i, accurate);
            moving = true;
        }
        if (!moving) break;
    }
}

// The bound of |p(z_i)| for the proof, formed afresh wherever z_i moved after its last one.
void bound_values(const BcdReal* coefficients, int degree, Approximations& a)
{
    for (int i = 0; i < a.count; ++i) {
        if (a.bound_current[i]) continue;
        const ScaledPolynomial q = scale_polynomial(coefficients, degree, scale_for(a.z[i]));
        a.value_bound[i] = value_upper_bound(q, evaluate_scaled(q, scaled(a.z[i], -q.scale)));
        a.bound_current[i] = true;
    }
}

// Sweeps with the plain evaluation until every approximation settles at its noise (the stages'
// roots, which stand there already, take none), then with the accurate one, which takes each the
// last digits; the accurate value's bound stands for the proof
// wherever z_i did not move after it, and is formed afresh elsewhere.
void iterate(const BcdReal* coefficients, int degree, int below, Approximations& a)
{
    for (int i = 0; i < a.count; ++i) a.settled[i] = a.from_stages[i];
    sweeps(coefficients, degree, below, a, false, plain_sweep_limit);
    for (int i = 0; i < a.count; ++i) a.settled[i] = false;
    sweeps(coefficients, degree, below, a, true, accurate_sweep_limit);
    bound_values(coefficients, degree, a);
}

struct RootSlot {
    ComplexBcd z;
    WideBound radius;
    int multiplicity = 1;
};

bool proven(const RootSlot& s) { return s.radius.finite && at_most(s.radius, wide(max_part(s.z), -proven_digits)); }

// Splits group g by single linkage at distances up to 10^-digits of the larger modulus (digits 0:
// the group whole) and proves each part by a Pellet disc about its centre. True, with the slots
// of the group written, when every part's disc is proven and the discs stand apart from each
// other and from every disc outside the group.
bool prove_split(const BcdReal* coefficients, int degree, const Approximations& a, const InclusionDiscs& discs, int g,
                 int digits, RootSlot* slots)
{
    int part[max_refine_order];
    for (int i = 0; i < degree; ++i) part[i] = discs.group[i] == g ? i : -1;
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i < degree; ++i)
            for (int j = 0; j < degree; ++j) {
                if (part[i] < 0 || part[j] < 0 || part[i] == part[j]) continue;
                const BcdReal larger = max_part(a.z[i]) > max_part(a.z[j]) ? max_part(a.z[i]) : max_part(a.z[j]);
                if (digits > 0 && !at_most(distance_up(a.z[i], a.z[j]), wide(larger, -digits))) continue;
                const int low = part[i] < part[j] ? part[i] : part[j];
                for (int m = 0; m < degree; ++m)
                    if (m != i && m != j && (part[m] == part[i] || part[m] == part[j])) part[m] = low;
                part[i] = part[j] = low;
                joined = true;
            }
    }
    RootSlot found[max_refine_order];
    for (int p = 0; p < degree; ++p) {
        int k = 0;
        ComplexBcd sum{};
        for (int i = 0; i < degree; ++i) {
            if (part[i] != p) continue;
            sum = sum + a.z[i];
            ++k;
        }
        if (k == 0) continue;
        const BcdReal count = count_record(k);
        const ClusterDisc cluster = cluster_disc(coefficients, degree, {sum.re / count, sum.im / count}, k);
        const RootSlot slot{cluster.centre, cluster.radius, k};
        if (!proven(slot)) return false;
        for (int i = 0; i < degree; ++i)
            if (part[i] == p) found[i] = slot;
    }
    for (int i = 0; i < degree; ++i) {
        if (part[i] < 0) continue;
        for (int j = 0; j < degree; ++j) {
            if (j == i || part[j] == part[i]) continue;
            const bool inside = part[j] >= 0;
            const WideBound reach = add_up(found[i].radius, inside ? found[j].radius : discs.radius[j]);
            const WideBound apart = distance_down(found[i].z, inside ? found[j].z : a.z[j]);
            if (!reach.finite || at_most(apart, reach)) return false;
        }
    }
    for (int i = 0; i < degree; ++i)
        if (part[i] >= 0) slots[i] = found[i];
    return true;
}

// Discs with an approximation for every root: Gerschgorin, then for each group of more than one
// disc Pellet discs about its parts, split at the closest distance that proves every part.
void prove_all(const BcdReal* coefficients, int degree, const Approximations& a, RootSlot* slots)
{
    static constexpr int split_digits[] = {45, 35, 25, 15, 8, 3, 0};
    const InclusionDiscs discs = inclusion_discs(coefficients, degree, a.z, a.value_bound);
    for (int i = 0; i < degree; ++i) slots[i] = {a.z[i], discs.enclosing[i], discs.size[i]};
    for (int g = 0; g < degree; ++g) {
        if (discs.group[g] != g || discs.size[g] < 2) continue;
        for (int digits : split_digits)
            if (prove_split(coefficients, degree, a, discs, g, digits, slots)) break;
    }
}

// Discs without an approximation for every root: a Pellet disc with k = 1 about each, kept only
// when it meets no other.
void prove_each(const BcdReal* coefficients, int degree, const Approximations& a, RootSlot* slots)
{
    for (int i = 0; i < a.count; ++i) {
        const ClusterDisc disc = cluster_disc(coefficients, degree, a.z[i], 1);
        slots[i] = {disc.radius.finite ? disc.centre : a.z[i], disc.radius, 1};
    }
    for (int i = 0; i < a.count; ++i)
        for (int j = i + 1; j < a.count; ++j) {
            const WideBound reach = add_up(slots[i].radius, slots[j].radius);
            if (reach.finite && !at_most(distance_down(slots[i].z, slots[j].z), reach)) continue;
            slots[i].radius.finite = slots[j].radius.finite = false;
        }
}

// The slot's radius is within 10^-resolved_digits of its modulus: its root is known to the last
// digits the iteration reaches.
bool resolved(const RootSlot& s) { return s.radius.finite && at_most(s.radius, wide(max_part(s.z), -resolved_digits)); }

// Roots of close pairs and tight clusters, whose approximations move toward the group's centre only
// linearly until the iteration tells the roots apart, are left short by the accurate sweeps, and
// exact multiple roots, which the cluster step proves to the last digits, are not. Where a root
// stays short of resolved_digits, its approximations (all of a cluster's, restarted on the circle
// of its disc about the centre, at angles that no conjugate pair shares, so that a pair the stages
// left conjugate can part along the real axis) take up to resolve_sweep_limit more accurate sweeps,
// and the proof is taken again; it stands where it proves at least as many roots as the first.
void resolve_close_roots(const BcdReal* coefficients, int degree, int below, Approximations& a, RootSlot* slots)
{
    bool short_of_digits = false;
    for (int i = 0; i < a.count; ++i) {
        a.settled[i] = resolved(slots[i]);
        short_of_digits = short_of_digits || !a.settled[i];
    }
    if (!short_of_digits) return;
    for (int i = 0; i < a.count; ++i) {
        if (a.settled[i] || slots[i].multiplicity < 2 || !proven(slots[i])) continue;
        const BcdReal r = record_up(slots[i].radius);
        int member = 0;
        for (int j = 0; j < i; ++j)
            member += same_record(slots[j].z, slots[i].z) && slots[j].multiplicity == slots[i].multiplicity;
        const double angle = 6.283185307179586 * member / slots[i].multiplicity + 0.3;
        a.z[i] = slots[i].z + ComplexBcd{r * std::cos(angle), r * std::sin(angle)};
        a.bound_current[i] = false;
        a.screened_current[i] = false;
    }
    sweeps(coefficients, degree, below, a, true, resolve_sweep_limit);
    bound_values(coefficients, degree, a);
    RootSlot retried[max_refine_order];
    prove_all(coefficients, degree, a, retried);
    int before_proven = 0, after_proven = 0;
    for (int i = 0; i < a.count; ++i) {
        before_proven += proven(slots[i]);
        after_proven += proven(retried[i]);
    }
    if (after_proven < before_proven) return;
    for (int i = 0; i < a.count; ++i) slots[i] = retried[i];
}

}  // namespace

int refine_approximations(const BcdReal* coefficients, int order, int found, BcdReal* real_parts, BcdReal* imag_parts,
                          BcdReal* radii, int* multiplicities)
{
    if (order < 0 || order > max_refine_order) return -1;
    for (int i = 0; i <= order; ++i)
        if (!bcd_is_finite_number(&coefficients[i])) return -1;
    if (decimal_exponent(coefficients[0]) == zero_exponent) return -1;

    int degree = order;
    while (degree > 0 && decimal_exponent(coefficients[degree]) == zero_exponent) --degree;
    const int zeros = order - degree;

    double log_moduli[max_refine_order];
    newton_polygon_moduli(coefficients, degree, log_moduli);
    int below = 0;
    int above = 0;
    for (int k = 0; k < degree; ++k) {
        below += !modulus_in_range(log_moduli[k]) && log_moduli[k] < 0;
        above += !modulus_in_range(log_moduli[k]) && log_moduli[k] > 0;
    }

    Approximations a;
    take_starting_roots(coefficients, degree, real_parts, imag_parts, found < 0 ? 0 : found, degree - below - above, a);
    if (a.count < degree - below - above) a.count += seed_missing_roots(coefficients, degree, a.count, a.z);
    if (a.count > degree - below - above) a.count = degree - below - above;
    iterate(coefficients, degree, below, a);

    RootSlot slots[max_refine_order];
    if (a.count == degree) {
        prove_all(coefficients, degree, a, slots);
        resolve_close_roots(coefficients, degree, below, a, slots);
    } else {
        prove_each(coefficients, degree, a, slots);
    }

    // Zeros at the origin, then the proven roots, then the rest, each in the order found.
    int slot = 0;
    auto put = [&](const ComplexBcd& z, const BcdReal& radius, int multiplicity) {
        real_parts[slot] = z.re;
        imag_parts[slot] = z.im;
        radii[slot] = radius;
        multiplicities[slot] = multiplicity;
        ++slot;
    };
    for (int i = 0; i < zeros; ++i) put(ComplexBcd{}, BcdReal(), zeros);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < a.count; ++i)
            if (proven(slots[i]) == (pass == 0)) put(slots[i].z, record_up(slots[i].radius), slots[i].multiplicity);
    int count = zeros;
    for (int i = 0; i < a.count; ++i) count += proven(slots[i]);
    while (slot < order) put(ComplexBcd{}, bcd_const_max, 0);
    return count;
}

int refine_roots(const BcdReal* coefficients, int order, BcdReal* real_parts, BcdReal* imag_parts, BcdReal* radii,
                 int* multiplicities)
{
    if (order < 0 || order > max_refine_order) return -1;
    for (int i = 0; i < order; ++i) real_parts[i] = imag_parts[i] = BcdReal();
    const int found = find_polynomial_roots(coefficients, order, real_parts, imag_parts);
    return refine_approximations(coefficients, order, found, real_parts, imag_parts, radii, multiplicities);
}

bool roots_pass_backward_check(const BcdReal* coefficients, int order, int count, const BcdReal* real_parts,
                               const BcdReal* imag_parts)
{
    if (count != order) return false;
    // The scaled polynomial and its double words depend on the root only through its scale, which
    // roots of one modulus share.
    ScaledPolynomial q;
    DoubleWordPolynomial words;
    bool formed = false;
    for (int i = 0; i < count; ++i) {
        const ComplexBcd z{real_parts[i], imag_parts[i]};
        if (!finite(z)) return false;
        bool mirrored = false;  // the conjugate of a root that passed has its backward error
        for (int j = 0; j < i && !mirrored; ++j)
            mirrored = same_record(z, conjugate(ComplexBcd{real_parts[j], imag_parts[j]}));
        if (mirrored) continue;
        if (!formed || scale_for(z) != q.scale) {
            q = scale_polynomial(coefficients, order, scale_for(z));
            words = double_word_polynomial(q);
            formed = true;
        }
        if (!backward_error_within(q, words, z, check_digits)) return false;
    }
    return true;
}
