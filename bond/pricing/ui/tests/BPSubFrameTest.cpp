#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

#include "bond/analytics/ui/ufrmQMAMapFrame.h"
#include "bond/base/ui/uZrB1Grid.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/pricing/ui/tests/BPUiKit.h"
#include "bond/pricing/ui/ufrmBPQueryFrame.h"
#include "bond/pricing/ui/ufrmBPSubFrame.h"
#include "platform/file/AtomicFile.h"

namespace bond::pricing::ui::test {
namespace {

namespace pelmo = testkit::pelmo;
using base::ui::TZrB1Grid;

struct BPSub : BPFixture {
    std::unique_ptr<TfrmBPSubFrame> sub;

    TfrmBPSubFrame& Make(TZrBPType AKind) {
        sub = std::make_unique<TfrmBPSubFrame>(BPEnv(), nullptr);
        sub->resize(1000, 700);
        sub->show();
        sub->Init(AKind);
        return *sub;
    }
    // The pricing of the current bond is in and its spread asked.
    bool Priced(const std::string& APricing) {
        // Count looks at all commands sent so far and the grid may still show older rows, so after
        // a second calculation this can hold at once; such tests wait for the higher count first.
        // The spread is not among the conditions, and a test that needs it waits for
        // BP.CalcYieldDiff itself.
        return Until([&] {
            TZrB1Grid* price = sub->GridOf(sub->PnlFixPrice);
            return Count(APricing) > 0 && price && price->VisibleNodeCount() > 0 && sub->btnCalc->isEnabled() &&
                   Quiet();
        });
    }
    // The texts of a column as the grid displays them, top to bottom. A null grid gives an empty
    // list, so a missing grid shows up as a failed comparison and not as a crash.
    std::vector<std::string> Column(TZrB1Grid* AGrid, int AColumn) {
        std::vector<std::string> out;
        for (int r = 0; AGrid && r < AGrid->VisibleNodeCount(); ++r)
            out.push_back(AGrid->GetCellDisplayStr(AGrid->Columns().GetColumn(AColumn), AGrid->GetVisibleNode(r)));
        return out;
    }
    void Focus(QLineEdit* AEdit) {
        // The event is sent straight to the edit, so its handlers run whether or not the test's
        // window really has the keyboard focus.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(AEdit, &in);
    }
    void Leave(QLineEdit* AEdit) {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(AEdit, &out);
    }
    // The matched curve of the fixed-rate kind: two delivered rates.
    void TwoRateCurve() {
        // customRate arrives equal to rate and fills grid column 3, the one that is shifted, sent
        // and reset.
        Answer("BP.CashCurveData", {{"term", pelmo::Double}, {"rate", pelmo::Double}, {"customRate", pelmo::Double}},
               {{pelmo::raw(1.0), pelmo::raw(3.25), pelmo::raw(3.25)},
                {pelmo::raw(2.0), pelmo::raw(3.5), pelmo::raw(3.5)}});
    }
};

TEST_F(BPSub, FixedRateKindPricesItsDefaultBondAfterTheMatchedCurve) {
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing zelmCode=050220.IB"));
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") > 0 && Quiet(); }));
    const std::vector<std::string> curves = Sent("report name=BP.CashCurveData");
    ASSERT_FALSE(curves.empty());
    EXPECT_EQ(curves.front(),
              "report name=BP.CashCurveData curveID={8BC06F53-71EF-411F-B1C2-D8459EBE0047} zelmCode=050220.IB "
              "isSpotRate=1");
    // The pricing carries the delivered curve: asked after it came.
    const std::vector<std::string> rates = Column(sub->CurveGrid(), 3);
    ASSERT_FALSE(rates.empty());
    // The expected list is joined from the shown texts, since the pricing must send the rates with
    // the digits the grid displays.
    std::string list;
    for (const std::string& r : rates)
        list += (list.empty() ? "" : ",") + r;
    EXPECT_EQ(Last("report name=BP.FixedPricing"),
              "report name=BP.FixedPricing zelmCode=050220.IB cashCurveRates=" + list);
    EXPECT_EQ(Count("report name=BP.FixedPricing"), 1u);
    EXPECT_NE(Last("report name=BP.CalcYieldDiff").find("refZelmCode=020005.IB"), std::string::npos);
    EXPECT_NE(Last("report name=BP.FixedAnalysis zelmCode=050220.IB cashCurveRates=" + list), "");
    // Basic data in the labels, a spread figure in its label.
    EXPECT_TRUE(Until([&] { return !sub->lblBondTypeValue->text().isEmpty() && sub->lblBondTypeValue->isVisible(); }));
    EXPECT_NE(sub->LabRateDifference->text(), QStringLiteral("0.0"));
    EXPECT_TRUE(sub->edtZelmCode->text().startsWith(QStringLiteral("050220.IB[")));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BPSub, PricingWaitsForTheCurveAndGivesUpOnTheClock) {
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    const std::size_t before = Count("report name=BP.FixedPricing");
    // The curve still out: no pricing until the wait's end on the clock.
    sub->btnCalc1->setEnabled(false);
    // The disabled btnCalc1 is the frame's sign that the curve is not in yet: QueryDataByParams
    // then puts the pricing off instead of sending it.
    sub->QueryDataByParams();
    EXPECT_TRUE(sub->PricingPending());
    Settle();
    EXPECT_EQ(Count("report name=BP.FixedPricing"), before);
    // The clock stops 100 ms short of the limit, then lands exactly on it: the wait ends at the
    // limit itself, and the pricing goes out although the test never enables the button again.
    clock.advance(kBPCurveWaitMs - 100);
    Settle();
    EXPECT_EQ(Count("report name=BP.FixedPricing"), before);
    clock.advance(100);
    ASSERT_TRUE(Until([&] { return Count("report name=BP.FixedPricing") == before + 1; }));
    EXPECT_FALSE(sub->PricingPending());
}

TEST_F(BPSub, UnknownCodesAskNothing) {
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") > 0 && Quiet(); }));
    Settle();
    const std::size_t before = service.requests().size();
    // A known code with a further parameter behind it, an unknown code and an empty one. Were the
    // first taken as it stands, its tail would enter the command as a parameter.
    for (const char* code : {"050220.IB isSpotRate=0", "NOSUCH.IB", ""}) {
        sub->SetActiveZelmCode(code);
        sub->SetActiveZelmCode2(code);
    }
    Settle();
    EXPECT_EQ(service.requests().size(), before);
    EXPECT_EQ(sub->ActiveZelmCode(), "050220.IB");
    EXPECT_EQ(sub->ActiveZelmCode2(), "020005.IB");
}

// The user in the reference edit (emptied to take a new code) while a
// pricing comes in: its spread is still asked against the chosen reference.
TEST_F(BPSub, APricingWhileTheReferenceEditIsBeingTypedIntoStillAsksTheSpread) {
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") == 1 && Quiet(); }));
    // Entering the edit empties it, so the reference for the next spread has to come from what the
    // frame remembers, not from the shown text.
    Focus(sub->edtZelmCode2);
    EXPECT_TRUE(sub->edtZelmCode2->text().isEmpty());
    sub->btnCalc1->click();
    ASSERT_TRUE(Until([&] { return Count("report name=BP.FixedPricing") == 2; }));
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcYieldDiff") == 2 && Quiet(); }));
    EXPECT_NE(Last("report name=BP.CalcYieldDiff").find("refZelmCode=020005.IB"), std::string::npos);
}

TEST_F(BPSub, TheYieldMethodAsksTheYieldCurveAndNamesItsColumns) {
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    sub->FModulesGroup->button(1)->click();  // 到期收益率法
    const std::string curve = "curveID={9F0B61BB-A74E-4404-9FCC-6C20AF7389FC}";
    // The yield method has a curve of its own, so both the matched and the standard curve are
    // asked again with its id and isSpotRate=0, once each.
    ASSERT_TRUE(Until([&] {
        return Count("report name=BP.CashCurveData " + curve + " zelmCode=050220.IB isSpotRate=0") == 1 &&
               Count("report name=BP.StandardCurveData " + curve + " isSpotRate=0") == 1 &&
               sub->btnCalc1->isEnabled() && Quiet();
    }));
    TZrB1Grid* grid = sub->CurveGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Columns().GetColumn(2)->Caption, "到期收益率(%)");
    EXPECT_EQ(grid->Columns().GetColumn(3)->Caption, "自定义到期收益率(%)");
    EXPECT_EQ(sub->edtYCName->text(), QStringLiteral("银行间国债收益率曲线"));
    EXPECT_EQ(sub->YCTree()->FilterCurveKinds, BPFilterCurveKinds({TZrBPType::BP1, 1, 0}, false));
    // A model change alone prices nothing.
    EXPECT_EQ(Count("report name=BP.FixedPricing"), 1u);
}

TEST_F(BPSub, FloatingRateBDTMakesItsOwnCurveFrameAndSendsRatesWithVolatilities) {
    // Five columns: the tree model needs volatilities beside the rates, and each of the two comes
    // as a delivered value with its custom twin. A rate is shown with four decimals and a
    // volatility with two, which is how 2.1 and 18.0 become 2.1000 and 18.00 in the command.
    Answer("BP.WaveCurveData",
           {{"term", pelmo::Double},
            {"rate", pelmo::Double},
            {"customRate", pelmo::Double},
            {"wave", pelmo::Double},
            {"customWave", pelmo::Double}},
           {{pelmo::raw(1.0), pelmo::raw(2.1), pelmo::raw(2.1), pelmo::raw(18.0), pelmo::raw(18.0)},
            {pelmo::raw(2.0), pelmo::raw(2.4), pelmo::raw(2.4), pelmo::raw(17.5), pelmo::raw(17.5)},
            {pelmo::raw(3.0), pelmo::raw(2.6), pelmo::raw(2.6), pelmo::raw(17.0), pelmo::raw(17.0)}});
    Make(TZrBPType::BP2);
    ASSERT_TRUE(Priced("report name=BP.FloatFuturePricing zelmCode=060202.IB"));
    QWidget* panel = sub->PnlBPCashCurveData;
    auto* forward = panel->findChild<TfrmBPQueryFrame*>("frmBP2BPCashCurveData");
    ASSERT_TRUE(forward);

    sub->FModulesGroup->button(2)->click();  // BDT
    ASSERT_TRUE(
        Until([&] { return Count("report name=BP.WaveCurveData") == 1 && sub->btnCalc1->isEnabled() && Quiet(); }));
    // The radio button's index is not the service's model number: button 2 of this kind gives
    // priceModel 2 - 1 = 1.
    EXPECT_EQ(Last("report name=BP.WaveCurveData"),
              "report name=BP.WaveCurveData curveID={4424456B-99A1-485D-BF68-E34154BB64C6} priceModel=1 waveModel=0");
    auto* bdt = panel->findChild<TfrmBPQueryFrame*>("frmBDTBP2BPCashCurveData");
    ASSERT_TRUE(bdt);
    // The name is built from the panel's: PnlBPCashCurveData loses its first three characters, BP2
    // goes in front, then BDT for the tree, and Grid at the end. So the tree's grid has a
    // configuration apart from the forward-rate one.
    EXPECT_EQ(bdt->Grid().ConfigName, "BDTBP2BPCashCurveDataGrid");
    EXPECT_TRUE(bdt->isVisibleTo(panel));
    EXPECT_FALSE(forward->isVisibleTo(panel));
    EXPECT_TRUE(sub->rdArithmetic->isVisibleTo(sub.get()));

    sub->btnCalc1->click();
    ASSERT_TRUE(Priced("report name=BP.FloatLBPricing"));
    EXPECT_EQ(Last("report name=BP.FloatLBPricing"),
              "report name=BP.FloatLBPricing zelmCode=060202.IB priceModel=1 curveRates=2.1000,2.4000,2.6000 "
              "curveWaves=18.00,17.50,17.00");

    sub->FModulesGroup->button(0)->click();  // back to the forward rates
    Settle();
    EXPECT_EQ(panel->findChild<TfrmBPQueryFrame*>("frmBP2BPCashCurveData"), forward) << "reused";
    EXPECT_TRUE(forward->isVisibleTo(panel));
    EXPECT_FALSE(bdt->isVisibleTo(panel));
    EXPECT_EQ(panel->findChildren<TfrmBPQueryFrame*>(Qt::FindDirectChildrenOnly).size(), 2);
}

TEST_F(BPSub, DirtyPriceTrialChecksItsRangeAndAnUnchangedEnterSendsNothing) {
    Make(TZrBPType::BP3);
    ASSERT_TRUE(Priced("report name=BP.EOLBPricing zelmCode=061201.IB"));
    ASSERT_FALSE(sub->edtPrice->text().isEmpty()) << "the market price of the pricing grid";
    // Both ends of the range count as inside, so 5 and 200 are sent while 4 and 200.01 are not; a
    // text that is no number gets the same message as one out of range.
    const struct {
        const char* text;
        bool sent;
    } cases[] = {{"250", false}, {"4", false}, {"5", true}, {"200", true}, {"200.01", false}, {"abc", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        // Entering the edit makes it remember its text. The text set below then differs from the
        // remembered one, without which Enter would do nothing.
        Focus(sub->edtPrice);
        const std::size_t before = Count("report name=BP.CalcOASByPrice");
        sub->edtPrice->setText(QString::fromUtf8(c.text));
        QTest::keyClick(sub->edtPrice, Qt::Key_Return);
        if (c.sent) {
            ASSERT_TRUE(Until([&] { return Count("report name=BP.CalcOASByPrice") == before + 1; }));
            ASSERT_TRUE(Until([&] {
                return sub->GridOf(sub->PnlEdtPrice)->VisibleNodeCount() > 0 && sub->btnCalc->isEnabled() && Quiet();
            }));
            // The blank after the value closes the match: without it, 5 would also be found in 50,
            // or 200 in 200.01.
            EXPECT_NE(Last("report name=BP.CalcOASByPrice").find(std::string(" dirtyPrice=") + c.text + " "),
                      std::string::npos);
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(sub->edtOAS->text().isEmpty());
        } else {
            Settle();
            EXPECT_EQ(Count("report name=BP.CalcOASByPrice"), before);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "全价设置的范围是5～200.");
        }
        Leave(sub->edtPrice);
    }
    // Entered, left unchanged, Enter: nothing.
    boxes.clear();
    Focus(sub->edtPrice);
    const std::size_t before = service.requests().size();
    QTest::keyClick(sub->edtPrice, Qt::Key_Return);
    // Enter and the button go through the same decision, so both are tried on the unchanged text.
    // The button must also not be left disabled by a query that was never sent.
    sub->btnCalcClick();
    Settle();
    EXPECT_EQ(service.requests().size(), before);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(sub->btnCalc->isEnabled());
}

TEST_F(BPSub, AnExpiredReferenceBondIsTold) {
    // The remaining term of 0 marks the reference bond as expired. The message quotes the edit's
    // whole text, not the bare code.
    Answer("BP.CalcYieldDiff", {{"yieldDiff", pelmo::String}, {"remainYears", pelmo::Double}},
           {{"-", pelmo::raw(0.0)}});
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].text, "证券：" + sub->edtZelmCode2->text().toStdString() + " 已到期！");
    EXPECT_EQ(sub->edtZelmCode2->text().left(9), QStringLiteral("020005.IB"));
}

