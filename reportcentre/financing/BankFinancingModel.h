#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screener/broker/PelmoReport.h"

namespace reportcentre {
class TZrReportGrid;
}

// The bank wealth-product screener's rules without a screen: the layouts of
// its three grids, the product query built from the filters, the number
// edits' rule, the banks and regions read from the data broker's reports,
// the column file and the rows an export writes. Qt-free.
namespace reportcentre::financing {

// The grids by index: the hidden bank grid, the result grid, the hidden
// region grid.
enum TBankGridIndex { kBankGrid = 0, kQueryGrid = 1, kCityGrid = 2 };

struct TBankGridLayout {
    // "-" separates bands; the first item and the one after each "-" are the
    // band's caption.
    std::string Captions;
    std::string Visible;
    std::string FixedBands;
    bool AllVisible = false;
    std::string FixedColumns;
};
const TBankGridLayout& BankGridLayout(int AGrid);

// The items of a comma text (double-quoted items may hold commas, blanks
// and doubled quotes) and back: an item holding a blank, a comma or a
// double quote is quoted.
std::vector<std::string> SplitCommaText(std::string_view AText);
std::string CommaText(const std::vector<std::string>& AItems);

// The grid's bands and columns from the layout (the grid is reset first);
// its band captions show when any is not empty.
void BuildGridColumns(TZrReportGrid& AGrid, const TBankGridLayout& ALayout);
// A report without rows with one column per grid column (the sequence
// column left out), so that the grid shows its captions before any data.
void BuildEmptyReport(const TZrReportGrid& AGrid, screener::broker::TPelmoReport& AReport);

// The text a comparison edit keeps after a change: cut to AMaxLength, "0"
// for anything that is no plain number, leading zeros of the whole part
// dropped ("007.50" gives "7.50", "1.2.3" and "5-" give "0").
std::string NormalizeNumberText(std::string_view AText, int AMaxLength);

// A date range of the filters; dates as "yyyymmdd".
struct TDateRangeFilter {
    bool Checked = false;
    std::string Begin, End;
};
// A comparison of the filters: the chosen operator's index ("<", "=", ">")
// and the edit's text.
struct TCompareFilter {
    bool Checked = false;
    int Operator = 0;
    std::string Benchmark = "0";
};

struct TBankFinancingFilters {
    // The checked banks' codes in tree order.
    std::vector<std::string> IssuerIDs;
    // The checked item indexes of the drop-downs.
    std::vector<std::string> SaleStatus, Entrust, ProfitType, Currency, AssetType, BusinessModel, Liquidity,
        ConceptSector, IssueTarget;
    TDateRangeFilter SaleStart, SaleEnd, ProfitStart, ProfitEnd;
    std::string RegionCode = "all";
    TCompareFilter ConsignDay, KeepRate, YearProfitUpper, YearProfitLowest, ActualYearProfit, CollectTop,
        PreplanCollecting;
    std::string Keyword;
};

inline constexpr const char* kProductQueryHead = "report name=Financing.FinancingProductFilter2  ";
inline constexpr const char* kBankNodesCommand = "report name=Financing.FinancingProductFilterNodes";
inline constexpr const char* kRegionNodesCommand = "report name=Financing.RegionNodes";

// The product query, parameters in the data broker's order. The keyword is
// bracketed as the broker's other values are, its own brackets removed, so
// that blanks and "x=y" in it stay one value.
std::string BuildProductQuery(const TBankFinancingFilters& AFilters);

// --- banks and regions -----------------------------------------------------------

struct TBankEntry {
    std::string Name, Code;
};
struct TBankType {
    std::string Name;
    std::vector<TBankEntry> Banks;
};
// The bank report: column 0 the type, columns 2 and 3 comma lists of bank
// names and codes.
std::vector<TBankType> ReadBankTypes(const screener::broker::TPelmoReport& AReport);
// Types expanded when the tree is shown.
bool IsExpandedBankType(std::string_view AType);

struct TRegionEntry {
    std::string Name, Code, Initials;
};
struct TRegionProvince {
    TRegionEntry Province;
    std::vector<TRegionEntry> Cities;
};
// The region report: column 0 the province, 1 its code, 2 and 3 comma lists
// of city names and codes. Provinces starting "澳门", "香港" or "台湾" are
// skipped.
std::vector<TRegionProvince> ReadRegions(const screener::broker::TPelmoReport& AReport);
// The pinyin initials of a region's name without "省", "市", "自治州", "地区"
// and "盟", upper case.
std::string RegionInitials(std::string_view AName);
// Province and city entries in tree order.
std::vector<TRegionEntry> RegionList(const std::vector<TRegionProvince>& ARegions);
// The first entry whose initials equal the typed text (upper-cased) when it
// has two characters or more; null otherwise.
const TRegionEntry* FindRegionByInitials(const std::vector<TRegionEntry>& AList, std::string_view ATyped);
// "all" for no choice or "全部", else the code of the first entry of that
// name ("all" when none has it).
std::string RegionCodeOf(const std::vector<TRegionEntry>& AList, std::string_view ACaption);

// --- columns -----------------------------------------------------------------------

// The column file in the user's folder.
std::filesystem::path BankColumnFile(const std::filesystem::path& AUserFolder);
// The captions the file lists; nullopt when there is no file.
std::optional<std::vector<std::string>> ReadColumnFile(const std::filesystem::path& AFile);
// Throws core's Exception when the file cannot be written.
void WriteColumnFile(const std::filesystem::path& AFile, const std::vector<std::string>& ACaptions);
bool IsFixedColumn(std::string_view ACaption);
// The configurable columns' captions in band and column order.
std::vector<std::string> ConfigurableColumns(const TZrReportGrid& AGrid);
// Every configurable column listed becomes visible, every other one hidden.
void ApplyVisibleColumns(TZrReportGrid& AGrid, const std::vector<std::string>& ACaptions);

// --- export ------------------------------------------------------------------------

// The captions of the visible columns, then one row per record: all of them
// in grid order, or the grid rows given, in that order. Memo values lose
// their line breaks.
std::vector<std::vector<std::string>> ExportRows(const TZrReportGrid& AGrid, const std::vector<int>* AGridRows);

// The comparison's operator index from its text ("<" 0, "=" 1, ">" 2).
int CompareOperatorIndex(std::string_view AText);

}  // namespace reportcentre::financing
