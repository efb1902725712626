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
    object["count"] = result.solution.roots.size();
    object["status"] = status_name(result.solution.status);
    Json roots = Json::array();
    for (const Root& root : result.solution.roots) roots.push_back(root_json(root, digits));
    object["roots"] = std::move(roots);
    out += layout == JsonLayout::indented ? object.dump(2) : object.dump();
    out += '\n';
}
