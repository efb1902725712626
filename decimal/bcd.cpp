// The value class of the decimal type: operators, functions and stream forms of BcdReal.
// Method: each operator starts from a zero temporary, converts its double operand (if any) into
//   a second temporary with bcd_from_double (a small integer from a table of the same records),
//   calls its one record-level routine with the operands in the documented order and returns the
//   temporary by value. Compound assignments write into the object itself and return a copy of it.
//   The forms on two records, the comparisons and fabs are inline in the header.
// Accuracy: that of the routine called; a double operand carries at most six digits ("%lg"), a
//   text all 58 (bcd_from_string).
// Special cases: none here; zero divisors and domain errors are answered by the routines.
#include "decimal/bcd.h"

#include <array>
#include <cstdint>
#include <locale>
#include <string>
#include <utility>

#include "decimal/core/exact.h"
#include "decimal/format/literal.h"
#include "decimal/format/record_fields.h"

namespace {

// The records of the integers -100 ... 100, made at compile time: the doubles that callers form
// from counts and orders, which would otherwise each pass through their "%lg" text.
constexpr int small_integer_limit = 100;
template <std::size_t... i>
constexpr std::array<BcdReal, sizeof...(i)> integer_records(std::index_sequence<i...>)
{
    return {bcd_integer_record(static_cast<int>(i) - small_integer_limit)...};
}
constexpr auto small_integers = integer_records(std::make_index_sequence<2 * small_integer_limit + 1>());

// D(d): the temporary built from a double operand; a small integer (-0 included, which "%lg"
// writes as "-0", the text of zero) is taken from the table.
BcdReal from_double(double d)
{
    if (d >= -small_integer_limit && d <= small_integer_limit) {
        const int i = static_cast<int>(d);
        if (i == d) return small_integers[i + small_integer_limit];
    }
    BcdReal t;
    bcd_from_double(&d, &t);
    return t;
}

// A nonzero record read by nonzero_compare (its exponent e): a finite number (flags no more than
// the two signs, every nibble a decimal digit, a leading digit) of exponent at least -9940.
bool plain(const BcdReal& x, int e) { return e >= -9940 && bcd_is_finite_number(&x); }

constexpr std::uint64_t nines = 0x9999999999999999;

}  // namespace

// The comparison is the sign of x + (-y), truncated in the 62-digit window of the addition. For
// plain operands of opposite signs that sum adds two magnitudes and has x's sign. For one sign it
// is the difference of the magnitudes |a| and |b| (a of the larger exponent): at equal exponents
// zero exactly when the digits agree; at exponents d >= 2 apart at least 10^61 - 10^59 units of
// the window, so it has a's sign; at d = 1 it is 10^3 (10 m_a - m_b) units (m the mantissas as
// integers), which lies wholly in the four guard digits, and is not kept, exactly when
// 10 m_a - m_b < 10 : m_a = 10^57 (a = 1.00...0) and m_b >= 10^58 - 9 (b = 9.99...9d, d >= 1).
// Any other difference keeps a digit at most 58 places below a's exponent, which the floor of
// -9940 keeps within the range.
int bcd_value::nonzero_compare(const BcdReal& x, const BcdReal& y)
{
    const auto* px = reinterpret_cast<const std::uint8_t*>(&x);
    const auto* py = reinterpret_cast<const std::uint8_t*>(&y);
    std::uint64_t wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = bcd_field::load_word(px + 8 * i);
        wy[i] = bcd_field::load_word(py + 8 * i);
    }
    const int ex = bcd_field::word_exponent(wx[0]), ey = bcd_field::word_exponent(wy[0]);
    if (!plain(x, ex) || !plain(y, ey)) return bcd_cmp(&x, &y);
    const bool negative = wx[0] >> 63;
    if (negative != static_cast<bool>(wy[0] >> 63)) return negative ? -1 : 1;
    int larger;  // the sign of |x| - |y| as the window keeps it
    if (ex == ey) {
        wx[0] &= 0xFFFFFFFFFF;
        wy[0] &= 0xFFFFFFFFFF;
        int i = 0;
        while (i < 4 && wx[i] == wy[i]) ++i;
        larger = i == 4 ? 0 : wx[i] > wy[i] ? 1 : -1;
    } else {
        larger = ex > ey ? 1 : -1;
        const std::uint64_t* a = ex > ey ? wx : wy;
        const std::uint64_t* b = ex > ey ? wy : wx;
        if ((ex - ey == 1 || ey - ex == 1) && (a[0] & 0xFFFFFFFFFF) == 0x1000000000 && a[1] == 0 && a[2] == 0 &&
            a[3] == 0 && (b[0] & 0xFFFFFFFFFF) == (nines & 0xFFFFFFFFFF) && b[1] == nines && b[2] == nines &&
            b[3] >> 4 == nines >> 4 && (b[3] & 0xF) != 0)
            larger = 0;
    }
    return negative ? -larger : larger;
}

BcdReal::BcdReal(double d) : BcdReal(from_double(d)) {}

// bcd_from_string reads up to a NUL, so the view is copied into a terminated string first.
BcdReal::BcdReal(std::string_view text) : BcdReal() { bcd_from_string(std::string(text).c_str(), this); }

BcdReal BcdReal::operator=(double d)
{
    *this = from_double(d);
    return *this;
}

