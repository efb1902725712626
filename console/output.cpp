// The choice between the text and JSON writers, the note of a partial result, and the one write
// of each finished piece of output.
#include "console/output.h"

#include <ostream>

#include "console/json_output.h"
#include "console/text_output.h"

void append_result(std::string& out, const PolynomialResult& result, const OutputStyle& style, int line)
{
    switch (style.format) {
    case OutputFormat::text: append_text_result(out, result, style.digits); return;
    case OutputFormat::json: append_json_result(out, result, style.digits, line, JsonLayout::indented); return;
    case OutputFormat::jsonl: append_json_result(out, result, style.digits, line, JsonLayout::one_line); return;
    }
}

std::string result_note(const PolynomialResult& result)
{
    if (result.solution.status != RootStatus::partial) return {};
    return "found " + std::to_string(result.solution.roots.size()) + " of the " + std::to_string(result.order) +
           " roots";
}

bool write_whole(std::ostream& out, std::string_view text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return static_cast<bool>(out);
}
