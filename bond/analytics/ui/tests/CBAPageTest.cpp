#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>

#include "bond/analytics/ui/tests/CBAUiKit.h"
#include "bond/analytics/ui/uZrHQControlHelper.h"
#include "bond/analytics/ui/ufrmCBACalculatorFrame.h"
#include "bond/analytics/ui/ufrmCBAGlobalPage.h"
#include "bond/analytics/ui/ufrmCBAQueryFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1SizePanel.h"
#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "platform/text/Text.h"
#include "testkit/Paths.h"

namespace bond::analytics::ui::test {
namespace {

using base::ui::TZrB1Grid;
using quotes::addin::HQFrameProp;
using quotes::addin::THQFrameData;

// The quotes module's embedding as the helpers use it: each frame a window
// in its parent, every command and size recorded.
struct Command : TZrRefCounted, IHQGlobalCommand {
    // Points into the command list of the frame that owns this object. CreateFrame sets it before
    // the frame is handed out, and it must be set before the first command.
    std::vector<std::pair<std::string, std::vector<ZrVariant>>>* log = nullptr;
    bool IsHQFormCreated() override { return true; }
    bool CreateHQForm() override { return true; }
    void DoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams) override {
        log->emplace_back(ACommand, AParams);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
};

// Frees are only counted and the records stay, so a test can still read a frame's commands after
// the page has let it go.
struct Invoke : TZrRefCounted, quotes::addin::IHQ3rdInvoke {
    struct Frame {
        std::string name;
        QWidget* window;
        std::vector<std::pair<std::string, std::vector<ZrVariant>>> commands;
        ZrPtr<Command> command{new Command};
    };
    // Held by pointer so that a frame keeps its address while the list grows: the command logs and
    // the references the tests keep point into it.
    std::vector<std::unique_ptr<Frame>> frames;
    int freed = 0;

