// Sine, cosine and tangent of a BcdReal angle in radians (their reciprocals are in
// trig_reciprocal.h, included here). Everything works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"
#include "decimal/functions/trig_reciprocal.h"

// r = sin a (A <- a, bcd_sin_core, r <- R). r may be a.
void bcd_sin(const BcdReal* a, BcdReal* r);
// r = cos a (A <- a, bcd_cos_core, r <- R). r may be a.
void bcd_cos(const BcdReal* a, BcdReal* r);
// r = tan a (A <- a, bcd_tan_core, r <- R). r may be a.
void bcd_tan(const BcdReal* a, BcdReal* r);
