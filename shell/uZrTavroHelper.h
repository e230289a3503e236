#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "tavroint/include/ITavro.h"

namespace shell {

// The market ids a principal may receive, in the order the quote servers
// expect (always starting with 1; an id may appear twice).
std::vector<std::int32_t> TavroMarketRights(IZrPrincipal* APrincipal);
// Whether the principal holds any level-2 right.
bool IsLevel2User(IZrPrincipal* APrincipal);
// The host names of a server list text ("[a:1,b:2][c]" gives "a,b,c").
std::string ParseServerList(const std::string& AText);

// Opens the market-data object of the data mode: the interface library's
// CreateTavroData (tests hand in a double).
using TCreateTavroData = std::function<ZrPtr<ITavro>()>;

}  // namespace shell

// Configures the market-data object for the logged-in user: quote servers,
// markets, proxy; re-chooses the servers when the connection drops, and
// saves the servers in use at the end (Config/TavroConnectionInfo.Ini in the
// user's folder).
class TZrTavroHelper {
public:
    TZrTavroHelper(ZrPtr<ITavro> ATavro, IZrContext* AContext);

    void LoadConnectInfo();
    void SaveConnectInfo();
    void ConfigureTavro();
    void ChooseServerPool();
    void DoOnDisconnected(ITavro* Sender);
    const std::string& LastAddress() const { return FLastAddress; }
    const std::string& LastPort() const { return FLastPort; }

private:
    std::string ConnectInfoFile() const;

    ZrPtr<ITavro> FTavro;
    IZrContext* FContext;
    std::string FLastAddress;
    std::string FLastPort;
};

namespace shell {

// The hookup the application object keeps: creates, configures and connects
// the object (ATavro stays null when the library gives none), and at the
// end disconnects it and saves the servers. A second finalisation does
// nothing.
class TZrTavroHookup {
public:
    void CreateTavroHookup(ZrPtr<ITavro>& ATavro, IZrContext* AContext, const TCreateTavroData& ACreate);
    void FinalizeTavroHookup(ZrPtr<ITavro>& ATavro);
    TZrTavroHelper* Helper() const { return FHelper.get(); }

private:
    // Shared so that a disconnect reported on another thread while the
    // hookup ends finds the helper alive or gone, never half freed.
    std::shared_ptr<TZrTavroHelper> FHelper;
};

}  // namespace shell
