// The repo and lending calculators against the stand-in bond service over
// loopback: their grids' configurations and answers, the keys each adds to
// its requests, the repo tree the page fills, the collateral dialog, the
// lending-rate chart, and frames freed while their requests run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <bit>
#include <limits>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1NumberEdit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/calc/uZrBCRepoRules.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/uZrBCRepoBox.h"
#include "bond/calc/ui/ufrmBC2Frame.h"
#include "bond/calc/ui/ufrmBC3Frame.h"
#include "bond/calc/ui/ufrmBC4BondManager.h"
#include "bond/calc/ui/ufrmBC4Frame.h"
#include "bond/calc/ui/ufrmBC5Frame.h"
#include "bond/calc/ui/ufrmBC6Frame.h"
#include "bond/calc/ui/ufrmBCDetailCalcBase.h"
#include "export/zmcombo/uZrZMComboBox.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;
namespace bu = bond::base::ui;

// The frames take their context, threads and manager from the environment set here, and ask their
// questions through the hook, so no box waits for a click. Frames are to be made after SetUp and
// be gone by TearDown, which takes both away.
struct RepoFrames : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBCThreadManager> bc;
    // The boxes shown so far, each as caption:text in the order they came. A test may clear it
    // midway.
    std::vector<std::string> asked;
    // What the boxes return from now on: true stands for OK, false for Cancel. Tests switch it
    // between two clicks.
    bool answer = true;
    void SetUp() override {
        BondServiceFixture::SetUp();
        // Built on the manager that the base class has set up, so the base SetUp has to run first.
        bc = std::make_unique<TZrBCThreadManager>(*manager);
        // A function and not a finished value: the environment is put together from the fixture's
        // pointers when it is asked for. It captures this, so it must be taken back before the
        // fixture goes.
        SetBCFrameEnv([this] {
            TZrBCFrameEnv env;
            env.Context = context.get();
            env.Threads = Env();
            env.Manager = bc.get();
            return env;
        });
        bu::B1UiHooks().MessageBox = [this](QWidget*, const std::string& AText, const std::string& ACaption,
                                            bu::TZrB1BoxKind) {
            asked.push_back(ACaption + ":" + AText);
            return answer;
        };
    }
    void TearDown() override {
        // Taken down in the opposite order: first the two functions that refer to this fixture,
        // then the thread manager that was built on the base class's manager, and the base last.
        SetBCFrameEnv(nullptr);
        bu::ResetB1UiHooks();
        bc.reset();
        BondServiceFixture::TearDown();
    }
    // The requests of a report so far.
    std::vector<std::string> Sent(const std::string& AReport) {
        std::vector<std::string> out;
        // The command has to begin with the report's name followed by a blank. So a longer name
        // with the same start is not counted, nor is a report nested in brackets in another one's
        // command: a BC4Invest request holding [report name=BC4Common counts for BC4Invest alone.
        for (const auto& r : service.requests())
            if (r.command.rfind("report name=" + AReport + " ", 0) == 0)
                out.push_back(r.command);
        return out;
    }
    std::string Last(const std::string& AReport) {
        const std::vector<std::string> all = Sent(AReport);
        return all.empty() ? std::string() : all.back();
    }
    std::size_t Count() { return service.requests().size(); }
    // Waits until the grid holds an answer given after ABefore requests.
    bool Answered(TZrBCGrid& AGrid, const std::string& AReport, std::size_t ABefore) {
        // HasData can still be true from an earlier answer, so the number of requests must have
        // passed ABefore as well. ABefore is a value of Count(), which covers all reports, and has
        // to be taken before the action that asks.
        return PumpUntil([&] { return AGrid.HasData() && Sent(AReport).size() > 0 && Count() > ABefore; });
    }
};

// The page's repo tree: sectors carry no code, securities carry theirs.
void FillRepoTree(TfrmCalcBase&, QTreeWidget& ANodes) {
    // Emptied first, so that filling the same tree again does not double its entries.
    ANodes.clear();
    auto* root = new QTreeWidgetItem(&ANodes, QStringList{QString::fromUtf8("银行间回购")});
    auto* outright = new QTreeWidgetItem(root, QStringList{QString::fromUtf8("买断式回购")});
    for (const char* code : {"OR007", "OR014"}) {
        auto* item = new QTreeWidgetItem(outright, QStringList{QString::fromUtf8(code)});
        // The shown text and the code are kept apart: OR007 is shown for OR007.IB, and further
        // down 7日回购 for R007.IB. The frames are given the shown text and must find the code
        // through the item.
        item->setData(0, Qt::UserRole, QString::fromUtf8(code) + ".IB");
    }
    auto* pledge = new QTreeWidgetItem(root, QStringList{QString::fromUtf8("质押式回购")});
    for (const auto& [name, code] : {std::pair{"7日回购", "R007.IB"}, {"14日回购", "R014.IB"}}) {
        auto* item = new QTreeWidgetItem(pledge, QStringList{QString::fromUtf8(name)});
        item->setData(0, Qt::UserRole, QString::fromUtf8(code));
    }
}

// Echoes its arguments instead of working out a tax, so a command shows which code, list and flag
// the frame asked with: OR007.IB and Tax give " TAX(OR007.IB:Tax)". The leading blank parts it
// from the key before.
std::string ReadTax(TfrmCalcBase&, const std::string& ACode, const std::string& AList, int, bool AMulti) {
    return " TAX(" + ACode + ":" + AList + (AMulti ? ":multi" : "") + ")";
}

// The fee texts as the page's tax calculator gives them.
std::string PageTax(TfrmCalcBase&, const std::string&, const std::string& AList, int, bool) {
    std::string out;
    // The texts follow the order of the list and an unknown entry adds nothing: "Tax,Com" gives "
    // FR=0.5 BRS=0.1 II=25 CG=0 RG=0".
    for (const std::string& entry : SplitBCCommaText(AList))
        out += entry == "yearDays" ? " Day=365"
               : entry == "Tax"    ? " FR=0.5 BRS=0.1"
               : entry == "Com"    ? " II=25 CG=0 RG=0"
                                   : "";
    return out;
}

// Asks in two steps: the grid's own rule first, then the frame's OnGetEditable, which may change
// the result. Where the grid resolves no cell the answer is no and the frame is not asked.
bool CellEditable(TZrBCGrid& AGrid, int ACol, int ARow) {
    TZrBCEditKind kind = bekNormal;
    bool editable = false;
    if (!AGrid.CellEditor(ACol, ARow, kind, editable))
        return false;
    if (AGrid.OnGetEditable)
        AGrid.OnGetEditable(AGrid, ACol, ARow, editable);
    return editable;
}

