// Driver of the root finder.
// Method: remove the zeros at the origin; solve degrees 1 and 2 directly; otherwise, for each
//   remaining degree n >= 3: scale the coefficients by a power of ten into a safe range, bound
//   the moduli of the zeros from below (Cauchy polynomial), run five no-shift K steps, then try
//   shifts on a circle of that radius, the start point turning by 94 degrees from attempt to
//   attempt; each shift goes to the fixed-shift stage, which finds one real zero or a pair. When
//   twenty shifts fail, twenty more follow with the shift quadratic of the squared modulus. The
//   polynomial is deflated by what was found and the next pass starts on the quotient.
// Accuracy: about fifty digits per zero (eta = 1E-50); later zeros carry deflation errors.
// Special cases: a pass on which all forty shifts fail ends the search with fewer zeros than order.
// The lower bound's choice of start, its chop test and its Newton stopping test, and the
//   no-shift steps' negligibility test, are decided from estimates where these can
//   (rootfinder/decisions.h).
#include "rootfinder/driver.h"

#include <cstring>
#include <vector>

#include "decimal/core/multiplier.h"
#include "rootfinder/decisions.h"
#include "rootfinder/fixed_shift.h"
#include "rootfinder/literals.h"
#include "rootfinder/quadratic.h"
#include "rootfinder/shift_start.h"
#include "rootfinder/state.h"

using namespace rf_literal;

namespace {

// Shift attempts in one round; the step limit of attempt i is 20 i.
constexpr int attempts_per_round = 20;
constexpr int steps_per_attempt = 20;
// Passes of the no-shift K loop.
constexpr int no_shift_steps = 5;
// Caps of the two loops of the lower bound, far above what they need: the chop loop divides by
// ten per pass and leaves by the time x underflows (fewer passes than the 19999 decades of the
// exponent range), the Newton iteration converges within a few dozen passes.
constexpr int chop_pass_limit = 25000;
constexpr int newton_pass_limit = 1000;

// log(m) for the leading modulus m of the lower bound. Deflation keeps the leading coefficient
// (a quotient's first term is the dividend's), so every pass of a solve asks for the logarithm
// of the same record; the last one is kept per thread, keyed on the record's bytes, and a
// different record (a rescaled polynomial, the next solve) is taken afresh. bcd_log's result
// depends on its argument's bytes alone, so the kept record is the one it would give.
BcdReal leading_log(const BcdReal& m)
{
    thread_local constinit struct {
        BcdReal argument, value;
        bool known;
    } last{};
    if (!last.known || std::memcmp(&last.argument, &m, sizeof m) != 0) {
        last.argument = m;
        last.value = log(m);
        last.known = true;
    }
    return last.value;
}

// The start point of the shifts and its rotation, kept across the passes of one call.
struct ShiftCircle {
    BcdReal xs, ys;  // the current start point on the unit circle
    BcdReal rc, rs;  // cosine and sine of the rotation angle
};

// One round of shift attempts on the current polynomial: before attempt i the start point turns
// once, shift_re = bound xs, quad_u = -2 shift_re, quad_v = shift_v, and the fixed-shift stage runs
// with step limit 20 i; K is restored from k_initial after each failure. Returns the stage's
// zero_count of the first success, 0 when all attempts fail.
int shift_round(ShiftCircle& circle, const BcdReal& bound, const BcdReal& shift_v, const BcdReal* k_initial)
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    for (int attempt = 1; attempt <= attempts_per_round; ++attempt) {
        const BcdReal xn = circle.rc * circle.xs - circle.rs * circle.ys;
        circle.ys = circle.rs * circle.xs + circle.rc * circle.ys;
        circle.xs = xn;
        st.shift_re = bound * circle.xs;
        st.quad_u = st.shift_re * minus_two;
        st.quad_v = shift_v;
        const int zero_count = fixed_shift_stage(steps_per_attempt * attempt);
        if (zero_count > 0) return zero_count;
        for (int i = 0; i < n; ++i) st.k_poly[i] = k_initial[i];
    }
    return 0;
}

