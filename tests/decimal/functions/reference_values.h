// Test helpers for the high-precision reference values of fixtures/reference/invtrig_hyper_lgamma.txt
// (lines "OP ARG [ARG] -> VALUE DIGITS") and for measuring how many leading significant digits a
// record shares with such a value. The digit count is found by exact decimal subtraction on digit
// strings, independent of the library's own arithmetic.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/format/record.h"
#include "tests/support/vectors.h"

struct ReferenceCase {
    std::string op;
    std::vector<std::string> args;
    std::string value;
    int digits = 0;
    int line = 0;
};

// The cases of one operation in the reference file.
inline std::vector<ReferenceCase> load_reference(const std::string& op)
{
    std::vector<ReferenceCase> cases;
    std::ifstream in(fixture_path("reference/invtrig_hyper_lgamma.txt"));
    EXPECT_TRUE(in.good()) << "missing reference file";
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        ReferenceCase c;
        c.line = number;
        if (!(words >> c.op) || c.op != op) continue;
        std::string word;
        while (words >> word && word != "->") c.args.push_back(word);
        words >> c.value >> c.digits;
        cases.push_back(c);
    }
    EXPECT_FALSE(cases.empty()) << "no " << op << " reference values";
    return cases;
}

// A decimal number as sign, digits and the power of ten of its first digit.
struct DecimalDigits {
    bool negative = false;
    std::vector<int> digits;  // significant digits, first nonzero
    int exponent = 0;         // weight of digits[0] is 10^exponent
};

inline DecimalDigits decimal_digits(const std::string& text)
{
    DecimalDigits d;
    int point = -1;
    int count = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '-') d.negative = true;
        if (c == '.') point = count;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            d.digits.push_back(c - '0');
            ++count;
        }
    }
    const int e = i < text.size() ? std::atoi(text.c_str() + i + 1) : 0;
    if (point < 0) point = count;
    // digits[0] weighs 10^(point - 1 + e) before leading zeros are dropped.
    int lead = 0;
    while (lead < count && d.digits[lead] == 0) ++lead;
    d.digits.erase(d.digits.begin(), d.digits.begin() + lead);
    d.exponent = point - 1 + e - lead;
    return d;
}

// How many leading significant digits of `expected` `got` reproduces: E - p, E being the exponent
// of expected's first digit and 10^p the weight of the first nonzero digit of |got - expected|.
// 99 when they are equal.
inline int agreeing_digits(const BcdReal& got, const std::string& expected)
{
    BcdText text;
    bcd_to_text(&got, &text);
    const DecimalDigits a = decimal_digits(text.chars);
    const DecimalDigits b = decimal_digits(expected);
    if (b.digits.empty()) return a.digits.empty() ? 99 : -99;
    if (a.digits.empty()) return 0;
    const int high = std::max(a.exponent, b.exponent) + 1;
    const int low = std::min(a.exponent - static_cast<int>(a.digits.size()),
                             b.exponent - static_cast<int>(b.digits.size()));
    const int n = high - low;
    auto place = [&](const DecimalDigits& d) {
        std::vector<int> v(n, 0);  // v[i] weighs 10^(high - i)
        for (std::size_t j = 0; j < d.digits.size(); ++j) v[high - (d.exponent - static_cast<int>(j))] = d.digits[j];
        return v;
    };
    std::vector<int> x = place(a);
    std::vector<int> y = place(b);
    std::vector<int> diff(n, 0);
    if (a.negative == b.negative) {
        if (x < y) std::swap(x, y);  // same length, so lexicographic order is numeric order
        int borrow = 0;
        for (int i = n - 1; i >= 0; --i) {
            int v = x[i] - y[i] - borrow;
            borrow = v < 0;
            diff[i] = borrow ? v + 10 : v;
        }
    } else {
        int carry = 0;
        for (int i = n - 1; i >= 0; --i) {
            int v = x[i] + y[i] + carry;
            carry = v > 9;
            diff[i] = carry ? v - 10 : v;
        }
    }
    const auto first = std::find_if(diff.begin(), diff.end(), [](int v) { return v != 0; });
    if (first == diff.end()) return 99;
    const int weight = high - static_cast<int>(first - diff.begin());
    return b.exponent - weight;
}
