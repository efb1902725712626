// Test helpers for the high-precision values of fixtures/reference (lines "OP ARG [ARG] -> VALUE
// [BOUND]", made with mpmath by the tools/gen_*_reference.py scripts) and for measuring a record
// against such a value by exact subtraction on digit strings, independent of the library's own
// arithmetic: in leading digits that agree, or in units of the value's 58th significant digit.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "decimal/format/record.h"
#include "tests/support/vectors.h"

struct ReferenceCase {
    std::string op;
    std::vector<std::string> args;  // number words
    std::string value;              // the exact value, to 66 significant digits
    double bound = 0;               // what the file allows: leading digits to agree, or error in units
                                    // of the 58th digit; 0 where a line gives none
    int line = 0;                   // line number in the file, for failure messages
};

// Every case of fixtures/reference/<file>, comment lines left out; fails the test when the file
// is missing.
std::vector<ReferenceCase> load_reference_file(const std::string& file);

// The cases of one operation in fixtures/reference/<file>; fails the test when there are none.
std::vector<ReferenceCase> load_reference(const std::string& file, const std::string& op);

// The value of every one-argument case, keyed by (operation, argument as written).
std::map<std::pair<std::string, std::string>, std::string> reference_values_by_argument(const std::string& file);

// A decimal as sign, digits and the power of ten of its first digit.
struct DecimalDigits {
    bool negative = false;
    std::vector<int> digits;  // empty for zero
    int exponent = 0;         // digits[0] weighs 10^exponent
};

// The digits of a text in plain or exponent form, leading zeros dropped; its last place stays
// exponent - digits.size() + 1 even for zero.
DecimalDigits decimal_digits(const std::string& text);

// The 58 digits of a record as they stand in its bytes; empty when the first byte is zero.
DecimalDigits decimal_digits(const BcdReal& r);

// |a - b| exactly, its first digit not zero, its digits down to the lower of the two last places;
// empty when a = b.
DecimalDigits exact_difference(const DecimalDigits& a, const DecimalDigits& b);

// How many leading significant digits of `expected` the record's text reproduces: E - p, E the
// exponent of expected's first digit and 10^p the weight of the first digit of |got - expected|.
// 99 when they are equal; 0 when only `got` is zero, -99 when only `expected` is.
int agreeing_digits(const BcdReal& got, const std::string& expected);

// |got - expected| in units of 10^(E - 57), E the exponent of expected's first digit; HUGE_VAL
// when their magnitudes lie more than 400 places apart, or `expected` alone is zero.
double ulps_from(const BcdReal& got, const std::string& expected);

// The argument words of a case as records.
std::vector<BcdReal> argument_records(const ReferenceCase& c);

// What a failure message tells of a case and the result computed for it.
std::string reference_note(const ReferenceCase& c, const BcdReal& got);

// Computes every case of `op` in fixtures/reference/<file> with `compute` from its argument
// records and hands the case and the result to `check`.
template <typename Compute, typename Check>
void check_reference(const std::string& file, const std::string& op, Compute compute, Check check)
{
    for (const ReferenceCase& c : load_reference(file, op)) check(c, compute(argument_records(c)));
}

// Checks that every case agrees with its value to at least the case's number of digits.
template <typename Compute>
void expect_agreeing_digits(const std::string& file, const std::string& op, Compute compute)
{
    check_reference(file, op, compute, [](const ReferenceCase& c, const BcdReal& got) {
        EXPECT_GE(agreeing_digits(got, c.value), c.bound) << reference_note(c, got);
    });
}

// Checks that every case lies within the case's number of units of its value's 58th digit.
template <typename Compute>
void expect_within_ulps(const std::string& file, const std::string& op, Compute compute)
{
    check_reference(file, op, compute, [](const ReferenceCase& c, const BcdReal& got) {
        EXPECT_LE(ulps_from(got, c.value), c.bound) << reference_note(c, got);
    });
}

// The same for a routine of one argument and for one of two, run into a fresh record.
void expect_agreeing_digits(const std::string& file, const std::string& op, UnaryRoutine fn);
void expect_agreeing_digits(const std::string& file, const std::string& op, BinaryRoutine fn);