    THQFrameData CreateFrame(void* AParent, const quotes::addin::TCFreePadInfo& AInfo) override {
        auto f = std::make_unique<Frame>();
        f->name = QString::fromUtf16(AInfo.FrameName).toStdString();
        // A child of the caller's panel, so Qt deletes it along with that panel; the pointer must
        // not be used once the page is gone.
        f->window = new QWidget(static_cast<QWidget*>(AParent));
        f->command->log = &f->commands;
        frames.push_back(std::move(f));
        // The record names the frame only by its place in the list here.
        return {reinterpret_cast<::widgets::TGraphicsFrameEx*>(frames.size()),
                ZrPtr<IHQGlobalCommand>(frames.back()->command.get())};
    }
    // The handle is the place counted from 1, which keeps 0 for no frame. With three frames, 3
    // gives frames[2], while 0 and 4 give null.
    Frame* Of(const THQFrameData& AFrame) const {
        const auto i = reinterpret_cast<std::size_t>(AFrame.pData);
        return i >= 1 && i <= frames.size() ? frames[i - 1].get() : nullptr;
    }
    // The handle is emptied after the count, so freeing the same one twice counts once.
    void FreeFrame(THQFrameData& AFrame) override {
        if (AFrame.pData)
            ++freed;
        AFrame = {};
    }
    void GetCommandIntf(const THQFrameData& AFrame, ZrPtr<IHQGlobalCommand>& AIntf) override {
        AIntf = AFrame.pDataIntf;
    }
    void SetProp(const THQFrameData& AFrame, HQFrameProp AProp, const ZrVariant& AValue) override {
        Frame* f = Of(AFrame);
        // Sizes are taken only as 64-bit integers; a value of another type, or a handle with no
        // frame, changes nothing.
        const auto* v = std::get_if<std::int64_t>(&AValue);
        if (!f || !v)
            return;
        if (AProp == HQFrameProp::poWidth)
            f->window->resize(int(*v), f->window->height());
        if (AProp == HQFrameProp::poHeight)
            f->window->resize(f->window->width(), int(*v));
    }
    ZrVariant GetProp(const THQFrameData& AFrame, HQFrameProp AProp) override {
        Frame* f = Of(AFrame);
        // The window travels as a number, as a native handle would. Other properties give an empty
        // value.
        if (f && AProp == HQFrameProp::poHandle)
            return std::int64_t(reinterpret_cast<std::intptr_t>(f->window));
        return {};
    }
};

struct CBAPage : CBAFixture {
    ZrPtr<Invoke> invoke{new Invoke};
    // The board's pick, as the quotes frame would report it.
    std::function<void(const std::string&)> boardPick;
    // The hook is global to the process, so the one found at the start is kept and put back for
    // later tests.
    THQFrameCodeHook realHook;
    // Every call returns the same Invoke, so the frames of all the page's parts land in one list,
    // in the order they were made.
    THQInvokeSource Source() {
        return [this] { return ZrPtr<quotes::addin::IHQ3rdInvoke>(invoke.get()); };
    }
    void SetUp() override {
        // Comes first because the directory and the context used below are the base fixture's.
        CBAFixture::SetUp();
        // The shipped control records.
        const std::filesystem::path etc = dir / "inst" / "etc" / "BondAnalysis";
        std::filesystem::create_directories(etc);
        // A missing source file throws here, so the tests cannot run on without the records.
        std::filesystem::copy_file(testkit::sourceDir() / "etc" / "BondAnalysis" / "CBAQuoteControls.xml",
                                   etc / "CBAQuoteControls.xml");
        base::ui::CreateB1AddIn();
        base::ui::GetB1AddIn()->SetContext(context.get());
        realHook = HQFrameCodeHook();
        // Keeps the callback instead of connecting it. A later call replaces it, so boardPick
        // belongs to the frame hooked last.
        HQFrameCodeHook() = [this](THQFrameData&, std::function<void(const std::string&)> AOnCode) {
            boardPick = std::move(AOnCode);
        };
    }
    void TearDown() override {
        // Put back before the fixture goes, because the replacement captures this.
        HQFrameCodeHook() = realHook;
        base::ui::FreeB1AddIn();
        CBAFixture::TearDown();
    }
};

TEST(CBAControls, RecordsAreReadWithCapsAndAHelperWithoutOneWritesNothing) {
    // The second control has a name and nothing else: it still makes a record, with an empty frame
    // name, and is used again below.
    const auto records = ReadHQControlRecords(
        "<HQControls><Control Name=\"A\" FrameName=\"FP1\" CmdName=\"HQCMD_TECHANALYZE\"><Param>110003.SH</Param>"
        "<Param>Minute</Param></Control><Control Name=\"B\"/></HQControls>");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, "A");
    EXPECT_EQ(records[0].second.CmdParam.size(), 2u);
    EXPECT_TRUE(records[1].second.FrameName.empty());
    // Text that is not XML gives no records instead of an error.
    EXPECT_TRUE(ReadHQControlRecords("<not xml").empty());
    // A file declared GB2312 is read from code page 936.
    const auto gb = ReadHQControlRecords(
        platform::text::utf8ToCp936("<?xml version=\"1.0\" encoding=\"GB2312\"?><HQControls><Control Name=\"转债走势\" "
                                    "PageName=\"分时\"/></HQControls>"));
    ASSERT_EQ(gb.size(), 1u);
    EXPECT_EQ(gb[0].first, "转债走势");
    EXPECT_EQ(gb[0].second.PageName, "分时");
    std::string many = "<HQControls>";
    for (int i = 0; i < 100; ++i)
        many += "<Control Name=\"c\"/>";
    // 100 controls go in and 64 come out, the cap. Their shared name also shows that duplicates
    // are kept.
    EXPECT_EQ(ReadHQControlRecords(many + "</HQControls>").size(), 64u);

