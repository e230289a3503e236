/*
 * Keeps one shared context in the host's cache, holding the messaging client and terminal type,
 * and derives server addresses, folders and an HTTP client for the modules around it. Callers
 * reach the context through Instance, which makes it on first use. The client and terminal type
 * are read and written under one mutex, but connecting and waiting happen outside it. The
 * remaining functions keep no state and work from the context, user id or page name passed in.
 */
#include "kovra/core/ZrKovraContext.h"

#include <charconv>
#include <thread>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "core/url/ServerAddress.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace kovra {

namespace {

// Without a session the address is an empty string, not an error.
std::string addressOf(IZrContext& AContext, const std::string& AAlias) {
    ZrPtr<IZrSession> session = AContext.GetSession();
    return session ? core::url::StripHttpPrefix(session->GetQualifiedServerByAlias(AAlias)) : std::string();
}

// A failure to create the folder is not reported; the path comes back regardless, and the caller
// meets the error when using it.
fs::path created(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// The client's user id text as a decimal number; throws when there is
// none to be had.
std::int64_t userIdOf(IBaseNimraClient* AClient) {
    if (!AClient)
        throw EConvertError("no messaging client");
    const std::string text = AClient->GetUserID();
    std::int64_t id = 0;
    // The whole text must be a number in range: "1024" gives 1024, while "1024x" stops at the x
    // and throws, as do an empty text and a value too large for 64 bits.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return id;
}

}  // namespace

ZrPtr<TZrKovraContext> TZrKovraContext::Instance(IZrCache& ACache) {
    // Under one lock so that two first callers do not make two contexts.
    static std::mutex creating;
    std::lock_guard lock(creating);
    // The cache stores the entry as the base interface, so the class has to be queried back from
    // it.
    if (ZrPtr<TZrKovraContext> held = zrQuery<TZrKovraContext>(ACache.GetObject(kKovraContextKey)))
        return held;
    auto made = zrMake<TZrKovraContext>();
    ACache.SetObject(kKovraContextKey, ZrPtr<IZrUnknown>(static_cast<IZrKovraContext*>(made.get())));
    return made;
}

// Pointers already handed out keep the old context alive, so its holders may briefly work with a
// different one than new callers.
void TZrKovraContext::DisposeInstance(IZrCache& ACache) { ACache.SetObject(kKovraContextKey, nullptr); }

TZrKovraContext::TZrKovraContext() = default;
TZrKovraContext::~TZrKovraContext() = default;

// Makes provider and adapter together, once. A client set later does not rebuild them, so both
// stay tied to the user id read here.
TZrKovraCustomDataGenericProvider& TZrKovraContext::CustomDataProvider() {
    // std::call_once lets a first call that throws (no user id yet) leave the
    // flag unset, so a later call makes them.
    std::call_once(FUserDataOnce, [this] {
        const std::int64_t user = GetUserId();
        auto provider = std::make_unique<TZrKovraCustomDataGenericProvider>(client(), user);
        // The adapter refers to the provider object, whose address does not change when the
        // unique_ptr is moved below. Both members are set only after everything that can throw has
        // succeeded.
        FUserDataAdapter = std::make_unique<TZrKovraCustomDataAdapter>(*provider);
        FUserDataProvider = std::move(provider);
    });
    return *FUserDataProvider;
}

TZrKovraCustomDataAdapter& TZrKovraContext::CustomDataAdapter() {
    // Called for its effect: it creates the adapter as well.
    CustomDataProvider();
    return *FUserDataAdapter;
}

// Returns a counted pointer, so the caller can use the client without the lock even if another
// thread replaces it. FLock is not recursive, so this must not be called while holding it.
ZrPtr<IBaseNimraClient> TZrKovraContext::client() {
    std::lock_guard lock(FLock);
    return FNimraClient;
}

// Call it without FLock held, or the wait would block every reader and setter. An empty Sleep
// means a real sleep of the calling thread.
void TZrKovraContext::reconnect(IBaseNimraClient& AClient) {
    AClient.Connect(true);
    if (Sleep)
        Sleep(ReconnectWait);
    else
        std::this_thread::sleep_for(ReconnectWait);
}

ZrPtr<IBaseNimraClient> TZrKovraContext::GetNimraClient() {
    ZrPtr<IBaseNimraClient> c = client();
    // The link is not tested again after the reconnect, so the returned client may still be
    // disconnected.
    if (c && !c->GetConnected())
        reconnect(*c);
    return c;
}

TZrKovraTerminalType TZrKovraContext::GetTerminalType() {
    std::lock_guard lock(FLock);
    return FKovraTerminalType;
}

std::int64_t TZrKovraContext::GetUserId() {
    try {
        // The temporary pointer lives until the full expression ends, which keeps the client alive
        // during the call.
        return userIdOf(client().get());
    } catch (const std::exception&) {
        // The id comes with the login: reconnect once and ask again; a second
        // failure is the caller's.
        ZrPtr<IBaseNimraClient> c = client();
        if (c && !c->GetConnected())
            reconnect(*c);
        return userIdOf(c.get());
    }
}

void TZrKovraContext::SetNimraClient(ZrPtr<IBaseNimraClient> AClient) {
    std::lock_guard lock(FLock);
    FNimraClient = std::move(AClient);
}

void TZrKovraContext::SetKovraTerminalType(TZrKovraTerminalType AType) {
    std::lock_guard lock(FLock);
    FKovraTerminalType = AType;
}

ZrPtr<IZrKovraContext> GetKovraContext(IZrCache& ACache) {
    return ZrPtr<IZrKovraContext>(TZrKovraContext::Instance(ACache).get());
}

// Every type but ettGlobal counts as outside, including the ettNone of a context whose type has
// not been set yet.
bool IsOutsideTerminal(IZrCache& ACache) {
    return TZrKovraContext::Instance(ACache)->GetTerminalType() != TZrKovraTerminalType::ettGlobal;
}

std::string GetKovraServerAddress(IZrContext& AContext) { return addressOf(AContext, "KovraServer"); }
// Uses the same alias as GetKovraServerAddress, so both give the same address.
std::string GetKovraPageServerAddress(IZrContext& AContext) { return addressOf(AContext, "KovraServer"); }
std::string GetKovraNetServerAddress(IZrContext& AContext) { return addressOf(AContext, "netserver"); }

std::unique_ptr<core::TZrHTTPClientWrapper> CreateKovraHTTPClient(IZrContext& AContext,
                                                                  core::TZrHTTPClientWrapper::TWorkEvent AOnWork) {
    auto client = core::NewContextHTTPClient(AContext);
    client->OnWork = std::move(AOnWork);
    return client;
}

// ASub should be relative, because joining an absolute path would replace the user's folder.
fs::path GetKovraUserSubFolder(std::string_view AUserId, std::string_view ASub) {
    return created(platform::paths::userIdDir(AUserId) / ASub);
}

fs::path GetKovraExportFolder(std::string_view AUserId) { return GetKovraUserSubFolder(AUserId, "export"); }
fs::path GetKovraUserFolder(std::string_view AUserId) { return GetKovraUserSubFolder(AUserId, "kovra"); }
fs::path GetKovraEtcFolder() { return created(platform::paths::userEtcDir() / "kovra"); }
// Unlike the folders above, this one is not created and may not exist.
fs::path GetKovraInstalledEtcFolder() { return platform::paths::etcDir() / "kovra"; }

// APage is appended as it stands, without escaping.
std::string KovraHelpPageUrl(IZrContext& AContext, std::string_view APage) {
    return core::url::UrlOnAddress(GetKovraNetServerAddress(AContext), "/zelmnet/Bulletin/help/" + std::string(APage));
}

}  // namespace kovra
