// Inverse circular functions of the decimal type: arc tangent and arc cotangent, arc sine, arc
// cosine, arc cosecant, arc secant, and the polar coordinates (angle and distance) of a point.
// Angles are in radians. Everything works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = atan x in (-pi/2, pi/2) (A <- x, bcd_atan_core, r <- R). r may be x.
void bcd_atan(const BcdReal* x, BcdReal* r);

// r = pi/2 - atan x, in (0, pi).
void bcd_acot(const BcdReal* x, BcdReal* r);

// r = asin x in [-pi/2, pi/2] (A <- x, bcd_asin_core, r <- R); |x| > 1 gives zero with invalid.
void bcd_asin(const BcdReal* x, BcdReal* r);

// r = pi/2 - asin x, in [0, pi]; |x| > 1 gives zero with invalid.
void bcd_acos(const BcdReal* x, BcdReal* r);
// r = asin(1/x); |x| < 1 (zero too) gives zero with invalid, |x| = 1 bcd_const_half_pi signed.
void bcd_acsc(const BcdReal* x, BcdReal* r);
// r = pi/2 - asin(1/x), in [0, pi]; |x| < 1 (zero too) gives zero with invalid.
void bcd_asec(const BcdReal* x, BcdReal* r);

// r = the angle of the point (p, q) from the positive p axis, in [0, 2 pi): atan(q/p), plus pi
// when p < 0, plus 2 pi when p > 0 > q. On the q axis: pi/2 above the origin, 3 pi/2 below it, and
// the origin itself gives bcd_const_half_pi with invalid.
void bcd_polar_angle(const BcdReal* p, const BcdReal* q, BcdReal* r);

// r = sqrt(a*a + b*b), without scaling (A <- a, B <- b, bcd_hypot_core, r <- R).
void bcd_hypot(const BcdReal* a, const BcdReal* b, BcdReal* r);
