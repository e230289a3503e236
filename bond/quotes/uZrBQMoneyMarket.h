#pragma once

// What the money-market, forward and broker views of the bond quotes ask
// and show, without a window: the column sets of their grids, the tenor and
// quote-type lists and every request text. Pure functions; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace bond::quotes {

// A grid's one band and its columns ("序号" first).
struct TBQColumnSet {
    std::string Band;  // empty: no caption
    std::vector<std::string> Columns;
    int Fixed = 0;  // the leading columns that do not scroll
};
// A request of a grid: its text and how its answer is read.
struct TBQRequest {
    std::string CMD;  // empty: nothing is sent
    std::uint8_t DataSource = 0;
    bool HasRowTime = false;
    bool IsLastAlwaysBottom = false;
};

// --- today's money market -------------------------------------------------------------

// The today forms: pledge-style repo (today's rows on top, or every tick on
// top), buyout repo (the same two) and inter-bank lending.
enum class TBQMMKind { PS, PSDetail, BO, BODetail, IBO };
// The code column's caption: "回购代码", "交易品种" or "拆借代码".
std::string BQMMCodeCaption(TBQMMKind AKind);
enum class TBQMMSet { Today, Intraday, LastMonth };
TBQColumnSet BQMMColumns(TBQMMKind AKind, TBQMMSet ASet);
TBQRequest BQMMMainRequest(TBQMMKind AKind);
// The lower pane's tab APage (0 the latest rows or ticks, 1 the intraday
// ticks of the buyout and lending forms or the pledge-style last month, 2
// their last month) for a code; AFrom, ATo eight-digit dates. An empty
// command for a tab that sends nothing.
TBQRequest BQMMChildRequest(TBQMMKind AKind, int APage, const std::string& ACode, const std::string& AFrom,
                            const std::string& ATo);
// A lending code with ".IB" (unless it holds it already).
std::string BQLendingCode(const std::string& ACode);

// --- the money market's history ----------------------------------------------------------

enum class TBQMMHistoryKind { PSRepo, PSRepoDetail, IBO, IBODetail, BODetail, BOFirstDetail, BOMaturityDetail };
struct TBQMMHistorySpec {
    const char* Label;  // the list's label
    std::vector<std::string> Items;
    bool ByQuoteType;  // the list is the quote type (its index is sent)
    int FromDaysBack;  // dtpFrom: now less these days
    int ToDaysBack;    // dtpTo: now less these days
    bool Foreground;   // every fetch a new thread run after the others
};
const TBQMMHistorySpec& BQMMHistorySpec(TBQMMHistoryKind AKind);
// The grid's columns; for the leg forms by the quote type (0 net price, 1
// yield, 2 both).
TBQColumnSet BQMMHistoryColumns(TBQMMHistoryKind AKind, int AQuoteType);
// The fetch: AList the list's text as shown, AType its index.
TBQRequest BQMMHistoryRequest(TBQMMHistoryKind AKind, const std::string& AFrom, const std::string& ATo,
                              const std::string& AList, int AType);

// --- buyout repo legs, lending ticks ------------------------------------------------------

inline const std::vector<std::string> kBQQuoteTypes = {"净价", "收益率", "全部"};
// The grids of the buyout frame's leg tabs: today (1 first leg, 2 maturity
// leg), intraday (4, 5) and history (7, 8).
enum class TBQLegGrid { Today, Intraday, History };
TBQColumnSet BQLegColumns(TBQLegGrid AGrid, int AQuoteType);
// The buyout frame's tab requests (tabs 1, 2, 4 to 8); AType the tab's
// quote type, AList the repo code list's text.
TBQRequest BQBuyoutRequest(int ATab, int AType, const std::string& AFrom, const std::string& ATo,
                           const std::string& AList);
TBQColumnSet BQBuyoutHistoryColumns();
inline const std::vector<std::string> kBQOutrightRepoCodes = {"全部", "OR001", "OR007", "OR014", "OR021",
                                                              "OR1M", "OR2M",  "OR3M",  ""};
TBQColumnSet BQLendingTickColumns();
TBQRequest BQLendingTickRequest();

// --- bond forwards ---------------------------------------------------------------------------

inline const std::vector<std::string> kBQForwardTenors = {"全部",  "BFd0007", "BFd0014", "BFd0021", "BFd1M", "BFd2M",
                                                          "BFd3M", "BFd4M",   "BFd6M",   "BFd9M",   "BFd1Y", ""};
TBQColumnSet BQForwardColumns(bool AHistory, int AQuoteType);
TBQRequest BQForwardRequest(int AType, const std::string& ATenor);
TBQRequest BQForwardHistoryRequest(const std::string& AFrom, const std::string& ATo, const std::string& ATenor,
                                   int AType);

// --- the broker quotes ------------------------------------------------------------------------

inline const std::vector<std::string> kBQBrokerBondKinds = {"全部",     "国债",       "企业债",  "金融债",
                                                            "央行票据", "短期融资券", "中期票据"};
inline const std::vector<std::string> kBQBrokerCouponTypes = {"全部", "固息债", "浮息债", "含期权债券"};
inline const std::vector<std::string> kBQBrokerTerms = {"全部",   "一年以下", "1-3年",   "3-5年",  "5-7年",
                                                        "7-10年", "10-15年",  "15-20年", "20-30年"};
// The broker's quotes: the filters as shown ("全部" included), the code
// only from two characters on and only when it may stand in a command.
TBQRequest BQBrokerRequest(const std::string& ABondKind, const std::string& ACoupon, const std::string& ATerm,
                           const std::string& ACode);
// The second broker's grid command, extended: the data source, the filters
// as shown and the code from two characters on (when it may stand in a
// command). Empty when a filter may not stand in one.
std::string BQSITICOParams(const std::string& ABondKind, const std::string& ACoupon, const std::string& ATerm,
                           const std::string& ACode);
inline const std::vector<std::string> kBQSITICOTerms = {"全部",   "一年以下", "1-3年",   "3-5年",   "5-7年",
                                                        "7-10年", "10-15年",  "15-20年", "20-30年", "其它"};
// The broker grid's cell text: "-1.0000" (no yield on that side) reads
// "Bid" in column 7 and "Offer" in column 8.
std::string BQBrokerCellText(int AColumn, const std::string& AText);

}  // namespace bond::quotes
