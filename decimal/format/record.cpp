// The number scan, packing and unpacking between BcdText and BcdReal, the conversions through
// text to and from double, reading a word, and copying. Every routine keeps its working storage
// in local buffers, so all of them are reentrant.
#include "decimal/format/record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Character positions and the exponent field stop growing here: no word that can be stored is
// this long, and the sum of two such numbers still fits in 64 bits.
constexpr std::int64_t scan_limit = 1'000'000'000'000'000'000;

constexpr int mantissa_digits = 58;
constexpr int max_exponent = 9999;

// The white space of "%s" and atol in the C locale.
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Position in the text form of mantissa digit j (0 ... 57).
constexpr int digit_position(int j) { return j == 0 ? 1 : j + 2; }

std::uint8_t nibble(char c) { return static_cast<std::uint8_t>((static_cast<unsigned char>(c) - '0') & 15); }

std::uint8_t pack(char high, char low) { return static_cast<std::uint8_t>(nibble(high) << 4 | nibble(low)); }

}  // namespace

bool BcdTextScanner::in_number_alphabet(char c)
{
    return is_digit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

bool BcdTextScanner::feed(char ch)
{
    if (cut_) return false;
    if (rule_ == Rule::number_prefix && !in_number_alphabet(ch)) {
        cut_ = true;
        return false;
    }
    const auto c = static_cast<unsigned char>(ch);
    switch (field_) {
    case Field::mantissa: break;
    case Field::blank:
        if (is_blank(c)) return true;
        if (c == '+' || c == '-') {
            field_negative_ = c == '-';
            field_ = Field::sign_seen;
            return true;
        }
        [[fallthrough]];
    case Field::sign_seen:
    case Field::digits:
        if (!is_digit(c)) {
            field_ = Field::done;
            return false;
        }
        field_ = Field::digits;
        field_value_ = field_value_ >= scan_limit / 10 ? scan_limit : field_value_ * 10 + (c - '0');
        return true;
    case Field::done: return false;
    }

    if (c >= '1' && c <= '9') {
        if (digit_count_ == 0) first_ = index_;
        if (digit_count_ < mantissa_digits) digits_[digit_count_++] = static_cast<char>(c);
    } else if (c == '0') {
        if (digit_count_ > 0 && digit_count_ < mantissa_digits) digits_[digit_count_++] = '0';
    } else if (c == 'e' || c == 'E') {
        // The mantissa ends here; index_ stays the position of the 'e'.
        field_ = Field::blank;
        return true;
    } else if (c == '.') {
        point_ = index_;
    } else if (c == '-') {
        negative_ = true;
    }
    if (index_ < scan_limit) ++index_;
    return true;
}

void BcdTextScanner::finish(BcdText* out) const
{
    char* t = out->chars;
    std::memcpy(t, bcd_empty_text, sizeof bcd_empty_text);
    if (digit_count_ == 0) return;

    const std::int64_t p = point_ >= 0 ? point_ : index_;
    const std::int64_t x = field_negative_ ? -field_value_ : field_value_;
    std::int64_t e = x + (p > first_ ? p - first_ - 1 : p - first_);
    if (e > max_exponent) e = max_exponent;
    if (e < -max_exponent) e = -max_exponent;

    if (negative_) t[0] = '-';
    for (int j = 0; j < digit_count_; ++j) t[digit_position(j)] = digits_[j];
    t[61] = e < 0 ? '-' : '+';
    auto m = static_cast<int>(e < 0 ? -e : e);
    for (int k = 65; k >= 62; --k, m /= 10) t[k] = static_cast<char>('0' + m % 10);
}

void bcd_parse_text(const char* text, std::size_t length, BcdText* out)
{
    BcdTextScanner scanner;
    for (std::size_t i = 0; i < length; ++i)
        if (!scanner.feed(text[i])) break;
    scanner.finish(out);
}

void bcd_from_text(const BcdText* text, BcdReal* r)
{
    const char* t = text->chars;
    r->flags = static_cast<std::uint8_t>((t[0] == '-' ? bcd_flag_sign : 0) | (t[61] == '-' ? bcd_flag_exp_sign : 0));
    r->exponent[0] = pack(t[62], t[63]);
    r->exponent[1] = pack(t[64], t[65]);
    for (int k = 0; k < 29; ++k) r->mantissa[k] = pack(t[digit_position(2 * k)], t[digit_position(2 * k + 1)]);
}

void bcd_to_text(const BcdReal* a, BcdText* out)
{
    char* t = out->chars;
    std::memcpy(t, bcd_empty_text, sizeof bcd_empty_text);
    if (a->flags & bcd_flag_sign) t[0] = '-';
    if (a->flags & bcd_flag_exp_sign) t[61] = '-';
    t[62] = static_cast<char>('0' + (a->exponent[0] >> 4));
    t[63] = static_cast<char>('0' + (a->exponent[0] & 15));
    t[64] = static_cast<char>('0' + (a->exponent[1] >> 4));
    t[65] = static_cast<char>('0' + (a->exponent[1] & 15));
    for (int k = 0; k < 29; ++k) {
        t[digit_position(2 * k)] = static_cast<char>('0' + (a->mantissa[k] >> 4));
        t[digit_position(2 * k + 1)] = static_cast<char>('0' + (a->mantissa[k] & 15));
    }
}

void bcd_from_string(const char* s, BcdReal* r)
{
    BcdTextScanner scanner(BcdTextScanner::Rule::number_prefix);
    for (; *s != '\0'; ++s)
        if (!scanner.feed(*s)) break;
    BcdText text;
    scanner.finish(&text);
    bcd_from_text(&text, r);
}

void bcd_from_double(const double* d, BcdReal* r)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%lg", *d);
    bcd_from_string(buffer, r);
}

