// Solving one polynomial for the program. The refusals are decided here from the order and the
// leading coefficient, by the same comparison the root finder makes, so that a refused polynomial
// costs no set-up of the root finder; the one -1 the root finder then still gives is a polynomial
// whose zeros all lie at the origin, which has `order` true roots in slots it has written.
#include "console/solve.h"

#include "console/exit_status.h"
#include "rootfinder/driver.h"

PolynomialResult solve_polynomial(const BcdReal* coefficients, std::int32_t order)
{
    PolynomialResult result;
    result.order = order;
    if (order > max_order || order < 1) return result;
    result.slots.assign(static_cast<std::size_t>(order), Root{BcdReal(0.0), BcdReal(0.0)});
    if (coefficients[0] == 0.0) return result;

    BcdReal real_parts[max_order + 1];
    BcdReal imag_parts[max_order + 1];
    for (int i = 0; i < order; ++i) {
        real_parts[i] = 0.0;
        imag_parts[i] = 0.0;
    }
    const int count = find_polynomial_roots(coefficients, order, real_parts, imag_parts);
    for (int i = 0; i < order; ++i) result.slots[static_cast<std::size_t>(i)] = Root{real_parts[i], imag_parts[i]};
    result.count = count < 0 ? order : count;
    result.status = result.count == order ? SolveStatus::ok : SolveStatus::partial;
    return result;
}

int solve_exit_status(const PolynomialResult& result)
{
    switch (result.status) {
    case SolveStatus::ok: return exit_ok;
    case SolveStatus::refused: return exit_refused;
    case SolveStatus::partial: return exit_fewer_roots;
    }
    return exit_refused;
}

const char* solve_status_name(SolveStatus status)
{
    switch (status) {
    case SolveStatus::ok: return "ok";
    case SolveStatus::refused: return "refused";
    case SolveStatus::partial: return "partial";
    }
    return "refused";
}
