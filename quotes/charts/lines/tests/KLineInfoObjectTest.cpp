// The K-line's data window on a page the real page frame builds from a layout:
// placed on top of the chart's container, filled by the price pane for the
// bar under the cursor (or the newest bar) in the market's real column
// formats and colours, and painted into the window surface.

#include "core/rtti/PublishedClass.h"
#include "quotedata/QuoteDataHost.h"
#include "quotedata/uZrHQFormatUtils.h"
#include "quotes/charts/ChartsStartup.h"
#include "quotes/charts/lines/IndexTabContainer.h"
#include "quotes/charts/lines/KLineInfoObject.h"
#include "quotes/charts/tests/KLineTestKit.h"
#include "testkit/Paths.h"
#include "widgets/chart/ChartClasses.h"
#include "widgets/frame/WidgetsStartup.h"
#include "widgets/layout/LayoutLoader.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quotes::charts::lines {
namespace {

// A chart with its data window on top.
constexpr const char* kLayout = R"(<Root><Layout name="Std">
  <Group name="A.SH" defaultpage="2"><PAGE ID="2" type="ptKLine" Align="alClient">
    <KLINECONTAINER ID="100" Align="alClient" Visible="True">
      <KLINEINFO ID="105" Align="alTop" Height="20" Visible="True"/>
      <KLINE ID="101" Align="alClient" Visible="True" InitHeight="300" ShowGraduation="True"/>
      <KLINEINDEX ID="102" Align="alClient" Visible="True" InitHeight="100" IndexType="1"/>
    </KLINECONTAINER>
  </PAGE></Group>
</Layout></Root>)";

// Shares quote against the previous close; futures against the previous
// settlement, and their market has no volume column and a broken amount one.
constexpr const char* kFormats = R"(<formats>
  <group name="A.SH">
    <column name="NewPrice" format="0.00" compareto="PrevClose" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="Change" format="[ROUNDUNITPLUS:2:1]" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="MinuteChangeRange" format="0.00" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="MinuteFluctuation" format="0.00"/>
    <column name="KLineVolume" format="[ROUNDUNITC:2]"/>
    <column name="Amount" format="[ROUNDUNITC:2]"/>
  </group>
  <group name="F.CF">
    <column name="NewPrice" format="0.0" compareto="PrevSettle" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="MinuteChangeRange" format="0.00" gtcolor="PRICEUP" ltcolor="PRICEDOWN" eqcolor="PRICESAME"/>
    <column name="Amount" format="[ROUNDUNITC:x]"/>
  </group>
</formats>)";

void RegisterOnce() {
    static const bool once = [] {
        registerStartupWidgets();
        registerStartupChartWidgets();
        registerStartupCharts();
        registerStartupChartsLines();
        return true;
    }();
    (void)once;
}

struct SchemeColors : quotedata::IQuoteColorManager {
    explicit SchemeColors(widgets::TColorMgrEx& s) : scheme(s) {}
    std::uint32_t GetColor(const std::string& key) override { return scheme.GetColor(key); }
    widgets::TColorMgrEx& scheme;
};

struct Security : TZrRefCounted, IZrSecurity {
    Security(std::string c, std::string n) : code(std::move(c)), name(std::move(n)) {}
    std::string GetZelmCode() override { return code + ".SH"; }
    std::string GetStockCode() override { return code; }
    std::string GetStockName() override { return name; }
    std::string GetStockType() override { return "A"; }
    std::string code, name;
};

// The page frame's securities: only the share is known.
struct Frame : widgets::TGraphicsFrameEx {
    ZrPtr<IZrSecurity> GetSecurityByCode(const std::string& code) const override {
        return code == "600000.SH" ? ZrPtr<IZrSecurity>(zrMake<Security>("600000", "浦发银行")) : nullptr;
    }
};

using InfoSource = kit::InfoWindowSource;