double bcd_to_double(const BcdReal* a)
{
    BcdText text;
    bcd_to_text(a, &text);
    return std::strtod(text.chars, nullptr);
}

bool bcd_read_word(BcdText* out)
{
    std::memcpy(out->chars, bcd_empty_text, sizeof bcd_empty_text);
    int c = std::getc(stdin);
    while (c != EOF && is_blank(c)) c = std::getc(stdin);
    if (c == EOF) return false;
    BcdTextScanner scanner;
    for (; c != EOF && !is_blank(c); c = std::getc(stdin)) scanner.feed(static_cast<char>(c));
    if (c != EOF) std::ungetc(c, stdin);
    scanner.finish(out);
    return true;
}

bool bcd_read_word(std::istream& in, BcdText* out)
{
    using traits = std::istream::traits_type;
    std::memcpy(out->chars, bcd_empty_text, sizeof bcd_empty_text);
    const std::istream::sentry guard(in, true);
    std::streambuf* buffer = in.rdbuf();
    if (!guard || buffer == nullptr) {
        in.setstate(std::ios::failbit);
        return false;
    }
    const auto end = traits::eof();
    // sgetc and snextc look at a character without taking it, so the white space that ends the
    // word stays in the stream.
    auto c = buffer->sgetc();
    while (!traits::eq_int_type(c, end) && is_blank(c)) c = buffer->snextc();
    if (traits::eq_int_type(c, end)) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    BcdTextScanner scanner;
    for (; !traits::eq_int_type(c, end) && !is_blank(c); c = buffer->snextc()) scanner.feed(traits::to_char_type(c));
    if (traits::eq_int_type(c, end)) in.setstate(std::ios::eofbit);
    scanner.finish(out);
    return true;
}

bool bcd_read(BcdReal* r)
{
    BcdText text;
    const bool found = bcd_read_word(&text);
    bcd_from_text(&text, r);
    return found;
}

bool bcd_read(std::istream& in, BcdReal* r)
{
    BcdText text;
    const bool found = bcd_read_word(in, &text);
    bcd_from_text(&text, r);
    return found;
}

void bcd_copy(const BcdReal* src, BcdReal* dst)
{
    // Field by field: the record's own assignment returns a copy, and src may be dst.
    dst->flags = src->flags;
    std::memmove(dst->exponent, src->exponent, sizeof dst->exponent);
    std::memmove(dst->mantissa, src->mantissa, sizeof dst->mantissa);
}
