#pragma once

#include <functional>
#include <string>

// The framework trace log's entry point for the core library. The logging
// family plugs its writer in with SetZrTraceSink; until then lines are dropped.
namespace core {

void ZrTrace(const std::string& ALine);
void SetZrTraceSink(std::function<void(const std::string&)> ASink);

}  // namespace core
