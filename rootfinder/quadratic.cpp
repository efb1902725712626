// Quadratic solver of the root finder.
// Method: with h = b / 2 the zeros are (-h +- sqrt(h^2 - a c)) / a. The discriminant is formed
//   scaled by |c| or by h^2, whichever is larger, so that neither h^2 nor a c is ever held; the
//   real zero of larger modulus comes from adding two magnitudes, the other from the product of
//   the zeros, c / a, so neither suffers cancellation.
// Accuracy: a few units in the 58th digit of each operation; the square root truncates.
// Special cases: a = 0 solves the linear equation; c = 0 gives a zero at the origin.
#include "rootfinder/quadratic.h"
#include "rootfinder/literals.h"

using namespace rf_literal;

void solve_quadratic(BcdReal a, BcdReal b, BcdReal c, BcdReal* small_re, BcdReal* small_im, BcdReal* large_re,
                     BcdReal* large_im)
{
    const BcdReal zero;
    if (a == zero) {
        *small_re = zero;
        if (b != zero) *small_re = (-c) / b;
        *large_re = zero;
        *small_im = zero;
        *large_im = zero;
        return;
    }
    if (c == zero) {
        *small_re = zero;
        *large_re = (-b) / a;
        *small_im = zero;
        *large_im = zero;
        return;
    }
    const BcdReal h = b / two;
    BcdReal e;
    BcdReal d;
    if (fabs(h) < fabs(c)) {
        e = c < zero ? -a : a;
        e = h * (h / fabs(c)) - e;
        d = sqrt(fabs(e)) * sqrt(fabs(c));
    } else {
        e = one - (a / h) * (c / h);
        d = sqrt(fabs(e)) * fabs(h);
    }
    if (e < zero) {
        *small_re = (-h) / a;
        *large_re = *small_re;
        *small_im = fabs(d / a);
        *large_im = -*small_im;
        return;
    }
    // Give d the sign opposite to h, so that -h + d adds two magnitudes.
    if (h >= zero) d = -d;
    *large_re = (-h + d) / a;
    *small_re = zero;
    if (*large_re != zero) *small_re = (c / *large_re) / a;
    *small_im = zero;
    *large_im = zero;
}
