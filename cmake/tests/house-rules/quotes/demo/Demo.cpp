// A fixture of scripts/check-house-rules: each break below must be reported.
#include <exception>
#include <stdexcept>

void demo() {
    try {
        throw std::runtime_error("bare");
    } catch (...) {}
}

int silent() {
    try {
        demo();
    } catch (const std::exception&) {}
    try {
        demo();
    } catch (...) {
        return 0;
    }
    try {
        demo();
    } catch (const std::exception& e) {
        // Said why: not reported.
    }
    return 1;
}
