// The rating lists on a page frame: the top 20 and the user's codes, the
// container's keyboard and chooser, hints, and a picture of both lists.

#include <gtest/gtest.h>

#include "quotes/filedata/F11Reports.h"
#include "quotes/filedata/StockRatingManager.h"
#include "quotes/filedata/tests/RatingBytes.h"
#include "quotes/filedata/tests/WidgetKit.h"
#include "widgets/report/UGPReport.h"

namespace quotes::filedata::test {
namespace {

struct F11Board : WidgetBoard {
    TGPF11ReportContainer* box = new TGPF11ReportContainer;
    TGPF11LongReport* longList = new TGPF11LongReport;
    TGPF11ShortReport* shortList = new TGPF11ShortReport;
    std::vector<std::vector<std::string>> offered;

    void SetUp() override {
        WidgetBoard::SetUp();
        // Long ranks 1, 2, 2, 4; short ranks 4, 3, 2, 1; 600004 has notes and "-6.0".
        RatingBytes b;
        b.Rating("600000.SH", 4, 1, 4.5f, 0.2f, 0.5f, 1.26f, "2011-05-06", "一般", 85, 1, 1, "今天", "非常看好");
        b.Rating("600001.SH", 3, 255, 4.2f, -0.3f, -6.0f, 0.4f, "2011-05-05", "较看好", 70, 2, 255, "2011-05-01",
                 "较看好");
        b.Rating("600002.SH", 2, 0, 3.9f, 0, 0, 0, "今天", "不看好", 60, 2, 0, "2011-04-01", "一般");
        b.Rating("600003.SH", 1, 0, -6.0f, 0, 0, 0, "", "看好", 50, 4, 0, "", "不看好");
        b.Hints({{"600000.SH", "买入", 3}, {"600000.SH", "增持", 2}});
        b.Notes({{"600003.SH", 251, "五日内两家上调"}});
        dir.write("user/data/SECTORANALYSIS/STOCKRATING_ALL.DAT", b.bytes());
        for (const auto& [code, name] : std::vector<std::pair<std::string, std::string>>{{"600000.SH", "浦发银行"},
                                                                                         {"600001.SH", "邯郸钢铁"},
                                                                                         {"600002.SH", "齐鲁石化"},
                                                                                         {"600003.SH", "东北高速"},
                                                                                         {"600100.SH", "同方股份"}})
            AddSecurity(code, name);
        FileDataServices().ChooseStocks = [this](const std::vector<std::string>& current) {
            offered.push_back(current);
            return std::optional<std::vector<std::string>>({"600100.SH", "600001.SH", "X.SH"});
        };
        box->SetID(2);
        box->SetAlign(::widgets::TAlign::alClient);
        box->SetVisible(true);
        longList->SetID(3);
        longList->SetVisible(true);
        shortList->SetID(4);
        shortList->SetVisible(true);
        page->AddChild(box, false);
        box->AddChild(longList, false);
        box->AddChild(shortList, false);
        // The frame knows what the page holds when the page is added.
        Place(1000, 300);
        frame.WMSize();
        // Side by side, as a layout places them.
        longList->SetControlRect({0, 0, 440, 300}, false);
        shortList->SetControlRect({440, 0, 1000, 300}, false);
        for (TGPF11BaseReport* l :
             {static_cast<TGPF11BaseReport*>(longList), static_cast<TGPF11BaseReport*>(shortList)}) {
            l->OnInitialize();
            l->OnFirstShow();
        }
    }
    static std::vector<std::string> Codes(const TGPF11BaseReport& l) {
        std::vector<std::string> out;
        for (const auto& r : l.Rows())
            out.push_back(r.Code);
        return out;
    }
};

TEST_F(F11Board, TopListsFollowTheirRanks) {
    EXPECT_EQ(Codes(*longList), (std::vector<std::string>{"600000.SH", "600001.SH", "600002.SH", "600003.SH"}));
    EXPECT_EQ(Codes(*shortList), (std::vector<std::string>{"600003.SH", "600002.SH", "600001.SH", "600000.SH"}));
    ASSERT_EQ(longList->Grid()->Count(), 4);
    ::widgets::PGridItem rank = longList->Grid()->GetItem(1, 1);
    EXPECT_EQ(rank->strText, "2");
    EXPECT_EQ(longList->Grid()->GetItem(0, 0)->strText, "↑");
    // The short list shows the 10-day change "-6.0" as "-".
    EXPECT_EQ(shortList->Grid()->GetItem(2, 6)->strText, "-");
}

TEST_F(F11Board, ChosenStocksFollowTheTopTwentyOnce) {
    box->SetAddOtherStock(true);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0].empty());
    // 600001 is in the top 20: shown once there, in the user's style; the
    // unknown code is left out; the unrated one follows.
    EXPECT_EQ(Codes(*longList),
              (std::vector<std::string>{"600000.SH", "600001.SH", "600002.SH", "600003.SH", "600100.SH"}));
    EXPECT_EQ(longList->Grid()->GetItem(1, 2)->lParam, static_cast<std::uint32_t>(f11sUser));
    EXPECT_EQ(longList->Grid()->GetItem(4, 1)->strText, "无");
    EXPECT_EQ(longList->Grid()->GetItem(4, 5)->strText, "-");
    // The frame pages through the top 20, then the user's codes.
    longList->SetFramSectorElement();
    EXPECT_EQ(frame.m_lsCurSectorElement.back(), "600100.SH");
}

