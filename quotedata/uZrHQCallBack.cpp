/*
 * Holds a list of requests, each tying a security to a widget or a callback, and passes arriving
 * data packets on to the requests they concern. A packet normally goes into the global real-time
 * store first, and the matching requests are told afterwards, so whoever is told can already read
 * the new values there. Notification loops run over a snapshot of the list, because a handler may
 * add or remove requests while it is being told. The same object answers questions about sectors
 * from the shared cache and builds a user id from the machine's IPv4 address.
 */
#include "quotedata/uZrHQCallBack.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "core/log/AppLogs.h"
#include "platform/text/Text.h"
#include "quotedata/IReferenceData.h"
#include "quotedata/uZrRecommendStock.h"

namespace quotedata {
namespace {

// This id and the next are sent as the entire id list of a notification, telling a real-time
// request which part of the packet arrived.
constexpr std::int32_t kOrderQueueId = 91;
constexpr std::int32_t kMarketEventId = 155;
// Compared with the item id of the second line of a two-line daily answer; a match hands the whole
// package to the request's security.
constexpr std::int32_t kLocalDataItemId = 247;
// Exclusive bound: an order queue is announced for 1 to 999 price levels.
constexpr std::int32_t kMaxPriceLevels = 1000;

constexpr const char* kAShareSector = "行情数据#AH比价#A股专用板块";
constexpr const char* kHShareSector = "行情数据#AH比价#H股专用板块";
constexpr const char* kRecommendSector = "经济业务专用板块";
// IsReadOnly and IsModified go by this list, while GetMemberTotal and GetMember compare the names
// themselves. A name added here also needs a branch in those two, or they look it up as an
// ordinary cache sector.
const char* const kSpecialSectors[] = {kAShareSector, kHShareSector, kRecommendSector};
// What the interface library sends when a sector service is missing.
constexpr const char* kDefaultMember = "600000.SH";
// GetMember's answer fits a 50-byte ANSI buffer with its terminating zero.
constexpr std::size_t kMemberBytes = 49;

bool IsSpecialSector(const std::string& AName) {
    return std::any_of(std::begin(kSpecialSectors), std::end(kSpecialSectors),
                       [&](const char* s) { return AName == s; });
}

// Whether an answer of this history type notifies a request of this kind.
bool HisTypeNotifies(std::uint8_t AHisType, std::uint32_t AKind) {
    // Several types can reach one kind and one type several kinds: type 3 reaches kinds 1 and 2,
    // while kind 1 is also reached by types 1, 22 and 29. An unlisted type notifies nobody.
    switch (AHisType) {
        case 1:
        case 22:
        case 29:
            return AKind == 1;
        case 2:
            return AKind == 3 || AKind == 4;
        case 3:
            return AKind == 1 || AKind == 2;
        case 4:
        case 8:
            return AKind == kRealTimeRequest;
        case 10:
            return AKind == 7 || AKind == kRealTimeRequest;
        case 12:
            return AKind == 9 || AKind == kRealTimeRequest;
        case 13:
            return AKind == 6 || AKind == kRealTimeRequest;
        case 15:
            return AKind == 10;
        // These two types concern every request on the code, whatever its kind.
        case 16:
        case 18:
            return true;
        case 17:
            return AKind == 12;
        case 19:
            return AKind == 14;
        case 20:
            return AKind == 15;
        case 21:
            return AKind == 21;
        case 24:
            return AKind == 20;
        case 25:
            return AKind == 16;
        case 26:
            return AKind == 17;
        case 27:
            return AKind == 23;
        case 30:
            return AKind == 25;
        case 32:
            return AKind == 27;
        case 33:
            return AKind == 28;
        case 34:
            return AKind == 29;
        case 40:
            return AKind == 26;
        default:
            return false;
    }
}

bool IsLoopback(const std::string& AAddress) {
    in_addr a{};
    // The whole 127 block counts, so the top byte is tested in host order. Text that does not
    // parse as IPv4 gives false, which is why the caller checks parsing separately.
    return inet_pton(AF_INET, AAddress.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

}  // namespace

// The first usable address decides and the rest are ignored. With none, the number stays 0 and the
// id ends in 0000.
std::string TavroUserIDFromAddresses(const std::vector<std::string>& AAddresses) {
    unsigned n = 0;
    for (const std::string& address : AAddresses) {
        in_addr a{};
        // A Debian host resolves its own name to 127.0.1.1: loopback
        // addresses say nothing about the machine.
        if (inet_pton(AF_INET, address.c_str(), &a) != 1 || IsLoopback(address))
            continue;
        const std::uint32_t host = ntohl(a.s_addr);
        // Only the two low octets count: 1 and 20 give 1 * 256 + 20 = 276, printed as 0114. The
        // largest value is 65535, so four hex digits always suffice.
        n = ((host >> 8) & 0xFF) * 256 + (host & 0xFF);
        break;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", n);
    return std::string("zelm1#") + digits;
}

// Resolves the machine's own name and keeps the resolver's order, which matters because the user
// id comes from the first usable entry. Either lookup failing gives an empty list.
std::vector<std::string> HostIPv4Addresses() {
    std::vector<std::string> out;
    char host[65] = {};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even when it
    // is cut.
    if (gethostname(host, sizeof host - 1) != 0)
        return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0)
        return out;
    for (addrinfo* p = res; p; p = p->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* sin = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
        if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) {
            // With no socket type in the hints, the resolver may list one address once per type;
            // repeats are dropped.
            if (std::find(out.begin(), out.end(), text) == out.end())
                out.emplace_back(text);
        }
    }
    freeaddrinfo(res);
    return out;
}

TZrHQCallBack::TZrHQCallBack(TAddressSource AAddresses) : FAddressSource(std::move(AAddresses)) {}

TZrHQCallBack::~TZrHQCallBack() = default;

std::string TZrHQCallBack::GetTavroUserID() {
    // A separate flag rather than a test for an empty list, so a lookup that found nothing is not
    // repeated on every call.
    if (!FIPListFilled) {
        FIPList = FAddressSource ? FAddressSource() : std::vector<std::string>{};
        FIPListFilled = true;
    }
    return TavroUserIDFromAddresses(FIPList);
}

std::int32_t TZrHQCallBack::GetMemberTotal(const std::string& SectorName) {
    FThread.check();
    ZrPtr<IZrCache> cache = Cache();
    if (SectorName == kAShareSector || SectorName == kHShareSector) {
        if (ZrPtr<IRelatedSymbol> related = zrCacheGet<IRelatedSymbol>(cache.get(), "IRelatedSymbol"))
            return related->GetAHZelmCodeCount();
    } else if (SectorName == kRecommendSector) {
        if (ZrPtr<IRecommendStockMgr> mgr = zrCacheGet<IRecommendStockMgr>(cache.get(), "IRecommendStockMgr"))
            return mgr->GetStockTotalCount();
    } else if (ZrPtr<IZrSector> sector = cache ? cache->GetSector(SectorName) : nullptr) {
        return sector->GetElementTotal();
    }
    // Reached when the cache, the service or the sector is missing. One matches the single default
    // code that GetMember then returns.
    return 1;
}

std::string TZrHQCallBack::GetMember(const std::string& SectorName, std::int32_t Index) {
    FThread.check();
    ZrPtr<IZrCache> cache = Cache();
    // Stays in place only when no source is found. A source that is found replaces it, even with
    // an empty code.
    std::string code = kDefaultMember;
    if (SectorName == kAShareSector || SectorName == kHShareSector) {
        if (ZrPtr<IRelatedSymbol> related = zrCacheGet<IRelatedSymbol>(cache.get(), "IRelatedSymbol"))
            code = related->GetAHZelmCodeByIndex(SectorName == kAShareSector ? "A" : "H", Index);
    } else if (SectorName == kRecommendSector) {
        if (ZrPtr<IRecommendStockMgr> mgr = zrCacheGet<IRecommendStockMgr>(cache.get(), "IRecommendStockMgr")) {
            ZrPtr<IRecommendStock> stock =
                Index < 0 ? nullptr : mgr->GetRecommendStockByIndex(static_cast<std::uint32_t>(Index));
            code = stock ? stock->GetZelmCode() : std::string();
        }
    } else if (ZrPtr<IZrSector> sector = cache ? cache->GetSector(SectorName) : nullptr) {
        code = sector->GetElement(Index);
    }
    return platform::text::truncateCp936(code, kMemberBytes);
}

bool TZrHQCallBack::IsReadOnly(const std::string& SectorName) {
    FThread.check();
    if (IsSpecialSector(SectorName))
        return false;
    ZrPtr<IZrCache> cache = Cache();
    if (!cache)
        return true;
    // An ordinary sector is writable only when one of the two user roots has it under this name.
    // Without a cache nothing can be shown to be the user's, so the answer is read-only.
    for (ZrPtr<IZrSector> root : {cache->GetUserSectorRoot(), cache->GetSecondUserSectorRoot()})
        if (root && root->GetSubSectorByName(SectorName))
            return false;
    return true;
}

bool TZrHQCallBack::IsModified(const std::string& SectorName) {
    FThread.check();
    if (IsSpecialSector(SectorName))
        return true;
    ZrPtr<IZrCache> cache = Cache();
    // For ordinary names this tells whether the cache knows the sector, not whether its contents
    // changed.
    return cache && cache->GetSector(SectorName);
}

// An installed handler takes the text instead of the log, not in addition to it.
void TZrHQCallBack::ReportFailure(const std::string& AText) {
    if (FFailureProc) {
        FFailureProc(AText);
        return;
    }
    try {
        AppLog::AppLine("行情回调: " + AText);
    } catch (const std::exception&) {
        // A log that cannot be written must not stop the other requests.
    }
}

// Matches without regard to ASCII case and reads the packet's code only up to its first NUL. A
// removed request matches nothing, which lets loops over a snapshot skip requests dropped midway.
bool TZrHQCallBack::CodeIs(const TReqObject& AReq, const std::string& ACode) {
    return !AReq.FRemoved && AReq.ISec &&
           platform::text::asciiEqualNoCase(AReq.ISec->GetSecurityID(), std::string(platform::text::untilNul(ACode)));
}

// True means an equal request was already listed and nothing was added. False covers both a newly
// added request and refused input, meaning no security or an empty code.
bool TZrHQCallBack::SetRequestObj(std::uint32_t AKind, std::uint32_t AMsg, std::intptr_t AHandle,
                                  IZrHQRequestSecurity* ASec, IHQRequestWidget* AWidget) {
    FThread.check();
    if (!ASec)
        return false;
    const std::string code = ASec->GetSecurityID();
    if (code.empty())
        return false;
    const std::string guid = ASec->GetGUID();
    // Kind, widget, code and GUID make two requests equal. Message and handle are not compared, so
    // on a repeat the values of the first call stay.
    for (const auto& r : FSecList)
        if (r->dwRequestID == AKind && r->FHasWidget == (AWidget != nullptr) &&
            (!AWidget || r->pFrameObj.is(AWidget)) && r->ISec->GetSecurityID() == code && r->ISec->GetGUID() == guid)
            return true;
    auto req = std::make_shared<TReqObject>();
    req->dwRequestID = AKind;
    req->ISec = ASec;
    req->dwMsg = AMsg;
    req->hNotify = AHandle;
    req->pFrameObj = core::Weak<IHQRequestWidget>(AWidget);
    // The widget is held weakly and may vanish. This flag still records that there was one, so
    // DoDataNotify stays silent instead of trying the callback.
    req->FHasWidget = AWidget != nullptr;
    FSecList.push_back(std::move(req));
    return false;
}

// Unlike SetRequestObj this does not look for duplicates: registering twice gives two entries and
// two calls per update.
void TZrHQCallBack::SetRequestProc(std::uint32_t AKind, IZrHQRequestSecurity* ASec, TDataNotifyProc AProc) {
    FThread.check();
    if (!ASec || ASec->GetSecurityID().empty())
        return;
    auto req = std::make_shared<TReqObject>();
    req->dwRequestID = AKind;
    req->ISec = ASec;
    req->FCallBack = std::move(AProc);
    FSecList.push_back(std::move(req));
}

bool TZrHQCallBack::RemoveRequestObj(const std::string& aGuid) {
    FThread.check();
    bool removed = false;
    for (auto it = FSecList.begin(); it != FSecList.end();) {
        // One GUID may belong to several requests, for instance of different kinds, so the walk
        // goes on to the end.
        if ((*it)->ISec->GetGUID() == aGuid) {
            (*it)->FRemoved = true;
            // The request is marked removed before it is erased, because a snapshot in use further
            // up the call stack may still share it and sees only the flag.
            it = FSecList.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

void TZrHQCallBack::RefreshGlobalFrame(const std::string& aGuid) {
    FThread.check();
    for (const auto& r : Snapshot()) {
        if (r->FRemoved || r->ISec->GetGUID() != aGuid)
            continue;
        if (IHQRequestWidget* w = r->pFrameObj.get())
            w->FireCleanData(aGuid);
        // Ends at the first live request with this GUID, even when its widget has gone.
        return;
    }
}

// Removal is checked here again, since an earlier handler or a Prepare call in the same loop may
// have dropped the request.
void TZrHQCallBack::DoDataNotify(TReqObject& LObj, const THQTypeList& ATypes, const THQIdList& AIDs) {
    if (LObj.FRemoved)
        return;
    if (LObj.FHasWidget) {
        if (IHQRequestWidget* w = LObj.pFrameObj.get())
            w->StartFireDataUpdate(ATypes, AIDs);
    } else if (LObj.FCallBack) {
        LObj.FCallBack(LObj, ATypes, AIDs);
    }
}

void TZrHQCallBack::NotifyReqResponse(std::int32_t, std::uint32_t AReqID) {
    FThread.check();
    // Zero is no request id. Other ids go to every living widget, whatever its security.
    if (AReqID == 0)
        return;
    for (const auto& r : Snapshot())
        if (!r->FRemoved)
            if (IHQRequestWidget* w = r->pFrameObj.get())
                w->NotifyHisDataReceive(AReqID);
}

// Requests are told newest first. A request matches by code and by HisTypeNotifies.
void TZrHQCallBack::NotifyHisAnswer(const hqcalc::TTavroHisData& AHis, const TZrTavroData& APackage) {
    const TReqList list = Snapshot();
    if (AHis.FLineSet.empty()) {
        // An answer without lines matters only for type 2, where kinds 3 and 4 are told without
        // Prepare. Other empty answers are dropped.
        if (AHis.FHisType != 2)
            return;
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (CodeIs(**it, AHis.FZelmCode) && ((*it)->dwRequestID == 3 || (*it)->dwRequestID == 4))
                DoDataNotify(**it, {2}, {});
        return;
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TReqObject& req = **it;
        if (!CodeIs(req, AHis.FZelmCode) || !HisTypeNotifies(AHis.FHisType, req.dwRequestID))
            continue;
        if (AHis.FHisType == 2) {
            // A daily answer with exactly two lines is special: it never triggers Prepare, and it
            // is stored as local data only if its second line has the expected id. The request is
            // notified in either case.
            const bool dayPair = AHis.FPeriod == hqcalc::ptDay && AHis.FLineSet.size() == 2;
            if (!dayPair)
                req.ISec->Prepare();
            else if (AHis.FLineSet[1].FItemID == kLocalDataItemId)
                req.ISec->SetLocalData(APackage);
        }
        DoDataNotify(req, {AHis.FHisType}, {});
        // Type 13 goes to one request only, the most recently added that matches.
        if (AHis.FHisType == 13)
            break;
    }
}

// The order is fixed: store quotes, store history, then notify about the order queue, history,
// market events and quotes. Notifying earlier would let handlers read old values from the store.
void TZrHQCallBack::SaveTavroData(const TZrTavroData& TavroData) {
    FThread.check();
    const TZrTavroData data = TavroData;  // handlers may change what the caller holds

    // Combined minutes: a multi-day trend answer goes to kind-5 requests only.
    if (!data.FHisData.empty() && !data.FQuoteData.empty() && data.FQuoteData[0].FItemArray.size() >= 2) {
        const auto trend = std::find_if(data.FHisData.begin(), data.FHisData.end(),
                                        [](const hqcalc::TTavroHisData& h) { return h.FHisType == 1; });
        if (trend != data.FHisData.end()) {
            const TReqList list = Snapshot();
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (CodeIs(**it, trend->FZelmCode) && (*it)->dwRequestID == 5)
                    DoDataNotify(**it, {1}, {});
            // Leaving here keeps the packet out of the store and away from all other requests.
            // With fewer than two items in the first quote, the same type 1 answer takes the
            // normal path and reaches kind 1 instead.
            return;
        }
    }

    if (!data.FQuoteData.empty() && FGlobalRealTimeData) {
        FGlobalRealTimeData->SetTavroData(data);
        for (const hqcalc::TTavroQuoteData& q : data.FQuoteData) {
            if (q.FZelmCode.empty())
                continue;
            ZrPtr<IRealTimeItem> item = FGlobalRealTimeData->GetRealTimeItem(q.FZelmCode);
            if (!item) {
                item = FGlobalRealTimeData->CreateRealTimeItem();
                item->SetHQSecurityManager(FGlobalRealTimeData->GetHQSecurityManager().get());
                // AddRealTimeItem is given nothing but the item, so the code must be set before
                // the item is added.
                item->SetSecurityID(q.FZelmCode);
                FGlobalRealTimeData->AddRealTimeItem(item.get());
            }
            item->SetRealTimeData(q);
        }
    }

    if (!data.FHisData.empty() && FGlobalRealTimeData)
        for (const hqcalc::TTavroHisData& h : data.FHisData)
            if (ZrPtr<IRealTimeItem> item = FGlobalRealTimeData->GetRealTimeItem(h.FZelmCode))
                item->SetHisData(h);

    const hqcalc::TL2OrderQueue& queue = data.FL2OrderQueue;
    if (queue.FNoPriceLevel > 0 && queue.FNoPriceLevel < kMaxPriceLevels)
        for (const auto& r : Snapshot())
            if (CodeIs(*r, queue.FZelmCode) && r->dwRequestID == kRealTimeRequest)
                DoDataNotify(*r, {}, {kOrderQueueId});

    for (const hqcalc::TTavroHisData& h : data.FHisData)
        NotifyHisAnswer(h, data);

    // The events are matched by the code of the first quote, so without a quote they are not
    // announced. Only widget requests are told here, not callbacks.
    if (!data.FMarketEventData.empty() && !data.FQuoteData.empty())
        for (const auto& r : Snapshot())
            if (r->FHasWidget && CodeIs(*r, data.FQuoteData[0].FZelmCode) && r->dwRequestID == kRealTimeRequest)
                DoDataNotify(*r, {}, {kMarketEventId});

    for (const hqcalc::TTavroQuoteData& q : data.FQuoteData) {
        // Taken anew for each quote, so requests added by handlers of the previous quote are
        // included.
        const TReqList list = Snapshot();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            TReqObject& req = **it;
            // One widget's failure must not keep the others from their data.
            try {
                if (!CodeIs(req, q.FZelmCode))
                    continue;
                if (req.FHasWidget) {
                    IHQRequestWidget* w = req.pFrameObj.get();
                    if (!w)
                        continue;
                    // A real-time widget is told only while it reports a request master; otherwise
                    // the quote reaches it just through the store.
                    if (req.dwRequestID == kRealTimeRequest && w->GetRequestMaster())
                        DoDataNotify(req, {}, q.FItemArray);
                    // Kinds 3 and 4 get no notification from a quote; their security is prepared
                    // again instead.
                    if ((req.dwRequestID == 3 || req.dwRequestID == 4) && !req.FRemoved)
                        req.ISec->Prepare();
                } else if (req.dwRequestID == kRealTimeRequest) {
                    req.ISec->Prepare();
                    // Prepare runs before the callback and may lead to the request's removal,
                    // hence the second check.
                    if (req.FCallBack && !req.FRemoved)
                        req.FCallBack(req, {}, q.FItemArray);
                }
            } catch (const std::exception& e) {
                ReportFailure(e.what());
            } catch (...) {
                ReportFailure("unknown exception");
            }
        }
    }
}

}  // namespace quotedata