BcdReal BcdReal::operator+=(BcdReal y)
{
    bcd_add(&y, this, this);
    return *this;
}

BcdReal BcdReal::operator+=(double d)
{
    const BcdReal t = from_double(d);
    bcd_add(&t, this, this);
    return *this;
}

BcdReal BcdReal::operator-=(BcdReal y)
{
    bcd_sub(this, &y, this);
    return *this;
}

BcdReal BcdReal::operator-=(double d)
{
    const BcdReal t = from_double(d);
    bcd_sub(this, &t, this);
    return *this;
}

BcdReal BcdReal::operator*=(BcdReal y)
{
    bcd_mul(&y, this, this);
    return *this;
}

BcdReal BcdReal::operator*=(double d)
{
    const BcdReal t = from_double(d);
    bcd_mul(&t, this, this);
    return *this;
}

BcdReal BcdReal::operator/=(BcdReal y)
{
    bcd_div(this, &y, this);
    return *this;
}

BcdReal BcdReal::operator/=(double d)
{
    const BcdReal t = from_double(d);
    bcd_div(this, &t, this);
    return *this;
}

BcdReal operator+(const BcdReal& x, double d)
{
    BcdReal r = from_double(d);
    bcd_add(&r, &x, &r);
    return r;
}

BcdReal operator+(double d, const BcdReal& y)
{
    BcdReal r = from_double(d);
    bcd_add(&r, &y, &r);
    return r;
}

BcdReal operator-(const BcdReal& x, double d)
{
    BcdReal r = from_double(d);
    bcd_sub(&x, &r, &r);
    return r;
}

BcdReal operator-(double d, const BcdReal& y)
{
    BcdReal r = from_double(d);
    bcd_sub(&r, &y, &r);
    return r;
}

BcdReal operator*(const BcdReal& x, double d)
{
    BcdReal r = from_double(d);
    bcd_mul(&x, &r, &r);
    return r;
}

BcdReal operator*(double d, const BcdReal& y)
{
    BcdReal r = from_double(d);
    bcd_mul(&y, &r, &r);
    return r;
}

BcdReal operator/(const BcdReal& x, double d)
{
    BcdReal r = from_double(d);
    bcd_div(&x, &r, &r);
    return r;
}

BcdReal operator/(double d, const BcdReal& y)
{
    BcdReal r = from_double(d);
    bcd_div(&r, &y, &r);
    return r;
}

bool operator>(const BcdReal& x, double d) { return x > from_double(d); }
bool operator>(double d, const BcdReal& y) { return from_double(d) > y; }
bool operator<(const BcdReal& x, double d) { return x < from_double(d); }
bool operator<(double d, const BcdReal& y) { return from_double(d) < y; }
bool operator==(const BcdReal& x, double d) { return x == from_double(d); }
bool operator==(double d, const BcdReal& y) { return from_double(d) == y; }
bool operator>=(const BcdReal& x, double d) { return x >= from_double(d); }
bool operator>=(double d, const BcdReal& y) { return from_double(d) >= y; }
bool operator<=(const BcdReal& x, double d) { return x <= from_double(d); }
bool operator<=(double d, const BcdReal& y) { return from_double(d) <= y; }
bool operator!=(const BcdReal& x, double d) { return x != from_double(d); }
bool operator!=(double d, const BcdReal& y) { return from_double(d) != y; }

BcdReal sqrt(const BcdReal& x)
{
    BcdReal r;
    bcd_sqrt(&x, &r);
    return r;
}

BcdReal sin(const BcdReal& x)
{
    BcdReal r;
    bcd_sin(&x, &r);
    return r;
}

BcdReal cos(const BcdReal& x)
{
    BcdReal r;
    bcd_cos(&x, &r);
    return r;
}

BcdReal exp(const BcdReal& x)
{
    BcdReal r;
    bcd_exp(&x, &r);
    return r;
}

BcdReal log(const BcdReal& x)
{
    BcdReal r;
    bcd_log(&x, &r);
    return r;
}

BcdReal pow(const BcdReal& x, double d)
{
    BcdReal r = from_double(d);
    bcd_pow(&x, &r, &r);
    return r;
}

double bcd_to_double(const BcdReal& x) { return bcd_to_double(&x); }

std::string to_string(const BcdReal& x)
{
    BcdText text;
    bcd_to_text(&x, &text);
    return text.chars;
}

std::ostream& operator<<(std::ostream& out, const BcdReal& x)
{
    BcdText text;
    bcd_to_text(&x, &text);
    return out << text.chars;
}

std::istream& operator>>(std::istream& in, BcdReal& x)
{
    // The sentry skips the leading white space and fails the stream at the end of input.
    const std::istream::sentry word_start(in);
    if (!word_start) return in;
    // The scanner holds the word in bounded storage, so no length can overrun it; characters
    // after the number prefix are consumed with the word but change nothing.
    BcdTextScanner scanner(BcdTextScanner::Rule::number_prefix);
    const auto& kind = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf* source = in.rdbuf();
    for (;;) {
        const int c = source->sgetc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios_base::eofbit);
            break;
        }
        const char ch = std::char_traits<char>::to_char_type(c);
        if (kind.is(std::ctype_base::space, ch)) break;
        scanner.feed(ch);
        source->sbumpc();
    }
    in.width(0);
    BcdText text;
    scanner.finish(&text);
    bcd_from_text(&text, &x);
    return in;
}
