// The dialogue's text form of a result, built as one string so that it reaches the output in a
// single write.
#include "console/text_output.h"

std::string number_text(const BcdReal& x, int digits)
{
    BcdText text;
    if (digits == 0)
        bcd_to_text(&x, &text);
    else
        bcd_to_short_text(&x, digits, &text);
    return text.chars;
}

void append_text_result(std::string& out, const PolynomialResult& result, int digits)
{
    if (result.order_exceeds_limit()) {
        out += "Order exceeds limit.\n";
        return;
    }
    out += "Number of roots: ";
    out += std::to_string(result.printed_count());
    out += '\n';
    const std::vector<Root>& roots = result.solution.roots;
    const std::string zero = number_text(BcdReal(0.0), digits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(result.slot_count()); ++i) {
        out += i < roots.size() ? number_text(roots[i].re, digits) : zero;
        out += '\n';
        out += i < roots.size() ? number_text(roots[i].im, digits) : zero;
        out += "*I\n\n";
    }
}
