/*
 * Loads the observations of a work file's series: builds and posts one binary request, reads the
 * zipped answer, adds the user's own series and recalculates derived ones. Control runs from
 * RequestServerData through serverRequest and handleResponse to userDataStep and recalculate, with
 * FHeader.Code deciding whether the next step runs. Answer items carry no series id, so
 * ServerSeries fixes the order that both the request and the answer depend on, and the list must
 * not change between them. TZrKovraSeriesShadow lets a load thread work on copies, whose results
 * HandOver then moves into the shown series.
 */
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/calc/ZrKovraWorkFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/url/ServerAddress.h"
#include "kovra/core/ZrKovraByteReader.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/core/uZrKovraCustomCommon.h"
#include "kovra/core/uZrKovraNimraDataAdapter.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// A series without POrigSeriesInfo also counts as the service's, whereas isUserSeries needs one
// with a non-zero OwnerId, so a series passes at most one of the two tests.
bool isServerSeries(const TZrKovraWorkfileSeries* s) {
    return !s->IsDerived && (!s->POrigSeriesInfo || s->POrigSeriesInfo->OwnerId == 0);
}
bool isUserSeries(const TZrKovraWorkfileSeries* s) {
    return !s->IsDerived && !s->IsBlankSeries() && s->POrigSeriesInfo && s->POrigSeriesInfo->OwnerId != 0;
}

}  // namespace

// --- answers ---------------------------------------------------------------------

TZrKovraDataResponseHeader ReadKovraDataAnswer(std::string_view AData, std::vector<TKovraDataAnswerItem>* AItems) {
    // Null AItems asks for the header alone, the first four bytes, which lets a caller look at
    // Code before touching the body. Items are appended to AItems, which is not cleared first.
    TKovraLeReader in(AData);
    TZrKovraDataResponseHeader h;
    h.Code = in.U8();
    h.Version = in.U8();
    h.ItemsCount = in.U16();
    if (!AItems)
        return h;
    // An item takes at least its update date and count.
    in.Need(h.ItemsCount, 6, "answer items");
    AItems->reserve(h.ItemsCount);
    for (std::uint16_t i = 0; i < h.ItemsCount; ++i) {
        TKovraDataAnswerItem item;
        item.UpdateDate = in.I32();
        const std::uint16_t m = in.U16();
        // An observation takes 12 bytes, a 4-byte date and an 8-byte double, so a count of 10
        // needs 120 bytes still unread.
        in.Need(m, 12, "observations");
        item.Obs.reserve(m);
        for (std::uint16_t k = 0; k < m; ++k) {
            const int date = in.I32();
            item.Obs.push_back({date, in.F64()});
        }
        AItems->push_back(std::move(item));
    }
    return h;
}

namespace {

// The observations AAt(i) (date integer, value) for i < m, into the series.
template <class At>
void applyObservations(TZrKovraWorkfileSeries& ASeries, int AUpdateDateInt, std::size_t m, At&& AAt,
                       TKovraTree* ATree) {
    // Dates go to the series' own properties and, when a tree is given and holds the series' Id,
    // to the node's as well.
    TKovraTreeNodeProps4& props = ASeries.SeriesInfo().Props;
    ASeries.ClearValues();
    ASeries.Values.reserve(m);
    props.UpdateDate = static_cast<std::uint16_t>(DateIntToDateTime(AUpdateDateInt));
    TKovraTreeNode* node = ATree ? ATree->FindANode(static_cast<std::uint32_t>(ASeries.SeriesInfo().Id)) : nullptr;
    TKovraNodeProps* nodeProps = node ? node->PProps.get() : nullptr;
    const auto freq = static_cast<TZrKovraFreqType>(props.TimeFrequency);
    for (std::size_t i = 0; i < m; ++i) {
        const TKovraDataItem item = AAt(i);
        // NaN items do not enter Values, which may therefore end up shorter than m.
        if (std::isnan(item.Value))
            continue;
        // An item has one date integer while an observation covers a span; the series' own
        // frequency decides which first and last day are meant.
        int begin = 0, end = 0;
        GetObsPeriodDates(freq, item.Date, begin, end);
        TZrKovraOneData obs{item.Value, static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(end), 0};
        ASeries.Values.push_back(obs);
        if (i == 0) {
            props.BeginDate = obs.VBeginDate;
            if (nodeProps)
                nodeProps->BeginDate = obs.VBeginDate;
        } else if (i == m - 1) {
            props.EndDate = obs.VEndDate;
            if (nodeProps)
                nodeProps->EndDate = obs.VEndDate;
        }
    }
}

}  // namespace

