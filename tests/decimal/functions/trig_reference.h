// Test helpers for fixtures/reference/trig_sqrt.txt (lines "OP ARGUMENT -> VALUE", values from
// mpmath or exact integer roots) and for measuring how far a record is from such a value.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "decimal/core/add.h"
#include "decimal/format/record.h"
#include "tests/support/vectors.h"

// Reference texts keyed by (operation, argument as written).
inline std::map<std::pair<std::string, std::string>, std::string> load_trig_reference()
{
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::ifstream in(fixture_path("reference/trig_sqrt.txt"));
    EXPECT_TRUE(in.good()) << "missing reference file trig_sqrt.txt";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string op, argument, arrow, value;
        if (words >> op >> argument >> arrow >> value && arrow == "->") values[{op, argument}] = value;
    }
    return values;
}

inline BcdReal parse(const std::string& text)
{
    BcdReal r;
    bcd_from_string(text.c_str(), &r);
    return r;
}

inline std::string text_of(const BcdReal& v)
{
    BcdText t;
    bcd_to_text(&v, &t);
    return t.chars;
}

// Signed decimal exponent of a nonzero record.
inline int signed_exponent(const BcdReal& v)
{
    const int magnitude = 1000 * (v.exponent[0] >> 4) + 100 * (v.exponent[0] & 15) + 10 * (v.exponent[1] >> 4) +
                          (v.exponent[1] & 15);
    return (v.flags & bcd_flag_exp_sign) ? -magnitude : magnitude;
}

// Leading digits in which `value` agrees with `reference`: D such that
// |value - reference| < 10^(e + 1 - D), e the exponent of the reference; 99 when they are equal
// to 58 digits.
inline int agreeing_digits(const BcdReal& value, const BcdReal& reference)
{
    BcdReal diff;
    bcd_sub(&value, &reference, &diff);
    if (diff.mantissa[0] == 0) return 99;
    return signed_exponent(reference) - signed_exponent(diff);
}
