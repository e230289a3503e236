// The grouped sub-title report and the A/H pair on a real page frame.

#include "platform/gfx/RecordingCanvas.h"
#include "quotes/reports/UGPPairReports.h"
#include "quotes/reports/tests/BoardKit.h"
#include "widgets/frame/ContainerObject.h"

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

// Both reports put the code in column 0 and the name in column 1, and the tests below address the
// columns by these numbers. The columns are local, so a click on the name header sorts the rows in
// place instead of asking for a ranking.
constexpr const char* kAHReports = R"(<reports>
  <report name="ASTOCK"><col name="StockCode" mapname="STOCKCODE" caption="A股" showstate="stDefShow" islocal="true" width="80"/>
    <col name="StockName" mapname="STOCKNAME" caption="名称" showstate="stDefShow" islocal="true" width="80"/></report>
  <report name="HSTOCK"><col name="StockCode" mapname="STOCKCODE" caption="H股" showstate="stDefShow" islocal="true" width="80"/>
    <col name="StockName" mapname="STOCKNAME" caption="名称" showstate="stDefShow" islocal="true" width="80"/></report>
</reports>)";

TEST(SplitSectorNames, QuotesKeepTheirCommasAndEmptyPiecesGo) {
    // The blank before the first name and the one after the comma are both trimmed.
    EXPECT_EQ(SplitSectorNames(" 全部A股, 我的自选股"), (std::vector<std::string>{"全部A股", "我的自选股"}));
    // Double and single quotes both hold a piece together, so the comma in "a,b" does not split
    // it. The doubled comma adds no empty name, and a line break separates just as a comma does.
    EXPECT_EQ(SplitSectorNames("\"a,b\",c,,'d'\ne"), (std::vector<std::string>{"a,b", "c", "d", "e"}));
    EXPECT_TRUE(SplitSectorNames(" , ").empty());
}

// Two widgets side by side in one container of a page.
template <class W>
struct Pair {
    // The board's own report is taken off the page before it is deleted, so that the page keeps no
    // pointer to it, and b.report is nulled because nothing may use it from here on. The widgets
    // are only created and placed here, at 0 to 300 and 300 to 600 across. Init is left to the
    // caller, so that a fixture can set roles and services first.
    Pair() {
        b.q.dir.write("sa/AH.xml", kAHReports);
        b.page->TakeChild(b.report);
        delete b.report;
        b.report = nullptr;
        container->SetID(10);
        container->SetVisible(true);
        b.page->AddChild(container, true);
        for (int i = 0; i < 2; ++i) {
            w[i] = new W;
            w[i]->SetID(11 + i);
            w[i]->SetVisible(true);
            w[i]->SetServices(&b.q.services);
            container->AddChild(w[i], true);
            w[i]->SetControlRect({300 * i, 0, 300 * i + 300, 400}, false);
        }
    }
    void Init() {
        // Both widgets go through OnGlyphChange before either is initialized, hence two loops
        // rather than one.
        for (W* x : w)
            x->OnGlyphChange();
        for (W* x : w) {
            x->OnInitialize();
            x->OnSizeChange();
        }
    }
    Board b;
    ::widgets::TContainerObject* container = new ::widgets::TContainerObject;
    W* w[2] = {};
};

// One text per row: the cell of the given column, or for a sub-title row its first cell in
// brackets, whatever the column. A sub-title without text therefore reads "[]".
std::vector<std::string> Texts(TGPDynamicReport& r, int col) {
    std::vector<std::string> out;
    for (int i = 0; i < r.Grid()->Count(); ++i) {
        ::widgets::PGridRow row = r.Grid()->GetRow(i);
        out.push_back(row->bSubTitle ? "[" + row->vctItem.GetItemPtr(0)->strText + "]"
                                     : r.Grid()->GetItem(i, col)->strText);
    }
    return out;
}