void ApplyKovraDataItems(TZrKovraWorkfileSeries& ASeries, int AUpdateDateInt, const std::vector<TKovraDataItem>& AItems,
                         TKovraTree* ATree) {
    applyObservations(
        ASeries, AUpdateDateInt, AItems.size(), [&AItems](std::size_t i) { return AItems[i]; }, ATree);
}

TZrKovraDataResponseHeader ApplyKovraDataAnswer(std::string_view AData, const TZrKovraSeriesList& AAll,
                                                const TZrKovraSeriesList& AServer, TKovraTree* ATree) {
    // Code is not looked at here. The caller must have dealt with refusals before, since the
    // series are cleared further down.
    const TZrKovraDataResponseHeader head = ReadKovraDataAnswer(AData, nullptr);
    // The whole answer is walked first: nothing changes unless all of it reads.
    TKovraLeReader check(AData, 4);
    for (std::uint16_t i = 0; i < head.ItemsCount; ++i) {
        check.I32();
        const std::uint16_t m = check.U16();
        // Skipping m * 12 bytes visits the same boundaries as the second walk, which therefore
        // cannot run out of bytes half way through the series.
        check.Bytes(std::size_t{m} * 12, "observations");
    }
    for (TZrKovraWorkfileSeries* s : AAll)
        if (s)
            s->ClearValues();
    // Offset 4 is just past the header. The loop ends with the shorter list: with 3 items and 5
    // server series, the last two stay as the clearing above left them.
    TKovraLeReader in(AData, 4);
    for (std::uint16_t i = 0; i < head.ItemsCount && i < AServer.size(); ++i) {
        const int update = in.I32();
        const std::uint16_t m = in.U16();
        const std::string_view obs = in.Bytes(std::size_t{m} * 12);
        applyObservations(
            *AServer[i], update, m,
            [obs](std::size_t k) {
                // Records are 12 bytes apart, so the doubles are not aligned and are copied out
                // with memcpy. Record 2 has its date at byte 24 and its value at byte 28.
                TKovraDataItem item;
                std::memcpy(&item.Date, obs.data() + 12 * k, 4);
                std::memcpy(&item.Value, obs.data() + 12 * k + 4, 8);
                return item;
            },
            ATree);
        // Merging has to follow the service's values, because applyObservations starts by clearing
        // the series.
        AServer[i]->MergeUserObs();
    }
    return head;
}

// --- the adapter ------------------------------------------------------------------

TZrKovraDataRequestAdapter::TZrKovraDataRequestAdapter(IZrContext& AContext)
    : FClient(CreateKovraHTTPClient(AContext)), FServerAddress(GetKovraServerAddress(AContext)) {
    // Without a cache both contexts stay null, and userDataStep then sets kCodeOtherUsersSeries at
    // the first user series it meets. FOwnContext keeps the concrete type so that the user-data
    // adapter can be fetched later.
    if (const ZrPtr<IZrCache> cache = AContext.GetCache()) {
        FOwnContext = TZrKovraContext::Instance(*cache);
        FKovraContext = FOwnContext;
    }
}

// FOwnContext stays null here, so a null AUserData is not replaced later, and a series of the
// current user then ends in kCodeIndicatorGone.
TZrKovraDataRequestAdapter::TZrKovraDataRequestAdapter(std::unique_ptr<core::TZrHTTPClientWrapper> AClient,
                                                       std::string AServerAddress, ZrPtr<IZrKovraContext> AKovraContext,
                                                       TZrKovraCustomDataAdapter* AUserData)
    : FClient(std::move(AClient)),
      FServerAddress(std::move(AServerAddress)),
      FKovraContext(std::move(AKovraContext)),
      FUserData(AUserData) {}

