// JSON objects of results through nlohmann::ordered_json, which keeps the keys in the order they
// are written: line, order, count, status, roots.
#include "console/json_output.h"

#include <nlohmann/json.hpp>

#include "console/text_output.h"

namespace {

using Json = nlohmann::ordered_json;

Json root_json(const Root& root, int digits)
{
    return Json{{"re", number_text(root.re, digits)}, {"im", number_text(root.im, digits)}};
}

}  // namespace

void append_json_result(std::string& out, const PolynomialResult& result, int digits, int line, JsonLayout layout)
{
    Json object = Json::object();
    if (line > 0) object["line"] = line;
    object["order"] = result.order;
    object["count"] = result.found();
    object["status"] = solve_status_name(result.status);
    Json roots = Json::array();
    for (int i = 0; i < result.found(); ++i)
        roots.push_back(root_json(result.slots[static_cast<std::size_t>(i)], digits));
    object["roots"] = std::move(roots);
    out += layout == JsonLayout::indented ? object.dump(2) : object.dump();
    out += '\n';
}