TEST_F(RepoFrames, BC3RequestsCarryTheRepoModeTermAndTaxTexts) {
    TfrmBC3Frame frame;
    // The layouts come from the service, so a new frame has no cells yet. firPrice being found
    // means that the main grid's layout has arrived.
    ASSERT_TRUE(
        PumpUntil([&] { return frame.MainGrid().FindCellInfoByName("firPrice") && frame.CalcGrid().RowCount() > 0; }));
    std::vector<std::string> shown;
    frame.SetOnBQZelmCodeChange([&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); });
    // The setter calls the handler at once with the code in force. Assigning the member
    // OnBQZelmCodeChange, as other tests here do, does not.
    EXPECT_EQ(shown, std::vector<std::string>{"OR007.IB"});
    frame.OnReadTax = ReadTax;
    EXPECT_EQ(BCEditTag(frame.edtZelmCode), &frame);
    // The code edit's focus goes to the page's handlers; Enter takes its code.
    std::vector<QWidget*> entered;
    frame.SetOnZelmCodeEditEnter([&](QWidget* AEdit) { entered.push_back(AEdit); });
    // Sent by hand, so the test does not depend on the window being active.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(frame.edtZelmCode, &focus);
    EXPECT_EQ(entered, std::vector<QWidget*>{frame.edtZelmCode});

    std::size_t before = Count();
    // The blank in front must be gone from both the frame's code and the edit once Enter has taken
    // the text.
    frame.edtZelmCode->setText(" 010107.IB");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(frame.edtZelmCode, &enter);
    EXPECT_EQ(frame.ZelmCode(), "010107.IB");
    EXPECT_EQ(frame.edtZelmCode->text().toStdString(), "010107.IB");
    ASSERT_TRUE(Answered(frame.MainGrid(), "BC3Main", before));
    // The info and sell grids are awaited too, because the loop below looks at what was sent for
    // the sell grid and more than the main grid's answer is read.
    ASSERT_TRUE(PumpUntil([&] { return frame.InfoGrid().HasData() && frame.SellGrid().HasData(); }));
    // Before the tree is filled every request names the default repo.
    for (const char* report : {"BC3Main", "BC3Sell", "BC3Calc"})
        for (const std::string& command : Sent(report))
            EXPECT_NE(command.find("repoCode=OR007.IB"), std::string::npos) << command;
    // The blanks belong to the expected text: two of them stand between calcType=0 and repoCode.
    EXPECT_NE(Last("BC3Main").find(" version=2 calcType=0  repoCode=OR007.IB repoTerm="), std::string::npos);
    // The answer's term and days land in their edits; the next request carries the term.
    EXPECT_EQ(frame.edtRepoTerm->text().toStdString(), "7");
    EXPECT_EQ(frame.edtCashDays->text().toStdString(), "7");
    EXPECT_EQ(GetBCCellText(frame.InfoGrid().FindCellInfoByName("bondCode")), "010107.IB");
    before = Count();
    frame.QueryAll();
    // QueryAll asks for all four grids, hence at least four more requests. bc->Count() is the
    // number still running, and at 0 no late answer can change the edits while they are read.
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 4 && bc->Count() == 0; }));
    EXPECT_NE(Last("BC3Main").find(" version=2 calcType=0  repoCode=OR007.IB repoTerm=7"), std::string::npos)
        << Last("BC3Main");

    // With tax: the repo's "Tax" text before the bond's "Com" text, the reverse side off.
    frame.chkTex->setChecked(true);
    before = Count();
    frame.btnCalcClick();
    ASSERT_TRUE(PumpUntil([&] { return Count() > before && bc->Count() == 0; }));
    const std::string calc = Last("BC3Calc");
    // The calculation's command nests the main grid's own in brackets, after the keys that the
    // frame adds. The echo of ReadTax shows the split: Tax is asked for the repo's code and Com
    // for the bond's.
    EXPECT_NE(
        calc.find(" version=2 repoCode=OR007.IB TAX(OR007.IB:Tax) TAX(010107.IB:Com) sellRepo=0 [report name=BC3Main"),
        std::string::npos)
        << calc;
    // Calc stays true while the calculation runs. Reading the result before it falls would find
    // the null marker of the empty cell.
    ASSERT_TRUE(PumpUntil([&] { return !frame.CalcGrid().Calc; }));
    EXPECT_NE(GetBCCellText(frame.CalcGrid().FindCellInfoByName("resInterest")), "－");
    // The sell side: not editable and not requeried until the bond is sold.
    const int sellCol = 1, sellRow = 1;
    EXPECT_FALSE(CellEditable(frame.SellGrid(), sellCol, sellRow));
    // Counts over both calls of chkTexClick. The first comes while the sell side is off and must
    // send nothing; the second comes after chkSellRepo is set and sends one request. Exactly one
    // more in total proves both.
    before = Count();
    frame.chkTexClick();
    frame.chkSellRepo->setChecked(true);
    EXPECT_TRUE(CellEditable(frame.SellGrid(), sellCol, sellRow));
    frame.chkTexClick();
    ASSERT_TRUE(PumpUntil([&] { return Count() > before; }));
    EXPECT_EQ(Count(), before + 1);
    // The sell side asks for both texts in one call and for the bond's code, unlike the
    // calculation above with its two calls.
    EXPECT_NE(Last("BC3Sell").find(" version=2 repoCode=OR007.IB TAX(010107.IB:Tax,Com)"), std::string::npos);
}

TEST_F(RepoFrames, BC3RepoTreeChoicesAndModes) {
    TfrmBC3Frame frame;
    // No cell is at this place until the layout is there. Row 9 is the highest that the test
    // reads.
    ASSERT_TRUE(PumpUntil([&] { return frame.MainGrid().GetCellInfo(1, 9) != nullptr; }));
    frame.SetZelmCode("010107.IB");
    // All four grids filled and nothing running. Only then do the comparisons with Count() hold,
    // since a request still on its way would be counted as an effect of the next step.
    auto settled = [&] {
        return PumpUntil([&] {
            return frame.MainGrid().HasData() && frame.CalcGrid().HasData() && frame.SellGrid().HasData() &&
                   frame.InfoGrid().HasData() && bc->Count() == 0;
        });
    };
    ASSERT_TRUE(settled());
    // The setter runs the filler at once on the box's tree, so the tree can be read on the next
    // line.
    frame.SetOnFillRepoSector(FillRepoTree);
    QTreeWidget* tree = frame.cbbBuyType->TreeView();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    std::vector<std::string> shown;
    // Assigned to the member and not through the setter, so it is not called with the current code
    // and shown starts without an entry.
    frame.OnBQZelmCodeChange = [&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); };

    // A sector cannot be chosen; the same contract again sends nothing.
    std::size_t before = Count();
    frame.cbbBuyType->SetText("买断式回购");
    frame.cbbBuyTypeChange();
    // The refused sector's text is replaced by that of the contract in force. The second change
    // therefore finds the contract it already has.
    EXPECT_EQ(frame.cbbBuyType->Text(), "OR007");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(Count(), before);
    EXPECT_TRUE(shown.empty());
    // Another contract resets the mode and the reverse side and requeries the four grids.
    frame.cbbCalcType->setCurrentIndex(2);
    // This and mode 2 are set beforehand, so that their reset by the new contract can be seen.
    frame.chkSellRepo->setChecked(true);
    frame.cbbBuyType->SetText("OR014");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(shown, std::vector<std::string>{"OR014.IB"});
    EXPECT_EQ(frame.cbbCalcType->currentIndex(), 0);
    EXPECT_FALSE(frame.chkSellRepo->isChecked());
    // The term 14 comes with the answer for OR014; the 7 of the contract before shows until then.
    // At least four more requests stand for the four grids.
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 4 && frame.edtRepoTerm->text() == "14"; }));
    EXPECT_NE(Last("BC3Main").find("repoCode=OR014.IB"), std::string::npos);

    // Mode 1 computes the maturity side: column 2 from row 4 is read-only and
    // column 1 keeps one choice among rows 4 to 7.
    frame.cbbCalcType->setCurrentIndex(1);
    EXPECT_EQ(frame.lblCalcTypeInfo->text().toStdString(), "输入首次交易价格、回购利率，计算到期交易价格");
    for (int row = 4; row <= 7; ++row) {
        EXPECT_FALSE(CellEditable(frame.MainGrid(), 2, row)) << row;
        EXPECT_TRUE(CellEditable(frame.MainGrid(), 1, row)) << row;
        EXPECT_FALSE(frame.MainGrid().GetCellInfo(2, row)->Checked) << row;
    }
    int checked = 0;
    for (int row = 4; row <= 7; ++row)
        checked += frame.MainGrid().GetCellInfo(1, row)->Checked ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(CellEditable(frame.MainGrid(), 1, 9));
    frame.cbbCalcType->setCurrentIndex(0);
    // Back in mode 0 the sides change over: row 9 of column 1 closes and loses its check, and one
    // of rows 4 to 7 in column 2 is checked. Which of them it is, the test leaves open.
    EXPECT_FALSE(CellEditable(frame.MainGrid(), 1, 9));
    EXPECT_FALSE(frame.MainGrid().GetCellInfo(1, 9)->Checked);
    EXPECT_TRUE(frame.MainGrid().GetCellInfo(2, 4)->Checked || frame.MainGrid().GetCellInfo(2, 5)->Checked ||
                frame.MainGrid().GetCellInfo(2, 6)->Checked || frame.MainGrid().GetCellInfo(2, 7)->Checked);
    // The info grid never edits.
    EXPECT_FALSE(CellEditable(frame.InfoGrid(), 1, 0));
}

