#include "quotedata/uZrHQRealDataImpl.h"

#include "hqcalc/LocalQuoteFiles.h"
#include "hqcalc/PackageValues.h"
#include "hqcalc/QuoteValues.h"
#include "hqcalc/RealTimeRules.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotedata/uZrGlobalRealTimeData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace quotedata {

using namespace hqcalc;

namespace {

std::string RealDataImplUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

// hhmmss as a time of day; 0 for a value that is no time.
double TimeOfHHMMSS(std::int32_t t) {
    if (t < 0 || t > 235959)
        return 0;
    return ((t / 10000) * 3600 + (t / 100 % 100) * 60 + t % 100) / 86400.0;
}

// A date-time's time of day as hhmmss (rounded to the second).
std::int32_t HHMMSSOf(double dt) {
    const double f = dt - std::floor(dt);
    const auto s = static_cast<std::int32_t>(std::llround(f * 86400)) % 86400;
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

double DateOf(std::int32_t yyyymmdd) {
    try {
        return DateIntToDateTime(yyyymmdd);
    } catch (const std::invalid_argument&) {
        return 0;  // not a date: as if none were given
    }
}

// yyyymmdd of a quote's date-time; 0 when it has no date part.
std::int32_t QuoteDate(double dt) { return std::floor(dt) > 0 ? DateTimeToDateInt(dt) : 0; }

bool IsMinuteSeriesField(std::int32_t id) {
    return id == 76 || id == 188 || id == 209 || id == 214 || id == 215 || id == 340 || id == 341 || id == 349 ||
           (id >= 359 && id <= 370) || id == 388;
}

}  // namespace

TZrHQRealDataImpl::TZrHQRealDataImpl()
    : FRealTimeQuoteData(kValueSlots, 0.0), FPriceLevelList(kPriceLevels, TDoubleDynArray(2, 0.0)) {
    FRealTimeQuoteList.SetGlobalValueProc([this](const std::string& n) { return StoreValue(n.c_str()); });
}

TZrHQRealDataImpl::~TZrHQRealDataImpl() {
    if (!FSecurityID.empty()) {
        try {
            SaveHistoryMinuteData();
        } catch (const std::exception&) {
            // a file that cannot be written on the way out loses only a cache
        }
    }
}

void TZrHQRealDataImpl::SetGlobalRealTimeData(IGlobalRealTimeData* AStore) { FGlobalRealTimeData = AStore; }
void TZrHQRealDataImpl::SetHQSecurityManager(IZrHQSecurityManager* AManager) { FHQSecurityManager = AManager; }

void TZrHQRealDataImpl::SetMinuteMomentProc(TMinuteMomentProc AProc) {
    FMinuteMomentProc = AProc;
    FRealTimeQuoteList.SetMinuteMomentProc(std::move(AProc));
}

void TZrHQRealDataImpl::SetFunctionRightProc(TFunctionRightProc AProc) {
    FFunctionRight = AProc;
    FRealTimeQuoteList.SetFunctionRightProc(std::move(AProc));
}

ZrPtr<IRealTimeItem> TZrHQRealDataImpl::StoreItem() const {
    if (!FGlobalRealTimeData || FSecurityID.empty())
        return nullptr;
    return FGlobalRealTimeData->GetRealTimeItem(FSecurityID);
}

double TZrHQRealDataImpl::StoreValue(const char* AName) const {
    ZrPtr<IRealTimeItem> item = StoreItem();
    if (!item || item->IsNullByName(AName))
        return 0;
    return item->GetDoubleDataByName(AName);
}

void TZrHQRealDataImpl::SetValue(std::int32_t id, double v) {
    if (id >= 0 && id < kValueSlots)
        FRealTimeQuoteData[static_cast<std::size_t>(id)] = v;
}

double TZrHQRealDataImpl::Value(std::int32_t id) const {
    return id >= 0 && id < kValueSlots ? FRealTimeQuoteData[static_cast<std::size_t>(id)] : 0.0;
}

// --- brokers -----------------------------------------------------------------

std::int32_t TZrHQRealDataImpl::GetBrokerCount(char t) const {
    if (t == '9')
        return static_cast<std::int32_t>(FBrokers.Ask.size());
    if (t == ':')
        return static_cast<std::int32_t>(FBrokers.Bid.size());
    return 0;
}

std::int32_t TZrHQRealDataImpl::GetBrokerListCount(char t, std::int32_t level) const {
    const TArrayArrayDouble* q = t == '9' ? &FBrokers.Ask : t == ':' ? &FBrokers.Bid : nullptr;
    if (!q || level < 0 || static_cast<std::size_t>(level) >= q->size())
        return 0;
    return static_cast<std::int32_t>((*q)[static_cast<std::size_t>(level)].size());
}

std::string TZrHQRealDataImpl::GetBrokerName(char t, std::int32_t level, std::int32_t pos) const {
    const TArrayArrayDouble* q = t == '9' ? &FBrokers.Ask : t == ':' ? &FBrokers.Bid : nullptr;
    if (!q || level < 0 || static_cast<std::size_t>(level) >= q->size() || pos < 0 ||
        static_cast<std::size_t>(pos) >= (*q)[static_cast<std::size_t>(level)].size())
        return {};
    return std::to_string(static_cast<long long>((*q)[static_cast<std::size_t>(level)][static_cast<std::size_t>(pos)]));
}

double TZrHQRealDataImpl::GetBrokerListPrice(char t, std::int32_t level) const {
    if (t == '9')
        return FLowAsk + level * FBrokerStep;
    if (t == ':')
        return FHighBid - level * FBrokerStep;
    return 0;
}

// --- quotes ------------------------------------------------------------------

void TZrHQRealDataImpl::ProcessPrevClose(TZrRealTimeQuote& q, double v) const {
    (IsFutures() ? q.FuPrevClose : q.PrevClose) = v;
}

bool TZrHQRealDataImpl::SetQuoteRecordField(TZrRealTimeQuote& q, std::int32_t id, double v) const {
    switch (id) {
        case 4:
            ProcessPrevClose(q, v);
            return true;
        case 5:
            q.TodayOpen = v;
            return true;
        case 6:
            q.TodayHigh = v;
            return true;
        case 7:
            q.TodayLow = v;
            return true;
        case 8:
            q.Volume = v;
            return true;
        case 9:
            q.LastAmount = v;
            return true;
        case 10:
            q.LastVolume = v;
            return true;
        case 56:
            q.Flag = RoundToInt(v);
            return true;
        case 59:
            q.Amount = v;
            return true;
        case 79:
            q.avgprice = v;
            return true;
        default:
            return false;
    }
}

void TZrHQRealDataImpl::FixImportantData(TZrRealTimeQuote& q) {
    const auto fill = [&](double& AField, const char* AName) {
        if (AField == 0)
            AField = StoreValue(AName);
    };
    if (IsFutures()) {
        fill(q.PrevClose, "PrevSettle");
        fill(q.FuPrevClose, "PrevClose");
    } else {
        fill(q.PrevClose, "PrevClose");
    }
    fill(q.TodayOpen, "TodayOpen");
    fill(q.TodayHigh, "TodayHigh");
    fill(q.TodayLow, "TodayLow");
    if (q.TradeDateTime == 0)
        q.TradeDateTime = EncodeQuoteDateTime(StoreValue("TradeTime"), StoreValue("TradeDate"));
    if (IsFutures()) {
        SetValue(75, q.PrevClose);
        if (Value(77) == 0)
            SetValue(77, StoreValue("PrevPosition"));
        SetValue(4, q.FuPrevClose);
    } else {
        SetValue(4, q.PrevClose);
    }
    SetValue(3, 0);
}

void TZrHQRealDataImpl::ClearDayData() {
    F24DealData.clear();
    FDealData.clear();
    FDayMinuteQuote.clear();
    FConsignPriceBidList.clear();
    FConsignPriceAskList.clear();
    FPriceLevelList.assign(kPriceLevels, TDoubleDynArray(2, 0.0));
    std::fill(FRealTimeQuoteData.begin(), FRealTimeQuoteData.end(), 0.0);
    const std::int32_t flag = FRealTimeQuote.Flag;
    FRealTimeQuote = {};
    FRealTimeQuote.Flag = flag;
    FRealTimeQuoteList.FreeResources();
    FShortSmartData.ClearData();
    if (FOnRefreshGlobalFrame)
        FOnRefreshGlobalFrame(true);
    if (ZrPtr<IRealTimeItem> item = StoreItem(); item && item->IsValid())
        item->ClearAllData();
}

void TZrHQRealDataImpl::CheckDayChange(double ANew) {
    if (!FHQSecurityManager)
        return;
    ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager->GetSecurityInfo(FSecurityID);
    if (!info)
        return;
    const TArrayMarketTimeSep periods = info->GetMarketTimeSep();
    if (periods.size() < 2)
        return;
    const bool cross = std::any_of(periods.begin() + 1, periods.end(), [&](std::int32_t b) { return b <= periods[0]; });
    const double cur = FRealTimeQuote.TradeDateTime;
    if (!cross) {
        if (cur != 0 && std::floor(ANew) > std::floor(cur))
            ClearDayData();
        return;
    }
    const std::int32_t startHour = periods[0] / 100;
    const std::int32_t curTime = HHMMSSOf(cur), newHour = HHMMSSOf(ANew) / 10000;
    if (cur != 0 && curTime / 100 < periods[0] && newHour == startHour && newHour == curTime / 10000 + 1)
        ClearDayData();
}

void TZrHQRealDataImpl::ApplyQuoteRecord(const TTavroQuoteData& r, std::int32_t APacketType) {
    TZrRealTimeQuote& q = FRealTimeQuote;
    q.LastVolume = 0;
    q.LastAmount = 0;
    const std::size_t n = std::min(r.FItemArray.size(), r.FValueArray.size());
    const bool onlyOne = r.FItemArray.size() == 1;
    std::vector<std::int32_t> seriesIds;
    for (std::size_t k = 0; k < n; ++k) {
        const std::int32_t id = r.FItemArray[k];
        const TZrItemValue& value = r.FValueArray[k];
        if (std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value))
            continue;  // texts and missing values belong to the store alone
        const double v = ItemNumber(value);
        SetQuoteRecordField(q, id, v);
        switch (id) {
            case 1: {
                const std::int32_t d = TruncToInt(v);
                const std::int32_t cur = QuoteDate(q.TradeDateTime);
                if (cur > d)
                    continue;
                if (cur == d) {
                    q.TradeDateTime = DateOf(d);
                } else if (q.TradeDateTime != 0 && std::floor(q.TradeDateTime) != 0) {
                    if (onlyOne)
                        ClearDayData();
                    q.TradeDateTime = DateOf(d);
                } else {
                    q.TradeDateTime = DateOf(d);
                }
                break;
            }
            case 2: {
                const std::int32_t t = TruncToInt(v);
                const double next = std::floor(q.TradeDateTime) + TimeOfHHMMSS(t) + (t % 100 == 0 ? 1e-6 : 0);
                CheckDayChange(next);
                q.TradeDateTime = std::floor(q.TradeDateTime) + TimeOfHHMMSS(t) + (t % 100 == 0 ? 1e-6 : 0);
                // The minutes count as received from the open on (both in hhmmss).
                if (t >= FMarketOpenTime * 100)
                    FIsHisMinute = true;
                break;
            }
            case 3:
                if (v != 0)
                    q.NowPrice = v;
                break;
            case 9:
                if (FIsIndex && FSecExchange == ".HI" && APacketType == 64)
                    FHadDeltaVolume = true;
                break;
            case 10:
                if (APacketType == 64)
                    FHadDeltaVolume = true;
                break;
            case 75:
                q.PrevClose = v;
                break;
            case 51:
                FHighBid = v;
                break;
            case 52:
                FLowAsk = v;
                break;
            case 53:
                FBrokerStep = v;
                break;
            case 169:
                FRealTimeQuoteList.SetLast5AV(v);
                break;
            case 188:
                FRealTimeQuoteList.SetLiangBi(v);
                break;
            case 76:
                FRealTimeQuoteList.SetFuPosition(v);
                break;
            case 77:
                FRealTimeQuoteList.SetFuPrevPosition(v);
                FRealTimeQuoteList.FixFuPositionList();
                break;
            case 209:
                FRealTimeQuoteList.SetEstimate(v);
                FRealTimeQuoteList.FixEstimageSettleList();
                break;
            case 214:
                FRealTimeQuoteList.SetBidVol(v);
                FRealTimeQuoteList.FixBidAskTotalList();
                break;
            case 215:
                FRealTimeQuoteList.SetAskVol(v);
                FRealTimeQuoteList.FixBidAskTotalList();
                break;
            case 388:
                FRealTimeQuoteList.SetIndLead(v);
                FRealTimeQuoteList.FixIndexLingxianList();
                break;
            case 329:
                FRealTimeQuoteList.SetOrdersCount(RoundToInt(v));
                break;
            case 202:
                FSuspensionTime = SuspensionMinutes(v, QuoteDate(q.TradeDateTime));
                FRealTimeQuoteList.SetSuspensionTime(FSuspensionTime);
                SetValue(202, FSuspensionTime);
                continue;
            default:
                break;
        }
        SetValue(id, v);
        if (IsMinuteSeriesField(id))
            seriesIds.push_back(id);
    }
    if (Value(6) != 0 && Value(6) < q.NowPrice) {
        SetValue(6, q.NowPrice);
        q.TodayHigh = q.NowPrice;
    }
    if (Value(7) != 0 && Value(7) > q.NowPrice) {
        SetValue(7, q.NowPrice);
        q.TodayLow = q.NowPrice;
    }
    for (std::int32_t id : seriesIds)
        RefreshMinuteSeries(id);
}

