// The quote board end to end on a real page frame over the real quote data
// layer: what is subscribed, what a push repaints, re-subscription after
// scrolling, row limits, both kinds of sorting, visibility, the user-sector
// keys, destruction with deliveries pending, and a picture of the board.

#include "quotes/reports/DynamicReportServer.h"
#include "quotes/reports/tests/BoardKit.h"
#include "testkit/Paths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace quotes::reports::test {
namespace {

const hqcalc::TZrSymbolDataDynArray& DynamicReportSubscribed(Board& b) {
    auto* server = dynamic_cast<TZrDynamicReportServer*>(b.report->Server());
    return server->Observer()->GetSymbolList();
}

std::vector<std::string> SubscribedCodes(Board& b) {
    std::vector<std::string> out;
    for (const auto& s : DynamicReportSubscribed(b))
        out.push_back(s.FZelmCode);
    return out;
}

TEST(DynamicReport, OnlyAPagePlusOneRowsAreSubscribedAndFilled) {
    Board b;
    b.Show("全部A股");
    ASSERT_EQ(b.report->Grid()->Count(), 100);
    const int page = b.report->Grid()->GetPageItemCount();
    ASSERT_GT(page, 5);
    const std::vector<std::string> codes = SubscribedCodes(b);
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(page + 1));
    EXPECT_EQ(codes.front(), b.members[0]);
    EXPECT_EQ(codes.back(), b.members[page]);
    EXPECT_EQ(b.Cell(0, 1), "600000");
    EXPECT_EQ(b.Cell(0, 2), "股票0");
}

TEST(DynamicReport, APushRepaintsOnlyItsChangedCells) {
    Board b;
    b.Show("全部A股");
    b.Paint();
    b.host.repaints.clear();
    b.q.Push(b.members[1], {{"NewPrice", 10.5}, {"PrevClose", 10}});
    EXPECT_EQ(b.Cell(1, 3), "10.50");
    ASSERT_EQ(b.host.repaints.size(), 1u);  // the price cell of row 1 only
    const gfx::Rect cell = b.report->Grid()->CellRect(1, 3);
    EXPECT_EQ(b.host.repaints[0], cell);
    b.host.repaints.clear();
    b.q.Push(b.members[2], {{"Volume", 1200}, {"ChangeRangeByPercent", 1.25}});
    EXPECT_EQ(b.host.repaints.size(), 2u);
    EXPECT_EQ(b.Cell(2, 5), "1200");
    EXPECT_EQ(b.Cell(2, 4), "1.25");
    // A code scrolled out of view repaints nothing.
    b.host.repaints.clear();
    b.q.Push(b.members[90], {{"Volume", 1}});
    EXPECT_TRUE(b.host.repaints.empty());
}

// Pixels where two pictures of one size differ: their count and the first.
struct DynamicReportPixelDiff {
    int count = 0;
    gfx::Point first{-1, -1};
};
DynamicReportPixelDiff DynamicReportDiff(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    DynamicReportPixelDiff d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && d.count++ == 0)
                d.first = {x, y};
    return d;
}

// A push repaints its cells in place wherever the list sits on its frame: a
// bar above it (as the F7 page's sector bar over its list) or an object
// beside it moves the list off the frame's corner, and the cells repainted
// must look as a full repaint paints them.
TEST(DynamicReport, PushedCellsMatchAFullRepaintWhereverTheListSits) {
    struct Case {
        ::widgets::TAlign align;
        int size;  // of the object before the list; 0: none
    };
    const Case cases[] = {{::widgets::TAlign::alTop, 0},
                          {::widgets::TAlign::alTop, 30},
                          {::widgets::TAlign::alTop, 22},
                          {::widgets::TAlign::alLeft, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.align == ::widgets::TAlign::alTop ? "above: " : "left: ") << c.size);
        Board b;
        if (c.size) {
            auto* band = new ::widgets::TGraphicsObject;
            band->SetID(3);
            band->SetAlign(c.align);
            if (c.align == ::widgets::TAlign::alTop)
                band->SetHeight(c.size);
            else
                band->SetWidth(c.size);
            band->SetVisible(true);
            b.page->AddChild(band, false);
            b.frame.WMSize();
            b.report->OnSizeChange();
        }
        const gfx::Rect at = b.report->GetControlRect();
        ASSERT_EQ(at.top, c.align == ::widgets::TAlign::alTop ? c.size : 0);
        ASSERT_EQ(at.left, c.align == ::widgets::TAlign::alLeft ? c.size : 0);
        b.Show("全部A股");
        b.Paint();
        b.host.repaints.clear();
        b.q.Push(b.members[1], {{"NewPrice", 10.5}, {"PrevClose", 10}});
        b.q.Push(b.members[2], {{"Volume", 1200}, {"ChangeRangeByPercent", 1.25}});
        ASSERT_EQ(b.host.repaints.size(), 3u);
        // The window is told the cell's place on the frame.
        EXPECT_EQ(b.host.repaints[0], b.report->Grid()->CellRect(1, 3).offset(at.left, at.top));
        const gfx::Bitmap pushed = *b.host.Surface();
        b.report->SetHasPaintedBkgnd(false);
        b.Paint();
        const DynamicReportPixelDiff d = DynamicReportDiff(pushed, *b.host.Surface());
        EXPECT_EQ(d.count, 0) << "first at " << d.first.x << "," << d.first.y;
    }
}