TEST_F(RepoFrames, BC5RepoChangeKeepsTheBondAndTaxGoesOnlyWhereAsked) {
    TfrmBC5Frame frame;
    // The comparison's result list also gets its layout from the service, so it is waited for
    // here; saving a result further down needs its columns.
    ASSERT_TRUE(PumpUntil([&] {
        return frame.TradeSettingGrid().HasData() && frame.InvestmentPLGrid().HasData() &&
               frame.CompareFrame()->ResultGrid().Columns().ColumnCount() > 0 && bc->Count() == 0;
    }));
    frame.OnReadTax = PageTax;
    frame.SetOnFillRepoSector(FillRepoTree);
    // The starting repo is the pledged R007.IB, and filling the tree has not changed it.
    EXPECT_EQ(frame.RepoCode(), "R007.IB");
    frame.SetZelmCode("010107.IB");
    ASSERT_TRUE(PumpUntil([&] { return frame.BaseInfoGrid().HasData() && bc->Count() == 0; }));
    EXPECT_EQ(GetBCCellText(frame.BaseInfoGrid().FindCellInfoByName("bondCode")), "010107.IB");
    // Day=365 is what PageTax gives for the entry yearDays. The trade request carries it although
    // the tax box has not been checked.
    EXPECT_NE(Last("BC5Trade").find(" version=2 repoCode=R007.IB Day=365"), std::string::npos) << Last("BC5Trade");

    std::vector<std::string> shown;
    frame.OnBQZelmCodeChange = [&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); };
    const std::size_t before = Count();
    frame.cbbBuyType->SetText("14日回购");
    frame.cbbBuyTypeChange();
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 3 && bc->Count() == 0; }));
    EXPECT_EQ(shown, std::vector<std::string>{"R014.IB"});
    // Two codes are in force at once. The page is told of the new repo, while the edit keeps the
    // bond, and the trade request names both: the bond as zelmcode and the repo as repoCode.
    EXPECT_EQ(frame.edtZelmCode->text().toStdString(), "010107.IB");
    for (const char* report : {"BC5BaseInfo", "BC5Trade", "BC5PL"})
        EXPECT_NE(Last(report).find("zelmcode=010107.IB"), std::string::npos) << report;
    EXPECT_NE(Last("BC5Trade").find("repoCode=R014.IB Day=365"), std::string::npos);

    // Without tax the profit request carries none; with it, the repo's and the bond's.
    frame.btnCalcClick();
    ASSERT_TRUE(PumpUntil([&] { return !frame.InvestmentPLGrid().Calc; }));
    std::string pl = Last("BC5PL");
    // FR= opens the repo's tax text from PageTax and II= the bond's. Neither may be there while
    // the box is unchecked; the blank in front keeps the search from hitting the end of a longer
    // key.
    EXPECT_EQ(pl.find(" FR="), std::string::npos) << pl;
    EXPECT_EQ(pl.find(" II="), std::string::npos) << pl;
    EXPECT_NE(pl.find("[report name=BC5Trade"), std::string::npos);
    frame.chkTex->setChecked(true);
    frame.btnCalcClick();
    ASSERT_TRUE(PumpUntil([&] { return !frame.InvestmentPLGrid().Calc; }));
    pl = Last("BC5PL");
    // In this report the tax texts come before repoCode, whereas BC3's calculation puts them after
    // it.
    EXPECT_NE(pl.find(" version=2 FR=0.5 BRS=0.1 II=25 CG=0 RG=0 repoCode=R014.IB"), std::string::npos) << pl;
    EXPECT_NE(GetBCCellText(frame.InvestmentPLGrid().FindCellInfoByName("interest")), "－");

    // A saved result names the pledged bond though no grid has a cell "BondCode".
    frame.CompareFrame()->actSaveResultList->trigger();
    // In a list a cell is found by its row and the name of its column, not by a cell name. Each
    // saving adds one row, so the first saved result is node 0.
    TZrBCGrid& results = frame.CompareFrame()->ResultGrid();
    ASSERT_EQ(results.Nodes().Count(), 1);
    EXPECT_EQ(GetBCCellText(results.FindCellInfoByColumnName(results.Nodes().GetNode(0), "BondCode")), "010107.IB");
    EXPECT_NE(GetBCCellText(results.FindCellInfoByColumnName(results.Nodes().GetNode(0), "interest")), "");
}

// An answer of text columns Date and Value, encoded and then read back by Deserialize, so the
// values pass through the decoder as a real answer's would. The names are fixed here; the caller
// hands ShowRateHistory a list of names of its own, which may differ.
struct History {
    std::unique_ptr<screener::broker::TPelmoResponse> response = std::make_unique<screener::broker::TPelmoResponse>();
    explicit History(const std::vector<std::vector<std::string>>& ARows) {
        response->Deserialize(testkit::pelmo::reportAnswer(testkit::pelmo::encodeReport(
            3, {{"Date", testkit::pelmo::String}, {"Value", testkit::pelmo::String}}, ARows)));
    }
};

TEST_F(RepoFrames, BC6HistoryChartAndCodeChoice) {
    TfrmBC6Frame frame;
    // A fixed clock, or the range in the chart's title would change from day to day. The fraction
    // is the time of day and must not move the date.
    frame.ResultGrid().Today = [] { return 45443.4; };  // 2024-05-31 on the servers' clock
    frame.OnReadTax = PageTax;
    std::vector<std::string> shown;
    frame.SetOnBQZelmCodeChange([&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); });
    EXPECT_EQ(shown, std::vector<std::string>{"IBO001.IB"});
    // The main frame's default code is not a lending code: the first is taken.
    frame.SetZelmCode("080025.IB");
    EXPECT_EQ(frame.ZelmCode(), "IBO001.IB");
    ASSERT_TRUE(PumpUntil(
        [&] { return frame.ResultGrid().HasData() && !frame.ZMChart1->AllSe()[0].Data.empty() && bc->Count() == 0; }));
    EXPECT_EQ(Last("BC6.IBOHistoryQuote"), "report name=BC6.IBOHistoryQuote zelmCode=IBO001.IB");
    // With today at 2024-05-31 the range ends on the day before and begins on the same date a year
    // earlier.
    EXPECT_EQ(frame.ZMChart1->Title(), "2023年05月31日-2024年05月30日  拆借利率走势");
    // About a year of working days.
    const std::size_t points = frame.ZMChart1->AllSe()[0].Data.size();
    // Both ends counted, the range has 366 days. Its 52 full weeks hold 260 working days, and the
    // two days left, a Wednesday and a Thursday, make 262. The bounds leave room for some days
    // more or less.
    EXPECT_GT(points, 250u);
    EXPECT_LT(points, 270u);
    EXPECT_NE(Last("BC6Result").find("zelmcode=IBO001.IB"), std::string::npos);
    EXPECT_NE(Last("BC6Result").find(" Day=365"), std::string::npos);
    // One call came from setting the handler and one from SetZelmCode, although the bond's code
    // was replaced by the lending code that was already shown.
    EXPECT_EQ(shown.size(), 2u);

    // The shown code again sends nothing; another one asks for its history.
    std::size_t before = Count();
    frame.cbbZelmCodeChange();
    frame.SetZelmCode("IBO001.IB");
    EXPECT_EQ(Count(), before);
    // Serves as the mark of the old series. While the new history is on its way the old points
    // stay in the chart, so having points is no sign of the new answer; a higher first rate is.
    const double overnight = frame.ZMChart1->AllSe()[0].Data[0].y;
    frame.SetZelmCode("IBO1M.IB");
    EXPECT_EQ(frame.cbbZelmCode->currentText().toStdString(), "IBO1M.IB");
    // A month's money costs more than overnight money.
    ASSERT_TRUE(
        PumpUntil([&] { return frame.ZMChart1->AllSe()[0].Data[0].y > overnight && frame.ResultGrid().HasData(); }));
    EXPECT_EQ(Last("BC6.IBOHistoryQuote"), "report name=BC6.IBOHistoryQuote zelmCode=IBO1M.IB");
    EXPECT_EQ(shown.back(), "IBO1M.IB");

    // The picture for a person to look at: the result and a year of rates.
    frame.resize(1000, 620);
    frame.show();
    QApplication::processEvents();
    frame.ZMChart1->Draw();
    QApplication::processEvents();
    const std::filesystem::path pictures = testkit::binDir().parent_path() / "bond-calculators";
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(frame.grab().toImage().save(QString::fromStdString((pictures / "bc6-lending-rates.png").string())));

    // Answers the chart refuses, and a rate that is no number as a gap.
    auto series = [&]() -> tzmchart::TZrSeries& { return frame.ZMChart1->AllSe()[0]; };
    const std::size_t drawn = series().Data.size();
    // One good row, so the refusals below can only come from the rest: a wrong second name, a
    // wrong first name, three names for two columns, and no response at all. After each the year's
    // points must still be there.
    History bad(std::vector<std::vector<std::string>>{{"20240102", "1.85"}});
    frame.ShowRateHistory({"Date", "Rate"}, bad.response.get());
    frame.ShowRateHistory({"Day", "Value"}, bad.response.get());
    frame.ShowRateHistory({"Date", "Value", "Volume"}, bad.response.get());
    frame.ShowRateHistory({"Date", "Value"}, nullptr);
    EXPECT_EQ(series().Data.size(), drawn);
    History gap(std::vector<std::vector<std::string>>{{"20240102", "1.85"}, {"20240103", "--"}, {"20240104", "1.9"}});
    frame.ShowRateHistory({"Date", "Value"}, gap.response.get());
    // An accepted history replaces the points and does not add to them: three rows, three points.
    // The row with "--" keeps its place as a null point, so the later ones do not move up.
    ASSERT_EQ(series().Data.size(), 3u);
    EXPECT_DOUBLE_EQ(series().Data[0].y, 1.85);
    EXPECT_TRUE(series().Data[1].IsNull);
    EXPECT_FALSE(series().Data[2].IsNull);

    // A saved result names the lending code.
    ASSERT_TRUE(PumpUntil([&] { return frame.CompareFrame()->ResultGrid().Columns().ColumnCount() > 0; }));
    frame.CompareFrame()->actSaveResultList->trigger();
    TZrBCGrid& results = frame.CompareFrame()->ResultGrid();
    ASSERT_EQ(results.Nodes().Count(), 1);
    EXPECT_EQ(GetBCCellText(results.FindCellInfoByColumnName(results.Nodes().GetNode(0), "zelmCode")), "IBO1M.IB");
}

