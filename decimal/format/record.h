// The packed decimal record BcdReal, its 66-character text form BcdText, and the conversions
// between them, ordinary number text and double. Everything here is reentrant: the routines
// keep their working storage in local buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <type_traits>

// A signed 58-digit decimal number: (-1)^sign x d0.d1...d57 x 10^(+-exponent).
// Byte 0 holds the flags, bytes 1-2 the four exponent digits (thousands first), bytes 3-31 the
// mantissa digits two per byte, the earlier digit in the high nibble. 32 zero bytes are zero.
struct BcdReal {
    std::uint8_t flags;
    std::uint8_t exponent[2];
    std::uint8_t mantissa[29];

    constexpr BcdReal() : flags(0), exponent{}, mantissa{} {}

    // Builds a record from its 32 bytes in memory order; the generated constants use it.
    explicit constexpr BcdReal(const std::uint8_t (&bytes)[32]) : flags(bytes[0]), exponent{bytes[1], bytes[2]}, mantissa{}
    {
        for (std::size_t i = 0; i < 29; ++i) mantissa[i] = bytes[3 + i];
    }

    // The value-class members; the operators and functions themselves are in decimal/bcd.h.
    // A double enters through its "%lg" text (explicit, so that only the listed mixed forms
    // exist). Every assignment returns a copy of the new value. A named right side takes the
    // by-reference form, a temporary the by-value form (bound as an rvalue: a by-value parameter
    // next to a reference one would make every assignment ambiguous). Both copy the 32 bytes and
    // are defined here because every layer assigns records.
    BcdReal(const BcdReal&) = default;
    explicit BcdReal(double d);
    BcdReal operator=(const BcdReal& y) { copy_record(y); return *this; }
    BcdReal operator=(BcdReal&& y) { copy_record(y); return *this; }
    BcdReal operator=(double d);
    BcdReal operator+=(BcdReal y);
    BcdReal operator-=(BcdReal y);
    BcdReal operator*=(BcdReal y);
    BcdReal operator*=(double d);
    BcdReal operator/=(BcdReal y);

private:
    constexpr void copy_record(const BcdReal& y)
    {
        flags = y.flags;
        exponent[0] = y.exponent[0];
        exponent[1] = y.exponent[1];
        for (std::size_t i = 0; i < 29; ++i) mantissa[i] = y.mantissa[i];
    }
};

static_assert(sizeof(BcdReal) == 32, "BcdReal is exactly the 32-byte record");
static_assert(std::is_standard_layout_v<BcdReal>, "BcdReal must stay a plain record");

// Bits of BcdReal::flags.
inline constexpr std::uint8_t bcd_flag_sign = 0x80;       // the value is negative
inline constexpr std::uint8_t bcd_flag_exp_sign = 0x40;   // the exponent is negative
inline constexpr std::uint8_t bcd_flag_saturated = 0x20;  // stands in for a value too large
inline constexpr std::uint8_t bcd_flag_invalid = 0x02;    // result of an argument outside the domain

// The text form: sign, d0, '.', d1..d57, 'E', exponent sign, four exponent digits, NUL.
inline constexpr std::size_t bcd_text_length = 66;
struct BcdText {
    char chars[bcd_text_length + 1];
};

// The text of zero, the starting point of every text the format writes.
inline constexpr char bcd_empty_text[] = "+0.000000000000000000000000000000000000000000000000000000000E+0000";
static_assert(sizeof(bcd_empty_text) == bcd_text_length + 1);

// Scans at most `length` characters of `text` as a number written by a person or by the double
// formatter and writes its 66-character text form. Digits beyond the 58th are dropped (their places
// still count for the exponent); the exponent field is read with saturation and clamped to +-9999.
void bcd_parse_text(const char* text, std::size_t length, BcdText* out);

// Packs a text form into a record. The characters are trusted, not validated.
void bcd_from_text(const BcdText* text, BcdReal* r);

// Unpacks a record into its text form; `saturated` and `invalid` are not shown.
void bcd_to_text(const BcdReal* a, BcdText* out);

// The value of the longest prefix of `s` made of "+-.0123456789eE"; zero when it holds no digit.
void bcd_from_string(const char* s, BcdReal* r);

// A double as its "%lg" text reads (six significant digits); infinities and NaNs give zero.
void bcd_from_double(const double* d, BcdReal* r);

// The double that "%lf" reads from the record's text form.
double bcd_to_double(const BcdReal* a);

// Reads one white-space-delimited word from standard input and writes its text form (characters
// outside the number alphabet are skipped). Returns false, leaving the empty form, when the input
// ends before a word.
bool bcd_read_word(BcdText* out);

// bcd_read_word followed by packing.
bool bcd_read(BcdReal* r);

// Copies the 32 bytes of `src` to `dst`.
void bcd_copy(const BcdReal* src, BcdReal* dst);
