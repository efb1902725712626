// The SVG plot. Coordinates go through double, which is ample for a picture; the scale is the
// same on both axes, so the unit circle is round and the angles of the roots are true.
#include "console/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/text_output.h"

namespace {

// Turns solved polynomials into one SVG string. svg_plot first gathers each drawable root as a Dot
// while growing the extent; only then can frame_for fix the scale, since it depends on the
// farthest root or disc edge. The Frame maps plane coordinates to the picture, and the pieces are
// appended back to front (background, grid and axes, unit circle, discs, dots, multiplicity
// labels) because SVG paints later elements over earlier ones. The dots keep pointers into the
// results, which must outlive the drawing.
constexpr double canvas = 600;
constexpr double box_left = 80;
constexpr double box_top = 40;
constexpr double box_size = 480;

// The palette of the dots, one colour per polynomial in turn.
const char* const palette[] = {"#d62728", "#1f77b4", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};

struct Frame {
    double half_width = 1;  // the largest coordinate shown
    double step = 0.5;      // between ticks

    double x(double re) const { return box_left + (re + half_width) / (2 * half_width) * box_size; }
    // SVG's y grows downwards, so im is subtracted: im = half_width lands at 40, the top of the
    // box, and -half_width at 520.
    double y(double im) const { return box_top + (half_width - im) / (2 * half_width) * box_size; }
    double length(double d) const { return d / (2 * half_width) * box_size; }
};

Frame frame_for(double extent)
{
    Frame frame;
    const double wanted = extent * 1.1;
    const double raw = wanted / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double base = raw / power;
    frame.step = (base <= 1 ? 1 : base <= 2 ? 2 : base <= 5 ? 5 : 10) * power;
    // The 1e-9 absorbs rounding: a quotient a hair above 5 stays at 5 ticks instead of gaining a
    // sixth.
    frame.half_width = std::ceil(wanted / frame.step - 1e-9) * frame.step;
    return frame;
}

// The pattern must hold exactly one floating-point conversion; text beyond 255 characters is cut
// off.
std::string format(const char* pattern, double a)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string tick_label(double value, double step)
{
    if (std::fabs(value) < step * 1e-6) return "0";
    return format("%g", value);
}

// The pattern must consume four doubles, which is why fixed values such as an opacity or a stroke
// width are passed as arguments too.
void append(std::string& svg, const char* pattern, double a, double b, double c, double d)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    svg += text;
}

void append_axes(std::string& svg, const Frame& f)
{
    const double right = box_left + box_size;
    const double bottom = box_top + box_size;
    // half_width is a whole multiple of step, but the division may land just below the integer;
    // rounding keeps the outermost tick where truncation would drop it.
    const int ticks = static_cast<int>(std::lround(f.half_width / f.step));
    svg += "<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n";
    for (int i = -ticks; i <= ticks; ++i) {
        // Each position comes from the index, not from repeated addition, so errors do not build
        // up across the ticks.
        const double v = i * f.step;
        append(svg, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", f.x(v), box_top, f.x(v), bottom);
        append(svg, "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", box_left, f.y(v), right, f.y(v));
    }
    svg += "</g>\n";
    append(svg, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"none\" stroke=\"#808080\"/>\n",
           box_left, box_top, box_size, box_size);
    svg += "<g stroke=\"#000000\" stroke-width=\"1.2\">\n";
    append(svg, "<line class=\"axis\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", box_left, f.y(0), right,
           f.y(0));
    append(svg, "<line class=\"axis\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", f.x(0), box_top, f.x(0),
           bottom);
    for (int i = -ticks; i <= ticks; ++i) {
        const double v = i * f.step;
        append(svg, "<line class=\"tick\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", f.x(v), f.y(0) - 4,
               f.x(v), f.y(0) + 4);
        append(svg, "<line class=\"tick\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"/>\n", f.x(0) - 4, f.y(v),
               f.x(0) + 4, f.y(v));
    }
    svg += "</g>\n";
    svg += "<g font-family=\"sans-serif\" font-size=\"13\" fill=\"#000000\">\n";
    for (int i = -ticks; i <= ticks; ++i) {
        const std::string label = tick_label(i * f.step, f.step);
        svg += format("<text class=\"tick-label\" x=\"%.2f\"", f.x(i * f.step)) +
               format(" y=\"%.2f\" text-anchor=\"middle\">", bottom + 18) + label + "</text>\n";
        // The extra 4 units lower the baseline so that the label sits roughly centred on its tick.
        svg += format("<text class=\"tick-label\" x=\"%.2f\"", box_left - 8) +
               format(" y=\"%.2f\" text-anchor=\"end\">", f.y(i * f.step) + 4) + label + "</text>\n";
    }
    svg += format("<text x=\"%.2f\" y=\"", box_left + box_size / 2) + format("%.2f", bottom + 42) +
           "\" text-anchor=\"middle\" font-size=\"15\">Re</text>\n";
    svg += format("<text x=\"24\" y=\"%.2f\"", box_top + box_size / 2) +
           format(" text-anchor=\"middle\" font-size=\"15\" transform=\"rotate(-90 24 %.2f)\">Im</text>\n",
                  box_top + box_size / 2);
    svg += "</g>\n";
}

// The radius of the proven disc about a refined root as a double, or -1 for a root without a
// bound (its radius is the largest record, beyond double's range). A radius below double's range
// is drawn as the zero it rounds to: a disc too small to see at any scale of the picture.
double proven_radius(const Root& root)
{
    if (bcd_cmp(&root.radius, &bcd_const_max) == 0) return -1;
    const double radius = bcd_to_double(root.radius);
    // A non-finite radius counts as no bound, since it would otherwise make the extent, and so the
    // whole scale, infinite.
    return std::isfinite(radius) ? radius : -1;
}

}  // namespace

