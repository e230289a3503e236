#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IZrSession;
namespace screener::broker {
class TPelmoReportColumn;
}

// The rules of the fund and wealth-product comparison that need no window:
// the product families, the files and captions of each, the expansion of
// the index functions' parameters, the data-broker commands and the
// comparison server's addresses. Qt-free; texts are UTF-8.
namespace fundcompare {

// The product family throughout the comparison: 1 funds, 2 broker
// collective products, 3 private sunshine funds, 4 trust products, 5 bank
// wealth products.
using TMoudleType = std::uint8_t;

inline constexpr const char* kFendralWebAlias = "FENDRALWEB";
inline constexpr const char* kDataBrokerAlias = "PelmoDATASERVER";
inline constexpr const char* kBankQueryAlias = "PelmoDataServer";
inline constexpr const char* kIndexQueryPath = "/Pelmo/DataBroker.aspx?groupname=fund";
inline constexpr const char* kNoConfigFile = "没有找到配置文件，或者读取文件错误! ";
// Codes beyond this many are left out of a comparison page's address.
inline constexpr std::size_t kMaxComparedProducts = 30;

// "FundCompare", "BrokerCompare" or "PrivateSunScreenCompare".
std::string IndexFileName(TMoudleType AType);
// The selected-index file in the user's folder and the label before the
// product's name in the index setup.
std::string SelectedIndexFileName(TMoudleType AType);
std::string ProductNameLabel(TMoudleType AType);
// The comparison window's caption; empty for no family.
std::string WindowCaption(TMoudleType AType);
// The sub-sector of "基金" that holds the family's products (types 2-4);
// empty for the others.
std::string FundSubSectorName(TMoudleType AType);
// The sub-sectors of "基金" a fund comparison leaves out.
bool IsExcludedFundSubSector(std::string_view AName);

// A parameter value with its macro word expanded for a moment on the
// servers' calendar. nullopt when the value cannot be expanded (a "$month"
// whose remainder is no number): the function is then left out.
std::optional<std::string> ExpandParamValue(const std::string& AValue, std::chrono::year_month_day AToday,
                                            TMoudleType AType);
// The latest report date ("yyyymmdd") for the family; empty for types
// other than 1 and 2.
std::string ReportDateOf(std::chrono::year_month_day AToday, TMoudleType AType);
// The day moved by whole months, its day of month kept where the target
// month has it and the month's last day otherwise (31 May - 3 = 29 Feb).
std::chrono::year_month_day AddMonths(std::chrono::year_month_day ADay, int AMonths);

// The index-value command: "x", a tab, "..matrix2 functions=[" + functions
// + "] zelmcode=[" + code + "]".
std::string IndexQueryCommand(const std::string& AFunctionPart, const std::string& AZelmCode);
// Its post body: the command's code page 936 bytes and one zero byte.
std::string IndexQueryBody(const std::string& ACommand);

// One function of an index tree as the command sees it.
struct TIndexEntry {
    std::string Id;
    std::string Command;
    std::string FunctionType;
    std::vector<std::string> ParamValues;
    bool Ticked = false;
};
struct TAssembledCommand {
    std::string IndexList;     // the ticked ids, comma-separated
    std::string FunctionPart;  // "Cmd(v1,v2);Cmd2(v)"
    // The functions left out, with why (for the log).
    std::vector<std::string> Skipped;
};
bool IsIndexFunction(std::string_view AFunctionType);
TAssembledCommand AssembleCommand(const std::vector<TIndexEntry>& AEntries, std::chrono::year_month_day AToday,
                                  TMoudleType AType);

// The shown value of row 0 of an answer column: trimmed text ("-" for
// none) for texts and dates; otherwise the number with the function's
// result expression ("$result*100", "/1000") applied and two decimals.
std::string IndexValueText(const screener::broker::TPelmoReportColumn& AColumn, const std::string& AResult);
// The value of the k-th index function: report column k + 2; "-" when
// the answer has no such column.
std::string IndexValueOfColumn(const std::vector<const screener::broker::TPelmoReportColumn*>& AColumns,
                               std::size_t AIndex, const std::string& AResult);

// The comparison page of the family on the server's address ("h:port" or
// "http://h:port"): empty for a type without a page. Every code and index
// id is percent-encoded; the commas between them stay.
std::string ComparePageUrl(TMoudleType AType, const std::string& AServerAddress, const std::string& AIndexList,
                           const std::vector<std::string>& ACodes);
// Each item of a comma list percent-encoded, the commas kept.
std::string EncodeCommaList(const std::string& AList);

// The URL with its host replaced by the address of the session server of
// that alias (or, with an empty alias, of the server whose alias equals
// the URL's host, ignoring case); the bookmark goes. Unchanged when the URL
// is empty or no session is given; a host no alias names gives an empty
// address ("http://" + path).
std::string ResolveSessionServerUrl(const std::string& AURL, IZrSession* ASession, const std::string& AAlias);
// The recommendation page for a user role code, host still the alias.
std::string RecommendUrlTemplate(const std::string& AHostAlias, const std::string& ARoleCode);

// The bank wealth-product query. AStates are the ticked entries of the
// state list (0 = "全部"), ACurrencies those of the currency list (0 =
// "人民币"); an empty list sends [0]. "[" and "]" are taken out of the
// issuers and the keyword, so neither can end its bracket early.
std::string BankProductsCommand(const std::vector<std::string>& AIssuers, const std::vector<int>& AStates,
                                const std::vector<int>& ACurrencies, const std::string& AKeyword);
inline constexpr const char* kBankIssuersCommand = "report name=Fund.FundComparison.BankFinancingProductsIssuer";
// The body of a bank query: the byte length as 32-bit little-endian, then
// the command's code page 936 bytes; empty for an empty command.
std::string LengthPrefixedBody(const std::string& ACommand);

}  // namespace fundcompare
