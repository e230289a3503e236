#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraContext.h"

class IZrContext;

namespace core {
class TZrHTTPClientWrapper;
}
namespace core::log {
class TZrBaseLog;
}

// The observations of a work file's series: the catalogue's series in one
// zipped POST to the data service, the user's series from the user-data
// store, then the derived series recalculated in dependency order. Made on
// the main thread (the HTTP client reads the application context), then run
// once on a data-request thread while the work file's series are locked.
namespace kovra {

class TKovraTree;
class TZrKovraCustomDataAdapter;

#pragma pack(push, 1)
struct TZrKovraDataResponseHeader {
    std::uint8_t Code = 0;
    std::uint8_t Version = 0;
    std::uint16_t ItemsCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(TZrKovraDataResponseHeader) == 4);

class TZrKovraDataRequestAdapter {
public:
    static constexpr const char* kDataServicePath = "/KovraDataService/KovraGlobalDataHandler.aspx";
    static constexpr std::uint8_t kCodeSuccess = 1;
    static constexpr std::uint8_t kCodeIndicatorGone = 6;
    static constexpr std::uint8_t kCodeOtherUsersSeries = 7;
    // The request did not reach the service or its answer did not read; the
    // service itself never answers this code.
    static constexpr std::uint8_t kCodeTransportFailure = 255;
    static constexpr int kActionLoadData = 1, kActionReportExport = 2;

    // The client, the service's address and the user-data context, from AContext.
    explicit TZrKovraDataRequestAdapter(IZrContext& AContext);
    // For hosts that bring their own parts (tests).
    TZrKovraDataRequestAdapter(std::unique_ptr<core::TZrHTTPClientWrapper> AClient, std::string AServerAddress,
                               ZrPtr<IZrKovraContext> AKovraContext, TZrKovraCustomDataAdapter* AUserData);
    ~TZrKovraDataRequestAdapter();

    std::uint32_t BeginTime = 0, EndTime = 0;
    TZrKovraSeriesList SeriesList;
    TZrKovraSeriesList VisibleSeriesList;
    // The work file's whole series list (the work-file tree's); optional.
    TZrKovraSeriesList* WorkFileSeriesList = nullptr;
    // The indicator tree whose nodes get the new date ranges; optional.
    TKovraTree* Tree = nullptr;
    // The grid's most frequent series of a list; optional.
    std::function<TZrKovraWorkfileSeries*(const TZrKovraSeriesList&)> HighestFrequencySeries;
    std::function<void(TZrKovraDataRequestAdapter&)> AfterReceiveData;
    std::atomic<bool> IsExitting{false};
    int ActionType = kActionLoadData;
    // Where failures are written; the economic database's log when null.
    core::log::TZrBaseLog* Log = nullptr;

    const TZrKovraDataResponseHeader& Header() const { return FHeader; }

    // Runs the request; AfterReceiveData is called at the end in every case.
    void RequestServerData();
    // Stops a POST in flight (any thread).
    void Stop();

    bool IsInThreadSeriesList(const TZrKovraWorkfileSeries* ASeries) const;
    bool IsDependencySeries(const TZrKovraWorkfileSeries* ASeries) const;
    bool IsDirectRefSeries(const TZrKovraWorkfileSeries* ASeries) const;
    bool IsIdentityRefSeries(const TZrKovraWorkfileSeries* ASeries) const;

    // The request body before zipping (for the day number AToday).
    std::string MakeRequestBody(int AToday) const;
    TZrKovraSeriesList ServerSeries() const;

private:
    bool serverRequest();
    bool handleResponse(std::string_view AArchive);
    void userDataStep();
    void recalculate();
    void log(const std::string& AText);

    std::unique_ptr<core::TZrHTTPClientWrapper> FClient;
    std::string FServerAddress;
    ZrPtr<IZrKovraContext> FKovraContext;
    ZrPtr<TZrKovraContext> FOwnContext;  // the cache's, whose user-data adapter serves
    TZrKovraCustomDataAdapter* FUserData = nullptr;
    TZrKovraDataResponseHeader FHeader;
};

// Fills ASeries' observations from day-numbered items as the request does
// (NaN skipped, BeginDate and EndDate from the first and last), on its
// properties and on ANode's when given.
struct TKovraDataItem {
    int Date = 0;  // yyyymmdd, yyyymm or yyyy
    double Value = 0;
};
void ApplyKovraDataItems(TZrKovraWorkfileSeries& ASeries, int AUpdateDateInt, const std::vector<TKovraDataItem>& AItems,
                         TKovraTree* ATree);

// A data-service answer after unzipping: the header and its items, each
// the update date and the observations. A count beyond the bytes left
// throws EReadError before anything is allocated for it.
struct TKovraDataAnswerItem {
    int UpdateDate = 0;
    std::vector<TKovraDataItem> Obs;
};
TZrKovraDataResponseHeader ReadKovraDataAnswer(std::string_view AData, std::vector<TKovraDataAnswerItem>* AItems);
// Checks a whole answer of code 1 first (a damaged one throws EReadError
// and changes nothing), then clears every series of AAll and applies item i
// to AServer[i] straight from the bytes, merging the user's observations;
// surplus items are ignored.
TZrKovraDataResponseHeader ApplyKovraDataAnswer(std::string_view AData, const TZrKovraSeriesList& AAll,
                                                const TZrKovraSeriesList& AServer, TKovraTree* ATree);

// Copies of a work file's series for a load thread. The thread fills the
// copies while the user-interface thread paints and edits the series themselves;
// once it is done, the user-interface thread hands the observations over in
// one step. References among the series point among the copies.
class TZrKovraSeriesShadow {
public:
    explicit TZrKovraSeriesShadow(const TZrKovraSeriesList& AAll);
    ~TZrKovraSeriesShadow();
    TZrKovraSeriesShadow(const TZrKovraSeriesShadow&) = delete;
    TZrKovraSeriesShadow& operator=(const TZrKovraSeriesShadow&) = delete;

    // The copy of a series of the list; null for any other series.
    TZrKovraWorkfileSeries* CopyOf(const TZrKovraWorkfileSeries* AShown) const;
    TZrKovraSeriesList CopiesOf(const TZrKovraSeriesList& AShown) const;
    // The series a copy is of; null for any other series.
    TZrKovraWorkfileSeries* ShownSeriesOf(const TZrKovraWorkfileSeries* ACopy) const;
    TZrKovraSeriesList ShownOf(const TZrKovraSeriesList& ACopies) const;
    // The copies in the order of the series: the request's work file.
    TZrKovraSeriesList& Copies() { return FCopies; }

    // Moves the observations, conversion periods and node properties of
    // the copies the request filled (ALoaded) into the series they copy; for
    // those of AServer with observations, the node of ATree gets their date
    // range as well. User-interface thread, after the load thread is done.
    void HandOver(const TZrKovraSeriesList& ALoaded, const TZrKovraSeriesList& AServer, TKovraTree* ATree);

private:
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> FOwned;
    TZrKovraSeriesList FShown;
    TZrKovraSeriesList FCopies;
};

// What the economic database tells the user of a refusal the service
// answered: the texts of codes 0, 5, 6 and 7; null for any other code.
struct TKovraAnswerText {
    const char* Cn;
    const char* En;
};
const TKovraAnswerText* KovraAnswerText(int ACode);

}  // namespace kovra