TEST(SubTitleReport, GroupsNumberFromOneUnderTheirSubTitlesAndHeaderClicksDoNotSort) {
    Pair<TGPSubTitleDynamicReport> p;
    p.Init();
    TGPSubTitleDynamicReport& r = *p.w[0];
    p.b.sectors["甲"] = ZrPtr<fakes::Sector>(new fakes::Sector("甲", {p.b.members[5], p.b.members[6]}));
    // 999999.SH is a code the board does not know. It stands between two known members so that a
    // gap in the numbering would show.
    p.b.sectors["乙"] = ZrPtr<fakes::Sector>(new fakes::Sector("乙", {p.b.members[7], "999999.SH", p.b.members[8]}));
    r.SetLoadFromFile(true);
    // Titles go with sectors by position: 甲 gets 第一组, 乙 gets 第二组.
    r.SetSectorAndReport("甲,乙", "FIXLIST", "第一组,第二组");
    r.RefreshReport("报价");
    ASSERT_NE(r.ReportInfo(), nullptr);
    // The unknown member is skipped and uses up no number.
    EXPECT_EQ(Texts(r, 0), (std::vector<std::string>{"[第一组]", "1", "2", "[第二组]", "1", "2"}));
    EXPECT_EQ(Texts(r, 2), (std::vector<std::string>{"[第一组]", "股票5", "股票6", "[第二组]", "股票7", "股票8"}));
    // A sub-title in the scheme's sub-title colours (#800000 on #FF9966), not black on the black rows.
    ASSERT_NE(r.ColorMgr(), nullptr);
    const ::widgets::tagGridItem* title = r.Grid()->GetRow(0)->vctItem.GetItemPtr(0);
    // The colour values hold red in the lowest byte, so #800000 reads 0x000080 and #FF9966 reads
    // 0x6699FF.
    EXPECT_EQ(title->crText, 0x000080u);
    EXPECT_EQ(title->crBkgnd, 0x6699FFu);

    const gfx::Rect header = r.Grid()->GetHeaderRect(2);
    gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    p.b.frame.WMLButtonDown(1, at);
    p.b.frame.WMLButtonUp(0, at);
    EXPECT_EQ(Texts(r, 2), (std::vector<std::string>{"[第一组]", "股票5", "股票6", "[第二组]", "股票7", "股票8"}));

    // Members of a stock file's market when the frame knows no such sector.
    TStockFileMarkets markets{{"HK", {{"丙", {p.b.members[9]}}}}};
    // The market is stored as "HK" and asked for as "hk": the rows of 丙 appear only if letter case
    // is ignored.
    r.SetMarkets(&markets, "hk");
    // Two sectors but one title: the second group still gets its sub-title row, with an empty
    // text.
    r.SetSectorAndReport("甲,丙", "FIXLIST", "一");
    r.RefreshReport("报价");
    EXPECT_EQ(Texts(r, 2), (std::vector<std::string>{"[一]", "股票5", "股票6", "[]", "股票9"}));
}

// A and H lists over six pairs, matched by index: aShares[i] belongs to hShares[i], for example
// members[5] to 01000.HK.
struct AH : Pair<TGPAHDynamicReport> {
    AH() {
        for (int i = 0; i < 6; ++i) {
            const std::string h = "0" + std::to_string(1000 + i) + ".HK";
            hShares.push_back(h);
            b.q.AddSecurity(h, "H股" + std::to_string(i));
        }
        // A names in reverse of their H partners' order.
        aShares = {b.members[5], b.members[3], b.members[1], b.members[4], b.members[0], b.members[2]};
        b.q.services.AHCodeList = [this](const std::string& kind) { return kind == "A" ? aShares : hShares; };
        // Looks up the partner in either direction; a code in neither list gives an empty string.
        b.q.services.AHRelateCode = [this](const std::string& code) {
            for (std::size_t i = 0; i < aShares.size(); ++i) {
                if (aShares[i] == code)
                    return hShares[i];
                if (hShares[i] == code)
                    return aShares[i];
            }
            return std::string();
        };
        // The role, the code lists and the services must be in place before Init, and the lists
        // are shown only after both widgets are initialized.
        w[0]->SetIsAStockReport(true);
        Init();
        for (auto* x : w)
            x->OnInitializeShow();
    }
    std::vector<std::string> Codes(TGPAHDynamicReport& r) {
        std::vector<std::string> out;
        // strData holds the full code with its market suffix, which is what aShares and hShares
        // contain.
        for (int i = 0; i < r.Grid()->Count(); ++i)
            out.push_back(r.Grid()->GetItem(i, 0)->strData);
        return out;
    }
    std::vector<std::string> aShares, hShares;
};