// Gives the text as the list shows it, so numbers come with their column's format: a volume of
// 2000 reads 2,000.00. The row has to exist.
std::string CellText(TZrBCGrid& AGrid, int ARow, const std::string& AColumn) {
    return GetBCCellText(AGrid.FindCellInfoByColumnName(AGrid.Nodes().GetNode(ARow), AColumn));
}

// Goes through the life of the collateral list in one run: two rows added, one edited, another
// appended, then deleting and clearing. The steps build on one another's rows, so their order and
// the row numbers in the checks belong together.
TEST_F(RepoFrames, BC4CollateralDialogAddsEditsAndDeletesRows) {
    TfrmBC4Frame frame;
    frame.OnReadTax = PageTax;
    ASSERT_TRUE(PumpUntil([&] {
        return frame.AllBondInfoGrid().Columns().ColumnCount() > 0 && frame.CommonInfoGrid().HasData() &&
               frame.InvestLoseGrid().HasData() && bc->Count() == 0;
    }));
    EXPECT_NE(Last("BC4Common").find(" repoCode=OR007.IB"), std::string::npos);
    int shown = 0;
    // What happens in the dialog the next time it opens. The function below refers to this
    // variable, so each step only has to assign a new one before it runs the frame's action.
    std::function<void(TfrmBC4BondManager&)> drive;
    // Stands in for the dialog's modal run. It waits until both grids have their layouts, lets
    // drive press the buttons, and returns the result that they have set.
    frame.ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        ++shown;
        EXPECT_TRUE(frame.OwnsCodeEditOwner(&ADialog));
        EXPECT_EQ(BCEditTag(ADialog.edtZelmCode), &ADialog);
        EXPECT_TRUE(PumpUntil([&] {
            return ADialog.AddBondGrid().FindCellInfoByName("firPrice") &&
                   ADialog.SellBondGrid().FindCellInfoByName("sellPrice");
        }));
        drive(ADialog);
        return ADialog.result();
    };
    // Enters a code and waits until the dialog has come to rest. The requests of BC4SellBond are
    // counted from before, because an earlier bond has sent some too. A failed ASSERT leaves only
    // this function, and the calling step goes on.
    auto type = [&](TfrmBC4BondManager& ADialog, const char* ACode) {
        const std::size_t before = Sent("BC4SellBond").size();
        ADialog.edtZelmCode->setText(QString::fromUtf8(ACode));
        ADialog.edtZelmCodeKeyPress();
        ASSERT_TRUE(PumpUntil([&] {
            return ADialog.AddBondGrid().HasData() && !ADialog.edtShortName->text().isEmpty() &&
                   Sent("BC4SellBond").size() > before && bc->Count() == 0;
        }));
    };

    // Editing an empty collateral grid opens nothing.
    frame.actEditBondExecute();
    EXPECT_EQ(shown, 0);

    // Two bonds, the second saved with the calculation.
    drive = [&](TfrmBC4BondManager& ADialog) {
        type(ADialog, "010107.IB");
        // The Com text of PageTax, kept in a form that can travel as a list value: underscores for
        // the blanks and the full-width ＝ for the equals sign. With a blank or a plain = in it the
        // grid would not send the text.
        EXPECT_EQ(ADialog.TaxOP, "II＝25_CG＝0_RG＝0");
        EXPECT_EQ(ADialog.property("bcZelmCode").toString(), "010107.IB");
        EXPECT_NE(Last("BC4AddBond").find(" bondName="), std::string::npos);
        EXPECT_NE(Last("BC4AddBond").find(" volume="), std::string::npos);
        EXPECT_NE(Last("BC4SellBond").find(" FR=0.5 BRS=0.1 [report name=BC4AddBond"), std::string::npos)
            << Last("BC4SellBond");
        ADialog.edtVolume->setText("2000");
        // Saving adds the row but leaves the dialog open and ready for the next bond; btnCalcClick
        // saves as well and then closes it. So one opening yields two rows.
        ADialog.btnSaveClick();
        EXPECT_EQ(ADialog.edtZelmCode->text(), "");
        type(ADialog, "080005.IB");
        ADialog.btnCalcClick();
    };
    frame.actAddBondExecute();
    EXPECT_EQ(shown, 1);
    // The frame must not keep a pointer to the dialog once it has ended.
    EXPECT_EQ(frame.BondManager(), nullptr);
    TZrBCGrid& all = frame.AllBondInfoGrid();
    ASSERT_EQ(all.Nodes().Count(), 2);
    EXPECT_EQ(CellText(all, 0, "bondCode"), "010107.IB");
    EXPECT_EQ(CellText(all, 0, "volume"), "2,000.00");
    EXPECT_EQ(CellText(all, 0, "isSell"), "False");
    EXPECT_EQ(CellText(all, 0, "TaxOP"), "II＝25_CG＝0_RG＝0");
    EXPECT_EQ(CellText(all, 1, "bondCode"), "080005.IB");
    EXPECT_NE(CellText(all, 1, "firPrice"), "");
    // The calculation carries the conditions and the whole collateral list.
    ASSERT_TRUE(PumpUntil([&] { return !frame.InvestLoseGrid().Calc && !frame.CalcResultGrid().Calc; }));
    const std::string invest = Last("BC4Invest");
    // The nested request follows repoCode directly, with no blank before the bracket, unlike the
    // calculation of BC3. The collateral rows go along as a list, their codes joined by a
    // semicolon.
    EXPECT_NE(invest.find(" version=2 repoCode=OR007.IB[report name=BC4Common"), std::string::npos) << invest;
    EXPECT_NE(invest.find("010107.IB;080005.IB"), std::string::npos) << invest;
    EXPECT_NE(invest.find(" tax=0]"), std::string::npos) << invest;
    EXPECT_NE(GetBCCellText(frame.CalcResultGrid().FindCellInfoByName("firAmount")), "－");
    // The current row's bond shows in the bond data tab.
    ASSERT_TRUE(PumpUntil([&] { return frame.BaseInfoGrid().HasData(); }));
    EXPECT_EQ(frame.BaseInfoGrid().ZelmCode(), "080005.IB");

    // A face amount kept as NaN opens as 0 in the dialog.
    {
        TZrBCGridCellInfo* volume = all.FindCellInfoByColumnName(all.Nodes().GetNode(1), "volume");
        ASSERT_TRUE(volume && volume->Data);
        // The type and the value are kept as a pair and put back together, since the bits have a
        // meaning only under their type. Without that the later steps would work on a NaN row.
        const auto kept = std::make_pair(volume->DataType, *volume->Data);
        volume->DataType = bond::base::b1dtDouble;
        volume->Data->Type = bond::base::b1dtDouble;
        volume->Data->Bits = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
        // The edit action opens the current row, so the changed one is made current first.
        all.SetCurrentNode(all.Nodes().GetNode(1));
        std::string opened;
        drive = [&](TfrmBC4BondManager& ADialog) { opened = ADialog.edtVolume->text().toStdString(); };
        frame.actEditBondExecute();
        EXPECT_EQ(opened, "0");
        volume->DataType = kept.first;
        *volume->Data = kept.second;
        ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
    }

    // Editing the first row, another code typed makes the save an append;
    // "保存并计算" without a code asks, Cancel stays, OK closes without a row.
    all.SetCurrentNode(all.Nodes().GetNode(0));
    drive = [&](TfrmBC4BondManager& ADialog) {
        // ModifyNode is the row that a save writes back to. While it is null a save appends.
        EXPECT_EQ(ADialog.ModifyNode, all.Nodes().GetNode(0));
        EXPECT_EQ(ADialog.edtZelmCode->text(), "010107.IB");
        // The edit takes the plain number, without the grouping and decimals that the list shows
        // for it.
        EXPECT_EQ(ADialog.edtVolume->text(), "2000");
        // A code the page's picker gives the calculator lands in the dialog.
        const std::size_t asked = Sent("BC4AddBond").size();
        // A code set on the calculator is passed on to its open dialog and counts there like a
        // typed one. It breaks the tie to the edited row, so row 0 keeps its bond and the new one
        // becomes a third row.
        frame.SetZelmCode("100015.IB");
        EXPECT_EQ(ADialog.edtZelmCode->text().toStdString(), "100015.IB");
        EXPECT_EQ(ADialog.ZelmCode(), "100015.IB");
        EXPECT_EQ(ADialog.ModifyNode, nullptr);
        ASSERT_TRUE(PumpUntil(
            [&] { return Sent("BC4AddBond").size() > asked && ADialog.AddBondGrid().HasData() && bc->Count() == 0; }));
        // Uses up the code: the row is appended and the edit is ready for another bond. Both
        // clicks on the calculation that follow therefore find no code and ask, which gives the
        // two boxes checked below.
        ADialog.btnSaveClick();
        answer = false;
        ADialog.btnCalcClick();
        EXPECT_EQ(ADialog.result(), QDialog::Rejected);
        answer = true;
        ADialog.btnCalcClick();
    };
    frame.actEditBondExecute();
    EXPECT_EQ(asked, (std::vector<std::string>{"债券计算器:请输入债券代码。", "债券计算器:请输入债券代码。"}));
    ASSERT_EQ(all.Nodes().Count(), 3);
    EXPECT_EQ(CellText(all, 0, "bondCode"), "010107.IB");
    EXPECT_EQ(CellText(all, 2, "bondCode"), "100015.IB");
    // There is no dialog now and no owner given. The two missing pointers must not be taken for a
    // match.
    EXPECT_FALSE(frame.OwnsCodeEditOwner(nullptr));

    // Deleting the last row selects the new last one.
    all.SetCurrentNode(all.Nodes().GetNode(2));
    // Deleting asks first, and answer is true at this point, so the row goes. Clearing asks as
    // well: the first try below is cancelled and keeps both rows.
    frame.actDeleteBondExecute();
    ASSERT_EQ(all.Nodes().Count(), 2);
    EXPECT_EQ(all.CurrentNode(), all.Nodes().GetNode(1));
    answer = false;
    frame.actClearBondExecute();
    EXPECT_EQ(all.Nodes().Count(), 2);
    answer = true;
    frame.actClearBondExecute();
    EXPECT_EQ(all.Nodes().Count(), 0);
    // The list laid out anew while the delete box is up: the row asked
    // about went with it, and the answer deletes nothing more, not even a
    // new row in its place; a row holding the same bond is the one asked
    // about.
    const auto addRow = [&](const char* ACode) {
        // A row made without the dialog, with no cell but its bondCode at column 1. That is enough
        // for the delete to tell one bond from another.
        TZrF9DataGridNode* node = all.Nodes().AddNode();
        TZrBCGridCellInfo* cell = all.AddCellInfo(node, 1, "bondCode");
        cell->DataType = bond::base::b1dtString;
        ASSERT_TRUE(EnsureBCCellValue(*cell));
        SetBCCellText(ACode, cell);
    };
    addRow("010107.IB");
    all.SetCurrentNode(all.Nodes().GetNode(0));
    // The fixture's hook is kept and called by the new one, so asked and answer go on working. It
    // is put back at the end, because the new one refers to variables of this test.
    const auto ask = bu::B1UiHooks().MessageBox;
    const char* refill = "100015.IB";
    // Runs while the delete waits for its answer: the grid is emptied and filled again, so the
    // node that was current when the question came up no longer exists when true is returned.
    // refill is read at that moment, so it can be changed between the two tries.
    bu::B1UiHooks().MessageBox = [&](QWidget* AOwner, const std::string& AText, const std::string& ACaption,
                                     bu::TZrB1BoxKind AKind) {
        all.ClearNodes();
        addRow(refill);
        return ask(AOwner, AText, ACaption, AKind);
    };
    asked.clear();
    frame.actDeleteBondExecute();
    EXPECT_EQ(asked, std::vector<std::string>{"债券计算器:确定要删除所选抵押券么？"});
    // The confirmed delete has left the new row alone, because it holds 100015.IB and the question
    // was about 010107.IB. In the second try both are 010107.IB and the row goes.
    ASSERT_EQ(all.Nodes().Count(), 1);
    EXPECT_EQ(GetBCCellText(all.CellAt(all.Nodes().GetNode(0), 1)), "100015.IB");
    refill = "010107.IB";
    all.SetCurrentNode(all.Nodes().GetNode(0));
    all.ClearNodes();
    addRow("010107.IB");
    all.SetCurrentNode(all.Nodes().GetNode(0));
    frame.actDeleteBondExecute();
    EXPECT_EQ(all.Nodes().Count(), 0);
    bu::B1UiHooks().MessageBox = ask;

    // A box text without a tree node asks with the default repo.
    frame.SetOnFillRepoSector(FillRepoTree);
    const std::size_t before = Count();
    frame.cbbBuyType->SetText("OR021");
    frame.cbbBuyTypeChange();
    EXPECT_EQ(frame.RepoCode(), "OR007.IB");
    // At least three requests for one change of repo, each asked with the default since OR021 is
    // not in the tree.
    ASSERT_TRUE(PumpUntil([&] { return Count() >= before + 3 && bc->Count() == 0; }));
    EXPECT_NE(Last("BC4Common").find(" repoCode=OR007.IB"), std::string::npos);
}