TEST(DynamicReport, AFastScrollSubscribesOnceAfterItStopsAndIgnoresUpdatesMeanwhile) {
    Board b;
    b.Show("全部A股");
    ::widgets::TGPVertScrollBar* bar = b.report->VertBar();
    const std::vector<std::string> before = SubscribedCodes(b);
    for (int i = 1; i <= 5; ++i) {  // five scroll steps, each restarting the wait
        bar->SetPos(i * 3);
        b.report->Grid()->OnVScroll(bar, ::widgets::eScrollEventType::seLineDown, i * 3);
        EXPECT_EQ(SubscribedCodes(b), before);
    }
    EXPECT_TRUE(b.report->SubscribeTimer().Enabled());
    // An update while the re-subscription is pending is ignored.
    b.q.Push(b.members[15], {{"Volume", 77}});
    EXPECT_EQ(b.Cell(15, 5), "");
    b.TickAll();  // 50 ms
    EXPECT_EQ(SubscribedCodes(b), before);
    b.TickAll();  // 100 ms: once
    EXPECT_FALSE(b.report->SubscribeTimer().Enabled());
    const std::vector<std::string> after = SubscribedCodes(b);
    EXPECT_EQ(after.front(), b.members[15]);
    EXPECT_EQ(b.Cell(15, 5), "77");  // filled by the re-subscription
}

TEST(DynamicReport, FixRowCountLimitsTheRows) {
    Board b(560, 420, false, 500);
    b.report->FixRowCount = 10;
    b.Show("全部A股");
    EXPECT_EQ(b.report->Grid()->Count(), 10);
}

TEST(DynamicReport, AQuoteColumnShowsTheRankingALocalOneSortsInPlace) {
    Board b;
    b.Show("全部A股", "按价格");
    auto* server = b.report->Server();
    ASSERT_EQ(server->GetRankStatus(), rsOpen);
    // The ranking asked for: the sector by NewPrice, descending.
    const auto cond = dynamic_cast<TZrDynamicReportServer*>(server)->Observer()->GetRankingCondition();
    EXPECT_STREQ(cond.FSectorName,
                 "\xC8\xAB\xB2\xBF"
                 "A\xB9\xC9");  // "全部A股" in the field's code page
    EXPECT_EQ(cond.FSortItemID, 1);
    EXPECT_EQ(cond.FSortDirection, hqcalc::sdDesc);
    std::vector<std::string> ranked;
    for (int i = 0; i < 50; ++i)
        ranked.push_back(b.members[(i * 37) % 100]);
    b.q.Rank(ranked);
    EXPECT_EQ(b.RowCodes(), ranked);
    EXPECT_EQ(SubscribedCodes(b).front(), ranked[0]);

    b.Show("全部A股", "按名称");
    EXPECT_EQ(server->GetRankStatus(), rsClose);
    std::vector<std::string> rows = b.RowCodes();
    ASSERT_EQ(rows.size(), 100u);
    // Names "股票0", "股票1", "股票10" ... sort as texts.
    EXPECT_EQ(rows[0], b.members[0]);
    EXPECT_EQ(rows[1], b.members[1]);
    EXPECT_EQ(rows[2], b.members[10]);
    b.q.Rank({b.members[5]});  // ranking closed: nothing changes
    EXPECT_EQ(b.RowCodes().size(), 100u);
}

