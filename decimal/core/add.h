// Addition and subtraction of BcdReal values in a 62-digit working window, truncated to 58
// digits. The flags of the operand that supplies the exponent pass to the result.
#pragma once

#include "decimal/format/record.h"

// r = a + b (A <- a, B <- b, bcd_add_core, r <- R). r may be a or b.
void bcd_add(const BcdReal* a, const BcdReal* b, BcdReal* r);
// r = a - b; a zero b is never given a sign.
void bcd_sub(const BcdReal* a, const BcdReal* b, BcdReal* r);
// r = a - b as the comparison loads it: A <- a, B <- b with B's sign bit flipped even when b is
// zero, bcd_add_core, r <- R.
void bcd_add_negated(const BcdReal* a, const BcdReal* b, BcdReal* r);