void TZrHQRealDataImpl::RefreshMinuteSeries(std::int32_t id) {
    if (FRealTimeQuote.TradeDateTime == 0 || !FMinuteMomentProc)
        return;
    const std::int32_t bar = FMinuteMomentProc(FRealTimeQuote.TradeDateTime);
    if (bar == -1)
        return;
    TZrHQCycleDataToMinuteImpl& c = FRealTimeQuoteList;
    switch (id) {
        case 76:
            c.RefreshFuPositionData(bar, Value(76));
            break;
        case 188:
            c.RefreshLiangBiData(bar, Value(188));
            break;
        case 209:
            c.RefreshEstimageSettle(bar, Value(209));
            break;
        case 214:
        case 215:
            c.RefreshBidAskTotalData(bar, Value(214), Value(215));
            break;
        case 340:
        case 341:
            c.RefreshL2BEASKData(bar, Value(340), Value(341));
            break;
        case 349:
            c.RefreshL2MFNData(bar, Value(349));
            break;
        case 388:
            c.RefreshIndexLingxian(bar, Value(388));
            break;
        default:
            if (id >= 359 && id <= 362) {
                c.RefreshL2MBETData(bar, Value(359), Value(360), Value(361), Value(362));
            } else if (id >= 363 && id <= 370) {
                const double v[8] = {Value(363), Value(364), Value(365), Value(366),
                                     Value(367), Value(368), Value(369), Value(370)};
                c.RefreshL2TrendData(bar, v);
            }
            break;
    }
}

