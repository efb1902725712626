#include "decimal/core/divide.h"

#include <string>

#include <gtest/gtest.h>

#include "decimal/core/registers.h"
#include "decimal/format/constants.h"
#include "tests/support/vectors.h"

namespace {

BcdReal div(const BcdReal& x, const BcdReal& y)
{
    BcdReal r;
    bcd_div(&x, &y, &r);
    return r;
}

}  // namespace

TEST(Divide, ReferenceVectors)
{
    const auto cases = load_vectors("div.txt", "div");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const BcdReal r = div(record_from_hex(c.args.at(0)), record_from_hex(c.args.at(1)));
        EXPECT_EQ(record_to_hex(r), c.result) << "div.txt line " << c.line;
    }
}
