// The tangent's pseudo-division written byte by byte on the wide buffers, one packed byte (two
// digits) at a time. The fast bcd_tan_pseudo in decimal/functions/trig.cpp must leave the same
// angle, vector, shifted copy and work bytes on every prepared angle.
#pragma once

#include <cstdint>
#include <cstring>

#include "decimal/core/add.h"
#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "decimal/functions/function_cores.h"
#include "decimal/functions/function_tables.h"

namespace reference_trig {

// theta: bcd_wide1 bytes 2-34 (entry byte i on byte 2 + i); x: bcd_wide3, units at position 3;
// stored y: bcd_wide2, units at position 63 before the first row.
inline constexpr int theta_first = 2;
inline constexpr int theta_bytes = 33;
inline constexpr int theta_addback_bytes = 31;
inline constexpr int x_last = 32;
inline constexpr int y_window = 32;

inline bool sub_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int borrow = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int v = bcd_byte_to_bin(dst[i]) - bcd_byte_to_bin(src[i]) - borrow;
        borrow = v < 0;
        dst[i] = bcd_bin_to_byte(v + (borrow ? 100 : 0));
    }
    return borrow != 0;
}

inline int add_bytes(std::uint8_t* dst, const std::uint8_t* src, int n)
{
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const int v = bcd_byte_to_bin(dst[i]) + bcd_byte_to_bin(src[i]) + carry;
        carry = v >= 100;
        dst[i] = bcd_bin_to_byte(v - (carry ? 100 : 0));
    }
    return carry;
}

// (x + iy) times (1 + i 10^-k), every part from the old values: the shifted y goes to wide4, the
// stored y gains x (a carry runs on up to byte 1), x loses the shifted y.
inline void rotate(int k)
{
    const int s = 63 - k;
    std::memset(bcd_wide4, 0, bcd_wide_size);
    std::memcpy(bcd_wide4 + (66 - s) / 2, bcd_wide2 + s / 2, y_window);

    int carry = add_bytes(bcd_wide2 + 31, bcd_wide3 + 1, 33);
    for (int i = 30; i >= 1 && carry; --i) {
        const int v = bcd_byte_to_bin(bcd_wide2[i]) + 1;
        carry = v >= 100;
        bcd_wide2[i] = bcd_bin_to_byte(v - (carry ? 100 : 0));
    }

    sub_bytes(bcd_wide3, bcd_wide4, x_last + 1);
}

// As bcd_tan_pseudo, on the buffers prepared by bcd_tan_pseudo_setup.
inline void tan_pseudo()
{
    std::uint8_t* theta = bcd_wide1 + theta_first;
    for (bcd_loop_count = 0; bcd_loop_count < 59; ++bcd_loop_count) {
        const int k = bcd_loop_count;
        bcd_pseudo_shift = static_cast<std::uint8_t>(63 - k);
        std::uint8_t entry[theta_bytes];
        std::memcpy(entry, bcd_atan_table[k], 32);
        entry[32] = bcd_atan_table[k + 1][0];
        while (!sub_bytes(theta, entry, theta_bytes)) rotate(k);
        if (!add_bytes(theta, entry, theta_addback_bytes)) std::memset(bcd_wide1, 0, bcd_wide_size);
        bcd_shift_left_digit(bcd_wide2, bcd_wide_size - 1);
    }
}

}  // namespace reference_trig