void TZrHQRealDataImpl::ApplyQuotes(const TZrTavroData& AData) {
    bool any = false;
    for (const TTavroQuoteData& r : AData.FQuoteData)
        if (r.FZelmCode == FSecurityID) {
            ApplyQuoteRecord(r, AData.FPacketType);
            any = true;
        }
    if (!any)
        return;
    FixImportantData(FRealTimeQuote);
    FRealTimeQuoteList.SetRealTimeQuote(FRealTimeQuote);
}

bool TZrHQRealDataImpl::HadDeltaVolume(const TZrTavroData& AData) const {
    if (FHadDeltaVolume)
        return true;
    if (!FUseOwnMarketTimeSep || AData.FPacketType != 64)
        return false;
    for (const TTavroQuoteData& r : AData.FQuoteData) {
        if (r.FZelmCode != FSecurityID)
            continue;
        for (std::int32_t id : r.FItemArray) {
            if (id == 3)
                return true;
            if (id > 3)
                break;
        }
    }
    return false;
}

TStockDayMinuteQuote TZrHQRealDataImpl::MinutesOf(const TTavroHisData& h, bool AFromOpen) const {
    const TTavroLine* times = FindLine(h, 2);
    TStockDayMinuteQuote line;
    if (!times)
        return line;
    const auto at = [&](std::int32_t id, std::size_t k) {
        const TTavroLine* l = FindLine(h, id);
        return l && k < l->FValueArray.size() ? ItemNumber(l->FValueArray[k]) : 0.0;
    };
    std::size_t from = 0;
    if (AFromOpen)
        while (from < times->FValueArray.size() && ItemNumber(times->FValueArray[from]) < 92900)
            ++from;
    for (std::size_t k = from; k < times->FValueArray.size(); ++k)
        line.push_back(
            {TimeOfHHMMSS(TruncToInt(ItemNumber(times->FValueArray[k]))), at(3, k), at(59, k), at(8, k), at(79, k)});
    return line;
}

