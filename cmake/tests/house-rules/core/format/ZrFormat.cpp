// The one writer itself is left alone: not reported.
#include <cstdio>

void writer(char* buf, double v) { std::snprintf(buf, 32, "%.17g", v); }
