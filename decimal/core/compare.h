// Comparison, sign changes, zero, and the integer and fractional parts of BcdReal values.
#pragma once

#include "decimal/format/record.h"

// -1, 0 or +1 as a < b, a = b, a > b, decided by the truncating subtraction a - b.
int bcd_cmp(const BcdReal* a, const BcdReal* b);

// r = the larger of a and b (a when equal) / the smaller (b when equal), copied from the caller's
// own record.
void bcd_max(const BcdReal* a, const BcdReal* b, BcdReal* r);
void bcd_min(const BcdReal* a, const BcdReal* b, BcdReal* r);

// r = -a (zero stays unsigned), |a|, -|a|; the other flag bits are kept.
void bcd_neg(const BcdReal* a, BcdReal* r);
void bcd_abs(const BcdReal* a, BcdReal* r);
void bcd_neg_abs(const BcdReal* a, BcdReal* r);

// r = the canonical zero.
void bcd_set_zero(BcdReal* r);

// r = the integer part of a, towards zero.
void bcd_trunc(const BcdReal* a, BcdReal* r);

// r = a minus its integer part, with a's sign.
void bcd_frac(const BcdReal* a, BcdReal* r);
