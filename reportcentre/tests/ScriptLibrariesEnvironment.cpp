// The program's scripters load the script libraries (texts, numbers, dates)
// that the report layouts call; these tests run with them as the program
// does, whichever test comes first.
#include <gtest/gtest.h>

#include "screener/libraries/ScreenerLibraries.h"

namespace {

struct ScriptLibraries : ::testing::Environment {
    void SetUp() override { registerStartupScreenerLibraries(); }
};

[[maybe_unused]] ::testing::Environment* const kScriptLibraries =
    ::testing::AddGlobalTestEnvironment(new ScriptLibraries);

}  // namespace
