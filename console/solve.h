// One polynomial solved for the program: the refusals checked before the root finder is set up,
// the root finder's count mended where every zero lies at the origin, and the result as the
// writers, the plot and the exit status read it.
#pragma once

#include <cstdint>
#include <vector>

#include "decimal/bcd.h"

inline constexpr int max_order = 19;

// How a polynomial ended; each has its name in JSON and its exit status (solve_exit_status).
enum class SolveStatus { ok, refused, partial };

struct Root {
    BcdReal re;
    BcdReal im;
};

struct PolynomialResult {
    std::int32_t order = 0;  // as given; a huge order as read, clamped into 32 bits
    // The count the text form prints: the roots found, or -1 for a refused order of at most 19.
    int count = -1;
    SolveStatus status = SolveStatus::refused;
    // The root slots the text form prints, one per order up to 19 (none for a refused order below
    // 1 or above 19): the roots found first, zero in the slots of roots not found.
    std::vector<Root> slots;

    bool order_exceeds_limit() const { return order > max_order; }
    // The roots found: the first `count` slots.
    int found() const { return count > 0 ? count : 0; }
};

// Solves coefficients[0] x^order + ... + coefficients[order] (order + 1 values; order may be below
// 1 or above 19, where `coefficients` is not read and may be null). Refused without running the root finder: an order
// above 19 or below 1, or a zero leading coefficient. A polynomial whose zeros all lie at the
// origin has all `order` roots (the root finder reports -1 for it). Not reentrant (the root finder).
PolynomialResult solve_polynomial(const BcdReal* coefficients, std::int32_t order);

// The exit status of one result: exit_ok, exit_refused or exit_fewer_roots.
int solve_exit_status(const PolynomialResult& result);

// The name of a status in JSON: "ok", "refused" or "partial".
const char* solve_status_name(SolveStatus status);
