#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/addin/tests/ShellDouble.h"
#include "core/auth/ZrAuthImpl.h"
#include "core/contracts/IAddIn.h"
#include "platform/dynlib/DynLib.h"
#include "session/include/Q1101.h"
#include "testkit/HttpServer.h"
#include "testkit/LoginService.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using testkit::binDir;

// The main program links the library and the add-in loader opens it by name:
// both must reach one login and one set of objects.
TEST(SessionExports, LinkedAndLoadedByNameReachTheSameObjects) {
    testkit::TempDir dir("session");
    testkit::HttpServer server;
    testkit::LoginService service(server);
    testkit::ServiceUser u;
    u.password = "pw";
    u.userId = "W08123";
    u.items = {"right=F_BASE,0,0"};
    service.addUser("alice", u);
    service.addToken("T-remembered", "alice");
    server.start();
    // The library finds the user's folder the way the program does.
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    dir.write("Tarsk/etc/Session.ini", "[Login]\nTimeout=2\n[Servers]\nAuthServer=" + server.url("/") + "\n");
    dir.write("Tarsk/AutoLogin", "username=alice&token=T-remembered");

    platform::DynLib lib(kSessionLibraryName, binDir());
    const TZrSessionExports byName = TZrSessionExports::From(lib);
    auto getAddIn = lib.function<TZrGetAddInProc>(kGetAddInExport);
    auto finalize = lib.function<TZrAddinFinalizationProc>(kAddinFinalizationExport);

    shelldouble::Context ctx;
    {
        TZrAuthCenter auth(&ctx, byName);
        ASSERT_EQ(auth.DoLogin(true), lsSuccess);
        ASSERT_TRUE(auth.Session());
        EXPECT_EQ(auth.User()->GetUserID(), "W08123");

        // The linked view.
        ZrPtr<IZrSession> session;
        ::GetSession(session.put());
        ZrPtr<IZrUser> user;
        ::GetUser(user.put());
        ZrPtr<IZrPrincipal> principal;
        ::GetPrincipal(principal.put());
        EXPECT_EQ(session.get(), auth.Session().get());
        EXPECT_EQ(user.get(), auth.User().get());
        EXPECT_EQ(principal.get(), auth.Principal().get());
        EXPECT_TRUE(principal->IsAuthorized("F_BASE"));
        EXPECT_EQ(byName.Login, &::Login);

        ZrPtr<IZrAddIn> addin;
        getAddIn(addin.put());
        ZrPtr<IZrAddIn> linked;
        ::GetAddIn(linked.put());
        ASSERT_TRUE(addin);
        EXPECT_EQ(addin.get(), linked.get());
        EXPECT_EQ(addin->GetDescription(), "Session");
        // The login's services are in the program's cache.
        EXPECT_TRUE(ctx.cache->GetObject("IPlovanUser"));
    }
    // UnInit (run by the centre's destructor) took the services back.
    EXPECT_FALSE(ctx.cache->GetObject("IPlovanUser"));
    ZrPtr<IZrSession> after;
    ::GetSession(after.put());
    EXPECT_FALSE(after);
    finalize();
    ::unsetenv("XDG_DATA_HOME");
}
