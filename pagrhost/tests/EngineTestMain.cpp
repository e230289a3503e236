// The main of the test binaries that run the real browser engine: offscreen,
// with a throwaway authority the engine trusts through a home of its own,
// and a host's quit at the end so the instances go while the engine runs.
#include "pagrhost/tests/EngineTrust.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "testkit/TempDir.h"
#include "testkit/TestCa.h"

namespace pagrhost::testing {
namespace {
testkit::TestCa* gAuthority = nullptr;
}  // namespace

testkit::TestCa& EngineAuthority() { return *gAuthority; }

}  // namespace pagrhost::testing

namespace {
void SetEngineAuthority(testkit::TestCa* ACa) { pagrhost::testing::gAuthority = ACa; }
}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    testkit::TempDir home;
    testkit::TestCa ca({"127.0.0.1", "localhost"}, home / "ca");
    SetEngineAuthority(&ca);
    if (std::string why; !pagrhost::testing::TrustAuthorityForEngine(home.path(), ca.caFile(), why)) {
        std::fprintf(stderr, "no trusted authority for the engine: %s\n", why.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    return result;
}
