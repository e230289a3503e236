/*
 * Keeps the data of one security in two halves, K-line history and real-time quotes, and pools
 * such objects by code. Setting a code drives the rest: the change handler runs, the facts are
 * looked up, both halves move to the code, data is cloned from a pooled object with the same code,
 * and the session table is rebuilt. Packets then reach both halves through SetData. The pool
 * stores bare pointers in two maps, one for each kind of object, and depends on the change and
 * destroy handlers to keep its lists in step with the objects.
 */
#include "quotedata/uZrHQSecurity.h"

#include "core/datetime/ServerClock.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/TradingPeriods.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrGlobalRealTimeData.h"
#include "quotedata/uZrHQCycleData.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotedata/uZrHQSecOBServer.h"
#include "quotedata/uZrHQSecurityNew.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace quotedata {

namespace {

// Changes only ASCII a to z, whatever the locale: "600000.sh" becomes "600000.SH".
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

std::string NewGuid() {
    std::random_device rd;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& x : b)
        x = static_cast<unsigned char>(byte(rd));
    // The high four bits become 4 and the rest stay random: 0xAB turns into 0x4B. The next line
    // sets the top two bits of its byte to binary 10, so 0xFF turns into 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // The text takes 38 characters with its braces and hyphens, plus the terminating zero.
    char text[40];
    std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace

TZrHQBaseSecurity::TZrHQBaseSecurity(IQuoteClock* AClock, const TCycleDataServices& AServices)
    : FGuid(NewGuid()),
      FHQCD(std::make_unique<TZrHQCycleDataImpl>(AServices.DataDir, AServices.Engine, AServices.Params,
                                                 AServices.QuoteItemCount)),
      FHQRDStock(std::make_unique<TZrHQRealDataImpl>()),
      FObServer(zrMake<TZrHQSecObServer>()),
      FClock(AClock) {
    FAxis.BeforeOpen = hqcalc::TBeforeOpen::Nearer;
    // The callbacks set here capture this object, so it must stay at one address for as long as
    // the halves can call them.
    FHQCD->Calc().SetGetLastDateBefProc([this](std::int32_t n) { return GetLatestDateBef(n); });
    // Minute bars share a slot by this object's sessions; one-minute bars
    // take the minute itself.
    FHQCD->Calc().SetIsInSameTime([this](double AFirst, double ASecond, std::int32_t AStep, bool AOneMinute) {
        return IsInSameTime(AFirst, ASecond, AStep, stByFixedStep, AOneMinute ? 1 : 0);
    });
    FHQRDStock->SetMinuteMomentProc([this](double t) { return MinuteIndex(t); });
    FHQRDStock->SetGetLastDateBefProc([this](std::int32_t n) { return GetLatestDateBef(n); });
    FHQRDStock->SetMarketNowProc([this] { return MarketNow(); });
}

// Tries the world clock for this code first, then the quote clock, then the system time converted
// to server time. A quote clock reading of 0 counts as no time and falls through to the system.
double TZrHQBaseSecurity::MarketNow() const {
    TDateTime now = 0;
    if (FWorldClock && !FSecurityID.empty() && FWorldClock->ZelmCodeNow(FSecurityID, now))
        return now;
    now = FClock ? FClock->Now() : 0;
    if (now == 0) {
        using namespace std::chrono;
        now = core::ServerDateTime(time_point_cast<seconds>(system_clock::now()));
    }
    return now;
}

TZrHQBaseSecurity::~TZrHQBaseSecurity() {
    // The interface library must not keep calling an observer whose object
    // is gone. The object holds its observer's reference, so it cannot have
    // been released already; the pool is always told.
    if (!FSecurityID.empty() && FHQRequestData)
        if (ITavro* tavro = FHQRequestData->GetTavro()) {
            tavro->DetachObserver(FObServer.get());
            FHQRequestData->RemoveSecObj(FGuid);
        }
    // A handler such as THQDataPool::OnDestroy reads the code from the sender to find its list, so
    // it must run here, before the members are destroyed.
    if (FOnDestroy)
        FOnDestroy(this);
}

void TZrHQBaseSecurity::SetHQRequestData(TZrHQRequestDataImpl* AValue) { FHQRequestData = AValue; }

void TZrHQBaseSecurity::SetWorldClock(IZrWorldClock* AValue) { FWorldClock = AValue; }

void TZrHQBaseSecurity::SetFunctionRightProc(std::function<bool(const std::string&)> AProc) {
    // This half gets a copy and the next one the moved original, so the two calls cannot change
    // places.
    FHQRDStock->SetFunctionRightProc(AProc);
    FHQCD->SetRightProc(std::move(AProc));
}

IZrObserver* TZrHQBaseSecurity::GetObServer() const { return FObServer.get(); }

void TZrHQBaseSecurity::SetGlobalRealTimeData(IGlobalRealTimeData* AValue) {
    FGlobalRealTimeData = AValue;
    FHQRDStock->SetGlobalRealTimeData(AValue);
    FHQCD->SetGlobalRealTimeData(AValue);
}

ZrPtr<IRealTimeItem> TZrHQBaseSecurity::GetHQGlobalRealTimeItem() {
    // The cached item serves only while it is valid and still belongs to the current code. After a
    // code change, or after an empty answer, the store is asked again.
    if (FHQGlobalRealTimeItem && FHQGlobalRealTimeItem->GetSecurityID() == FSecurityID &&
        FHQGlobalRealTimeItem->IsValid())
        return FHQGlobalRealTimeItem;
    FHQGlobalRealTimeItem = FGlobalRealTimeData ? FGlobalRealTimeData->GetRealTimeItem(FSecurityID) : nullptr;
    return FHQGlobalRealTimeItem;
}

void TZrHQBaseSecurity::SetData(const hqcalc::TZrTavroData& ATavroData, std::uint32_t ADataType) {
    FThread.check();
    FHQCD->SetData(ATavroData, static_cast<std::int32_t>(ADataType));
    FHQRDStock->SetData(ATavroData, ADataType);
}

void TZrHQBaseSecurity::SetHQSecurityManager(IZrHQSecurityManager* AValue) {
    FHQSecurityManager = AValue;
    FHQRDStock->SetHQSecurityManager(AValue);
    FHQCD->SetHQSecurityManager(AValue);
}

void TZrHQBaseSecurity::SetRefreshGlobalFrame(std::function<void(const std::string&)> AProc) {
    // The code is tested when the refresh fires, not when the handler is set, so an object without
    // a code stays silent. The GUID passed on is the same one the destructor gives to
    // RemoveSecObj.
    FHQRDStock->SetOnRefreshGlobalFrame([this, AProc = std::move(AProc)](bool) {
        if (!FSecurityID.empty() && AProc)
            AProc(FGuid);
    });
}

void TZrHQBaseSecurity::SetSecurityID(const std::string& AValue) {
    FThread.check();
    // A change of letter case alone is no change: nothing is reloaded and no handler runs.
    if (Upper(AValue) == FSecurityID)
        return;
    const std::string old = FSecurityID;
    FSecurityID = Upper(AValue);
    // The new code is already in place here because THQDataPool::AddData refuses an object whose
    // code differs from the list's. Name, type and exchange still belong to the old code while the
    // handler runs.
    if (FOnChangeCode)
        FOnChangeCode(this, old, AValue);
    // The code serves as the name when there is no security info or its name is empty.
    FSecurityName = FSecurityID;
    ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager ? FHQSecurityManager->GetSecurityInfo(FSecurityID) : nullptr;
    if (info) {
        FStockType = info->GetHQTypeID();
        FStockTypeStr = info->GetStockType();
        FExchange = info->GetExchange();
        const std::string name = info->GetStockName();
        if (!name.empty())
            FSecurityName = name;
    }
    FHQRDStock->SetSecurityID(AValue);
    FHQRDStock->SetStockType(static_cast<std::uint32_t>(FStockType));
    // Another code empties the K-line half; its facts come from the map.
    FHQCD->SetSecurityID(FSecurityID);
    // Emptying has to come before the cloning below, which would otherwise be thrown away.
    FHQRDStock->FreeResources();
    if (FDataPool)
        if (TZrHQBaseSecurity* other = FDataPool->GetData(FSecurityID); other && other != this) {
            other->Clone(*this);
            FBeClonedData = true;
        }
    // Clone carries no session table, so the sessions are set here whether or not data was copied.
    if (info)
        SetMarketTimeSep(info->GetMarketTimeSep());
}

// Copies the code and the two data halves only. The target's code is written directly, so its
// change handler does not run; name, type, exchange and sessions remain the caller's business.
void TZrHQBaseSecurity::Clone(TZrHQBaseSecurity& t) const {
    t.FSecurityID = FSecurityID;
    FHQCD->Clone(*t.FHQCD);
    FHQRDStock->Clone(*t.FHQRDStock);
}

void TZrHQBaseSecurity::SetMarketTimeSep(const hqcalc::TArrayMarketTimeSep& AValue) {
    FMarketTimeSep = AValue;
    // Both tables are emptied first, so a conversion that throws cannot leave the previous code's
    // sessions behind.
    FAxis.Bounds.clear();
    FMarketTimeSepMinute.clear();
    try {
        hqcalc::TArrayDateTime bounds = hqcalc::MarketTimeSepToDateTimes(AValue);
        FAxis.Bounds.assign(bounds.begin(), bounds.end());
        FMarketTimeSepMinute = hqcalc::TimeStampsToMinuteOffsets(hqcalc::DateTimesToTimeStamps(bounds));
    } catch (const std::invalid_argument&) {
        FAxis.Bounds.clear();  // a table with a bad bound gives no axis
    }
    FAxis.FullDay = hqcalc::IsFullDayTrade(AValue);
    FAxis.CrossDay = hqcalc::IsCrossDayTrade(AValue);
}

std::int32_t TZrHQBaseSecurity::MinuteIndex(double ADateTime) const {
    return hqcalc::SessionMinuteIndex(FAxis, ADateTime);
}

// Session bounds come in pairs, so an empty or odd table yields slot 0, as does any rounding other
// than stByFixedStep. Otherwise the session minute is mapped to a slot of AStep.
std::int32_t TZrHQBaseSecurity::TimeSlot(double ADateTime, std::int32_t AStep, TSlotRoundType ARound,
                                         std::int32_t AOption) const {
    if (FAxis.Bounds.empty() || FAxis.Bounds.size() % 2 != 0)
        return 0;
    const std::int32_t m = MinuteIndex(ADateTime);
    if (ARound != stByFixedStep)
        return 0;
    return hqcalc::MinuteTimeSlot(m, FMarketTimeSepMinute, AStep, AOption);
}

bool TZrHQBaseSecurity::IsInSameTime(double AFirst, double ASecond, std::int32_t AStep, TSlotRoundType ARound,
                                     std::int32_t AOption) const {
    // Equal times match without computing a slot. While there is no session table both slots are
    // 0, so any two times count as the same.
    return AFirst == ASecond || TimeSlot(AFirst, AStep, ARound, AOption) == TimeSlot(ASecond, AStep, ARound, AOption);
}

std::int32_t TZrHQBaseSecurity::GetLatestDateBef(std::int32_t ABeforedays) const {
    // With a trade-date source set, the two mainland exchanges use it. Other markets, and these
    // without it, count plain weekdays, so public holidays are counted as trading days.
    if ((FExchange == ".SH" || FExchange == ".SZ") && FTradeDate)
        return FTradeDate(ABeforedays);
    // Weekdays back from the market's now.
    double day = std::floor(MarketNow());
    // Only weekdays use up the count. From day 45005, a Monday (remainder 2), one day back passes
    // 45004 (1) and 45003 (0) and stops at 45002, the Friday. A count of 0 returns the market's
    // current date, even on a weekend.
    for (std::int32_t n = ABeforedays; n > 0;) {
        day -= 1;
        const auto dow = static_cast<std::int64_t>(day) % 7;  // 0 Saturday, 1 Sunday
        if (dow != 0 && dow != 1)
            --n;
    }
    return hqcalc::DateTimeToDateInt(day);
}

// The object must already carry the code it is filed under. The check comes before the map is
// touched, so a refused object leaves no empty list behind. The pool does not own the object,
// which has to be removed before it dies.
bool THQDataPool::AddData(const std::string& ACode, TZrHQBaseSecurity* AData) {
    FThread.check();
    if (!AData)
        return false;
    const std::string code = Upper(ACode);
    if (AData->GetSecurityID() != code) {
        if (FMessageBox)
            FMessageBox->ShowMessageBox("数据对象的代码与设置进数据池的代码不一致", "", TMsgIcon::None,
                                        TMsgButtons::Ok);
        return false;
    }
    auto& list = m_dicDataPool[code];
    // Adding an object twice keeps a single entry, so one removal is enough.
    if (std::find(list.begin(), list.end(), AData) == list.end())
        list.push_back(AData);
    return true;
}

void THQDataPool::RemoveDataObject(const std::string& ACode, TZrHQBaseSecurity* AData) {
    FThread.check();
    auto it = m_dicDataPool.find(Upper(ACode));
    if (it == m_dicDataPool.end())
        return;
    auto pos = std::find(it->second.begin(), it->second.end(), AData);
    if (pos != it->second.end())
        it->second.erase(pos);
    // Dropping the emptied list ends the life of any pointer GetDataList gave out for this code.
    if (it->second.empty())
        m_dicDataPool.erase(it);
}

void THQDataPool::ChangeCodeDataObject(const std::string& AOld, const std::string& ANew, TZrHQBaseSecurity* AData) {
    // If the object does not yet carry ANew, the add is refused after this removal and the object
    // is left out of the pool.
    RemoveDataObject(AOld, AData);
    AddData(ANew, AData);
}

// Looks the code up as given, without changing case as GetData does, so it has to be in upper case
// already. The list still belongs to the pool, and adding or removing objects changes it under the
// caller.
const std::vector<TZrHQBaseSecurity*>* THQDataPool::GetDataList(const std::string& ACode) const {
    auto it = m_dicDataPool.find(ACode);
    return it == m_dicDataPool.end() ? nullptr : &it->second;
}

TZrHQBaseSecurity* THQDataPool::GetData(const std::string& ACode) const {
    auto it = m_dicDataPool.find(Upper(ACode));
    // The front entry is the one that has been listed longest under the code.
    return it == m_dicDataPool.end() || it->second.empty() ? nullptr : it->second.front();
}

void THQDataPool::OnChangeCode(TZrHQBaseSecurity* ASender, const std::string& AOld, const std::string& ANew) {
    const std::string oldCode = Upper(AOld), newCode = Upper(ANew);
    if (oldCode == newCode)
        return;
    // An empty old code means the object was not listed yet, and an empty new one means it only
    // leaves: "" to "600000.sh" is just an add.
    if (!oldCode.empty())
        RemoveDataObject(oldCode, ASender);
    if (!newCode.empty())
        AddData(newCode, ASender);
}

void THQDataPool::OnDestroy(TZrHQBaseSecurity* ASender) {
    // Objects without a code are in no list, so there is nothing to look for.
    if (!ASender->GetSecurityID().empty())
        RemoveDataObject(ASender->GetSecurityID(), ASender);
}

THQDataPool::~THQDataPool() = default;

namespace {

// A pool's list of one code: adds once, removes the first occurrence, drops
// an emptied list.
template <class T>
bool AddTo(std::map<std::string, std::vector<T*>>& APool, const std::string& ACode, T* AData) {
    auto& list = APool[ACode];
    if (std::find(list.begin(), list.end(), AData) == list.end())
        list.push_back(AData);
    return true;
}

template <class T>
void RemoveFrom(std::map<std::string, std::vector<T*>>& APool, const std::string& ACode, T* AData) {
    auto it = APool.find(ACode);
    if (it == APool.end())
        return;
    auto pos = std::find(it->second.begin(), it->second.end(), AData);
    if (pos != it->second.end())
        it->second.erase(pos);
    if (it->second.empty())
        APool.erase(it);
}

}  // namespace

bool THQDataPool::AddDataNew(const std::string& ACode, TZrHQNewSecurity* AData) {
    FThread.check();
    if (!AData)
        return false;
    const std::string code = Upper(ACode);
    // Unlike AddData, this also raises the object's own code to upper case, so a difference in
    // case does not cause a refusal.
    if (Upper(AData->GetSecurityID()) != code) {
        if (FMessageBox)
            FMessageBox->ShowMessageBox("数据对象的代码与设置进数据池的代码不一致", "", TMsgIcon::None,
                                        TMsgButtons::Ok);
        return false;
    }
    return AddTo(m_dicDataNew, code, AData);
}

void THQDataPool::RemoveDataObjectNew(const std::string& ACode, TZrHQNewSecurity* AData) {
    FThread.check();
    RemoveFrom(m_dicDataNew, Upper(ACode), AData);
}

void THQDataPool::ChangeCodeDataObjectNew(const std::string& AOld, const std::string& ANew, TZrHQNewSecurity* AData) {
    RemoveDataObjectNew(AOld, AData);
    AddDataNew(ANew, AData);
}

// Takes an upper-case code, like GetDataList, and returns null when nothing is listed.
const std::vector<TZrHQNewSecurity*>* THQDataPool::GetDataListNew(const std::string& ACode) const {
    auto it = m_dicDataNew.find(ACode);
    return it == m_dicDataNew.end() ? nullptr : &it->second;
}

TZrHQNewSecurity* THQDataPool::GetDataNew(const std::string& ACode) const {
    auto it = m_dicDataNew.find(Upper(ACode));
    return it == m_dicDataNew.end() || it->second.empty() ? nullptr : it->second.front();
}

void THQDataPool::OnChangeCodeNew(TZrHQNewSecurity* ASender, const std::string& AOld, const std::string& ANew) {
    const std::string oldCode = Upper(AOld), newCode = Upper(ANew);
    if (oldCode == newCode)
        return;
    if (!oldCode.empty())
        RemoveDataObjectNew(oldCode, ASender);
    if (!newCode.empty())
        AddDataNew(newCode, ASender);
}

void THQDataPool::OnDestroyNew(TZrHQNewSecurity* ASender) {
    if (!ASender->GetSecurityID().empty())
        RemoveDataObjectNew(ASender->GetSecurityID(), ASender);
}

// Returns null when there is no factory or the factory yields nothing. A new object is wired but
// not yet listed; it enters the pool when its change handler reports a first code.
ZrPtr<TZrHQNewSecurity> THQDataPool::CreateDataObjectNew() {
    FThread.check();
    ZrPtr<TZrHQNewSecurity> data = FNewFactory ? FNewFactory() : nullptr;
    if (data)
        WireDataObjectNew(*data);
    return data;
}

void THQDataPool::WireDataObjectNew(TZrHQNewSecurity& AData) {
    TZrHQNewSecurity* data = &AData;
    const TServices& s = FServices;
    data->SetGlobalRealTimeData(s.GlobalRealTimeData);
    data->SetHQRequestData(s.RequestData);
    data->SetHQSecurityManager(s.SecurityManager);
    data->SetWorldClock(s.WorldClock);
    data->SetClock(s.Clock);
    data->SetMessageBox(s.MessageBox);
    // These three callbacks are passed on only when set, so an empty one does not overwrite what
    // the object already has.
    if (s.TradeDate)
        data->SetTradeDate(s.TradeDate);
    if (s.SecurityInfo)
        data->SetSecurityInfoManager(s.SecurityInfo);
    if (s.RightsCheck)
        data->SetRightsCheck(s.RightsCheck);
    // The handlers hold the pool weakly, since an object may outlive it. Once FSelf's target is
    // gone the lock fails, and a late code change or destruction does nothing here.
    std::weak_ptr<THQDataPool*> pool = FSelf;
    data->SetOnChangeCode([pool](TZrHQNewSecurity* ASender, const std::string& AOld, const std::string& ANew) {
        if (auto p = pool.lock())
            (*p)->OnChangeCodeNew(ASender, AOld, ANew);
    });
    data->SetOnDestroy([pool](TZrHQNewSecurity* ASender) {
        if (auto p = pool.lock())
            (*p)->OnDestroyNew(ASender);
    });
    data->SetDataPool(this);
}

}  // namespace quotedata
