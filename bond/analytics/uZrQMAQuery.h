#pragma once

// The quote-depth tabs' rules, without windows: the choice lists of their
// inputs, the bond-type box's "全部债券" rule, the ticked rows (at most a
// tab's limit, keyed by a column's text, re-attached after a reload), the
// requests of the bond, institution, quote and yield grids, the layout of
// the list above the map, and where the bond detail dialog writes an
// answer. Any thread; no state beyond the selection record.

#include <optional>
#include <string>
#include <vector>

namespace bond::analytics {

// --- the inputs ---------------------------------------------------------------------------

// The twelve bond types, "全部债券" first.
const std::vector<std::string>& QMABondTypes();
const std::vector<std::string>& QMACouponTypes();
const std::vector<std::string>& QMAPriceTypes();
const std::vector<std::string>& QMAAvgTypes();
const std::vector<std::string>& QMAInterestBases();
inline constexpr const char* kQMABondTypePrompt = "请选择债券类型";
inline constexpr const char* kQMAAllBonds = "全部债券";

// The ticked indexes (comma text) after a change of the bond-type box,
// given the ones applied before: while only "全部债券" (0) was ticked, a
// type ticked now replaces it; otherwise ticking "全部债券" leaves it alone.
std::string QMABondTypeSelection(const std::string& APrevious, const std::string& ATicked);
// The types a request carries: the ticked texts as comma text; "全部债券"
// when none is ticked.
std::string QMABondTypeText(const std::vector<std::string>& ATicked);

// --- the ticked rows -------------------------------------------------------------------

// "最多只能选择<n>条记录!".
std::string QMALimitText(int ALimit);

// The ticked rows of a tab by their key texts, in the order ticked.
class TQMASelection {
public:
    explicit TQMASelection(int ALimit) : FLimit(ALimit) {}
    int Limit() const { return FLimit; }
    const std::vector<std::string>& Keys() const { return FKeys; }
    bool Empty() const { return FKeys.empty(); }
    int Count() const { return static_cast<int>(FKeys.size()); }
    bool Contains(const std::string& AKey) const;
    // Whether another row may be ticked.
    bool Full() const { return Count() >= FLimit; }
    // A new key joins; a known one stays where it is; an empty one is none.
    void Add(const std::string& AKey);
    void Remove(const std::string& AKey);
    void Clear() { FKeys.clear(); }
    // The keys as comma text; "none" when empty (the yield request's).
    std::string CommaText(const char* AWhenEmpty = "") const;
    // After new rows: which visible rows (by key) are ticked; the keys no
    // row carries any more are dropped.
    std::vector<bool> Sync(const std::vector<std::string>& AVisibleRowKeys);

private:
    int FLimit;
    std::vector<std::string> FKeys;
};

// --- the requests ------------------------------------------------------------------------

// The bond list's parameters after "report name=QMA...":
// " date=yyyymmdd couponType=<text> priceType=<i> avePriceCalcType=<i>
// rateDiffCalcType=<i> bondType=<types>". A text that may not stand in a
// command is sent empty.
std::string QMABondAnalyseParams(int ADate, const std::string& ACouponType, int APriceType, int AAvgType, int AInterest,
                                 const std::string& ABondType);
// The institutions': " date=yyyymmdd priceType=<i>".
std::string QMAInstitutionParams(int ADate, int APriceType);
// One institution's quotes: " date= quoteCompany= priceType= bondType=".
std::string QMAQuoteDetailParams(int ADate, const std::string& ACompany, int APriceType, const std::string& ABondType);
// The ticked institutions' bond yields: " quoteCompany=<names or none>
// date= bondType=". A name that may not stand in a command is left out.
std::string QMAYieldParams(const std::vector<std::string>& ACompanies, int ADate, const std::string& ABondType);
// The bond detail dialog's: " zelmCode=<code> date=<yyyymmdd>" for the bond
// data, " zelmCode=<code>" for the top offers.
std::string QMABondInfoParams(const std::string& ACode, const std::string& AChar8Date);
std::string QMATopQuoteParams(const std::string& ACode);

// --- the layout ---------------------------------------------------------------------------

// The list's height: half the frame's less the inputs'.
int QMAGridHeight(int AFrameHeight, int ATopHeight);
// The list and the map's parameters open or close together: both open
// when both were closed, else both closed.
bool QMAZoomOpens(bool AGridOpen, bool AParamOpen);

// --- the bond detail dialog ---------------------------------------------------------------

// The bond data fill only when the answer has eight columns and a record
// and the grid four columns and four rows.
bool QMABondInfoFits(int AAnswerColumns, int AAnswerRecords, int AGridColumns, int AGridRows);
// The cell of the bond-data grid answer column AColumn (0 to 7) goes to.
struct TQMACell {
    int Row = 0, Column = 0;
};
TQMACell QMABondInfoCell(int AAnswerColumn);
// Where answer column i of the top quotes goes: the bids' column i + 1 for
// the first three, the offers' column i - 2 after.
struct TQMATopQuoteCell {
    bool Offer = false;
    int Column = 0;
};
TQMATopQuoteCell QMATopQuoteCell(int AAnswerColumn);

}  // namespace bond::analytics
