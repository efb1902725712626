// Mantissas as base-10^8 integers: the binary form in which the arithmetic core multiplies and
// divides, and the conversions to and from packed decimal. Internal to decimal/core.
#pragma once

#include <cstdint>

namespace bcd_limbs {

inline constexpr std::uint64_t base = 100000000;

// Eight packed digits (p[0] high nibble first) as a binary number; `mask` selects the digits
// that take part (0xF0F0F0F0 keeps only the first digit of each byte).
inline std::uint32_t from_bcd8(const std::uint8_t* p, std::uint32_t mask = 0xFFFFFFFF)
{
    std::uint32_t v = (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]) & mask;
    v = ((v >> 4) & 0x0F0F0F0F) * 10 + (v & 0x0F0F0F0F);
    v = ((v >> 8) & 0x00FF00FF) * 100 + (v & 0x00FF00FF);
    v = (v >> 16) * 10000 + (v & 0xFFFF);
    // Nibbles above 9 (a record from outside the library) could push a limb past the base and
    // break the invariants the long division's correction loops rely on; keep every limb a limb.
    return v < base ? v : static_cast<std::uint32_t>(base - 1);
}

// 0 ... 99 as one packed byte.
inline std::uint8_t to_bcd2(std::uint32_t v) { return static_cast<std::uint8_t>(v + 6 * ((v * 103) >> 10)); }

// v < 10^8 as eight packed digits in p[0] ... p[3].
inline void to_bcd8(std::uint32_t v, std::uint8_t* p)
{
    const std::uint32_t hi = v / 10000, lo = v % 10000;
    p[0] = to_bcd2(hi / 100);
    p[1] = to_bcd2(hi % 100);
    p[2] = to_bcd2(lo / 100);
    p[3] = to_bcd2(lo % 100);
}

// A 29-byte mantissa read as the integer d0 d1 ... d57: limb 7 holds d0 d1, limb 6 d2 ... d9,
// and so on down to limb 0 with d50 ... d57.
inline void from_mantissa(const std::uint8_t* m, std::uint64_t* limb, std::uint32_t mask = 0xFFFFFFFF)
{
    const std::uint32_t top = m[0] & mask;
    const std::uint32_t lead = (top >> 4) * 10 + (top & 15);
    limb[7] = lead < 100 ? lead : 99;
    for (int i = 0; i < 7; ++i) limb[6 - i] = from_bcd8(m + 1 + 4 * i, mask);
}

// The inverse of from_mantissa; limb 7 must be below 100.
inline void to_mantissa(const std::uint64_t* limb, std::uint8_t* m)
{
    m[0] = to_bcd2(static_cast<std::uint32_t>(limb[7]));
    for (int i = 0; i < 7; ++i) to_bcd8(static_cast<std::uint32_t>(limb[6 - i]), m + 1 + 4 * i);
}

}  // namespace bcd_limbs