// The arrays of one call, order + 1 elements each: two of the driver's own (K after the no-shift
// steps, the moduli of the lower bound) and the seven of root_finder_state, lent to the state for
// this object's lifetime, so that the state never points at storage that has been freed.
class WorkArrays {
public:
    explicit WorkArrays(int order)
        : k_initial(order + 1), moduli(order + 1), poly_(order + 1), quot_poly_(order + 1), k_poly_(order + 1),
          k_quot_(order + 1), k_saved_(order + 1), quot_saved_(order + 1), k_quot_saved_(order + 1)
    {
        RootFinderState& st = root_finder_state;
        st.poly = poly_.data();
        st.quot_poly = quot_poly_.data();
        st.k_poly = k_poly_.data();
        st.k_quot = k_quot_.data();
        st.k_saved = k_saved_.data();
        st.quot_saved = quot_saved_.data();
        st.k_quot_saved = k_quot_saved_.data();
    }
    ~WorkArrays()
    {
        RootFinderState& st = root_finder_state;
        st.poly = st.quot_poly = st.k_poly = st.k_quot = st.k_saved = st.quot_saved = st.k_quot_saved = nullptr;
    }
    WorkArrays(const WorkArrays&) = delete;
    WorkArrays& operator=(const WorkArrays&) = delete;

    std::vector<BcdReal> k_initial, moduli;

private:
    std::vector<BcdReal> poly_, quot_poly_, k_poly_, k_quot_, k_saved_, quot_saved_, k_quot_saved_;
};

// Multiplies poly[0 ... n] by a power of ten when its moduli lie far from 1, so that the iterations
// neither overflow nor underflow.
void scale_polynomial(const BcdReal& base, const BcdReal& largest, const BcdReal& smallest, const BcdReal& scale_floor)
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    BcdReal max;
    BcdReal min = largest;
    for (int i = 0; i <= n; ++i) {
        const BcdReal m = fabs(st.poly[i]);
        if (m > max) max = m;
        if (m != zero && m < min) min = m;
    }
    BcdReal sc = scale_floor / min;
    if (sc > one && largest / sc < max) return;
    if (sc <= one && max < ten) return;
    if (sc == zero) sc = smallest;
    const int l =
        settled(scale_exponent_filtered(sc, base), st.decisions.scale, [&] { return scale_exponent_exact(sc, base); });
    const BcdReal factor = pow(base * one, static_cast<double>(l));
    if (factor != one)
        for (int i = 0; i <= n; ++i) st.poly[i] = factor * st.poly[i];
}

// The first-stage K polynomials: the scaled derivative, then five no-shift steps. Each step runs
// exactly one branch, chosen by `vanished` as it stands at the start of the step.
void no_shift_k_polynomials()
{
    RootFinderState& st = root_finder_state;
    const int n = st.degree;
    const BcdReal* p = st.poly;
    BcdReal* k = st.k_poly;
    for (int i = 1; i < n; ++i) k[i] = (static_cast<double>(n - i) * p[i]) / static_cast<double>(n);
    k[0] = p[0];
    const BcdReal pa = p[n];
    const BcdReal pb = p[n - 1];
    bool vanished = k[n - 1] == zero;
    for (int step = 0; step < no_shift_steps; ++step) {
        const BcdReal kc = k[n - 1];
        if (!vanished) {
            const BcdMultiplicand t_times((-pa) / kc);
            for (int j = n - 1; j >= 1; --j) k[j] = t_times * k[j - 1] + p[j];
            k[0] = p[0];
            vanished = settled(negated(magnitude_exceeds(k[n - 1], pb, st.precision_eta, ten)), st.decisions.negligible,
                               [&] { return fabs(k[n - 1]) <= (fabs(pb) * st.precision_eta) * ten; });
        } else {
            for (int j = n - 1; j >= 1; --j) k[j] = k[j - 1];
            k[0] = zero;
            vanished = k[n - 1] == zero;
        }
    }
}

}  // namespace

