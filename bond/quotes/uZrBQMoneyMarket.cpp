/*
 * Builds the column captions and the report commands for the money-market, bond-leg, forward and
 * broker pages. The functions keep no changing state: each maps a kind, tab or page number and the
 * user's choices to a column set or a request. Codes and filter values pass through Safe before
 * they are joined to a command, and a refused one gives an empty request or text. Columns and
 * requests are chosen separately, so a change to a report has to be matched in its column
 * function.
 */
#include "bond/quotes/uZrBQMoneyMarket.h"

#include "bond/base/uZrB1CommandText.h"
#include "platform/text/Text.h"

namespace bond::quotes {

namespace {

using Columns = std::vector<std::string>;

// Shared by the PS main request and the first child page of PSDetail, so both ask this report for
// the same fields in the same order.
const char* const kTodayCols =
    "cols=_repoCode,_oQprice,_highestPri,_lowestPric,_newestPric,_tradeAmoun,_aRPrice,_cQpriceY,_aRPriceY";

// A value that came from a row or an edit stands in a command only when it
// can add or split no pair; otherwise nothing is sent.
bool Safe(const std::string& AValue) { return base::IsSafeB1CommandValue(AValue); }

// The head is taken by value and extended, so the caller's list stays as it was and calls can be
// nested to chain several parts.
Columns Join(Columns AHead, const Columns& ATail) {
    AHead.insert(AHead.end(), ATail.begin(), ATail.end());
    return AHead;
}

}  // namespace

std::string BQMMCodeCaption(TBQMMKind AKind) {
    switch (AKind) {
        case TBQMMKind::PS:
        case TBQMMKind::PSDetail:
            return "回购代码";
        case TBQMMKind::BO:
        case TBQMMKind::BODetail:
            return "交易品种";
        // Lending leaves the switch and takes the return below, which also serves as the answer
        // for a value outside the enumeration.
        case TBQMMKind::IBO:
            break;
    }
    return "拆借代码";
}

// Puts a set together from a head, the four rates, a volume caption and a shared tail of three
// averages and closes. For PS and Today that is 2 + 4 + 1 + 3 = 10 columns; Intraday adds the time
// and has 11.
TBQColumnSet BQMMColumns(TBQMMKind AKind, TBQMMSet ASet) {
    const std::string code = BQMMCodeCaption(AKind);
    const bool lending = AKind == TBQMMKind::IBO;
    // Lending lists its latest rate before the high and the low.
    const Columns rates = lending ? Columns{"开盘利率", "最新利率", "最高利率", "最低利率"}
                                  : Columns{"开盘利率", "最高利率", "最低利率", "最新利率"};
    const Columns tail = {"加权平均利率", "前收盘利率", "前加权平均利率"};
    switch (ASet) {
        case TBQMMSet::Today:
            return {"日期", Join(Join(Join({"序号", code}, rates), {"成交量(万元)"}), tail)};
        case TBQMMSet::Intraday:
            return {"日期", Join(Join(Join({"序号", code, "时间"}, rates), {"累计成交量(万元)"}), tail)};
        // The month's sets spell out their rates and don't use the list above, so lending shows
        // its high and low before the last rate here. BO and BODetail end their rates with "最新利率",
        // the other kinds with "收盘利率".
        case TBQMMSet::LastMonth:
            if (AKind == TBQMMKind::BO || AKind == TBQMMKind::BODetail)
                return {"日期", Join({"序号", "交易品种", "交易日期", "开盘利率", "最高利率", "最低利率", "最新利率",
                                      "成交量(万元)"},
                                     tail)};
            return {"",
                    Join({"序号", code, "日期", "开盘利率", "最高利率", "最低利率", "收盘利率", "成交量(万元)"}, tail)};
    }
    return {};
}

// The overview and detail kinds of a pair ask for different reports, and all five share the same
// settings after the command. BQMMChildRequest later narrows the reports to the code of a chosen
// row.
TBQRequest BQMMMainRequest(TBQMMKind AKind) {
    std::string cmd;
    switch (AKind) {
        case TBQMMKind::PS:
            cmd = std::string("report name=RepoTodayTrade ") + kTodayCols;
            break;
        case TBQMMKind::PSDetail:
            cmd = "report name=RepoHQDetailReport2";
            break;
        case TBQMMKind::BO:
            cmd = "report name=BORepoDeal";
            break;
        case TBQMMKind::BODetail:
            cmd = "report name=BoRepoDealHQDetailReport2";
            break;
        case TBQMMKind::IBO:
            cmd = "report name=IBOTodayTrade";
            break;
    }
    return {cmd, 1, true, true};
}

// The suffix is looked for anywhere in the code and with exact case: "IBO001" becomes "IBO001.IB",
// while "IBO001.IB" is returned unchanged. An empty code becomes ".IB".
std::string BQLendingCode(const std::string& ACode) {
    return ACode.find(".IB") == std::string::npos ? ACode + ".IB" : ACode;
}

// APage is counted from 0 and means different things per kind: the history report is page 1 for PS
// and PSDetail but page 2 for BO, BODetail and IBO. A page without a report gives an empty
// request.
TBQRequest BQMMChildRequest(TBQMMKind AKind, int APage, const std::string& ARowCode, const std::string& AFrom,
                            const std::string& ATo) {
    // Trimmed before the check, so the text that is tested is exactly the text that goes into the
    // command.
    const std::string ACode(platform::text::trim(ARowCode));
    if (!Safe(ACode))
        return {};
    const std::string range = " beginDate=" + AFrom + " endDate=" + ATo;
    const bool empty = ACode.empty();
    switch (AKind) {
        case TBQMMKind::PS:
        case TBQMMKind::PSDetail:
            if (APage == 0) {
                // The child shows the counterpart of its main grid: PS lists the day's totals and
                // opens the detail report, and PSDetail does the reverse. With an empty code the
                // repoCode pair is left out altogether, so the command names no single code.
                if (AKind == TBQMMKind::PS)
                    return {
                        empty ? "report name=RepoHQDetailReport2" : "report name=RepoHQDetailReport2 repoCode=" + ACode,
                        1, true, false};
                return {std::string("report name=RepoTodayTrade ") + kTodayCols + (empty ? "" : " repoCode=" + ACode),
                        1, true, false};
            }
            if (APage == 1)
                return {"report name=B1.BQ.RepoHistoryTrade" + range + " tradeCode=" + ACode, 0, false, false};
            return {};
        case TBQMMKind::BO:
        case TBQMMKind::BODetail:
            // Unlike the PS pages, these keep the repoCode pair even when the code is empty, and
            // the command then ends in "repoCode=".
            if (APage == 0)
                return {"report name=BORepoDeal repoCode=" + ACode, 1, true, true};
            if (APage == 1)
                return {"report name=BoRepoDealHQDetailReport2 repoCode=" + ACode, 1, true, true};
            if (APage == 2)
                return {"report name=B1.BQ.BORepoHistoryTrade" + range + " tradeCode=" + ACode, 0, false, false};
            return {};
        case TBQMMKind::IBO:
            // Lending has commands for pages 1 and 2; page 0 falls through to the empty request.
            // Both run the code through BQLendingCode, so a row may carry it with or without the
            // suffix.
            if (APage == 1)
                return {"report name=IBOTodayTradeDetail2 zelmCode=" + BQLendingCode(ACode), 1, true, true};
            if (APage == 2)
                return {"report name=B1.BQ.IBOHistoryTrade" + range + " zelmCode=" + BQLendingCode(ACode), 0, false,
                        false};
            return {};
    }
    return {};
}

// --- history ------------------------------------------------------------------------------

const TBQMMHistorySpec& BQMMHistorySpec(TBQMMHistoryKind AKind) {
    static const Columns repos = {"全部", "R001", "R007", "R014", "R021", "R1M", "R2M", "R3M", "R6M", "R9M", "R1Y"};
    static const Columns lendings = {"全部",     "IBO001.IB", "IBO007.IB", "IBO014.IB", "IBO021.IB",
                                     "IBO1M.IB", "IBO2M.IB",  "IBO3M.IB",  "IBO4M.IB",  "IBO6M.IB",
                                     "IBO9M.IB", "IBO1Y.IB",  ""};
    // One entry per history kind, built on the first call and kept until the program ends, so the
    // returned reference stays valid.
    static const TBQMMHistorySpec specs[] = {
        {"拆借代码", repos, false, 7, 0, false},
        {"拆借代码", repos, false, 7, 1, false},
        {"拆借代码", lendings, false, 7, 0, false},
        {"拆借代码", lendings, false, 7, 1, false},
        {"回购代码", kBQOutrightRepoCodes, false, 7, 1, false},
        {"报价方式", kBQQuoteTypes, true, 7, 1, false},
        {"报价方式", kBQQuoteTypes, true, 7, 1, true},
    };
    // The enumerator's number is the index, so the entries must stand in the order of
    // TBQMMHistoryKind and the value must lie between 0 and 6. A new kind needs its entry at the
    // matching place.
    return specs[static_cast<int>(AKind)];
}

// AQuoteType matters for the two kinds that list bonds, BOFirstDetail and BOMaturityDetail; the
// others ignore it.
TBQColumnSet BQMMHistoryColumns(TBQMMHistoryKind AKind, int AQuoteType) {
    const Columns tail = {"加权平均利率", "前收盘利率", "前加权平均利率"};
    switch (AKind) {
        case TBQMMHistoryKind::PSRepo:
        case TBQMMHistoryKind::IBO: {
            const std::string code = AKind == TBQMMHistoryKind::IBO ? "拆借代码" : "回购代码";
            return {"",
                    Join({"序号", code, "日期", "开盘利率", "最高利率", "最低利率", "收盘利率", "成交量(万元)"}, tail)};
        }
        case TBQMMHistoryKind::PSRepoDetail:
        case TBQMMHistoryKind::IBODetail: {
            const std::string code = AKind == TBQMMHistoryKind::IBODetail ? "拆借代码" : "回购代码";
            // The detail sets carry a time, the closing rate and the running volume, and leave out
            // the open, high and low that the daily sets above show.
            return {"", Join({"序号", code, "日期", "时间", "收盘利率", "累计成交量(万元)"}, tail)};
        }
        case TBQMMHistoryKind::BODetail:
            return {"日期", Join({"序号", "交易品种", "交易日期", "时间", "收盘利率", "累计成交量(万元)"}, tail)};
        case TBQMMHistoryKind::BOFirstDetail:
        case TBQMMHistoryKind::BOMaturityDetail: {
            const Columns head = {"序号", "债券代码", "债券名称", "交易日期", "时间"};
            Columns rest;
            // Type 1 shows yields, type 2 prices together with yields, and any other value prices
            // alone. With the five head columns that makes 11, 15 and 11 columns.
            if (AQuoteType == 1)
                rest = {"收盘收益率", "累计成交量(万元)", "加权平均收益率",
                        "涨跌幅(%)",  "前收盘收益率",     "前加权平均收益率"};
            else if (AQuoteType == 2)
                rest = {"收盘净价",  "累计成交量(万元)", "加权平均净价",   "收盘收益率",   "加权平均收益率",
                        "涨跌幅(%)", "前收盘净价",       "前加权平均净价", "前收盘收益率", "前加权平均收益率"};
            else
                rest = {"收盘净价", "累计成交量(万元)", "加权平均净价", "涨跌幅(%)", "前收盘净价", "前加权平均净价"};
            // The 5 is the length of head, written by hand; it has to change if a leading column
            // is added or removed.
            return {"日期", Join(head, rest), 5};
        }
    }
    return {};
}

TBQRequest BQMMHistoryRequest(TBQMMHistoryKind AKind, const std::string& AFrom, const std::string& ATo,
                              const std::string& AList, int AType) {
    // The list is checked before the kind is looked at, so an unfit one also stops the two kinds
    // that send AType and leave the list out.
    if (!Safe(AList))
        return {};
    const std::string range = " beginDate=" + AFrom + " endDate=" + ATo;
    std::string cmd;
    switch (AKind) {
        case TBQMMHistoryKind::PSRepo:
            cmd = "report name=B1.BQ.RepoHistoryTrade" + range + " tradeCode=" + AList;
            break;
        case TBQMMHistoryKind::PSRepoDetail:
            cmd = "report name=B1.BQ.RepoDetailHistory2" + range + " tradeCode=" + AList;
            break;
        case TBQMMHistoryKind::IBO:
            // The name of the code parameter belongs to the report: the daily lending history
            // takes zelmCode, its detail report tradeCode, and the BO detail report below
            // tradecode in lower case.
            cmd = "report name=B1.BQ.IBOHistoryTrade" + range + " zelmCode=" + AList;
            break;
        case TBQMMHistoryKind::IBODetail:
            cmd = "report name=B1.BQ.IBODetailHistory2" + range + " tradeCode=" + AList;
            break;
        case TBQMMHistoryKind::BODetail:
            cmd = "report name=B1.BQ.BoDealDetailHistory2" + range + " tradecode=" + AList;
            break;
        case TBQMMHistoryKind::BOFirstDetail:
            cmd = "report name=B1.BQ.BoFirstDetailHistory2" + range + " type=" + std::to_string(AType);
            break;
        case TBQMMHistoryKind::BOMaturityDetail:
            cmd = "report name=B1.BQ.BoMaturityDetailHistory2" + range + " type=" + std::to_string(AType);
            break;
    }
    return {cmd, 0, false, false};
}

// --- legs ---------------------------------------------------------------------------------

TBQColumnSet BQLegColumns(TBQLegGrid AGrid, int AQuoteType) {
    // The head grows with the grid: History adds the trading date and Intraday the time, while
    // other grids keep three columns.
    Columns head = {"序号", "债券代码", "债券名称"};
    if (AGrid == TBQLegGrid::History)
        head.push_back("交易日期");
    if (AGrid == TBQLegGrid::Intraday)
        head.push_back("时间");
    // Counted before the quote columns are joined, so it covers the leading columns alone: 4 for
    // History and Intraday, otherwise 3.
    const int fixed = int(head.size());
    // Intraday rows carry a running volume, so the caption says so; the same text is then placed
    // in whichever list is chosen below.
    const std::string v = AGrid == TBQLegGrid::Intraday ? "累计成交量(万元)" : "成交量(万元)";
    Columns rest;
    if (AQuoteType == 1)
        rest = {"开盘收益率",     "最高收益率", "最低收益率",   "最新收益率",      v,
                "加权平均收益率", "涨跌幅(%)",  "前收盘收益率", "前加权平均收益率"};
    else if (AQuoteType == 2)
        rest = {"开盘净价",        "最高净价",   "最低净价",   "最新净价",       v,
                "加权平均净价",    "开盘收益率", "最高收益率", "最低收益率",     "最新收益率",
                "加权平均收益率",  "涨跌幅(%)",  "前收盘净价", "前加权平均净价", "前收盘收益率",
                "前加权平均收益率"};
    else
        rest = {"开盘净价",     "最高净价",  "最低净价",   "最新净价",      v,
                "加权平均净价", "涨跌幅(%)", "前收盘净价", "前加权平均净价"};
    return {"日期", Join(head, rest), fixed};
}

// Maps a tab number to its report. Tabs 1, 2, 4 and 5 ask for current data by type, and 6 to 8 ask
// for a date range. Any other number, 0 and 3 among them, gives an empty request.
TBQRequest BQBuyoutRequest(int ATab, int AType, const std::string& AFrom, const std::string& ATo,
                           const std::string& AList) {
    const std::string t = std::to_string(AType);
    switch (ATab) {
        case 1:
            return {"report name=BORepoFirst type=" + t, 1, true, true};
        case 2:
            return {"report name=BORepoMaturity type=" + t, 1, true, false};
        case 4:
            // The service reads this report's parameters after two blanks.
            return {"report name=BORepoFirstDetail2  type=" + t, 1, true, true};
        case 5:
            return {"report name=BORepoMaturityDetail2 type=" + t, 1, true, true};
        case 6:
            // This is the one tab that puts AList into its command, so the check stands here and
            // an unfit list does not hold back the other tabs.
            if (!Safe(AList))
                return {};
            return {
                "report name=B1.BQ.BORepoHistoryTrade beginDate=" + AFrom + " endDate=" + ATo + " tradeCode=" + AList,
                0, false, false};
        case 7:
            return {"report name=B1.BQ.BORepoFirstHistoryTrade beginDate=" + AFrom + " endDate=" + ATo + " type=" + t,
                    0, false, false};
        case 8:
            return {
                "report name=B1.BQ.BORepoMaturityHistoryTrade type=" + t + " beginDate=" + AFrom + " endDate=" + ATo, 0,
                false, false};
        default:
            return {};
    }
}

// The same eleven captions in the same order as BQMMColumns gives BO for LastMonth; a change to
// one belongs in the other too.
TBQColumnSet BQBuyoutHistoryColumns() {
    return {"日期",
            {"序号", "交易品种", "交易日期", "开盘利率", "最高利率", "最低利率", "最新利率", "成交量(万元)",
             "加权平均利率", "前收盘利率", "前加权平均利率"}};
}

TBQColumnSet BQLendingTickColumns() { return BQMMColumns(TBQMMKind::IBO, TBQMMSet::Intraday); }

// The report of the lending child's page 1, asked for without a zelmCode pair.
TBQRequest BQLendingTickRequest() { return {"report name=IBOTodayTradeDetail2", 1, true, true}; }

// --- forwards -------------------------------------------------------------------------------

TBQColumnSet BQForwardColumns(bool AHistory, int AQuoteType) {
    // The tenor column comes after the optional trading date, so the leading count is 4 for today
    // and 5 for history.
    Columns head = {"序号", "债券代码", "债券名称"};
    if (AHistory)
        head.push_back("交易日期");
    head.push_back("交易品种");
    const int fixed = int(head.size());
    Columns rest;
    if (AQuoteType == 1)
        rest = {"开盘远期收益率",     "最高远期收益率", "最低远期收益率",   "最新远期收益率",
                "加权平均远期收益率", "涨跌幅(%)",      "前收盘远期收益率", "前加权平均远期收益率"};
    else if (AQuoteType == 2)
        rest = {"开盘远期净价",     "最高远期净价",       "最低远期净价",        "最新远期净价",
                "加权平均远期净价", "涨跌幅(%)",          "开盘远期收益率",      "最高远期收益率",
                "最低远期收益率",   "最新远期收益率",     "加权平均远期收益率",  "前收盘远期净价",
                "前收盘远期收益率", "前加权平均远期净价", "前加权平均远期收益率"};
    else
        rest = {"开盘远期净价",     "最高远期净价", "最低远期净价",   "最新远期净价",
                "加权平均远期净价", "涨跌幅(%)",    "前收盘远期净价", "前加权平均远期净价"};
    return {"日期", Join(head, rest), fixed};
}

// The tenor travels as termCode here and as tradeCode in the history request below, so the two
// commands can't share one parameter text.
TBQRequest BQForwardRequest(int AType, const std::string& ATenor) {
    if (!Safe(ATenor))
        return {};
    return {"report name=BondFuture type=" + std::to_string(AType) + " termCode=" + ATenor, 1, true, false};
}

TBQRequest BQForwardHistoryRequest(const std::string& AFrom, const std::string& ATo, const std::string& ATenor,
                                   int AType) {
    if (!Safe(ATenor))
        return {};
    return {"report name=B1.BQ.BondFutureHistoryTrade beginDate=" + AFrom + " endDate=" + ATo + " tradeCode=" + ATenor +
                " type=" + std::to_string(AType),
            0, false, false};
}

// --- brokers --------------------------------------------------------------------------------

TBQRequest BQBrokerRequest(const std::string& ABondKind, const std::string& ACoupon, const std::string& ATerm,
                           const std::string& ACode) {
    // The three filters are required and one unfit value cancels the request. The code typed by
    // the user is optional and is treated more gently below.
    if (!Safe(ABondKind) || !Safe(ACoupon) || !Safe(ATerm))
        return {};
    std::string cmd =
        "report name=CashBondReport bondType=" + ABondKind + " couponType=" + ACoupon + " remainYear=" + ATerm;
    const std::string code(platform::text::trim(ACode));
    // A typed code that could add or split a pair is no code.
    if (code.size() >= 2 && Safe(code))
        cmd += " zelmCode=" + code;
    return {cmd, 1, true, false};
}

// Gives the parameter part without a report name. It opens with a blank so that it can be added
// straight after a command, and an empty result means that a filter was refused. The filter and
// code rules are those of BQBrokerRequest and should be kept in step.
std::string BQSITICOParams(const std::string& ABondKind, const std::string& ACoupon, const std::string& ATerm,
                           const std::string& ACode) {
    if (!Safe(ABondKind) || !Safe(ACoupon) || !Safe(ATerm))
        return {};
    std::string params = " dataSource=2 bondType=" + ABondKind + " couponType=" + ACoupon + " remainYear=" + ATerm;
    const std::string code(platform::text::trim(ACode));
    if (code.size() >= 2 && Safe(code))
        params += " zelmCode=" + code;
    return params;
}

std::string BQBrokerCellText(int AColumn, const std::string& AText) {
    // Compared as text, so only this exact spelling with four decimals counts; "-1" or "-1.00" is
    // shown as it came. In column 7 "-1.0000" turns into "Bid", in column 8 into "Offer", and in
    // other columns it stays a number.
    if (AText == "-1.0000") {
        if (AColumn == 7)
            return "Bid";
        if (AColumn == 8)
            return "Offer";
    }
    return AText;
}

}  // namespace bond::quotes
