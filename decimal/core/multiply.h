// Multiplication of BcdReal values, rounded half-up to 58 digits.
#pragma once

#include "decimal/format/record.h"

// r = a x b (A <- a, B <- b, bcd_mul_core, r <- R), half-up, except that a tail just above one
// half may be dropped. Exponents beyond +9999 give bcd_const_max / bcd_const_neg_max, below -9999
// zero; saturated and invalid are not carried over. r may be a or b.
void bcd_mul(const BcdReal* a, const BcdReal* b, BcdReal* r);
