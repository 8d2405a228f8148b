// Diag: the record of IEEE double parameters, field by field in layout order.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "calvora/frame.h"
#include "calvora/machine.h"

namespace {

TEST(Diag, FillsTheThirteenFieldsInOrder) {
    const double want[13] = {2,   53,   5,    0,     -52,   -53,  11, -1022, 1024,
                             2.220446049250313e-16, 1.1102230246251565e-16,
                             2.2250738585072014e-308, 1.7976931348623157e308};
    // The second round shows that the result does not depend on whether Diag has run before.
    for (int call = 0; call < 2; ++call) {
        MachineParams p;
        std::memset(&p, 0xA5, sizeof p);   // every field must be written over
        Diag(&p);
        double got[13];
        // Reads the record as 13 doubles in a row, 104 bytes, so a field that is moved or changes
        // type shows up as a wrong index.
        std::memcpy(got, &p, sizeof got);
        for (int i = 0; i < 13; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i << ", call " << call;
    }
}

TEST(Diag, AgreesWithTheDoubleFormat) {
    MachineParams p;
    Diag(&p);
    EXPECT_EQ(p.eps, Epsilon());
    // This is 2^-53: doubles just below 1 lie half as far apart as those just above.
    EXPECT_EQ(p.epsneg, Epsilon() / 2);
    EXPECT_EQ(p.xmin, DBL_MIN);
    EXPECT_EQ(p.xmax, DBL_MAX);
    EXPECT_EQ(p.it, DBL_MANT_DIG);
    EXPECT_EQ(p.maxexp, DBL_MAX_EXP);
}

}  // namespace