// The dialog's code edit opens the bonds' picker itself: a digit typed
// there goes to the picker, its choice to the edit, and the posted message
// 1133 looks the bond up and lets "保存并计算" append its row, also while a
// row was being edited; a picker closed without a choice keeps the bond.
TEST_F(RepoFrames, BC4DialogCodeEditOpensThePickerItself) {
    TfrmBC4Frame frame;
    frame.OnReadTax = PageTax;
    std::vector<std::string> entered;
    // entered and exits follow the page's smart input being turned off and given back. pageEnters
    // watches the page's own handler for code edits, which this dialog must not call.
    frame.OnEditEnter = [&](QWidget* AEdit) { entered.push_back(AEdit->objectName().toStdString()); };
    int exits = 0;
    frame.OnEditExit = [&](QWidget*) { ++exits; };
    int pageEnters = 0;
    frame.SetOnZelmCodeEditEnter([&](QWidget*) { ++pageEnters; });
    ASSERT_TRUE(PumpUntil([&] { return frame.AllBondInfoGrid().Columns().ColumnCount() > 0 && bc->Count() == 0; }));
    std::vector<std::string> keys;
    std::string choice = "010107.IB";
    // The focus comes first, with a reason other than the window's activation, because the dialog
    // does not count that one as entering the edit. Then the key is pressed.
    auto typeInto = [&](TfrmBC4BondManager& ADialog, char AKey) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(ADialog.edtZelmCode, &in);
        QTest::keyClick(ADialog.edtZelmCode, AKey);
    };
    frame.ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        // Takes the place of the picker's window. It gets the edit and the key that opened it, and
        // what it returns is the chosen code; no text means that nothing was chosen. It belongs to
        // the dialog, so the second opening below sets it again.
        ADialog.PickCode = [&](QLineEdit& AEdit, const QKeyEvent& AKey) {
            EXPECT_EQ(&AEdit, ADialog.edtZelmCode);
            keys.push_back(AKey.text().toStdString());
            return choice;
        };
        const std::size_t before = Sent("BC4AddBond").size();
        typeInto(ADialog, '0');
        EXPECT_EQ(ADialog.edtZelmCode->text().toStdString(), "010107.IB");
        // The key went to the picker, not into the edit.
        EXPECT_EQ(keys, std::vector<std::string>{"0"});
        // The choice is in the edit at once, but the look-up starts from a posted message. Events
        // have to be processed inside the wait, or the dialog's code would not follow.
        EXPECT_TRUE(PumpUntil([&] {
            QApplication::processEvents();
            return ADialog.ZelmCode() == "010107.IB" && Sent("BC4AddBond").size() > before &&
                   ADialog.AddBondGrid().HasData() && !ADialog.edtShortName->text().isEmpty() && bc->Count() == 0;
        }));
        EXPECT_NE(Last("BC4AddBond").find("zelmcode=010107.IB"), std::string::npos) << Last("BC4AddBond");
        // The picker's window going and the dialog active again is no enter:
        // the code stays in the edit.
        for (QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
            QFocusEvent e(type, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(ADialog.edtZelmCode, &e);
        }
        EXPECT_EQ(ADialog.edtZelmCode->text().toStdString(), "010107.IB");
        EXPECT_EQ(entered.size(), 1u);
        // Editing keys stay the edit's.
        QTest::keyClick(ADialog.edtZelmCode, Qt::Key_Backspace);
        EXPECT_EQ(ADialog.edtZelmCode->text().toStdString(), "010107.I");
        EXPECT_EQ(keys.size(), 1u);
        // Put back whole, so that the step without a choice is compared with a full code again.
        ADialog.edtZelmCode->setText("010107.IB");
        // Nothing chosen: the bond stays.
        choice.clear();
        const std::size_t asked = Count();
        typeInto(ADialog, '9');
        EXPECT_EQ(ADialog.edtZelmCode->text().toStdString(), "010107.IB");
        // A look-up posted by mistake would run here, before the code and the number of requests
        // are compared.
        QApplication::processEvents();
        EXPECT_EQ(ADialog.ZelmCode(), "010107.IB");
        EXPECT_EQ(Count(), asked);
        // Closed from inside the code edit, the dialog gives the smart input back.
        ADialog.show();
        ADialog.btnCalcClick();
        EXPECT_EQ(exits, 1);
        return ADialog.result();
    };
    frame.actAddBondExecute();
    TZrBCGrid& all = frame.AllBondInfoGrid();
    ASSERT_EQ(all.Nodes().Count(), 1);
    EXPECT_EQ(CellText(all, 0, "bondCode"), "010107.IB");
    EXPECT_EQ(CellText(all, 0, "bondName"), "01国债07");
    // The number edits' event turned the page's smart input off; the
    // page's own code handler was not asked to catch the keys.
    EXPECT_EQ(entered, (std::vector<std::string>{"edtZelmCode", "edtZelmCode"}));
    EXPECT_EQ(pageEnters, 0);

    // Another bond picked while the row is edited appends a new one.
    choice = "080005.IB";
    frame.ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        // Opened for editing, the dialog is tied to row 0. The check after the pick shows that
        // choosing another bond has undone the tie.
        EXPECT_EQ(ADialog.ModifyNode, all.Nodes().GetNode(0));
        ADialog.PickCode = [&](QLineEdit&, const QKeyEvent&) { return choice; };
        typeInto(ADialog, 'a');
        EXPECT_TRUE(PumpUntil([&] {
            QApplication::processEvents();
            // The edited bond may have filled the grid already, so HasData alone would not do. The
            // grid's own code is compared too, and tells that the data asked for is that of the
            // new bond.
            return ADialog.ZelmCode() == "080005.IB" && ADialog.AddBondGrid().ZelmCode() == "080005.IB" &&
                   ADialog.AddBondGrid().HasData() && bc->Count() == 0;
        }));
        EXPECT_EQ(ADialog.ModifyNode, nullptr);
        // Leaving the edit for another control gives the smart input back,
        // once: the dialog's closing does not again.
        const int before = exits;
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(ADialog.edtZelmCode, &out);
        EXPECT_EQ(exits, before + 1);
        ADialog.btnCalcClick();
        EXPECT_EQ(exits, before + 1);
        return ADialog.result();
    };
    frame.actEditBondExecute();
    ASSERT_EQ(all.Nodes().Count(), 2);
    EXPECT_EQ(CellText(all, 0, "bondCode"), "010107.IB");
    EXPECT_EQ(CellText(all, 1, "bondCode"), "080005.IB");
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

