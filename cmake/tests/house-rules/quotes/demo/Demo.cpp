// A fixture of scripts/check-house-rules: each break below must be reported.
#include <stdexcept>

void demo() {
    try {
        throw std::runtime_error("bare");
    } catch (...) {}
}
