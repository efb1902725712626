// The program's strict reading of number words: a coefficient must be a well-formed decimal
// number and an order a whole integer word, so that a mistyped word is refused instead of being
// read as some other number. Words come whole (arguments, batch lines) or from a stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "decimal/bcd.h"

// A coefficient word, fed one character at a time. Well formed: an optional sign, digits with at
// most one point and at least one digit (".5" and "5." are fine), then optionally 'e' or 'E', an
// optional sign and at least one digit. The value is bcd_from_string's value of the same word (58
// digits kept, later digits keep their places, the exponent clamped to -9999 ... +9999). Storage
// is bounded, so a word of any length is checked and read.
class CoefficientWord {
public:
    void feed(char c);
    bool well_formed() const;
    BcdReal value() const;

private:
    enum class Part : std::uint8_t { start, sign, integer, point, fraction, mark, exponent_sign, exponent, bad };
    Part part_ = Part::start;
    BcdTextScanner scanner_{BcdTextScanner::Rule::whole_word};
};

// An order word, fed one character at a time: an optional sign and at least one digit. The value
// saturates far beyond every order below the limit and is clamped into 32 bits, so an endless
// word of digits is still an order (a huge positive one is refused like any order above the limit).
class OrderWord {
public:
    void feed(char c);
    bool well_formed() const { return state_ == State::digits; }
    std::int32_t value() const;

private:
    enum class State : std::uint8_t { start, sign, digits, bad };
    State state_ = State::start;
    bool negative_ = false;
    std::int64_t magnitude_ = 0;
};

// How reading one word from a stream ended.
enum class WordRead { read, input_ended, malformed };

// Reads one white-space-delimited word from `in` (leading white space skipped; the white space after
// it stays in the stream) as a coefficient or an order, and keeps in `shown` the word as a message quotes it
// (shown_word). At the end of input before a word: input_ended, with failbit and eofbit set.
WordRead read_coefficient_word(std::istream& in, BcdReal& value, std::string& shown);
WordRead read_order_word(std::istream& in, std::int32_t& order, std::string& shown);

// The whole string as a coefficient or order word; false when it is not well formed.
bool parse_coefficient(std::string_view word, BcdReal& value);
bool parse_order(std::string_view word, std::int32_t& order);

// A word as messages quote it: in single quotes, its first 40 characters ("..." ending a longer
// word), control characters as '?'.
std::string shown_word(std::string_view word);

// The diagnostics of a refused word, without the "polyroots: " prefix: "cannot read coefficient
// c[i]: 'w' is not a decimal number" and "cannot read the order: 'w' is not an integer".
std::string malformed_coefficient_message(int index, const std::string& shown);
std::string malformed_order_message(const std::string& shown);
