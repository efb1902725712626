// Inverse circular functions of the decimal type: arc tangent and arc cotangent, arc sine, arc
// cosine, arc cosecant, arc secant, and the polar coordinates (angle and distance) of a point.
// Angles are in radians. Everything works in the core registers and is not reentrant.
#pragma once

#include "decimal/format/record.h"

// r = atan x in (-pi/2, pi/2) (A <- x, bcd_atan_core, r <- R). r may be x.
void bcd_atan(const BcdReal* x, BcdReal* r);
// R = atan A. |A| >= 10^58 (bcd_const_max included) gives bcd_const_half_pi with A's sign.
// Overwrites A, B, T1, T2, the four wide buffers, bcd_atan_state and the core's loop counters.
void bcd_atan_core();

// r = pi/2 - atan x, in (0, pi).
void bcd_acot(const BcdReal* x, BcdReal* r);

// r = asin x in [-pi/2, pi/2] (A <- x, bcd_asin_core, r <- R); |x| > 1 gives zero with invalid.
void bcd_asin(const BcdReal* x, BcdReal* r);
// R = asin A as atan(A / sqrt(1 - A*A)); |A| = 1 gives bcd_const_half_pi with A's sign.
// Overwrites what bcd_atan_core overwrites; keeps its argument in storage of its own.
void bcd_asin_core();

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
// R = sqrt(A*A + B*B). Overwrites A, B, the wide buffers 1 and 2 and the multiples.
void bcd_hypot_core();
