// Multiplication of BcdReal values, rounded half-up to 58 digits, and the table of multiples of
// operand A that multiplication and division share.
#pragma once

#include "decimal/format/record.h"

// r = a x b (A <- a, B <- b, bcd_mul_core, r <- R). r may be a or b.
void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r);

// R = A x B, rounded as the two decimal passes over the multiples round: half-up, except that a
// tail just above one half may be dropped. A and B are left unchanged; the work area (bcd_wide1,
// bcd_wide2, bcd_multiples, bcd_exp_delta, bcd_shift_count) may be overwritten. Exponents beyond
// +9999 give bcd_const_max / bcd_const_neg_max, below -9999 zero; saturated and invalid are not
// carried over.
void bcd_mul_core();

// Fills bcd_multiples with 0 x m ... 9 x m, m being A's mantissa (row 1 holds it in bytes 2-30,
// every row is a 64-digit packed number in that alignment).
void bcd_build_multiples();