// --- the curve: shift, reset, parameters ----------------------------------------------

TEST_F(BPSub, TheShiftStartsFromTheDeliveredRatesAndTheResetRestoresThem) {
    TwoRateCurve();
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    TZrB1Grid* curve = sub->CurveGrid();
    const std::vector<std::string> delivered = Column(curve, 3);
    ASSERT_EQ(delivered.size(), 2u);
    // Each step starts from 3.25 and 3.5, not from the step before: 50 gives 3.25 + 0.50 = 3.75,
    // then 10 gives 3.35 and not 3.85. Results take their shortest text, so 3.5 + 0.5 shows as 4.
    const struct {
        const char* shift;
        std::vector<std::string> shown;
    } steps[] = {{"50", {"3.75", "4"}}, {"10", {"3.35", "3.6"}}, {"-25", {"3", "3.25"}}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shift);
        sub->edtNum->setText(QString::fromUtf8(s.shift));
        Leave(sub->edtNum);
        EXPECT_EQ(Column(curve, 3), s.shown);
    }
    // The next pricing sends the shifted rates, and no request came before it.
    const std::size_t before = Count("report name=BP.FixedPricing");
    Settle();
    EXPECT_EQ(Count("report name=BP.FixedPricing"), before);
    sub->btnCalc1->click();
    ASSERT_TRUE(Until([&] { return Count("report name=BP.FixedPricing") == before + 1; }));
    EXPECT_EQ(Last("report name=BP.FixedPricing"),
              "report name=BP.FixedPricing zelmCode=050220.IB cashCurveRates=3,3.25");

    sub->RzBitBtn1->click();  // "全部重置"
    EXPECT_EQ(Column(curve, 3), delivered);
    EXPECT_EQ(sub->edtNum->text(), QStringLiteral("0.00"));

    // A shift that is no number changes nothing.
    boxes.clear();
    // A shift that is no number stops BPShiftCurve at the first row, so there is no shifted text
    // to write back, and one box tells the user.
    sub->edtNum->setText(QStringLiteral("x"));
    Leave(sub->edtNum);
    EXPECT_EQ(Column(curve, 3), delivered);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BPSub, ForwardRateCashFlowsTravelFromTheColumnTheResetRestores) {
    Make(TZrBPType::BP2);
    ASSERT_TRUE(Priced("report name=BP.FloatFuturePricing zelmCode=060202.IB"));
    TZrB1Grid* flows = sub->CashFlowGrid();
    const std::vector<std::string> delivered = Column(flows, 4);
    ASSERT_FALSE(delivered.empty());
    std::string list;
    for (const std::string& f : delivered)
        list += (list.empty() ? "" : ",") + f;
    // The blanks at both ends make the match cover the whole list; a flow too few or too many
    // would fail it.
    EXPECT_NE(Last("report name=BP.FloatFuturePricing").find(" cashFlows=" + list + " "), std::string::npos);
    // An edited flow is sent; the reset brings the delivered one back.
    flows->GetVisibleNode(0)->SetValue(flows->Columns().GetColumn(4)->Tag(), "9.99");
    // The value was set on the node itself, past any cell editor. The parameters are collected
    // from the grid at this click, so the changed flow needs no other step to be sent.
    sub->btnCalc1->click();
    ASSERT_TRUE(
        Until([&] { return Last("report name=BP.FloatFuturePricing").find(" cashFlows=9.99") != std::string::npos; }));
    sub->RzBitBtn1->click();
    EXPECT_EQ(Column(flows, 4), delivered);
}

