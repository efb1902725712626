// Division of a polynomial by the quadratic x^2 + u x + v, and the K-polynomial recurrences built
// on it: the scalars of the recurrences, the next K polynomial and a new quadratic estimate. They
// keep no state of their own; all but the division work on root_finder_state (not reentrant).
#pragma once

#include "decimal/bcd.h"

// The case flag of the recurrences, formed by calc_scalars.
using ScalarCase = int;
inline constexpr ScalarCase divided_by_c = 1;  // |d| < |c|: the scalars are formed by dividing by c
inline constexpr ScalarCase divided_by_d = 2;  // |d| >= |c|, remainders not negligible: by d
inline constexpr ScalarCase near_factor = 3;   // both remainders of K negligible: almost a factor

// Divides p[0 ... last_index] (highest power first, last_index >= 1) by x^2 + u x + v: q[0 ...
// last_index - 2] is the quotient, and p(x) = (x^2 + u x + v) q(x) + b (x + u) + a, with
// b = q[last_index - 1] and a = q[last_index]. Writes only q, a and b.
void quadratic_synthetic_division(int last_index, const BcdReal& u, const BcdReal& v, const BcdReal* p, BcdReal* q,
                                  BcdReal& a, BcdReal& b);

// Divides k_poly by the state's quadratic (into k_quot, rem_c, rem_d) and classifies the
// remainders into `scalar_case`; unless the case is near_factor, forms coef_e, coef_f, coef_g,
// coef_h, coef_a1, coef_a3 and coef_a7 from them and rem_a, rem_b. Needs degree >= 3.
void calc_scalars(ScalarCase& scalar_case);

// Replaces k_poly by the next K polynomial from quot_poly, k_quot and the scalars of the last
// calc_scalars; the scaled form divides coef_a7 and coef_a3 by coef_a1 in place.
void next_k_polynomial(const ScalarCase& scalar_case);

// A new quadratic factor x^2 + new_u x + new_v from the scalars of the last calc_scalars; (0, 0)
// when none exists (case near_factor, or a zero denominator).
void new_estimate(ScalarCase scalar_case, BcdReal& new_u, BcdReal& new_v);
