// Addition and subtraction of BcdReal values in a 62-digit working window, truncated to 58
// digits, with the exponent and digit-shift helpers that the other core routines share.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// r = a + b (A <- a, B <- b, bcd_add_core, r <- R). r may be a or b.
void bcd_add(const BcdReal* a, const BcdReal* b, BcdReal* r);
// r = a - b; a zero b is never given a sign.
void bcd_sub(const BcdReal* a, const BcdReal* b, BcdReal* r);
// r = a - b as the comparison loads it: A <- a, B <- b with B's sign bit flipped even when b is
// zero, bcd_add_core, r <- R.
void bcd_add_negated(const BcdReal* a, const BcdReal* b, BcdReal* r);

// R = A + B, truncated to 58 digits. May exchange A and B and overwrite bcd_exp_delta,
// bcd_shift_count (the normalisation's shifts), bcd_wide1 and bcd_wide2. The flags of the operand
// that supplies the exponent pass to R.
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