BcdReal cauchy_lower_bound(const BcdReal* moduli, int n)
{
    auto& decisions = root_finder_state.decisions;
    // The start: the geometric mean of the zeros' moduli, or the quotient xm of the last two terms
    // where that is smaller. The mean is formed only where the estimates leave xm < mean open.
    const BcdReal constant = -moduli[n];
    const auto mean = [&] { return exp((log(constant) - leading_log(moduli[0])) / static_cast<double>(n)); };
    BcdReal x;
    if (moduli[n - 1] != zero) {
        const BcdReal xm = constant / moduli[n - 1];
        const bool below = settled(below_geometric_mean(xm, constant, moduli[0], n), decisions.start, [&] {
            x = mean();
            return xm < x;
        });
        if (below) x = xm;
    } else {
        x = mean();
    }
    for (int pass = 0; pass < chop_pass_limit; ++pass) {
        const BcdReal xm = x * tenth;
        if (settled(chop_sum_nonpositive_filtered(moduli, n, xm), decisions.chop,
                    [&] { return chop_sum_nonpositive_exact(moduli, n, xm); }))
            break;
        x = xm;
    }
    BcdReal dx = x;
    const auto moving = [&] {
        return settled(quotient_exceeds(dx, x, two_thousandths), decisions.newton,
                       [&] { return fabs(dx / x) > two_thousandths; });
    };
    for (int pass = 0; pass < newton_pass_limit && moving(); ++pass) {
        const BcdMultiplier by_x(x);
        BcdReal f = moduli[0];
        BcdReal df = f;
        for (int i = 1; i < n; ++i) {
            f = f * by_x + moduli[i];
            df = df * by_x + f;
        }
        f = f * by_x + moduli[n];
        dx = f / df;
        x = x - dx;
    }
    return x;
}

int find_polynomial_roots(const BcdReal* coefficients, int order, BcdReal* real_parts, BcdReal* imag_parts)
{
    RootFinderState& st = root_finder_state;

    const BcdReal base = ten;
    st.precision_eta = eta;
    const BcdReal largest = huge;
    const BcdReal smallest = tiny;
    st.add_error = st.precision_eta;
    st.mul_error = st.precision_eta;
    const BcdReal scale_floor = smallest / st.precision_eta;
    ShiftCircle circle;
    circle.xs = rf_shift_start::coordinate;
    circle.ys = -circle.xs;
    circle.rc = rf_shift_start::rotation_cos;
    circle.rs = rf_shift_start::rotation_sin;
    st.degree = order;

    if (order < 0 || coefficients[0] == zero) return -1;
    while (coefficients[st.degree] == zero) {
        real_parts[order - st.degree] = zero;
        imag_parts[order - st.degree] = zero;
        st.degree = st.degree - 1;
    }
    if (st.degree < 1) return -1;

    WorkArrays work(order);
    std::vector<BcdReal>& k_initial = work.k_initial;
    std::vector<BcdReal>& moduli = work.moduli;
    for (int i = 0; i <= st.degree; ++i) st.poly[i] = coefficients[i];

    while (st.degree > 0) {
        const int n = st.degree;
        if (n == 1) {
            real_parts[order - 1] = (-st.poly[1]) / st.poly[0];
            imag_parts[order - 1] = zero;
            st.degree = 0;
            break;
        }
        if (n == 2) {
            solve_quadratic(st.poly[0], st.poly[1], st.poly[2], &real_parts[order - 2], &imag_parts[order - 2],
                            &real_parts[order - 1], &imag_parts[order - 1]);
            st.degree = 0;
            break;
        }

        scale_polynomial(base, largest, smallest, scale_floor);
        for (int i = 0; i <= n; ++i) moduli[i] = fabs(st.poly[i]);
        moduli[n] = -moduli[n];
        const BcdReal bound = cauchy_lower_bound(moduli.data(), n);
        no_shift_k_polynomials();
        for (int i = 0; i < n; ++i) k_initial[i] = st.k_poly[i];

        int zero_count = shift_round(circle, bound, bound, k_initial.data());
        if (zero_count == 0) {
            // Second round, squared modulus: the shift quadratic of the first round takes v = bound,
            // so its zeros lie at modulus sqrt(bound) instead of bound. When the bound is far from 1
            // and the smallest zeros share one modulus, no such shift separates one of them from
            // the others and all twenty attempts fail. The same twenty attempts with v = bound^2
            // put the shift points at bound (xs +- i ys) on the circle of the bound itself.
            st.widened_shift_rounds = st.widened_shift_rounds + 1;
            zero_count = shift_round(circle, bound, bound * bound, k_initial.data());
        }
        if (zero_count == 0) break;

        const int j = order - n;
        real_parts[j] = st.small_zero_re;
        imag_parts[j] = st.small_zero_im;
        st.degree = n - zero_count;
        for (int i = 0; i <= st.degree; ++i) st.poly[i] = st.quot_poly[i];
        if (zero_count != 1) {
            real_parts[j + 1] = st.large_zero_re;
            imag_parts[j + 1] = st.large_zero_im;
        }
    }
    return order - st.degree;
}
