#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/contracts/ICache.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQRequestTarget.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "tavroint/include/ITavro.h"

// The main program's market-data callback: keeps the widgets' pending
// requests, writes every package's real-time values into the global store
// and tells exactly the widgets whose requests match what arrived. The
// interface library calls it on the main thread; main thread only.
namespace quotedata {

inline constexpr std::uint32_t kRealTimeRequest = 9999;

struct TReqObject;
// The notification of a request that carries no widget.
using TDataNotifyProc = std::function<void(TReqObject& AReq, const THQTypeList& ATypes, const THQIdList& AIDs)>;

// One pending request.
struct TReqObject {
    std::uint32_t dwRequestID = 0;
    ZrPtr<IZrHQRequestSecurity> ISec;
    std::uint32_t dwMsg = 0;
    std::intptr_t hNotify = 0;
    // The widget, by weak handle: one destroyed without withdrawing is
    // skipped, never called.
    core::Weak<IHQRequestWidget> pFrameObj;
    bool FHasWidget = false;
    TDataNotifyProc FCallBack;
    // Set when the request is withdrawn during a walk, so the walk skips it.
    bool FRemoved = false;
};

// The market-data user id from the host's addresses: "zelm1#" and four
// hexadecimal digits of the third and fourth parts of the first IPv4
// address that is not a loopback address; 0000 when there is none.
std::string TavroUserIDFromAddresses(const std::vector<std::string>& AAddresses);
// The host's IPv4 addresses in dotted text.
std::vector<std::string> HostIPv4Addresses();

class TZrHQCallBack final : public TZrRefCounted, public ICallBack {
public:
    using TAddressSource = std::function<std::vector<std::string>()>;
    // The application cache as it stands at each question (null: none).
    // Asked each time because the callback lives inside the cache and must
    // not hold it.
    using TCacheSource = std::function<ZrPtr<IZrCache>()>;
    // A request's handler failed; the walk goes on with the others.
    using TFailureProc = std::function<void(const std::string&)>;

    explicit TZrHQCallBack(TAddressSource AAddresses = HostIPv4Addresses);
    ~TZrHQCallBack() override;

    // ICallBack
    std::int32_t GetBondPriceType() override { return 0; }
    std::string GetMember(const std::string& SectorName, std::int32_t Index) override;
    std::int32_t GetMemberTotal(const std::string& SectorName) override;
    std::string GetTavroUserID() override;
    bool IsModified(const std::string& SectorName) override;
    bool IsReadOnly(const std::string& SectorName) override;
    void ResetAllUserSector() override {}
    void SaveTavroData(const TZrTavroData& TavroData) override;
    void SaveRawData(const std::vector<std::uint8_t>&) override {}
    void SetIsModified(const std::string&, bool) override {}
    void Notify(IZrObserver*, const TZrSymbolDataDynArray&) override {}
    void NotifyNewData(IZrObserver*, const TZrSymbolDataDynArray&) override {}
    void NotifyHisData(IZrObserver*, const THistoryDescDynArray&) override {}
    void NotifyReqResponse(std::int32_t AErrCode, std::uint32_t AReqID) override;

    // Registers a pending request; true, registering nothing, when the same
    // kind, code, widget and data object is already pending; false when it
    // was registered or the security has no code.
    bool SetRequestObj(std::uint32_t AKind, std::uint32_t AMsg, std::intptr_t AHandle, IZrHQRequestSecurity* ASec,
                       IHQRequestWidget* AWidget);
    // Registers a request without a widget, told through the procedure.
    void SetRequestProc(std::uint32_t AKind, IZrHQRequestSecurity* ASec, TDataNotifyProc AProc);
    // Withdraws every pending request of the data object; true when any was.
    bool RemoveRequestObj(const std::string& aGuid);
    void RefreshGlobalFrame(const std::string& aGuid);
    void SetGlobalRealTimeData(IGlobalRealTimeData* Value) { FGlobalRealTimeData = Value; }
    // Sector members come from the cache's sectors, its related-symbol
    // service ("IRelatedSymbol") and recommended stocks ("IRecommendStockMgr").
    void SetCacheSource(TCacheSource ASource) { FCacheSource = std::move(ASource); }
    void SetFailureProc(TFailureProc AProc) { FFailureProc = std::move(AProc); }
    void DoDataNotify(TReqObject& LObj, const THQTypeList& ATypes, const THQIdList& AIDs);

    std::size_t PendingCount() const { return FSecList.size(); }

private:
    using TReqList = std::vector<std::shared_ptr<TReqObject>>;
    // A walk goes over a copy: a handler may register or withdraw requests.
    TReqList Snapshot() const { return FSecList; }
    static bool CodeIs(const TReqObject& AReq, const std::string& ACode);
    void NotifyHisAnswer(const hqcalc::TTavroHisData& AHis, const TZrTavroData& APackage);
    void ReportFailure(const std::string& AText);
    ZrPtr<IZrCache> Cache() const { return FCacheSource ? FCacheSource() : nullptr; }

    TReqList FSecList;
    std::vector<std::string> FIPList;
    bool FIPListFilled = false;
    TAddressSource FAddressSource;
    TCacheSource FCacheSource;
    TFailureProc FFailureProc;
    ZrPtr<IGlobalRealTimeData> FGlobalRealTimeData;
    platform::ThreadAffinity FThread;
};

}  // namespace quotedata
