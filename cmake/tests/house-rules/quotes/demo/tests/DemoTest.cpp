// Tests may throw what they like: not reported.
#include <stdexcept>

void demoTest() { throw std::invalid_argument("a test double's failure"); }
