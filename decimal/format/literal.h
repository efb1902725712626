// Records of decimal literals made at compile time: bcd_literal("0.25") is the record that the
// number text "0.25" reads as, so that a constant operand costs no conversion when it is used.
#pragma once

#include <cstdint>

#include "decimal/format/record.h"

// The record of a literal written as an optional '-', digits with at most one '.', and an optional
// exponent 'e' or 'E' with an optional sign: the first 58 significant digits, the rest dropped, as
// the number scan keeps them; zero when no digit is significant. Only for literals in the source:
// a text outside that form, more than 58 significant digits, or an exponent beyond +-9999 stops
// the compilation (consteval).
consteval BcdReal bcd_literal(const char* text)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int digits[58] = {};
    int count = 0;
    int point = -1;   // digits before the point, counted from the first significant one
    int leading = 0;  // zeros after the point before the first significant digit
    bool seen_point = false;
    for (; (*p >= '0' && *p <= '9') || *p == '.'; ++p) {
        if (*p == '.') {
            if (seen_point) throw "two points";
            seen_point = true;
            point = count;
            continue;
        }
        if (count == 0 && *p == '0') {
            if (seen_point) ++leading;
            continue;
        }
        if (count == 58) throw "more than 58 significant digits";
        digits[count++] = *p - '0';
    }
    if (!seen_point) point = count;
    int exponent_field = 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool field_negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (*p < '0' || *p > '9') throw "empty exponent";
        for (; *p >= '0' && *p <= '9'; ++p) exponent_field = 10 * exponent_field + (*p - '0');
        if (field_negative) exponent_field = -exponent_field;
    }
    if (*p != '\0') throw "not a decimal literal";
    if (count == 0) return BcdReal();
    const int exponent = exponent_field + point - leading - 1;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude > 9999) throw "exponent beyond four digits";

    std::uint8_t bytes[32] = {};
    bytes[0] = static_cast<std::uint8_t>((negative ? bcd_flag_sign : 0) | (exponent < 0 ? bcd_flag_exp_sign : 0));
    bytes[1] = static_cast<std::uint8_t>((magnitude / 1000) << 4 | (magnitude / 100 % 10));
    bytes[2] = static_cast<std::uint8_t>((magnitude / 10 % 10) << 4 | (magnitude % 10));
    for (int i = 0; i < 58; ++i)
        bytes[3 + i / 2] = static_cast<std::uint8_t>(bytes[3 + i / 2] | (i % 2 == 0 ? digits[i] << 4 : digits[i]));
    return BcdReal(bytes);
}

// The record of an integer |v| < 10^9, exact: the record its decimal text reads as.
constexpr BcdReal bcd_integer_record(int v)
{
    if (v == 0) return BcdReal();
    const bool negative = v < 0;
    unsigned m = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    int digits[10] = {};
    int count = 0;
    for (; m != 0; m /= 10) digits[count++] = static_cast<int>(m % 10);
    std::uint8_t bytes[32] = {};
    bytes[0] = negative ? bcd_flag_sign : 0;
    bytes[2] = static_cast<std::uint8_t>(count - 1);
    for (int i = 0; i < count; ++i) {
        const int d = digits[count - 1 - i];
        bytes[3 + i / 2] = static_cast<std::uint8_t>(bytes[3 + i / 2] | (i % 2 == 0 ? d << 4 : d));
    }
    return BcdReal(bytes);
}
