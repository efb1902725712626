// Decimal arithmetic on one packed byte (two digits) with carry or borrow: the building block of
// the byte-by-byte reference algorithms that the core's fast paths are compared with.
#pragma once

#include <cstdint>

namespace reference_bytes {

inline std::uint8_t add_byte(std::uint8_t x, std::uint8_t y, int& carry)
{
    int lo = (x & 15) + (y & 15) + carry;
    int hi = (x >> 4) + (y >> 4);
    if (lo > 9) {
        lo -= 10;
        ++hi;
    }
    carry = hi > 9;
    if (carry) hi -= 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

inline std::uint8_t sub_byte(std::uint8_t x, std::uint8_t y, int& borrow)
{
    int lo = (x & 15) - (y & 15) - borrow;
    int hi = (x >> 4) - (y >> 4);
    if (lo < 0) {
        lo += 10;
        --hi;
    }
    borrow = hi < 0;
    if (borrow) hi += 10;
    return static_cast<std::uint8_t>(hi << 4 | lo);
}

}  // namespace reference_bytes
