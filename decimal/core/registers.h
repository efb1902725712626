// The register level of the decimal arithmetic core: the operand, result and scratch registers,
// the wide digit buffers and the small work-area fields that the core routines and the elementary
// functions share, and the core's routines that work on them. One instance per thread
// (thread_local), zero when the thread starts; nothing is set up at run time. Internal to the
// library: no installed header includes it (the record-level forms are in add.h, compare.h,
// divide.h and multiply.h).
//
// Calling convention of every `_core` routine: operands in bcd_reg_a (and bcd_reg_b), result in
// bcd_reg_r. A caller that needs a value across a core call keeps it in its own storage or in
// bcd_reg_t1 ... bcd_reg_t3. Threads never share these, so the record-level routines may run on
// many threads at once; within one thread nothing is reentrant.
//
// Every declaration is constinit: the storage is zero-initialised, so code in other files reaches
// it directly instead of through the per-thread initialisation wrapper.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

inline constexpr int bcd_wide_size = 64;      // bytes in one wide digit buffer
inline constexpr int bcd_multiple_size = 32;  // bytes in one row of bcd_multiples

extern thread_local constinit BcdReal bcd_reg_a;   // operand A: first addend and factor, divisor, one-operand argument
extern thread_local constinit BcdReal bcd_reg_b;   // operand B: second addend and factor, dividend
extern thread_local constinit BcdReal bcd_reg_r;   // result R
extern thread_local constinit BcdReal bcd_reg_t1;  // scratch registers of the elementary functions
extern thread_local constinit BcdReal bcd_reg_t2;
extern thread_local constinit BcdReal bcd_reg_t3;

extern thread_local constinit std::uint8_t bcd_wide1[bcd_wide_size];  // wide buffers of the arithmetic core
extern thread_local constinit std::uint8_t bcd_wide2[bcd_wide_size];
extern thread_local constinit std::uint8_t bcd_wide3[bcd_wide_size];  // wide buffers of the elementary functions
extern thread_local constinit std::uint8_t bcd_wide4[bcd_wide_size];

extern thread_local constinit std::uint8_t bcd_exp_delta[2];  // an exponent sum or difference, four packed BCD digits
extern thread_local constinit std::uint8_t bcd_shift_count;   // one-digit shifts of the last normalisation, in binary

// Row k holds k times operand A's mantissa as a 64-digit packed number (mantissa in bytes 2-30);
// built from A by bcd_build_multiples.
extern thread_local constinit std::uint8_t bcd_multiples[10][bcd_multiple_size];

// Work-area bytes; bcd_loop_count is the core's loop counter (quotient digits, root bytes, steps).
extern thread_local constinit std::uint8_t bcd_loop_count;
extern thread_local constinit std::uint8_t bcd_loop_count2;   // a second loop counter for routines that nest two loops
extern thread_local constinit std::uint8_t bcd_quot_digit;    // the quotient digit being formed by the division
extern thread_local constinit std::uint8_t bcd_term_count;    // number of series terms still to evaluate
extern thread_local constinit std::uint8_t bcd_trig_sign;     // 0x80 when a trigonometric result must be negated
extern thread_local constinit std::uint8_t bcd_pseudo_shift;  // s = 63 - k of the pseudo-division and -multiplication
extern thread_local constinit std::uint8_t bcd_exp_negative;  // 0x80 when the exponential's argument was negative
extern thread_local constinit std::uint8_t bcd_atan_state;    // bit 7: argument negative, bit 0: reciprocal taken

// Addition (add.cpp).

// R = A + B, truncated to 58 digits. May exchange A and B and overwrite bcd_exp_delta and
// bcd_shift_count (the normalisation's shifts, binary). The flags of the operand that supplies the
// exponent pass to R.
void bcd_add_core();

// bcd_exp_delta = |exp A| + |exp B| in BCD; returns true when the sum reaches 10000 (the four
// digits then hold the sum minus 10000).
bool bcd_exp_add();
// bcd_exp_delta = ||exp A| - |exp B||; returns true when |exp A| >= |exp B|.
bool bcd_exp_sub();

// Exchanges all 32 bytes of A and B.
void bcd_swap_operands();

// Packed digits in bytes 0 ... last move one place towards byte 0 (times ten); a zero enters at
// the end and the high digit of byte 0 is lost.
void bcd_shift_left_digit(std::uint8_t* buffer, int last);
// Packed digits in bytes 0 ... last (last >= 1) move one place towards the end (divide by ten);
// a zero enters at the front and the low digit of byte `last` is lost.
void bcd_shift_right_digit(std::uint8_t* buffer, int last);

// Comparison and integer parts (compare.cpp).

// -1, 0 or +1 as A < B, A = B, A > B, by the truncating subtraction; A, B and R are left changed
// (R holds A - B).
int bcd_cmp_core();
// R = the integer part of A, towards zero / A minus its integer part, with A's sign.
void bcd_trunc_core();
void bcd_frac_core();

// Raises / lowers the record's signed exponent by bcd_shift_count read as a packed BCD byte (0x12
// is twelve), a count the caller sets; the binary count a normalisation leaves is not meant.
void bcd_scale_up(BcdReal* a);
void bcd_scale_down(BcdReal* a);

// Multiplication (multiply.cpp).

// R = A x B, rounded as the two decimal passes over the multiples round: half-up, except that a
// tail just above one half may be dropped. A and B are left unchanged; of the work area only
// bcd_shift_count (the rise of a nonzero product's exponent, binary) is overwritten. Exponents
// beyond +9999 give bcd_const_max / bcd_const_neg_max, below -9999 zero; saturated and invalid are
// not carried over.
void bcd_mul_core();

// Fills bcd_multiples with 0 x m ... 9 x m, m being A's mantissa (row 1 holds it in bytes 2-30,
// every row is a 64-digit packed number in that alignment).
void bcd_build_multiples();

// Division (divide.cpp).

// R = B / A: half-up when B's mantissa is at least A's, truncated otherwise. A and B are left
// unchanged; of the work area only bcd_shift_count (the quotient's exponent decrement, binary) is
// overwritten. A zero divisor gives bcd_const_max with invalid; a zero dividend zero; a divisor of
// exponent +9999 zero, of exponent -9999 the maximum of the quotient's sign (invalid when
// positive); other exponents beyond +9999 give the maximum of the quotient's sign, below -9999
// zero.
void bcd_div_core();
