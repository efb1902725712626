// Test helpers: records written as 64 hexadecimal digits, and the reference-vector files of
// tests/fixtures/vectors (lines "OP ARG [ARG] -> RESULT", an ARG "#hex" being a record).
#pragma once

#include <string>
#include <vector>

#include "decimal/format/record.h"

struct VectorCase {
    std::string op;
    std::vector<std::string> args;  // as written, records with their leading '#'
    std::string result;
    int line = 0;                   // line number in the file, for failure messages
};

// The cases of one operation in fixtures/vectors/<file>; fails the test when the file is missing.
std::vector<VectorCase> load_vectors(const std::string& file, const std::string& op);

// The path of a file below the fixtures folder.
std::string fixture_path(const std::string& relative);

// A record from 64 hexadecimal digits, with or without a leading '#'.
BcdReal record_from_hex(const std::string& hex);

// The 64 lower-case hexadecimal digits of a record, flags byte first.
std::string record_to_hex(const BcdReal& value);
