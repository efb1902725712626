// Test helpers for single records: written as 64 hexadecimal digits or as number words, read
// back, and printed by GoogleTest as their text and bytes. Every test file takes these short
// forms from here.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "decimal/format/record.h"

// A record from 64 hexadecimal digits, with or without a leading '#'.
BcdReal record_from_hex(const std::string& hex);

// The 64 lower-case hexadecimal digits of a record, flags byte first.
std::string record_to_hex(const BcdReal& value);

// The record a number word reads as (bcd_from_string), and the text form of a record.
BcdReal record_from_text(const std::string& text);
std::string record_to_text(const BcdReal& value);

// The record with its flags byte replaced by `flags`.
BcdReal record_with_flags(BcdReal value, std::uint8_t flags);

// The short forms the tests write: num("1.5") the record of a number word, hex(r) its bytes (two
// records are the same record when their hex forms are equal), text_of(r) its text form, and
// text_of of a word or a double the text form of the record it reads as.
BcdReal num(std::string_view word);
std::string hex(const BcdReal& value);
std::string text_of(const BcdReal& value);
std::string text_of(const char* word);
std::string text_of(double d);

// What a record-level routine gives for its operands into a fresh record: result_of(bcd_exp, x),
// result_of(bcd_add, a, b).
BcdReal result_of(void (*routine)(const BcdReal*, BcdReal*), const BcdReal& x);
BcdReal result_of(void (*routine)(const BcdReal*, const BcdReal*, BcdReal*), const BcdReal& x, const BcdReal& y);

// A normalised random record: 58 random digits (one time in four only the first 1 ... 58 of them),
// a random sign and an exponent in [-range, range].
BcdReal random_normalised(std::mt19937_64& rng, int range = 60);

// How GoogleTest prints a record in a failure message: its text form and its bytes.
void PrintTo(const BcdReal& value, std::ostream* out);
