/*
 * Supplies both ends of a hand-over: a plain function that runs this image's own violation path,
 * and the export name derived from a library's file name.
 */
#include "platform/thread/AffinityHandOver.h"

namespace platform {
namespace {

void reportHere(const char*) { detail::reportAffinityViolation(); }

}  // namespace

AffinityReport affinityReportOfThisImage() { return &reportHere; }

std::string affinityHandOverName(const std::string& AFileName) {
    constexpr std::string_view prefix = "lib", suffix = ".so";
    // A bare "lib.so" is refused too, since no name would remain.
    if (AFileName.size() <= prefix.size() + suffix.size() || AFileName.compare(0, prefix.size(), prefix) != 0 ||
        AFileName.compare(AFileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    return AFileName.substr(prefix.size(), AFileName.size() - prefix.size() - suffix.size()) + "SetAffinityReport";
}

}  // namespace platform
