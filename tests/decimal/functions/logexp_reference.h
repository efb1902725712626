// Test helpers for fixtures/reference/log_exp_pow.txt (lines "OP ARG [ARG] -> VALUE ULPS", made
// by tools/gen_logexp_reference.py with mpmath) and for measuring the distance of a record from
// such a value in units of the value's 58th significant digit, on exact digit strings.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/format/record.h"
#include "tests/support/vectors.h"

struct LogExpReference {
    std::string op;
    std::vector<std::string> args;  // number words
    std::string value;              // the exact value to 66 digits
    double tolerance = 0;           // allowed error in units of value's 58th digit
    int line = 0;
};

inline std::vector<LogExpReference> load_logexp_reference(const std::string& op)
{
    std::vector<LogExpReference> cases;
    std::ifstream in(fixture_path("reference/log_exp_pow.txt"));
    EXPECT_TRUE(in.good()) << "missing reference file log_exp_pow.txt";
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        LogExpReference c;
        c.line = number;
        if (!(words >> c.op) || c.op != op) continue;
        std::string word;
        while (words >> word && word != "->") c.args.push_back(word);
        words >> c.value >> c.tolerance;
        cases.push_back(c);
    }
    EXPECT_FALSE(cases.empty()) << "no " << op << " reference values";
    return cases;
}

inline BcdReal word_record(const std::string& word)
{
    BcdReal r;
    bcd_from_string(word.c_str(), &r);
    return r;
}

// A decimal as sign, significant digits and the power of ten of the first digit.
struct SignedDigits {
    bool negative = false;
    std::vector<int> digits;  // digits[0] is not zero; empty for zero
    int exponent = 0;
};

inline SignedDigits digits_of_text(const std::string& text)
{
    SignedDigits d;
    int point = -1;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '-') d.negative = true;
        if (text[i] == '.') point = static_cast<int>(d.digits.size());
        if (std::isdigit(static_cast<unsigned char>(text[i]))) d.digits.push_back(text[i] - '0');
    }
    const int e = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;
    if (point < 0) point = static_cast<int>(d.digits.size());
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == 0) ++lead;
    d.digits.erase(d.digits.begin(), d.digits.begin() + static_cast<long>(lead));
    d.exponent = point - 1 + e - static_cast<int>(lead);
    return d;
}

inline SignedDigits digits_of_record(const BcdReal& r)
{
    SignedDigits d;
    if (r.mantissa[0] == 0) return d;
    d.negative = (r.flags & bcd_flag_sign) != 0;
    for (int i = 0; i < 58; ++i) d.digits.push_back(i % 2 == 0 ? r.mantissa[i / 2] >> 4 : r.mantissa[i / 2] & 15);
    const int magnitude = 1000 * (r.exponent[0] >> 4) + 100 * (r.exponent[0] & 15) + 10 * (r.exponent[1] >> 4) +
                          (r.exponent[1] & 15);
    d.exponent = (r.flags & bcd_flag_exp_sign) ? -magnitude : magnitude;
    return d;
}

// |got - expected| in units of 10^(E - 57), E the exponent of expected's first digit.
inline double ulps_from(const BcdReal& got, const std::string& expected)
{
    const SignedDigits a = digits_of_record(got);
    const SignedDigits b = digits_of_text(expected);
    if (b.digits.empty()) return a.digits.empty() ? 0.0 : HUGE_VAL;
    const int unit = b.exponent - 57;
    int high = b.exponent + 1;
    int low = b.exponent - static_cast<int>(b.digits.size());
    if (!a.digits.empty()) {
        high = std::max(high, a.exponent + 1);
        low = std::min(low, a.exponent - static_cast<int>(a.digits.size()));
    }
    if (high - low > 400) return HUGE_VAL;  // magnitudes far apart
    const int n = high - low;
    auto place = [&](const SignedDigits& d) {
        std::vector<int> v(static_cast<std::size_t>(n), 0);  // v[i] weighs 10^(high - i)
        for (std::size_t j = 0; j < d.digits.size(); ++j)
            v[static_cast<std::size_t>(high - (d.exponent - static_cast<int>(j)))] = d.digits[j];
        return v;
    };
    std::vector<int> x = place(a);
    std::vector<int> y = place(b);
    std::vector<int> diff(static_cast<std::size_t>(n), 0);
    const bool same_sign = a.digits.empty() || a.negative == b.negative;
    if (same_sign && x < y) std::swap(x, y);  // equal lengths: lexicographic is numeric order
    int carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        int v = same_sign ? x[i] - y[i] - carry : x[i] + y[i] + carry;
        carry = same_sign ? v < 0 : v > 9;
        diff[static_cast<std::size_t>(i)] = same_sign ? (v < 0 ? v + 10 : v) : (v > 9 ? v - 10 : v);
    }
    double total = 0;
    for (int i = 0; i < n; ++i)
        if (diff[static_cast<std::size_t>(i)] != 0) total += diff[static_cast<std::size_t>(i)] * std::pow(10.0, high - i - unit);
    return total;
}

// Checks every reference case of `op`, computing the result with `compute` from the argument
// records.
template <typename Compute>
void expect_within_reference(const std::string& op, Compute compute)
{
    for (const LogExpReference& c : load_logexp_reference(op)) {
        std::vector<BcdReal> args;
        for (const std::string& word : c.args) args.push_back(word_record(word));
        const BcdReal got = compute(args);
        BcdText text;
        bcd_to_text(&got, &text);
        EXPECT_LE(ulps_from(got, c.value), c.tolerance)
            << op << " line " << c.line << ": got " << text.chars << ", exact " << c.value;
    }
}
