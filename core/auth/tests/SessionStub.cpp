// A stub of the session library for the authentication centre's tests: the
// six exports the centre calls, plus controls that set the next login's
// outcome and report the calls received.

#include <string>

#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/tests/ContractFakes.h"
#include "platform/Export.h"

namespace {

// The stub's user: role "S2" and the id the test set.
class User : public zrfakes::User {
public:
    explicit User(std::string userId) : zrfakes::User("S2") {
        id = std::move(userId);
        name = "stub";
    }
};

// Holds every right.
class Principal : public zrfakes::Principal {
public:
    bool IsAuthorized(const std::string&) override { return true; }
};

using Session = zrfakes::Session;

std::string gCalls;
std::uint8_t gStatus = 0;
std::string gUserId = "u1";
std::string gSessionId = "S1";
int gLive = 0;  // objects handed out and not yet freed

template <class T>
struct Counted : T {
    template <class... A>
    Counted(A&&... a) : T(std::forward<A>(a)...) {
        ++gLive;
    }
    ~Counted() override { --gLive; }
};

template <class I, class T>
void handOut(I** out, T* obj) {
    obj->AddRef();
    *out = obj;
}

}  // namespace

TARSK_EXPORT void StubSetLogin(std::uint8_t status, const char* userId, const char* sessionId) {
    gStatus = status;
    gUserId = userId;
    gSessionId = sessionId;
    gCalls.clear();
}
TARSK_EXPORT const char* StubCalls() { return gCalls.c_str(); }
TARSK_EXPORT int StubLiveObjects() { return gLive; }

TARSK_EXPORT void Init(IZrContext* ctx) { gCalls += ctx ? "Init(ctx) " : "Init(nil) "; }
TARSK_EXPORT std::uint8_t Login(std::uint8_t isAuto) {
    gCalls += isAuto ? "Login(auto) " : "Login(ask) ";
    return gStatus;
}
TARSK_EXPORT void GetUser(IZrUser** out) {
    gCalls += "GetUser ";
    handOut(out, new Counted<User>(gUserId));
}
TARSK_EXPORT void GetPrincipal(IZrPrincipal** out) {
    gCalls += "GetPrincipal ";
    handOut(out, new Counted<Principal>());
}
TARSK_EXPORT void GetSession(IZrSession** out) {
    gCalls += "GetSession ";
    handOut(out, new Counted<Session>(gSessionId));
}
TARSK_EXPORT void UnInit() { gCalls += "UnInit"; }
