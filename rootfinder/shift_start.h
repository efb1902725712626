// The start point of the shifts and the rotation that turns it, as records made at compile time:
// the records that the library's routines give, so that a solve starts from the same bytes
// without computing them.
#pragma once

#include "decimal/format/literal.h"

namespace rf_shift_start {

// bcd_sqrt of bcd_const_half: the first coordinate of the start point (the second is its negative).
inline constexpr BcdReal coordinate = bcd_literal("7.071067811865475244008443621048490392848359376884740365883E-0001");
// bcd_cos and bcd_sin of the angle that bcd_mul makes of 94 (degrees) and bcd_const_deg_to_rad.
inline constexpr BcdReal rotation_cos =
    bcd_literal("-6.975647374412530077595883519414332860090320165279652504266E-0002");
inline constexpr BcdReal rotation_sin =
    bcd_literal("9.975640502598242476131626806442550263693776603842215362263E-0001");

}  // namespace rf_shift_start
