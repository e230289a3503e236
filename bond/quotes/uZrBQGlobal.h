#pragma once

// What the bond-quote module shares: its thread and log family ("BQ"), the
// colours of its grids, the bond types its filters offer, the captions and
// tool items of its pages, the user's files of the module and small text
// helpers. Plain data and functions; any thread unless a function says
// otherwise.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bond/base/uZrB1Module.h"
#include "platform/gfx/Geometry.h"

namespace bond::quotes {

// Log folder log/B1/BQ, data folder B1/BQ, module name "BQ" in every envelope.
inline constexpr base::TZrB1Module kBQModule{"BQ", "BQ", "BQ", "BQ", "BQ", "BQ"};

// The module log, made on first use (main thread).
struct TZrBQLog {
    static std::shared_ptr<base::TZrB1Log> CreateLog() { return base::B1ModuleLog(kBQModule); }
};
// The developer's switch: while this file is in the program folder (its
// name in any case), the module's log lines go to the developer trace too.
std::filesystem::path GetBQDebugFlagFile(const std::filesystem::path& AProgramFolder);
// Appends to the module log, and while the switch is on traces "BQ " + the
// servers' time stamp + " :: " + AStr; never raises. Any thread.
void SendBQDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AStr);
void SendBQDebugMessage(const std::shared_ptr<base::TZrB1Log>& ALog, const std::string& AStr,
                        const std::filesystem::path& AProgramFolder, std::chrono::system_clock::time_point ANow);

// Ids handed out in order from 0; one counter for the process.
class TBQGlobal {
public:
    std::int32_t GetID() { return FCount++; }

private:
    std::int32_t FCount = 0;
};
TBQGlobal& GetBQGlobal();

// The colours and sizes of the bond-quote grids.
struct TZrBQGridTheme {
    std::int32_t FSectionLabelHeight = 16;
    const char* FSectionLabelFontName = "宋体";
    bool FSectionLabelFontBold = false;
    std::int32_t FSectionLabelFontSize = 12;
    std::int32_t FWarningLabelHeight = 16;
    const char* FWarningLabelFontName = "华文楷体";
    bool FWarningLabelFontBold = true;
    std::int32_t FWarningLabelFontSize = 12;
    std::int32_t FBorderMargin = 0;
    std::int32_t FSectionMargin = 30;
    std::int32_t FSpace = 10;
    gfx::Color FGridColor = gfx::rgb(230, 242, 242);
    gfx::Color FGridLineColor = gfx::rgb(255, 255, 255);
    gfx::Color FGridFixedLineColor = gfx::rgb(255, 255, 255);
    gfx::Color FGridSplitColor = gfx::rgb(236, 244, 253);
    gfx::Color FGridHeaderCell = gfx::rgb(236, 244, 253);
    gfx::Color FGridOddRowCell = gfx::rgb(255, 255, 255);
    gfx::Color FGridEvenRowCell = gfx::rgb(242, 242, 242);
    gfx::Color FGridCellSelected = gfx::rgb(204, 204, 204);
    gfx::Color FGridCellCurrencyP = gfx::rgb(0, 128, 0);
    gfx::Color FGridCellCurrencyN = gfx::rgb(255, 0, 0);
    gfx::Color FGridCellBool = gfx::rgb(0, 0, 0);
    gfx::Color FGridCellInt = gfx::rgb(0, 0, 0);
    gfx::Color FGridCellFloat = gfx::rgb(0, 0, 0);
    gfx::Color FGridCellInternalLinkColor = gfx::rgb(128, 0, 128);
    gfx::Color FGridCellExternalLinkColor = gfx::rgb(0, 0, 255);
    gfx::Color FGridCellDateColor = gfx::rgb(0, 0, 0);
    gfx::Color FGridCellQuarterColor = gfx::rgb(0, 0, 0);
    gfx::Color FGridCellWindText = gfx::rgb(0, 0, 0);
    gfx::Color FGridParentNodeColor = gfx::rgb(150, 165, 222);
};
const TZrBQGridTheme& BQGridTheme();

// The bond types of the filters, "全部债券" first; a type's position is the
// index the filter sends.
const std::vector<std::string>& GetBQBondTypes();

// A tool item of the module's pages: an empty name is the page's to fill.
struct TBQToolItem {
    std::int32_t ID;
    const char* NameCN;
    const char* NameEN;
};
inline constexpr std::array<const char*, 4> BQPageCaptionsCN = {"今日报价", "今日成交", "历史报价查询", "历史成交查询"};
inline constexpr std::array<const char*, 4> BQPageCaptionsEN = {"QuoeteToday", "QuoteDeal", "HisQuote", "HisDeal"};
inline constexpr std::array<TBQToolItem, 6> BQMainToolButtons = {{
    {3001, "", ""},
    {3006, "报价深度分析", "报价深度分析"},
    {3005, "", ""},
    {3003, "国利货币现券报价", "SITICO"},
    {3002, "上证所固定收益平台", "ShangHai Exchange FixedIncomeQuote"},
    {1, "交易员", "交易员"},
}};
inline constexpr std::array<TBQToolItem, 5> BQMoneyMarketToolButtons = {{
    {3010, "", ""},
    {3008, "", ""},
    {3009, "", ""},
    {3004, "", ""},
    {1, "交易员", "交易员"},
}};

// Days as years with four decimals ("730" gives "2.0000"); empty for zero,
// an empty text or one that is no number.
std::string DaysToYearsText(std::string_view ADays);

// The user's bond-quote folder B1/BQ (made when missing) and its files.
std::filesystem::path GetBQFolder(const std::filesystem::path& AUserFolder);
std::filesystem::path GetBQIniFile(const std::filesystem::path& AUserFolder);
std::filesystem::path GetBQGridXMLFile(const std::filesystem::path& AUserFolder);

// A broker desk's contact (a section of etc/BondAnalysis/BondBrokers.ini,
// an installation setting); empty when the file or the key is missing or
// does not read.
std::string BQBrokerContact(const std::string& ASection, const std::string& AKey);

// The refresh timer's setting: 60 seconds, on between 9:00 and 17:59 of the
// servers' clock only.
inline constexpr int kBQRefreshSeconds = 60;
// The inter-bank broker's quotes: every 10 seconds, at any hour.
inline constexpr int kBQBrokerRefreshSeconds = 10;
// The row hint's poll: a command unchanged for one poll is asked for.
inline constexpr std::int64_t kBQHintPollMs = 400;

}  // namespace bond::quotes
