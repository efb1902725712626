// Multiplication of BcdReal values, rounded half-up to 58 digits, and the table of multiples of
// operand A that multiplication and division share.
#pragma once

#include "decimal/format/record.h"

// r = a x b (A <- a, B <- b, bcd_mul_core, r <- R). r may be a or b.
void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r);

// R = A x B. A and B are left unchanged; overwrites bcd_wide1, bcd_wide2, bcd_multiples,
// bcd_exp_delta and bcd_shift_count. saturated and invalid are not carried over.
void bcd_mul_core();

// Fills bcd_multiples with 0 x m ... 9 x m, m being A's mantissa.
void bcd_build_multiples();
