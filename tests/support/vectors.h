// Test helpers: records written as 64 hexadecimal digits or as number words, the reference-vector
// files of tests/fixtures/vectors (lines "OP ARG [ARG] -> RESULT", an ARG "#hex" being a record),
// and running a routine on every vector of an operation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decimal/format/record.h"

struct VectorCase {
    std::string op;
    std::vector<std::string> args;  // as written, records with their leading '#'
    std::string result;
    int line = 0;  // line number in the file, for failure messages
};

// Every line "OP ARG [ARG] -> REST" of the file fixtures/<relative> that holds a word, as a case
// whose result is REST whole; fails the test when the file is missing.
std::vector<VectorCase> load_case_lines(const std::string& relative);

// The cases of one operation in fixtures/vectors/<file>; fails the test when the file is missing.
std::vector<VectorCase> load_vectors(const std::string& file, const std::string& op);

// The path of a file below the fixtures folder.
std::string fixture_path(const std::string& relative);

// A record from 64 hexadecimal digits, with or without a leading '#'.
BcdReal record_from_hex(const std::string& hex);

// The 64 lower-case hexadecimal digits of a record, flags byte first.
std::string record_to_hex(const BcdReal& value);

// The record a number word reads as (bcd_from_string), and the text form of a record.
BcdReal record_from_text(const std::string& text);
std::string record_to_text(const BcdReal& value);

// The record with its flags byte replaced by `flags`.
BcdReal record_with_flags(BcdReal value, std::uint8_t flags);

using UnaryRoutine = void (*)(const BcdReal*, BcdReal*);
using BinaryRoutine = void (*)(const BcdReal*, const BcdReal*, BcdReal*);

// A routine with the operation name its cases are filed under.
struct NamedUnary {
    const char* name;
    UnaryRoutine fn;
};

struct NamedBinary {
    const char* name;
    BinaryRoutine fn;
};

// One exact result of a one-argument routine, for tables of special values.
struct ExactUnaryCase {
    UnaryRoutine fn;
    const char* name;  // for failure messages
    BcdReal x;
    BcdReal expected;
};

// Checks that each case's routine gives, into a fresh record, the expected record to the bit.
void expect_exact_results(std::span<const ExactUnaryCase> cases);

// Runs every case of `op` in fixtures/vectors/<file> through `fn`, into a fresh record and in
// place on its argument; both must give the vector's record to the bit.
void expect_unary_vectors(const std::string& file, const std::string& op, UnaryRoutine fn);

// As expect_unary_vectors for two arguments: into a fresh record, into the first argument and
// into the second.
void expect_binary_vectors(const std::string& file, const std::string& op, BinaryRoutine fn);
