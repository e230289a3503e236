/*
 * Sets up everything a session test needs to log in: SetUp redirects the user and install folders
 * into a temporary directory, fills the service and writes the ini, and login() then sends a
 * request through a library that is built on first use. A test can therefore still change the
 * service or the ini before its first login.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/addin/tests/ShellDouble.h"
#include "platform/paths/Paths.h"
#include "session/ZrSessionLibrary.h"
#include "testkit/HttpServer.h"
#include "testkit/LoginService.h"
#include "testkit/TempDir.h"

namespace sessiontest {

using testkit::LoginService;
using testkit::ServiceUser;

// A user folder of its own, a loopback service with two users and a
// library whose Session.ini names that service.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::paths::setUserDir(dir / "user");
        platform::paths::setInstallRoot(dir / "inst");
        server.start();
        ServiceUser alice;
        alice.password = "p&ss=word";
        alice.userId = "U100";
        alice.items = {"right=F_BASE,20200101,20991231",
                       "right=F_HKRQ,20200101,20251231",
                       "right=4001,0,0",
                       "right=F_LATER,20270101,20991231",
                       "server=Tavro,1,10.1.2.3:8001,8001,quotes",
                       "server=upgradeserver,2,up.example:80,80,",
                       "server=onlineservice,3,status.example,0,",
                       "oem=APPTITLE,Zelm%E8%B5%84%E8%AE%AF",
                       "oem=StockItemID,42",
                       "agent=Wang,139,w%40example.com"};
        service.addUser("alice", alice);
        ServiceUser old;
        old.password = "x";
        old.userId = "U200";
        old.expired = true;
        service.addUser("old", old);
        writeIni(server.url("/"));
    }
    void TearDown() override {
        // The library goes while the folders are still set, because its UnInit can still try to
        // save pending sectors.
        lib.reset();
        platform::paths::setUserDir({});
        platform::paths::setInstallRoot({});
    }

    // AuthServer is both the value of Server and the key under [Servers] that holds the address,
    // so the two must stay the same.
    void writeIni(const std::string& address, int timeout = 2) {
        dir.write("user/etc/Session.ini", "[Login]\r\nServer=AuthServer\r\nTimeout=" + std::to_string(timeout) +
                                              "\r\nVersion=2.0\r\n[Servers]\r\nAuthServer=" + address + "\r\n");
    }
    session::TZrSessionLibrary& library() {
        // After lib.reset() the next call lands here again and builds a fresh library on the same
        // ctx; otherwise repeated logins run on one instance.
        if (!lib) {
            lib = std::make_unique<session::TZrSessionLibrary>();
            lib->Init(&ctx);
        }
        return *lib;
    }
    session::TZrLoginOutcome login(const std::string& user, const std::string& password, bool remember = false) {
        session::TZrLoginRequest r;
        r.UserName = user;
        r.Password = password;
        r.Remember = remember;
        return library().TryLogin(r);
    }

    // Destruction runs in reverse order: lib, ctx, service, server, and the folder last. service
    // is built from server, so it must be declared after it.
    testkit::TempDir dir{"session"};
    testkit::HttpServer server;
    LoginService service{server};
    shelldouble::Context ctx;
    std::unique_ptr<session::TZrSessionLibrary> lib;
};

}  // namespace sessiontest
