// Compiled-code streams: the input is loaded by a scripter with the test
// library; a stream that loads is run, each instruction counted so that
// loops in hand-made code end after a budget. Loading fails with the
// engine's internal errors and running with its runtime errors; neither ever
// reads or writes outside the code, the stack or the registry.
#include <cstdint>
#include <exception>
#include <string_view>
#include <vector>

#include "screener/engine/tests/TestLibrary.h"

using namespace screener::engine;

namespace {

// Hand-made code can recurse through finally blocks, each unwinding running
// its finally block to the nesting bound again: a small bound and budget keep
// every input quick.
constexpr std::int64_t kBudget = 50'000;
constexpr std::int32_t kMaxNesting = 64;
std::vector<TComputeProc> handlers;
const TSimplifiedCode* first = nullptr;
std::int64_t executed = 0;

// Runs an instruction's own handler, until the budget is spent.
void counted(TQEVirtualMachine& m, TSimplifiedCode& c) {
    if (++executed > kBudget)
        throw EAbort();
    handlers[static_cast<std::size_t>(&c - first)](m, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::RegisterTestLibraryOnce();
    TQEZQLScripter s;
    try {
        s.LoadCodeFromStream(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    try {
        s.Machine().MaxNesting = kMaxNesting;
        s.SolveAbsoluteAddressing();
        auto& code = s.CurrentScript()->Code();
        handlers.clear();
        for (TSimplifiedCode& c : code) {
            handlers.push_back(c.Compute);
            c.Compute = &counted;
        }
        first = code.data();
        executed = 0;
        s.ExecuteSubroutine("");
    } catch (const std::exception&) {
        // A runtime error, the silent abort or the budget: all answers.
    }
    return 0;
}
