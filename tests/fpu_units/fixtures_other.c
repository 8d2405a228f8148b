/* tests/fpu_units/fixtures_other.c: the callees of fixtures.c that live in another object. */
double other_x87(double a) { return (double)((long double)a * a); }
double other_sse(double a) { return a * a; }
