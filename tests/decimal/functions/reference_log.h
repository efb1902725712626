// Reference form of the logarithm's core for the tests: the same register steps as the library's
// core, its series, and its pseudo-division on 32- and 40-byte digit strings (reference_fixed.h),
// which the library's routine must reproduce byte for byte, registers and wide buffers included.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/multiply.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/format/record_fields.h"
#include "decimal/functions/core_steps.h"
#include "decimal/functions/function_tables.h"
#include "tests/decimal/functions/reference_fixed.h"

namespace reference {

// v = (10 - m)/10 and w with 64 nibbles (the integer digit at nibble 1, places 61 and 62 always
// zero), acc with 80; leaves acc, v and w in wide buffers 2, 3 and 4 and returns -acc.
inline BcdReal log_pseudo_division(const BcdReal& x)
{
    using namespace reference_fixed;
    BcdReal m = x;
    m.flags = 0;
    m.exponent[0] = 0;
    m.exponent[1] = 0;
    BcdReal minus_ten;
    minus_ten.flags = bcd_flag_sign;
    minus_ten.exponent[1] = 0x01;
    minus_ten.mantissa[0] = 0x10;
    bcd_step::load_add(m, minus_ten);
    Fixed<32> v = placed<32>(bcd_reg_r.mantissa, (bcd_reg_r.flags & bcd_flag_exp_sign) ? 3 : 2, 62);
    Fixed<32> w{};
    Fixed<40> acc{};
    for (int i = 0; i <= 58; ++i) {
        for (int passes = 0;; ++passes) {
            w = shifted_right(v, i);
            clear_from(w, 62);
            add(w, v);
            if (nibble(w, 1) == 0 || passes == 64) break;
            set_nibble(w, 1, nibble(w, 1) - 1);
            std::swap(v, w);
            add(acc, ln1p_row<40>(bcd_ln1p_table[i]));
        }
        Fixed<32> ten_v{};
        for (int n = 0; n < 63; ++n) set_nibble(ten_v, n, nibble(v, n + 1));
        v = ten_v;
    }
    std::memcpy(bcd_wide2, acc.data(), 40);
    std::memcpy(bcd_wide3, v.data(), 32);
    std::memcpy(bcd_wide4, w.data(), 32);
    const int lead = nibble(acc, 1) != 0 ? 1 : nibble(acc, 2) != 0 ? 2 : 3;
    BcdReal out;
    take(acc, lead, out.mantissa);
    out.exponent[1] = static_cast<std::uint8_t>(lead - 1);
    out.flags = static_cast<std::uint8_t>(bcd_flag_sign | (lead > 1 ? bcd_flag_exp_sign : 0));
    return out;
}

// ln t = -2 atanh((1 - t)/(1 + t)) by Horner over the odd reciprocals, for t next to 1.
inline void log_series(const BcdReal& t)
{
    using namespace bcd_step;
    bcd_reg_t1 = t;
    load_add(t, bcd_const_one);
    bcd_reg_t2 = bcd_reg_r;
    bcd_reg_a = t;
    bcd_reg_a.flags ^= bcd_flag_sign;
    bcd_reg_b = bcd_const_one;
    bcd_add_core();
    if (bcd_field::is_zero(bcd_reg_r)) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    load_div(bcd_reg_t2, bcd_reg_r);
    bcd_reg_t1 = bcd_reg_r;
    load_mul(bcd_reg_t1, bcd_reg_t1);
    bcd_reg_t2 = bcd_reg_r;
    load_mul(bcd_odd_reciprocals[16], bcd_reg_t2);
    for (int j = 15; j >= 1; --j) {
        load_add(bcd_odd_reciprocals[j], bcd_reg_r);
        load_mul(bcd_reg_r, bcd_reg_t2);
    }
    load_add(bcd_const_one, bcd_reg_r);
    load_mul(bcd_reg_t1, bcd_reg_r);
    load_add(bcd_reg_r, bcd_reg_r);
    bcd_reg_r.flags ^= bcd_flag_sign;
}

inline void log_core()
{
    const BcdReal x = bcd_reg_a;
    if (x.flags & bcd_flag_sign) {
        bcd_reg_r = bcd_const_zero;
        bcd_reg_r.flags = bcd_flag_invalid;
        return;
    }
    if (bcd_field::is_zero(x)) {
        bcd_reg_r = bcd_const_neg_max;
        return;
    }
    if (std::memcmp(&x, &bcd_const_one, sizeof x) == 0) {
        bcd_reg_r = bcd_const_zero;
        return;
    }
    bcd_reg_t1 = x;
    const int lead = bcd_byte_to_bin(x.mantissa[0]);
    const bool series = lead >= 99 || lead < 11;
    const int k = bcd_field::table_signed_exponent(x) + (lead < 11 ? 0 : 1);
    if (k != 0) {
        // k as a normalised record.
        BcdReal n;
        int digits[5];
        int count = 0;
        for (int magnitude = k < 0 ? -k : k; magnitude > 0; magnitude /= 10) digits[count++] = magnitude % 10;
        for (int d = 0; d < count; ++d)
            n.mantissa[d / 2] |=
                static_cast<std::uint8_t>(d % 2 == 0 ? digits[count - 1 - d] << 4 : digits[count - 1 - d]);
        n.exponent[1] = static_cast<std::uint8_t>(count - 1);
        n.flags = k < 0 ? bcd_flag_sign : 0;
        bcd_reg_a = n;
        bcd_reg_b = bcd_const_ln10;
        bcd_mul_core();
        bcd_reg_t3 = bcd_reg_r;
    } else {
        bcd_reg_t3 = bcd_const_zero;
    }
    if (series) {
        BcdReal t;
        std::memcpy(t.mantissa, x.mantissa, sizeof t.mantissa);
        if (lead >= 99) {
            t.flags = bcd_flag_exp_sign;
            t.exponent[1] = 0x01;
        }
        log_series(t);
        bcd_reg_a = bcd_reg_r;
        bcd_reg_b = bcd_reg_t3;
    } else {
        const BcdReal minus_acc = log_pseudo_division(x);
        bcd_reg_a = bcd_reg_t3;
        bcd_reg_b = minus_acc;
    }
    bcd_add_core();
}

}  // namespace reference
