// Random 58-digit arguments for the tests that hold a fast core against its byte-level form:
// digit patterns that reach long carries, rows taken nine times and rows skipped.
#pragma once

#include <random>
#include <string>

#include "decimal/format/record.h"
#include "tests/support/records.h"

namespace random_arguments {

// 58 digits with a nonzero first one: uniformly random, mostly nines (long carries and rows
// taken nine times), mostly zeros (rows skipped), or a short number followed by zeros.
inline std::string random_digits(std::mt19937_64& rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int style = pick(0, 3);
    const int length = pick(1, 58);
    std::string s;
    for (int i = 0; i < 58; ++i) {
        int d = pick(0, 9);
        if (style == 1 && pick(0, 9) < 8) d = 9;
        if (style == 2 && pick(0, 9) < 8) d = 0;
        if (style == 3 && i >= length) d = 0;
        if (i == 0 && d == 0) d = pick(1, 9);
        s += static_cast<char>('0' + d);
    }
    return s;
}

inline BcdReal random_argument(std::mt19937_64& rng, int exponent)
{
    const std::string digits = random_digits(rng);
    const std::string sign = std::uniform_int_distribution<int>(0, 1)(rng) ? "-" : "";
    return num(sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent));
}

}  // namespace random_arguments