void TZrHQRealDataImpl::TakeHistoryMinutes(const TZrTavroData& AData) {
    for (const TTavroHisData& h : AData.FHisData) {
        if (RealDataImplUpper(h.FZelmCode) != FSecurityID || h.FHisType != 1)
            continue;
        TStockDayMinuteQuote line = MinutesOf(h, false);
        if (FIsIndex) {
            if (line.size() > 2 && line.back().Price == 0) {
                const TStockDayMinuteQuoteItem& prev = line[line.size() - 2];
                line.back().Price = prev.Price;
                line.back().Amount = prev.Amount;
                line.back().Volume = prev.Volume;
                line.back().AvPrice = prev.AvPrice;
            }
        } else {
            for (std::size_t i = 1; i < line.size(); ++i)
                if (line[i].Price == 0) {
                    line[i].Price = line[i - 1].Price;
                    line[i].AvPrice = line[i - 1].AvPrice;
                }
        }
        FDayMinuteQuote = line;
        if (FRealTimeQuote.PrevClose > 0) {
            FRealTimeQuoteList.SetOldDateMinuteData(FDayMinuteQuote);
            FIsHisMinute = FRealTimeQuoteList.GetCycleLength(200) > 0;
        }
        return;
    }
}

void TZrHQRealDataImpl::TakeTicks(const TZrTavroData& AData) {
    FixImportantData(FRealTimeQuote);
    const bool roundTheClock =
        AData.FHisData.size() == 2 && AData.FHisData[0].FHisType == 1 && AData.FHisData[1].FHisType == 3;
    for (const TTavroHisData& h : AData.FHisData) {
        if (RealDataImplUpper(h.FZelmCode) != FSecurityID || h.FHisType != 3)
            continue;
        TDealData ticks;
        const TTavroLine* times = FindLine(h, 2);
        if (!times)
            return;
        const auto at = [&](std::int32_t id, std::size_t k) {
            const TTavroLine* l = FindLine(h, id);
            return l && k < l->FValueArray.size() ? ItemNumber(l->FValueArray[k]) : 0.0;
        };
        for (std::size_t k = 0; k < times->FValueArray.size(); ++k) {
            TDealDataItem d{};
            d.FlagTime = RoundToInt(ItemNumber(times->FValueArray[k]));
            d.Price = at(3, k);
            d.Volume = at(8, k);
            d.Flag = RoundToInt(at(56, k));
            d.Amount = at(59, k);
            d.PositionChange = at(78, k);
            d.DealCount = RoundToInt(at(92, k));
            ticks.push_back(d);
        }
        if (roundTheClock) {
            if (!FIsHis24Deal) {
                F24DealData = ticks;
                FIsHis24Deal = true;
                FRealTimeQuoteList.SetTFDealData(ticks);
            }
        } else if (!FIsHisDeal) {
            FDealData = ticks;
            FIsNeedRequestAllDeal = false;
            FIsHisDeal = true;
            FRealTimeQuoteList.SetDealData(ticks);
        }
        return;
    }
}

