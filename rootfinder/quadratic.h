// The two zeros of a real quadratic a x^2 + b x + c, real or a complex-conjugate pair, with the
// discriminant formed in scaled form and the real zeros without cancellation.
#pragma once

#include "decimal/bcd.h"

// Writes all four outputs on every path. a = 0: small_re = -c / b (0 when b = 0), the rest 0.
// c = 0: small zero 0, large zero -b / a. Complex pair: equal real parts, the small zero with
// the non-negative imaginary part, the large zero with its negative. Real zeros: the large zero
// is the one of larger modulus, the small zero (c / large) / a, or 0 when the large one is 0.
void solve_quadratic(BcdReal a, BcdReal b, BcdReal c, BcdReal* small_re, BcdReal* small_im, BcdReal* large_re,
                     BcdReal* large_im);
