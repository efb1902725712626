// Single core operations on values, for the function families that chain many of them: each
// loads its operands into the registers in the order written (the first into A; for a quotient
// the divisor into A, the dividend into B), runs one core and returns R.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/divide.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/exp.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/log.h"
#include "decimal/functions/sqrt.h"

namespace bcd_step {

// Register steps: A <- x and B <- y in that order, then one core, the result left in R. They
// write exactly what the assignments written out would, with no copy: x and y may be registers
// (y = bcd_reg_a reads the A just loaded). For a quotient, x is the divisor and y the dividend.
inline void load_add(const BcdReal& x, const BcdReal& y)
{
    bcd_reg_a = x;
    bcd_reg_b = y;
    bcd_add_core();
}

inline void load_mul(const BcdReal& x, const BcdReal& y)
{
    bcd_reg_a = x;
    bcd_reg_b = y;
    bcd_mul_core();
}

inline void load_div(const BcdReal& x, const BcdReal& y)
{
    bcd_reg_a = x;
    bcd_reg_b = y;
    bcd_div_core();
}

inline void load_sqrt(const BcdReal& x)
{
    bcd_reg_a = x;
    bcd_sqrt_core();
}

// The record-level form of a one-argument core: A <- *x, the core, *r <- R. r may be x.
inline void run_core(void (*core)(), const BcdReal* x, BcdReal* r)
{
    bcd_reg_a = *x;
    core();
    *r = bcd_reg_r;
}

// The record-field helpers, under the names the families use.
using bcd_field::is_negative;
using bcd_field::is_zero;
using bcd_field::negated;

inline BcdReal magnitude(BcdReal v)
{
    v.flags &= static_cast<std::uint8_t>(~bcd_flag_sign);
    return v;
}

// The answer to an argument outside the domain: zero marked invalid.
inline BcdReal invalid_zero()
{
    BcdReal v = bcd_const_zero;
    v.flags = bcd_flag_invalid;
    return v;
}

// Loads a register with one whole-record move, as an assignment of a record does (BcdReal's
// operator= moves the 32 bytes at once).
inline void load(BcdReal& reg, const BcdReal& v) { std::memcpy(static_cast<void*>(&reg), &v, sizeof v); }

inline BcdReal add(BcdReal a, BcdReal b)
{
    load(bcd_reg_a, a);
    load(bcd_reg_b, b);
    bcd_add_core();
    return bcd_reg_r;
}

inline BcdReal mul(BcdReal a, BcdReal b)
{
    load(bcd_reg_a, a);
    load(bcd_reg_b, b);
    bcd_mul_core();
    return bcd_reg_r;
}

inline BcdReal quotient(BcdReal dividend, BcdReal divisor)
{
    load(bcd_reg_a, divisor);
    load(bcd_reg_b, dividend);
    bcd_div_core();
    return bcd_reg_r;
}

inline BcdReal square_root(BcdReal v)
{
    bcd_reg_a = v;
    bcd_sqrt_core();
    return bcd_reg_r;
}

inline BcdReal natural_log(BcdReal v)
{
    bcd_reg_a = v;
    bcd_log_core();
    return bcd_reg_r;
}

inline BcdReal exponential(BcdReal v)
{
    bcd_reg_a = v;
    bcd_exp_core();
    return bcd_reg_r;
}

}  // namespace bcd_step
