// The dialogue's text form of a result, built as one string so that it reaches the output in a
// single write.
#include "console/text_output.h"

#include <cstdlib>

#include "decimal/core/exact.h"

std::string number_text(const BcdReal& x, int digits)
{
    BcdText text;
    if (digits == 0)
        bcd_to_text(&x, &text);
    else
        bcd_to_short_text(&x, digits, &text);
    return text.chars;
}

namespace {

// Digits of a printed radius: enough to read its size, rounded up so that the printed disc still
// holds what the proven one holds.
constexpr int radius_digits = 3;

// "radius R", and " multiplicity K" for a disc that holds K > 1 roots, then the line's end.
void append_radius(std::string& out, const Root& root, int root_digits)
{
    out += "radius ";
    out += radius_text(root, root_digits, radius_digits);
    if (root.multiplicity > 1) out += " multiplicity " + std::to_string(root.multiplicity);
    out += '\n';
}

}  // namespace

std::string radius_text(const Root& root, int root_digits, int digits)
{
    BcdReal radius = root.radius;
    if (root_digits > 0) {
        // The printed centre moved by its rounding: the disc about it grows by that distance,
        // each truncated sum raised by a unit of its last digit.
        BcdReal re, im;
        bcd_round(&root.re, root_digits, &re);
        bcd_round(&root.im, root_digits, &im);
        for (const BcdReal& moved : {fabs(root.re - re), fabs(root.im - im)}) {
            if (moved == 0.0) continue;
            const BcdReal sum = radius + moved;
            bcd_next_away(&sum, &radius);
        }
    }
    if (digits == 0) return number_text(radius, 0);
    BcdReal shown;
    bcd_round(&radius, digits, &shown);
    if (bcd_cmp(&shown, &radius) < 0) {
        // Half-up rounding went down: one unit of the last kept digit more (an exact sum).
        BcdReal unit;
        BcdText text;
        bcd_to_short_text(&shown, 1, &text);
        const int exponent = std::atoi(text.chars + 4);
        bcd_from_string(("1e" + std::to_string(exponent - (digits - 1))).c_str(), &unit);
        shown = shown + unit;
    }
    return number_text(shown, digits);
}

void append_text_result(std::string& out, const PolynomialResult& result, int digits, bool refine)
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
        out += "*I\n";
        if (refine && i < roots.size()) append_radius(out, roots[i], digits);
        out += '\n';
    }
}