struct Page {
    explicit Page(const std::string& AFormats = kFormats) {
        RegisterOnce();
        dir.write("sys/MAParam.xml", kit::kMAParam);
        dir.write("etc/FormatColumns.xml", AFormats);
        formats = std::make_unique<quotedata::TZrHQFormatManager>(dir.path() / "etc/FormatColumns.xml", &colors,
                                                                  nullptr, nullptr, nullptr);
        loader.LoadConfigText(kLayout);
        frame = std::make_unique<Frame>();
        frame->m_colorMgr = &scheme;
        frame->m_oFormatManager = formats.get();
        frame->FSysConfigPath = (dir.path() / "sys").string();
        frame->SetFrameConfigPath((dir.path() / "user").string());
        frame->FInfo = {"Std", "V", "P", "F", "g1"};
        frame->m_LayoutLoader = &loader;
        frame->SecurityInfo = [](const std::string& code) {
            return std::optional<widgets::TFrameSecurityInfo>(
                widgets::TFrameSecurityInfo{code.ends_with(".CF") ? "F.CF" : "A.SH", "A", "SHA"});
        };
        frame->NetAdapterFactory = [] { return std::make_unique<kit::KLineAdapter>(); };
        frame->AttachHost(&host);
        frame->SetCode("600000.SH");
        frame->WMSize();
        box = dynamic_cast<TGPKLineContainer*>(frame->GetGraphicsByID(100));
        price = dynamic_cast<TGPKLine*>(frame->GetGraphicsByID(101));
        info = dynamic_cast<TGPKLineInfoObject*>(frame->GetGraphicsByID(105));
        if (!box || !price || !info)
            throw std::logic_error("the layout made no chart with a data window");
    }
    ~Page() { frame->RemoveAllGraphics(); }
    void Load() {
        src.Make();
        box->SetSource(&src);
        price->OnEndChangeCode();
        price->OnDataUpdate(false);
    }
    gfx::Color Scheme(const char* key) { return scheme.GetColor(key); }
    // The frame point of a visible bar, halfway up the price pane.
    gfx::Point AtBar(int d) const {
        const gfx::Rect rc = price->GetControlRect();
        return price->ClientPoint2WindowPoint(
            {price->KLineData()[static_cast<std::size_t>(d)].XPos, (rc.bottom - rc.top) / 2});
    }
    const TInfoPiece* Piece(const std::string& name) const {
        for (const TInfoPiece& p : info->Pieces())
            if (p.Name == name)
                return &p;
        return nullptr;
    }
    gfx::Color ColorOf(const TInfoPiece& p) { return p.ColorKey.empty() ? p.Color : Scheme(p.ColorKey.c_str()); }

    testkit::TempDir dir;
    widgets::TColorMgrEx scheme;
    SchemeColors colors{scheme};
    std::unique_ptr<quotedata::TZrHQFormatManager> formats;
    widgets::test::TestHost host{1000, 600, false};
    widgets::TzrLayoutLoaderNewArt loader;
    std::unique_ptr<Frame> frame;
    InfoSource src;
    TGPKLineContainer* box = nullptr;
    TGPKLine* price = nullptr;
    TGPKLineInfoObject* info = nullptr;
};

TEST(KLineInfoObject, TheLayoutPutsItOverTheChartAndTheCursorFillsIt) {
    Page t;
    EXPECT_EQ(t.info->GetWidgetType(), 10004);
    const gfx::Rect rc = t.info->GetControlRect(), boxRc = t.box->GetControlRect();
    EXPECT_EQ(rc.top, boxRc.top);
    EXPECT_EQ(rc.bottom - rc.top, 20);
    EXPECT_EQ(t.price->GetControlRect().top, rc.bottom);
    EXPECT_TRUE(t.info->Pieces().empty());

    // With the data the newest bar shows, each value in its column's format
    // and coloured against the previous close.
    t.Load();
    struct Want {
        const char* name;
        const char* value;
        const char* color;
    };
    const std::string date = std::to_string(t.src.dates.back());
    const std::vector<Want> want = {
        {"日期", date.c_str(), "HQC_TEXT"},
        {"收盘价标题", "收", "HQC_CAPTIONGRADIENT2"},
        {"收盘价值", "10.25", "HQC_PRICEUP"},
        {"涨跌和涨跌幅标题", "幅", "HQC_CAPTIONGRADIENT2"},
        {"涨跌和涨跌幅的值", "2.50%(+0.25)", "HQC_PRICEUP"},
        {"开盘价的标题", "开", "HQC_TEXT"},
        {"开盘价的值", "10.00", "HQC_PRICESAME"},
        {"最高价的标题", "高", "HQC_TEXT"},
        {"最高价的值", "10.50", "HQC_PRICEUP"},
        {"最低价的标题", "低", "HQC_TEXT"},
        {"最低价的值", "9.80", "HQC_PRICEDOWN"},
        {"均价的标题", "均", "HQC_TEXT"},
        {"均价的值", "10.15", "HQC_PRICEUP"},
        {"成交量的标题", "量", "HQC_TEXT"},
        {"成交量的值", "12.35万", "HQC_TEXT"},
        {"换手率的标题", "换", "HQC_TEXT"},
        {"换手率的值", "1.23%", "HQC_TEXT"},
        {"振幅的标题", "振", "HQC_TEXT"},
        {"振幅的值", "7.00%", "HQC_TEXT"},
        {"成交额的标题", "额", "HQC_TEXT"},
        {"成交额的值", "126.54万", "HQC_TEXT"},
    };
    ASSERT_EQ(t.info->Pieces().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const TInfoPiece& p = t.info->Pieces()[i];
        EXPECT_EQ(p.Name, want[i].name) << i;
        EXPECT_EQ(p.Value, want[i].value) << want[i].name;
        EXPECT_EQ(t.ColorOf(p), t.Scheme(want[i].color)) << want[i].name;
    }

    // The cursor over a bar shows that bar; leaving the bars, the newest.
    const int start = t.price->GetVCKLine().StartCycle();
    gfx::Point at = t.AtBar(10);
    t.price->OnMouseMove(0, at);
    ASSERT_NE(t.Piece("日期"), nullptr);
    EXPECT_EQ(t.Piece("日期")->Value, std::to_string(t.src.dates[static_cast<std::size_t>(start + 10)]));
    gfx::Point below{at.x, t.box->GetControlRect().bottom + 50};
    t.price->OnMouseMove(0, below);
    EXPECT_EQ(t.Piece("日期")->Value, date);
}