    // No record: writing the trend's code has nowhere to go, and nothing breaks.
    QWidget panel;
    // Two cases end without a frame but differ in SetFirstParam: with no record it returns false,
    // while a record that names no frame takes the code and returns true.
    TZrHQControlBaseHelper helper(&panel, std::nullopt, nullptr);
    EXPECT_FALSE(helper.SetFirstParam("110003.SH"));
    helper.ShowHQControl();
    EXPECT_FALSE(helper.HasFrame());
    // A record naming no frame leaves its panel empty.
    TZrHQControlBaseHelper noFrame(&panel, records[1].second, nullptr);
    EXPECT_TRUE(noFrame.SetFirstParam("110003.SH"));
    noFrame.ShowHQControl();
    EXPECT_FALSE(noFrame.HasFrame());
}

TEST_F(CBAPage, ModulesOnFirstVisitSelectionsAndTheEmbeddedForms) {
    auto* page = new TfrmCBAGlobalPage(nullptr, CBAEnv(), Source());
    page->resize(1200, 800);
    page->show();
    QApplication::processEvents();
    TfrmCBAMainFrame& main = *page->MainFrame();
    // A module is made when its tab is first visited, so at the start just the two front tabs have
    // theirs. An unknown name gives null, as does a tab not yet visited.
    EXPECT_EQ(main.CreatedCount(), 2) << "the quotes and the clause progress";
    EXPECT_TRUE(main.GetModule("HisQuotation"));
    EXPECT_TRUE(main.GetModule("Progress"));
    EXPECT_FALSE(main.GetModule("Scatter"));
    EXPECT_FALSE(main.GetModule("nothing"));
    page->PageEnter();
    EXPECT_GT(main.pnlBottom->PanelSize(), 300) << "half of the frame";

    // The board: its frame in the quotes tab, filled by the record's command.
    ASSERT_TRUE(page->QuoteForm());
    ASSERT_GE(invoke->frames.size(), 1u);
    Invoke::Frame& board = *invoke->frames[0];
    EXPECT_EQ(board.name, "FP0001");
    // At least two commands: the first fills the board, the last tells it that it is shown.
    ASSERT_GE(board.commands.size(), 2u);
    EXPECT_EQ(board.commands.front().first, "HQCMD_STOCKLIST");
    EXPECT_EQ(std::get<std::string>(board.commands.front().second[0]), "可转债");
    EXPECT_EQ(board.commands.back().first, "HQCMD_ONFRAMESHOW") << "the page was entered";
    EXPECT_EQ(board.window->width(), page->QuoteForm()->pnlHQQuote->width());

    // The scatter tab collapses the bottom panel; leaving it restores it.
    main.pgeMain->setCurrentIndex(1);
    EXPECT_TRUE(main.GetModule("Scatter"));
    // The state depends on the tab: going to the scatter closes the panel, going on to the third
    // tab opens it again.
    EXPECT_TRUE(main.pnlBottom->IsHotSpotClosed());
    main.pgeMain->setCurrentIndex(2);
    EXPECT_FALSE(main.pnlBottom->IsHotSpotClosed());

    // The trends: the compare tab makes the list and the trend form.
    main.pgeSub->setCurrentIndex(5);
    auto* compare = dynamic_cast<TfrmCBACompare*>(main.GetModule("Compare"));
    ASSERT_TRUE(compare);
    ASSERT_TRUE(page->TrendForm());
    ASSERT_TRUE(Until([&] { return !compare->CompareList.empty(); }));
    // An odd width shows the rounding: 801 halves to 400 for each panel, and the spare pixel goes
    // to neither. FormResize is called directly so that no resize event has to be awaited.
    page->TrendForm()->resize(801, 300);
    page->TrendForm()->FormResize();
    EXPECT_EQ(page->TrendForm()->pCBond->width(), 400);
    EXPECT_EQ(page->TrendForm()->pStock->width(), 400);

    // A balance row: the current security, the calculator's next code and
    // the compare module; the trends follow.
    auto* balance = dynamic_cast<TfrmCBAQueryFrame*>(main.GetModule("Balance"));
    ASSERT_TRUE(balance);
    ASSERT_TRUE(Until([&] { return balance->Grid().Nodes().Count() > 3; }));
    TZrB1Grid& rows = balance->Grid();
    const std::string third = rows.GetZelmCode(rows.Nodes().GetNode(2));
    // Making a row current starts the whole chain checked below, with no click or double click.
    rows.SetCurrentNode(rows.Nodes().GetNode(2));
    EXPECT_EQ(context->current, third);
    EXPECT_EQ(main.CurQuoteSelectedZelmCode(), third);
    EXPECT_EQ(compare->ZelmCode(), third);
    EXPECT_EQ(page->TrendForm()->Bond(), third);
    EXPECT_EQ(page->TrendForm()->Stock(), compare->StockOf(third));
    EXPECT_FALSE(page->TrendForm()->Stock().empty());
    // The stand-in pairs a bond with its issuer, whose short name gave the bond's.
    const auto nameOf = [](const std::string& ACode) {
        for (const testkit::standin::Security& x : bond::test::BondUniverse())
            if (x.code == ACode)
                return x.name;
        return std::string();
    };
    // Three bytes are one Chinese character in UTF-8, so this compares the first character of the
    // two names.
    EXPECT_EQ(nameOf(page->TrendForm()->Stock()).substr(0, 3), nameOf(third).substr(0, 3));
    Invoke::Frame* bondTrend = nullptr;
    // Looks through all frames for one whose latest command asks for this bond's trend, so the
    // test does not depend on the order in which the frames were made.
    for (auto& f : invoke->frames)
        if (!f->commands.empty() && f->commands.back().first == "HQCMD_TECHANALYZE" &&
            std::get<std::string>(f->commands.back().second[0]) == third)
            bondTrend = f.get();
    EXPECT_TRUE(bondTrend) << "the bond's trend was asked for";

    // A clause-progress row: all but the calculator's code.
    auto* progress = dynamic_cast<TfrmCBAQueryFrame*>(main.GetModule("Progress"));
    ASSERT_TRUE(Until([&] { return progress->Grid().Nodes().Count() > 5; }));
    TZrB1Grid& clauses = progress->Grid();
    const std::string fifth = clauses.GetZelmCode(clauses.Nodes().GetNode(4));
    // With equal codes the checks below could not tell a change from none.
    ASSERT_NE(fifth, third);
    clauses.SetCurrentNode(clauses.Nodes().GetNode(4));
    EXPECT_EQ(context->current, fifth);
    EXPECT_EQ(compare->ZelmCode(), fifth);
    // Still the code of the balance row: the progress list moves the compare module and the
    // current security, not the calculator's next code.
    EXPECT_EQ(main.CurQuoteSelectedZelmCode(), third);

    // A board row: both trends and the calculator's next display.
    ASSERT_TRUE(boardPick) << "the board reports its picks";
    boardPick("110003.SH");
    EXPECT_EQ(main.CurQuoteSelectedZelmCode(), "110003.SH");
    EXPECT_EQ(page->TrendForm()->Bond(), "110003.SH");
    // The calculator is made only now, after the pick, and must start with the code that was
    // waiting for it.
    main.pgeSub->setCurrentIndex(6);
    auto* calc = dynamic_cast<TfrmCBACalculatorFrame*>(main.GetModule("Calculator"));
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->edtSecurityID->text().toStdString(), "110003.SH");