std::string svg_plot(const std::vector<PolynomialResult>& results)
{
    struct Dot {
        double re, im;
        double radius;  // the proven disc's radius, or -1 when the root carries no bound
        const Root* root;
        const char* colour;
    };
    std::vector<Dot> dots;
    // Starting at 1 keeps the unit circle in view and gives frame_for a positive extent even when
    // there are no roots.
    double extent = 1;
    std::size_t colours_used = 0;
    for (const PolynomialResult& result : results) {
        if (result.solution.roots.empty()) continue;
        // Polynomials without roots were skipped above and use up no colour; the seventh one with
        // roots gets the first colour again.
        const char* const colour = palette[colours_used++ % std::size(palette)];
        for (const Root& root : result.solution.roots) {
            const double re = bcd_to_double(root.re);
            const double im = bcd_to_double(root.im);
            if (!std::isfinite(re) || !std::isfinite(im)) continue;
            const double radius = proven_radius(root);
            dots.push_back(Dot{re, im, radius, &root, colour});
            // The -1 of a root without a bound must not shrink the extent, so it counts as 0.
            const double reach = std::max(radius, 0.0);
            extent = std::max({extent, std::fabs(re) + reach, std::fabs(im) + reach});
        }
    }
    const Frame f = frame_for(extent);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\"", canvas) +
           format(" height=\"%.0f\"", canvas) + format(" viewBox=\"0 0 %.0f", canvas) + format(" %.0f\">\n", canvas);
    svg += "<title>Roots in the complex plane</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    append_axes(svg, f);
    append(svg,
           "<circle class=\"unit-circle\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.2f\" fill=\"none\" stroke=\"#1f4fa0\" "
           "stroke-width=\"%.1f\" stroke-dasharray=\"6 4\"/>\n",
           f.x(0), f.y(0), f.length(1), 1.2);
    // The k slots of a disc that holds k > 1 roots share its centre: one disc and one label for them.
    const auto repeats_a_disc = [&](std::size_t i) {
        const Dot& dot = dots[i];
        // Only earlier dots are searched, so the first of several equal discs is the one drawn and
        // labelled.
        return std::any_of(dots.begin(), dots.begin() + static_cast<std::ptrdiff_t>(i), [&](const Dot& other) {
            return other.re == dot.re && other.im == dot.im && other.radius == dot.radius &&
                   other.root->multiplicity == dot.root->multiplicity;
        });
    };
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const Dot& dot = dots[i];
        if (dot.radius < 0 || repeats_a_disc(i)) continue;
        // Three significant digits keep a tiny radius visible in the text: 0.00012 stays as it is,
        // where "%.2f" would write 0.00.
        append(svg, "<circle class=\"disc\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.3g\" fill-opacity=\"%.2f\"", f.x(dot.re),
               f.y(dot.im), f.length(dot.radius), 0.15);
        svg += std::string(" fill=\"") + dot.colour + "\" stroke=\"" + dot.colour + "\" stroke-width=\"1\"/>\n";
    }
    // Dots are not merged like discs: each slot gets its own, at a fixed 4.5 units whatever the
    // scale.
    for (const Dot& dot : dots) {
        append(svg, "<circle class=\"root\" cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill-opacity=\"%.2f\"", f.x(dot.re),
               f.y(dot.im), 4.5, 0.85);
        // The tooltip is written from the decimal record, not from the doubles in Dot, so it keeps
        // the digits that the conversion lost.
        svg += std::string(" fill=\"") + dot.colour + "\"><title>" + number_text(dot.root->re, 0) + " " +
               number_text(dot.root->im, 0) + "*I</title></circle>\n";
    }
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const Dot& dot = dots[i];
        if (dot.root->multiplicity < 2 || repeats_a_disc(i)) continue;
        // Seven units right and up puts the label clear of the dot's 4.5 radius.
        svg += format("<text class=\"multiplicity\" x=\"%.2f\"", f.x(dot.re) + 7) +
               format(" y=\"%.2f\" font-family=\"sans-serif\" font-size=\"13\">", f.y(dot.im) - 7) + "\u00d7" +
               std::to_string(dot.root->multiplicity) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}
