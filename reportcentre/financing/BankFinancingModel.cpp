/*
 * Holds the logic behind the bank financing grids without any window code: column layouts, the
 * product query text, bank and region lists, the user's column choice and the rows for export.
 * BuildGridColumns turns a layout's caption text into bands and columns, and BuildEmptyReport
 * derives a report with matching columns from the result. Reports come in as code page 936 text
 * and pass through CellText, so the bank and region readers work on UTF-8. The region readers feed
 * a flat list that is searched by typed initials or by caption, and the code found can go into the
 * filters for BuildProductQuery. The column functions work by caption, so the caption texts here
 * are also the keys of the saved column file.
 */
#include "reportcentre/financing/BankFinancingModel.h"

#include <algorithm>
#include <fstream>

#include "core/contracts/ZrExceptions.h"
#include "core/pinyin/ZrToolsChinese.h"
#include "platform/text/Text.h"
#include "reportcentre/grid/ReportGrid.h"

namespace reportcentre::financing {

using screener::broker::TPelmoReport;
using screener::broker::TPelmoReportColumn;

namespace {

// In the caption text the first item, and the item after each "-", names a band; the others are
// columns of that band. The leading comma therefore gives a first band without a caption. In the
// second layout ",序号,代码,…,托管人,-,收益指标,…" makes an unnamed band from 序号 to 托管人 and then a band
// called 收益指标.
const TBankGridLayout kBankLayouts[3] = {
    {",种类,代码,银行,代码", "", "", true, ""},
    {",序号,代码,发行人,发行人代码,产品名称,-,基本资料,币种,收益类型,基础资产,业务模式,挂钩标的,管理人,托管人,-,"
     "收益指标,预期年化收益率上限,预期年化收益率下限,预期收益率上限(公布),预期收益率下限(公布),收益率说明,封顶收益"
     "率,实际收益率(公布),实际年化收益率,-,委托期指标,销售起始日,销售截止日,收益起始日,收益到期日,委托期说明,保本"
     "比例,委托期(天),收益实际到期日,实际委托期(天),-,发行指标,发售地区,委托起始金额,计划募资金额上限(亿元),计划募"
     "资金额下限(亿元),委托资金说明,销售规模(亿元),发行对象,-,其他,提前终止条件,费用说明,产品简介,申购条件,产品结"
     "构,管理费率,托管费率,认购费率,赎回费率,投资者提前赎回,银行提前终止,超额收益记为管理费,购买渠道",
     ",序号,发行人,产品名称,基本资料,币种,收益类型,收益指标,预期年化收益率上限,预期年化收益率下限,委托期指标,销售起"
     "始日,销售截止日,委托期说明,保本比例,发行指标,发售地区",
     "0", false, "序号,代码,发行人,发行人代码,产品名称,基本资料"},
    {",省份,代码,城市,代码", "", "", true, ""},
};

// Columns left out of the user's column choice. They are matched by exact caption, so a caption
// changed in the layout has to be changed here as well.
const char* const kFixedColumns[] = {"序号", "代码", "发行人", "发行人代码", "产品名称", "基本资料"};

bool Contains(const std::vector<std::string>& AList, std::string_view AText) {
    return std::find(AList.begin(), AList.end(), AText) != AList.end();
}

bool HasText(std::string_view AText, std::string_view APart) { return AText.find(APart) != std::string_view::npos; }

// Builds the result in one pass, so inserted text is not searched again. An empty AFrom would
// match at the same place forever, hence the early return.
void ReplaceAll(std::string& AText, std::string_view AFrom, std::string_view ATo) {
    if (AFrom.empty())
        return;
    std::string out;
    std::size_t at = 0;
    for (std::size_t p = AText.find(AFrom); p != std::string::npos; p = AText.find(AFrom, at)) {
        out.append(AText, at, p - at);
        out.append(ATo);
        at = p + AFrom.size();
    }
    out.append(AText, at, std::string::npos);
    AText = std::move(out);
}

// Removes every occurrence; ASCII letters compare without case.
void RemoveAllBlind(std::string& AText, std::string_view APart) {
    const std::string part = platform::text::asciiUpper(APart);
    std::string upper = platform::text::asciiUpper(AText);
    // The upper-case copy is searched and both strings are cut at the same offset, which works
    // because ASCII upper-casing keeps byte positions. The search resumes at the cut, so a match
    // starting exactly there is found too. APart must not be empty, or the loop would not end.
    for (std::size_t p = upper.find(part); p != std::string::npos; p = upper.find(part, p)) {
        AText.erase(p, part.size());
        upper.erase(p, part.size());
    }
}

// Returns a report cell as UTF-8, or an empty string when the column or row is out of range or the
// column is not text. A negative row turns into a huge unsigned value and so fails the same range
// check.
std::string CellText(const TPelmoReport& AReport, int ACol, int ARow) {
    if (ACol < 0 || static_cast<std::size_t>(ACol) >= AReport.Columns.size())
        return {};
    const TPelmoReportColumn& c = *AReport.Columns[static_cast<std::size_t>(ACol)];
    if (static_cast<std::size_t>(ARow) >= c.DataValues.size() || !screener::broker::PelmoIsText(c.DataType))
        return {};
    std::string text = c.DataValues[static_cast<std::size_t>(ARow)];
    // A text block ends with its zero byte.
    if (const std::size_t end = text.find('\0'); end != std::string::npos)
        text.resize(end);
    return platform::text::cp936ToUtf8(text);
}

void AppendFilterIndexes(std::string& AQuery, const char* AName, const std::vector<std::string>& AIndexes) {
    AQuery += AName;
    AQuery += CommaText(AIndexes);
}

// An unchecked range writes only its flag as 0. A checked one writes flag 1 followed by both
// dates, for example " salingEndDateFilter=1 salingEndDateBegin=… salingEndDateEnd=…".
void AppendDateRange(std::string& AQuery, const char* AFlag, const char* ABegin, const char* AEnd,
                     const TDateRangeFilter& ARange) {
    AQuery += AFlag;
    AQuery += ARange.Checked ? "1" : "0";
    if (!ARange.Checked)
        return;
    AQuery += ABegin + ARange.Begin;
    AQuery += AEnd + ARange.End;
}

void AppendCompare(std::string& AQuery, const char* AState, const char* ABenchmark, const TCompareFilter& ACompare) {
    AQuery += AState;
    if (!ACompare.Checked) {
        AQuery += "0";
        return;
    }
    // State 0 means the comparison is off, so the operator index 0 to 2 is sent as 1 to 3. With
    // operator 2 and benchmark 5 the consign-day filter becomes " consignDayState=3
    // consignDayBenchmark=5". An index outside the range is clamped first.
    AQuery += std::to_string(std::clamp(ACompare.Operator, 0, 2) + 1);
    AQuery += ABenchmark + ACompare.Benchmark;
}

}  // namespace

// An index outside 0 to 2 gets the nearest layout instead of reading past the table.
const TBankGridLayout& BankGridLayout(int AGrid) { return kBankLayouts[std::clamp(AGrid, 0, 2)]; }

std::vector<std::string> SplitCommaText(std::string_view AText) {
    std::vector<std::string> items = platform::text::splitDelimited(AText);
    // A leading delimiter stands for an empty first item.
    const std::size_t first = AText.find_first_not_of(" \t");
    // The insertion is skipped when the splitter already returned an empty first item, so ",a"
    // gives exactly one empty item before "a". BuildGridColumns relies on that item as the caption
    // of the first band; without it the first column would be taken for a band.
    if (first != std::string_view::npos && AText[first] == ',' && (items.empty() || !items.front().empty()))
        items.insert(items.begin(), std::string());
    return items;
}

std::string CommaText(const std::vector<std::string>& AItems) { return platform::text::joinDelimited(AItems); }

void BuildGridColumns(TZrReportGrid& AGrid, const TBankGridLayout& ALayout) {
    AGrid.Reset();
    const std::vector<std::string> items = SplitCommaText(ALayout.Captions);
    const std::vector<std::string> fixedBands = SplitCommaText(ALayout.FixedBands);
    const std::vector<std::string> visible = SplitCommaText(ALayout.Visible);
    TZrGridBand* band = nullptr;
    // Starting as true makes the first item a band, so band is set before the first column is
    // added to it.
    bool bandCaption = true;
    bool anyBandCaption = false;
    for (const std::string& item : items) {
        if (item == "-") {
            bandCaption = true;
            continue;
        }
        if (bandCaption) {
            band = &AGrid.AddBand();
            band->Caption = item;
            // Fixed bands are listed by position counted from 0; the band just added is the last
            // one, hence the count minus 1.
            band->Fixed = Contains(fixedBands, std::to_string(AGrid.BandCount() - 1));
            anyBandCaption = anyBandCaption || !item.empty();
            bandCaption = false;
            continue;
        }
        TZrGridColumn& c = band->AddColumn();
        c.Caption = item;
        c.Font.face = "Arial";
        // The first matching rule sets the format, by caption alone: 销售规模(亿元) contains 规模 and gets
        // four decimals, while 管理费率 has to match in full to get two.
        if (item == "序号") {
            c.SetColumnType(wctSeqNo);
            c.SetDataType(screener::broker::qdtInteger);
        } else if (HasText(item, "净值") || HasText(item, "规模")) {
            c.DataFormat = "0.0000";
        } else if (HasText(item, "增长")) {
            c.DataFormat = "0.00%";
        } else if (item == "管理费率" || item == "托管费率" || item == "认购费率" || item == "赎回费率") {
            c.DataFormat = "0.00";
        }
        // Visibility goes by caption, so columns sharing a caption are shown or hidden together.
        c.Visible = ALayout.AllVisible || Contains(visible, item);
    }
    // The band row is shown only if at least one band has a caption, so the first and third
    // layouts, with their single unnamed band, go without it.
    AGrid.ShowBandCaption = anyBandCaption;
}

// Makes an active report without rows, with its columns in the grid's band order. The sequence
// column gets none, so report column numbers run one behind the grid's once it has been passed. A
// column whose type is still qdtStop is treated as text.
void BuildEmptyReport(const TZrReportGrid& AGrid, TPelmoReport& AReport) {
    AReport.Columns.clear();
    AReport.RowInfos.clear();
    for (int b = 0; b < AGrid.BandCount(); ++b) {
        const TZrGridBand& band = AGrid.Band(b);
        for (int i = 0; i < band.ColumnCount(); ++i) {
            const TZrGridColumn& c = band.Column(i);
            if (c.ColumnType() == wctSeqNo)
                continue;
            auto column = std::make_unique<TPelmoReportColumn>();
            column->DataType = c.DataType() == screener::broker::qdtStop ? screener::broker::qdtString : c.DataType();
            AReport.Columns.push_back(std::move(column));
        }
    }
    AReport.HeaderRef().Version = 2;
    AReport.Active = true;
}

// Tidies a typed number: "007.50" becomes "7.50", ".5" becomes "0.5" and "000" becomes "0". Text
// with a second point, a minus sign anywhere but in front, or another character gives "0", so
// "1-2" is "0". The cut to AMaxLength comes first, so only the kept part is judged; a limit of 0
// or less means none.
std::string NormalizeNumberText(std::string_view AText, int AMaxLength) {
    std::string text(AText);
    if (AMaxLength > 0 && static_cast<int>(text.size()) > AMaxLength)
        text.resize(static_cast<std::size_t>(AMaxLength));
    if (text.empty())
        return text;
    const auto dots = std::count(text.begin(), text.end(), '.');
    const auto minus = std::count(text.begin(), text.end(), '-');
    bool bad = dots > 1 || minus > 1 || (minus == 1 && text.front() != '-');
    for (const char ch : text)
        if (ch != '.' && ch != '-' && !(ch >= '0' && ch <= '9'))
            bad = true;
    if (bad)
        return "0";
    const bool negative = text.front() == '-';
    // "-" and "-5" stay as typed while the number is being entered.
    if (negative && text.size() < 3)
        return text;
    // Only the digits before the point lose their leading zeros. The rest is copied unchanged from
    // the point on, so "5." keeps its point and further decimals can be typed.
    const std::size_t dot = text.find('.');
    std::string whole =
        text.substr(negative ? 1 : 0, dot == std::string::npos ? std::string::npos : dot - (negative ? 1 : 0));
    const std::size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
    std::string out = negative ? "-" : "";
    out += whole;
    if (dot != std::string::npos)
        out += text.substr(dot);
    return out;
}

// Joins the filters onto the query head as " name=value" pairs; the leading space in each name is
// what separates it from the value before. Index lists and comparison states are written even when
// nothing is chosen, while the keyword is left out when empty.
std::string BuildProductQuery(const TBankFinancingFilters& AFilters) {
    std::string q = kProductQueryHead;
    AppendFilterIndexes(q, " issuerID=", AFilters.IssuerIDs);
    AppendFilterIndexes(q, " salingStatus=", AFilters.SaleStatus);
    AppendDateRange(q, " salingStartDateFilter=", " salingStartDateBegin=", " salingStartDateEnd=", AFilters.SaleStart);
    AppendDateRange(q, " salingEndDateFilter=", " salingEndDateBegin=", " salingEndDateEnd=", AFilters.SaleEnd);
    AppendDateRange(q,
                    " profitStartDateFilter=", " profitStartDateBegin=", " profitStartDateEnd=", AFilters.ProfitStart);
    AppendDateRange(q, " profitEndDateFilter=", " profitEndDateBegin=", " profitEndDateEnd=", AFilters.ProfitEnd);
    AppendFilterIndexes(q, " entrustPeriod=", AFilters.Entrust);
    AppendFilterIndexes(q, " profitType=", AFilters.ProfitType);
    AppendFilterIndexes(q, " currency=", AFilters.Currency);
    AppendFilterIndexes(q, " assetType=", AFilters.AssetType);
    AppendFilterIndexes(q, " businessModel=", AFilters.BusinessModel);
    AppendFilterIndexes(q, " liquidityType=", AFilters.Liquidity);
    AppendFilterIndexes(q, " conceptSector=", AFilters.ConceptSector);
    AppendFilterIndexes(q, " issueTarget=", AFilters.IssueTarget);
    // No chosen region is sent as "all", the same code RegionCodeOf returns for 全部.
    q += " regionCode=" + (AFilters.RegionCode.empty() ? std::string("all") : AFilters.RegionCode);
    AppendCompare(q, " consignDayState=", " consignDayBenchmark=", AFilters.ConsignDay);
    AppendCompare(q, " keepRateState=", " keepRateBenchmark=", AFilters.KeepRate);
    AppendCompare(q,
                  " yearProfitUpperPreplanedState=", " yearProfitUpperPreplanedBenchmark=", AFilters.YearProfitUpper);
    AppendCompare(
        q, " yearProfitLowestPreplanedState=", " yearProfitLowestPreplanedBenchmark=", AFilters.YearProfitLowest);
    AppendCompare(q, " actualYearProfitRateState=", " actualYearProfitRateBenchmark=", AFilters.ActualYearProfit);
    AppendCompare(q, " collectTopState=", " collectTopBenchmark=", AFilters.CollectTop);
    AppendCompare(q, " preplanCollectingMoneyState=", " preplanCollectingMoneyBenchmark=", AFilters.PreplanCollecting);
    if (!AFilters.Keyword.empty()) {
        std::string keyword = AFilters.Keyword;
        // Square brackets enclose the keyword in the query, so brackets inside it are removed:
        // "a[b]c" is sent as "keyword=[abc]".
        std::erase(keyword, '[');
        std::erase(keyword, ']');
        q += " keyword=[" + keyword + "]";
    }
    return q;
}

// --- banks and regions -----------------------------------------------------------

std::vector<TBankType> ReadBankTypes(const TPelmoReport& AReport) {
    std::vector<TBankType> types;
    const int rows = AReport.RecCount();
    for (int r = 0; r < rows; ++r) {
        TBankType type{CellText(AReport, 0, r), {}};
        const std::vector<std::string> names = SplitCommaText(CellText(AReport, 2, r));
        const std::vector<std::string> codes = SplitCommaText(CellText(AReport, 3, r));
        for (std::size_t i = 0; i < names.size(); ++i)
            type.Banks.push_back({names[i], i < codes.size() ? codes[i] : std::string()});
        types.push_back(std::move(type));
    }
    return types;
}

bool IsExpandedBankType(std::string_view AType) {
    // The empty check is needed because an empty text is found in any string.
    return !AType.empty() && HasText("国有控股商业银行,全国性股份制银行,外资银行", AType);
}

std::string RegionInitials(std::string_view AName) {
    std::string name(AName);
    // The endings go first so that they add no letters: 广东省 is reduced to 广东 before its initials
    // are taken. The parts are removed wherever they occur, not just at the end.
    for (const char* part : {"省", "市", "自治州", "地区", "盟"})
        RemoveAllBlind(name, part);
    return platform::text::asciiUpper(TextToPinYinInitials(name, false));
}

std::vector<TRegionProvince> ReadRegions(const TPelmoReport& AReport) {
    std::vector<TRegionProvince> regions;
    const int rows = AReport.RecCount();
    for (int r = 0; r < rows; ++r) {
        const std::string province = CellText(AReport, 0, r);
        // Four bytes hold the first two characters of a name.
        const std::string head = province.substr(0, std::min<std::size_t>(province.size(), 6));
        // These regions are left out together with their cities. CellText returns UTF-8 with three
        // bytes for such a character, so the six bytes compared are two characters and a longer
        // name starting with 香港 is skipped as well.
        if (head == "澳门" || head == "香港" || head == "台湾")
            continue;
        TRegionProvince p{{province, CellText(AReport, 1, r), RegionInitials(province)}, {}};
        const std::vector<std::string> cities = SplitCommaText(CellText(AReport, 2, r));
        const std::vector<std::string> codes = SplitCommaText(CellText(AReport, 3, r));
        for (std::size_t i = 0; i < cities.size(); ++i)
            p.Cities.push_back({cities[i], i < codes.size() ? codes[i] : std::string(), RegionInitials(cities[i])});
        regions.push_back(std::move(p));
    }
    return regions;
}

// Flattens the tree with each province directly before its cities. The order matters because both
// lookups below return the first match: where 吉林省 and its city 吉林市 share the same initials, the
// province is found.
std::vector<TRegionEntry> RegionList(const std::vector<TRegionProvince>& ARegions) {
    std::vector<TRegionEntry> list;
    for (const TRegionProvince& p : ARegions) {
        list.push_back(p.Province);
        list.insert(list.end(), p.Cities.begin(), p.Cities.end());
    }
    return list;
}

// Case does not matter, but the initials have to match in full, and fewer than two typed bytes
// find nothing. The result points into AList, so it is valid only while that list exists and stays
// unchanged.
const TRegionEntry* FindRegionByInitials(const std::vector<TRegionEntry>& AList, std::string_view ATyped) {
    const std::string typed = platform::text::asciiUpper(ATyped);
    if (typed.size() < 2)
        return nullptr;
    for (const TRegionEntry& e : AList)
        if (e.Initials == typed)
            return &e;
    return nullptr;
}

std::string RegionCodeOf(const std::vector<TRegionEntry>& AList, std::string_view ACaption) {
    if (ACaption.empty() || ACaption == "全部")
        return "all";
    for (const TRegionEntry& e : AList)
        if (e.Name == ACaption)
            return e.Code;
    // A caption missing from the list widens the search to every region instead of failing.
    return "all";
}

// --- columns -----------------------------------------------------------------------

std::filesystem::path BankColumnFile(const std::filesystem::path& AUserFolder) {
    return AUserFolder / "Config" / "BankColumn.txt";
}

// No value means the file is missing or cannot be opened; an existing but empty file gives an
// empty list. The difference matters, since ApplyVisibleColumns hides all configurable columns
// when given an empty list.
std::optional<std::vector<std::string>> ReadColumnFile(const std::filesystem::path& AFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AFile, ec))
        return std::nullopt;
    std::ifstream in(AFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::string> captions;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of a CRLF line in place, so it is cut here;
        // otherwise no caption would match. Lines ending in a bare line feed are read as well.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            captions.push_back(line);
    }
    return captions;
}

