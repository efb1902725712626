// The reciprocals of the sine, cosine and tangent, and |sin| from the tangent, of a BcdReal angle
// in radians. Everything works in the calling thread's core registers.
#pragma once

#include "decimal/format/record.h"

// r = 1 / sin a; a zero a gives bcd_const_max (saturated, not invalid).
void bcd_csc(const BcdReal* a, BcdReal* r);
// r = 1 / cos a; a computed cosine of zero gives bcd_const_max.
void bcd_sec(const BcdReal* a, BcdReal* r);
// r = 1 / tan a; a zero a gives bcd_const_max.
void bcd_cot(const BcdReal* a, BcdReal* r);
// r = sqrt(t / (1/t + t)) with t = tan a, that is |sin a|.
void bcd_abs_sin(const BcdReal* a, BcdReal* r);