// A click on a quote column's header asks the server and repaints the
// header alone; the list that comes back holds the rows' own codes, so the
// rows move with what they show and only their serial numbers change. A
// list of other codes builds new rows.
TEST(DynamicReport, ARankedReSortMovesTheRowsAndRenumbersThem) {
    Board b;
    b.Show("全部A股");
    b.Paint();
    auto* grid = b.report->Grid();
    const gfx::Rect header = grid->GetHeaderRect(4);  // 涨幅%, ranked by the server
    const gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    b.host.repaints.clear();
    b.frame.WMLButtonDown(1, at);
    b.frame.WMLButtonUp(0, at);
    ASSERT_EQ(b.report->Server()->GetRankStatus(), rsOpen);
    ASSERT_FALSE(b.host.repaints.empty());
    for (const gfx::Rect& r : b.host.repaints)
        EXPECT_LE(r.bottom, header.bottom) << "the old rows were repainted before the answer";

    std::vector<std::string> ranked(b.members.rbegin(), b.members.rend());
    std::swap(ranked[1], ranked[97]);  // members[2] second
    const std::vector<std::string> before = b.frame.m_lsCurSectorElement;
    b.host.repaints.clear();
    b.q.Rank(ranked);
    EXPECT_EQ(b.RowCodes(), ranked);
    // The answer draws every row shown afresh under the header the click
    // drew: the window is what the grid drawn whole gives.
    ASSERT_FALSE(b.host.repaints.empty());
    for (const gfx::Rect& r : b.host.repaints)
        EXPECT_GE(r.top, header.bottom) << "the header was drawn again for rows that only moved";
    const gfx::Bitmap answered = *b.host.Surface();
    grid->Refresh();
    const gfx::Bitmap whole = *b.host.Surface();
    ASSERT_EQ(answered.width(), whole.width());
    EXPECT_TRUE(std::equal(answered.bits(), answered.bits() + answered.width() * answered.height(), whole.bits()))
        << "the window after the answer differs from the grid drawn whole";
    for (int r : {0, 1, 2, 99})
        EXPECT_EQ(b.Cell(r, 0), std::to_string(r));
    EXPECT_EQ(b.Cell(1, 2), "股票2");  // the name went with its row
    if (!before.empty()) {
        EXPECT_EQ(b.frame.m_lsCurSectorElement, ranked);
    }
    EXPECT_EQ(SubscribedCodes(b).front(), ranked[0]);

    // Fifty other codes, one twice, at the next refresh: rows built anew
    // from the list.
    std::vector<std::string> other(b.members.begin(), b.members.begin() + 50);
    other[49] = other[0];
    dynamic_cast<TZrDynamicReportServer*>(b.report->Server())->Observer()->RankingTimerTick();
    b.q.Rank(other);
    EXPECT_EQ(b.RowCodes(), other);
    EXPECT_EQ(b.Cell(49, 0), "49");
}

// The board keeps what it learnt of its rows' codes from one answer to the
// next; rows changed another way (dragged, sorted locally, built anew) are
// read again, so the next answer still moves each code's own row, and the
// page's code is found among the moved rows.
TEST(DynamicReport, ReSortsAfterTheRowsChangedOtherwiseMoveEachCodesOwnRow) {
    Board b;
    b.Show("全部A股");
    b.Paint();
    auto* grid = b.report->Grid();
    const gfx::Rect header = grid->GetHeaderRect(4);
    const gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    b.frame.WMLButtonDown(1, at);
    b.frame.WMLButtonUp(0, at);
    ASSERT_EQ(b.report->Server()->GetRankStatus(), rsOpen);
    auto* observer = dynamic_cast<TZrDynamicReportServer*>(b.report->Server())->Observer();
    const auto nameOf = [&](const std::string& code) {
        const auto it = std::find(b.members.begin(), b.members.end(), code);
        return "股票" + std::to_string(it - b.members.begin());
    };
    // Each answer a new order of the rows' codes; the cells must go with
    // their codes and the serial numbers follow the places.
    std::vector<std::string> order = b.members;
    int turn = 0;
    const auto answer = [&](const std::string& when) {
        ++turn;
        std::rotate(order.begin(), order.begin() + 7 * turn % static_cast<int>(order.size()), order.end());
        std::reverse(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3));
        observer->RankingTimerTick();
        b.q.Rank(order);
        ASSERT_EQ(b.RowCodes(), order) << when;
        for (int r = 0; r < grid->Count(); ++r) {
            ASSERT_EQ(b.Cell(r, 2), nameOf(order[static_cast<std::size_t>(r)])) << when << ", row " << r;
            ASSERT_EQ(b.Cell(r, 0), std::to_string(r)) << when << ", row " << r;
        }
    };
    answer("the first answer");
    answer("an answer after an answer");
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a dragged row", [&] { grid->DragItem(2, 40); }},
        {"a sort of the code column", [&] { grid->SortCol(1, false); }},
        {"rows built anew from a shorter list",
         [&] {
             order.assign(b.members.begin(), b.members.begin() + 60);
             observer->RankingTimerTick();
             b.q.Rank(order);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        order = b.RowCodes();
        answer("after " + what);
    }
    // The page's code is found where its row went.
    const std::string code = order[33];
    b.page->SetCurrentCode(code);
    answer("with the page's code");
    ASSERT_GE(grid->CurSel(), 0);
    EXPECT_EQ(b.RowCodes()[static_cast<std::size_t>(grid->CurSel())], code);
}

