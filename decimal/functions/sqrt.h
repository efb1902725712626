// Square root of a BcdReal, truncated to 58 digits. It works in the calling thread's core
// buffers.
#pragma once

#include "decimal/format/record.h"

// r = sqrt(a) (A <- a, bcd_sqrt_core, r <- R). r may be a.
void bcd_sqrt(const BcdReal* a, BcdReal* r);
