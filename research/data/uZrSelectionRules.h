#pragma once

// The rules behind the research view's choosing windows, free of any
// widget: the institution filter's tree and its selection text, the radar's
// stored rating selection and notice lines, the SMS monitoring list's
// additions and removals, the stock selection's indicators, cells and
// explanations, and the report browser's paging.

#include "quotedata/IOrvaneManager.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace research {

// ---- Institution filter ----

struct TWriterListItem {
    std::string FWriterName, FWriterID, FLevelId;
    bool FIsCheck = false;
    int FType = 0;  // 1 research, 2 broker consulting, 3 independent consulting
};

// The list of a 512 reply: what follows "list=" and then "w=".
std::string WriterRawList(std::string_view AReply);
// Entries "name|id|level" at ";"; entries of fewer than three parts, and
// ids that are not decimal numbers (logged), are skipped.
std::vector<TWriterListItem> ParseWriterList(std::string_view ARaw, int AType);

enum TTick { tkOff = 0, tkMixed = 1, tkOn = 2 };

// The tree of the filter: three roots ("研究机构" with five star groups of
// institutions, "券商咨询", "第三方咨询"), tri-state ticks kept in step the
// way a tree with automatic tri-state does.
class TWriterTree {
public:
    struct TNode {
        std::string Text;
        std::int64_t ID = 0;
        int Level = 0;
        TTick Tick = tkOff;
        int Parent = -1;
        std::vector<int> Children;
    };
    static constexpr const char* kStarGroups[5] = {"五星研究机构", "四星研究机构", "三星研究机构", "二星研究机构",
                                                   "一星研究机构"};

    TWriterTree(std::vector<TWriterListItem> AStudy, std::vector<TWriterListItem> ASec,
                std::vector<TWriterListItem> AThird);
    // Ticks from a selection text; AShowList as the host sets it (0 every
    // category, 2 brokers only, 3 independents only, other neither).
    void SetWriterList(const std::string& AText, int AShowList);
    // The selection text of the present ticks.
    std::string GetWriterList() const;
    // A user's tick: the node's subtree follows it, its ancestors settle.
    void SetTick(int ANode, bool AOn);

    const std::vector<TNode>& Nodes() const { return FNodes; }
    int Root(int AIndex) const { return FRoots.at(static_cast<std::size_t>(AIndex)); }
    std::string FindOrgName(std::string_view AOrgID) const;

private:
    int Add(std::string AText, std::int64_t AID, int ALevel, int AParent);
    void Settle(int ANode);
    TTick Aggregate(int ANode) const;
    std::vector<TNode> FNodes;
    std::array<int, 3> FRoots{};
    std::vector<TWriterListItem> FStudy, FSec, FThird;
};

// ---- Rating selections (radar settings, report browser) ----

inline constexpr std::array<const char*, 5> kRatingLevels = {"强烈看涨", "看涨", "看平", "看跌", "强烈看跌"};
struct TRatingTicks {
    bool Root = false;
    std::array<bool, 5> Levels{};
};
// A stored selection: a level is ticked when its digit occurs anywhere, or
// the text is empty; the root when it is "1|2|3|4|5" or empty.
TRatingTicks RatingTicksOf(std::string_view AStored);
// The ticked root gives "1|2|3|4|5", else the ticked digits joined by "|";
// AEmpty when none is ticked.
std::string RatingSelection(const TRatingTicks& ATicks, const std::string& AEmpty);

// ---- Radar ----

