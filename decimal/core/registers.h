// The register file of the decimal arithmetic core: operand, result and scratch registers, the
// wide digit buffers and the small work-area fields that the core routines and the elementary
// functions share. One instance per thread (thread_local), zero when the thread starts; nothing
// is set up at run time. Internal to the library: no installed header includes it.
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
extern thread_local constinit std::uint8_t bcd_shift_count;   // one-digit shifts of the last normalisation (binary)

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
