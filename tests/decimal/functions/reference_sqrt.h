// Reference form of the square root for the tests: the digit-by-digit subtraction method on plain
// byte buffers (halving, runs of subtractions and additions of the root so far, the remainder
// times ten between runs), which the fast routine must reproduce byte for byte, foreign records
// included. Slow and plain on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "decimal/format/constants.h"
#include "decimal/format/record.h"
#include "decimal/functions/function_tables.h"
#include "tests/decimal/core/reference_bytes.h"

namespace reference {

// Bytes 0 ... 39 of the remainder and the root; byte 2's high nibble weighs 1.
using RootBuffer = std::array<std::uint8_t, 40>;

// rem -= root (or rem += root) over every byte, byte 0 of the remainder taken out first and put
// back after; true when the pass borrowed (carried) out of byte 1.
inline bool root_pass(RootBuffer& rem, const RootBuffer& root, bool subtract)
{
    const std::uint8_t top = rem[0];
    rem[0] = 0;
    int carry = 0;
    for (int i = 39; i >= 0; --i)
        rem[i] = subtract ? reference_bytes::sub_byte(rem[i], root[i], carry)
                          : reference_bytes::add_byte(rem[i], root[i], carry);
    const bool out = rem[0] != 0;
    rem[0] = top;
    return out;
}

inline void times_ten(RootBuffer& b)
{
    for (int i = 0; i < 39; ++i) b[i] = static_cast<std::uint8_t>(b[i] << 4 | b[i + 1] >> 4);
    b[39] = static_cast<std::uint8_t>(b[39] << 4);
}

inline BcdReal sqrt(const BcdReal& x)
{
    if (x.mantissa[0] == 0) return bcd_const_zero;
    if (x.flags & bcd_flag_sign) {
        BcdReal r = bcd_const_zero;
        r.flags = bcd_flag_invalid;
        return r;
    }
    RootBuffer rem{}, root{};
    std::memcpy(&rem[2], x.mantissa, 29);
    unsigned carried = 0;
    for (int i = 2; i <= 31; ++i) {
        const unsigned v = rem[i];
        rem[i] = bcd_halve_byte(static_cast<std::uint8_t>((v >> 1) | carried));
        carried = (v & 1u) << 7;
    }
    const bool odd_exponent = x.exponent[1] & 1u;
    if (odd_exponent) {
        for (int i = 0; i < 32; ++i) rem[i] = static_cast<std::uint8_t>(rem[i] << 4 | rem[i + 1] >> 4);
        rem[32] = static_cast<std::uint8_t>(rem[32] << 4);
    }
    for (int c = 2;;) {
        root[c] = 0x05;
        while (!root_pass(rem, root, true) && root[c] < 0x95) root[c] += 0x10;
        times_ten(rem);
        if (++c == 32) break;
        root[c - 1] = static_cast<std::uint8_t>((root[c - 1] & 0xF0) | 0x09);
        root[c] = 0x50;
        while (!root_pass(rem, root, false) && (root[c - 1] & 0x0F) != 0) --root[c - 1];
        times_ten(rem);
    }
    BcdReal r;
    std::memcpy(r.mantissa, &root[2], 29);
    // floor(e / 2): the four packed digits halved, one more for a negative odd e, with the byte
    // tables (which also decide what a foreign exponent gives).
    std::uint8_t high = bcd_halve_byte(x.exponent[0] >> 1);
    std::uint8_t low = bcd_halve_byte(static_cast<std::uint8_t>((x.exponent[1] >> 1) | ((x.exponent[0] & 1u) << 7)));
    if ((x.flags & bcd_flag_exp_sign) && odd_exponent) {
        const int v = bcd_byte_to_bin(low) + 1;
        low = v == 100 ? 0 : bcd_bin_to_byte(v);
        if (v == 100) high = bcd_bin_to_byte(bcd_byte_to_bin(high) + 1);
    }
    r.exponent[0] = high;
    r.exponent[1] = low;
    r.flags = x.flags & bcd_flag_exp_sign;
    return r;
}

}  // namespace reference
