// Below core the standard exceptions serve: not reported.
#include <stdexcept>

void platformDemo() { throw std::out_of_range("index"); }