void TZrHQRealDataImpl::UpdateMinuteFromQuote() {
    TZrRealTimeQuote q = FRealTimeQuote;
    FixImportantData(q);
    const double newPrice = StoreValue("NewPrice");
    const double average = StoreValue("AveragePrice");
    if (!(q.PrevClose > 0 && q.TradeDateTime > 0) || !FMinuteMomentProc)
        return;
    const std::int32_t index = FMinuteMomentProc(q.TradeDateTime);
    if (index > TZrHQCycleDataToMinuteImpl::kMaxBar)
        return;
    const bool afterClose = (FSecExchange == ".SZ" || FSecExchange == ".SH") &&
                            HHMMSSOf(q.TradeDateTime) / 100 > FMarketCloseTime && FMarketCloseTime > 0;
    const double lastVolume = afterClose ? 0 : q.LastVolume;
    const double lastAmount = afterClose ? 0 : q.LastAmount;
    if (FIsHisMinute) {
        if (newPrice == 0 || !(q.TradeDateTime > FLastQuoteItem.DateTime || q.Volume > FLastQuoteItem.Volume))
            return;
        FLastQuoteItem = {q.TradeDateTime, newPrice, q.Amount, q.Volume, average};
        if (FRealTimeQuoteList.GetOldDateMinuteData().empty() && !FDayMinuteQuote.empty())
            FRealTimeQuoteList.SetOldDateMinuteData(FDayMinuteQuote);
        if (index >= 0) {
            if (FDayMinuteQuote.size() < static_cast<std::size_t>(index) + 1)
                FDayMinuteQuote.resize(static_cast<std::size_t>(index) + 1, TStockDayMinuteQuoteItem{});
            TStockDayMinuteQuoteItem& e = FDayMinuteQuote[static_cast<std::size_t>(index)];
            e.DateTime = q.TradeDateTime;
            e.Price = newPrice;
            e.AvPrice = average;
            e.Amount += lastAmount;
            e.Volume += lastVolume;
        }
        FRealTimeQuoteList.RefreshMinuteData({{q.TradeDateTime, newPrice, lastAmount, lastVolume, average}});
    } else if (!FDayMinuteQuote.empty() && index >= 0) {
        if (FDayMinuteQuote.size() < static_cast<std::size_t>(index) + 1)
            FDayMinuteQuote.resize(static_cast<std::size_t>(index) + 1, TStockDayMinuteQuoteItem{});
        FDayMinuteQuote[static_cast<std::size_t>(index)] = {q.TradeDateTime, newPrice, lastAmount, lastVolume, average};
        FRealTimeQuoteList.SetOldDateMinuteData(FDayMinuteQuote);
        FIsHisMinute = true;
    }
}

void TZrHQRealDataImpl::AppendLastTick() {
    const double newPrice = StoreValue("NewPrice");
    if (newPrice == 0)
        return;
    const TZrRealTimeQuote& q = FRealTimeQuote;
    if (!IsFutures() && FStockTypeString != "FX" && !FUseOwnMarketTimeSep && !F24DealData.empty()) {
        const TDealDataItem& last = F24DealData.back();
        const bool hiIndex = FIsIndex && FSecExchange == ".HI";
        const double size = hiIndex ? q.LastAmount : q.LastVolume;
        const double lastSize = hiIndex ? last.Amount : last.Volume;
        // A repeat of the last tick: same price, and the same size or no size
        // with the same deal count.
        if (last.Price == newPrice && (lastSize == size || (lastSize == 0 && last.DealCount == RoundToInt(Value(92)))))
            return;
    }
    TDealDataItem d{};
    d.FlagTime = HHMMSSOf(q.TradeDateTime);
    d.Price = newPrice;
    d.Volume = q.LastVolume;
    d.Amount = q.LastAmount;
    d.Flag = q.Flag;
    d.DealCount = RoundToInt(Value(92));
    d.PositionChange = Value(78);
    if ((FSecExchange == ".SZ" || FSecExchange == ".SH") && FMarketCloseTime > 0) {
        const std::int32_t close = FMarketCloseTime * 100;
        const std::int32_t closePlus30 = close + 30;  // 30 seconds after the close, as hhmmss
        if (d.FlagTime > closePlus30) {
            d.Volume = 0;
            d.Amount = 0;
            d.DealCount = 0;
        }
    }
    F24DealData.push_back(d);
    FRealTimeQuoteList.SetTFDealData({d});
    if (FIsHisDeal && (FDealData.empty() || FDealData.back().FlagTime <= d.FlagTime)) {
        FDealData.push_back(d);
        FRealTimeQuoteList.SetDealData({d});
    }
}

void TZrHQRealDataImpl::SetData(const TZrTavroData& AData, std::uint32_t AKind) {
    FThread.check();
    FHadDeltaVolume = false;
    if (!AData.FQuoteData.empty())
        ApplyQuotes(AData);
    switch (AKind) {
        case 0:
            break;
        case 1:
            TakeHistoryMinutes(AData);
            break;
        case 2:
            TakeTicks(AData);
            break;
        case 9:
            FDealRestoreData.SetData(AData);
            FDealRestoreData.SetTradeDate(QuoteDate(FRealTimeQuote.TradeDateTime));
            break;
        case 16:
        case 20:
            ApplyQuotes(AData);
            break;
        case 18:
            ApplyL2OrderQueue(AData.FL2OrderQueue, FStockTypeString == "A", FConsignPriceBidList, FConsignPriceAskList);
            break;
        case 19:
            DecodeBrokerQueues(AData, FSecurityID, FBrokers);
            break;
        case 25:
            FShortSmartData.SetData(AData);
            break;
        default:
            if (!FRealTimeQuoteList.DecodeByDataType(AKind, AData))
                return;
            break;
    }
    UpdateMinuteFromQuote();
    if (HadDeltaVolume(AData))
        AppendLastTick();
}

