// The composite ranking on a real page frame: where the nine lists go, which
// answer list each shows, rows and colours from a top-8 answer, the refresh
// timer, the menu commands, and a picture.

#include "quotedata/uZrHQQuoteTop8Data.h"
#include "quotes/reports/UGPTop8Container.h"
#include "quotes/reports/tests/BoardKit.h"
#include "testkit/Paths.h"
#include "widgets/report/UGPReport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <tuple>

namespace quotes::reports::test {
namespace {

constexpr const char* kTop8Reports = R"(<reports><report name="综合排名"/></reports>)";

struct Ranking {
    explicit Ranking(int width, int height = 640) : host(width, height, false) {
        registerStartupWidgets();
        registerStartupQuoteReports();
        q.dir.write("sa/ReportFile.XML", R"(<map><group name="Top8.xml"><r name="SECTOR_0"/></group></map>)");
        q.dir.write("sa/Top8.xml", kTop8Reports);
        q.dir.write("sa/FieldCollection.XML", "<fields/>");
        for (int i = 0; i < 20; ++i) {
            const std::string code = std::to_string(600000 + i) + ".SH";
            codes.push_back(code);
            q.AddSecurity(code, "股票" + std::to_string(i));
        }
        sector = ZrPtr<fakes::Sector>(new fakes::Sector("全部A股", codes));
        frame.m_colorMgr = &scheme;
        frame.FSectorAnalysisPath = (q.dir / "sa").string() + "/";
        frame.ReportLoaderFactory = [this] {
            return std::make_unique<quotedata::reports::TzrLoadReport>(tables, nullptr);
        };
        frame.SectorByName = [this](const std::string& n) -> ZrPtr<IZrSector> {
            if (n == "我的自选股")
                return ZrPtr<IZrSector>(mine);
            return n == "全部A股" ? ZrPtr<IZrSector>(sector) : nullptr;
        };
        mine = ZrPtr<fakes::Sector>(new fakes::Sector("我的自选股", {}));
        root = ZrPtr<fakes::Sector>(new fakes::Sector("自选股"));
        root->add(mine);
        frame.UserSectorRoot = [this] { return ZrPtr<IZrSector>(root); };
        frame.AttachHost(&host);
        page->SetID(1);
        page->SetAlign(::widgets::TAlign::alClient);
        page->SetVisible(true);
        top8->SetID(2);
        top8->SetAlign(::widgets::TAlign::alClient);
        top8->SetVisible(true);
        top8->SetServices(&q.services);
        page->AddChild(top8, false);
        frame.AddGraphics(page);
        frame.SetCurPage(page);
        frame.WMSize();
        top8->OnInitialize();
        top8->OnFirstShow();
        top8->SetSector("全部A股");
    }
    // Nine lists; list k holds k + 3 items, the sixth only five. Values
    // alternate above and below the previous close of 10.
    void Answer() {
        hqcalc::TSectorChartData data;
        for (int k = 0; k < 9; ++k) {
            hqcalc::TSectorChartItem list;
            list.indIndex = k;
            const int n = k == 5 ? 5 : 8;
            for (int r = 0; r < n; ++r)
                list.Items.push_back({codes[(k + r) % 20], r % 2 ? 9.5 : 10.5, 10, 5.0 - r});
            data.push_back(list);
        }
        top8->Holder().FillData(data);
    }
    std::string Cell(int list, int row, int col) {
        ::widgets::PGridItem item = top8->Lists()[list]->Grid()->GetItem(row, col);
        return item ? item->strText : "<none>";
    }

