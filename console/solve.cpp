// One polynomial solved for the program, and the names and exit statuses of the outcomes.
#include "console/solve.h"

#include <span>

#include "console/exit_status.h"

// Checks the order's range, passes the coefficients to solve_polynomial and turns the resulting
// status into a printed count, an exit status or a name.
int PolynomialResult::printed_count() const
{
    return solution.status == RootStatus::refused ? -1 : static_cast<int>(solution.roots.size());
}

int PolynomialResult::slot_count() const { return order >= 1 && order <= max_order ? order : 0; }

PolynomialResult solve_coefficients(const BcdReal* coefficients, std::int32_t order)
{
    PolynomialResult result;
    result.order = order;
    // The default solution is already refused and without roots, so printed_count gives -1 and
    // solve_exit_status gives exit_refused.
    if (order < 1 || order > max_order) return result;
    // A polynomial of order n has n + 1 coefficients, so order 19 reads 20 records.
    result.solution = solve_polynomial(std::span<const BcdReal>(coefficients, static_cast<std::size_t>(order) + 1));
    return result;
}

int solve_exit_status(const PolynomialResult& result)
{
    switch (result.solution.status) {
    case RootStatus::ok: return exit_ok;
    case RootStatus::refused: return exit_refused;
    case RootStatus::partial: return exit_fewer_roots;
    }
    return exit_refused;
}

const char* status_name(RootStatus status)
{
    switch (status) {
    case RootStatus::ok: return "ok";
    case RootStatus::refused: return "refused";
    case RootStatus::partial: return "partial";
    }
    return "refused";
}