    // Leaving hides the embedded pages; the page frees every frame it made.
    page->PageLeave();
    EXPECT_EQ(board.commands.back().first, "HQCMD_ONFRAMEHIDE");
    // The number is taken before the page goes. Invoke belongs to the fixture and outlives the
    // page, so the frees made during its destruction can still be counted.
    const std::size_t made = invoke->frames.size();
    delete page;
    EXPECT_EQ(invoke->freed, static_cast<int>(made));
}

// The bond's and the stock's names come from the cache the service fills: a
// name that reads as markup shows as its characters.
TEST_F(CBAPage, TheTrendsNamesShowAsTheirCharacters) {
    context->bonds->security("110003.SH", "<b>x</b>", "K");
    context->bonds->security("600000.SH", "<img src=\"file:///etc/x.png\">", "A");
    TfrmConvertibleBondTrendForm form(nullptr, context.get(), Source());
    form.SetConvertibleBond("110003.SH");
    form.SetRelatedStock("600000.SH");
    EXPECT_EQ(form.lblBond->text().toStdString(), "转债：110003.SH <b>x</b>");
    EXPECT_EQ(form.lblStock->text().toStdString(), "正股：600000.SH <img src=\"file:///etc/x.png\">");
    // The format carries the proof: QLabel::text() returns the string as set under any format, but
    // with Qt's automatic detection these names would be drawn as markup.
    EXPECT_EQ(form.lblBond->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.lblStock->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace bond::analytics::ui::test
