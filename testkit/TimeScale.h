#pragma once

#include <chrono>

namespace testkit {

// How many times slower than on an idle machine this test process may find
// its work done: the build's factor ($TARSK_TEST_TIMEOUT_SCALE, which every
// registered test gets from the build and the sanitizer runs set to 3; 3 in
// a sanitized binary run by hand) times the machine's load ($TARSK_TEST_LOAD
// when set, else the load average over the cores this process may run on,
// rounded up, at most 4). Read once; each factor a whole number from 1 to
// 100, anything else counting as 1. Every bound a test sets on work it does
// not control scales with it, so a suite that passes on an idle machine
// passes on a loaded one and only a failing wait takes longer.
long slowdown();

// A test's bound on work in another process (a program it starts, a server
// it waits for): `bound` times slowdown(). testkit::waitFor stretches its
// deadline by itself: pass it the plain bound.
std::chrono::milliseconds scaled(std::chrono::milliseconds bound);

// A further factor on every waitFor deadline of the process (1 unless set),
// on top of slowdown(): a rig sets it while it drives a program that a
// setting says runs slower still. Answers the factor it replaces.
long stretchWaits(long factor);
long waitStretch();

}  // namespace testkit
