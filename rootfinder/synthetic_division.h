// Division of a polynomial by the quadratic x^2 + u x + v, and the K-polynomial recurrences built
// on it: the scalars of the recurrences, the next K polynomial and a new quadratic estimate. They
// keep no state of their own; all but the division work on root_finder_state (not reentrant).
#pragma once

#include "decimal/bcd.h"

// The case of the recurrences, formed by calc_scalars.
enum class ScalarCase {
    divided_by_c,  // |d| < |c|: the scalars are formed by dividing by c
    divided_by_d,  // |d| >= |c|, remainders not negligible: by d
    near_factor,   // both remainders of K negligible: almost a factor
};

// A quadratic factor x^2 + u x + v.
struct QuadraticFactor {
    BcdReal u, v;
};

// Divides p[0 ... last_index] (highest power first, last_index >= 1) by x^2 + u x + v: q[0 ...
// last_index - 2] is the quotient, and p(x) = (x^2 + u x + v) q(x) + b (x + u) + a, with
// b = q[last_index - 1] and a = q[last_index]. Writes only q, a and b.
void quadratic_synthetic_division(int last_index, const BcdReal& u, const BcdReal& v, const BcdReal* p, BcdReal* q,
                                  BcdReal& a, BcdReal& b);

// Divides k_poly by the state's quadratic (into k_quot, rem_c, rem_d) and returns the case of
// the remainders; unless it is near_factor, forms coef_e, coef_f, coef_g, coef_h, coef_a1,
// coef_a3 and coef_a7 from them and rem_a, rem_b. Needs degree >= 3.
ScalarCase calc_scalars();

// Replaces k_poly by the next K polynomial from quot_poly, k_quot and the scalars of the last
// calc_scalars; the scaled form divides coef_a7 and coef_a3 by coef_a1 in place.
void next_k_polynomial(ScalarCase scalar_case);

// A new quadratic factor from the scalars of the last calc_scalars; (0, 0) when none exists (case
// near_factor, or a zero denominator).
QuadraticFactor new_estimate(ScalarCase scalar_case);
