#pragma once

// Marks a function exported by one of our shared libraries under its given,
// undecorated name. Everything else in those libraries stays hidden.
#define TARSK_EXPORT extern "C" __attribute__((visibility("default")))
