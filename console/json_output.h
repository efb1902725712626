// The JSON form of the program's results: one object per polynomial with its order, its count,
// its status and its roots, every number a string in the text form so that no digit is lost.
#pragma once

#include <string>

#include "console/solve.h"

enum class JsonLayout { indented, one_line };

// Appends {"line": l (only for l > 0), "order": n, "count": k, "status": "ok" | "refused" |
// "partial", "roots": [{"re": "...", "im": "..."}, ...]} and a line end: indented by two spaces
// per level, or on one line. "count" is the number of roots listed, the roots found (0 when
// refused); numbers are written as number_text writes them.
void append_json_result(std::string& out, const PolynomialResult& result, int digits, int line, JsonLayout layout);
