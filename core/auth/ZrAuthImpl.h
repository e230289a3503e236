#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "platform/thread/ThreadAffinity.h"

namespace platform {
class DynLib;
}

enum TZrLoginStatus : std::uint8_t { lsSuccess, lsFailed, lsWrongPassword, lsNoSuchUser, lsExpired };

// The session library's exports as the authentication centre calls them:
//   extern "C" void Init(IZrContext* AContext);        // once, first
//   extern "C" uint8_t Login(uint8_t AIsAutoLogin);    // a TZrLoginStatus
//   extern "C" void GetUser(IZrUser** AUser);          // counted references
//   extern "C" void GetPrincipal(IZrPrincipal** APrincipal);
//   extern "C" void GetSession(IZrSession** ASession);
//   extern "C" void UnInit();                          // once, last
struct TZrSessionExports {
    void (*Init)(IZrContext*) = nullptr;
    std::uint8_t (*Login)(std::uint8_t) = nullptr;
    void (*GetUser)(IZrUser**) = nullptr;
    void (*GetPrincipal)(IZrPrincipal**) = nullptr;
    void (*GetSession)(IZrSession**) = nullptr;
    void (*UnInit)() = nullptr;

    // Looks the six exports up; throws platform::DynLibError when one is missing.
    static TZrSessionExports From(const platform::DynLib& ALibrary);
};

// The file name of the session library in the bin folder.
inline constexpr const char* kSessionLibraryName = "libQ1101.so";

// The main program's holder of the login. It guards the single running
// instance of an installation with a lock file private to the user, runs
// the login through the session library and keeps the user, principal and
// session the login produced. Main thread only.
class TZrAuthCenter {
public:
    // Binds the session library: records its locale, then calls its Init.
    TZrAuthCenter(IZrContext* AContext, const TZrSessionExports& ASession);
    // Closes the instance lock when held, releases user, principal and
    // session, then calls the session library's UnInit.
    ~TZrAuthCenter();
    TZrAuthCenter(const TZrAuthCenter&) = delete;
    TZrAuthCenter& operator=(const TZrAuthCenter&) = delete;

    // The process's centre: created by the first call, returned by every
    // call (later arguments are ignored). FreeInstance destroys it.
    static TZrAuthCenter* InitInstance(IZrContext* AContext, const TZrSessionExports& ASession);
    static void FreeInstance();

    // True when this process holds the installation's instance lock (taken
    // on the first call); false while another instance holds it.
    bool IsValidInstance();

    TZrLoginStatus DoLogin(bool AIsAutoLogin);

    ZrPtr<IZrUser> User() const { return FUser; }
    ZrPtr<IZrPrincipal> Principal() const { return FPrincipal; }
    ZrPtr<IZrSession> Session() const { return FSession; }
    // A session is held and its id is not empty.
    bool InSession() const;
    // Whether the instance lock is held now.
    bool HoldsInstanceLock() const { return FLockFd >= 0; }

private:
    void ReleaseInstanceLock();

    ZrPtr<IZrContext> FContext;
    TZrSessionExports FExports;
    bool FChecked = false;
    bool FIsValidInstance = false;
    int FLockFd = -1;
    ZrPtr<IZrUser> FUser;
    ZrPtr<IZrPrincipal> FPrincipal;
    ZrPtr<IZrSession> FSession;
    platform::ThreadAffinity FThread;
};

namespace core {

// The user's runtime folder for lock files: $XDG_RUNTIME_DIR, or else
// /tmp/tarsk-<uid> created with mode 0700; throws when that folder belongs to
// another user or is open to others.
std::filesystem::path ZrUserRuntimeDir();

}  // namespace core