TEST_F(F11Board, TabMovesToTheNextListAndWraps) {
    box->SetSel(nullptr);
    EXPECT_EQ(box->Focused(), longList);
    longList->OnKeyDown(0x09, 0);
    EXPECT_EQ(box->Focused(), shortList);
    shortList->OnKeyDown(0x09, 0);
    EXPECT_EQ(box->Focused(), longList);
    // The focused list's row becomes the page's code.
    EXPECT_EQ(page->CurrentCode(), "600000.SH");
    longList->OnKeyDown(0x28, 0);
    EXPECT_EQ(page->CurrentCode(), "600001.SH");
}

TEST_F(F11Board, HintsShowTheBreakdownAndClose) {
    auto* grid = longList->Grid();
    // "平均评级" of 600000.SH: its hint list.
    grid->OnClickedItemEvent(5, 0, grid->GetItem(0, 5));
    ASSERT_EQ(hints.shown.size(), 1u);
    EXPECT_EQ(hints.shown[0], ";买入　　　　3家;增持　　　　2家");
    EXPECT_EQ(hints.bounds[0].width(), 220);
    EXPECT_TRUE(hints.visible);
    // The code column never hints; the click closes the window.
    grid->OnClickedItemEvent(2, 0, grid->GetItem(0, 2));
    EXPECT_EQ(hints.shown.size(), 1u);
    EXPECT_FALSE(hints.visible);
    // A note of the short list, then a wheel turn only closes it. The frame
    // has one hint window: the other list leaves the short list's hint up.
    shortList->Grid()->OnClickedItemEvent(7, 0, shortList->Grid()->GetItem(0, 7));
    EXPECT_EQ(hints.shown.back(), ";五日内两家上调");
    EXPECT_EQ(hints.owner, static_cast<const ::widgets::TGraphicsObject*>(shortList));
    longList->OnSizeChange();
    EXPECT_TRUE(hints.visible);
    EXPECT_TRUE(shortList->OnMouseWheel(true));
    EXPECT_FALSE(hints.visible);
}

TEST_F(F11Board, PictureOfBothLists) {
    box->SetAddOtherStock(true);
    Paint();
    SavePng("quotes_filedata_f11_lists.png");
}

}  // namespace
}  // namespace quotes::filedata::test
