// Uses the installed package as any program would: the documented headers, the two libraries.
// Solves x^2 - 2 and prints its roots, the decimal type's sqrt(2) and pi; exits 1 when a value is
// not the expected one.
#include <iostream>
#include <string>
#include <vector>

#include "decimal/bcd.h"
#include "rootfinder/roots.h"

int main()
{
    const std::string sqrt2 = "+1.414213562373095048801688724209698078569671875376948073176E+0000";
    const std::string pi = "+3.141592653589793238462643383279502884197169399375105820975E+0000";
    const BcdReal root2 = sqrt(BcdReal(2.0));
    if (to_string(root2) != sqrt2 || to_string(bcd_const_pi) != pi) {
        std::cerr << "sqrt(2) gave " << root2 << ", pi " << bcd_const_pi << "\n";
        return 1;
    }

    const std::vector<BcdReal> coefficients{BcdReal(1.0), BcdReal(0.0), BcdReal(-2.0)};
    const PolynomialRoots solved = solve_polynomial(coefficients);
    if (solved.status != RootStatus::ok || solved.roots.size() != 2) {
        std::cerr << "x^2 - 2 gave " << solved.roots.size() << " roots\n";
        return 1;
    }
    // Each root within one unit of the 58th digit of +-sqrt(2).
    const BcdReal unit("1e-57");
    for (const Root& root : solved.roots) {
        if (fabs(fabs(root.re) - root2) > unit || root.im != 0.0) {
            std::cerr << "x^2 - 2 gave the root " << root.re << " " << root.im << "*I\n";
            return 1;
        }
    }
    std::cout << "x^2 - 2:  " << solved.roots[0].re << "\n          " << solved.roots[1].re << "\n"
              << "sqrt(2) = " << root2 << "\npi      = " << bcd_const_pi << "\n";
    return 0;
}