// The lending-rate chart's move tool: zoomed in by the wheel, a drag to the
// right brings earlier days into view and one to the left later ones.
TEST_F(RepoFrames, BC6ChartDragMovesTheRatesAlong) {
    TfrmBC6Frame frame;
    // The same fixed day as in the history test, so the axis covers the same year at each run.
    frame.ResultGrid().Today = [] { return 45443.4; };
    frame.SetZelmCode("IBO001.IB");
    ASSERT_TRUE(PumpUntil([&] { return !frame.ZMChart1->AllSe()[0].Data.empty() && bc->Count() == 0; }));
    frame.resize(1000, 620);
    frame.show();
    QApplication::processEvents();
    tzmchart::TZMChart& chart = *frame.ZMChart1;
    EXPECT_EQ(chart.Tool, tzmchart::TTool::Move);
    tzmchart::TAxisBottom& axis = chart.AxBottom();
    const tzmchart::TChartZm& c = chart.Chart();
    // The chart's axis coordinates do not count the panel above it, so its height is added to get
    // a position in the widget. The middle of the plot leaves the same room to drag both ways.
    const int y = (c.AxisY1 + c.AxisY2) / 2 + chart.PanelHeight();
    const int middle = (c.AxisX1 + c.AxisX2) / 2;
    // Each turn is one notch forward, 120. Four of them narrow the axis until more than 20 units
    // of data are hidden on both sides; without hidden data a drag would have nowhere to go.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(QPointF(middle, y), chart.mapToGlobal(QPointF(middle, y)), {}, QPoint(0, 120), Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &wheel);
    }
    const double lo = axis.CurrentMinx, hi = axis.CurrentMaxx;
    ASSERT_GT(lo, axis.DataMinx + 20) << "zoomed in round the middle";
    ASSERT_LT(hi, axis.DataMaxx - 20);
    // Moves in ten steps, as a hand would, and not in one jump. The last step is the full ADx, so
    // the release happens where the last move ended.
    auto drag = [&](int ADx) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(middle, y));
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&chart, QPoint(middle + ADx * step / 10, y));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(middle + ADx, y));
    };
    drag(150);
    EXPECT_LT(axis.CurrentMinx, lo);
    EXPECT_NEAR(axis.CurrentMaxx - axis.CurrentMinx, hi - lo, 1e-9) << "the span stays";
    const double back = axis.CurrentMinx;
    // Twice as far as the first drag and the other way: it takes back the 150 pixels and goes 150
    // beyond, so the left end comes to lie past where it started.
    drag(-300);
    EXPECT_GT(axis.CurrentMinx, back);
    EXPECT_GT(axis.CurrentMinx, lo);
    EXPECT_FALSE(chart.Chart().MouseDown);
}

// The grid view below AParent that shows AGrid (the views have no meta
// object of their own: found by their C++ type).
TZrBCGridView* ViewOf(const QWidget& AParent, const TZrBCGrid& AGrid) {
    // Looks through the children at every depth and compares the grids by address, so AGrid has to
    // be the view's own grid. The result is null where no view shows it.
    for (QWidget* w : AParent.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TZrBCGridView*>(w); view && &view->bcGrid() == &AGrid)
            return view;
    return nullptr;
}

// Docked, BC4's calculation part is as tall as its tabs need: each grid
// shows all of its rows whatever order their layouts come in (a height
// read back from the tabs once shrank with the part it sized).
TEST_F(RepoFrames, BC4DockedShowsEveryRowOfItsGrids) {
    TfrmBC4Frame frame;
    frame.resize(1300, 800);
    frame.show();
    // Events are processed inside the wait, because the heights are set by layouts that follow the
    // answers as they come in.
    ASSERT_TRUE(PumpUntil([&] {
        QApplication::processEvents();
        return frame.CommonInfoGrid().RowCount() > 0 && frame.CalcResultGrid().RowCount() > 0 &&
               frame.InvestLoseGrid().RowCount() > 0 && frame.AllBondInfoGrid().Columns().ColumnCount() > 0 &&
               bc->Count() == 0;
    }));
    QApplication::processEvents();
    EXPECT_EQ(frame.pnlCalc->height(), frame.ContentHeight());
    for (TZrBCGrid* grid : {&frame.CommonInfoGrid(), &frame.CalcResultGrid(), &frame.InvestLoseGrid()}) {
        TZrBCGridView* view = ViewOf(frame, *grid);
        ASSERT_NE(view, nullptr);
        // The view may be short by one grid line, the one below the last row. Anything more would
        // cut into a row.
        EXPECT_GE(view->viewport()->height(), BCGridRowsHeight(*grid) - grid->GridLineWidth()) << grid->Name;
    }
    EXPECT_GT(frame.pgeSellBond->height(), 3 * frame.AllBondInfoGrid().DefaultRowHeight());
    // The comparison starts where the calculation part ends, so a part that has grown with its
    // rows must have pushed it down and not lie under it.
    EXPECT_GE(frame.pnlCompare->y(), frame.pnlCalc->geometry().bottom());
}

// Docked, the other repo and lending calculators show every row of the grid
// their calculation part is sized by.
template <class TFrame>
void DockedShowsItsGrid(bond::test::BondServiceFixture& AFixture, TZrBCThreadManager& AThreads,
                        TZrBCGrid& (TFrame::*AGrid)() const, const std::string& ACode) {
    TFrame frame;
    frame.resize(1300, 800);
    frame.show();
    frame.SetZelmCode(ACode);
    // AGrid is a pointer to the frame's access method, so one body serves frames of different
    // types. It is called on the frame made here.
    TZrBCGrid& grid = (frame.*AGrid)();
    // A failed ASSERT leaves only this function, and the calculators after it are still tried.
    ASSERT_TRUE(AFixture.PumpUntil([&] {
        QApplication::processEvents();
        return grid.RowCount() > 0 && grid.HasData() && AThreads.Count() == 0;
    }));
    QApplication::processEvents();
    TZrBCGridView* view = ViewOf(frame, grid);
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->viewport()->height(), BCGridRowsHeight(grid) - grid.GridLineWidth())
        << frame.objectName().toStdString();
}

TEST_F(RepoFrames, DockedRepoAndLendingCalculatorsShowTheirRows) {
    DockedShowsItsGrid<TfrmBC3Frame>(*this, *bc, &TfrmBC3Frame::MainGrid, "080025.IB");
    DockedShowsItsGrid<TfrmBC5Frame>(*this, *bc, &TfrmBC5Frame::TradeSettingGrid, "080025.IB");
    DockedShowsItsGrid<TfrmBC6Frame>(*this, *bc, &TfrmBC6Frame::ResultGrid, "IBO001.IB");
}

