// Uses the installed decimal type as any program would: one header, one library.
#include <cstring>
#include <iostream>
#include <sstream>

#include "decimal/bcd.h"

int main()
{
    const BcdReal two(2.0);
    std::ostringstream text;
    text << sqrt(two);
    const char* expected = "+1.414213562373095048801688724209698078569671875376948073176E+0000";
    if (text.str() != expected) {
        std::cerr << "sqrt(2) gave " << text.str() << "\n";
        return 1;
    }
    BcdText pi;
    bcd_to_text(&bcd_const_pi, &pi);
    std::cout << "sqrt(2) = " << text.str() << "\npi      = " << pi.chars << "\n";
    return 0;
}