// Defined here because the header just forward-declares TZrHTTPClientWrapper, and unique_ptr needs
// the complete type to delete it.
TZrKovraDataRequestAdapter::~TZrKovraDataRequestAdapter() = default;

void TZrKovraDataRequestAdapter::log(const std::string& AText) {
    (Log ? *Log : static_cast<core::log::TZrBaseLog&>(TZrKovraLog::CreateLog())).AddOneLog(AText);
}

void TZrKovraDataRequestAdapter::Stop() {
    // The flag goes up before the client is stopped, so a POST that returns because of the stop
    // already finds it set.
    IsExitting = true;
    if (FClient)
        FClient->Stop();
}

TZrKovraSeriesList TZrKovraDataRequestAdapter::ServerSeries() const {
    // Null entries and blank rows drop out, so positions here differ from those in SeriesList. An
    // answer item's index is an index into this list.
    TZrKovraSeriesList out;
    for (TZrKovraWorkfileSeries* s : SeriesList)
        if (s && isServerSeries(s) && !s->IsBlankSeries())
            out.push_back(s);
    return out;
}

std::string TZrKovraDataRequestAdapter::MakeRequestBody(int AToday) const {
    const TZrKovraSeriesList series = ServerSeries();
    // The body is a 3-byte head, then 19 bytes a series (1 + 4 + 4 + 4 + 2 + 4), so two series
    // make 41 bytes. Changing a field's width shifts all that follows it.
    std::string body;
    body += '\1';
    // The count counts the records the body carries: blank spacer rows
    // take neither a record nor an answer item.
    AppendKovraLe<std::uint16_t>(body, static_cast<std::uint16_t>(std::min<std::size_t>(series.size(), 0xFFFF)));
    const int today = DateTimeToDateInt(AToday);
    // The bound matches the clamped count: beyond 65535 series the surplus gets no record, and
    // count and body still agree.
    for (std::size_t i = 0; i < series.size() && i < 0xFFFF; ++i) {
        TZrKovraWorkfileSeries* s = series[i];
        body += static_cast<char>(s->SeriesInfo().DBId);
        AppendKovraLe<std::uint32_t>(body, static_cast<std::uint32_t>(s->SeriesInfo().Id));
        AppendKovraLe<std::uint32_t>(body, 0);
        AppendKovraLe<std::int32_t>(body, today);
        AppendKovraLe<std::uint16_t>(body, 0);
        AppendKovraLe<std::uint32_t>(body, 0);
    }
    return body;
}

void TZrKovraDataRequestAdapter::RequestServerData() {
    // Starting from success lets a list without server series go on to the user's data and the
    // derived series.
    FHeader.Code = kCodeSuccess;
    bool transportFailed = false;
    try {
        if (!ServerSeries().empty())
            transportFailed = !serverRequest();
        // The code is still success after a failed transport, since FHeader is written only from
        // an answer that reads. A refusal by the service skips both this step and the
        // recalculation.
        if (FHeader.Code == kCodeSuccess)
            userDataStep();
        // Derived series come last because they are computed from the values loaded above.
        if (ActionType != kActionReportExport && FHeader.Code == kCodeSuccess)
            recalculate();
    } catch (const std::exception& e) {
        log(core::format::Format("Data request failure, Exception : %s", {std::string(e.what())}));
    }
    // The series got what could be had; the caller still learns that the
    // service's data did not arrive.
    if (transportFailed && FHeader.Code == kCodeSuccess)
        FHeader.Code = kCodeTransportFailure;
    // FHeader is final by now, and a 6 or 7 from the user-data step has taken precedence over
    // kCodeTransportFailure. The call is outside the try, so an exception from the callback
    // reaches the caller.
    if (AfterReceiveData)
        AfterReceiveData(*this);
}