double TZrHQRealDataImpl::GetRealTimeIndexData(std::uint32_t id) const {
    if (id == 202)
        return FSuspensionTime;
    ZrPtr<IRealTimeItem> item = StoreItem();
    if (!item || item->IsNullByID(id))
        return 0;
    return item->GetDoubleDataByID(id);
}

double TZrHQRealDataImpl::GetRealTimeIndexDataByName(const std::string& AName) const {
    return StoreValue(AName.c_str());
}

TZrRealTimeQuote TZrHQRealDataImpl::GetRealTimeQuote() {
    FThread.check();
    if (FRealTimeQuote.TradeDateTime != 0 && std::floor(FRealTimeQuote.TradeDateTime) == 0) {
        const double dt = EncodeQuoteDateTime(StoreValue("TradeTime"), StoreValue("TradeDate"));
        if (dt != 0)
            FRealTimeQuote.TradeDateTime = dt;
    }
    FixImportantData(FRealTimeQuote);
    return FRealTimeQuote;
}

void TZrHQRealDataImpl::SetRealTimeQuote(const TZrRealTimeQuote& AValue) {
    FRealTimeQuote = AValue;
    FRealTimeQuoteList.SetRealTimeQuote(AValue);
}

std::int32_t TZrHQRealDataImpl::DaysBackDate(std::int32_t ADays) const {
    if (!FGetLastDateBefProc)
        return 0;
    // Before the clean-up time the market has not begun its new day: the
    // quote still belongs to the day before, and so do the days back.
    const double q = FRealTimeQuote.TradeDateTime;
    const bool hasTime = q != std::floor(q);
    if (hasTime && FMarketNowProc && FMarketCleanTime >= HHMMSSOf(FMarketNowProc()) / 100)
        return FGetLastDateBefProc(ADays + 1);
    return FGetLastDateBefProc(ADays);
}

const TZrHQRealDataImpl::TOldDay* TZrHQRealDataImpl::OldDay(std::int32_t ADate) const {
    for (const TOldDay& day : FOldDayMinuteData)
        if (day.Date == ADate)
            return &day;
    return nullptr;
}

double TZrHQRealDataImpl::GetCycleRealTimeDataTime(std::int32_t ACycle) const {
    if (ACycle == 0) {
        if (FRealTimeQuote.TradeDateTime != 0)
            return FRealTimeQuote.TradeDateTime;
        return DateOf(FGetLastDateBefProc ? FGetLastDateBefProc(0) : 0);
    }
    return DateOf(DaysBackDate(ACycle));
}

TZrHQCycleDataToMinuteImpl* TZrHQRealDataImpl::GetCycleRealTimeData(double d) {
    FThread.check();
    if (d == 0)
        return &FRealTimeQuoteList;
    const std::int32_t date = d > 18000000 ? TruncToInt(d) : DaysBackDate(TruncToInt(d));
    const TOldDay* day = OldDay(date);
    return day ? day->Cycle.get() : nullptr;
}

TZrRealTimeQuote TZrHQRealDataImpl::GetTotalData(double d) {
    FThread.check();
    if (d > 18000000) {
        if (const TOldDay* day = OldDay(TruncToInt(d)))
            return day->Quote;
        TZrRealTimeQuote cleared{};
        cleared.TradeDateTime = DateOf(TruncToInt(d));
        return cleared;
    }
    for (std::int32_t n = std::max(0, TruncToInt(d)); n > 0; --n)
        if (const TOldDay* day = OldDay(DaysBackDate(n)))
            return day->Quote;
    TZrRealTimeQuote q = GetRealTimeQuote();
    if (q.NowPrice == 0)
        q.NowPrice = StoreValue("NewPrice");
    return q;
}

bool TZrHQRealDataImpl::GetMulteMinuteStatu(double ADate) const {
    for (const TOldDay& day : FOldDayMinuteData)
        if (day.Date == TruncToInt(ADate))
            return day.Quote.PrevClose != 0;
    return false;
}

void TZrHQRealDataImpl::SetMulteMinuteData(const TZrTavroData& AData, std::uint32_t AKind) {
    FThread.check();
    TZrRealTimeQuote q{};
    std::int32_t date = 0;
    for (const TTavroQuoteData& r : AData.FQuoteData) {
        const std::size_t n = std::min(r.FItemArray.size(), r.FValueArray.size());
        for (std::size_t k = 0; k < n; ++k) {
            const double v = ItemNumber(r.FValueArray[k]);
            if (SetQuoteRecordField(q, r.FItemArray[k], v))
                continue;
            switch (r.FItemArray[k]) {
                case 1:
                    date = TruncToInt(v);
                    break;
                case 3:
                    q.NowPrice = v;
                    break;
                case 75:
                    if (v != 0)
                        q.PrevClose = v;
                    break;
                default:
                    break;
            }
        }
    }
    q.TradeDateTime = DateOf(date);
    if (q.TradeDateTime == 0) {
        SetData(AData, AKind == 2 ? 2 : 1);
        return;
    }
    for (const TOldDay& day : FOldDayMinuteData)
        if (day.Date == date)
            return;
    TOldDay day;
    day.Date = date;
    day.Quote = q;
    for (const TTavroHisData& h : AData.FHisData) {
        if (h.FHisType != 1 || h.FLineSet.empty())
            continue;
        TStockDayMinuteQuote line = MinutesOf(h, true);
        line.push_back({});
        for (std::size_t i = 1; i < line.size(); ++i)
            if (line[i].Price == 0) {
                line[i].Price = line[i - 1].Price;
                line[i].Amount = line[i - 1].Amount;
                line[i].Volume = line[i - 1].Volume;
                line[i].AvPrice = line[i - 1].AvPrice;
            }
        day.Cycle = std::make_unique<TZrHQCycleDataToMinuteImpl>();
        day.Cycle->SetMinuteMomentProc(FMinuteMomentProc);
        day.Cycle->SetGlobalValueProc([this](const std::string& n) { return StoreValue(n.c_str()); });
        day.Cycle->SetSecurityID(FSecurityID);
        day.Cycle->SetRealTimeQuote(q);
        day.Cycle->SetOldDateMinuteData(line);
        break;
    }
    FOldDayMinuteData.push_back(std::move(day));
}