TEST_F(RepoFrames, FramesFreedWhileTheirRequestsRunDropTheLateAnswers) {
    {
        auto* bc3 = new TfrmBC3Frame;
        bc3->SetZelmCode("010107.IB");
        auto* bc5 = new TfrmBC5Frame;
        bc5->SetZelmCode("010107.IB");
        auto* bc6 = new TfrmBC6Frame;
        bc6->SetZelmCode("IBO007.IB");
        // Makes sure that there are requests to outlive the frames. With none running the
        // deletions would prove nothing.
        EXPECT_GT(bc->Count(), 0u);
        delete bc3;
        delete bc5;
        delete bc6;
    }
    // A dialog whose calculator goes while it is open.
    auto* bc4 = new TfrmBC4Frame;
    // Tells after the call whether the frame is gone, without touching it.
    QPointer<TfrmBC4Frame> alive(bc4);
    // Deletes the calculator from inside its own action. This function belongs to the frame and
    // goes with it, so after the delete it reads nothing more and returns a constant.
    bc4->ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        ADialog.edtZelmCode->setText("010107.IB");
        ADialog.edtZelmCodeKeyPress();
        delete bc4;
        return int(QDialog::Rejected);
    };
    // The action has to come back without using the frame or the dialog, since neither is there
    // any more when ExecBondManager returns.
    bc4->actAddBondExecute();
    EXPECT_FALSE(alive);
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
    // What was still queued for them is dropped.
    for (int i = 0; i < 20; ++i)
        manager->Window().pump();
}

// The face amount the user types goes to the service in the service's
// notation, read by the user's decimal mark; what it cannot read is refused
// with a message and nothing is saved.
TEST_F(RepoFrames, BC4TypedFaceAmountIsReadByTheUsersLocaleOrRefused) {
    // The default locale belongs to the whole program, so the one in force is kept here and set
    // again at the end.
    const QLocale saved;
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* typed;
        const char* sent;  // null: refused
    };
    // The same mark means different things: in the German case the comma is the decimal mark and
    // 1500,5 is sent as 1500.5, in the Chinese one it groups thousands and 2,000 is sent as 2000.
    // The German text that has a dot as well is refused, not guessed at, and 20o0 is refused for
    // its letter.
    const Case cases[] = {
        {QLocale::German, QLocale::Germany, "1500,5", " volume=1500.5"},
        {QLocale::Chinese, QLocale::China, "2,000", " volume=2000"},
        {QLocale::Chinese, QLocale::China, "2000.25", " volume=2000.25"},
        {QLocale::German, QLocale::Germany, "1.500,5", nullptr},
        {QLocale::Chinese, QLocale::China, "20o0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the dialog is made, so that the dialog and its edits start out under the
        // case's locale.
        QLocale::setDefault(QLocale(c.language, c.territory));
        TfrmBC4BondManager dialog;
        int saves = 0;
        dialog.OnAddBond = [&](TfrmBC4BondManager&) { ++saves; };
        dialog.edtVolume->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.edtVolume->text(), QString::fromUtf8(c.typed)) << "no validator keeps keys out";
        dialog.btnSaveClick();
        // The refusal does not go through the message hook of the fixture. It is a box that is a
        // child of the dialog, so it is looked for there.
        const QList<QMessageBox*> boxes = dialog.findChildren<QMessageBox*>();
        if (c.sent) {
            EXPECT_EQ(saves, 1);
            EXPECT_TRUE(boxes.isEmpty());
            // Typed again after the save, and the grid's hook is then called directly on a command
            // without any text. That shows the volume key as it would be sent, without a request.
            dialog.edtVolume->setText(QString::fromUtf8(c.typed));
            std::string command;
            dialog.AddBondGrid().OnModifyCommand(dialog.AddBondGrid(), command, false);
            EXPECT_NE(command.find(c.sent), std::string::npos) << command;
        } else {
            EXPECT_EQ(saves, 0);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0]->text().contains(QString::fromUtf8(c.typed)));
            // The refused text stays as it was typed, so the user can correct it.
            EXPECT_EQ(dialog.edtVolume->text(), QString::fromUtf8(c.typed));
        }
    }
    QLocale::setDefault(saved);
}

