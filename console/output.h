// The program's results as text: the chosen format and rounding, one polynomial's result in that
// format, its note for standard error, and the single write of a finished piece of output.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/solve.h"

enum class OutputFormat { text, json, jsonl };

struct OutputStyle {
    OutputFormat format = OutputFormat::text;
    int digits = 0;  // 1 ... 58: every number rounded to that many significant digits; 0: the full form
};

// Appends one result to `out`: the dialogue's text form, a pretty-printed JSON object (json) or
// a JSON object on one line (jsonl). A `line` above 0, the line of a batch file, is added to the
// JSON object as "line".
void append_result(std::string& out, const PolynomialResult& result, const OutputStyle& style, int line = 0);

// The note standard error receives for a result with fewer roots than its order, without the
// "polyroots: " prefix: "found k of the n roots"; empty for every other result.
std::string result_note(const PolynomialResult& result);

// Writes `text` to `out` in one piece and flushes it. False when the stream has failed.
bool write_whole(std::ostream& out, std::string_view text);
