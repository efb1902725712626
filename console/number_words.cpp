// Strict number words: two small automata over the characters of a word, the coefficient's value
// assembled by the library's own scanner on the same characters, and the stream reader that feeds
// them one character at a time.
#include "console/number_words.h"

#include <istream>
#include <locale>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::size_t shown_length = 40;

// Reads the word at the stream's position into `word` (any type with feed(char)), keeping its
// first characters for a message. Leading white space is skipped by the sentry, which fails the
// stream at the end of input.
template <typename Word>
bool read_word(std::istream& in, Word& word, std::string& shown)
{
    const std::istream::sentry word_start(in);
    if (!word_start) return false;
    const auto& kind = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& source = *in.rdbuf();
    std::string head;
    for (;;) {
        const int c = source.sgetc();
        if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        const char ch = std::char_traits<char>::to_char_type(c);
        if (kind.is(std::ctype_base::space, ch)) break;
        word.feed(ch);
        if (head.size() <= shown_length) head += ch;
        source.sbumpc();
    }
    shown = shown_word(head);
    return true;
}

}  // namespace

void CoefficientWord::feed(char c)
{
    scanner_.feed(c);
    const bool digit = is_digit(c);
    const bool sign = c == '+' || c == '-';
    const bool mark = c == 'e' || c == 'E';
    switch (part_) {
    case Part::start: part_ = digit ? Part::integer : sign ? Part::sign : c == '.' ? Part::point : Part::bad; break;
    case Part::sign: part_ = digit ? Part::integer : c == '.' ? Part::point : Part::bad; break;
    case Part::integer:
        part_ = digit ? Part::integer : c == '.' ? Part::fraction : mark ? Part::mark : Part::bad;
        break;
    case Part::point: part_ = digit ? Part::fraction : Part::bad; break;
    case Part::fraction: part_ = digit ? Part::fraction : mark ? Part::mark : Part::bad; break;
    case Part::mark: part_ = digit ? Part::exponent : sign ? Part::exponent_sign : Part::bad; break;
    case Part::exponent_sign:
    case Part::exponent: part_ = digit ? Part::exponent : Part::bad; break;
    case Part::bad: break;
    }
}

bool CoefficientWord::well_formed() const
{
    // Both mantissa parts hold a digit by construction: "5." reaches the fraction part through its
    // integer digit, ".5" through the digit after the point, while "." and "+." stay at the point.
    return part_ == Part::integer || part_ == Part::fraction || part_ == Part::exponent;
}

BcdReal CoefficientWord::value() const
{
    BcdText text;
    scanner_.finish(&text);
    BcdReal value;
    bcd_from_text(&text, &value);
    return value;
}

void OrderWord::feed(char c)
{
    constexpr std::int64_t saturation = std::int64_t{1} << 40;
    const bool digit = is_digit(c);
    switch (state_) {
    case State::start:
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            state_ = State::sign;
            return;
        }
        [[fallthrough]];
    case State::sign:
    case State::digits:
        if (!digit) {
            state_ = State::bad;
            return;
        }
        state_ = State::digits;
        magnitude_ = magnitude_ * 10 + (c - '0');
        if (magnitude_ > saturation) magnitude_ = saturation;
        return;
    case State::bad: return;
    }
}

std::int32_t OrderWord::value() const
{
    const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

WordRead read_coefficient_word(std::istream& in, BcdReal& value, std::string& shown)
{
    CoefficientWord word;
    if (!read_word(in, word, shown)) return WordRead::input_ended;
    if (!word.well_formed()) return WordRead::malformed;
    value = word.value();
    return WordRead::read;
}

WordRead read_order_word(std::istream& in, std::int32_t& order, std::string& shown)
{
    OrderWord word;
    if (!read_word(in, word, shown)) return WordRead::input_ended;
    if (!word.well_formed()) return WordRead::malformed;
    order = word.value();
    return WordRead::read;
}

bool parse_coefficient(std::string_view text, BcdReal& value)
{
    CoefficientWord word;
    for (const char c : text) word.feed(c);
    if (!word.well_formed()) return false;
    value = word.value();
    return true;
}

bool parse_order(std::string_view text, std::int32_t& order)
{
    OrderWord word;
    for (const char c : text) word.feed(c);
    if (!word.well_formed()) return false;
    order = word.value();
    return true;
}

std::string shown_word(std::string_view word)
{
    std::string shown = "'";
    for (std::size_t i = 0; i < word.size() && i < shown_length; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        shown += c < 0x20 || c == 0x7f ? '?' : word[i];
    }
    shown += word.size() > shown_length ? "...'" : "'";
    return shown;
}

std::string malformed_coefficient_message(int index, const std::string& shown)
{
    return "cannot read coefficient c[" + std::to_string(index) + "]: " + shown + " is not a decimal number";
}

std::string malformed_order_message(const std::string& shown)
{
    return "cannot read the order: " + shown + " is not an integer";
}
