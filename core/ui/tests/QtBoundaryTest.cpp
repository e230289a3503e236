/*
 * Drives Guarded with bodies that return and bodies that throw, and records what the exception
 * handler would show. The recording box is installed before each test and removed after it.
 */
#include "core/ui/ZrQtBoundary.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ZrExceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

// The module's plain message box stands in for the application's handler
// (no add-in is registered in this binary).
class QtBoundary : public ::testing::Test {
protected:
    void SetUp() override {
        ZrModuleApplication::SetPlainMessageBox([this](const std::string& s) { shown.push_back(s); });
    }
    // The installed box captures this fixture, so it must not outlive the test.
    void TearDown() override { ZrModuleApplication::SetPlainMessageBox(nullptr); }
    std::vector<std::string> shown;
};

TEST_F(QtBoundary, EveryKindOfExceptionReachesTheHandler) {
    int ran = 0;
    EXPECT_TRUE(Guarded(this, [&] { ++ran; }));
    EXPECT_FALSE(Guarded(this, [] { throw ENoDataException("no data"); }));
    EXPECT_FALSE(Guarded(this, [] { throw std::logic_error("broken"); }));
    EXPECT_FALSE(Guarded(this, [] { throw 42; }));
    EXPECT_EQ(ran, 1);
    // The order matches the three throws. The thrown int carries no text, so it arrives with a
    // fixed message.
    EXPECT_EQ(shown, (std::vector<std::string>{"no data", "broken", "unknown exception"}));
}

TEST_F(QtBoundary, AFailingHandlerStopsThere) {
    // Guarded is noexcept: an exception escaping from the box would end the whole test program.
    ZrModuleApplication::SetPlainMessageBox([](const std::string&) { throw std::runtime_error("box failed"); });
    EXPECT_FALSE(Guarded(nullptr, [] { throw EConfigurationError("bad"); }));
    HandleBoundaryException(nullptr, nullptr);  // nothing to hand on
}

}  // namespace
}  // namespace core