std::int32_t TZrHQRealDataImpl::GetLevel2ConsignTotalCount(double APrice, std::int32_t ASide) const {
    return ConsignTotalCount(ASide == 2 ? FConsignPriceAskList : FConsignPriceBidList, APrice);
}

std::int32_t TZrHQRealDataImpl::GetLevel2ConsignCountLength(double APrice, std::int32_t ASide) const {
    return ConsignCountLength(ASide == 2 ? FConsignPriceAskList : FConsignPriceBidList, APrice);
}

TZrConsignCountItem TZrHQRealDataImpl::GetLevel2ConsignCountData(double APrice, std::int32_t ASide, std::int32_t ACycle,
                                                                 double& ADateTime) const {
    return ConsignCountData(ASide == 2 ? FConsignPriceAskList : FConsignPriceBidList, APrice, ACycle, ADateTime);
}

std::int32_t TZrHQRealDataImpl::TradingDay() const {
    const std::int32_t d = QuoteDate(FRealTimeQuote.TradeDateTime);
    if (d != 0)
        return d;
    return FGetLastDateBefProc ? FGetLastDateBefProc(0) : 0;
}

bool TZrHQRealDataImpl::SaveHistoryMinuteData() {
    const std::int32_t day = TradingDay();
    if (FSecurityID.empty() || day == 0 || FDayMinuteQuote.empty() || FDataDir.empty())
        return false;
    WriteDayMinuteFile(DayMinuteFolder(FDataDir, FStockTypeString, day), DayMinuteFileName(FSecurityID),
                       FDayMinuteQuote, FRealTimeQuote);
    return true;
}

bool TZrHQRealDataImpl::ReadHistoryMinuteData() {
    const std::int32_t day = TradingDay();
    if (FSecurityID.empty() || day == 0)
        return false;
    if (FDataDir.empty())
        return true;
    TStockDayMinuteQuote line;
    TZrRealTimeQuote header{};
    ReadDayMinuteFileIn(DayMinuteFolder(FDataDir, FStockTypeString, day), DayMinuteFileName(FSecurityID), line, header);
    if (!line.empty())
        FDayMinuteQuote = line;
    if (header.PrevClose != 0) {
        if (FRealTimeQuote.TodayOpen == 0)
            FRealTimeQuote.TodayOpen = header.TodayOpen;
        FRealTimeQuoteList.SetRealTimeQuote(FRealTimeQuote);
        FRealTimeQuoteList.SetOldDateMinuteData(FDayMinuteQuote);
    }
    return true;
}

bool TZrHQRealDataImpl::ClearNonSeriesData(bool AIsNeed) {
    if (AIsNeed) {
        F24DealData.clear();
        FDealData.clear();
        FIsHisDeal = FIsHis24Deal = false;
        FIsNeedRequestAllDeal = true;
        FRealTimeQuoteList.ClearNonSeriesData(true);
    }
    return AIsNeed;
}

std::int32_t TZrHQRealDataImpl::GetLastDealTime() {
    if (F24DealData.empty())
        return 0;
    if (FRealTimeQuoteList.GetTFDealData().empty()) {
        FRealTimeQuoteList.SetTFDealData(F24DealData);
        FRealTimeQuoteList.SetOldDateMinuteData(FDayMinuteQuote);
    }
    return F24DealData.back().FlagTime % 1000000;
}

void TZrHQRealDataImpl::FreeResources() {
    FThread.check();
    FOldDayMinuteData.clear();
    FLastQuoteItem = {};
    ClearDayData();
}

void TZrHQRealDataImpl::SetSecurityID(const std::string& AValue) {
    FThread.check();
    if (RealDataImplUpper(AValue) == FSecurityID)
        return;
    FRealTimeQuoteList.SetSecurityID(AValue);
    FDealRestoreData.SetSecurityID(AValue);
    FShortSmartData.SetSecurityID(AValue);
    FSecurityID = RealDataImplUpper(AValue);
    FreeResources();
    FIsHisDeal = FIsHis24Deal = FIsHisMinute = false;
    FIsNeedRequestAllDeal = true;
    FUseOwnMarketTimeSep = false;
    FSuspensionTime = 0;
    FBrokers = {};
    FStockTypeString.clear();
    FSecExchange.clear();
    if (FHQSecurityManager)
        if (ZrPtr<IZrHQSecurityInfo> info = FHQSecurityManager->GetSecurityInfo(FSecurityID)) {
            FStockTypeString = RealDataImplUpper(info->GetStockType());
            FSecExchange = info->GetExchange();
            FUseOwnMarketTimeSep = info->GetUseOwnMarketTimeSep();
        }
    FRealTimeQuoteList.SetStockTypeInfo(FStockTypeString, FSecExchange);
    ApplyClassFlags();
    FixImportantData(FRealTimeQuote);
}