void WriteColumnFile(const std::filesystem::path& AFile, const std::vector<std::string>& ACaptions) {
    std::error_code ec;
    std::filesystem::create_directories(AFile.parent_path(), ec);
    std::ofstream out(AFile, std::ios::binary | std::ios::trunc);
    for (const std::string& c : ACaptions)
        out << c << "\r\n";
    // Closing flushes the buffered text, so the check after it also catches a write that fails
    // only then. A folder that could not be created shows up here too, because the file does not
    // open.
    out.close();
    if (!out)
        throw Exception("Cannot write " + AFile.string());
}

bool IsFixedColumn(std::string_view ACaption) {
    return std::any_of(std::begin(kFixedColumns), std::end(kFixedColumns),
                       [&](const char* f) { return ACaption == f; });
}

// Lists the captions in band order, including columns that are hidden at the moment, so that they
// can be offered again.
std::vector<std::string> ConfigurableColumns(const TZrReportGrid& AGrid) {
    std::vector<std::string> captions;
    for (int b = 0; b < AGrid.BandCount(); ++b)
        for (int i = 0; i < AGrid.Band(b).ColumnCount(); ++i)
            if (const std::string& c = AGrid.Band(b).Column(i).Caption; !IsFixedColumn(c))
                captions.push_back(c);
    return captions;
}