TEST(AHReports, SortingTheAListByNameRepairsTheHList) {
    AH p;
    TGPAHDynamicReport& a = *p.w[0];
    TGPAHDynamicReport& h = *p.w[1];
    ASSERT_EQ(a.Partner(), &h);
    ASSERT_EQ(h.Partner(), &a);
    EXPECT_EQ(a.FixStockRankName, "行情数据#AH比价#A股专用板块");
    EXPECT_EQ(p.Codes(a), p.aShares);
    EXPECT_EQ(p.Codes(h), p.hShares);

    const gfx::Rect header = a.Grid()->GetHeaderRect(1);
    gfx::Point at{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    p.b.frame.WMLButtonDown(1, at);
    p.b.frame.WMLButtonUp(0, at);
    ASSERT_EQ(a.Grid()->LastSortCol(), 1);
    std::vector<std::string> aNow = p.Codes(a);
    // The starting order 5, 3, 1, 4, 0, 2 is sorted in neither direction, so any sort by name must
    // change it. Descending gives members 5, 4, 3, 2, 1, 0, and the H list must then read 01000,
    // 01003, 01001, 01005, 01002, 01004.
    ASSERT_NE(aNow, p.aShares);  // sorted by name, descending
    std::vector<std::string> paired;
    // The expected H order is derived from the A rows as they now stand, so this check does not
    // depend on the sort direction.
    for (const auto& c : aNow)
        paired.push_back(p.b.q.services.AHRelateCode(c));
    EXPECT_EQ(p.Codes(h), paired);
    EXPECT_EQ(h.Grid()->LastSortCol(), -1);  // the H list loses its own sort mark
    EXPECT_EQ(h.Grid()->CurSel(), a.Grid()->CurSel());
}

TEST(AHReports, ScrollingTheHListScrollsTheAList) {
    AH p;
    TGPAHDynamicReport& a = *p.w[0];
    TGPAHDynamicReport& h = *p.w[1];
    h.VertBar()->SetPos(3);
    // Setting the position alone is not the scroll event; the handler is called by hand, as the
    // bar would report it.
    h.OnVScroll(h.VertBar(), ::widgets::eScrollEventType::seLineDown, 3);
    EXPECT_EQ(a.VertBar()->Pos(), 3);
    // Kinds that do not move are not passed on.
    h.VertBar()->SetPos(1);
    h.OnVScroll(h.VertBar(), ::widgets::eScrollEventType::seNeedScroll, 1);
    EXPECT_EQ(a.VertBar()->Pos(), 3);
    // The A list's bar has no width; the H list's is 12 pixels wide.
    EXPECT_EQ(a.VertBar()->ControlRect().width(), 0);
    EXPECT_EQ(h.VertBar()->ControlRect().width(), 11);
}

TEST(AHReports, TheHeaderClosesTheFirstColumnOnTheLeftAndSetsCaptionsTwoPixelsDown) {
    AH p;
    TGPAHDynamicReport& a = *p.w[0];
    ::widgets::PGridColumn first = a.Grid()->GetColByID(0);
    ::widgets::PGridColumn second = a.Grid()->GetColByID(1);
    ASSERT_TRUE(first && second);
    gfx::RecordingCanvas dc(400, 100);
    const auto draw = [&](::widgets::tagGridColumn& col, gfx::Rect rc) {
        // Cleared before each header, so that the checks see only the operations of the last one
        // drawn.
        dc.clear();
        a.OwnerDrawHeaderItem(dc, rc, col);
    };
    const auto leftLine = [&](int x) {
        // The ends 10 and 31 are the top and bottom of both rectangles drawn below; change them
        // together.
        for (const auto& op : dc.opsOf(gfx::OpKind::Polyline))
            if (op.points.size() == 2 && op.points[0].x == x && op.points[1].x == x && op.points[0].y == 10 &&
                op.points[1].y == 31)
                return true;
        return false;
    };
    const auto captionTop = [&](const std::string& AText) {
        for (const auto& op : dc.opsOf(gfx::OpKind::TextOut))
            if (op.text == AText)
                return op.points[0].y;
        // No caption found: -1 can never equal the expected 12, so a missing text fails the check.
        return -1;
    };
    // The first column: a line on its left edge, the fill right of it.
    draw(*first, {100, 10, 180, 31});
    EXPECT_TRUE(leftLine(100));
    ASSERT_FALSE(dc.opsOf(gfx::OpKind::FillRect).empty());
    // The fill starts at 101 and so leaves the line at 100 visible.
    EXPECT_EQ(dc.opsOf(gfx::OpKind::FillRect).front().rect.left, 101);
    // The rectangle's top of 10 plus the 2 pixels.
    EXPECT_EQ(captionTop(first->szText), 12);
    // The others: as the base draws them, their captions 2 pixels down too,
    // aligned across as the column says.
    second->dwTextAlign = 2;
    draw(*second, {180, 10, 260, 31});
    EXPECT_FALSE(leftLine(180));
    EXPECT_EQ(dc.opsOf(gfx::OpKind::FillRect).front().rect.left, 180);
    EXPECT_EQ(captionTop(second->szText), 12);
    // The text must be measured in the header's font, or the width would not be that of the drawn
    // caption.
    dc.setFont(a.Grid()->DefHeaderFont);
    for (const auto& op : dc.opsOf(gfx::OpKind::TextOut))
        if (op.text == second->szText) {
            // Right aligned: the caption starts its own width before the right edge at 260, with
            // no margin. That a caption was drawn at all is established by the captionTop check
            // above, since this loop passes when nothing matches.
            EXPECT_EQ(op.points[0].x, 260 - dc.textExtent(second->szText).cx);
        }
}

}  // namespace
}  // namespace quotes::reports::test
