// The root finder's constant operands as records made at compile time: each is the record that
// its double, written beside it, gives through its "%lg" text, so that no formula converts a
// double while it runs. The operators take a record operand in the place of a double operand's
// temporary: x * d is x * c, d * y is y * c, x + d is c + x (decimal/bcd.h).
#pragma once

#include "decimal/format/literal.h"

namespace rf_literal {

inline constexpr BcdReal zero = bcd_literal("0");                 // 0.0
inline constexpr BcdReal one = bcd_literal("1");                  // 1.0
inline constexpr BcdReal two = bcd_literal("2");                  // 2.0
inline constexpr BcdReal minus_two = bcd_literal("-2");           // -2.0
inline constexpr BcdReal four = bcd_literal("4");                 // 4.0
inline constexpr BcdReal five = bcd_literal("5");                 // 5.0
inline constexpr BcdReal ten = bcd_literal("10");                 // 10.0
inline constexpr BcdReal twenty = bcd_literal("20");              // 20.0
inline constexpr BcdReal hundred = bcd_literal("100");            // 100.0
inline constexpr BcdReal half = bcd_literal("0.5");               // 0.5
inline constexpr BcdReal quarter = bcd_literal("0.25");           // 0.25
inline constexpr BcdReal tenth = bcd_literal("0.1");              // 0.1
inline constexpr BcdReal hundredth = bcd_literal("0.01");         // 0.01
inline constexpr BcdReal two_thousandths = bcd_literal("0.005");  // 0.005
inline constexpr BcdReal thousandth = bcd_literal("0.001");       // 0.001
inline constexpr BcdReal eta = bcd_literal("1e-50");              // 1e-50
inline constexpr BcdReal huge = bcd_literal("1e99");              // 1e99
inline constexpr BcdReal tiny = bcd_literal("1e-99");             // 1e-99

}  // namespace rf_literal
