/*
 * Converts single records to and from hexadecimal bytes and number words, and builds random ones
 * digit by digit. The short forms delegate to the longer-named conversions, and routines that
 * write through an out pointer are wrapped so that a test can use their result inside an
 * expression.
 */
#include "tests/support/records.h"

#include <gtest/gtest.h>

BcdReal record_from_hex(const std::string& hex)
{
    const std::string digits = !hex.empty() && hex[0] == '#' ? hex.substr(1) : hex;
    // A wrong length fails the test without stopping it, so the loop below has to stay within the
    // text itself; bytes that lack a full pair of digits remain zero.
    EXPECT_EQ(digits.size(), 64u) << "bad record " << hex;
    std::uint8_t bytes[32] = {};
    for (std::size_t i = 0; i < 32 && 2 * i + 1 < digits.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoul(digits.substr(2 * i, 2), nullptr, 16));
    return BcdReal(bytes);
}

std::string record_to_hex(const BcdReal& value)
{
    static const char hex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    std::string out;
    for (int i = 0; i < 32; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

BcdReal record_from_text(const std::string& text)
{
    BcdReal r;
    bcd_from_string(text.c_str(), &r);
    return r;
}

std::string record_to_text(const BcdReal& value)
{
    BcdText text;
    bcd_to_text(&value, &text);
    return text.chars;
}

BcdReal record_with_flags(BcdReal value, std::uint8_t flags)
{
    value.flags = flags;
    return value;
}

BcdReal num(std::string_view word) { return record_from_text(std::string(word)); }

std::string hex(const BcdReal& value) { return record_to_hex(value); }

std::string text_of(const BcdReal& value) { return record_to_text(value); }

std::string text_of(const char* word) { return record_to_text(record_from_text(word)); }

std::string text_of(double d)
{
    BcdReal r;
    bcd_from_double(&d, &r);
    return record_to_text(r);
}

BcdReal result_of(void (*routine)(const BcdReal*, BcdReal*), const BcdReal& x)
{
    BcdReal r;
    routine(&x, &r);
    return r;
}

BcdReal result_of(void (*routine)(const BcdReal*, const BcdReal*, BcdReal*), const BcdReal& x, const BcdReal& y)
{
    BcdReal r;
    routine(&x, &y, &r);
    return r;
}

BcdReal random_normalised(std::mt19937_64& rng, int range)
{
    BcdReal x;
    const int length = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 58) : 58;
    for (int i = 0; i < length; ++i) {
        const int d = i == 0 ? 1 + static_cast<int>(rng() % 9) : static_cast<int>(rng() % 10);
        // Even positions take the high half of a byte, so 7 then 3 give 0x73. Bits are only OR-ed
        // in, so the mantissa must start out as zeros.
        x.mantissa[i / 2] |= static_cast<std::uint8_t>(i & 1 ? d : d << 4);
    }
    // For range 60 the remainder is 0 ... 120 and e is -60 ... 60. The two exponent bytes hold
    // four decimal digits, so range must not exceed 9999.
    const int e = static_cast<int>(rng() % (2 * range + 1)) - range;
    const int m = e < 0 ? -e : e;
    x.exponent[0] = static_cast<std::uint8_t>((m / 1000) << 4 | (m / 100 % 10));
    x.exponent[1] = static_cast<std::uint8_t>((m / 10 % 10) << 4 | (m % 10));
    x.flags = static_cast<std::uint8_t>((e < 0 ? bcd_flag_exp_sign : 0) | (rng() & 1 ? bcd_flag_sign : 0));
    return x;
}

void PrintTo(const BcdReal& value, std::ostream* out) { *out << record_to_text(value) << " #" << record_to_hex(value); }
