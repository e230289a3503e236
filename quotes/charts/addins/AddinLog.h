#pragma once

// The add-ins' debugger messages: the framework trace log (written while its
// switch file exists), or a sink a test installs.

#include <functional>
#include <string>

namespace quotes::charts::addins {

void AddinDebugMessage(const std::string& text);
// Replaces the destination (empty: the trace log again). Set before the
// add-ins run and cleared after; not for use while workers run.
void SetAddinDebugSink(std::function<void(const std::string&)> sink);

}  // namespace quotes::charts::addins
