// The console dialogue. The order is read by a scan of our own rather than by integer
// extraction: an order with more digits than an int holds is still a number (a huge positive one
// is refused like any order above the limit, a huge negative one is a negative order), and the
// scan keeps only a saturated value, so an endless line of digits takes no memory.
#include "console/dialogue.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "decimal/bcd.h"
#include "rootfinder/driver.h"

namespace {

constexpr int max_order = 19;
constexpr int root_slots = 20;

enum class OrderScan { read, input_ended, not_an_integer };

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Reads an order as formatted integer extraction does (white space skipped, an optional sign,
// decimal digits up to the first non-digit, which stays in the stream), saturating its magnitude
// at a bound far beyond every order that passes the limit.
OrderScan read_order(std::istream& in, std::int32_t& order)
{
    const std::istream::sentry ready(in);  // flushes the tied output and skips white space
    if (!ready) return OrderScan::input_ended;

    constexpr std::int64_t saturation = std::int64_t{1} << 40;
    using traits = std::istream::traits_type;
    std::streambuf& source = *in.rdbuf();
    int c = source.sgetc();
    const bool negative = c == '-';
    if (c == '-' || c == '+') c = source.snextc();
    if (!is_digit(c)) {
        in.setstate(traits::eq_int_type(c, traits::eof()) ? std::ios::failbit | std::ios::eofbit : std::ios::failbit);
        return OrderScan::not_an_integer;
    }
    std::int64_t magnitude = 0;
    for (; is_digit(c); c = source.snextc()) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > saturation) magnitude = saturation;
    }
    if (traits::eq_int_type(c, traits::eof())) in.setstate(std::ios::eofbit);

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        order = INT32_MAX;
    else if (value < INT32_MIN)
        order = INT32_MIN;
    else
        order = static_cast<std::int32_t>(value);
    return OrderScan::read;
}

// The dialogue's end of line: the character '\n', then a flush. False once `out` cannot be written.
bool end_line(std::ostream& out)
{
    out << '\n' << std::flush;
    return static_cast<bool>(out);
}

int unreadable(std::ostream& err, const char* what)
{
    err << "\npolyroots: cannot read " << what << '\n' << std::flush;
    return dialogue_unreadable_input;
}

int output_failed(std::ostream& err)
{
    err << "\npolyroots: cannot write the results to standard output\n" << std::flush;
    return dialogue_output_failed;
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, std::ostream& err)
{
    BcdReal coefficients[max_order + 2];
    BcdReal real_parts[root_slots];
    BcdReal imag_parts[root_slots];

    err << "Order of polynomial (order < 20): ";
    std::int32_t order = 0;
    switch (read_order(in, order)) {
    case OrderScan::input_ended: return unreadable(err, "the order: the input ended before it");
    case OrderScan::not_an_integer: return unreadable(err, "the order: it is not an integer");
    case OrderScan::read: break;
    }
    if (order > max_order) {
        out << "Order exceeds limit.";
        return end_line(out) ? dialogue_done : output_failed(err);
    }

    err << "Enter coefficients (high to low order)" << '\n' << std::flush;
    for (std::int32_t i = 0; i <= order; ++i) {
        err << "c[" << i << "] = ";
        if (!(in >> coefficients[i])) {
            err << "\npolyroots: cannot read coefficient c[" << i << "]: the input ended before it\n" << std::flush;
            return dialogue_unreadable_input;
        }
    }

    for (int i = 0; i < root_slots; ++i) {
        real_parts[i] = 0.0;
        imag_parts[i] = 0.0;
    }
    const int count = find_polynomial_roots(coefficients, order, real_parts, imag_parts);

    out << "Number of roots: " << count;
    if (!end_line(out)) return output_failed(err);
    for (std::int32_t i = 0; i < order; ++i) {
        out << real_parts[i];
        if (!end_line(out)) return output_failed(err);
        out << imag_parts[i] << "*I";
        if (!end_line(out)) return output_failed(err);
        if (!end_line(out)) return output_failed(err);
    }
    return dialogue_done;
}
