#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contracts/ZrWeakHandle.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQRequestTarget.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQCallBack.h"
#include "tavroint/include/ITavro.h"

// The quote request service: the one object through which pages and widgets
// ask for market data. It turns each request into the records and calls of
// the market-data interface object, registers the pending request with the
// callback so the answer reaches the widget that asked, and keeps the global
// real-time store in step with the subscriptions. Main thread only; the
// interface library's login handler is posted over to it.
namespace quotedata {

class TZrHQQuoteOBServer;
class TZrHKBrokerList;

// A server of the session's list.
struct TServerEntry {
    std::string FServerAddress;
    std::int32_t FServerPort = 0;
};
using TServerLookup = std::function<std::optional<TServerEntry>(const std::string& AAlias)>;
// Whether the user holds one function right ("F_HKRQ", "4001").
using TRightsCheck = std::function<bool(const std::string& ARight)>;

// True at the first of the rights the user holds; false for none.
bool CheckFunctionRights(const TRightsCheck& AIsAuthorized, std::initializer_list<const char*> ARights);
// The market ids the user may receive: 1, then the ids of every market whose
// rights the user holds, in the fixed order.
std::vector<std::int32_t> MarketRightsList(const TRightsCheck& AIsAuthorized);

// Where a self-made connection goes.
struct TTavroConnectPlan {
    std::string Alias;
    std::string Host;
    std::string Port;
    std::vector<std::string> Pool;  // host:port or host alone
    std::vector<std::int32_t> Markets;
};
// ALoginUserType: the product-line user's login type, empty without one.
TTavroConnectPlan PlanTavroConnection(const TRightsCheck& AIsAuthorized, const std::string& ALoginUserType,
                                      const TServerLookup& ALookup, const std::string& ADefaultServer,
                                      const std::string& ADefaultL2Server);
// A pool entry split at its first colon; without one the port is "80".
std::pair<std::string, std::string> SplitPoolEntry(const std::string& AEntry);

// What the connection dialog shows of the market-data link.
struct TTavroConnectionStatus {
    bool HasTavro = false;
    bool Connected = false;
    std::string Server;  // address:port in use
    // The servers a self-made connection moves through ("host:port").
    std::vector<std::string> Pool;
    // The last failed attempt ("连接失败: host:port"); empty when none failed.
    std::string LastError;
};

class TZrHQRequestDataImpl final : public TZrRefCounted, public virtual core::WeakTarget {
public:
    // Posts a callable to the main loop (any thread may call it).
    using TPostToMain = std::function<void(std::function<void()>)>;
    // Codes and sector names go into 30-byte fields with a terminating zero.
    static constexpr std::size_t kMaxCodeBytes = 29;

    // ATavro may be null: requests then do nothing and return 0.
    TZrHQRequestDataImpl(ITavro* ATavro, IGlobalRealTimeData* AStore, TPostToMain APostToMain);
    ~TZrHQRequestDataImpl() override;

    std::int32_t Request_HisData(std::uint32_t AKind, const std::vector<double>& AParams, std::uint32_t AMsg,
                                 std::intptr_t AHandle, IZrHQRequestSecurity* ASec, IHQRequestWidget* AWidget);
    std::int32_t Request_RealData(IZrHQRequestSecurity* ASec, const std::vector<std::int32_t>& AIDs, std::uint32_t AMsg,
                                  std::intptr_t AHandle, IHQRequestWidget* AWidget);
    void TerminateRequest(IZrHQRequestSecurity* IHQSec);
    void RemoveSecObj(const std::string& aGuid);
    IGlobalRealTimeData* GetGlobalRealTimedata() { return FGlobalRealTimeData.get(); }
    void Request_InitSectorData(TZrHQQuoteOBServer* aObServer, const std::string& aSectorName, std::int32_t aSortIndex,
                                std::int32_t aSortType);
    std::int32_t Request_SectorData(TZrHQQuoteOBServer* aObServer, const TZrSymbolDataDynArray& aSecList);
    void TerminateSectorRequest(TZrHQQuoteOBServer* aObServer);
    void Request_Top8Data(IZrTop8* aTop8Data, const std::string& aSectorName);
    // The strong stocks of a sector; they arrive through the observer.
    std::int32_t Request_GetStrongStocks(TZrHQQuoteOBServer* aObServer, const std::string& ASectorName,
                                         std::int32_t aSortIndex, std::int32_t AStartTime, std::int32_t AEndTime);
    void RefreshGlobalFrame(const std::string& aGuid);
    ITavro* GetTavro() { return FTavro.get(); }
    void Disconnect();

    // Connects the interface object as the service's own connection: hooks
    // the login and link-status handlers, applies the plan and connects.
    void ConnectSelfMade(const TTavroConnectPlan& APlan);
    // Link status from the interface library (main thread): -1 moves to the
    // pool's next server.
    void OnLEDChanged(std::int32_t AStatus);
    TTavroConnectionStatus ConnectionStatus() const;

    TZrHQCallBack* CallBack() { return FTavroCallBack.get(); }
    // The marker file whose presence turns the request log on.
    void SetDebugMarker(std::filesystem::path APath) { FDebugMarker = std::move(APath); }
    void SetUserConfigPath(const std::string& Value) { FUserConfigPath = Value + "TavroPropertyConfig.txt"; }
    // The Hong Kong broker list the broker widgets name brokers from; null
    // until one is handed in.
    void SetBrokerList(std::unique_ptr<TZrHKBrokerList> AList);
    const TZrHKBrokerList* BrokerList() const { return FBrokerList.get(); }

private:
    void HandleLogin();
    static void LEDThunk(void* AData, ITavro* ASender, std::int32_t AStatus);
    void Log(const std::string& AText);
    // False, with a log line, for a code or name that does not fit its field.
    bool FitsField(const std::string& AText, const char* AWhat);
    void AddStoreItem(const std::string& ACode);
    void PruneStore();

    ZrPtr<ITavro> FTavro;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    ZrPtr<TZrHQCallBack> FTavroCallBack;
    TPostToMain FPostToMain;
    std::vector<std::string> FServerList;
    std::size_t FServerIndex = 0;
    std::string FLastError;
    std::string FUserConfigPath;
    bool FHasRequestShortSmart = false;
    ZrPtr<IZrObserver> FHQObserver;
    bool FCreateTavroSelf = false;
    bool FLoggedNoTavro = false;
    std::filesystem::path FDebugMarker = "HQDEBUG";
    std::unique_ptr<TZrHKBrokerList> FBrokerList;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