// Between two rankings the visible rows follow the values they show: a
// push that puts a row's value above the rows before it moves the row up,
// the serial numbers follow, the highlighted security stays highlighted and
// the rows below the window keep the ranking's order.
TEST(DynamicReport, BetweenRankingsTheVisibleRowsFollowTheValuesTheyShow) {
    Board b;
    b.Show("全部A股");
    b.Paint();
    auto* grid = b.report->Grid();
    const gfx::Rect header = grid->GetHeaderRect(4);  // 涨幅%, descending at the first click
    const gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    b.frame.WMLButtonDown(1, at);
    b.frame.WMLButtonUp(0, at);
    ASSERT_EQ(b.report->Server()->GetRankStatus(), rsOpen);
    b.q.Rank(b.members);
    const int shown = grid->GetPageItemCount() + 1;
    ASSERT_GT(shown, 5);
    std::vector<hqcalc::TTavroQuoteData> day;
    for (int r = 0; r < shown; ++r) {
        hqcalc::TTavroQuoteData q;
        q.FZelmCode = b.members[static_cast<std::size_t>(r)];
        q.FItemArray.push_back(b.q.dict->GetIDByName("ChangeRangeByPercent"));
        q.FValueArray.emplace_back(std::in_place_type<double>, 5.0 - 0.1 * r);
        day.push_back(q);
    }
    b.q.PushAll(day);
    EXPECT_EQ(b.RowCodes(), b.members) << "in order already: nothing moves";
    grid->SetCurSel(1);

    b.q.Push(b.members[3], {{"ChangeRangeByPercent", 6.0}});
    std::vector<std::string> want = b.members;
    std::rotate(want.begin(), want.begin() + 3, want.begin() + 4);
    EXPECT_EQ(b.RowCodes(), want);
    EXPECT_EQ(b.Cell(0, 4), "6.00");
    for (int r : {0, 1, 3})
        EXPECT_EQ(b.Cell(r, 0), std::to_string(r));
    EXPECT_EQ(grid->CurSel(), 2) << "the highlight stays on " << b.members[1];

    // A value that falls below the next rows moves the row down in the window.
    b.q.Push(b.members[3], {{"ChangeRangeByPercent", 4.55}});
    want = b.members;
    std::rotate(want.begin() + 3, want.begin() + 4, want.begin() + 5);
    EXPECT_EQ(b.RowCodes(), want);
    EXPECT_EQ(grid->CurSel(), 1);
}

// The window shows the ranking's rows once it arrives, the locked code
// column too (not only the quote cells that its pushes repaint).
TEST(DynamicReport, TheWindowShowsTheRankedRowsWhenTheRankingArrives) {
    gfx::Bitmap::setTextLayerEnabled(true);
    Board b;
    b.Show("全部A股", "按价格");
    b.Paint();
    std::vector<std::string> ranked;
    for (int i = 0; i < 50; ++i)
        ranked.push_back(b.members[(i * 37 + 11) % 100]);
    b.q.Rank(ranked);
    b.frame.UpdateWindow();  // the window paints what was invalidated
    // The codes painted in the code column, top to bottom.
    const gfx::Rect column = b.report->Grid()->CellRect(0, 0);
    std::vector<std::pair<int, std::string>> shown;
    for (const gfx::PaintedText& t : b.host.Surface()->paintedTexts())
        if (t.rect.left >= column.left && t.rect.right <= column.right + 1 && t.rect.top >= column.top)
            shown.emplace_back(t.rect.top, t.text);
    std::sort(shown.begin(), shown.end());
    gfx::Bitmap::setTextLayerEnabled(false);
    ASSERT_GE(shown.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r)
        EXPECT_EQ(shown[r].second, ranked[r].substr(0, 6)) << "row " << r;
}