void ApplyVisibleColumns(TZrReportGrid& AGrid, const std::vector<std::string>& ACaptions) {
    for (int b = 0; b < AGrid.BandCount(); ++b)
        for (int i = 0; i < AGrid.Band(b).ColumnCount(); ++i) {
            TZrGridColumn& c = AGrid.Band(b).Column(i);
            // Fixed columns keep the visibility they have: 代码 and 发行人代码, which the second layout
            // does not show, stay hidden whatever the list contains.
            if (!IsFixedColumn(c.Caption))
                c.Visible = Contains(ACaptions, c.Caption);
        }
}

// --- export ------------------------------------------------------------------------

std::vector<std::vector<std::string>> ExportRows(const TZrReportGrid& AGrid, const std::vector<int>* AGridRows) {
    std::vector<const TZrGridColumn*> columns;
    for (int b = 0; b < AGrid.BandCount(); ++b)
        for (int i = 0; i < AGrid.Band(b).ColumnCount(); ++i)
            if (AGrid.Band(b).Visible && AGrid.Band(b).Column(i).Visible)
                columns.push_back(&AGrid.Band(b).Column(i));
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> captions;
    for (const TZrGridColumn* c : columns)
        captions.push_back(c->Caption);
    rows.push_back(std::move(captions));
    std::vector<int> gridRows;
    if (AGridRows) {
        gridRows = *AGridRows;
    } else if (AGrid.Report()) {
        // When the report has row infos, their number decides how many grid rows there are, and it
        // may differ from the record count.
        const int count = AGrid.Report()->RowInfos.empty() ? AGrid.Report()->RecCount()
                                                           : static_cast<int>(AGrid.Report()->RowInfos.size());
        for (int i = 0; i < count; ++i)
            gridRows.push_back(AGrid.FirstDataRow() + i);
    }
    for (const int row : gridRows) {
        std::vector<std::string> cells;
        for (const TZrGridColumn* c : columns) {
            if (c->DataType() == screener::broker::qdtMemo) {
                std::string text = AGrid.GetValueText(c, row);
                // Memos are flattened to one line. The pair has to be replaced before the single
                // line feed, or "a\r\nb" would keep its carriage return instead of becoming "a b".
                ReplaceAll(text, "\r\n", " ");
                ReplaceAll(text, "\n", " ");
                cells.push_back(std::move(text));
            } else {
                cells.push_back(AGrid.GetValueDisplayText(c, row));
            }
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// Gives the operator index that TCompareFilter holds and AppendCompare sends plus one, so ">" is 2
// here and 3 in the query. Other text, including an empty one, counts as index 0.
int CompareOperatorIndex(std::string_view AText) {
    if (AText == "=")
        return 1;
    if (AText == ">")
        return 2;
    return 0;
}

}  // namespace reportcentre::financing
