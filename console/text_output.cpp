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
    out += std::to_string(result.count);
    out += '\n';
    for (const Root& root : result.slots) {
        out += number_text(root.re, digits);
        out += '\n';
        out += number_text(root.im, digits);
        out += "*I\n\n";
    }
}
