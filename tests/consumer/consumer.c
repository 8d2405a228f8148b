/* A program of a user of the installed libraries: built against the install
 * through find_package and through pkg-config by the packaging tests. */
#include <calvora.h>
#include <norvale.h>
#include <stdio.h>

int main(void) {
    const double r = Round(2.5, 0);
    const double t = Tolerance(40, "IT7");
    printf("Round(2.5, 0) = %g\nTolerance(40, IT7) = %g\n", r, t);
    return (r == 3.0 && t == 25.0) ? 0 : 1;
}