TEST(DynamicReport, HidingEndsTheSubscriptionAndSuspendsRankingShowingRestartsThem) {
    Board b;
    b.Show("全部A股", "按价格");
    ASSERT_EQ(b.q.tavro->attached.size(), 1u);
    b.report->SetVisible(false);
    b.report->OnChangeVisible(false);
    EXPECT_TRUE(b.q.tavro->attached.empty());
    EXPECT_EQ(b.report->Server()->GetRankStatus(), rsSuspend);
    b.report->SetVisible(true);
    b.report->OnChangeVisible(false);
    EXPECT_EQ(b.report->Server()->GetRankStatus(), rsOpen);
    b.Settle();
    EXPECT_EQ(b.q.tavro->attached.size(), 1u);
}

TEST(DynamicReport, InsertAddsTheSelectedCodeToMyStocks) {
    Board b;
    b.Show("全部A股");
    b.report->OnKeyDown(kKeyDown, 0);
    b.report->OnKeyDown(kKeyDown, 0);
    ASSERT_EQ(b.page->CurrentCode(), b.members[2]);
    EXPECT_TRUE(b.report->OnKeyDown(kKeyInsert, 0));
    EXPECT_TRUE(b.mine->Contains(b.members[2], false));
    b.report->OnKeyDown(kKeyDown, 0);
    b.report->OnKeyDown(kKeyInsert, 0);
    EXPECT_TRUE(b.mine->Contains(b.members[3], false));
}

TEST(DynamicReport, HintsOverAUserSectorsRowsAndTheHeaderGoWhenScrolling) {
    Board b;
    b.report->EnableConfigColumn = true;
    b.Show("我的自选股");
    ASSERT_TRUE(b.report->IsUserSector());
    // No stored order yet: the members as they stand.
    EXPECT_EQ(b.RowCodes(), (std::vector<std::string>{b.members[3], b.members[1], b.members[2]}));
    const gfx::Rect row = b.report->Grid()->CellRect(1, 2);
    b.frame.WMMouseMove(0, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(b.frame.hint, "按住鼠标上下拖动可更改股票显示顺序");
    EXPECT_TRUE(b.frame.hintShown);
    const gfx::Rect header = b.report->Grid()->GetHeaderRect(2);
    b.frame.WMMouseMove(0, {(header.left + header.right) / 2, (header.top + header.bottom) / 2});
    EXPECT_EQ(b.frame.hint, "按住鼠标左右拖动可更改指标显示顺序");
    b.report->Grid()->OnVScroll(b.report->VertBar(), ::widgets::eScrollEventType::seNeedScroll, 0);
    EXPECT_TRUE(b.frame.hintShown);  // a kind that does not move
    b.report->Grid()->OnVScroll(b.report->VertBar(), ::widgets::eScrollEventType::seLineDown, 0);
    EXPECT_FALSE(b.frame.hintShown);
}

TEST(DynamicReport, AClickOnAnImageCellOpensItsCodesAssessmentAndHidesTheHint) {
    Board b;
    struct Assess {
        std::string code;
        std::int32_t date, type;
        std::string organization;
    };
    std::vector<Assess> opened;
    b.q.services.StockAssess = [&](const std::string& c, std::int32_t d, std::int32_t t, const std::string& o) {
        opened.push_back({c, d, t, o});
    };
    // The code column drawn as an image (its text the code, its data the hint).
    b.q.dir.write("sa/Quote.xml", R"(<reports><report name="图" caption="图">
        <col name="StockCode" caption="评级" mapname="STOCKCODE" textstyle="image" islocal="true" width="60"/>
        <col name="StockName" caption="名称" islocal="true" width="72"/></report></reports>)");
    b.Show("全部A股", "图");
    auto* grid = b.report->Grid();
    ASSERT_EQ(grid->GetItem(1, 0)->dwTextStyle, 5u);
    // The image cells paint the frame's flag pictures, not the codes they hold.
    ASSERT_NE(grid->ImageListItem, nullptr);
    EXPECT_EQ(grid->ImageListItem, b.frame.GetImageList("m_imgOrvaneFlags"));
    gfx::Bitmap::setTextLayerEnabled(true);
    b.Paint();
    const gfx::Rect imageColumn = grid->CellRect(1, 0);
    for (const gfx::PaintedText& t : b.host.Surface()->paintedTexts())
        EXPECT_FALSE(t.rect.left >= imageColumn.left && t.rect.right <= imageColumn.right + 1 &&
                     t.rect.top >= imageColumn.top)
            << t.text;
    gfx::Bitmap::setTextLayerEnabled(false);
    EXPECT_EQ(
        b.host.Surface()->pixel((imageColumn.left + imageColumn.right) / 2, (imageColumn.top + imageColumn.bottom) / 2),
        kFlagColor);
    auto click = [&](int row, int col) {
        const gfx::Rect cell = grid->CellRect(row, col);
        const gfx::Point at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        b.frame.WMMouseMove(0, at);
        b.frame.WMLButtonDown(1, at);
        b.frame.WMLButtonUp(0, at);
    };
    click(1, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].code, grid->GetItem(1, 0)->strText);
    EXPECT_EQ(opened[0].code, "600001");
    EXPECT_EQ(std::make_tuple(opened[0].date, opened[0].type, opened[0].organization), std::make_tuple(0, 0, ""));
    EXPECT_FALSE(b.frame.hintShown);  // the hover had shown the cell's hint
    EXPECT_EQ(b.frame.hint, "600001.SH");
    // Other cells open nothing; without a research view an image click does nothing.
    click(2, 1);
    EXPECT_EQ(opened.size(), 1u);
    b.q.services.StockAssess = nullptr;
    click(2, 0);
    EXPECT_EQ(opened.size(), 1u);
}