// --- the workbook ------------------------------------------------------------------------

std::string Python(const std::filesystem::path& ADir, const std::string& AScript, const std::filesystem::path& AFile) {
    const std::filesystem::path script = ADir / "check.py";
    platform::file::writeFileAtomic(script, {AScript});
    std::string out;
    // Only the script's standard output is returned. If Python cannot run, the text stays empty
    // and the caller's checks on it fail.
    if (FILE* p = popen(("/usr/bin/python3 '" + script.string() + "' '" + AFile.string() + "'").c_str(), "r")) {
        char buf[512];
        while (std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST_F(BPSub, TheWorkbookHoldsEveryResultGridAndAFailureLeavesNoFile) {
    TwoRateCurve();
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Priced("report name=BP.FixedPricing"));
    // The analysis and the standard curve fill grids of their own, which Priced does not look at;
    // a workbook saved earlier could miss their rows.
    ASSERT_TRUE(Until([&] {
        TZrB1Grid* g = sub->GridOf(sub->PnlGuideLine);
        TZrB1Grid* s = sub->GridOf(sub->PnlStandardCurveData);
        return g && g->VisibleNodeCount() > 0 && s && s->VisibleNodeCount() > 0 && Quiet();
    }));
    saveTo = dir / "定价.xls";
    sub->RzBitBtn2->click();
    ASSERT_TRUE(std::filesystem::exists(saveTo)) << (boxes.empty() ? "" : boxes[0].text);
    ASSERT_EQ(host.opened.size(), 1u);
    // For each sheet the script prints its name, the first cells of rows 0 and 1, the 0-based
    // index of the last row with any content, and that row's first cell. One line thus shows the
    // caption, the numbering and where the footer went.
    const char* check = R"(import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
for s in b.sheets():
    rows = [r for r in range(s.nrows) if any(str(s.cell_value(r, c)) for c in range(s.ncols))]
    print(s.name, s.cell_value(0, 0), s.cell_value(1, 0) if s.nrows > 1 else "", rows[-1], s.cell_value(rows[-1], 0), sep="|")
)";
    const std::string out = Python(dir.path(), check, saveTo);
    // Curve: 2 rows, captions in row 1, numbered 1 and 2, the source at row 2 + 4.
    EXPECT_NE(out.find("匹配现金流曲线|序号|1.0|5|数据来源：Zelm资讯\n"), std::string::npos) << out;
    EXPECT_NE(out.find("定价|项目|理论价格|"), std::string::npos) << out;
    // Four rows of figures put the footer at row 4 + 3 = 7, counted from 0, just as the two curve
    // rows put it at 5.
    EXPECT_NE(out.find("分析指标|指标|麦考利久期|7|数据来源：Zelm资讯"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("现金流|序号|1.0|", 0), 0u) << out;
    EXPECT_NE(out.find("\n标准期限曲线|序号|1.0|"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;

    // A folder that is not there: the writer's message, no file.
    boxes.clear();
    saveTo = dir / "nowhere" / "定价.xls";
    sub->RzBitBtn2->click();
    ASSERT_EQ(boxes.size(), 1u);
    // The writer's own reason after the lead-in, not a word about installing anything.
    EXPECT_EQ(boxes[0].text.rfind("导出到Excel失败：", 0), 0u) << boxes[0].text;
    // One Chinese character takes three bytes in UTF-8, so the reason has to be longer than a
    // single character.
    EXPECT_GT(boxes[0].text.size(), std::string("导出到Excel失败：").size() + 3) << boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(saveTo));
    EXPECT_EQ(host.opened.size(), 1u);
}

TEST_F(BPSub, AnOptionBondWorkbookHasTheExerciseCalendar) {
    Make(TZrBPType::BP3);
    ASSERT_TRUE(Priced("report name=BP.EOLBPricing"));
    saveTo = dir / "含权.xls";
    std::string error;
    // Called directly, without the save button, so that a failure comes back in error and is
    // printed with the test.
    ASSERT_TRUE(sub->WriteWorkbook(saveTo, error)) << error;
    const std::string out =
        Python(dir.path(),
               "import sys, xlrd\nprint(','.join(s.name for s in xlrd.open_workbook(sys.argv[1]).sheets()))\n", saveTo);
    EXPECT_EQ(out, "现金流,匹配现金流曲线,标准期限曲线,定价,分析指标,买（卖权）日程\n");
}

// The bond's data and the spread come from the service: a text that reads
// as markup shows as its characters.
TEST_F(BPSub, TheServicesTextsShowAsTheirCharacters) {
    const std::string bold = "<b>x</b>", picture = "<img src=\"file:///etc/x.png\">";
    Answer("BP.BondBaseInfo",
           {{"bondType", pelmo::String},
            {"bondName", pelmo::String},
            {"faceRate", pelmo::Double},
            {"remainYears", pelmo::Double},
            {"tradeMarket", pelmo::String},
            {"clause", pelmo::String}},
           {{bold, "n", pelmo::raw(3.0), pelmo::raw(2.0), picture, bold}});
    Answer("BP.CalcYieldDiff", {{"yieldDiff", pelmo::String}, {"remainYears", pelmo::Double}},
           {{picture, pelmo::raw(2.0)}});
    Make(TZrBPType::BP1);
    ASSERT_TRUE(Until([&] { return sub->lblBondTypeValue->text().toStdString() == bold && Quiet(); }));
    ASSERT_TRUE(Until([&] { return sub->LabRateDifference->text().toStdString() == picture; }));
    // QLabel's default format guesses whether a text is markup. text() returns the raw characters
    // either way, so only the format check shows that the tags are displayed and not rendered.
    for (QLabel* l : {sub->lblBondTypeValue, sub->lblExchangeValue, sub->lblContentValue, sub->LabRateDifference})
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
    EXPECT_EQ(sub->lblExchangeValue->text().toStdString(), picture);
}

}  // namespace
}  // namespace bond::pricing::ui::test
