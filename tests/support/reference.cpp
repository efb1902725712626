/*
 * Loads reference cases and measures computed records against them. Expected values stay text
 * until they are split into digit vectors, whose difference is formed by schoolbook subtraction,
 * so no rounding enters before the final score. That score is either a count of agreeing digits or
 * a sum of units in a double.
 */
#include "tests/support/reference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

std::vector<ReferenceCase> load_reference_file(const std::string& file)
{
    std::vector<ReferenceCase> cases;
    for (const VectorCase& line : load_case_lines("reference/" + file)) {
        if (line.op[0] == '#') continue;  // a comment
        ReferenceCase c;
        c.op = line.op;
        c.args = line.args;
        c.line = line.line;
        // The result text holds the value and then, optionally, the bound; without a second word
        // the extraction fails and bound keeps its default 0.
        std::istringstream rest(line.result);
        rest >> c.value >> c.bound;
        cases.push_back(c);
    }
    return cases;
}

std::vector<ReferenceCase> load_reference(const std::string& file, const std::string& op)
{
    std::vector<ReferenceCase> cases;
    for (const ReferenceCase& c : load_reference_file(file))
        if (c.op == op) cases.push_back(c);
    // Without this check a misspelt operation would give an empty loop in the caller and a test
    // that passes without comparing anything.
    EXPECT_FALSE(cases.empty()) << "no " << op << " reference values in " << file;
    return cases;
}

std::map<std::pair<std::string, std::string>, std::string> reference_values_by_argument(const std::string& file)
{
    std::map<std::pair<std::string, std::string>, std::string> values;
    // When an argument occurs twice for one operation, the later line wins.
    for (const ReferenceCase& c : load_reference_file(file))
        if (c.args.size() == 1 && !c.value.empty()) values[{c.op, c.args[0]}] = c.value;
    return values;
}

DecimalDigits decimal_digits(const std::string& text)
{
    DecimalDigits d;
    // Counts the digits before the decimal point; -1 means that no point has been seen, and the
    // point then falls after the last digit.
    int point = -1;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '-') d.negative = true;
        if (text[i] == '.') point = static_cast<int>(d.digits.size());
        if (std::isdigit(static_cast<unsigned char>(text[i]))) d.digits.push_back(text[i] - '0');
    }
    const int e = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;
    if (point < 0) point = static_cast<int>(d.digits.size());
    // digits[0] weighs 10^(point - 1 + e) before the leading zeros are dropped.
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == 0) ++lead;
    d.digits.erase(d.digits.begin(), d.digits.begin() + static_cast<long>(lead));
    // For "0.0125e3" the digits are 0 0 1 2 5, point is 1, e is 3 and lead is 2, giving exponent
    // 1: the value is 12.5 and its first digit weighs 10^1.
    d.exponent = point - 1 + e - static_cast<int>(lead);
    return d;
}

DecimalDigits decimal_digits(const BcdReal& r)
{
    DecimalDigits d;
    if (r.mantissa[0] == 0) return d;
    d.negative = (r.flags & bcd_flag_sign) != 0;
    // Trailing zeros are kept, so the last place of a nonzero record is always exponent - 57.
    for (int i = 0; i < 58; ++i) d.digits.push_back(i % 2 == 0 ? r.mantissa[i / 2] >> 4 : r.mantissa[i / 2] & 15);
    const int magnitude =
        1000 * (r.exponent[0] >> 4) + 100 * (r.exponent[0] & 15) + 10 * (r.exponent[1] >> 4) + (r.exponent[1] & 15);
    d.exponent = (r.flags & bcd_flag_exp_sign) ? -magnitude : magnitude;
    return d;
}

