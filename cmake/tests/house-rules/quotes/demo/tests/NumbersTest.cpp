// Tests may read numbers as they like: not reported.
#include <cstdlib>

double fromTest(const char* s) { return std::strtod(s, nullptr); }
