// Accurate evaluation of a real polynomial at a complex point: its value and derivative with
// proven bounds on their errors, the backward-error denominator sum |c_i| |z|^i rounded up, bounds
// of |p| and of Newton's correction at a point moved from an evaluated one, and the Taylor
// coefficients at a centre with proven bounds.
#pragma once

#include "decimal/bcd.h"
#include "rootfinder/bounds.h"

struct ComplexBcd {
    BcdReal re, im;
};

struct PolynomialValue {
    ComplexBcd value;                // p(z), rounded to 58 digits
    ComplexBcd derivative;           // p'(z)
    BcdReal error_bound;             // proven: |p(z) - value| <= error_bound
    BcdReal derivative_error_bound;  // proven: |p'(z) - derivative| <= derivative_error_bound
    BcdReal abs_upper;               // proven: |p(z)| <= abs_upper
    BcdReal abs_sum;                 // sum |c_i| |z|^i, rounded up
    bool bounded;                    // false when a bound could not be formed in range (then do not trust it)
};

// p(z) for p = coefficients[0] z^order + ... + coefficients[order] (highest power first, as the
// root finder's), order >= 0. The three bounds are proofs when `bounded` is true. The evaluation
// itself has no exponent range (it works on limb values); `bounded` is false when a coefficient
// or a part of z is not a finite number, or when the value, the derivative or a bound is too large
// for a record (beyond 9.99...9E+9999): the caller then scales the variable, x = 10^k y, which
// changes every coefficient by an exact power of ten (bcd_scale_pow10), and evaluates again. A
// value or derivative part below 1E-9999 is returned as zero, its magnitude counted in the bound.
// The value and derivative are the compensated sums rounded half-up to 58 digits; error_bound,
// derivative_error_bound, abs_upper and abs_sum are upper bounds formed in about 15 digits, within about 1e-12 of the
// quantity they bound (error_bound of the computed rounding errors, which it follows closely).
PolynomialValue evaluate_polynomial(const BcdReal* coefficients, int order, const ComplexBcd& z);

// t[k] = p^(k)(c) / k! for k = 0 ... order (order + 1 entries each in t and t_error), with
// |t_k exact - t[k]| <= t_error[k] proven. Returns false, under the same conditions as
// evaluate_polynomial's `bounded`, when a bound could not be formed; the entries are then not
// to be trusted.
bool taylor_coefficients(const BcdReal* coefficients, int order, const ComplexBcd& c, ComplexBcd* t, BcdReal* t_error);

// What p and its Newton correction are at z' = z + d, from v = evaluate_polynomial(coefficients,
// order, z) (bounded) and Taylor's theorem about z, without evaluating p at z'.
struct MovedValue {
    bool bounded = false;      // false: no bound formed (v was not bounded, or z' is not a finite number)
    MagnitudeBound abs_upper;  // >= |p(z')|
    // >= |Re N|, |Im N| and |N| for N = p(z') / p'(z'); `newton_bounded` false when the bound
    // of p'(z') does not keep it from zero (then evaluate at z').
    bool newton_bounded = false;
    MagnitudeBound newton_re, newton_im, newton;
};
MovedValue value_after_move(const BcdReal* coefficients, int order, const PolynomialValue& v, const ComplexBcd& z,
                            const ComplexBcd& moved);