// False when the service could not be asked or its answer did not read.
bool TZrKovraDataRequestAdapter::serverRequest() {
    std::string answer;
    try {
        // Thrown inside the try so that a missing client takes the same path as a failed POST:
        // logged, then false.
        if (!FClient)
            throw Exception("no HTTP client");
        const std::string body = ZipStreamToStream(MakeRequestBody(KovraToday()));
        std::string path = kDataServicePath;
        path += '?';
        path += MakeActionParam(ActionType);
        const std::string url = core::url::UrlOnAddress(FServerAddress, path);
        // A request stopped before its POST began sends nothing.
        if (IsExitting)
            return true;
        FClient->Post(url, body, answer);
    } catch (const std::exception& e) {
        log(core::format::Format("Zelm Data request failure, Exception : %s", {std::string(e.what())}));
        return false;
    }
    // A stopped request is not a transport failure, so it returns true, and its answer is not
    // applied.
    if (IsExitting)
        return true;
    if (answer.empty()) {
        log("Data Request Thread return zero AStream Size");
        return true;
    }
    return handleResponse(answer);
}

bool TZrKovraDataRequestAdapter::handleResponse(std::string_view AArchive) {
    try {
        const std::string data = UnZipStreamFirstEntry(AArchive);
        // The header comes first because a refusal or a report export must not clear the series;
        // in those cases just FHeader is updated. If unzipping or reading throws, FHeader keeps
        // its earlier value.
        const TZrKovraDataResponseHeader head = ReadKovraDataAnswer(data, nullptr);
        if (ActionType == kActionReportExport || head.Code != kCodeSuccess) {
            FHeader = head;
            return true;
        }
        FHeader = ApplyKovraDataAnswer(data, SeriesList, ServerSeries(), Tree);
        return true;
    } catch (const std::exception& e) {
        log(core::format::Format("Data Request Thread HandleResponseStream failure, Exception : %s",
                                 {std::string(e.what())}));
        return false;
    }
}

void TZrKovraDataRequestAdapter::userDataStep() {
    try {
        // Stops at the first refused series. Those before it are already filled, and the code set
        // here keeps recalculate from running.
        for (TZrKovraWorkfileSeries* s : SeriesList) {
            if (!s || !isUserSeries(s))
                continue;
            if (!FKovraContext || s->POrigSeriesInfo->OwnerId != FKovraContext->GetUserId()) {
                FHeader.Code = kCodeOtherUsersSeries;
                return;
            }
            // Made on the request thread: its first use may wait for the login.
            if (!FUserData && FOwnContext)
                FUserData = &FOwnContext->CustomDataAdapter();
            const std::int64_t id = s->POrigSeriesInfo->Id;
            if (!FUserData || !FUserData->IsIndicatorExists(id)) {
                FHeader.Code = kCodeIndicatorGone;
                return;
            }
            const std::unique_ptr<TZrKovraCustomIndicate> indicator = FUserData->GetIndicator(id);
            if (!indicator)
                return;
            // The store's dates are day numbers while ApplyKovraDataItems expects date integers,
            // so item and update dates are converted on the way.
            std::vector<TKovraDataItem> items;
            items.reserve(indicator->DataList.size());
            for (const TZrKovraCustomObs& o : indicator->DataList)
                items.push_back({DateTimeToDateInt(o.Date), o.Value});
            // With a null tree, a user series gets its own dates but no node is touched.
            ApplyKovraDataItems(*s, DateTimeToDateInt(indicator->Props.UpdateDate), items, nullptr);
            s->MergeUserObs();
        }
    } catch (const std::exception& e) {
        log(core::format::Format("User Data request failure, Exception : %s", {std::string(e.what())}));
    }
}

void TZrKovraDataRequestAdapter::recalculate() {
    TZrKovraSeriesList derived;
    for (TZrKovraWorkfileSeries* s : SeriesList)
        if (s && s->IsDerived && s->RefSeries)
            derived.push_back(s);
    if (derived.empty())
        return;
    // The callback, when set, decides alone; otherwise the list is folded pairwise with
    // HigherFrequencySeries, starting from null.
    TZrKovraWorkfileSeries* most = nullptr;
    if (HighestFrequencySeries)
        most = HighestFrequencySeries(SeriesList);
    else
        for (TZrKovraWorkfileSeries* s : SeriesList)
            most = HigherFrequencySeries(most, s);
    RecalculateWorkfileSeries(derived, WorkFileSeriesList ? WorkFileSeriesList : &SeriesList, &VisibleSeriesList, most);
}

// --- dependencies ---------------------------------------------------------------------

