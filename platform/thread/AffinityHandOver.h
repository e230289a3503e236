#pragma once

#include <string>

#include "platform/thread/ThreadAffinity.h"

// Each image (the program, each shared library) keeps its own thread-check
// state (ThreadAffinity.h). So that a check inside a library is counted and
// reported where its host reports, every deliverable library exports
// "<Library>SetAffinityReport" (extern "C", taking an AffinityReport), and
// whoever loads or links it hands it the report below: platform::DynLib at
// each load, a program for the libraries it links.
namespace platform {

// A report that leads to this image: a violation it is given is counted
// here and goes to whatever report this image has at that time (a test's
// probe included; a debug build without one stops).
AffinityReport affinityReportOfThisImage();

// The name of the hand-over a library file exports: "libMirel.so" ->
// "MirelSetAffinityReport"; empty for a file not named lib<Name>.so.
std::string affinityHandOverName(const std::string& AFileName);

}  // namespace platform
