// Test helpers for the reference-vector files of tests/fixtures/vectors (lines "OP ARG [ARG] ->
// RESULT", an ARG "#hex" being a record) and running a routine on every vector of an operation.
// Brings in the record and file helpers, which every suite uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decimal/format/record.h"
#include "tests/support/files.h"
#include "tests/support/records.h"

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