DecimalDigits exact_difference(const DecimalDigits& a, const DecimalDigits& b)
{
    // One place above the larger leading digit is reserved for the carry of an addition, and low
    // lies one below the deeper last place. For 12.5 and 9, high is 2, low is -2 and n is 4: the
    // rows are 0 1 2 5 and 0 0 9 0, and their difference 0 0 3 5 comes out as digits 3 5 with
    // exponent 0.
    const int high = std::max(a.exponent, b.exponent) + 1;
    const int low =
        std::min(a.exponent - static_cast<int>(a.digits.size()), b.exponent - static_cast<int>(b.digits.size()));
    const int n = high - low;
    auto place = [&](const DecimalDigits& d) {
        std::vector<int> v(static_cast<std::size_t>(n), 0);  // v[i] weighs 10^(high - i)
        for (std::size_t j = 0; j < d.digits.size(); ++j)
            v[static_cast<std::size_t>(high - (d.exponent - static_cast<int>(j)))] = d.digits[j];
        return v;
    };
    std::vector<int> x = place(a);
    std::vector<int> y = place(b);
    // Digit by digit from the right: |a| - |b| (larger first) for equal signs, |a| + |b| otherwise.
    const bool same_sign = a.negative == b.negative;
    if (same_sign && x < y) std::swap(x, y);  // equal lengths: lexicographic order is numeric order
    std::vector<int> diff(static_cast<std::size_t>(n), 0);
    // Serves as borrow or carry. It ends at 0 either way: the larger row is on top in a
    // subtraction, and the spare leading place absorbs the last carry of an addition.
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        const int v = same_sign ? x[k] - y[k] - carry : x[k] + y[k] + carry;
        carry = same_sign ? v < 0 : v > 9;
        diff[k] = same_sign ? (v < 0 ? v + 10 : v) : (v > 9 ? v - 10 : v);
    }
    DecimalDigits d;
    const auto first = std::find_if(diff.begin(), diff.end(), [](int v) { return v != 0; });
    if (first == diff.end()) return d;
    d.digits.assign(first, diff.end());
    d.exponent = high - static_cast<int>(first - diff.begin());
    return d;
}

int agreeing_digits(const BcdReal& got, const std::string& expected)
{
    // Goes through the text form, so an error in that conversion counts against the result too;
    // ulps_from reads the bytes directly.
    const DecimalDigits a = decimal_digits(record_to_text(got));
    const DecimalDigits b = decimal_digits(expected);
    if (b.digits.empty()) return a.digits.empty() ? 99 : -99;
    if (a.digits.empty()) return 0;
    const DecimalDigits diff = exact_difference(a, b);
    // Expected 3.14159 against 3.14160 differs first at 10^-5, so 0 - (-5) gives 5. A result of
    // far too large a magnitude gives a negative count.
    return diff.digits.empty() ? 99 : b.exponent - diff.exponent;
}

double ulps_from(const BcdReal& got, const std::string& expected)
{
    const DecimalDigits a = decimal_digits(got);
    const DecimalDigits b = decimal_digits(expected);
    if (b.digits.empty()) return a.digits.empty() ? 0.0 : HUGE_VAL;
    int high = b.exponent + 1;
    int low = b.exponent - static_cast<int>(b.digits.size());
    // A zero result has no leading digit, so its exponent of 0 must not count as a distance from a
    // tiny expected value.
    if (!a.digits.empty()) {
        high = std::max(high, a.exponent + 1);
        low = std::min(low, a.exponent - static_cast<int>(a.digits.size()));
    }
    // For two nonzero values this span is the row length exact_difference would allocate.
    if (high - low > 400) return HUGE_VAL;  // magnitudes far apart
    const DecimalDigits diff = exact_difference(a, b);
    const int unit = b.exponent - 57;
    // Digits below the unit add fractions: a 3 one place lower adds 0.3. Zero digits are skipped
    // because pow can overflow to infinity, and zero times infinity would turn the total into NaN.
    double total = 0;
    for (std::size_t j = 0; j < diff.digits.size(); ++j)
        if (diff.digits[j] != 0) total += diff.digits[j] * std::pow(10.0, diff.exponent - static_cast<int>(j) - unit);
    return total;
}

std::string reference_note(const ReferenceCase& c, const BcdReal& got)
{
    std::string note = c.op;
    for (const std::string& word : c.args) note += " " + word;
    return note + " (reference line " + std::to_string(c.line) + "): got " + record_to_text(got) + ", exact " + c.value;
}

std::vector<BcdReal> argument_records(const ReferenceCase& c)
{
    std::vector<BcdReal> args;
    for (const std::string& word : c.args) args.push_back(record_from_text(word));
    return args;
}

void expect_agreeing_digits(const std::string& file, const std::string& op, UnaryRoutine fn)
{
    // A lambda with a capture doesn't convert to a function pointer, so this call selects the
    // template overload rather than recursing.
    expect_agreeing_digits(file, op, [fn](const std::vector<BcdReal>& args) {
        BcdReal r;
        fn(&args.at(0), &r);
        return r;
    });
}

void expect_agreeing_digits(const std::string& file, const std::string& op, BinaryRoutine fn)
{
    // Operands keep the order of the case's words; at() throws if the case has fewer than two.
    expect_agreeing_digits(file, op, [fn](const std::vector<BcdReal>& args) {
        BcdReal r;
        fn(&args.at(0), &args.at(1), &r);
        return r;
    });
}
