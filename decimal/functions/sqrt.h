// Square root of a BcdReal, truncated to 58 digits, at record level for the value class and at
// register level for the trigonometric, inverse trigonometric and hyperbolic functions.
// Not reentrant: it works in the core's wide buffers.
#pragma once

#include "decimal/format/record.h"

// r = sqrt(a) (A <- a, bcd_sqrt_core, r <- R). r may be a.
void bcd_sqrt(const BcdReal* a, BcdReal* r);

// R = sqrt(A), truncated. Zero gives the canonical zero; a negative A gives zero whose flags are
// invalid only. The result carries only exp_sign. A and B are left unchanged; may overwrite
// bcd_wide1, bcd_wide2 and bcd_loop_count.
void bcd_sqrt_core();
