/*
 * Prepares the market-data object for the context's user, connects it, and stores its servers when
 * the run ends. CreateTavroHookup opens the object, loads the saved address and port, installs the
 * disconnect handler and only then lets the helper configure and connect. ChooseServerPool prefers
 * the session's pool entry and falls back on the saved servers; it runs before the first connect
 * and again on a reported disconnect. The helper and the caller's pointer both hold the object, so
 * FinalizeTavroHookup lets go of both.
 */
#include "shell/uZrTavroHelper.h"

#include <filesystem>
#include <system_error>

#include "core/auth/MarketRights.h"
#include "core/contracts/IConfiguration.h"
#include "core/contracts/ISession.h"
#include "outside/tools/Tools.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"

namespace fs = std::filesystem;

namespace {

// The left half of the table, then the right half; the shared rows
// (core::auth::SharedMarketRows) follow these.
const core::auth::TMarketRightsRow kMarketTable[] = {
    {{"1000", "F_HKRQ"}, {2, 9}},  {{"F_SGXRQ"}, {3}}, {{"F_WH_FUTURES", "F_FUTURESRQ"}, {4}},
    {{"F_WH_CFF", "F_FXRQ"}, {5}}, {{"F_FXRQ"}, {6}},  {{"F_CFFRQ"}, {5}},
    {{"F_CFFRQ_L2"}, {30}},
};

// The result keeps the bare pointer, so it may be called only while the principal lives. A null
// principal gives an empty THoldsRight instead of a lambda that would call through null.
core::auth::THoldsRight holdsRight(IZrPrincipal* APrincipal) {
    if (!APrincipal)
        return {};
    return [APrincipal](std::string_view ARight) { return APrincipal->IsAuthorized(std::string(ARight)); };
}

void replaceAll(std::string& s, char from, char to) {
    for (char& c : s)
        if (c == from)
            c = to;
}

}  // namespace

std::vector<std::int32_t> shell::TavroMarketRights(IZrPrincipal* APrincipal) {
    return core::auth::MarketIdsWithSharedRows(kMarketTable, holdsRight(APrincipal));
}

bool shell::IsLevel2User(IZrPrincipal* APrincipal) {
    return core::auth::HoldsAnyRight(holdsRight(APrincipal), core::auth::kLevel2Rights);
}