TEST(KLineInfoObject, TheItemsFollowTheAttributeByName) {
    Page t;
    t.Load();
    core::rtti::TPublishedRegistry& reg = core::rtti::PublishedClasses();
    struct Case {
        const char* config;
        const char* stored;
        std::size_t pieces;
    };
    // "all" is the eleven defaults (the date and ten labelled values);
    // "null" is nothing, and "ALL" a list in which no key occurs.
    for (const Case& c : {Case{"all", "date,close,change,open,high,low,average,fluc,volume,changehand,amount", 21},
                          Case{"null", "", 0}, Case{"ALL", "ALL", 0}, Case{"changehand", "changehand", 4}}) {
        ASSERT_TRUE(reg.SetProp(*t.info, "ShowItemConfig", std::string(c.config))) << c.config;
        EXPECT_EQ(std::get<std::string>(reg.GetProp(*t.info, "ShowItemConfig").value()), c.stored);
        t.price->UpdateInfoText(-1, false);
        EXPECT_EQ(t.info->Pieces().size(), c.pieces) << c.config;
    }
    // The title is the frame's security; a code the frame does not know has none.
    reg.SetProp(*t.info, "ShowItemConfig", std::string("zelmcode,close"));
    t.price->UpdateInfoText(-1, false);
    ASSERT_EQ(t.info->Pieces().size(), 3u);
    EXPECT_EQ(t.info->Pieces()[0].Value, "600000[浦发银行] ");
    t.src.code = "600001.SH";
    t.price->UpdateInfoText(-1, false);
    ASSERT_EQ(t.info->Pieces().size(), 2u);
    EXPECT_EQ(t.info->Pieces()[0].Name, "收盘价标题");
}

TEST(KLineInfoObject, FuturesCompareWithTheSettlementOnDaysAndTheCloseOnMinutes) {
    Page t;
    t.src.code = "IF2401.CF";
    t.Load();
    t.info->SetShowItemConfig("date,close,volume,amount");
    // The close 10.25 lies below the previous settlement 10.4 and above the
    // previous close 10.
    t.price->UpdateInfoText(-1, false);
    ASSERT_NE(t.Piece("收盘价值"), nullptr);
    EXPECT_EQ(t.Piece("收盘价值")->Value, "10.3");
    EXPECT_EQ(t.ColorOf(*t.Piece("收盘价值")), t.Scheme("HQC_PRICEDOWN"));
    // No volume column, or a malformed amount one: the plain number, in the
    // text colour.
    EXPECT_EQ(t.Piece("成交量的值")->Value, "123456.00");
    EXPECT_EQ(t.ColorOf(*t.Piece("成交量的值")), t.Scheme("HQC_TEXT"));
    EXPECT_EQ(t.Piece("成交额的值")->Value, "1265424.00");

    // On minutes the bar's time follows its date.
    t.src.times.back() = 103000;
    t.price->SetShowMinuteCycle(true);
    t.price->SetCycleTypeNoRequest(1124);
    t.price->OnDataUpdate(false);
    t.price->UpdateInfoText(-1, false);
    ASSERT_NE(t.Piece("时间"), nullptr);
    EXPECT_EQ(t.Piece("时间")->Value, "10:30");
    EXPECT_EQ(t.ColorOf(*t.Piece("收盘价值")), t.Scheme("HQC_PRICEUP"));
}

