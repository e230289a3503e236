/*
 * Pure functions over strings and numbers: nothing is kept between calls, so the caller passes the
 * edit's present text with each key and takes back the text to show. Enter sends that text through
 * DelComma and the number formatter, while the other keys leave it as it was. The code helpers cut
 * at the first bracket or dot and return the whole input when there is none.
 */
#include "reportcentre/calc/URCCalcFunctions.h"

#include <cmath>

#include "core/format/ZrFormat.h"
#include "core/url/ServerAddress.h"
#include "platform/text/Text.h"

namespace reportcentre::calc {

double DelComma(std::string_view ANumber) { return platform::text::parseGroupedDecimal(ANumber).value_or(0.0); }

TNumberKeyOutcome FilterNumberKey(std::string_view AText, char32_t AKey) {
    TNumberKeyOutcome out;
    out.Text = std::string(AText);
    bool accept = true;
    // Has to come before the branch that lets a dot pass: with "1.5" in the edit a further dot
    // stops here, with "15" it goes on to that branch.
    if (AKey == U'.' && AText.find('.') != std::string_view::npos)
        accept = false;
    else if (AKey == kKeyEnter) {
        // A text without a number is formatted as 0, because DelComma falls back to 0 instead of
        // failing.
        out.Text = core::format::FormatNumber(DelComma(AText), 2);
        out.MoveNext = true;
        accept = false;
    } else if (AKey == kKeyBackspace || AKey == U'.') {
        // passes
    } else if (AKey < U'0' || AKey > U'9')
        accept = false;
    // Whatever the key, a full edit takes nothing more (the Enter step has
    // run on the text it held).
    if (platform::text::utf16Length(AText) > 20)
        accept = false;
    out.Accept = accept;
    return out;
}

bool IsCodeEntryType(std::string_view AStockType) {
    return AStockType == "A" || AStockType == "B" || AStockType == "QZ";
}

bool IsCalculatorStockType(std::string_view AStockType) { return AStockType == "A" || AStockType == "B"; }

std::string InvalidSecurityCodeText(std::string_view AStockCode) {
    return "无效证券代码: [" + std::string(AStockCode) + "]";
}

std::string CodeOfChosenEntry(std::string_view AEntry) { return std::string(AEntry.substr(0, AEntry.find('['))); }

std::string CodeBeforeDot(std::string_view ACode) { return std::string(ACode.substr(0, ACode.find('.'))); }

std::string CalculatorHelpUrl(std::string_view AServerAddress, std::string_view AFileName) {
    const std::string address(platform::text::trim(AServerAddress));
    // Tested after trimming, so an address of blanks alone also gives the empty result.
    if (address.empty())
        return {};
    return core::url::UrlOnAddress(core::url::StripHttpPrefix(address),
                                   "/zelmnet/Bulletin/help/" + std::string(AFileName));
}

// The masks are sums of the bits listed in the header: 2050 is 0x800 + 2, 2080 is 0x800 + 0x20,
// and 18449 is 0x4000 + 0x800 + 0x10 + 1. A kind outside 1 to 5 gets 2049, the user's own sectors
// and the stocks.
TCalculatorSectorTree CalculatorSectorTreeOf(int AKind) {
    switch (AKind) {
        case 1:
            return {false, 2050, false};
        case 2:
            return {false, 2080, true};
        case 3:
            return {true, 0, false};
        case 4:
            return {false, 18449, true};
        case 5:
            return {false, 2048, true};
        default:
            return {false, 2049, false};
    }
}

std::string SelectorCountText(std::size_t ACount) { return "总数[" + std::to_string(ACount) + "]"; }

std::string SelectorItemText(std::string_view ACode, std::string_view AName) {
    return std::string(ACode) + "[" + std::string(AName) + "]";
}

std::string SelectorDuplicateText(std::string_view ACode) {
    return "成份已存在: [" + std::string(ACode) + "]，\n请重新输入。";
}

std::string SelectorInvalidStockText(std::string_view ATyped) { return "无效股票代码: [" + std::string(ATyped) + "]"; }

}  // namespace reportcentre::calc
