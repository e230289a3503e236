#pragma once

// What the report centre's calculators share and can decide without a
// screen: the code edits' and number edits' key rules, the help address,
// the pickers' sector-tree kinds and the texts the calculators refuse or
// hint with. The forms (and the bank-product and warrant pages) call these;
// the widgets only translate events.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reportcentre::calc {

inline constexpr const char* kCalculatorHelpFile = "估值计算器使用说明.pdf";
// The warrant calculator has a guide of its own.
inline constexpr const char* kWarrantCalculatorHelpFile = "Tarsk权证计算器使用说明.pdf";
inline constexpr const char* kHelpServerAlias = "netserver";
inline constexpr const char* kChooseAStock = "请选择一只股票";
// The private message the calculators answer by checking the code edit.
inline constexpr int kCheckCodeMessage = 1133;

// The number a grouped text shows ("1,234.5", see
// platform::text::parseGroupedDecimal); 0 when it shows none.
double DelComma(std::string_view ANumber);

// The number edits' key filter, one key at a time: the text it leaves and
// whether the key goes into the edit or the focus moves on.
struct TNumberKeyOutcome {
    bool Accept = false;    // the key reaches the edit
    bool MoveNext = false;  // Enter: focus to the next control
    std::string Text;       // the edit's text afterwards
};
inline constexpr char32_t kKeyEnter = 13;
inline constexpr char32_t kKeyBackspace = 8;
TNumberKeyOutcome FilterNumberKey(std::string_view AText, char32_t AKey);

// The code edits take stocks and warrants ("A", "B", "QZ"); the beta and
// WACC forms then take only stocks ("A", "B").
bool IsCodeEntryType(std::string_view AStockType);
bool IsCalculatorStockType(std::string_view AStockType);
// "无效证券代码: [" + code + "]": the code edit refusing another type.
std::string InvalidSecurityCodeText(std::string_view AStockCode);
// The chosen entry of the stock selector ("600000.SH[浦发银行]") up to its
// first "[".
std::string CodeOfChosenEntry(std::string_view AEntry);
// The code before its first "." ("600000.SH" -> "600000").
std::string CodeBeforeDot(std::string_view ACode);

// The calculators' help document on the help server: its address +
// "/zelmnet/Bulletin/help/" + the file. Empty without an address.
std::string CalculatorHelpUrl(std::string_view AServerAddress, std::string_view AFileName);

// The sector trees of the calculators' pickers by kind: the system-sector
// mask (1 stocks, 2 funds, 0x10 Hong Kong, 0x20 indexes, 0x800 the user's
// own, 0x4000 warrants) and whether each root's own node is added; kind 3
// is the "商品市场" sector's own tree.
struct TCalculatorSectorTree {
    bool CommodityTree = false;
    std::uint32_t Mask = 0;
    bool OwnNode = false;
};
TCalculatorSectorTree CalculatorSectorTreeOf(int AKind);
inline constexpr const char* kCommoditySectorName = "商品市场";

// The stock selector's texts.
std::string SelectorCountText(std::size_t ACount);                             // "总数[n]"
std::string SelectorItemText(std::string_view ACode, std::string_view AName);  // "code[name]"
std::string SelectorDuplicateText(std::string_view ACode);
std::string SelectorInvalidStockText(std::string_view ATyped);  // "无效股票代码: [..]"

}  // namespace reportcentre::calc
