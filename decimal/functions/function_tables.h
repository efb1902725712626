// The tables that only the elementary functions read, internal to the library: the fixed-point
// tables of arctan(10^-k) and ln(1 + 10^-k), the odd reciprocals and the halving table. Generated
// static data (tools/gen_constants.py functions); nothing is written.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// Fixed-point entries of 64 packed digits. Atan: digit 0 is the units digit; entry k = arctan(10^-k).
// Ln1p: digit 0 weighs 10^-1; entry k = ln(1 + 10^-k).
inline constexpr int bcd_atan_entries = 64;
inline constexpr int bcd_ln1p_entries = 65;
extern const std::uint8_t bcd_atan_table[bcd_atan_entries][32];
extern const std::uint8_t bcd_ln1p_table[bcd_ln1p_entries][32];

// Entry k = 1/(2k + 1), k = 0 ... 19 (1/7 and 1/15 truncated in the 58th digit).
extern const BcdReal bcd_odd_reciprocals[20];

// Completes the halving of a packed digit string: nibbles 8-12 become 5-9 (13 rows of 16).
extern const std::uint8_t bcd_halve_table[208];

// The halving table's bounded reader: a byte outside its index range (which only a record from
// outside the library holds) reads as 0 instead of reading past the table.
inline std::uint8_t bcd_halve_byte(std::uint8_t shifted)
{
    return shifted < sizeof bcd_halve_table ? bcd_halve_table[shifted] : 0;
}