TEST_F(RepoFrames, AnswersWithoutTheirColumnsLeaveTheEdits) {
    namespace pelmo = testkit::pelmo;
    // Builds an answer of one record and passes it through the encoder and Deserialize, so numbers
    // arrive as the bytes that pelmo::raw makes of them.
    auto answer = [](const std::vector<pelmo::Column>& AColumns, const std::vector<std::string>& ARow) {
        auto r = std::make_unique<screener::broker::TPelmoResponse>();
        r->Deserialize(pelmo::reportAnswer(pelmo::encodeReport(3, AColumns, {ARow})));
        return r;
    };
    TfrmBC3Frame bc3;
    bc3.edtRepoTerm->setText("7");
    bc3.edtCashDays->setText("8");
    const auto other = answer({{"firPrice", pelmo::Double}}, {pelmo::raw(99.5)});
    // Called directly with the names and the response. An answer that has neither of the two
    // columns must leave both edits alone.
    bc3.MainGrid().OnCustomDecodeData({"firPrice"}, *other);
    EXPECT_EQ(bc3.edtRepoTerm->text(), "7");
    EXPECT_EQ(bc3.edtCashDays->text(), "8");
    const auto term = answer({{"repoTerm", pelmo::Integer}}, {pelmo::raw(std::int32_t(14))});
    // Each edit follows its own column: the answer brings a term and no days, so one changes to 14
    // and the other keeps its 8.
    bc3.MainGrid().OnCustomDecodeData({"repoTerm"}, *term);
    EXPECT_EQ(bc3.edtRepoTerm->text(), "14");
    EXPECT_EQ(bc3.edtCashDays->text(), "8");

    TfrmBC4BondManager dialog;
    dialog.edtShortName->setText(QString::fromUtf8("01国债07"));
    dialog.edtVolume->setText("2000");
    dialog.AddBondGrid().OnCustomDecodeData({"firPrice"}, *other);
    EXPECT_EQ(dialog.edtShortName->text().toStdString(), "01国债07");
    EXPECT_EQ(dialog.edtVolume->text(), "2000");
    // A face amount that is no number shows as 0.
    const auto text = answer({{"volume", pelmo::String}}, {"n/a"});
    dialog.AddBondGrid().OnCustomDecodeData({"volume"}, *text);
    EXPECT_EQ(dialog.edtVolume->text(), "0");
    EXPECT_EQ(dialog.edtShortName->text().toStdString(), "01国债07");
    // The frames have sent requests on being made. They are waited for, so that none is left
    // running when the fixture is taken down.
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

TEST_F(RepoFrames, AmountsTheServiceGivesAsNaNOrInfinityShowAsZero) {
    namespace pelmo = testkit::pelmo;
    TfrmBC4BondManager dialog;
    TfrmBC2Frame bc2;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // As text (which both edits' parsers read as numbers) and as doubles.
    const std::vector<std::pair<pelmo::Column, std::string>> odd = {{{"", pelmo::String}, "nan"},
                                                                    {{"", pelmo::String}, "-inf"},
                                                                    {{"", pelmo::String}, "1e999"},
                                                                    {{"", pelmo::Double}, pelmo::raw(inf)},
                                                                    {{"", pelmo::Double}, pelmo::raw(nan)}};
    // The texts reach the same two values as the doubles do: "nan" is no number, "-inf" is
    // infinite, and 1e999 is beyond the range of a double and overflows.
    for (const auto& [type, value] : odd) {
        SCOPED_TRACE(value);
        // The table leaves the column's name open and this fills it in, so one odd value serves
        // the dialog's single column and the two of BC2. All columns of one answer get the same
        // value.
        const auto answer = [&](const std::vector<std::string>& ANames) {
            std::vector<pelmo::Column> columns;
            for (const std::string& name : ANames)
                columns.push_back({name, type.type});
            auto r = std::make_unique<screener::broker::TPelmoResponse>();
            r->Deserialize(
                pelmo::reportAnswer(pelmo::encodeReport(3, columns, {std::vector<std::string>(ANames.size(), value)})));
            return r;
        };
        // A real amount goes in first, here and in the two edits below, so that the zero
        // afterwards must have come from the answer.
        dialog.edtVolume->setText("2000");
        dialog.AddBondGrid().OnCustomDecodeData({"volume"}, *answer({"volume"}));
        EXPECT_EQ(dialog.edtVolume->text(), "0");
        bc2.edtTradeVolume->setText("100");
        bc2.edtCapitalCost->setText("3.50");
        bc2.TradeSettingDecodeData({"TradeVolume", "CapitalCost"}, *answer({"TradeVolume", "CapitalCost"}));
        EXPECT_EQ(bc2.edtTradeVolume->text(), "0");
        // Zero is written in each edit's own format: without decimals for the volume, with two for
        // the cost.
        EXPECT_EQ(bc2.edtCapitalCost->text(), "0.00");
    }
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

// Floating in a mini form and docked again, for each calculator: the form
// is 970 wide, the detail button grows it to show the comparison, and
// without a form the frame stays docked.
template <class TFrame>
void FloatAndDock(QPushButton* (*ADetail)(TFrame&), QWidget* (*ACompare)(TFrame&)) {
    QWidget form;
    form.resize(600, 300);
    // Made with new because the form becomes its parent below and deletes it at the end. The first
    // try to float comes before that, while the frame has no form, and must change nothing.
    auto* frame = new TFrame;
    frame->SetFrameType(ftBCFloat);
    EXPECT_EQ(frame->FrameType(), ftBCMax) << "no form: docked";
    frame->setParent(&form);
    frame->SetFrameType(ftBCFloat);
    EXPECT_EQ(frame->FrameType(), ftBCFloat);
    EXPECT_EQ(form.width(), 970);
    // The form itself is not shown, so isVisible would be false for everything on it. isVisibleTo
    // asks whether the part would show if the form did.
    EXPECT_FALSE(ACompare(*frame)->isVisibleTo(&form));
    EXPECT_FALSE(frame->btnTypeChange->isVisibleTo(&form));
    EXPECT_TRUE(ADetail(*frame)->isVisibleTo(&form));
    const int collapsed = form.height();
    frame->btnDetailClick();
    EXPECT_EQ(ADetail(*frame)->text(), "<<");
    EXPECT_TRUE(frame->ShowDetail());
    EXPECT_GT(form.height(), collapsed);
    // The growth has an upper bound and no fixed value: more than nothing, at most 247 pixels.
    EXPECT_LE(form.height(), collapsed + 247);
    EXPECT_TRUE(ACompare(*frame)->isVisibleTo(&form));
    frame->btnDetailClick();
    EXPECT_EQ(ADetail(*frame)->text(), ">>");
    EXPECT_FALSE(ACompare(*frame)->isVisibleTo(&form));
    // Docking again while the detail is folded: the comparison comes back although it was hidden,
    // and the two buttons change places.
    frame->SetFrameType(ftBCMax);
    EXPECT_TRUE(ACompare(*frame)->isVisibleTo(&form));
    EXPECT_TRUE(frame->btnTypeChange->isVisibleTo(&form));
    EXPECT_FALSE(ADetail(*frame)->isVisibleTo(&form));
}

TEST_F(RepoFrames, CalculatorsFloatInAMiniFormAndDockAgain) {
    // The lambdas capture nothing and so turn into the plain function pointers that the template
    // takes. They name the members for it, as the detail button and the comparison panel are
    // reached through the frame's own type.
    FloatAndDock<TfrmBC3Frame>([](TfrmBC3Frame& F) { return F.btnDetail; },
                               [](TfrmBC3Frame& F) { return F.pnlCompare; });
    FloatAndDock<TfrmBC4Frame>([](TfrmBC4Frame& F) { return F.btnDetail; },
                               [](TfrmBC4Frame& F) { return F.pnlCompare; });
    FloatAndDock<TfrmBC5Frame>([](TfrmBC5Frame& F) { return F.btnDetail; },
                               [](TfrmBC5Frame& F) { return F.pnlCompare; });
    FloatAndDock<TfrmBC6Frame>([](TfrmBC6Frame& F) { return F.btnDetail; },
                               [](TfrmBC6Frame& F) { return F.pnlCompare; });
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

// The page's quote area: a tab widget in the comparison's place, whose new
// tab the comparison takes.
QWidget* QuoteArea(TfrmCalcBase&, QWidget* AOwner) {
    // Without a place to put the tabs there is no page, and the caller gets null.
    if (!AOwner)
        return nullptr;
    auto* tabs = new QTabWidget(AOwner);
    tabs->setObjectName(QStringLiteral("quoteArea"));
    // A widget has one layout, so one is made only where the owner has none yet.
    if (!AOwner->layout())
        new QVBoxLayout(AOwner);
    AOwner->layout()->addWidget(tabs);
    tabs->addTab(new QWidget, QString::fromUtf8("报价"));
    auto* page = new QWidget;
    // addTab returns the new tab's index, so the page that is handed back is also the one in
    // front. Its title is left for the frame to set.
    tabs->setCurrentIndex(tabs->addTab(page, QString()));
    return page;
}

TEST_F(RepoFrames, TheQuoteAreaTakesTheComparisonAndTheCollateralTab) {
    TfrmBC3Frame bc3;
    bc3.SetOnCreateBQFrame(QuoteArea);
    auto* tabs = bc3.pnlCompare->findChild<QTabWidget*>(QStringLiteral("quoteArea"));
    ASSERT_NE(tabs, nullptr);
    // The quotes, the page that QuoteArea returned, and a third that the frame adds for the data
    // of the collateral. The frame gives the last two their titles.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1).toStdString(), "试算结果比较");
    EXPECT_EQ(tabs->tabText(2).toStdString(), "抵押券资料");
    EXPECT_EQ(tabs->currentWidget(), bc3.tsInfo());
    // The info panel and the comparison are the frame's existing widgets, moved into the tabs and
    // not made a second time.
    EXPECT_TRUE(bc3.tsInfo()->isAncestorOf(bc3.pnlInfo));
    EXPECT_EQ(bc3.CompareFrame()->parentWidget(), bc3.tsCompare());

    // BC4 keeps no comparison results: its tab is hidden, the quotes show.
    TfrmBC4Frame bc4;
    bc4.SetOnCreateBQFrame(QuoteArea);
    tabs = bc4.pnlCompare->findChild<QTabWidget*>(QStringLiteral("quoteArea"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isTabVisible(1));
    // QuoteArea left its new page in front. Hiding that tab is therefore not enough: the frame has
    // to turn to the quotes as well.
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

TEST_F(RepoFrames, BC4EditedRowRenewedWhileTheDialogIsOpenIsNotWrittenTo) {
    TfrmBC4Frame frame;
    ASSERT_TRUE(PumpUntil([&] { return frame.AllBondInfoGrid().Columns().ColumnCount() > 0 && bc->Count() == 0; }));
    frame.ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        ADialog.edtZelmCode->setText("010107.IB");
        ADialog.edtZelmCodeKeyPress();
        EXPECT_TRUE(PumpUntil([&] { return ADialog.AddBondGrid().HasData() && bc->Count() == 0; }));
        ADialog.btnCalcClick();
        return ADialog.result();
    };
    frame.actAddBondExecute();
    TZrBCGrid& all = frame.AllBondInfoGrid();
    ASSERT_EQ(all.Nodes().Count(), 1);
    std::string layout;
    for (const auto& [name, xml] : testkit::standin::BondGridConfigs())
        if (name == "BC4AllBondInfo")
            layout = xml;
    ASSERT_FALSE(layout.empty());
    // A newer layout of the collateral grid arrives while its row is edited.
    frame.ExecBondManager = [&](TfrmBC4BondManager& ADialog) {
        EXPECT_NE(ADialog.EditedNode(), nullptr);
        // A new layout throws the grid's rows away, the edited one with them. EditedNode must then
        // give null and not the old pointer, and the calculation click has to append a row where
        // it would have written to the old one.
        all.LoadFromStream(layout);
        EXPECT_EQ(ADialog.EditedNode(), nullptr);
        ADialog.btnCalcClick();
        return ADialog.result();
    };
    frame.actEditBondExecute();
    // One row and not two or none: the old one went with its layout, and the dialog's bond was
    // appended to the new one.
    ASSERT_EQ(all.Nodes().Count(), 1);
    EXPECT_EQ(CellText(all, 0, "bondCode"), "010107.IB");
    ASSERT_TRUE(PumpUntil([&] { return bc->Count() == 0; }));
}

TEST(BCGridLayout, ALayoutReplacingAnotherKeepsOnlyItsOwnCells) {
    TZrBCGrid grid;
    const std::string layout = "<g c='R'><B><C n='k'><N n='a' r='0' dt='DOUBLE'/><N n='b' r='0'/></C></B></g>";
    grid.LoadFromStream(layout);
    grid.LoadFromStream(layout);
    ASSERT_EQ(grid.Nodes().Count(), 2);
    // Two cells from two loads of the same layout. Four would mean that those of the first load
    // were still listed, with nodes that no longer exist.
    EXPECT_EQ(grid.CellInfoList().size(), 2u);
    TZrBCGridCellInfo* a = grid.FindCellInfoByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Node, grid.Nodes().GetNode(0));
    // The search by row and column must lead to the new cells just as the search by name does:
    // column k in the second row is b.
    EXPECT_EQ(grid.FindCellInfoByColumnName(grid.Nodes().GetNode(1), "k"), grid.FindCellInfoByName("b"));
    ASSERT_TRUE(EnsureBCCellValue(*a));
    SetBCCellText("1.5", a);
    // The command is built from the new cells too, each named once. b has been given no value and
    // leaves its place after the comma open.
    EXPECT_EQ(grid.BuildCommandStr(false), "report name=R Type=1 params=a,b modified=0,0 values=1.5,");
}

}  // namespace
