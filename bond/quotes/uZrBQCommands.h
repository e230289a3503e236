#pragma once

// Every request text of the bond-quote forms. The service reads them as
// blank-separated "key=value" parts, byte for byte (double blanks
// included); a code the user typed or a grid showed goes in only when it
// cannot add, split or end a part (base::IsSafeB1CommandValue), and is
// left out otherwise. Any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bond::quotes {

// A band of a configured grid as its request names it: the band's field
// key and the fields of its columns, each with whether it has column info.
struct TBQRequestColumn {
    bool HasInfo = false;
    std::string Field;
};
struct TBQRequestBand {
    bool HasInfo = false;
    std::string Field;
    std::vector<TBQRequestColumn> Columns;
};

// What the filter bar of a quote form holds.
struct TBQMainFilter {
    std::string BondType;    // comma text of the ticked types
    std::string CouponType;  // the coupon box's text
    int Priority = 1;        // 0 time, 1 price, 2 amount
    std::string Code;        // as typed
    std::string Rating;      // comma text of the ticked ratings
    std::string ZTRating;
    std::string FilterText;  // GetFilterText
    std::string Extra;       // " organization=..." of the double quotes
};

// The grid names that choose layout, request and colours.
inline constexpr const char* kBestQuoteMainGrid = "BestQuoteMainGrid";
inline constexpr const char* kBilateralQuoteMainGrid = "BilateralQuoteMainGrid";
inline constexpr const char* kBQTodayHQ = "BQTodayHQ";
inline constexpr const char* kBQTodayHQDetail = "BQTodayHQDetail";
inline constexpr const char* kHistoryQuoteMainGrid = "HistoryQuoteMainGrid";

// Whether a typed code goes into a request: more than one character after
// trimming, and safe in a command.
bool IsBQCodeSent(std::string_view ACode, std::size_t AMinLength = 2);
// The columns' part " field=a,b" (" other=" for a band without field).
std::string BQColumnsPart(const std::vector<TBQRequestBand>& ABands);

// The main grid of the best-quote and double-quote forms.
std::string BestQuoteMainCMD(std::string_view AGridName, const std::vector<TBQRequestBand>& ABands,
                             const TBQMainFilter& AFilter);
// The today's-trade forms (ADetail: the intraday one).
std::string TodayHQMainCMD(bool ADetail, const TBQMainFilter& AFilter);
// " organization=" and the institution; empty for an empty or unsafe one.
std::string OrganizationPart(std::string_view AOrganization);

// A request of a detail grid: its text (empty: send nothing), source and
// whether its first row is the band's time.
struct TBQGridRequest {
    std::string Command;
    std::uint8_t DataSource = 0;
    bool HasBandTime = false;
    bool IsLastAlwaysBottom = false;
};
// The six detail tabs of the best-quote forms (0 to 5).
TBQGridRequest BestQuoteDetailRequest(int ATab, std::string_view ACode);

// The history forms; dates "yyyyMMdd".
struct TBQHistoryFilter {
    std::string From, To;
    std::string BondType, CouponType, Rating, ZTRating, Code, FilterText;
    bool ShowOptionBonds = false;
};
// The daily trades (ADeals false) or the single trades (true).
std::string HistoryTradeCMD(bool ADeals, const TBQHistoryFilter& AFilter);
// The bilateral quotes of the past.
std::string HistoryQuoteCMD(const std::vector<TBQRequestBand>& ABands, const TBQHistoryFilter& AFilter, int APriority,
                            std::string_view AOrganization);
inline constexpr const char* kBQAllBidPartCommand = "report name=B1.BQ.AllBidPart";

// The quote-detail forms: the bond form's six tabs, and the money-market
// forms' three (buyout repo, lending, pledge-style repo). ANowYmd is today.
enum class TBQDetailKind { Bond, BuyoutRepo, Lending, PledgeRepo };
TBQGridRequest QuoteDetailRequest(TBQDetailKind AKind, int AIndex, std::string_view ACode, std::int32_t ANowYmd);
// The lending code with ".IB" unless it holds it anywhere.
std::string LendingCode(std::string_view ACode);
// A month before a yyyymmdd date, the day clamped to the month's end.
std::int32_t BQMonthBefore(std::int32_t AYmd);

}  // namespace bond::quotes