TEST(DynamicReport, ARowDragOffersItsIndexSectorAndADropReachesTheContainer) {
    Board b;
    b.q.services.IndexSector = [](const std::string& code) {
        return code == "600001.SH" ? std::string("成份板块") : std::string();
    };
    b.report->SetIsGetDropData(true);
    b.report->SetIsAcceptDropData(true);
    std::vector<std::string> dropped;
    b.report->SetNotifyAcceptDropData(
        [&](const ::widgets::recDragData& d) { dropped.push_back(std::any_cast<std::string>(d.data)); });
    b.Show("全部A股");
    auto* grid = b.report->Grid();
    grid->SetCurSel(1);
    ::widgets::recDragData data = grid->OnGetDragData(grid, 1);
    EXPECT_EQ(data.strType, "SECTORNAME");
    EXPECT_EQ(std::any_cast<std::string>(data.data), "成份板块");
    EXPECT_TRUE(grid->CanAcceptThisType("SECTORNAME"));
    grid->OnSetDragData(grid, data);
    grid->SetCurSel(2);
    ::widgets::recDragData none = grid->OnGetDragData(grid, 2);
    grid->OnSetDragData(grid, none);  // no sector: not passed on
    EXPECT_EQ(dropped, std::vector<std::string>{"成份板块"});
}

TEST(DynamicReport, DeliveriesAfterTheWidgetIsGoneReachNothing) {
    Board b;
    b.Show("全部A股", "按价格");
    ASSERT_EQ(b.q.tavro->attached.size(), 1u);
    b.frame.RemoveAllGraphics();  // frees the page and the report
    EXPECT_TRUE(b.q.tavro->attached.empty());
    b.q.Push(b.members[0], {{"NewPrice", 1}});
    b.q.Rank({b.members[0]});
}

TEST(DynamicReport, PictureOfABoardOfFortyRowsWithPushedQuotes) {
    Board b(620, 40 * 25 + 40, false, 60);
    b.Show("全部A股");
    ASSERT_GE(b.report->Grid()->GetPageItemCount(), 40);
    for (int i = 0; i < 41; ++i)
        b.q.Push(b.members[i], {{"NewPrice", 10 + (i % 7) * 0.13 - 0.4},
                                {"PrevClose", 10},
                                {"ChangeRangeByPercent", ((i % 7) * 0.13 - 0.4) * 10},
                                {"Volume", 1000 + i * 37}});
    b.Paint();
    const gfx::Bitmap& s = *b.host.Surface();
    QImage out(s.width(), s.height(), QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            out.setPixel(x, y, s.bits()[y * s.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_reports_board.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace quotes::reports::test