// "HisRadar" "0" with the role "Plovan" or the right: the radar is on.
bool RadarOn(std::string_view AHisRadar, bool APlovan, bool ARight);
std::string RadarButtonCaption(bool AOn);
struct TRadarHintLabels {
    std::string Stock, Time, Condition, TimeKey, OrgStr;
};
// A notice's labels: AName is empty when the cache has no such security.
TRadarHintLabels RadarHintLabels(const std::string& AZelmCode, const std::string& AName, const std::string& AMsg);
struct TRect32 {
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
// 370 left of the right edge and 170 above the bottom of the page, or the
// stored place.
TRect32 RadarHintPlace(const TRect32& APage, std::int32_t AWidth, std::int32_t AHeight,
                       const std::optional<TRect32>& AStored);

// ---- SMS monitoring list ----

inline constexpr int kMobileLimit = 20;
// The code of an entry "CODE[name]"; empty without "[".
std::string MobileEntryCode(std::string_view AEntry);
// The codes of a 513 reply (after "list=", at ";", empty ones dropped).
std::vector<std::string> MonitoredCodes(std::string_view AReply);

class TMobileList {
public:
    enum TAdd { maEmpty, maAdded, maHeld, maFull };
    // Held when an entry of the same code (compared whole) is there; full at
    // the limit.
    TAdd Add(const std::string& AEntry);
    void RemoveAt(std::size_t AIndex);
    void Clear() { FEntries.clear(); }
    const std::vector<std::string>& Entries() const { return FEntries; }
    bool HasCode(std::string_view ACode) const;

private:
    std::vector<std::string> FEntries;
};
std::string MobileLimitMessage();
std::string MobileGroupCaption(std::size_t ACount);
// What a save sends: codes of the server's list no longer chosen (514) and
// chosen codes the server has not (515), each joined by ";".
std::string MobileCodesToRemove(const std::vector<std::string>& AServer, const TMobileList& AList);
std::string MobileCodesToAdd(const std::vector<std::string>& AServer, const TMobileList& AList);

// ---- Stock selection ----

struct TIndicator {
    const char* Category;
    const char* Text;
    int ID;
};
const std::vector<TIndicator>& StockSelectIndicators();
bool IsRatingIndicator(int AID);
// The explanation of an indicator id (with its two leading blanks); empty
// for an unknown id.
std::string IndicatorExplanation(int AID);
// The lines of the explanation window.
std::vector<std::string> ExplainLines(const std::string& AName, int AID);
// Kept on the screen: past the right or bottom edge it moves back.
TRect32 ExplainPlace(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight,
                     std::int32_t AScreenWidth, std::int32_t AScreenHeight);
// Period box: 5, 10, 30, 60, 90 days; 0 for other indexes.
int PeriodDays(int AIndex);
inline constexpr int kPeriod90 = 4;
// Only market indicators ticked: the period is fixed at 90 days.
bool PeriodFixed(const std::vector<int>& ATicked);
std::string IndicatorIds(const std::vector<int>& ATicked);
// 507's parameters.
std::vector<std::string> SelectionParams(int ADays, const std::string& AWriters, const std::string& AIds);

// Entries of a 507 reply of at least 11 parts.
std::vector<quotedata::TZrStockSelectItem> ParseSelectionList(std::string_view AReply);
// A figure: blank or "0" is "--", else two decimals, with "%" when asked.
std::string SelectFigure(std::string_view AText, bool APercent);
std::vector<std::string> StockSelectHeaders();
// A row's cells (column 15 the code); code and short name from the cache.
std::vector<std::string> StockSelectCells(const quotedata::TZrStockSelectItem& AItem, int ARow,
                                          const std::string& AStockCode, const std::string& AName);
inline constexpr const char* kNoSelection = "没有符合条件的个股。";

struct TRatingDetail {
    std::string Date, OrgID, Rating, Price, Change;
};
// Entries of a 508 reply with at least one part.
std::vector<TRatingDetail> ParseRatingDetails(std::string_view AReply);

// ---- Report browser ----

inline constexpr int kBrowserPageSize = 15;
class TReportPaging {
public:
    int Page() const { return FPage; }
    bool IsFirst() const { return FIsFirst; }
    bool IsEnd() const { return FIsEnd; }
    bool FirstEnabled() const { return !FIsFirst; }
    bool PrevEnabled() const { return FPage != 1; }
    bool NextEnabled() const { return !FIsEnd; }
    // Each returns whether a page is to be asked for.
    bool Query();
    bool First();
    bool Next();
    bool Prev();
    // A reply of ACount views.
    void Arrived(std::size_t ACount);

private:
    int FPage = 1;
    bool FIsFirst = true, FIsEnd = false;
};
// The running number of a row of a page.
int BrowserRowNumber(int ARowIndex, int APage);
// 505's parameters in browsing form (dates yyyymmdd).
std::vector<std::string> BrowserParams(const std::string& AWriters, int APage, const std::string& ABegin,
                                       const std::string& AEnd, const std::string& ARatings);
std::string YmdOf(std::chrono::sys_days ADay);
// A begin date after today is refused (the message), else nullopt.
std::optional<std::string> BeginDateError(std::chrono::sys_days ABegin, std::chrono::sys_days AToday);
// A query without ratings or institutions is refused (the message).
std::optional<std::string> BrowserQueryError(const std::string& ARatings, const std::string& AWriters);
std::vector<std::string> BrowserHeaders();
std::vector<std::string> BrowserCells(const quotedata::TZrReportItem& AItem, int ARowIndex, int APage,
                                      const std::string& AName);

}  // namespace research