bool TZrKovraDataRequestAdapter::IsInThreadSeriesList(const TZrKovraWorkfileSeries* ASeries) const {
    // Identity is by pointer, so a series and its shadow copy count as different.
    return std::find(SeriesList.begin(), SeriesList.end(), ASeries) != SeriesList.end();
}

bool TZrKovraDataRequestAdapter::IsDependencySeries(const TZrKovraWorkfileSeries* ASeries) const {
    return WorkFileSeriesList && IsKovraDependencySeries(*WorkFileSeriesList, ASeries);
}

bool TZrKovraDataRequestAdapter::IsDirectRefSeries(const TZrKovraWorkfileSeries* ASeries) const {
    // Follows RefSeries to any depth up to the cap below. With x referring to y and y to z, a list
    // holding just x gives true for y and z, but not for x.
    for (const TZrKovraWorkfileSeries* s : SeriesList) {
        // A reference chain is at most as long as the work file; a cycle ends.
        std::size_t steps = 0;
        for (const TZrKovraWorkfileSeries* r = s ? s->RefSeries : nullptr; r && steps <= SeriesList.size() + 1000;
             r = r->RefSeries, ++steps)
            if (r == ASeries)
                return true;
    }
    return false;
}

bool TZrKovraDataRequestAdapter::IsIdentityRefSeries(const TZrKovraWorkfileSeries* ASeries) const {
    if (!WorkFileSeriesList || !ASeries || !ASeries->Props())
        return false;
    // Identity is a fixed-size char array: sizeof bounds the view even if no NUL is present, and
    // what follows the first NUL is not compared.
    const std::string_view identity =
        platform::text::untilNul(std::string_view(ASeries->Props()->Identity, sizeof ASeries->Props()->Identity));
    for (const TZrKovraWorkfileSeries* s : *WorkFileSeriesList) {
        if (s == ASeries)
            continue;
        if (s->Props() &&
            platform::text::untilNul(std::string_view(s->Props()->Identity, sizeof s->Props()->Identity)) == identity)
            return true;
        // With FuncIndex 48 the parameters hold identities, one a line, and a whole line must
        // match.
        if (s->FuncIndex == 48)
            for (const std::string& line : platform::text::splitLines(s->ParamsData.SelectedSeries()))
                if (line == identity)
                    return true;
    }
    return false;
}

const TKovraAnswerText* KovraAnswerText(int ACode) {
    static const std::pair<int, TKovraAnswerText> kTexts[] = {
        {0, {"您已达到允许的最大指标提取数，请稍后再使用！", "Reach maximal limitation allowed,please try later!"}},
        {5, {"无此数据权限！", "Not authorized to access the data!"}},
        {6, {"不存在所选指标，指标已删除！", "The selected series doesn’t exist as it has been deleted!"}},
        {7, {"不可读取其他用户的数据！", "Cannot read data from other users!"}}};
    // Bound by reference because &text must point into the static table; the address of a copy
    // would dangle after the return. Code 1 and kCodeTransportFailure have no entry.
    for (const auto& [code, text] : kTexts)
        if (code == ACode)
            return &text;
    return nullptr;
}

// --- the load thread's copies ---------------------------------------------------------

TZrKovraSeriesShadow::TZrKovraSeriesShadow(const TZrKovraSeriesList& AAll) : FShown(AAll) {
    // FShown, FOwned and FCopies run in parallel, index i being the same series in all three. A
    // null entry gets an empty copy to keep the positions aligned.
    FOwned.reserve(AAll.size());
    for (const TZrKovraWorkfileSeries* o : AAll) {
        auto c = std::make_unique<TZrKovraWorkfileSeries>();
        if (o) {
            c->Values = o->Values;
            c->IsDerived = o->IsDerived;
            c->FuncIndex = o->FuncIndex;
            c->DerivedLevel = o->DerivedLevel;
            c->PeriodGroupList = o->PeriodGroupList;
            c->IsDelReserved = o->IsDelReserved;
            c->GUID = o->GUID;
            c->RefGUID = o->RefGUID;
            c->UserObss = o->UserObss;
            c->UndoUserObss = o->UndoUserObss;
            c->Level = o->Level;
            c->VisibleInExcel = o->VisibleInExcel;
            c->IsBindRef = o->IsBindRef;
            c->IsUpdateUI = o->IsUpdateUI;
            c->IsCalced = o->IsCalced;
            // The info is duplicated, not shared, because the load writes dates into Props while
            // the shown series is still being read.
            if (o->POrigSeriesInfo)
                c->POrigSeriesInfo = std::make_unique<TZrKovraSeriesInfo5>(*o->POrigSeriesInfo);
            c->ParamsData = o->ParamsData;
            c->Log = o->Log;
            // This points at a member of the shadow, so the copies must not outlive it.
            c->ParentList = &FCopies;
        }
        FCopies.push_back(c.get());
        FOwned.push_back(std::move(c));
    }
    // References to series outside the list are dropped: the thread
    // reaches nothing but its copies.
    for (std::size_t i = 0; i < AAll.size(); ++i)
        if (AAll[i])
            FCopies[i]->RefSeries = CopyOf(AAll[i]->RefSeries);
}

