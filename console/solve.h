// One polynomial solved for the program: the order as given, the library's status and roots
// (rootfinder/roots.h), and what the text form prints for them (the count and the root slots).
#pragma once

#include <cstdint>

#include "rootfinder/roots.h"

inline constexpr int max_order = 19;

struct PolynomialResult {
    std::int32_t order = 0;  // as given; a huge order as read, clamped into 32 bits
    PolynomialRoots solution{RootStatus::refused, {}};

    bool order_exceeds_limit() const { return order > max_order; }
    // The count the text form prints: the number of roots found, or -1 when refused.
    int printed_count() const;
    // The root slots the text form prints: one per order from 1 to 19, none otherwise; the roots
    // found fill the first slots, the others print as zero.
    int slot_count() const;
};

// Solves coefficients[0] x^order + ... + coefficients[order] by solve_polynomial. An order above
// 19 or below 1 is refused without looking at `coefficients` (which may then be null), so that
// the dialogue refuses an order before it asks for coefficients.
PolynomialResult solve_coefficients(const BcdReal* coefficients, std::int32_t order);

// The exit status of one result: exit_ok, exit_refused or exit_fewer_roots.
int solve_exit_status(const PolynomialResult& result);

// The name of a status in JSON: "ok", "refused" or "partial".
const char* status_name(RootStatus status);
