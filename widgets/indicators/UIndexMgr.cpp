/*
 * Builds the catalogue of indicator items once and hands them out by number. InitIndexItems runs
 * Build for each id of kBuildOrder; Build creates one item, fills its axis, help texts, lines and
 * parameters through small lambdas that all work on that item, and stores it in m_lstItems as the
 * last step. Configuration values and scheme colours are copied while building, so m_pSettings and
 * FParent must be in place before InitIndexItems for them to count. Until then GetIndexItem finds
 * nothing.
 */
#include "widgets/indicators/UIndexMgr.h"

#include "quotedata/indicators/UIndexCfgMgr.h"
#include "quotedata/indicators/uMACfgMgr.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/frame/GraphicsObject.h"
#include "widgets/indicators/IIndicatorSettingsSource.h"
#include "widgets/uColorMgrEx.h"

namespace widgets {

namespace {

using G = eIndexGraduationType;

// The order in which the catalogue's items are built.
constexpr int kBuildOrder[] = {34, 45, 1,  36, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                               28, 29, 30, 32, 31, 33, 35, 38, 37, 40, 41, 42, 44, 39, 43};

// Used for lines without a colour key. All three channels are 0x40, so the value reads the same in
// RGB and BGR order.
constexpr gfx::Color kDarkGrey = 0x404040;

// Line items of the market-wide lines.
const std::vector<int> kBreadthItems{1, 2, 3, 4, 5, 6, 7, 482, 483, 484, 485, 486};

// Selects the concrete line class in Build's add lambda. A new value needs a case there too,
// otherwise the line pointer is still null when its fields are set.
enum class Cls { Normal, Volume, Bar, Bar2, Circle, America, Dot, Tower, Candle, Signal };

// One row of the catalogue, describing a single line. Rows are filled by position, so a new field
// belongs at the end with a default; inserting one in the middle shifts the values of the existing
// rows.
struct LineDef {
    // Becomes LineType, and also the key in the item's line manager when id is 0.
    std::uint32_t type;
    std::uint32_t id;  // 0: the line type
    Cls cls;
    // Copied to DrawType. The rows pair it with the class: 1 normal, 2 volume, 3 both bar classes,
    // 4 circle, 5 tower, 6 America, 7 dot, 9 candle, 10 signal. Change the two together.
    std::uint32_t draw;
    const char* colourKey;  // null: fixedColour
    gfx::Color fixedColour = 0;
    const char* caption = "";
    int showName = -1;  // -1 as created, 0 hidden, 1 shown
    const char* security = "";
    // Becomes the line's own subscription list, which is separate from the list some cases set on
    // the whole item.
    std::vector<int> items = {};
};

}  // namespace

// Looks up by the decimal text of the number, the same key Build stores under. The map keeps
// ownership, so callers must not delete the result; an unknown number gives null.
TIndexItem* TIndexManager::GetIndexItem(std::uint32_t dwIndexType) const {
    const auto it = m_lstItems.find(CardinalToStr(dwIndexType));
    return it == m_lstItems.end() ? nullptr : it->second.get();
}

// Does nothing once the map has entries, so a repeated call neither duplicates items nor picks up
// changed settings or colours, and item pointers already handed out stay valid.
void TIndexManager::InitIndexItems() {
    if (!m_lstItems.empty())
        return;
    for (const int id : kBuildOrder)
        Build(id);
}

// Creates and registers the item for one id. Missing settings, configuration or scheme do not stop
// it: the item is still built, with default texts, without configured parameters or with colour 0.
// An id outside the switch leaves the map untouched.
void TIndexManager::Build(int id) {
    auto item = std::make_unique<TIndexItem>();
    // The lambdas below capture this reference. It stays valid up to the end because the item
    // lives on the heap and only its owning pointer is moved into the map.
    TIndexItem& it = *item;
    it.IndexType = static_cast<std::uint32_t>(id);
    const indicators::TIndexCfgMgr* cfgMgr = m_pSettings ? m_pSettings->IndexCfgMgr() : nullptr;
    const indicators::TIndexCfgParam* cfg = cfgMgr ? cfgMgr->GetItem(id) : nullptr;
    TColorMgrEx* scheme = FParent ? FParent->ColorMgr() : nullptr;
    // Gives 0 when there is no scheme, no key or no slot for the key. The colour is copied, so the
    // line does not follow the slot afterwards.
    auto colourOf = [&](const char* key) -> gfx::Color {
        const gfx::Color* slot = scheme && key ? scheme->colorSlot(key) : nullptr;
        return slot ? *slot : 0;
    };

    // Sets the five scale values together; the division value is 1.0 for all items that come
    // through here.
    auto axis = [&](int percent, int coordPercent, int lineCount, G g) {
        it.m_Percent = percent;
        it.m_CoordinatePercent = coordPercent;
        it.m_LineCount = lineCount;
        it.m_DivValue = 1.0;
        it.GraduationType = g;
    };
    // Copies the three help texts; without a configuration entry the item keeps the ones it was
    // created with.
    auto texts = [&] {
        if (!cfg)
            return;
        it.m_Summary = cfg->InfoSummary;
        it.m_Function = cfg->InfoFunction;
        it.m_Rule = cfg->InfoRule;
    };
    // Creates the line a row describes, fills it and registers it with the item. The returned
    // pointer lets a case add parameters or signal indexes afterwards; it is not an owning
    // pointer.
    auto add = [&](const LineDef& s, bool visible = true) -> TIndexKLine* {
        TIndexKLine* line = nullptr;
        switch (s.cls) {
            case Cls::Normal:
                line = new TIndexNormalLine(FParent);
                break;
            case Cls::Dot:
                line = new TIndexDotLine(FParent);
                break;
            case Cls::Volume:
                line = new TIndexVolumeLine(FParent);
                break;
            case Cls::Bar:
                line = new TIndexBarLine(FParent);
                break;
            case Cls::Bar2:
                line = new TIndexBar2Line(FParent);
                break;
            case Cls::Circle:
                line = new TIndexCircleLine(FParent);
                break;
            case Cls::America:
                line = new TIndexAmericaLine(FParent);
                break;
            case Cls::Tower:
                line = new TIndexTWRLine(FParent);
                break;
            case Cls::Candle:
                line = new TIndexCandleLine(FParent);
                break;
            case Cls::Signal:
                line = new TIndexBSLine(FParent);
                break;
        }
        line->LineType = s.type;
        line->LineColor = s.colourKey ? colourOf(s.colourKey) : s.fixedColour;
        line->DrawType = s.draw;
        line->Name = s.caption;
        line->SecurityId = s.security;
        line->m_SubscribeIndexArray = s.items;
        // With -1 the line keeps its initial m_bShowName, which is true; 0 and 1 set it
        // explicitly.
        if (s.showName >= 0)
            line->m_bShowName = s.showName == 1;
        // The key is the row's id, or its type when the id is 0. Two lines of one type in the same
        // item therefore need an id: in item 21 both have type 77, and the second is registered
        // under 100.
        if (!it.m_lineMgr.AddLine(s.id ? s.id : s.type, line, visible, true))
            delete line;
        return line;
    };
    // The configured parameters go to the first line.
    auto params = [&] {
        // Needs the lines to exist already: with no first line, or no configuration, nothing is
        // added.
        TIndexKLine* first = it.Line(0);
        if (!cfg || !first)
            return;
        for (const indicators::TIndexParamItem& p : cfg->ItemList)
            first->m_lstParams.push_back({"", 0, std::int32_t(p.Value), true});
    };
    // The variant keeps the type that is passed in: 85.0 is stored as a double and
    // std::int32_t(10) as a 32-bit integer. The explicit casts in the callers make that choice
    // visible, so keep them when changing a number.
    auto fixedParams = [&](TIndexKLine* line, std::initializer_list<TIndexParam::TValue> values) {
        for (const TIndexParam::TValue& v : values)
            line->m_lstParams.push_back({"", 0, v, true});
    };
    // Adds five average lines of types 18 to 22, taking period and visibility from VMA(), which
    // has to offer five entries. Hidden averages are added as well, just not visible. Each line
    // gets the source number as a parameter kept out of the title, then its period with ID 1 to 5.
    // For k = 2 that is type 20, colour HQC_INDICA3 and period ID 3. Without an average
    // configuration the volume line stands alone.
    auto movingAverages = [&](const char* caption, std::uint16_t source) {
        const indicators::TMACfgMgr* ma = m_pSettings ? m_pSettings->MACfgMgr() : nullptr;
        if (!ma)
            return;
        static const char* const kKeys[] = {"HQC_INDICA1", "HQC_INDICA2", "HQC_INDICA3", "HQC_INDICA4", "HQC_INDICA5"};
        for (std::uint32_t k = 0; k < 5; ++k) {
            const indicators::TMAParamItem& s = ma->VMA()[k];
            TIndexKLine* line = add({18 + k, 0, Cls::Normal, 1, kKeys[k], 0, caption}, s.Visible);
            line->m_lstParams.push_back({"", 0, source, false});
            line->m_lstParams.push_back({"", k + 1, std::int32_t(s.Value), true});
        }
    };
    // Fixed-count scale using one percentage for both margins; also decides whether the zero line
    // is shown.
    auto counted = [&](int percent, int lineCount, bool zeroLine) {
        axis(percent, percent, lineCount, G::eFixCount);
        it.m_bShowZeroRefLine = zeroLine;
    };
    // Scale with given graduation values, using 2 for the percentage and 0 for the coordinate
    // percentage. Item 44 needs 2 for both and so calls axis directly.
    auto fixed = [&](std::vector<double> refs) {
        axis(2, 0, 2, G::eFixGraduation);
        it.m_refLine = std::move(refs);
    };
    auto plain = [&](std::vector<LineDef> lines) {
        texts();
        for (const LineDef& s : lines)
            add(s);
        params();
    };
    const char* I1 = "HQC_INDICA1";
    const char* I2 = "HQC_INDICA2";
    const char* I3 = "HQC_INDICA3";
    const char* I4 = "HQC_INDICA4";
    const char* I5 = "HQC_INDICA5";

    switch (id) {
        case 1:
        case 34:
        case 36:
        case 45:
            // Item 36 asks for no graduation lines, the other three for 3.
            axis(0, 0, id == 36 ? 0 : 3, G::eRoundGraduation);
            it.m_bZeroBase = true;
            it.m_bFormatLargeUnit = true;
            add(id == 34 || id == 45 ? LineDef{7, 0, Cls::Volume, 2, I1, 0, "AMO"}
                                     : LineDef{8, 0, Cls::Volume, 2, I1, 0, "VOL"});
            // Items 36 and 45 draw the same volume lines as 1 and 34 but get no averages. Both
            // averaged items use the same VMA() entries and differ in caption and source number.
            if (id == 1)
                movingAverages("VMA", 1134);
            else if (id == 34)
                movingAverages("AMA", 1135);
            break;
        case 2:
            counted(2, 2, true);
            texts();
            add({51, 0, Cls::Normal, 1, I1, 0, "B36"});
            add({52, 0, Cls::Normal, 1, I2, 0, "B612"});
            break;
        case 3:
            counted(2, 2, true);
            plain({{40, 0, Cls::Normal, 1, I1, 0, "BIAS1"},
                   {41, 0, Cls::Normal, 1, I2, 0, "BIAS2"},
                   {42, 0, Cls::Normal, 1, I3, 0, "BIAS3"}});
            break;
        case 4:
            counted(2, 2, false);
            // The three lines come before the candles so that the configured parameters land on
            // MID. The candles have no colour key, take the fixed grey and keep their name hidden.
            plain({{48, 0, Cls::Normal, 1, I1, 0, "MID"},
                   {49, 0, Cls::Normal, 1, I2, 0, "UPPER"},
                   {50, 0, Cls::Normal, 1, I3, 0, "LOWER"},
                   {999, 0, Cls::Candle, 9, nullptr, kDarkGrey, "USA", 0}});
            break;
        case 5:
            counted(2, 2, false);
            plain({{38, 0, Cls::Normal, 1, I1, 0, "BR"}, {39, 0, Cls::Normal, 1, I2, 0, "AR"}});
            break;
        case 6:
            fixed({100, 0, -100});
            plain({{35, 0, Cls::Normal, 1, I1, 0, "CCI"}});
            break;
        case 7:
            counted(2, 2, true);
            it.m_bFormatLargeUnit = true;
            plain({{73, 0, Cls::Normal, 1, I1, 0, "CHAIKIN"}});
            break;
        case 8:
            counted(2, 2, false);
            plain({{43, 0, Cls::Normal, 1, I1, 0, "CR"},
                   {44, 0, Cls::Normal, 1, I2, 0, "MA1"},
                   {45, 0, Cls::Normal, 1, I3, 0, "MA2"},
                   {46, 0, Cls::Normal, 1, I4, 0, "MA3"},
                   {47, 0, Cls::Normal, 1, I5, 0, "MA4"}});
            break;
        case 9:
            counted(2, 2, false);
            plain({{63, 0, Cls::Normal, 1, I1, 0, "DMA"}, {64, 0, Cls::Normal, 1, I2, 0, "AMA"}});
            break;
        case 10:
            fixed({80, 50, 20});
            plain({{55, 0, Cls::Normal, 1, I1, 0, "+DI"},
                   {56, 0, Cls::Normal, 1, I2, 0, "-DI"},
                   {57, 0, Cls::Normal, 1, I3, 0, "ADX"},
                   {58, 0, Cls::Normal, 1, I4, 0, "ADXR"}});
            break;
        case 11:
            counted(2, 2, true);
            plain({{59, 0, Cls::Normal, 1, I1, 0, "EMV"}, {60, 0, Cls::Normal, 1, I2, 0, "EMVMA"}});
            break;
        case 12:
            fixed({80, 50, 20});
            plain({{27, 0, Cls::Normal, 1, I1, 0, "K"},
                   {28, 0, Cls::Normal, 1, I2, 0, "D"},
                   {29, 0, Cls::Normal, 1, I3, 0, "J"}});
            break;
        case 13:
            counted(2, 2, true);
            plain({{23, 0, Cls::Normal, 1, I1, 0, "DIF"},
                   {24, 0, Cls::Normal, 1, I2, 0, "DEA"},
                   {25, 0, Cls::Bar, 3, I3, 0, "MACD", 1}});
            break;
        case 14:
            counted(2, 2, false);
            plain({{72, 0, Cls::Normal, 1, I1, 0, "MASS"}});
            break;
        case 15:
            counted(2, 2, true);
            plain({{26, 0, Cls::Normal, 1, I1, 0, "MTM"}, {82, 0, Cls::Normal, 1, I2, 0, "MTMMA"}});
            break;
        case 16:
            counted(2, 2, false);
            it.m_bFormatLargeUnit = true;
            add({32, 0, Cls::Normal, 1, I1, 0, "OBV"});
            break;
        case 17:
            counted(2, 2, true);
            plain({{53, 0, Cls::Normal, 1, I1, 0, "OSC"}, {54, 0, Cls::Normal, 1, I2, 0, "OSCMA"}});
            break;
        case 18:
            counted(2, 2, false);
            plain({{33, 0, Cls::Normal, 1, I1, 0, "PSY"}});
            break;
        case 19:
            counted(2, 2, true);
            plain({{36, 0, Cls::Normal, 1, I1, 0, "ROC"}, {37, 0, Cls::Normal, 1, I2, 0, "ROCMA"}});
            break;
        case 20:
            fixed({80, 50, 20});
            plain({{30, 0, Cls::Normal, 1, I1, 0, "RSI"}, {31, 0, Cls::Normal, 1, I2, 0, "RSI"}});
            break;
        case 21:
            counted(2, 2, false);
            // Both rows have type 77, so the second is registered under 100 to keep the keys
            // apart.
            plain({{77, 0, Cls::Circle, 4, I1, 0, "SAR"}, {77, 100, Cls::America, 6, nullptr, kDarkGrey, "USA", 0}});
            break;
        case 22:
            fixed({80, 50, 20});
            plain({{70, 0, Cls::Normal, 1, I1, 0, "K"}, {71, 0, Cls::Normal, 1, I2, 0, "D"}});
            break;
        case 23:
            counted(2, 2, false);
            it.m_bFormatLargeUnit = true;
            plain({{61, 0, Cls::Normal, 1, I1, 0, "TAPI"}, {62, 0, Cls::Normal, 1, I2, 0, "TAPIMA"}});
            break;
        case 24:
            counted(2, 2, false);
            plain({{65, 0, Cls::Normal, 1, I1, 0, "TRIX"}, {66, 0, Cls::Dot, 7, I2, 0, "TRMA"}});
            break;
        case 25:
            counted(2, 2, false);
            // Both lines carry the same caption; the second hides its name so that it is not shown
            // twice. Here the keys are 1 and 2, not the line types.
            plain({{79, 1, Cls::Tower, 5, nullptr, 0, "TWR"}, {78, 2, Cls::Normal, 1, I1, 0, "TWR", 0}});
            break;
        case 26:
            counted(2, 2, false);
            plain({{68, 0, Cls::Normal, 1, I1, 0, "VR"}, {69, 0, Cls::Normal, 1, I2, 0, "VRMA"}});
            break;
        case 27:
            fixed({20, 50, 80});
            // The one fixed scale in the catalogue that switches off the forward coordinate.
            it.m_bYForwardCoordinate = false;
            plain({{34, 0, Cls::Normal, 1, I1, 0, "W&R"}});
            break;
        case 28:
            counted(2, 2, false);
            it.m_bFormatLargeUnit = true;
            plain({{67, 0, Cls::Normal, 1, I1, 0, "WVAD"}});
            break;
        case 29: {
            counted(3, 2, true);
            it.CoordDrawType = 1;
            it.m_SubscribeIndexArray = {349, 373};
            texts();
            add({83, 0, Cls::Bar2, 3, I1, 0, "1日"});
            static const char* const kKeys[] = {"HQC_INDICA2", "HQC_INDICA3", "HQC_INDICA4", "HQC_INDICA5",
                                                "HQC_INDICA6"};
            if (cfg)
                for (std::size_t k = 0; k < cfg->ItemList.size(); ++k) {
                    const std::int32_t v = cfg->ItemList[k].Value;
                    // One line per configured value, with types counting up from 84. A fourth
                    // value would get type 87, which item 30 also uses; that does not clash, as
                    // each item has its own line manager.
                    const auto type = static_cast<std::uint32_t>(84 + k);
                    // There are five colour keys; from the sixth value on the key is null and the
                    // colour falls back to 0.
                    TIndexKLine* line = add({type, 0, Cls::Normal, 1, k < 5 ? kKeys[k] : nullptr, 0, ""}, true);
                    // The value is part of the name, so its parameter is kept out of the title: a
                    // first value of 5 gives type 84 and the name "5日均值".
                    line->Name = std::to_string(v) + "日均值";
                    line->m_lstParams.push_back({"", type, v, false});
                }
            break;
        }
        case 30:
            axis(0, 0, 2, G::eFixCount);
            it.m_bFormatLargeUnit = true;
            it.m_SubscribeIndexArray = {359, 360, 361, 362, 379, 380, 381, 382};
            texts();
            add({87, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_UP1", 0, "超级资金"});
            add({88, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_UP4", 0, "大户资金"});
            add({89, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_SAME1", 0, "中户资金"});
            add({90, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_DOWN2", 0, "散户资金"});
            break;
        case 31:
            counted(2, 1, false);
            it.m_SubscribeIndexArray = {205};
            texts();
            add({91, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_SAME1", 0, "市盈率（TTM）"});
            break;
        case 32:
            counted(2, 1, false);
            it.m_SubscribeIndexArray = {181, 182};
            texts();
            add({92, 0, Cls::Normal, 1, "HQC_MINUTEINDEX_SAME1", 0, "市净率"});
            break;
        case 33:
            counted(2, 1, false);
            it.m_refLine = {374, 375, 376, 377, 378};
            it.m_SubscribeIndexArray = {374, 375, 376, 377, 378};
            texts();
            add({94, 7, Cls::Candle, 9, I1, 0, "趋势"});
            break;
        case 35:
            counted(2, 1, false);
            break;
        case 37:
            counted(2, 1, true);
            it.m_SubscribeIndexArray = {349, 373};
            texts();
            add({138, 0, Cls::Bar, 3, I1, 0, "", 1});
            break;
        case 38:
            // This item is registered without lines; it gets its axis, two pixel-like offsets and
            // its texts.
            counted(2, 1, false);
            it.HighestTopOffest = 16;
            it.LowestBottomOffest = 6;
            texts();
            break;
        case 39: {
            counted(2, 2, true);
            it.m_SubscribeIndexArray = {488, 489, 490};
            texts();
            add({139, 0, Cls::Normal, 1, I1, 0, "A", 1});
            TIndexKLine* b = add({140, 0, Cls::Normal, 1, I2, 0, "B", 1});
            // These values belong to the second line, not to the first as the configured ones do.
            fixedParams(b, {std::int32_t(10), std::int32_t(30), std::int32_t(10), std::int32_t(20), std::int32_t(20)});
            // The cast is valid because Cls::Signal creates a TIndexBSLine; a row with another
            // class would make it undefined behaviour. The two indexes added next are the types of
            // the lines registered just above.
            auto* c = static_cast<TIndexBSLine*>(add({141, 0, Cls::Signal, 10, nullptr, 0, "C", 1}));
            c->AddIndex(139);
            c->AddIndex(140);
            break;
        }
        case 40: {
            counted(2, 2, true);
            it.CoordDrawType = 1;
            texts();
            TIndexKLine* a = add({156, 0, Cls::Normal, 1, I1, 0, ""});
            // Fixed values on the first line, stored as doubles; the two warning lines get no
            // parameters and hide their names.
            fixedParams(a, {85.0, 75.0});
            add({157, 0, Cls::Normal, 1, "HQC_PRICEDOWN", 0, "上预警线", 0});
            add({158, 0, Cls::Normal, 1, "HQC_PRICEUP", 0, "下预警线", 0});
            break;
        }
        case 41:
            counted(0, 2, true);
            texts();
            // Of the two bars, the first carries the list of market-wide items and the second
            // leaves its own empty, although both name the same security.
            add({146, 0, Cls::Bar2, 3, "HQC_PRICEUP", 0, "涨停个股数", -1, "881001.ZL", kBreadthItems});
            add({147, 0, Cls::Bar2, 3, "HQC_PRICEDOWN", 0, "跌停个股数", -1, "881001.ZL"});
            break;
        case 42:
            fixed({0, 50, 100});
            it.m_bUseRefLine = true;
            it.CoordDrawType = 1;
            texts();
            add({148, 0, Cls::Normal, 1, I1, 0, "", -1, "881001.ZL", kBreadthItems});
            break;
        case 43: {
            counted(2, 2, true);
            texts();
            add({142, 0, Cls::Normal, 1, I1, 0, "基差", 1, "IFJC1.ZL", {1, 2, 3, 473}});
            add({143, 0, Cls::Normal, 1, "HQC_INDICA3", 0, "上通道", 1, "IFJC1.ZL"});
            TIndexKLine* low = add({144, 0, Cls::Normal, 1, "HQC_ATTACHK_LINE3", 0, "下通道", 1, "IFJC1.ZL"});
            fixedParams(low, {1.4, 0.4, 30.0, 30.0, 30.0, 240.0});
            // Type 141 as in item 39, but registered under 145, so a lookup by key in this item
            // has to use 145. Its single index is the type of the first line.
            auto* bs = static_cast<TIndexBSLine*>(
                add({141, 145, Cls::Signal, 10, nullptr, 0, "BS", 0, "IFJC1.ZL", {488, 489, 490}}));
            bs->AddIndex(142);
            break;
        }
        case 44:
            // Same graduation type as the fixed lambda gives, but with a coordinate percentage of
            // 2 where that sets 0.
            axis(2, 2, 2, G::eFixGraduation);
            it.m_refLine = {-10, 0, 10};
            it.m_bUseRefLine = true;
            it.CoordDrawType = 1;
            it.m_bShowZeroRefLine = true;
            texts();
            add({149, 0, Cls::Bar2, 3, "HQC_PRICEUP", 0, "第28位涨幅", -1, "881001.ZL", kBreadthItems});
            add({150, 0, Cls::Bar2, 3, "HQC_PRICEDOWN", 0, "第28位跌幅", -1, "881001.ZL"});
            break;
        default:
            // Leaving here destroys the unfinished item, and nothing is registered.
            return;
    }
    // Done last, so the map holds only completely configured items. Building an id again would
    // replace its item and destroy the old one, leaving earlier pointers from GetIndexItem
    // dangling.
    m_lstItems[CardinalToStr(static_cast<std::uint32_t>(id))] = std::move(item);
}

}  // namespace widgets
