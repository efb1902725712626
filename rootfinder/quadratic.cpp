// Quadratic solver of the root finder.
// Method: with h = b / 2 the zeros are (-h +- sqrt(h^2 - a c)) / a. The discriminant is formed
//   scaled by |c| or by h^2, whichever is larger, so that neither h^2 nor a c is ever held; the
//   real zero of larger modulus comes from adding two magnitudes, the other from the product of
//   the zeros, c / a, so neither suffers cancellation.
// Accuracy: a few units in the 58th digit of each operation; the square root truncates.
// Special cases: a = 0 solves the linear equation; c = 0 gives a zero at the origin. For a = 1
//   (the iterations' monic quadratics) the divisions by a are skipped where they would return
//   their dividend unchanged.
#include "rootfinder/quadratic.h"

#include <cstring>

#include "rootfinder/literals.h"

using namespace rf_literal;

namespace {

// x / a. Divided by the record 1, a normalised nonzero x that is a finite number keeps its
// digits (the long division leaves no remainder and a zero 59th digit), its exponent and its
// sign, so x itself is the quotient; zeros and records with other flags take the division.
BcdReal over(const BcdReal& x, const BcdReal& a, bool monic)
{
    const bool kept = monic && x.mantissa[0] >= 0x10 && !(x.flags & ~(bcd_flag_sign | bcd_flag_exp_sign));
    return kept ? x : x / a;
}

}  // namespace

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
    const bool monic = std::memcmp(&a, &one, sizeof a) == 0;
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
        *small_re = over(-h, a, monic);
        *large_re = *small_re;
        *small_im = fabs(over(d, a, monic));
        *large_im = -*small_im;
        return;
    }
    // Give d the sign opposite to h, so that -h + d adds two magnitudes.
    if (h >= zero) d = -d;
    *large_re = over(-h + d, a, monic);
    *small_re = zero;
    if (*large_re != zero) *small_re = over(c / *large_re, a, monic);
    *small_im = zero;
    *large_im = zero;
}
