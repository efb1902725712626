// The register level of the elementary functions: each family's routine that takes its argument
// in A (and B) and leaves its result in R, and the steps the sine, cosine and tangent are built
// from. Internal to the library: no installed header includes it (the record-level forms are in
// the family headers of this folder; the registers in decimal/core/registers.h).
#pragma once

#include "decimal/core/registers.h"
#include "decimal/format/record.h"

// Square root (sqrt.cpp).

// R = sqrt(A), truncated. Zero gives the canonical zero; a negative A gives zero whose flags are
// invalid only. The result carries only exp_sign. A and B are left unchanged; may overwrite
// bcd_wide1, bcd_wide2 and bcd_loop_count.
void bcd_sqrt_core();

// Sine, cosine and tangent with their reductions (trig.cpp), pseudo-division (trig_pseudo.cpp)
// and series (trig_series.cpp).

// R = sin A. A zero argument, or one that reduces to zero, gives the canonical zero. Overwrites
// A, B, T1, T2, the four wide buffers, bcd_term_count, bcd_trig_sign, bcd_pseudo_shift and
// whatever the addition, multiplication, division and square root overwrite (T3 is kept).
void bcd_sin_core();

// R = cos A, computed as the sine of A + pi/2 (a truncating sum). Overwrites what bcd_sin_core does.
void bcd_cos_core();

// R = tan A. A zero argument, or one that reduces to zero, gives the canonical zero. Overwrites
// what bcd_sin_core does.
void bcd_tan_core();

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
// the tangent of the angle, starting from the buffers bcd_tan_pseudo_setup prepared (the angle
// in bcd_wide1 bytes 2-34, x = 1, y = 0); each row that ends with a borrow adds back only the
// first 31 bytes of its arc, and a row whose add-back leaves the angle below zero sets it to
// zero. Leaves x (units at position 3) in bcd_wide3 and y * 10^59 (the units of y at position 4)
// in bcd_wide2; bcd_wide4 holds bytes 0-32 of the last shifted y. Overwrites bcd_loop_count and
// bcd_pseudo_shift.
void bcd_tan_pseudo();

// Reads the vector left by bcd_tan_pseudo as two records: x (1.0 when it is still exactly 1) and y.
void bcd_tan_pseudo_result(BcdReal* x, BcdReal* y);

// Series in Horner form, argument z in A, result in R, over the first n >= 2 entries of the
// matching table; z and z^2 are kept in T1 and T2 and the term count in bcd_term_count.
void bcd_sin_series_eval(int n);  // z (1 + u), u = (c1 + (c2 + ...) z^2) z^2: sin z
void bcd_cos_series_eval(int n);  // 1 + u: cos z
void bcd_tan_series_eval(int n);  // z (1 + u): tan z
void bcd_cot_series_eval(int n);  // 1/z - z (c0 + u): cot z

// Natural logarithm (log.cpp).

// R = ln A. Overwrites A, B, T1, T2, T3, the four wide buffers, bcd_multiples, bcd_exp_delta,
// bcd_shift_count and the core's loop counter and quotient digit.
void bcd_log_core();

// Exponential (exp.cpp).

// R = e^A. Overwrites A, B, T1, T3, the four wide buffers, bcd_multiples, bcd_exp_delta,
// bcd_shift_count, the core's loop counter and quotient digit and bcd_exp_negative.
void bcd_exp_core();

// Power (pow.cpp).

// R = A^B. Overwrites what bcd_log_core and bcd_exp_core overwrite.
void bcd_pow_core();

// Inverse circular functions (invtrig.cpp).

// R = atan A. |A| >= 10^58 (bcd_const_max included) gives bcd_const_half_pi with A's sign.
// Overwrites A, B, T1, T2, the four wide buffers, bcd_atan_state and the core's loop counters.
void bcd_atan_core();

// R = asin A as atan(A / sqrt(1 - A*A)); |A| = 1 gives bcd_const_half_pi with A's sign.
// Overwrites what bcd_atan_core overwrites; keeps its argument in storage of its own.
void bcd_asin_core();

// R = sqrt(A*A + B*B). Overwrites A, B, the wide buffers 1 and 2 and the multiples.
void bcd_hypot_core();

// Hyperbolic functions (hyperbolic.cpp).

// R = sinh A, cosh A, tanh A. Overwrite A, B, T1, T3, the wide buffers, the multiples and the
// core's counters (the exponential's registers and those of one product or quotient); the
// argument and e^+-x are kept in storage of their own.
void bcd_sinh_core();
void bcd_cosh_core();
void bcd_tanh_core();

// Log-gamma (lgamma.cpp).

// R = ln Gamma(A), also left in A. Overwrites what bcd_log_core overwrites and the multiples; keeps
// x, the partial sums and 1/x^2 in storage of its own.
void bcd_lgamma_core();
