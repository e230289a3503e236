// A report page end to end: a toolbar click shows its sector on the board
// through the page frame's stock-list command, and a picture of the page
// (sector toolbar with its overflow button, switch bar, tab strip, board).

#include "quotes/reports/tests/ReportPageKit.h"

#include "testkit/Paths.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/reporttabs/ReportTabContainers.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quotes::reports::test {
namespace {

TEST(ReportPage, AToolbarClickShowsItsSectorOnTheBoard) {
    ReportPage p(760, 420, 100);
    Board& b = p.board;
    EXPECT_EQ(b.report->SectorName(), "全部A股");
    EXPECT_EQ(p.tabs->CurPageId(), 0);
    navigation::TGPMFToolBarButton* bank = p.toolbar->MFButtons().front();
    ASSERT_EQ(bank->CurSector(), "银行");
    bank->OnClicked(bank, {bank->ControlRect().left + 2, 5});

    b.Settle();
    EXPECT_EQ(b.report->SectorName(), "银行");
    EXPECT_EQ(b.report->Grid()->Count(), 30);
    EXPECT_TRUE(bank->Toggle());
}

// The report tab container that layouts name "REPORTTAB" over the board's
// real report: a sector code reaches the report, which loads the sector's
// definitions and lists its members; the same sector again only clears the
// report's selected code; an unknown one falls back to "全部A股".
TEST(ReportPage, AReportTabHandsItsSectorToTheRealReport) {
    Board b(560, 420, false, 20);
    b.sectors["银行"] = ZrPtr<fakes::Sector>(new fakes::Sector("银行", {b.members[4], b.members[5]}));
    auto* tabs =
        dynamic_cast<::widgets::TGPReportTabContainer*>(::widgets::WidgetRegistry().CreateWidgetByTag("REPORTTAB"));
    ASSERT_NE(tabs, nullptr);
    tabs->SetID(5);
    tabs->SetVisible(true);
    tabs->SetAssocWidgetList("TGPDynamicReport");
    b.page->AddChild(tabs, false);
    tabs->OnInitialize();
    tabs->OnGlyphChange();
    ASSERT_EQ(tabs->GetAssocPage("TGPDynamicReport"), b.report);

    tabs->SetCode(ReportPage::Sector("银行"), false);
    b.Settle();
    EXPECT_EQ(b.report->SectorName(), "银行");
    EXPECT_FALSE(b.report->FileName().empty());
    ASSERT_GT(tabs->Count(), 0);
    EXPECT_EQ(b.RowCodes(), (std::vector<std::string>{b.members[4], b.members[5]}));

    quotedata::CodeData code;
    code.Clear();
    code.SetZelmCode(b.members[5]);
    b.report->SetReportSelCode(&code);
    EXPECT_EQ(b.report->ReportSelCode(), b.members[5]);
    tabs->SetCode(ReportPage::Sector("银行"), false);
    EXPECT_EQ(b.report->ReportSelCode(), "");

    tabs->SetCode(ReportPage::Sector("无此板块"), false);
    b.Settle();
    EXPECT_EQ(b.report->SectorName(), "全部A股");
    EXPECT_EQ(b.report->Grid()->Count(), 20);
}

TEST(ReportPage, PictureOfAReportPage) {
    ReportPage p(760, 420, 100);
    Board& b = p.board;
    for (int i = 0; i < 16; ++i)
        b.q.Push(b.members[i], {{"NewPrice", 10 + (i % 5) * 0.21 - 0.4},
                                {"PrevClose", 10},
                                {"ChangeRangeByPercent", ((i % 5) * 0.21 - 0.4) * 10},
                                {"Volume", 1200 + i * 31}});
    b.Paint();
    // The toolbar measured its captions while painting: some buttons did not fit.
    ASSERT_NE(p.toolbar->MoreButton(), nullptr);
    EXPECT_TRUE(p.toolbar->MoreButton()->Visible());
    EXPECT_FALSE(p.toolbar->MoreMenu().empty());
    EXPECT_GT(p.switchBar->Items()[0].SDIWidth, 25);
    const gfx::Bitmap& s = *b.host.Surface();
    QImage out(s.width(), s.height(), QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            out.setPixel(x, y, s.bits()[y * s.width() + x]);
    const std::filesystem::path file = testkit::binDir().parent_path() / "quotes_navigation_report_page.png";
    ASSERT_TRUE(out.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace quotes::reports::test