std::string shell::ParseServerList(const std::string& AText) {
    // One separator is chosen for the whole text, "|" before ";" before ",": "a|b,c" splits into
    // "a" and "b,c".
    const char sep = AText.find('|') != std::string::npos ? '|' : AText.find(';') != std::string::npos ? ';' : ',';
    std::string text = AText;
    // A text without any bracket counts as one list: "a:1,b:2" becomes "[a:1,b:2]". An empty text
    // stays empty and gives no host.
    if (text.find('[') == std::string::npos && text.find(']') == std::string::npos && !text.empty())
        text = "[" + text + "]";
    std::vector<std::string> hosts;
    for (;;) {
        const std::size_t open = text.find('[');
        const std::size_t close = text.find(']');
        if (open == std::string::npos || close == std::string::npos)
            break;
        // A "]" before the first "[" holds no list; drop up to it.
        const std::string inner = close > open ? text.substr(open + 1, close - open - 1) : std::string();
        // Cutting through the "]" shortens the text in each round, which ends the loop. Text
        // between two lists is passed over: "[a]x[b]" leaves "x[b]", and the next round reads b.
        text.erase(0, close + 1);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = inner.find(sep, start);
            const std::string piece = inner.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Without a ":" find returns npos and substr keeps the whole piece.
            std::string host = piece.substr(0, piece.find(':'));
            if (!host.empty())
                hosts.push_back(std::move(host));  // an empty name is no server
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return platform::text::joinDelimited(hosts);
}

TZrTavroHelper::TZrTavroHelper(ZrPtr<ITavro> ATavro, IZrContext* AContext)
    : FTavro(std::move(ATavro)), FContext(AContext) {}

std::string TZrTavroHelper::ConnectInfoFile() const {
    const std::string user = FContext ? FContext->GetUserID() : std::string();
    return (fs::path(tools::GetUserPath(user)) / "Config" / "TavroConnectionInfo.Ini").string();
}

void TZrTavroHelper::LoadConnectInfo() {
    FLastAddress.clear();
    FLastPort.clear();
    // With an error_code nothing is thrown here: a file that cannot be examined counts as missing,
    // and both fields stay empty instead of keeping an earlier load.
    std::error_code ec;
    if (!fs::exists(ConnectInfoFile(), ec))
        return;
    platform::IniFile ini{fs::path(ConnectInfoFile())};
    FLastAddress = ini.readString("ConnectInfo", "Address", "");
    FLastPort = ini.readString("ConnectInfo", "Port", "");
}

void TZrTavroHelper::SaveConnectInfo() {
    if (!FTavro)
        return;
    platform::IniFile ini{fs::path(ConnectInfoFile())};
    ini.writeString("ConnectInfo", "Address", FTavro->GetServerAddress());
    ini.writeString("ConnectInfo", "Port", FTavro->GetServerPort());
    ini.save();  // creates the Config folder
}

void TZrTavroHelper::ChooseServerPool() {
    if (!FTavro)
        return;
    ZrPtr<IZrPrincipal> principal = FContext ? FContext->GetPrincipal() : nullptr;
    ZrPtr<IZrSession> session = FContext ? FContext->GetSession() : nullptr;
    const char* alias = shell::IsLevel2User(principal.get()) ? "TavroL2ServerPool" : "TavroPool";
    const TZrServerItem* entry = session ? session->GetServerByAlias(alias) : nullptr;
    std::string address = entry ? entry->FServerAddress : FLastAddress;
    // The saved port belongs to the saved address, so a pool entry goes out with an empty port.
    const std::string port = entry ? std::string() : FLastPort;
    // Makes a mixed list split at both signs: "a:1;b:2,c:3" gives a, b and c. Left alone, ";"
    // would be the separator and "b:2,c:3" would be cut at its first colon, losing c.
    replaceAll(address, ';', ',');
    FTavro->SetServerAddress(shell::ParseServerList(address));
    FTavro->SetServerPort(port);
}

void TZrTavroHelper::ConfigureTavro() {
    if (!FTavro)
        return;
    ChooseServerPool();
    FTavro->SetUserName(FContext ? FContext->GetUserID() : std::string());
    ZrPtr<IZrPrincipal> principal = FContext ? FContext->GetPrincipal() : nullptr;
    FTavro->SetMarketRights(shell::TavroMarketRights(principal.get()));
    ZrPtr<IZrConfiguration> cfg = FContext ? FContext->GetConfiguration() : nullptr;
    const TZrProxySetting p = cfg ? cfg->GetProxySetting() : TZrProxySetting{};
    FTavro->SetUseProxy(p.FEnabled);
    if (p.FEnabled) {
        FTavro->SetUseProxy(true);
        FTavro->SetProxyServer(p.FProxyServerAddress);
        FTavro->SetProxyPort(std::to_string(p.FProxyServerPort));
        FTavro->SetProxyPassword(p.FPassword);
        FTavro->SetProxyDomain(p.FDomain);
        FTavro->SetProxyUserName(p.FUserName);
        // A SOCKS5 proxy is spoken to as one: SOCKS4A has no password
        // authentication and a SOCKS5-only proxy refuses it.
        FTavro->SetProxyType(p.FProxyType == ptHttp ? "NoSocks" : p.FProxyType == ptSockV ? "Socks5" : "Socks4A");
    }
    FTavro->SetClientType(80);
    FTavro->SetAutoReconnect(true);
    // Connecting comes last, so that servers, user, market rights and proxy are all set by then.
    FTavro->Connect();
}

// Sets the servers anew from the session as it is now. It does not connect: ConfigureTavro has
// switched automatic reconnection on.
void TZrTavroHelper::DoOnDisconnected(ITavro*) { ChooseServerPool(); }

void shell::TZrTavroHookup::CreateTavroHookup(ZrPtr<ITavro>& ATavro, IZrContext* AContext,
                                              const TCreateTavroData& ACreate) {
    ATavro = ACreate ? ACreate() : nullptr;
    if (!ATavro)
        return;
    if (!FHelper)
        FHelper = std::make_shared<TZrTavroHelper>(ATavro, AContext);
    // Must come before ConfigureTavro, whose server choice falls back on these values.
    FHelper->LoadConnectInfo();
    // The helper holds the object and the object gets this handler; a shared pointer in it could
    // close a cycle that keeps both alive.
    std::weak_ptr<TZrTavroHelper> weak = FHelper;
    ATavro->SetOnDisconnected([weak](ITavro* Sender) {
        if (auto h = weak.lock())
            h->DoOnDisconnected(Sender);
    });
    FHelper->ConfigureTavro();
}

void shell::TZrTavroHookup::FinalizeTavroHookup(ZrPtr<ITavro>& ATavro) {
    if (ATavro) {
        ATavro->Disconnect();
        ATavro->SetOnDisconnected(nullptr);
    }
    if (FHelper) {
        // A failed save must not stop the ending: the helper and the caller's pointer are still
        // released below.
        try {
            FHelper->SaveConnectInfo();
        } catch (const std::exception&) {
            // The servers of this run are not kept; the next start uses the pool.
        }
        FHelper.reset();
    }
    ATavro = nullptr;
}
