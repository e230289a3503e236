/*
 * Turns fixed tables of colours, pens and brushes into shared drawing objects that follow the
 * current style. The constructor creates empty slots and the key indexes first, then sets a style,
 * which fills the colour array and writes every table pen and brush anew from it. Lookups go from
 * a key through an index to a slot, so a handle given out earlier shows the new colours after a
 * style change. The user's own choices travel apart from this, as a list of text lines that is
 * loaded from a file in the user folder, edited by key and written back, at the latest on
 * destruction.
 */
#include "widgets/uColorMgrEx.h"

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"

#include <fstream>
#include <iterator>

namespace widgets {

namespace {

// One row of the colour table. The row number is also the slot number in colors_, so FColorDic and
// loadBuiltInTable must both count in table order.
struct ColorDef {
    const char* key;
    gfx::Color value;
};

// One pen without its colour: the colour is looked up by key at each rebuild, which is how a pen
// follows the style.
struct PenDef {
    const char* key;
    int width;
    gfx::PenStyle style;
};

// The built-in colour table (#RRGGBB written as 0x00BBGGRR), in key order.
constexpr ColorDef kColorTable[] = {
    {"HQC_BACKGD", 0x000000},
    {"HQC_BORDER", 0x3C3C3C},
    {"HQC_TEXT", 0xD0D0D0},
    {"HQC_PRICEUP", 0x5252FF},
    {"HQC_PRICESAME", 0xFFFFFF},
    {"HQC_PRICEDOWN", 0x52FF52},
    {"HQC_VOLUMEVALUE", 0x15BFFF},
    {"HQC_CAPTIONGRADIENT1", 0x222222},
    {"HQC_CAPTIONGRADIENT2", 0x151515},
    {"HQC_CAPTIONBACKGD", 0x1E1E1E},
    {"HQC_TABCOLOR", 0x5F5F5F},
    {"HQC_TABCOLOR_FG", 0xFFFFFF},
    {"HQC_TABHIGHLIGHTCOLOR_BG", 0x3C3C3C},
    {"HQC_TABHIGHLIGHTCOLOR_FG", 0x00A8FF},
    {"HQC_MOUSETRACKLINE", 0x646464},
    {"HQC_TRACKINFOTEXT", 0xFFFFFF},
    {"HQC_TRACKINFOBORDER", 0x3C3C3C},
    {"HQC_TRACKINFO_BG", 0x800000},
    {"HQC_IWANTBUYFG", 0x000000},
    {"HQC_IWANTBUYBG", 0x0088FF},
    {"HQC_PRICELABEL", 0xD0D0D0},
    {"HQC_SCROLLBARARROW_ENABLE", 0xC8C8C8},
    {"HQC_SCROLLBARARROW_DISABLE", 0x5E5E5E},
    {"HQC_HKBROKERSTITLE_BKGND", 0x1E1E1E},
    {"HQC_HIGHTBORDER", 0x787878},
    {"HQC_SCROLLNEWHIGHT", 0x00FFFF},
    {"HQC_SCROLLNEW", 0x15BFFF},
    {"HQC_TOGGLEBUTTON", 0xB19388},
    {"HQC_TOGGLEBUTTON_BORDER", 0x6A240A},
    {"HQC_COMBOX_TEXT", 0xD0D0D0},
    {"HQC_COMBOX_LABEL", 0xD0D0D0},
    {"HQC_USERLINE_COLOR1", 0x52FFFF},
    {"HQC_USERLINE_COLOR2", 0xFFFFFF},
    {"HQC_SECURITYPRENAME", 0xEC0000},
    {"HQC_SHRINKARROW_COLOR", 0x15BFFF},
    {"HQC_SHRINKARROW_COLOR_UNABLE", 0x434343},
    {"HQC_MA1", 0xFFFFFF},
    {"HQC_MA2", 0x52FFFF},
    {"HQC_MA3", 0xFF00FF},
    {"HQC_MA4", 0x52FF52},
    {"HQC_MA5", 0xFFFF52},
    {"HQC_MA6", 0x8888FF},
    {"HQC_MA7", 0x0000C0},
    {"HQC_MA8", 0xD0D0D0},
    {"HQC_DOTLINE", 0x050528},
    {"HQC_MINUTEPRICE", 0xFFFFFF},
    {"HQC_AREASTATBG", 0x191919},
    {"HQC_MINUTECOORMIDDLE", 0xD0D0D0},
    {"HQC_SCALEBKGND", 0x1E1E1E},
    {"HQC_MINUTEAVEPRICE", 0x15BFFF},
    {"HQC_PINK", 0xA966F9},
    {"HQC_ADDEDINDEXPRICE", 0x0000AA},
    {"HQC_ADDEDINDEXPRICE_TV", 0x0080FF},
    {"HQC_MINUTETOPTITLE", 0xD0D0D0},
    {"HQC_KLINE_GRADUATION_TEXT", 0xD0D0D0},
    {"HQC_KLINERISE", 0x5252FF},
    {"HQC_KLINEDROP", 0xCCCC3A},
    {"HQC_CHIPS", 0x603030},
    {"HQC_QUAN", 0xC0C0C0},
    {"HQC_QUAN_DOWN", 0x5252FF},
    {"HQC_ARROW", 0xC0C0C0},
    {"HQC_ARROWTV", 0xFFFFFF},
    {"HQC_KLINEAMERICA", 0x808000},
    {"HQC_INDICA1", 0xFFFFFF},
    {"HQC_INDICA2", 0x52FFFF},
    {"HQC_INDICA3", 0xFF00FF},
    {"HQC_INDICA4", 0x52FF52},
    {"HQC_INDICA5", 0x52FF52},
    {"HQC_INDICA6", 0x8888FF},
    {"HQC_ATTACHK_LINE1", 0x00FFFF},
    {"HQC_ATTACHK_LINE2", 0xFF00FF},
    {"HQC_ATTACHK_LINE3", 0x00FF00},
    {"HQC_ATTACHK_LINE4", 0xFF0000},
    {"HQC_ATTACHK_LINE5", 0x0080F8},
    {"HQC_ATTACHK_LINE6", 0xFFFF00},
    {"HQC_ATTACHK_LINE7", 0xFF0080},
    {"HQC_INDEX_ZERO", 0x0000AA},
    {"HQC_MINUTEINDEX_UP1", 0x0000FF},
    {"HQC_MINUTEINDEX_UP2", 0x0000C0},
    {"HQC_MINUTEINDEX_UP3", 0x8888FF},
    {"HQC_MINUTEINDEX_UP4", 0xFF00FF},
    {"HQC_MINUTEINDEX_DOWN1", 0x00FF00},
    {"HQC_MINUTEINDEX_DOWN2", 0x00C000},
    {"HQC_MINUTEINDEX_DOWN3", 0x88FF88},
    {"HQC_MINUTEINDEX_DOWN4", 0xFFFF00},
    {"HQC_MINUTEINDEX_SAME1", 0x15BFFF},
    {"HQC_MINUTEINDEX_SAME2", 0xFFFFFF},
    {"HQC_REPORTHEADERBG", 0x1E1E1E},
    {"HQC_REPORTHEADERTEXT", 0xD0D0D0},
    {"HQC_REPORTITEMTEXT", 0xFFFFFF},
    {"HQC_REPORTITEMBG", 0x000000},
    {"HQC_REPORTITEMHIGHTBG", 0x0F0F0F},
    {"HQC_REPORTSTOCKNAME", 0x15BFFF},
    {"HQC_REPORTSERIALID", 0xD0D0D0},
    {"HQC_REPORTPREVCLOSE", 0xFFFFFF},
    {"HQC_REPORTLINKTEXT", 0xFF24FF},
    {"HQC_REPORT_HIGHLIGHT_LEVEL1", 0x600000},
    {"HQC_REPORT_HIGHLIGHT_LEVEL2", 0x800000},
    {"HQC_REPORT_HIGHLIGHT_LEVEL3", 0xC80000},
    {"HQC_REPORTSELECTED", 0x800000},
    {"HQC_REPORTVERTLINE", 0x3C3C3C},
    {"HQC_REPORTHORZLINE", 0x3C3C3C},
    {"HQC_HQDARK", 0x969696},
    {"HQC_HQLIGHT", 0xFFFFFF},
    {"HQC_3DBORDERL1", 0x323232},
    {"HQC_3DBORDERR1", 0x323232},
    {"HQC_3DBORDERL2", 0x575757},
    {"HQC_3DBORDERR2", 0x323232},
    {"HQC_3DBORDERL3", 0x444444},
    {"HQC_3DBORDERR3", 0x2D2D2D},
    {"HQC_SCROLLBLOCK", 0x2D2D2D},
    {"HQC_ORVANE_NUM_RED", 0x0000FF},
    {"HQC_ORVANE_NUM_GREEN", 0x00FF00},
    {"HQC_ORVANE_NUM_YELLOW", 0x00FFFF},
    {"HQC_ORVANE_LIGHT_BLUE", 0xFF0000},
    {"HQC_ORVANE_NUM_WHITE", 0xFFFFFF},
    {"HQC_CHECKBOXTEXT", 0xFFFFFF},
    {"HQC_CHECKBOXFILLCOLOR", 0xFFFFFF},
    {"HQC_CHECKBOXSELCOLOR", 0x21A121},
    {"HQC_RADIOSELCOLOR", 0x21A121},
    {"HQC_BAB_BACK_RECEDE", 0x00FFFF},
    {"HQC_BAB_BACK_SUCESS", 0x800000},
    {"HQC_BAB_BACK_ADD", 0x800000},
    {"HQC_BAB_BACK_DDXBUY", 0x4C4C00},
    {"HQC_BAB_BACK_TDXBRING", 0xA000A0},
    {"HQC_BAB_BACK_DDXBRING", 0x4C4C00},
    {"HQC_BAB_TEXT_RECEDE", 0x000000},
    {"HQC_BAB_TEXT_SUCESS", 0xD0D0D0},
    {"HQC_BAB_TEXT_BUY", 0x5252FF},
    {"HQC_BAB_TEXT_BRING", 0x52FF52},
    {"HQC_TOOLBAR_GRADUAL_COLOR1", 0x646464},
    {"HQC_TOOLBAR_GRADUAL_COLOR2", 0x3C3C3C},
    {"HQC_TOOLBAR_GRADUAL_COLOR3", 0x1E1EDC},
    {"HQC_TOOLBAR_GRADUAL_COLOR4", 0x141491},
    {"HQC_TOOLBAR_GRADUAL_COLOR5", 0x8CE1FA},
    {"HQC_TOOLBAR_GRADUAL_COLOR6", 0x14A5D7},
    {"HQC_GLOBALVIEWSUB", 0x6699FF},
    {"HQC_GLOBALVIEWSUBTEXT", 0x000080},
};

// The scheme pens in table order; a key with two identical pens for
// different users appears twice.
constexpr PenDef kPenTable[] = {
    {"HQC_BACKGD", 1, gfx::PenStyle::Solid},
    {"HQC_BACKGD", 1, gfx::PenStyle::Solid},
    {"HQC_BORDER", 1, gfx::PenStyle::Solid},
    {"HQC_BORDER", 2, gfx::PenStyle::Solid},
    {"HQC_TEXT", 1, gfx::PenStyle::Solid},
    {"HQC_PRICEUP", 1, gfx::PenStyle::Solid},
    {"HQC_PRICEUP", 1, gfx::PenStyle::Alternate},
    {"HQC_PRICESAME", 1, gfx::PenStyle::Solid},
    {"HQC_PRICEDOWN", 1, gfx::PenStyle::Solid},
    {"HQC_PRICEDOWN", 1, gfx::PenStyle::Alternate},
    {"HQC_VOLUMEVALUE", 1, gfx::PenStyle::Solid},
    {"HQC_TABCOLOR", 1, gfx::PenStyle::Solid},
    {"HQC_MOUSETRACKLINE", 1, gfx::PenStyle::Solid},
    {"HQC_TRACKINFOBORDER", 1, gfx::PenStyle::Solid},
    {"HQC_SCROLLBARARROW_ENABLE", 1, gfx::PenStyle::Solid},
    {"HQC_SCROLLBARARROW_DISABLE", 1, gfx::PenStyle::Solid},
    {"HQC_HIGHTBORDER", 1, gfx::PenStyle::Solid},
    {"HQC_TOGGLEBUTTON_BORDER", 1, gfx::PenStyle::Solid},
    {"HQC_TOGGLEBUTTON_BORDER", 1, gfx::PenStyle::Solid},
    {"HQC_SECURITYPRENAME", 2, gfx::PenStyle::Solid},
    {"HQC_SHRINKARROW_COLOR", 1, gfx::PenStyle::Solid},
    {"HQC_MA1", 1, gfx::PenStyle::Solid},
    {"HQC_MA1", 2, gfx::PenStyle::Solid},
    {"HQC_MA2", 1, gfx::PenStyle::Solid},
    {"HQC_MA2", 2, gfx::PenStyle::Solid},
    {"HQC_MA3", 1, gfx::PenStyle::Solid},
    {"HQC_MA3", 2, gfx::PenStyle::Solid},
    {"HQC_MA4", 1, gfx::PenStyle::Solid},
    {"HQC_MA4", 2, gfx::PenStyle::Solid},
    {"HQC_MA5", 1, gfx::PenStyle::Solid},
    {"HQC_MA5", 2, gfx::PenStyle::Solid},
    {"HQC_MA6", 1, gfx::PenStyle::Solid},
    {"HQC_MA6", 1, gfx::PenStyle::Solid},
    {"HQC_MA7", 1, gfx::PenStyle::Solid},
    {"HQC_MA7", 1, gfx::PenStyle::Solid},
    {"HQC_MA8", 1, gfx::PenStyle::Solid},
    {"HQC_MA8", 1, gfx::PenStyle::Solid},
    {"HQC_DOTLINE", 1, gfx::PenStyle::Solid},
    {"HQC_DOTLINE", 3, gfx::PenStyle::Solid},
    {"HQC_MINUTEPRICE", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEPRICE", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEPRICE", 5, gfx::PenStyle::Solid},
    {"HQC_MINUTEAVEPRICE", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEAVEPRICE", 5, gfx::PenStyle::Solid},
    {"HQC_PINK", 1, gfx::PenStyle::Solid},
    {"HQC_ADDEDINDEXPRICE", 1, gfx::PenStyle::Solid},
    {"HQC_ADDEDINDEXPRICE_TV", 5, gfx::PenStyle::Solid},
    {"HQC_KLINERISE", 1, gfx::PenStyle::Solid},
    {"HQC_KLINERISE", 2, gfx::PenStyle::Solid},
    {"HQC_KLINEDROP", 1, gfx::PenStyle::Solid},
    {"HQC_KLINEDROP", 2, gfx::PenStyle::Solid},
    {"HQC_CHIPS", 1, gfx::PenStyle::Solid},
    {"HQC_ARROW", 1, gfx::PenStyle::Solid},
    {"HQC_ARROWTV", 3, gfx::PenStyle::Solid},
    {"HQC_KLINEAMERICA", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA1", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA2", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA3", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA4", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA5", 1, gfx::PenStyle::Solid},
    {"HQC_INDICA6", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE1", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE2", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE3", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE4", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE5", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE6", 1, gfx::PenStyle::Solid},
    {"HQC_ATTACHK_LINE7", 1, gfx::PenStyle::Solid},
    {"HQC_INDEX_ZERO", 1, gfx::PenStyle::Alternate},
    {"HQC_MINUTEINDEX_UP1", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_UP2", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_UP3", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_UP4", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_DOWN1", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_DOWN2", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_DOWN3", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_DOWN4", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_SAME1", 1, gfx::PenStyle::Solid},
    {"HQC_MINUTEINDEX_SAME2", 1, gfx::PenStyle::Solid},
    {"HQC_REPORTVERTLINE", 1, gfx::PenStyle::Solid},
    {"HQC_REPORTHORZLINE", 1, gfx::PenStyle::Solid},
    {"HQC_HQDARK", 1, gfx::PenStyle::Solid},
    {"HQC_HQLIGHT", 1, gfx::PenStyle::Solid},
    {"HQC_ORVANE_NUM_YELLOW", 2, gfx::PenStyle::Solid},
    {"HQC_ORVANE_NUM_YELLOW", 1, gfx::PenStyle::Dot},
    {"HQC_CHECKBOXSELCOLOR", 2, gfx::PenStyle::Solid},
    {"HQC_RADIOSELCOLOR", 1, gfx::PenStyle::Dot},
};

// The constants in the header size colors_ and bound the loops over these tables. A row added or
// removed without changing its constant stops the build here instead of leaving a slot unfilled or
// reading past the end.
static_assert(std::size(kColorTable) == TColorMgrEx::kColorCount);
static_assert(std::size(kPenTable) == TColorMgrEx::kPenCount);

// Solid brushes in table order (the last three keys are held by several
// widgets each); the null brush makes the 29th.
constexpr const char* kBrushTable[] = {
    "HQC_BAB_BACK_SUCESS",
    "HQC_REPORTHEADERBG",
    "HQC_BACKGD",
    "HQC_CHIPS",
    "HQC_TRACKINFO_BG",
    "HQC_TOGGLEBUTTON",
    "HQC_PRICEDOWN",
    "HQC_AREASTATBG",
    "HQC_CHECKBOXFILLCOLOR",
    "HQC_BAB_BACK_DDXBUY",
    "HQC_TABCOLOR",
    "HQC_BAB_BACK_RECEDE",
    "HQC_PRICEUP",
    "HQC_KLINERISE",
    "HQC_KLINEDROP",
    "HQC_BAB_BACK_TDXBRING",
    "HQC_REPORTSELECTED",
    "HQC_BAB_BACK_ADD",
    "HQC_CAPTIONBACKGD",
    "HQC_TABHIGHLIGHTCOLOR_BG",
    "HQC_CHECKBOXSELCOLOR",
    "HQC_CHECKBOXSELCOLOR",
    "HQC_SHRINKARROW_COLOR",
    "HQC_SHRINKARROW_COLOR",
    "HQC_SHRINKARROW_COLOR",
    "HQC_BAB_BACK_DDXBRING",
    "HQC_BAB_BACK_DDXBRING",
    "HQC_BAB_BACK_DDXBRING",
};
// 28 solid brushes plus the null brush give 29. Loops over the brushes must therefore use the size
// of this table, not kBrushCount, which would run one past its end.
static_assert(std::size(kBrushTable) + 1 == TColorMgrEx::kBrushCount);

// The lines handed out by UserAvailableColors, in this order. The part before '=' may name several
// keys that share one caption, as the last line does with five keys separated by commas.
constexpr const char* kAvailable[] = {
    "HQC_BACKGD=背景",
    "HQC_BORDER=边框",
    "HQC_TEXT=文字",
    "HQC_PRICEUP=上涨色",
    "HQC_PRICESAME=平盘色",
    "HQC_PRICEDOWN=下跌色",
    "HQC_VOLUMEVALUE=成交量",
    "HQC_PRICELABEL, HQC_REPORTITEMTEXT, HQC_REPORTHEADERTEXT, HQC_COMBOX_TEXT, HQC_COMBOX_LABEL=区间统计默认文字颜色",
};

// The part of a stored line before its first '=', so "HQC_TEXT=255" gives "HQC_TEXT"; a line
// without '=' is all name. The result points into the argument and must not outlive it.
std::string_view nameOf(std::string_view line) {
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? line : line.substr(0, eq);
}

}  // namespace

// The order matters: the slots and indexes must exist before the groups are gathered through
// pen(), and all of them before the style is set, because rebuildObjects looks up keys and slots
// without checking them.
TColorMgrEx::TColorMgrEx() {
    m_lstAvailable.assign(std::begin(kAvailable), std::end(kAvailable));
    // A key entered twice would keep its first slot, as emplace does not overwrite.
    for (std::size_t i = 0; i < kColorCount; ++i)
        FColorDic.emplace(kColorTable[i].key, i);

    // The brushes are only placeholders here and get their colour from the first rebuild. The
    // index keeps a list of slots for each key because keys repeat: "HQC_SHRINKARROW_COLOR" gets
    // slots 22, 23 and 24, so brush(key, 2) returns slot 24.
    for (std::size_t i = 0; i < std::size(kBrushTable); ++i) {
        brushes_.push_back(std::make_shared<gfx::Brush>());
        brushIndex_[kBrushTable[i]].push_back(i);
    }
    // Kept outside brushes_ because it has no colour key; rebuilds leave it alone.
    nullBrush_ = std::make_shared<gfx::Brush>(gfx::Brush::null());
    // The same scheme for pens: "HQC_BORDER" gets slots 2 and 3, so n = 0 is its 1-pixel pen and n
    // = 1 its 2-pixel pen. Reordering rows of one key in the table changes which pen an n means.
    for (std::size_t i = 0; i < kPenCount; ++i) {
        pens_.push_back(std::make_shared<gfx::Pen>());
        penIndex_[kPenTable[i].key].push_back(i);
    }

    // Groups hold the pen slots themselves, so their users see every rebuild.
    auto& ma = FGroupDic["MA"];
    // Adding this entry leaves the reference ma valid, since a std::map does not move its
    // elements.
    auto& cctv = FGroupDic["CCTV_MA"];
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "HQC_MA" + std::to_string(i);
        ma.push_back(pen(key, 0));
        cctv.push_back(pen(key, 1));  // the 2-pixel pen of MA1..5, the second 1-pixel one of MA6..8
    }
    // In this group and the next, entry i - 1 holds the pen of the key numbered i.
    auto& indica = FGroupDic["INDICA"];
    for (int i = 1; i <= 6; ++i)
        indica.push_back(pen("HQC_INDICA" + std::to_string(i), 0));
    auto& attach = FGroupDic["ATTACHK_LINE"];
    for (int i = 1; i <= 7; ++i)
        attach.push_back(pen("HQC_ATTACHK_LINE" + std::to_string(i), 0));

    // Must stay last. It loads the colours and does the first rebuild, so generation() is 1 once
    // construction ends.
    SetCurStyleName("DuskStyle");
}

TColorMgrEx::~TColorMgrEx() {
    // Without a user folder nothing is saved: user files belong in the
    // user's folder only, never the working folder.
    if (!userDirSet_)
        return;
    // SaveUserAvailableIndexes throws EWriteError when it cannot write, and an exception that
    // leaves a destructor ends the program.
    try {
        SaveUserAvailableIndexes();
    } catch (...) {
        // A failed save at shutdown loses only this session's choices.
    }
}

// Changes only the numbers in colors_. Pens and brushes keep their old colour until rebuildObjects
// runs, so the two are called in that order.
void TColorMgrEx::loadBuiltInTable() {
    for (std::size_t i = 0; i < kColorCount; ++i)
        colors_[i] = kColorTable[i].value;
}

// Assigns to the objects behind the shared pointers and never replaces the pointers themselves;
// new pointers would leave every handle and pen group already given out with the old colours. Each
// key in the pen and brush tables must also be in the colour table, because the result of find is
// used without a check.
void TColorMgrEx::rebuildObjects() {
    for (std::size_t i = 0; i < std::size(kBrushTable); ++i)
        *brushes_[i] = gfx::Brush::solid(colors_[FColorDic.find(kBrushTable[i])->second]);
    for (std::size_t i = 0; i < kPenCount; ++i) {
        const PenDef& d = kPenTable[i];
        *pens_[i] = gfx::Pen{d.style, d.width, colors_[FColorDic.find(d.key)->second]};
    }
    // Raised after all slots are written, so a caller that compares it with a remembered value can
    // tell that something it derived from a pen or brush is out of date.
    ++generation_;
}

void TColorMgrEx::SetCurStyleName(const std::string& value) {
    thread_.check();
    FCurStyleName = value;
    // All three names load the same table. With any other name the slots keep the colours they
    // had, and the rebuild below still runs and raises the generation.
    if (value == "DuskStyle" || value == "ZelmWhite" || value == "UserConfig")
        loadBuiltInTable();
    rebuildObjects();
}

// Stores the folder even when it is blank, but only a path with something other than spaces and
// tabs sets userDirSet_, which decides whether the destructor saves. When the folder has no user
// file, the list in memory stays as it is.
void TColorMgrEx::SetUserConfigPath(const std::filesystem::path& dir) {
    thread_.check();
    FUserConfigDir = dir;
    std::string trimmed = dir.string();
    // For a path of blanks only, find_first_not_of returns npos and erase removes everything,
    // which leaves the empty string tested below.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    userDirSet_ = !trimmed.empty();
    if (!userDirSet_)
        return;
    // With an error code, exists reports a failure such as an unreadable folder as false instead
    // of throwing.
    std::error_code ec;
    const std::filesystem::path file = dir / kUserFileName;
    if (std::filesystem::exists(file, ec))
        loadUserFile(file);
}

// Replaces the user list with the lines of the file, converted to UTF-8. A file that cannot be
// opened leaves the list untouched, since the list is cleared only after reading. Binary mode
// keeps the bytes as stored, which the two-byte units need.
void TColorMgrEx::loadUserFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // The mark FF FE means UTF-16 with the low byte first: 41 00 becomes 0x0041. The casts to
        // unsigned char matter where char is signed, as a byte of 0x80 or more would otherwise
        // extend its sign into the upper half of the unit.
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)  // an odd last byte is dropped
            units.push_back(
                char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        text = platform::text::utf16ToUtf8(units);
    } else {
        // Without the mark the whole file is taken as code page 936 text.
        text = platform::text::cp936ToUtf8(bytes);
    }
    m_lstUserColors.clear();
    std::size_t start = 0;
    // CR, LF and the pair CR LF each end one line. For "A=1\r\nB=2" the first line ends at 3, the
    // pair moves end to 4, and the next line starts at 5. Empty lines inside the text are kept as
    // empty entries, but a line end at the very end of the file adds none.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        m_lstUserColors.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// Tries the name with the prefix first and as a whole key second. "text" finds "HQC_TEXT" at once;
// "HQC_TEXT" first misses as "HQC_HQC_TEXT" and is then found as it stands. The result 0 is also a
// real colour (black), so a caller that must tell an unknown key apart should use colorSlot.
gfx::Color TColorMgrEx::GetColor(std::string_view AIndexName) const {
    thread_.check();
    if (AIndexName.empty())
        return 0;
    // The dictionary compares keys exactly and the table holds them in upper case, so the name is
    // raised before the search.
    const std::string name = platform::text::asciiUpper(AIndexName);
    const gfx::Color* slot = colorSlot("HQC_" + name);
    // Many widgets name their colours by the whole key ("HQC_TEXT"); those
    // names would otherwise all read black.
    if (!slot && name.starts_with("HQC_"))
        slot = colorSlot(name);
    return slot ? *slot : 0;
}

// The pointer leads into colors_, a fixed array that never moves. A style change overwrites the
// value in place, so a kept pointer reads the current colour.
const gfx::Color* TColorMgrEx::colorSlot(std::string_view key) const {
    auto it = FColorDic.find(key);
    return it == FColorDic.end() ? nullptr : &colors_[it->second];
}

// BFound and the returned pointer always agree. The pointer stays valid while the manager lives,
// because groups are added only in the constructor.
const std::vector<PenHandle>* TColorMgrEx::GetGroup(std::string_view AGroupName, bool& BFound) const {
    auto it = FGroupDic.find(AGroupName);
    BFound = it != FGroupDic.end();
    return BFound ? &it->second : nullptr;
}

// An unknown key and an n past the key's last pen both give null, so "HQC_TEXT" with n = 1 is
// null. The handle shares ownership of the slot and is const, so its holder cannot change the
// scheme's pen.
PenHandle TColorMgrEx::pen(std::string_view key, std::size_t n) const {
    auto it = penIndex_.find(key);
    if (it == penIndex_.end() || n >= it->second.size())
        return nullptr;
    return pens_[it->second[n]];
}

// Works like pen(), over the solid brushes only; the null brush has no key and comes from
// nullBrush().
BrushHandle TColorMgrEx::brush(std::string_view key, std::size_t n) const {
    auto it = brushIndex_.find(key);
    if (it == brushIndex_.end() || n >= it->second.size())
        return nullptr;
    return brushes_[it->second[n]];
}

void TColorMgrEx::SetCustomColor(std::string_view AKey, gfx::Color AColor) {
    thread_.check();
    // The colour is written as a decimal number, so 0xD0D0D0 for "HQC_TEXT" gives
    // "HQC_TEXT=13684944".
    const std::string line = std::string(AKey) + "=" + std::to_string(AColor);
    // The first line with this name is replaced whole, so the key takes the spelling of AKey and
    // the line keeps its place in the list. The reference in the loop is needed for the assignment
    // to reach the list.
    for (std::string& l : m_lstUserColors)
        if (platform::text::asciiEqualNoCase(nameOf(l), AKey)) {
            l = line;
            return;
        }
    m_lstUserColors.push_back(line);
}

void TColorMgrEx::SaveUserAvailableIndexes() {
    thread_.check();
    const std::filesystem::path file = FUserConfigDir / kUserFileName;
    std::error_code ec;
    // An error here, such as no file to remove, is ignored; whether the file can be written is
    // decided when it is opened below.
    std::filesystem::remove(file, ec);
    // The byte-order mark comes first, because loadUserFile would read a file without it as code
    // page 936.
    std::string bytes = "\xFF\xFE";
    for (const std::string& l : m_lstUserColors) {
        // Each UTF-16 unit goes out low byte first, the reverse of the reading loop: 'A' becomes
        // 41 00, and the line end becomes 0D 00 0A 00.
        for (char16_t u : platform::text::utf8ToUtf16(l + "\r\n")) {
            bytes.push_back(char(u & 0xFF));
            bytes.push_back(char(u >> 8));
        }
    }
    // Binary mode is required: on Windows, text mode would put a 0D before each 0A byte and shift
    // every two-byte unit after it.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EWriteError("cannot write " + file.string());
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw EWriteError("cannot write " + file.string());
}

}  // namespace widgets
