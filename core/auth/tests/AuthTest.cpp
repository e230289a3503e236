/*
 * Tests the login holder against a stub session library that logs the calls it gets and counts the
 * objects it has handed out. The fixture points the tools at a fresh temporary folder and loads
 * the stub, whose outcome a test sets before it builds a centre. Checks then compare the call log,
 * the live count and the lock state, with further centres and a forked child competing for the
 * same lock.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/addin/tests/ShellDouble.h"
#include "core/auth/ZrAuthImpl.h"
#include "outside/tools/Tools.h"
#include "platform/dynlib/DynLib.h"
#include "testkit/TempDir.h"

namespace {

struct Stub {
    // The stub library is looked for beside the test's own executable, so the working directory
    // does not matter.
    Stub() : lib("libcore_test_session.so", std::filesystem::read_symlink("/proc/self/exe").parent_path()) {
        exports = TZrSessionExports::From(lib);
        set = lib.function<void (*)(std::uint8_t, const char*, const char*)>("StubSetLogin");
        calls = lib.function<const char* (*)()>("StubCalls");
        live = lib.function<int (*)()>("StubLiveObjects");
    }
    platform::DynLib lib;
    TZrSessionExports exports;
    void (*set)(std::uint8_t, const char*, const char*);
    const char* (*calls)();
    int (*live)();
};

class AuthCenter : public ::testing::Test {
protected:
    void SetUp() override { tools::Configure({dir / "inst", dir / "user"}); }
    testkit::TempDir dir;
    shelldouble::Context ctx;
    Stub stub;
};

TEST_F(AuthCenter, LoginKeepsUserPrincipalAndSessionAndEndsTheLibraryLast) {
    // StubSetLogin also clears the call log, so it has to run before the constructor logs Init.
    stub.set(lsSuccess, "u100", "S-1");
    {
        TZrAuthCenter auth(&ctx, stub.exports);
        EXPECT_FALSE(auth.InSession());
        EXPECT_EQ(auth.DoLogin(true), lsSuccess);
        ASSERT_TRUE(auth.User());
        EXPECT_EQ(auth.User()->GetUserID(), "u100");
        EXPECT_TRUE(auth.Principal());
        EXPECT_TRUE(auth.InSession());
        EXPECT_EQ(stub.live(), 3);
    }
    EXPECT_STREQ(stub.calls(), "Init(ctx) Login(auto) GetUser GetPrincipal GetSession UnInit");
    EXPECT_EQ(stub.live(), 0);  // every reference released
}

TEST_F(AuthCenter, FailedLoginKeepsNothing) {
    stub.set(lsWrongPassword, "u1", "S");
    TZrAuthCenter auth(&ctx, stub.exports);
    EXPECT_EQ(auth.DoLogin(false), lsWrongPassword);
    EXPECT_FALSE(auth.User());
    EXPECT_FALSE(auth.Session());
    EXPECT_FALSE(auth.InSession());
    // The trailing space shows that nothing followed Login; UnInit comes only when auth is
    // destroyed.
    EXPECT_STREQ(stub.calls(), "Init(ctx) Login(ask) ");
}

TEST_F(AuthCenter, EmptySessionIdIsNoSession) {
    stub.set(lsSuccess, "u1", "");
    TZrAuthCenter auth(&ctx, stub.exports);
    EXPECT_EQ(auth.DoLogin(true), lsSuccess);
    EXPECT_TRUE(auth.Session());
    EXPECT_FALSE(auth.InSession());
}

TEST_F(AuthCenter, OneInstancePerInstallation) {
    stub.set(lsSuccess, "u1", "S");
    TZrAuthCenter first(&ctx, stub.exports);
    EXPECT_TRUE(first.IsValidInstance());
    EXPECT_TRUE(first.IsValidInstance());
    {
        TZrAuthCenter second(&ctx, stub.exports);
        EXPECT_FALSE(second.IsValidInstance());
    }
    // Another process of the same installation is refused too.
    pid_t pid = fork();
    if (pid == 0) {
        // Empty exports and a null context keep the child out of the stub. It opens the lock file
        // anew, so its request conflicts with the parent's lock. _exit skips the destructors and
        // the test framework's shutdown, and code 0 means refused.
        TZrAuthCenter other(nullptr, TZrSessionExports{});
        _exit(other.IsValidInstance() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Another installation is not.
    tools::Configure({dir / "other", dir / "user"});
    // The lock name is read at the first IsValidInstance call, so the other folder must be
    // configured before that.
    TZrAuthCenter elsewhere(&ctx, stub.exports);
    EXPECT_TRUE(elsewhere.IsValidInstance());
}

TEST_F(AuthCenter, W08UsersReleaseTheInstanceLock) {
    struct Case {
        const char* id;
        bool released;
    };
    for (const Case c : {Case{"w08abc", true}, Case{"W08", false}, Case{"X08abc", false}}) {
        stub.set(lsSuccess, c.id, "S");
        TZrAuthCenter auth(&ctx, stub.exports);
        ASSERT_TRUE(auth.IsValidInstance()) << c.id;
        ASSERT_EQ(auth.DoLogin(true), lsSuccess);
        EXPECT_EQ(auth.HoldsInstanceLock(), !c.released) << c.id;
        // auth is still alive here, so next can get the lock only if the login gave it up.
        TZrAuthCenter next(&ctx, stub.exports);
        EXPECT_EQ(next.IsValidInstance(), c.released) << c.id;
    }
}

TEST_F(AuthCenter, ProcessInstanceAndSessionLibraryLocale) {
    struct Ctx : shelldouble::Context {
        ZrPtr<zrfakes::Configuration> config = zrMake<zrfakes::Configuration>();
        Ctx() { config->locale = "ENU"; }
        ZrPtr<IZrConfiguration> GetConfiguration() override { return config; }
    } c;
    stub.set(lsSuccess, "u1", "S");
    TZrAuthCenter* a = TZrAuthCenter::InitInstance(&c, stub.exports);
    // The second call's null arguments go unused, which the final log confirms by showing one
    // Init, with a context.
    EXPECT_EQ(TZrAuthCenter::InitInstance(nullptr, TZrSessionExports{}), a);
    EXPECT_EQ(tools::GetModuleLocale(tools::GetBinPath() + kSessionLibraryName), "ENU");
    TZrAuthCenter::FreeInstance();
    EXPECT_STREQ(stub.calls(), "Init(ctx) UnInit");
}

}  // namespace