    QuoteLayer q;
    std::shared_ptr<quotedata::reports::TzrReportTables> tables =
        std::make_shared<quotedata::reports::TzrReportTables>();
    std::vector<std::string> codes;
    ZrPtr<fakes::Sector> sector, mine, root;
    ::widgets::TColorMgrEx scheme;
    BoardHost host;
    BoardFrame frame;
    ::widgets::TGPPage* page = new ::widgets::TGPPage;
    TGPTop8Container* top8 = new TGPTop8Container;
};

TEST(Top8Holder, KeepsTheLastAnswerAndChecksEveryIndex) {
    ZrPtr<quotedata::TZrHQQuoteTop8DataImpl> holder = zrMake<quotedata::TZrHQQuoteTop8DataImpl>();
    int events = 0;
    holder->OnTop8DataUpdate = [&] { ++events; };
    quotedata::TTop8Value v = 7.0;
    EXPECT_EQ(holder->GetListCount(), 0);
    EXPECT_FALSE(holder->GetIndexValue(0, 0, v, quotedata::kTop8NewPrice));
    holder->FillData({{3, {{"600000.SH", 10.5, 10, 5}, {std::string(40, 'Z'), 1, 2, 3}}}});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(holder->GetListCount(), 1);
    EXPECT_EQ(holder->GetCount(0), 2);
    EXPECT_EQ(holder->GetCount(1), 0);
    EXPECT_EQ(holder->GetCount(-1), 0);
    struct Case {
        int list, item, field;
        quotedata::TTop8Value expected;
    } cases[] = {
        {0, 0, 1000, 10.5},
        {0, 0, 1001, 10.0},
        {0, 0, 1002, 5.0},
        {0, 0, 1003, std::string("600000.SH")},
        {0, 1, 1003, std::string(30, 'Z')},  // a code field holds 30 characters
    };
    for (const Case& c : cases) {
        quotedata::TTop8Value got;
        EXPECT_TRUE(holder->GetIndexValue(c.list, c.item, got, c.field));
        EXPECT_EQ(got, c.expected) << c.field;
    }
    // Outside the answer or an unknown field: no value, the out value untouched.
    for (auto [list, item, field] : {std::tuple{0, 2, 1000}, {1, 0, 1000}, {0, -1, 1000}, {0, 0, 999}}) {
        quotedata::TTop8Value got = 7.0;
        EXPECT_FALSE(holder->GetIndexValue(list, item, got, field));
        EXPECT_EQ(got, quotedata::TTop8Value(7.0));
    }
}

TEST(Top8Container, CellsAreAThirdOfTheWidthAtLeast280AndTheLastRowReachesTheBottom) {
    for (const auto& [width, cell] : {std::pair{600, 280}, std::pair{1200, 400}}) {
        Ranking r(width);
        ASSERT_TRUE(r.top8->ShowData());
        ASSERT_EQ(r.top8->Lists().size(), 9u);
        for (int k = 0; k < 9; ++k) {
            const gfx::Rect rc = r.top8->Lists()[k]->GetControlRect();
            EXPECT_EQ(rc.left, (k % 3) * cell) << width << " list " << k;
            EXPECT_EQ(rc.width(), cell);
            EXPECT_EQ(rc.top, (k / 3) * 205);
            EXPECT_EQ(rc.bottom, k / 3 == 2 ? 640 : rc.top + 205);
        }
        // Columns share the cell less 5 pixels.
        int sum = 0;
        auto* grid = r.top8->Lists()[0]->Grid();
        for (int c = 0; c < grid->ColumnCount(); ++c)
            sum += grid->GetColByID(c)->nWidth;
        EXPECT_NEAR(sum, cell - 5, 2);
    }
}

TEST(Top8Container, ListsShowTheirAnswerListsAndShortListsLeaveRowsEmpty) {
    Ranking r(900);
    std::vector<std::string> maps, titles;
    for (TGPTop8Report* list : r.top8->Lists()) {
        maps.push_back(list->ReportInfo()->MapName);
        titles.push_back(list->ReportInfo()->Caption);
    }
    EXPECT_EQ(maps, (std::vector<std::string>{"0", "2", "4", "1", "3", "5", "6", "8", "7"}));
    EXPECT_EQ(titles[5], "成交金额排名");
    EXPECT_EQ(r.top8->Lists()[5]->Caption(), "资金流向排名");

    r.Answer();
    // List index 2 (second widget): codes from 2 on.
    EXPECT_EQ(r.Cell(1, 0, 0), "1");
    EXPECT_EQ(r.Cell(1, 0, 1), "600002");
    EXPECT_EQ(r.Cell(1, 0, 2), "股票2");
    EXPECT_EQ(r.Cell(1, 0, 3), "10.50");
    EXPECT_EQ(r.Cell(1, 0, 4), "5.00");
    auto* grid = r.top8->Lists()[1]->Grid();
    EXPECT_EQ(grid->GetItem(0, 3)->crText, 0x0000FFu);  // above the previous close
    EXPECT_EQ(grid->GetItem(1, 3)->crText, 0x00FF00u);
    // A value format the market lacks shows "-".
    EXPECT_EQ(r.Cell(2, 0, 4), "-");
    // The amount list (index 5, sixth widget) has five rows of eight.
    auto* amount = r.top8->Lists()[5]->Grid();
    ASSERT_EQ(amount->Count(), 8);
    EXPECT_EQ(r.Cell(5, 4, 1), "600009");
    EXPECT_EQ(r.Cell(5, 5, 1), "");
    EXPECT_EQ(r.Cell(5, 7, 1), "");
}

TEST(Top8Container, RefreshesEvery8000MsOnlyWhileVisible) {
    Ranking r(900);
    EXPECT_TRUE(r.top8->RefreshTimer().Enabled());
    EXPECT_EQ(r.top8->RefreshTimer().Interval(), 8000u);
    EXPECT_EQ(r.top8->Holder().GetSectorName(), "全部A股");  // asked at once
    r.top8->Holder().SetSectorName("");
    r.host.timers.clear();
    r.top8->RefreshTimer().SetEnabled(false);
    r.top8->RefreshTimer().SetEnabled(true);
    ASSERT_EQ(r.host.timers.size(), 1u);
    r.frame.WMTimer(r.host.timers.begin()->first);
    EXPECT_EQ(r.top8->Holder().GetSectorName(), "全部A股");  // asked again

    r.top8->SetVisible(false);
    r.top8->OnChangeVisible(false);
    EXPECT_FALSE(r.top8->RefreshTimer().Enabled());
    EXPECT_TRUE(r.host.timers.empty());
    r.top8->SetVisible(true);
    r.top8->OnChangeVisible(false);
    EXPECT_TRUE(r.top8->RefreshTimer().Running());

    // The same sector in a code record asks nothing; an unknown one becomes "全部A股".
    r.top8->Holder().SetSectorName("");
    quotedata::CodeData code{};
    code.Clear();
    code.t = 2;
    code.SetSectorName("全部A股");
    r.top8->SetCode(code, false);
    EXPECT_EQ(r.top8->Holder().GetSectorName(), "");
    code.SetSectorName("不存在");
    r.top8->SetCode(code, false);
    EXPECT_EQ(r.top8->CurrentSector(), "全部A股");
}

TEST(Top8Container, FittingColumnsWithoutWidthKeepsThem) {
    Ranking r(900);
    auto* list = r.top8->Lists()[0];
    for (int c = 0; c < list->Grid()->ColumnCount(); ++c)
        list->Grid()->GetColByID(c)->nWidth = 0;
    list->FitColumns(300);
    for (int c = 0; c < list->Grid()->ColumnCount(); ++c)
        EXPECT_EQ(list->Grid()->GetColByID(c)->nWidth, 0);
}

TEST(Top8Container, MenuCommandsNeedASelectedCode) {
    Ranking r(900);
    r.Answer();
    r.top8->OnMenuItemClick(5, "我的自选股");  // nothing selected: nothing runs
    r.top8->Lists()[0]->Grid()->SetCurSel(1);
    EXPECT_EQ(r.top8->Lists()[0]->ZelmCode(), r.codes[1]);
    r.top8->SelectCurrentCode();
    EXPECT_EQ(r.page->CurrentCode(), r.codes[1]);

    // The menu: the user's sectors to add to; removal only inside a user sector.
    std::vector<::widgets::TMenuItem> menu = r.top8->PopupMenuItems();
    ASSERT_EQ(menu.size(), 7u);
    ASSERT_EQ(menu[0].Items.size(), 1u);
    EXPECT_EQ(menu[0].Items[0].Caption, "我的自选股");
    EXPECT_FALSE(menu[1].Enabled);
    EXPECT_EQ(menu[5].Caption, "深度资料");
    r.top8->RunMenuCommand(menu[0].Items[0].Command);
    EXPECT_TRUE(r.mine->Contains(r.codes[1], false));
    // "深度资料": the deep information of the chosen row, through F9.
    std::vector<std::uint32_t> ran;
    std::string current;
    r.frame.AppCommand = [&](std::uint32_t AId) {
        ran.push_back(AId);
        return true;
    };
    r.frame.OnContextCurrentCode = [&](const std::string& ACode) { current = ACode; };
    r.top8->RunMenuCommand(menu[5].Command);
    EXPECT_EQ(ran, std::vector<std::uint32_t>{1400});
    EXPECT_EQ(current, r.codes[1]);
    r.top8->SetSector("我的自选股");
    EXPECT_TRUE(r.top8->PopupMenuItems()[1].Enabled);
    r.Answer();
    r.top8->Lists()[0]->Grid()->SetCurSel(1);
    r.top8->RunMenuCommand(600);
    EXPECT_FALSE(r.mine->Contains(r.codes[1], false));
}

// The middle of a row of a list, in frame coordinates: the grid starts one
// pixel in and 22 below the list's top, rows are 22 high; x falls in the code.
gfx::Point RowPoint(TGPTop8Report& list, int row) {
    const gfx::Rect rc = list.GetControlRect();
    return {rc.left + 40, rc.top + 22 + 22 * row + 11};
}

TEST(Top8Container, ClicksSelectTheRowUnderThePointerAndTheMenuActsOnIt) {
    Ranking r(900);
    r.Answer();
    // A row selected earlier in the first list is dropped by any press.
    r.top8->Lists()[0]->Grid()->SetCurSel(3);
    // The fifth list shows answer list 3: row 2 is codes[3 + 2].
    const gfx::Point p = RowPoint(*r.top8->Lists()[4], 2);
    r.frame.WMLButtonDown(0, p);
    r.frame.WMLButtonUp(0, p);
    EXPECT_EQ(r.page->CurrentCode(), r.codes[5]);
    EXPECT_EQ(r.top8->Lists()[0]->ZelmCode(), "");
    EXPECT_EQ(r.top8->Lists()[4]->ZelmCode(), r.codes[5]);

    // A double click there asks the frame for the intraday page once (with
    // the page's code taken away, handling the message loads no layout).
    r.frame.Messages().pump();
    r.frame.WMLButtonDblClk(0, p);
    const std::string clicked = r.page->CurrentCode();
    r.page->SetCurrentCode("");
    EXPECT_EQ(r.frame.Messages().pump(), 1u);
    r.page->SetCurrentCode(clicked);

    // A right press on the eighth list (answer list 8, row 0: codes[8])
    // selects that row first; the menu's "add" then takes it, not the row of
    // the fifth list.
    r.host.menuChoice = 500;
    const gfx::Point q = RowPoint(*r.top8->Lists()[7], 0);
    r.frame.WMRButtonDown(0, q);
    r.frame.WMRButtonUp(0, q);
    ASSERT_EQ(r.host.menus.size(), 1u);
    EXPECT_EQ(r.page->CurrentCode(), r.codes[8]);
    EXPECT_TRUE(r.mine->Contains(r.codes[8], false));
    EXPECT_FALSE(r.mine->Contains(r.codes[5], false));
    EXPECT_EQ(r.top8->Lists()[4]->ZelmCode(), "");
}

TEST(Top8Container, ListsTheFrameFreedAreNoLongerReached) {
    Ranking r(900);
    r.Answer();
    ASSERT_EQ(r.top8->Lists().size(), 9u);
    delete r.top8->Lists()[2];
    EXPECT_EQ(r.top8->Lists().size(), 8u);
    r.Answer();  // refills the others
    r.top8->RelayOut(true);
    EXPECT_EQ(r.Cell(0, 0, 1), "600000");
}

// The codes painted on the window inside a list's grid, top to bottom.
std::vector<std::string> PaintedCodes(Ranking& r, int AList) {
    const gfx::Rect grid = r.top8->Lists()[static_cast<std::size_t>(AList)]->GetControlRect();
    std::vector<std::pair<int, std::string>> shown;
    for (const gfx::PaintedText& t : r.host.Surface()->paintedTexts())
        if (t.rect.left >= grid.left && t.rect.right <= grid.right && t.rect.top >= grid.top &&
            t.rect.bottom <= grid.bottom && t.text.size() == 6 && std::isdigit(static_cast<unsigned char>(t.text[0])))
            shown.emplace_back(t.rect.top, t.text);
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> codes;
    for (const auto& [top, text] : shown)
        codes.push_back(text);
    return codes;
}

// The lists are painted before the first answer (the page shows at once):
// the answer's rows reach the window, and a change of sector takes them away.
TEST(Top8Container, AnAnswerAfterTheFirstPaintShowsItsRowsOnTheWindow) {
    gfx::Bitmap::setTextLayerEnabled(true);
    Ranking r(1200, 640);
    r.frame.InvalidateRect(r.frame.ClientRect(), true);
    r.frame.UpdateWindow();
    EXPECT_TRUE(PaintedCodes(r, 0).empty());
    r.Answer();
    r.frame.UpdateWindow();  // the window paints what was invalidated
    const std::vector<std::string> first = PaintedCodes(r, 0), fifth = PaintedCodes(r, 4);
    r.top8->SetSector("全部A股");
    r.frame.UpdateWindow();
    const std::vector<std::string> cleared = PaintedCodes(r, 0);
    gfx::Bitmap::setTextLayerEnabled(false);
    ASSERT_EQ(first.size(), 8u);
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], r.codes[i].substr(0, 6)) << i;
    // The fifth list shows answer list 3.
    ASSERT_EQ(fifth.size(), 8u);
    EXPECT_EQ(fifth.front(), r.codes[3].substr(0, 6));
    EXPECT_TRUE(cleared.empty());
}

TEST(Top8Container, PictureOfTheRanking) {
    Ranking r(1200, 640);
    r.Answer();
    r.frame.InvalidateRect(r.frame.ClientRect(), true);
    r.frame.UpdateWindow();
    const gfx::Bitmap& s = *r.host.Surface();
    QImage out(s.width(), s.height(), QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            out.setPixel(x, y, s.bits()[y * s.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_reports_ranking.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
}

}  // namespace
}  // namespace quotes::reports::test
