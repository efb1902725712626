// The packed decimal record BcdReal, its 66-character text form BcdText, and the conversions
// between them, ordinary number text and double. Everything here is reentrant: the routines
// keep their working storage in local buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <string_view>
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
    explicit constexpr BcdReal(const std::uint8_t (&bytes)[32])
        : flags(bytes[0]), exponent{bytes[1], bytes[2]}, mantissa{}
    {
        for (std::size_t i = 0; i < 29; ++i) mantissa[i] = bytes[3 + i];
    }

    // The value-class members; the operators and functions themselves are in decimal/bcd.h.
    // A double enters through its "%lg" text, six significant digits (explicit, so that only the
    // listed mixed forms exist); a text through bcd_from_string, all 58 digits. Every assignment returns a copy of the new value. A named right side takes the
    // by-reference form, a temporary the by-value form (bound as an rvalue: a by-value parameter
    // next to a reference one would make every assignment ambiguous). Both copy the 32 bytes and
    // are defined here because every layer assigns records.
    BcdReal(const BcdReal&) = default;
    explicit BcdReal(double d);
    explicit BcdReal(std::string_view text);
    BcdReal operator=(const BcdReal& y)
    {
        copy_record(y);
        return *this;
    }
    BcdReal operator=(BcdReal&& y)
    {
        copy_record(y);
        return *this;
    }
    BcdReal operator=(double d);
    BcdReal operator+=(BcdReal y);
    BcdReal operator+=(double d);
    BcdReal operator-=(BcdReal y);
    BcdReal operator-=(double d);
    BcdReal operator*=(BcdReal y);
    BcdReal operator*=(double d);
    BcdReal operator/=(BcdReal y);
    BcdReal operator/=(double d);

private:
    // One 32-byte move: the cores read records as whole words, and a record written field by
    // field would stall those reads.
    constexpr void copy_record(const BcdReal& y)
    {
        if (std::is_constant_evaluated()) {
            flags = y.flags;
            exponent[0] = y.exponent[0];
            exponent[1] = y.exponent[1];
            for (std::size_t i = 0; i < 29; ++i) mantissa[i] = y.mantissa[i];
        } else {
            unsigned char bytes[sizeof(BcdReal)];  // read whole, then write: y may be *this
            std::memcpy(bytes, static_cast<const void*>(&y), sizeof bytes);
            std::memcpy(static_cast<void*>(this), bytes, sizeof bytes);
        }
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

// The number scan, one character at a time, with the text form assembled at the end, so that a
// word of any length is read in bounded memory. Every character of the mantissa takes one
// position. Digits from the first significant one on are kept up to 58; later ones are dropped
// but keep their positions, which place the point. A '.' marks the point (the last one counts),
// a '-' makes the mantissa negative, any other character only takes its position. 'e' or 'E'
// ends the mantissa; what follows is the exponent field, read as `atol` reads a string (white
// space, one sign, digits) except that it saturates instead of overflowing. Positions and the
// exponent field stop growing at 10^18; the exponent is clamped to -9999 ... +9999.
class BcdTextScanner {
public:
    // Which characters of a word take part.
    enum class Rule : std::uint8_t {
        whole_word,     // every character is scanned (bcd_parse_text, bcd_read_word)
        number_prefix,  // the scan ends at the first character outside "+-.0123456789eE" (bcd_from_string)
    };

    explicit constexpr BcdTextScanner(Rule rule = Rule::whole_word) : rule_(rule) {}

    // Scans the next character. Returns false once no further character can change the result
    // (the prefix has ended, or the exponent field is complete); feeding more is then harmless.
    bool feed(char c);

    // Writes the text form of everything fed so far; the empty form when no significant digit
    // was seen. The scanner is left as it was, so feeding may go on.
    void finish(BcdText* out) const;

    // True when the characters "+-.0123456789eE" include c.
    static bool in_number_alphabet(char c);

private:
    enum class Field : std::uint8_t { mantissa, blank, sign_seen, digits, done };

    Rule rule_;
    Field field_ = Field::mantissa;
    bool negative_ = false;
    bool field_negative_ = false;
    bool cut_ = false;     // number_prefix: a character outside the alphabet was seen
    int digit_count_ = 0;  // significant digits kept, at most 58
    char digits_[58] = {};
    std::int64_t index_ = 0;        // position of the next mantissa character
    std::int64_t first_ = -1;       // position of the first significant digit
    std::int64_t point_ = -1;       // position of the last point
    std::int64_t field_value_ = 0;  // magnitude of the exponent field
};

// Scans at most `length` characters of `text` as a number written by a person or by the double
// formatter and writes its 66-character text form (BcdTextScanner, whole-word rule). Digits beyond
// the 58th are dropped (their places still count for the exponent); the exponent field is read
// with saturation and clamped to +-9999. A NUL inside the length is an ignored character.
void bcd_parse_text(const char* text, std::size_t length, BcdText* out);

// Packs a text form into a record: the sign and exponent sign from positions 0 and 61, every
// digit position as (character - '0') & 15. The characters are trusted, not validated.
void bcd_from_text(const BcdText* text, BcdReal* r);

// Unpacks a record into its text form; `saturated` and `invalid` are not shown. A nibble above 9
// gives the character '0' + nibble.
void bcd_to_text(const BcdReal* a, BcdText* out);

// The value of the longest prefix of `s` made of "+-.0123456789eE"; zero when it holds no digit.
// The prefix may be of any length.
void bcd_from_string(const char* s, BcdReal* r);

// A double as its "%lg" text reads (six significant digits); infinities and NaNs give zero.
void bcd_from_double(const double* d, BcdReal* r);

// The double that "%lf" reads from the record's text form (strtod: beyond the range of double it
// gives +-HUGE_VAL or a zero).
double bcd_to_double(const BcdReal* a);

// Reads one white-space-delimited word from standard input (as "%s" reads it, but of any length)
// and writes its text form; every character of the word is scanned, those outside the number
// alphabet are skipped. The white space after the word stays in the input. Returns false,
// leaving the empty form, when the input ends before a word.
bool bcd_read_word(BcdText* out);
// The same from a stream: leading white space is skipped, the word ends before the next white
// space or at the end of the stream (eofbit). No word sets failbit and returns false.
bool bcd_read_word(std::istream& in, BcdText* out);

// bcd_read_word followed by packing; false (and zero) when the input ends before a word.
bool bcd_read(BcdReal* r);
bool bcd_read(std::istream& in, BcdReal* r);

// Copies the 32 bytes of `src` to `dst`.
void bcd_copy(const BcdReal* src, BcdReal* dst);
