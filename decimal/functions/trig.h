// Sine, cosine and tangent of a BcdReal angle in radians, their reciprocals and |sin| from the
// tangent, with the reductions, the pseudo-division and the series they are built from.
// Everything works in the core registers and is not reentrant.
#pragma once

#include "decimal/format/record.h"

// r = sin a (A <- a, bcd_sin_core, r <- R). r may be a.
void bcd_sin(const BcdReal* a, BcdReal* r);
// r = cos a (A <- a, bcd_cos_core, r <- R). r may be a.
void bcd_cos(const BcdReal* a, BcdReal* r);
// r = tan a (A <- a, bcd_tan_core, r <- R). r may be a.
void bcd_tan(const BcdReal* a, BcdReal* r);

// R = sin A. A zero argument, or one that reduces to zero, gives the canonical zero. Overwrites
// A, B, T1, T2, the four wide buffers, bcd_term_count, bcd_trig_sign, bcd_pseudo_shift and
// whatever the addition, multiplication, division and square root overwrite (T3 is kept).
void bcd_sin_core();
// R = cos A, computed as the sine of A + pi/2 (a truncating sum). Overwrites what bcd_sin_core does.
void bcd_cos_core();
// R = tan A. A zero argument, or one that reduces to zero, gives the canonical zero. Overwrites
// what bcd_sin_core does.
void bcd_tan_core();

// r = 1 / sin a; a zero a gives bcd_const_max (saturated, not invalid).
void bcd_csc(const BcdReal* a, BcdReal* r);
// r = 1 / cos a; a computed cosine of zero gives bcd_const_max.
void bcd_sec(const BcdReal* a, BcdReal* r);
// r = 1 / tan a; a zero a gives bcd_const_max.
void bcd_cot(const BcdReal* a, BcdReal* r);
// r = sqrt(t / (1/t + t)) with t = tan a, that is |sin a|.
void bcd_abs_sin(const BcdReal* a, BcdReal* r);

// Reduces A to [0, pi/2] by the 58-digit 2 pi and pi for the sine: A <- the reduced angle,
// bcd_trig_sign <- 0x80 when the sine of it must be negated, else 0.
void bcd_sin_reduce();
// Reduces A to [0, pi/2] by the 58-digit pi for the tangent: A <- the reduced angle,
// bcd_trig_sign <- 0x80 when the tangent of it must be negated, else 0.
void bcd_tan_reduce();

// Prepares the pseudo-division of the angle A (0 <= A < 10): clears the four wide buffers, puts
// the angle in bcd_wide1 with its units digit at position 4, x = 1 in bcd_wide3, y = 0.
void bcd_tan_pseudo_setup();
// Rotates (x, y) by arctan(10^-k), k = 0 ... 58, as often as the angle allows, so that y / x is
// the tangent of the angle; each row that ends with a borrow adds back only the first 31 bytes of
// its arc, and a row whose add-back leaves the angle below zero sets it to zero. Leaves x (units
// at position 3) in bcd_wide3 and y * 10^59 (the units of y at position 4) in bcd_wide2;
// bcd_wide4 holds bytes 0-32 of the last shifted y. Overwrites bcd_loop_count and bcd_pseudo_shift.
void bcd_tan_pseudo();
// Reads the vector left by bcd_tan_pseudo as two records: x (1.0 when it is still exactly 1) and y.
void bcd_tan_pseudo_result(BcdReal* x, BcdReal* y);

// Series in Horner form, argument z in A, result in R, over the first n >= 2 entries of the
// matching table; z and z^2 are kept in T1 and T2 and the term count in bcd_term_count.
void bcd_sin_series_eval(int n);  // z (1 + u), u = (c1 + (c2 + ...) z^2) z^2: sin z
void bcd_cos_series_eval(int n);  // 1 + u: cos z
void bcd_tan_series_eval(int n);  // z (1 + u): tan z
void bcd_cot_series_eval(int n);  // 1/z - z (c0 + u): cot z
