#pragma once

#include <chrono>

namespace testkit {

// A test's bound on work in another process (a program it starts, a server
// it waits for), stretched as the test's own CTest timeout is: times
// $TARSK_TEST_TIMEOUT_SCALE, which every registered test gets from the build
// (the sanitizer runs set 3). Unset or not a whole number from 1 to 100: 1.
std::chrono::milliseconds scaled(std::chrono::milliseconds bound);

// Every waitFor deadline of the process, times this factor (1 unless set):
// a rig that drives a program built with a sanitizer sets it for as long as
// it runs, since such a program answers several times slower than the test's
// own code. Answers the factor it replaces.
long stretchWaits(long factor);
long waitStretch();

}  // namespace testkit