TEST(KLineInfoObject, ABarStillWithoutItsTurnoverKeepsTheOldPiecesAndACodeChangeClearsThem) {
    Page t;
    t.Load();
    t.info->SetShowItemConfig("date");
    t.price->UpdateInfoText(5, false);
    const std::string shown = std::to_string(t.src.dates[5]);
    ASSERT_EQ(t.info->Pieces().size(), 1u);
    EXPECT_EQ(t.info->Pieces()[0].Value, shown);
    t.src.data[104].pop_back();
    t.price->UpdateInfoText(-1, false);
    ASSERT_EQ(t.info->Pieces().size(), 1u);
    EXPECT_EQ(t.info->Pieces()[0].Value, shown);

    t.info->OnChangeCode();
    EXPECT_TRUE(t.info->Pieces().empty());
}

// The installation's own column formats: volumes in units of ten thousand,
// ratios (which the data object holds as fractions) as percentages, changes
// in the rise, fall and equal colours.
TEST(KLineInfoObject, TheShippedFormatsShowUnitsPercentagesAndColours) {
    std::ifstream in(testkit::sourceDir() / "etc/HQ/FormatColumns.xml");
    ASSERT_TRUE(in) << "no shipped column formats";
    Page t(std::string(std::istreambuf_iterator<char>(in), {}));
    t.src.Make();
    auto& d = t.src.data;
    d[133].back() = 0.025;
    d[103].back() = 0.07;
    d[104].back() = 0.0123;
    d[105].assign(d[kItemClose].size(), 1234567);
    d[106].assign(d[kItemClose].size(), -3000);
    t.box->SetSource(&t.src);
    t.price->OnEndChangeCode();
    t.info->SetShowItemConfig("close,change,volume,position,positioninc,changehand,fluc,amount");
    t.price->UpdateInfoText(-1, false);
    struct Want {
        const char* name;
        const char* value;
        const char* color;
    };
    for (const Want& w :
         {Want{"收盘价值", "10.25", "HQC_PRICEUP"}, Want{"涨跌和涨跌幅的值", "2.50%(+0.25)", "HQC_PRICEUP"},
          Want{"成交量的值", "12.35万", "HQC_TEXT"}, Want{"持仓量", "123.46万", "HQC_TEXT"},
          Want{"增仓量", "-3000", "HQC_PRICEDOWN"}, Want{"换手率的值", "1.23%", "HQC_TEXT"},
          Want{"振幅的值", "7.00%", "HQC_TEXT"}, Want{"成交额的值", "126.54万", "HQC_TEXT"}}) {
        // The position's label and value share a name: the value is the last.
        const TInfoPiece* p = nullptr;
        for (const TInfoPiece& q : t.info->Pieces())
            if (q.Name == w.name)
                p = &q;
        ASSERT_NE(p, nullptr) << w.name;
        EXPECT_EQ(p->Value, w.value) << w.name;
        EXPECT_EQ(t.ColorOf(*p), t.Scheme(w.color)) << w.name;
    }
    // No change of the open interest: "0" in the equal colour.
    d[106].back() = 0;
    t.price->UpdateInfoText(-1, false);
    ASSERT_NE(t.Piece("增仓量"), nullptr);
    EXPECT_EQ(t.Piece("增仓量")->Value, "0");
    EXPECT_EQ(t.ColorOf(*t.Piece("增仓量")), t.Scheme("HQC_PRICESAME"));
}

// The strip over the chart: filled, with the close in the rise colour; the
// picture goes to the build folder.
TEST(KLineInfoObject, TheStripIsPaintedOverTheChart) {
    Page t;
    t.Load();
    t.frame->InvalidateRect(t.frame->ClientRect(), true);
    t.frame->UpdateWindow();
    gfx::Bitmap& surface = *t.host.Surface();
    const gfx::Rect rc = t.info->GetControlRect();
    EXPECT_EQ(surface.pixel(rc.right - 5, rc.top + 10), t.Scheme("HQC_SHRINKARROW_COLOR"));
    int rise = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            rise += surface.pixel(x, y) == t.Scheme("HQC_PRICEUP") ? 1 : 0;
    EXPECT_GT(rise, 10);

    QImage out(surface.width(), surface.height(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const gfx::Color c = surface.pixel(x, y);
            out.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    const std::filesystem::path file = testkit::binDir().parent_path() / "charts_kline_data_window.png";
    EXPECT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
}

}  // namespace
}  // namespace quotes::charts::lines
