// A factor that a loop multiplies by again and again, with its limbs formed once: x * by_u in a
// loop over x gives bcd_mul(x, u), and u_times * x bcd_mul(u, x), in every byte of the result and
// of the registers. Internal to the library and the root finder.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// The second operand of products, prepared: the record itself (it becomes B) and its limbs in the
// form the product's column sums take them.
struct BcdMultiplier {
    BcdReal record;
    alignas(16) std::uint32_t columns[36];
    std::int32_t exponent;  // signed
    bool zero;              // first mantissa byte zero: every product is zero

    explicit BcdMultiplier(const BcdReal& b);
};

// The first operand of products, prepared likewise (it becomes A).
struct BcdMultiplicand {
    BcdReal record;
    alignas(16) std::uint32_t rows[32];
    std::int32_t exponent;
    bool zero;

    explicit BcdMultiplicand(const BcdReal& a);
};

// r = a x m's record, exactly as bcd_mul(a, &m->record, r) (A <- a, B <- m's record, R, r, and
// bcd_shift_count as bcd_mul leaves it). r may be a.
void bcd_mul_by(const BcdReal* a, const BcdMultiplier* m, BcdReal* r);

// r = m's record x b, exactly as bcd_mul(&m->record, b, r). r may be b.
void bcd_mul_first(const BcdMultiplicand* m, const BcdReal* b, BcdReal* r);

// x * m by bcd_mul_by and m * y by bcd_mul_first, for the value class.
inline BcdReal operator*(const BcdReal& x, const BcdMultiplier& m)
{
    BcdReal r;
    bcd_mul_by(&x, &m, &r);
    return r;
}

inline BcdReal operator*(const BcdMultiplicand& m, const BcdReal& y)
{
    BcdReal r;
    bcd_mul_first(&m, &y, &r);
    return r;
}