void TZrHQRealDataImpl::ApplyClassFlags() {
    FIsExchangeBond = FIsIndex = FIsStock = FIsHKStock = FIsWarrant = FIsBond = FIsCloseFund = false;
    FIsOpenTradeOutFund = FIsOpenTradeInLOFFund = FIsOpenTradeInETFFund = false;
    const std::string& t = FStockTypeString;
    if (t == "S")
        FIsIndex = true;
    else if (t == "X" || t == "XW")
        FIsHKStock = true;
    else if (t == "J")
        FIsCloseFund = true;
    else if (t == "ET")
        FIsOpenTradeInETFFund = true;
    else if (t == "LO")
        FIsOpenTradeInLOFFund = true;
    else if (t == "QZ")
        FIsStock = FIsWarrant = true;
    else if (t == "Z")
        FIsStock = FIsBond = true;
    else if (t == "OF" || t == "O")
        FIsOpenTradeOutFund = true;
    else
        FIsStock = true;
    FIsExchangeBond = (!t.empty() && (t[0] == 'K' || t[0] == 'Z')) || t == "Q";
}

void TZrHQRealDataImpl::SetStockType(std::uint32_t AValue) {
    FStockType = AValue;
    ApplyClassFlags();
    FRealTimeQuoteList.SetStockType(AValue);
    if (FHQSecurityManager) {
        const auto id = static_cast<std::int32_t>(AValue);
        FMarketCleanTime = FHQSecurityManager->GetHQMarketCleanByID(id);
        FMarketOpenTime = FHQSecurityManager->GetHQMarketOpenByID(id);
        FMarketCloseTime = FHQSecurityManager->GetHQMarketCloseByID(id);
    }
}

void TZrHQRealDataImpl::Clone(TZrHQRealDataImpl& t) const {
    if (&t == this)
        return;
    t.FSecurityID = FSecurityID;
    t.FRealTimeQuote = FRealTimeQuote;
    t.FRealTimeQuoteData = FRealTimeQuoteData;
    t.F24DealData = F24DealData;
    t.FDealData = FDealData;
    t.FDayMinuteQuote = FDayMinuteQuote;
    t.FLastQuoteItem = FLastQuoteItem;
    t.FStockType = FStockType;
    t.FStockTypeString = FStockTypeString;
    t.FSecExchange = FSecExchange;
    t.FIsHisDeal = FIsHisDeal;
    t.FIsHis24Deal = FIsHis24Deal;
    t.FIsHisMinute = FIsHisMinute;
    t.FIsNeedRequestAllDeal = FIsNeedRequestAllDeal;
    t.FSuspensionTime = FSuspensionTime;
    t.FUseOwnMarketTimeSep = FUseOwnMarketTimeSep;
    t.FMarketCleanTime = FMarketCleanTime;
    t.FMarketOpenTime = FMarketOpenTime;
    t.FMarketCloseTime = FMarketCloseTime;
    t.FPriceLevelList = FPriceLevelList;
    t.FBrokers = FBrokers;
    t.FHighBid = FHighBid;
    t.FLowAsk = FLowAsk;
    t.FBrokerStep = FBrokerStep;
    t.FConsignPriceBidList = FConsignPriceBidList;
    t.FConsignPriceAskList = FConsignPriceAskList;
    t.FOldDayMinuteData.clear();
    for (const TOldDay& day : FOldDayMinuteData) {
        TOldDay copy;
        copy.Date = day.Date;
        copy.Quote = day.Quote;
        if (day.Cycle) {
            copy.Cycle = std::make_unique<TZrHQCycleDataToMinuteImpl>();
            day.Cycle->Clone(*copy.Cycle);
            copy.Cycle->SetMinuteMomentProc(t.FMinuteMomentProc);
        }
        t.FOldDayMinuteData.push_back(std::move(copy));
    }
    t.FIsExchangeBond = FIsExchangeBond;
    t.FIsIndex = FIsIndex;
    t.FIsStock = FIsStock;
    t.FIsHKStock = FIsHKStock;
    t.FIsWarrant = FIsWarrant;
    t.FIsBond = FIsBond;
    t.FIsCloseFund = FIsCloseFund;
    t.FIsOpenTradeOutFund = FIsOpenTradeOutFund;
    t.FIsOpenTradeInLOFFund = FIsOpenTradeInLOFFund;
    t.FIsOpenTradeInETFFund = FIsOpenTradeInETFFund;
    t.FGlobalRealTimeData = FGlobalRealTimeData;
    FRealTimeQuoteList.Clone(t.FRealTimeQuoteList);
    FDealRestoreData.Clone(t.FDealRestoreData);
}

}  // namespace quotedata