TZrKovraSeriesShadow::~TZrKovraSeriesShadow() = default;

TZrKovraWorkfileSeries* TZrKovraSeriesShadow::CopyOf(const TZrKovraWorkfileSeries* AShown) const {
    if (!AShown)
        return nullptr;
    // The position in FShown serves as the position in FCopies, so users of Copies() must not
    // reorder or resize that list.
    const auto it = std::find(FShown.begin(), FShown.end(), AShown);
    return it == FShown.end() ? nullptr : FCopies[static_cast<std::size_t>(it - FShown.begin())];
}

TZrKovraSeriesList TZrKovraSeriesShadow::CopiesOf(const TZrKovraSeriesList& AShown) const {
    TZrKovraSeriesList out;
    for (const TZrKovraWorkfileSeries* o : AShown)
        if (TZrKovraWorkfileSeries* c = CopyOf(o))
            out.push_back(c);
    return out;
}

TZrKovraWorkfileSeries* TZrKovraSeriesShadow::ShownSeriesOf(const TZrKovraWorkfileSeries* ACopy) const {
    if (!ACopy)
        return nullptr;
    // A copy made for a null entry is found but gives null, so ShownOf and HandOver pass over it.
    const auto it = std::find(FCopies.begin(), FCopies.end(), ACopy);
    return it == FCopies.end() ? nullptr : FShown[static_cast<std::size_t>(it - FCopies.begin())];
}

TZrKovraSeriesList TZrKovraSeriesShadow::ShownOf(const TZrKovraSeriesList& ACopies) const {
    TZrKovraSeriesList out;
    for (const TZrKovraWorkfileSeries* c : ACopies)
        if (TZrKovraWorkfileSeries* o = ShownSeriesOf(c))
            out.push_back(o);
    return out;
}

void TZrKovraSeriesShadow::HandOver(const TZrKovraSeriesList& ALoaded, const TZrKovraSeriesList& AServer,
                                    TKovraTree* ATree) {
    for (TZrKovraWorkfileSeries* copy : ALoaded) {
        TZrKovraWorkfileSeries* o = ShownSeriesOf(copy);
        if (!o)
            continue;
        TZrKovraWorkfileSeries& c = *copy;
        // Values are moved out, so a shadow serves for one hand-over. Fields not named here, such
        // as UserObss, are left alone, which keeps edits made to the shown series during the load.
        o->Values = std::move(c.Values);
        o->PeriodGroupList = std::move(c.PeriodGroupList);
        o->IsCalced = c.IsCalced;
        if (c.POrigSeriesInfo)
            o->SeriesInfo().Props = c.POrigSeriesInfo->Props;
    }
    if (!ATree)
        return;
    // Runs after the moves because it takes the range from the series just filled. A series
    // without values leaves its node's old dates in place.
    for (const TZrKovraWorkfileSeries* c : AServer) {
        const TZrKovraWorkfileSeries* o = ShownSeriesOf(c);
        if (!o || o->Values.empty() || !o->Props())
            continue;
        TKovraTreeNode* node = ATree->FindANode(static_cast<std::uint32_t>(o->POrigSeriesInfo->Id));
        if (node && node->PProps) {
            node->PProps->BeginDate = o->Props()->BeginDate;
            node->PProps->EndDate = o->Props()->EndDate;
        }
    }
}

}  // namespace kovra
