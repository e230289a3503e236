#include "quotedata/uZrHQRequestDataImpl.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/auth/MarketRights.h"
#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "quotedata/uZrHQHKBrokerList.h"
#include "quotedata/uZrHQQuoteOBServer.h"

namespace quotedata {
namespace {

// The history type of the short-term signals, which waits for the login
// when asked while disconnected.
constexpr std::uint8_t kShortSmartType = 30;

using core::auth::TMarketRightsRow;

// Read in this order: rows of the first column, then the second, then the
// third; the shared rows (core::auth::SharedMarketRows) follow these.
const TMarketRightsRow kMarketRows[] = {
    {{"1000", "F_HKRQ"}, {2, 9}},   {{"F_SGXRQ"}, {3}},           {{"F_WH_FUTURES", "F_FUTURESRQ"}, {4}},
    {{"F_WH_CFF", "F_CFFRQ"}, {5}}, {{"F_WH_FX", "F_FXRQ"}, {6}},
};

// The period of a history request by its type; types not listed keep the
// value the record already has.
std::optional<std::uint8_t> PeriodOfHisType(std::uint8_t t) {
    switch (t) {
        case 1:
        case 15:
        case 17:
        case 19:
        case 20:
        case 21:
        case 22:
        case 27:
        case 29:
        case 40:
            return hqcalc::pt1m;
        case 3:
        case 4:
        case 11:
        case 12:
        case 33:
            return hqcalc::ptReal;
        case 10:
        case 13:
            return hqcalc::ptDetail;
        case 6:
        case 8:
        case 16:
        case 18:
        case 24:
        case 25:
        case 26:
        case 30:
        case 32:
            return hqcalc::ptDay;
        default:
            return std::nullopt;
    }
}

// A parameter as the log writes it (the variant's value as a float).
std::string NumberText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Suffix(const std::string& ACode) {
    const auto dot = ACode.find('.');
    return dot == std::string::npos ? std::string() : platform::text::asciiUpper(ACode.substr(dot));
}

// What kinds 6 to 29 send: history type, whether dated (start p1, end p2),
// whether skipped when the data is present, and the log text.
struct TKindPlan {
    std::uint8_t hisType;
    bool dated;
    bool skipWhenPresent;
    const char* log;
    bool logCode;
};

std::optional<TKindPlan> PlanOfKind(std::uint32_t AKind) {
    switch (AKind) {
        case 6:
            return TKindPlan{13, true, false, "历史逐笔委托数据请求", true};
        case 7:
            return TKindPlan{10, true, false, "历史逐笔成交数据请求", true};
        case 8:
            return TKindPlan{11, true, false, "历史买卖队列数据请求", true};
        case 9:
            return TKindPlan{12, true, false, "历史逐笔还原数据请求", true};
        case 10:
            return TKindPlan{15, false, false, "当日分钟资金流向数据请求", true};
        case 11:
            return TKindPlan{16, true, true, "历史K线资金流向数据请求", true};
        case 12:
            return TKindPlan{17, false, false, "当日分钟资金博弈数据请求", true};
        case 13:
            return TKindPlan{18, true, true, "历史K线资金博弈数据请求", true};
        case 14:
            return TKindPlan{19, false, false, "当日分钟交易单数数据请求", true};
        case 15:
            return TKindPlan{20, false, false, "当日多空交易意愿数据请求", true};
        case 16:
            return TKindPlan{25, true, true, "历史K线趋势交易数据请求", true};
        case 17:
            return TKindPlan{26, true, true, "历史K线估值数据请求", true};
        case 19:
            return TKindPlan{4, false, true, "经纪商队列的历史数据", false};
        case 20:
            return TKindPlan{24, true, true, "历史K线趋势交易的压力支撑线", true};
        case 21:
            return TKindPlan{21, false, true, "分时量比指标的历史数据", false};
        case 22:
            return TKindPlan{22, false, false, "持仓量数据请求", true};
        case 23:
            return TKindPlan{27, false, true, "买卖力道指标的历史数据", false};
        case 24:
            return TKindPlan{29, false, true, "领先指标的历史数据", false};
        case 25:
            return TKindPlan{30, false, true, "短线精灵的历史数据", false};
        case 26:
            return TKindPlan{40, false, true, "预估结算价的历史数据", false};
        case 27:
            return TKindPlan{32, false, true, "市场信心的历史数据", false};
        case 28:
            return TKindPlan{33, false, true, "期货交易信号的历史数据", false};
        case 29:
            return TKindPlan{34, false, true, "期货基差的历史数据", false};
        default:
            return std::nullopt;
    }
}

struct TMinuteCycle {
    std::int32_t cycle;
    std::uint8_t period;
    const char* text;
};

// Minute bars by cycle type; any other cycle asks for five-minute bars.
const TMinuteCycle& MinuteCycleOf(std::int32_t ACycle) {
    static const TMinuteCycle kCycles[] = {{1124, hqcalc::pt1m, "1分钟线 "},
                                           {1126, hqcalc::pt15m, "15分钟线 "},
                                           {1127, hqcalc::pt30m, "30分钟线 "},
                                           {1128, hqcalc::pt60m, "60分钟线 "},
                                           {1125, hqcalc::pt5m, "5分钟线 "}};
    for (const TMinuteCycle& c : kCycles)
        if (c.cycle == ACycle)
            return c;
    return kCycles[4];
}

}  // namespace

namespace {
core::auth::THoldsRight holdsRight(const TRightsCheck& AIsAuthorized) {
    if (!AIsAuthorized)
        return {};
    return [&AIsAuthorized](std::string_view ARight) { return AIsAuthorized(std::string(ARight)); };
}
}  // namespace

bool CheckFunctionRights(const TRightsCheck& AIsAuthorized, std::initializer_list<const char*> ARights) {
    return core::auth::HoldsAnyRight(holdsRight(AIsAuthorized), ARights);
}

std::vector<std::int32_t> MarketRightsList(const TRightsCheck& AIsAuthorized) {
    return core::auth::MarketIdsWithSharedRows(kMarketRows, holdsRight(AIsAuthorized));
}

TTavroConnectPlan PlanTavroConnection(const TRightsCheck& AIsAuthorized, const std::string& ALoginUserType,
                                      const TServerLookup& ALookup, const std::string& ADefaultServer,
                                      const std::string& ADefaultL2Server) {
    const bool level2 = core::auth::HoldsAnyRight(holdsRight(AIsAuthorized), core::auth::kLevel2Rights);
    TTavroConnectPlan plan;
    std::string poolAlias;
    if (level2) {
        plan.Alias = "TavroL2Server";
        poolAlias = "TavroL2ServerPool";
    } else {
        plan.Alias = (ALoginUserType == "5" || ALoginUserType == "6") ? "OEM_Tavro" : "Tavro";
        poolAlias = "TavroPool";
    }
    const std::optional<TServerEntry> entry = ALookup ? ALookup(plan.Alias) : std::nullopt;
    if (entry) {
        const auto colon = entry->FServerAddress.find(':');
        if (colon != std::string::npos) {
            plan.Host = entry->FServerAddress.substr(0, colon);
            plan.Port = entry->FServerAddress.substr(colon + 1);
        } else {
            plan.Host = entry->FServerAddress;
            plan.Port = std::to_string(entry->FServerPort);
        }
        if (const std::optional<TServerEntry> pool = ALookup(poolAlias))
            for (const std::string& e : platform::text::splitDelimited(pool->FServerAddress, ';', '\0'))
                if (!e.empty())
                    plan.Pool.push_back(e);
    } else {
        plan.Host = level2 ? ADefaultL2Server : ADefaultServer;
        plan.Port = "443";
    }
    plan.Markets = MarketRightsList(AIsAuthorized);
    return plan;
}

std::pair<std::string, std::string> SplitPoolEntry(const std::string& AEntry) {
    const auto colon = AEntry.find(':');
    if (colon == std::string::npos)
        return {AEntry, "80"};
    return {AEntry.substr(0, colon), AEntry.substr(colon + 1)};
}

TZrHQRequestDataImpl::TZrHQRequestDataImpl(ITavro* ATavro, IGlobalRealTimeData* AStore, TPostToMain APostToMain)
    : FTavro(ATavro), FGlobalRealTimeData(AStore), FPostToMain(std::move(APostToMain)) {
    FTavroCallBack = zrMake<TZrHQCallBack>();
    FTavroCallBack->SetGlobalRealTimeData(AStore);
    if (FTavro) {
        FTavro->SetCallBack(FTavroCallBack.get());
        FTavro->SetAutoReconnect(true);
        // The link status feeds the connection dialog whoever connects.
        FTavro->SetOnLEDChanged(LEDThunk, this);
    }
}

void TZrHQRequestDataImpl::LEDThunk(void* AData, ITavro*, std::int32_t AStatus) {
    static_cast<TZrHQRequestDataImpl*>(AData)->OnLEDChanged(AStatus);
}

void TZrHQRequestDataImpl::SetBrokerList(std::unique_ptr<TZrHKBrokerList> AList) {
    FThread.check();
    FBrokerList = std::move(AList);
}

TZrHQRequestDataImpl::~TZrHQRequestDataImpl() {
    // No login or status handler may reach a service that is going.
    WithdrawWeakHandles();
    FTavroCallBack->SetGlobalRealTimeData(nullptr);
    if (FTavro && FTavro->GetCallBack())
        FTavro->SetCallBack(nullptr);
    Disconnect();
    if (FTavro)
        FTavro->SetOnLEDChanged(nullptr, nullptr);
}

void TZrHQRequestDataImpl::Disconnect() {
    FThread.check();
    if (!FTavro)
        return;
    FTavro->SetCallBack(nullptr);
    if (FCreateTavroSelf && FTavro->GetOnLogin()) {
        FTavro->SetOnLogin(nullptr);
        FTavro->SetOnLEDChanged(nullptr, nullptr);
        FTavro->Disconnect();
    }
}

void TZrHQRequestDataImpl::ConnectSelfMade(const TTavroConnectPlan& APlan) {
    FThread.check();
    if (!FTavro)
        return;
    // The interface library calls the login handler on its dispatch thread:
    // the work is posted to the main thread, where the requests live.
    const core::WeakTarget::Handle self = WeakHandle();
    FTavro->SetOnLogin([this, self, post = FPostToMain](ITavro*) {
        if (!post)
            return;
        // The service is touched only on the main thread, once the handle
        // shows it alive.
        post([this, self] {
            if (self.get())
                HandleLogin();
        });
    });
    FTavro->SetOnLEDChanged(LEDThunk, this);
    FServerList = APlan.Pool;
    FServerIndex = 0;
    FTavro->SetServerAddress(APlan.Host);
    FTavro->SetServerPort(APlan.Port);
    FTavro->SetMarketRights(APlan.Markets);
    FTavro->SetClientType(80);
    FCreateTavroSelf = true;
    FTavro->Connect();
}

void TZrHQRequestDataImpl::OnLEDChanged(std::int32_t AStatus) {
    FThread.check();
    if (AStatus == -1 && FTavro)
        FLastError = "连接失败: " + FTavro->GetServerAddress() + ":" + FTavro->GetServerPort();
    if (AStatus != -1 || FServerList.empty() || !FTavro)
        return;
    const std::string entry = FServerList[FServerIndex];
    FServerIndex = (FServerIndex + 1) % FServerList.size();
    const auto [host, port] = SplitPoolEntry(entry);
    FTavro->SetServerAddress(host);
    FTavro->SetServerPort(port);
}

TTavroConnectionStatus TZrHQRequestDataImpl::ConnectionStatus() const {
    FThread.check();
    TTavroConnectionStatus s;
    if (!FTavro)
        return s;
    s.HasTavro = true;
    s.Connected = FTavro->IsConnected();
    s.Server = FTavro->GetServerAddress();
    if (const std::string port = FTavro->GetServerPort(); !port.empty())
        s.Server += ":" + port;
    s.Pool = FServerList;
    s.LastError = FLastError;
    return s;
}

void TZrHQRequestDataImpl::HandleLogin() {
    FThread.check();
    if (!FHasRequestShortSmart || !FHQObserver || !FTavro)
        return;
    TZrObserverInitCondition condition(1);
    condition[0].FZelmCode = "881001.ZL";
    hqcalc::TZrInitCondition item{};
    item.FDataType = kShortSmartType;
    condition[0].FInitCondition.push_back(item);
    ZrPtr<IZrObserver> observer = std::move(FHQObserver);
    FHasRequestShortSmart = false;
    observer->SetInitCondition(condition);
    FTavro->RequestInitCondition(observer.get());
}

void TZrHQRequestDataImpl::Log(const std::string& AText) {
    std::error_code ec;
    if (std::filesystem::exists(FDebugMarker, ec))
        AppLog::AppLine(AText);
}

bool TZrHQRequestDataImpl::FitsField(const std::string& AText, const char* AWhat) {
    if (platform::text::cp936Length(AText) <= kMaxCodeBytes)
        return true;
    // Cutting would name another security or sector: refuse the request.
    AppLog::AppLine(std::string(AWhat) + "过长，请求被拒绝: " + AText);
    return false;
}

void TZrHQRequestDataImpl::AddStoreItem(const std::string& ACode) {
    if (!FGlobalRealTimeData || FGlobalRealTimeData->GetRealTimeItem(ACode))
        return;
    ZrPtr<IRealTimeItem> item = FGlobalRealTimeData->CreateRealTimeItem();
    item->SetHQSecurityManager(FGlobalRealTimeData->GetHQSecurityManager().get());
    item->SetSecurityID(ACode);
    FGlobalRealTimeData->AddRealTimeItem(item.get());
}

void TZrHQRequestDataImpl::PruneStore() {
    if (FTavro && FGlobalRealTimeData)
        FGlobalRealTimeData->UpdateRealTimeDataCode(FTavro->GetWatchList());
}

std::int32_t TZrHQRequestDataImpl::Request_HisData(std::uint32_t AKind, const std::vector<double>& AParams,
                                                   std::uint32_t AMsg, std::intptr_t AHandle,
                                                   IZrHQRequestSecurity* ASec, IHQRequestWidget* AWidget) {
    FThread.check();
    if (!ASec)
        return 0;
    const std::string code = ASec->GetSecurityID();
    if (code.empty() || !FitsField(code, "代码"))
        return 0;
    FTavroCallBack->SetRequestObj(AKind, AMsg, AHandle, ASec, AWidget);
    if (!FTavro) {
        if (!std::exchange(FLoggedNoTavro, true))
            AppLog::AppLine("行情接口不可用，历史数据请求未发送");
        return 0;
    }
    const double p1 = AParams.size() > 0 ? AParams[0] : 0;
    const double p2 = AParams.size() > 1 ? AParams[1] : 0;
    const auto i1 = static_cast<std::int32_t>(p1);
    const auto i2 = static_cast<std::int32_t>(p2);
    const std::string dated = code + " 日期为" + NumberText(p1) + "到" + NumberText(p2);

    TZrQERequest req{};
    hqcalc::WriteZelmCodeField(req.FZelmCode, code);
    IZrObserver* observer = ASec->GetObServer();
    const auto post = [&](bool AFull) -> std::int32_t {
        if (!observer)
            return 0;
        if (AFull)
            if (const std::optional<std::uint8_t> period = PeriodOfHisType(req.FHisType))
                req.FPeriod = *period;
        observer->SetQERequests(req);
        const std::int32_t id = FTavro->RequestHisData(observer);
        if (AFull && req.FHisType == kShortSmartType && !FTavro->IsConnected()) {
            FHasRequestShortSmart = true;
            FHQObserver = observer;
        }
        return id;
    };
    const auto send = [&](std::uint8_t t, std::uint8_t s = 0, std::int32_t a = 0, std::int32_t b = 0) {
        req.FHisType = t;
        req.FReqStyle = s;
        req.FStart = a;
        req.FEnd = b;
        return post(true);
    };
    const auto fireNow = [&](std::uint8_t t) {
        if (AWidget)
            AWidget->StartFireDataUpdate({t}, {});
    };

    switch (AKind) {
        case 1: {
            Log("历史分钟数据请求" + code);
            const std::int32_t id = send(1);
            send(3);
            const std::string suffix = Suffix(code);
            if (suffix == ".SH" || suffix == ".SZ")
                send(11);
            if (suffix == ".HK")
                send(4);
            const std::string upper = platform::text::asciiUpper(code);
            if (upper == "000001.SH" || upper == "399001.SZ")
                send(29);
            return id;
        }
        case 2:
            Log("历史分笔数据请求" + code);
            return send(3, 2);
        case 3:
        case 4: {
            if (ASec->GetHisLocalDataNew() && ASec->GetHisLocalDataOld())
                return 0;
            const std::int32_t cycle = ASec->GetCycleType();
            std::string cycleText;
            if (AKind == 3) {
                req.FPeriod = hqcalc::ptDay;
                cycleText = cycle == 1121 ? "周线 " : cycle == 1122 ? "月线 " : cycle == 1123 ? "年线 " : "日线 ";
                Log("历史K线数据请求 " + cycleText + dated);
            } else {
                const TMinuteCycle& m = MinuteCycleOf(cycle);
                req.FPeriod = m.period;
                cycleText = m.text;
                Log("历史分钟K线数据请求 " + cycleText + dated);
            }
            req.FHisType = 2;
            req.FReqStyle = 1;
            req.FStart = i1;
            req.FEnd = i2;
            return post(false);
        }
        case 5:
            if (ASec->GetMultiMinuteStatus(i1)) {
                fireNow(7);
                return 0;
            }
            Log("历史多日分时数据请求" + code + " 日期为" + NumberText(p1));
            send(7, 0, i1);
            return 0;
        default:
            break;
    }
    const std::optional<TKindPlan> plan = PlanOfKind(AKind);
    if (!plan)
        return 0;
    if (plan->skipWhenPresent && ASec->IsNeedRequestData(AKind)) {
        fireNow(plan->hisType);
        return 0;
    }
    Log(std::string(plan->log) + (plan->dated ? dated : plan->logCode ? code : std::string()));
    if (plan->dated)
        send(plan->hisType, 0, i1, i2);
    else
        send(plan->hisType);
    return 0;
}

std::int32_t TZrHQRequestDataImpl::Request_RealData(IZrHQRequestSecurity* ASec, const std::vector<std::int32_t>& AIDs,
                                                    std::uint32_t AMsg, std::intptr_t AHandle,
                                                    IHQRequestWidget* AWidget) {
    FThread.check();
    if (!ASec)
        return 0;
    const std::string code = ASec->GetSecurityID();
    if (code.empty() || !FitsField(code, "代码"))
        return 0;
    TZrSymbolData symbol;
    symbol.FZelmCode = code;
    std::string idsText;
    for (std::int32_t id : AIDs)
        if (id <= 1000) {
            symbol.FItemArray.push_back(id);
            idsText += std::to_string(id) + ",";
        }
    FTavroCallBack->SetRequestObj(kRealTimeRequest, AMsg, AHandle, ASec, AWidget);
    if (!FTavro) {
        if (!std::exchange(FLoggedNoTavro, true))
            AppLog::AppLine("行情接口不可用，实时数据请求未发送");
        return 0;
    }
    if (IZrObserver* observer = ASec->GetObServer()) {
        observer->SetSymbol(0, symbol);
        FTavro->AttachObserver(observer);
    }
    AddStoreItem(code);
    Log("实时股票指标数据请求" + code + " 指标为" + idsText);
    return 0;
}

void TZrHQRequestDataImpl::TerminateRequest(IZrHQRequestSecurity* IHQSec) {
    FThread.check();
    if (!IHQSec)
        return;
    if (FTavroCallBack->RemoveRequestObj(IHQSec->GetGUID()) && FTavro)
        FTavro->DetachObserver(IHQSec->GetObServer());
    PruneStore();
    Log("退订实时股票指标数据" + IHQSec->GetSecurityID());
}

void TZrHQRequestDataImpl::RemoveSecObj(const std::string& aGuid) {
    FThread.check();
    FTavroCallBack->RemoveRequestObj(aGuid);
}

void TZrHQRequestDataImpl::RefreshGlobalFrame(const std::string& aGuid) { FTavroCallBack->RefreshGlobalFrame(aGuid); }

void TZrHQRequestDataImpl::Request_InitSectorData(TZrHQQuoteOBServer* aObServer, const std::string& aSectorName,
                                                  std::int32_t aSortIndex, std::int32_t aSortType) {
    FThread.check();
    if (!aObServer || !FitsField(aSectorName, "板块名称"))
        return;
    TZrObserverRankingCondition condition{};
    hqcalc::WriteZelmCodeField(condition.FSectorName, aSectorName);
    condition.FSortItemID = aSortIndex;
    condition.FSortDirection = static_cast<std::uint8_t>(aSortType);
    aObServer->SetRankingCondition(condition);
    // A new sort waits for no poll: the user clicked and waits for the list.
    if (FTavro)
        FTavro->WakeRankingPoll();
    Log("初始化板块数据请求 " + aSectorName);
}

std::int32_t TZrHQRequestDataImpl::Request_SectorData(TZrHQQuoteOBServer* aObServer,
                                                      const TZrSymbolDataDynArray& aSecList) {
    FThread.check();
    if (!aObServer || !FTavro)
        return 0;
    TZrSymbolDataDynArray list;
    for (const TZrSymbolData& s : aSecList)
        if (FitsField(s.FZelmCode, "代码"))
            list.push_back(s);
    aObServer->SetSymbolList(list);
    FTavro->AttachObserver(aObServer);
    for (const TZrSymbolData& s : list)
        AddStoreItem(s.FZelmCode);
    Log("板块报价数据请求 ");
    return 0;
}

void TZrHQRequestDataImpl::TerminateSectorRequest(TZrHQQuoteOBServer* aObServer) {
    FThread.check();
    if (!FTavro)
        return;
    FTavro->DetachObserver(aObServer);
    PruneStore();
    Log("退订板块报价请求 ");
}

void TZrHQRequestDataImpl::Request_Top8Data(IZrTop8* aTop8Data, const std::string& aSectorName) {
    FThread.check();
    if (!aTop8Data || !FTavro || !FitsField(aSectorName, "板块名称"))
        return;
    aTop8Data->SetSectorName(aSectorName);
    FTavro->RequestTop8Data(aTop8Data);
    Log("综合排名数据请求 ");
}

std::int32_t TZrHQRequestDataImpl::Request_GetStrongStocks(TZrHQQuoteOBServer* aObServer,
                                                           const std::string& ASectorName, std::int32_t aSortIndex,
                                                           std::int32_t AStartTime, std::int32_t AEndTime) {
    FThread.check();
    if (aObServer && FTavro && FitsField(ASectorName, "板块名称"))
        FTavro->RequestRangedRankList(aObServer, ASectorName, aSortIndex, AStartTime, AEndTime);
    return 0;
}

}  // namespace quotedata
