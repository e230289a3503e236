// The calculators against the stand-in bond service over loopback: the
// holding-period calculator's requests by mode, its waiting "计算", its
// edits and comparison rows, its floating form; the bond calculator's tabs,
// sources, comparison files and floating form; the main frame's docking
// and mini forms; the calculator page's commands, tax texts, repo trees
// and picked codes. Frames freed while their requests run drop the late
// answers (run under AddressSanitizer).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <atomic>
#include <future>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Utils.h"
#include "bond/base/ui/uZrB1NumberEdit.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/calc/uZrBCCalcRules.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/ui/uZrBCCalculators.h"
#include "bond/calc/ui/uZrBCGridView.h"
#include "bond/calc/ui/ufrmBC1Frame.h"
#include "bond/calc/ui/ufrmBC2Frame.h"
#include "bond/calc/ui/ufrmBCGlobalMainPage.h"
#include "bond/calc/ui/ufrmBCMainFrame.h"
#include "bond/quotes/uZrBQDataThread.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"

namespace {

using namespace bond::calc;
using namespace bond::calc::ui;
namespace standin = testkit::standin;

// Shared ground of the tests. SetUp gives frames made without arguments their context, threads and
// request manager through a process-wide environment. Tests then wait with Pump, which runs the Qt
// events that bring answers to the frames, and read what was sent through Requests. A test that
// needs a request to hang calls BlockTradeSetting and later Open.
struct Calculators : bond::test::BondServiceFixture {
    std::unique_ptr<TZrBCThreadManager> bc;
    std::unique_ptr<bond::quotes::TZrBQThreadManager> bq;
    // Where a blocked report waits; opened at the end in any case.
    std::promise<void> gate;
    // A shared future, because several blocked reports may wait on the one gate. Once it is
    // opened, later waits return at once, so the handler can stay installed for the rest of the
    // test.
    std::shared_future<void> opened = gate.get_future().share();
    bool gateOpen = false;
    // Counted in the report handler while the test's own thread polls it, hence atomic.
    std::atomic<int> blocked{0};

    void SetUp() override {
        BondServiceFixture::SetUp();
        bc = std::make_unique<TZrBCThreadManager>(*manager);
        bq = std::make_unique<bond::quotes::TZrBQThreadManager>(*manager);
        TZrBCFrameEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.Manager = bc.get();
        // The frames get the environment by calling this function. The copy it captured holds raw
        // pointers to the context and to bc, so it must be cleared before either goes.
        SetBCFrameEnv([env] { return env; });
    }
    void TearDown() override {
        // The gate has to open before the wait below: a handler still held there would keep its
        // request running, and Count would not reach 0.
        Open();
        PumpUntil([&] { return bc->Count() == 0; });
        // Cleared before bc is reset, since the environment holds bc's raw pointer.
        SetBCFrameEnv({});
        bc.reset();
        bq.reset();
        BondServiceFixture::TearDown();
    }
    void Open() {
        // A second set_value on a promise throws. A test may already have opened the gate when
        // TearDown opens it again, so the flag makes repeated calls harmless.
        if (!gateOpen)
            gate.set_value();
        gateOpen = true;
    }
    // The trade setting's answers wait for Open and carry no face amount
    // and no funding cost.
    void BlockTradeSetting() {
        service.addReport("BC2TradeSetting", [this](const standin::BondCommand&) {
            // Counted before the wait, so a test that sees 1 knows that the request has reached
            // the service and is held there.
            ++blocked;
            opened.wait();
            namespace pelmo = testkit::pelmo;
            // The answer has the single column buyClean with one row, 99.5. A frame that reads it
            // therefore finds no new value for its two amount edits.
            standin::BondService::Report r;
            r.names = {"buyClean"};
            r.response =
                pelmo::reportAnswer(pelmo::encodeReport(3, {{"buyClean", pelmo::Double}}, {{pelmo::raw(99.5)}}));
            return std::optional<standin::BondService::Report>(r);
        });
    }
    bool Pump(const std::function<bool()>& ACondition) {
        // Events are processed before the condition is checked on each turn, so answers already
        // queued for the frames count in the same turn. The result goes back to the caller, and
        // tests that depend on the state assert it.
        return PumpUntil([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    std::vector<std::string> Requests(const std::string& AReport) {
        std::vector<std::string> out;
        // Matches the start of the command with a space after the name, so a report whose name
        // merely begins with AReport is not taken. Commands with "MD5Value=" ask for a grid's
        // configuration and are left out; what remains are the data requests, in the order the
        // service lists them.
        for (const auto& r : service.requests())
            if (r.command.rfind("report name=" + AReport + " ", 0) == 0 &&
                r.command.find("MD5Value=") == std::string::npos)
                out.push_back(r.command);
        return out;
    }
    // True when the grids hold data and no request is running. The second half matters after a
    // reload, when a grid may still show its earlier data.
    bool Loaded(std::initializer_list<const TZrBCGrid*> AGrids) {
        for (const TZrBCGrid* g : AGrids)
            if (!g->HasData())
                return false;
        return bc->Count() == 0;
    }
    static std::string Cell(const TZrBCGrid& AGrid, const char* AName) {
        return GetBCCellText(AGrid.FindCellInfoByName(AName));
    }
    // The quote areas' forms.
    bond::quotes::ui::TBQFormEnv QuoteEnv() {
        // The quote forms run on bq, not on the calculators' bc, so waits on bc->Count() do not
        // cover their requests. Their user folder lies in the test's own directory.
        bond::quotes::ui::TBQFormEnv env;
        env.Context = context.get();
        env.Threads = Env();
        env.Manager = bq.get();
        env.UserFolder = dir / "user";
        return env;
    }
    // Saves a container of built-in rows as the user's tax file. Tests that make a page call this
    // first, because the page's constructor throws when it finds no tax file.
    void TaxFile() {
        const std::filesystem::path file = GetUserTaxRateConfigFile(bond::base::GetContextUserPath(context.get()));
        // A new test directory has no BC folder yet, and it must exist before the file is saved
        // into it.
        std::filesystem::create_directories(file.parent_path());
        TZrTaxRateStorage::SaveToFile(TZrTaxRateContainer(), file);
    }
};

bool EndsWith(const std::string& AText, const std::string& AEnd) {
    // The size is compared first: with a shorter AText the unsigned subtraction would wrap and
    // compare would throw out_of_range.
    return AText.size() >= AEnd.size() && AText.compare(AText.size() - AEnd.size(), AEnd.size(), AEnd) == 0;
}

// Follows one frame through modes 0, 1 and 3 and back to 0. The steps build on each other: the
// prices of the first load feed the dearer buy, and the amounts it filled in appear in the mode 1
// command.
TEST_F(Calculators, HoldingPeriodRequestsByModeAndTheAnswersInTheEdits) {
    TfrmBC2Frame f;
    std::vector<std::string> asked;
    // Notes each question as "code:list" and returns a fixed text with a leading space, which can
    // be found again in the commands sent later.
    f.OnReadTax = [&](TfrmCalcBase&, const std::string& ACode, const std::string& AList, int, bool) {
        asked.push_back(ACode + ":" + AList);
        return std::string(" Co=0.02");
    };
    f.SetZelmCode("080025.IB");
    ASSERT_TRUE(Pump([&] {
        return Loaded(
            {&f.BaseInfoGrid(), &f.TradeSettingGrid(), &f.HoldingPLGrid(), &f.HoldingYieldGrid(), &f.CashFlowGrid()});
    }));
    // Mode 0: no nested holding-yield request anywhere, no tax text unasked.
    const std::string first = Requests("BC2TradeSetting").back();
    // The first request goes out before any answer has filled the edits, so the amounts are 0 and
    // 0.00. The two spaces after CalcMode belong to the expected text.
    EXPECT_TRUE(EndsWith(first, " version=2 CalcMode=0  TradeVolume=0 CapitalCost=0.00")) << first;
    for (const char* report : {"BC2TradeSetting", "BC2HoldingPL", "BC2CashFlow"})
        for (const std::string& c : Requests(report))
            EXPECT_EQ(c.find("[report name=BC2HoldingYield"), std::string::npos) << c;
    EXPECT_TRUE(asked.empty());
    // The stand-in's face amount and funding cost, and its figures.
    EXPECT_EQ(f.edtTradeVolume->text().toStdString(), "100");
    EXPECT_EQ(f.edtCapitalCost->text().toStdString(), "3.50");
    EXPECT_EQ(Cell(f.BaseInfoGrid(), "name"), "08附息国债25");
    const double buy = f.TradeSettingGrid().FindCellInfoByName("buyClean")->Data->As<double>();
    const double buyYtm = f.TradeSettingGrid().FindCellInfoByName("buyYtm")->Data->As<double>();
    EXPECT_GT(buy, 50);
    EXPECT_GT(buyYtm, 0);
    EXPECT_NE(Cell(f.HoldingPLGrid(), "HoldingPL"), "");
    EXPECT_GT(f.CashFlowGrid().Nodes().Count(), 1);

    // A dearer buy yields less.
    TZrBCGridCellInfo* clean = f.TradeSettingGrid().FindCellInfoByName("buyClean");
    // The new price is written with six decimals as if typed, and Changed marks the cell as
    // edited. The answer must keep that price, within 0.001, and bring a lower buyYtm.
    SetBCCellText(testkit::fixedC(buy + 2, 6), clean);
    clean->Changed = true;
    // The number of requests is taken before the click. Waiting for Count() == 0 alone could
    // succeed before the new request has even started.
    const std::size_t asked0 = Requests("BC2TradeSetting").size();
    f.btnCalcClick();
    ASSERT_TRUE(Pump([&] { return Requests("BC2TradeSetting").size() > asked0 && bc->Count() == 0; }));
    EXPECT_NEAR(clean->Data->As<double>(), buy + 2, 1e-3);
    EXPECT_LT(f.TradeSettingGrid().FindCellInfoByName("buyYtm")->Data->As<double>(), buyYtm);

    // Mode 1 with taxes: the trade setting carries mode, amounts, the tax
    // texts and the holding-yield request.
    f.chkTex->setChecked(true);
    f.cbbCalcType->setCurrentIndex(1);
    // Changing the mode moves the check marks at once, without a request: in mode 1 the buy price
    // is given and the sell price is not.
    EXPECT_FALSE(f.TradeSettingGrid().FindCellInfoByName("sellClean")->Checked);
    EXPECT_TRUE(f.TradeSettingGrid().FindCellInfoByName("buyClean")->Checked);
    const std::size_t before = Requests("BC2TradeSetting").size();
    f.btnCalcClick();
    ASSERT_TRUE(Pump([&] { return Requests("BC2TradeSetting").size() > before && bc->Count() == 0; }));
    const std::string calc = Requests("BC2TradeSetting").back();
    // rfind with position 0 tests the start of the command. Type=2 marks a calculation, as opposed
    // to the first load, and other tests count calculations by it.
    EXPECT_EQ(calc.rfind("report name=BC2TradeSetting Type=2 zelmcode=080025.IB params=", 0), 0u) << calc;
    // The tax text follows CapitalCost directly, bringing its own space, and the nested request
    // opens right behind it with a bracket.
    const std::size_t tail =
        calc.find(" version=2 CalcMode=1  TradeVolume=100 CapitalCost=3.50 Co=0.02[report name=BC2HoldingYield");
    EXPECT_NE(tail, std::string::npos) << calc;
    // The nested request comes last, so the command ends with that request's version and its
    // closing bracket.
    EXPECT_TRUE(EndsWith(calc, " version=2]")) << calc;
    EXPECT_EQ(asked.back(), "080025.IB:Tax,Com");
    for (const char* report : {"BC2HoldingPL", "BC2CashFlow"})
        EXPECT_TRUE(EndsWith(Requests(report).back(), " version=2]")) << Requests(report).back();
    // A wrong cell of the mode is read-only.
    bool editable = true;
    // The handler answers through the reference. The flag starts as true, so false afterwards
    // shows that the handler refused the cell.
    f.TradeSettingGrid().OnGetEditable(f.TradeSettingGrid(), 2, 5, editable);
    EXPECT_FALSE(editable);
    // Set back to true, because the refusal above left it false and an allowed cell may simply
    // leave the flag alone.
    editable = true;
    f.TradeSettingGrid().OnGetEditable(f.TradeSettingGrid(), 1, 5, editable);
    EXPECT_TRUE(editable);

    // Mode 3 sets "HoldingYield2" to 0, checks it and asks again.
    const std::size_t yields = Requests("BC2HoldingYield").size();
    // No click follows: the change of mode must send the holding-yield request by itself, which is
    // why the count was taken before it.
    f.cbbCalcType->setCurrentIndex(3);
    TZrBCGridCellInfo* hy2 = f.HoldingYieldGrid().FindCellInfoByName("HoldingYield2");
    EXPECT_TRUE(hy2->Checked);
    ASSERT_TRUE(Pump([&] { return Requests("BC2HoldingYield").size() > yields && bc->Count() == 0; }));
    EXPECT_NE(Requests("BC2HoldingYield").back().find("modified=0,1 values="), std::string::npos)
        << Requests("BC2HoldingYield").back();
    editable = true;
    f.HoldingYieldGrid().OnGetEditable(f.HoldingYieldGrid(), 1, 0, editable);
    EXPECT_FALSE(editable);

    // The same code again asks again and resets the mode.
    f.SetZelmCode("080025.IB");
    // The mode was 3 before the call, so 0 shows a real reset even though the code did not change.
    EXPECT_EQ(f.CalcMode(), 0);
}

// Both edits get the same keys, "1 x=2.5]". The space, the letter, "=" and "]" are refused, which
// leaves 12.5; the volume's format shows it as 13 and the cost's as 12.50.
TEST_F(Calculators, TheFaceAmountAndFundingCostTakeOnlyNumbersAndGoAsValues) {
    TfrmBC2Frame f;
    for (auto* edit : {f.edtTradeVolume, f.edtCapitalCost}) {
        edit->selectAll();
        QTest::keyClicks(edit, "1 x=2.5]");
        // The frame is not shown, so keyboard focus does not move by itself. The event is sent
        // directly to make the edit format its text.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    EXPECT_EQ(f.edtTradeVolume->text().toStdString(), "13") << "shown by ',0'";
    EXPECT_EQ(f.edtCapitalCost->text().toStdString(), "12.50") << "shown by ',0.00'";
    // With everything selected, an accepted key would replace the whole text. The unchanged 12.50
    // therefore shows that "=" was dropped before it reached the selection.
    f.edtCapitalCost->selectAll();
    QTest::keyClicks(f.edtCapitalCost, "=");
    EXPECT_EQ(f.edtCapitalCost->text().toStdString(), "12.50") << "a key that is no number changes nothing";
    // The command is built without being sent. Spaces, "=" and brackets give commands their
    // structure, so the amounts have to arrive in it as plain numbers.
    const std::string command = f.TradeSettingGrid().BuildCommandStr(false);
    EXPECT_TRUE(EndsWith(command, " version=2 CalcMode=0  TradeVolume=13 CapitalCost=12.50")) << command;
    f.edtTradeVolume->setEnabled(false);
    EXPECT_EQ(f.edtTradeVolume->palette().color(QPalette::Disabled, QPalette::Base),
              f.edtTradeVolume->palette().color(QPalette::Active, QPalette::ToolTipBase));
}

// The click comes while the first trade setting is still held at the gate. The frame must remember
// the calculation, return at once, and send it when that request has ended.
TEST_F(Calculators, CalculatingDuringATradeSettingRequestGoesOnWhenItEnds) {
    BlockTradeSetting();
    TfrmBC2Frame f;
    f.SetZelmCode("080025.IB");
    // Waits until the service holds the request, so that the click below certainly falls into a
    // running one.
    ASSERT_TRUE(Pump([&] { return blocked.load() == 1; }));
    f.edtTradeVolume->setText("250");
    f.edtCapitalCost->setText("4.25");
    // No event is handled in the middle of the click.
    bool posted = false;
    // A zero timer fires as soon as events are processed. If btnCalcClick ran an event loop while
    // it waited, posted would already be true when it returns.
    QTimer::singleShot(0, &f, [&] { posted = true; });
    f.btnCalcClick();
    EXPECT_FALSE(posted);
    EXPECT_TRUE(f.CalcPending());
    // Counts the Type=2 commands over the four reports; the comparison adds 1 for a match and 0
    // otherwise. One complete calculation gives 4.
    auto calculations = [&] {
        int n = 0;
        for (const char* report : {"BC2TradeSetting", "BC2HoldingPL", "BC2CashFlow", "BC2HoldingYield"})
            for (const std::string& c : Requests(report))
                n += c.find(" Type=2 ") != std::string::npos;
        return n;
    };
    // This round of events fires the timer, but the gate is still shut, so the calculation must
    // stay pending with nothing sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted);
    EXPECT_EQ(calculations(), 0);
    EXPECT_TRUE(f.CalcPending());
    Open();
    // Exactly 4 means one calculation per report: the remembered click was carried out, and not
    // twice.
    ASSERT_TRUE(Pump([&] { return !f.CalcPending() && calculations() == 4 && bc->Count() == 0; }));
    // The answer without face amount and funding cost left the edits.
    EXPECT_EQ(f.edtTradeVolume->text().toStdString(), "250");
    EXPECT_EQ(f.edtCapitalCost->text().toStdString(), "4.25");
    // The delayed calculation uses the amounts typed before the click; the late answer has not
    // replaced them.
    EXPECT_NE(Requests("BC2TradeSetting").back().find(" TradeVolume=250 CapitalCost=4.25"), std::string::npos);
}

TEST_F(Calculators, AFrameFreedWhileItsRequestsRunDropsTheAnswers) {
    BlockTradeSetting();
    {
        // The frame dies at the end of this block with one request held in the service and a
        // calculation pending, the state in which a late answer could reach freed memory.
        auto f = std::make_unique<TfrmBC2Frame>();
        f->SetZelmCode("080025.IB");
        ASSERT_TRUE(Pump([&] { return blocked.load() == 1; }));
        f->btnCalcClick();
        EXPECT_TRUE(f->CalcPending());
    }
    {
        auto bc1 = std::make_unique<TfrmBC1Frame>();
        // Waits until the service has seen the request, so the frame is freed after asking and not
        // before.
        ASSERT_TRUE(Pump([&] { return !Requests("BC1Calc").empty(); }));
    }
    // Opened after both frames are gone, so the held answer arrives when there is no frame left to
    // take it. The wait that follows lets it run to its end.
    Open();
    ASSERT_TRUE(Pump([&] { return bc->Count() == 0; }));
    // Nothing asked on behalf of the freed frames afterwards.
    for (const std::string& c : Requests("BC2HoldingPL"))
        EXPECT_EQ(c.find(" Type=2 "), std::string::npos) << c;
}

TEST_F(Calculators, HoldingPeriodComparisonRowsAndTheFloatingForm) {
    TfrmBC2Frame f;
    f.SetZelmCode("080025.IB");
    TfrmBCCompare& cmp = *f.CompareFrame();
    // The comparison grid is waited for through its columns and not through HasData, because it
    // has no rows until a result is saved.
    ASSERT_TRUE(Pump([&] {
        return Loaded({&f.TradeSettingGrid(), &f.HoldingPLGrid(), &f.HoldingYieldGrid(), &f.CashFlowGrid()}) &&
               cmp.ResultGrid().Columns().ColumnCount() > 0;
    }));
    EXPECT_EQ(cmp.ConfigName(), "BC2Compare");
    f.btnSaveResult->click();
    ASSERT_EQ(cmp.ResultGrid().Nodes().Count(), 1);
    TZrBCGrid& res = cmp.ResultGrid();
    // Result cells are found by row node and column name. Trade setting cells, amounts and the
    // bond's code end up side by side in one row.
    EXPECT_EQ(GetBCCellText(res.FindCellInfoByColumnName(res.Nodes().GetNode(0), "BondCode")), "080025.IB");
    EXPECT_EQ(GetBCCellText(res.FindCellInfoByColumnName(res.Nodes().GetNode(0), "TradeVolume")), "100");
    EXPECT_EQ(GetBCCellText(res.FindCellInfoByColumnName(res.Nodes().GetNode(0), "CapitalCost")), "3.50");
    EXPECT_EQ(GetBCCellText(res.FindCellInfoByColumnName(res.Nodes().GetNode(0), "buyClean")),
              Cell(f.TradeSettingGrid(), "buyClean"));
    // A second trial with another face amount, then the picture.
    f.edtTradeVolume->setText("500");
    f.btnCalcClick();
    // Saving copies what is shown, so the second trial must have finished first; otherwise the row
    // would pair 500 with the figures for 100.
    ASSERT_TRUE(Pump([&] { return !f.CalcPending() && bc->Count() == 0; }));
    f.btnSaveResult->click();
    ASSERT_EQ(res.Nodes().Count(), 2);
    EXPECT_EQ(GetBCCellText(res.FindCellInfoByColumnName(res.Nodes().GetNode(1), "TradeVolume")), "500");
    f.resize(1200, 720);
    f.show();
    QApplication::processEvents();
    const QString folder = QString::fromStdString((testkit::binDir().parent_path() / "bond-calc").string());
    QDir().mkpath(folder);
    EXPECT_TRUE(f.grab().save(folder + "/bc2-compare.png"));
    f.hide();

    // Without a form around it, floating means docked.
    f.SetFrameType(ftBCFloat);
    EXPECT_EQ(f.FrameType(), ftBCMax);
    QWidget form;
    // The form becomes the frame's parent, and from here on changes of frame type resize that
    // form.
    f.setParent(&form);
    f.show();
    f.SetFrameType(ftBCFloat);
    EXPECT_EQ(f.FrameType(), ftBCFloat);
    const QRect screen = form.screen()->geometry();
    EXPECT_EQ(form.width(), 970);
    EXPECT_EQ(form.height(), f.GetCalcHeight() + 1);
    EXPECT_FALSE(f.pnlCompare->isVisibleTo(&form));
    EXPECT_TRUE(f.btnDetail->isVisibleTo(&form));
    // Placed just above the lower screen edge, so that the opened detail does not fit below and
    // the form has to move up.
    form.setGeometry(screen.left() + 10, screen.bottom() - 200, 970, 150);
    const QRect old = form.geometry();
    f.btnDetailClick();
    EXPECT_TRUE(f.ShowDetail());
    // The expected place comes from the same rule function, which works relative to the screen's
    // corner. The form's position is shifted by the screen's origin first, which matters on a
    // screen that does not start at 0,0.
    const TZrBCRect want =
        BCExpandFloat({old.left() - screen.left(), old.top() - screen.top(), old.width(), old.height()}, screen.width(),
                      screen.height(), 0, 247);
    EXPECT_EQ(form.geometry().height(), want.Height);
    EXPECT_EQ(form.geometry().top() - screen.top(), want.Top);
    // QRect::bottom() is the last pixel row inside, so 1 is added on both sides to compare edges.
    // On a screen 1080 high starting at 0, bottom() is 1079 and the form has to end at 1050.
    EXPECT_EQ(form.geometry().bottom() + 1, screen.bottom() + 1 - 30);
    EXPECT_EQ(form.width(), 970);
    f.btnDetailClick();
    EXPECT_FALSE(f.ShowDetail());
    EXPECT_FALSE(f.pnlCompare->isVisibleTo(&form));
    // The frame lives on the stack and was declared before the form, so the form is destroyed
    // first and would delete the frame as its child. Taking the parent away prevents that.
    f.setParent(nullptr);
}

TEST_F(Calculators, TheBondCalculatorsTabsSourcesAndComparisons) {
    auto f = std::make_unique<TfrmBC1Frame>();
    TfrmBC1CalcFrame* fixed = f->Calc(btFixedRate);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(f->grpBondType->currentWidget(), f->tsFixed);
    EXPECT_EQ(fixed->ZelmCode(), "080025.IB");
    // isVisibleTo asks whether the label would show if the frame did. isVisible would be false for
    // everything here, since the frame is never shown.
    EXPECT_FALSE(fixed->lblRemark->isVisibleTo(fixed));
    ASSERT_TRUE(Pump([&] { return Loaded({&fixed->CalcGrid(), &fixed->InfoGrid(), &fixed->CashFlowGrid()}); }));
    EXPECT_EQ(Cell(fixed->InfoGrid(), "name"), "08附息国债25");
    EXPECT_EQ(fixed->CalcGrid().Name, "BC1FixedVevuZido2");
    EXPECT_GT(fixed->CashFlowGrid().Nodes().Count(), 0);

    // The shown code again sends nothing.
    const std::size_t all = service.requests().size();
    // Unlike the holding-period calculator, which reloads for the same code, this one must not
    // send anything, so requests of all kinds are counted, configurations included.
    fixed->SetZelmCode("080025.IB");
    Pump([&] { return bc->Count() == 0; });
    EXPECT_EQ(service.requests().size(), all);

    // Assumed data and back: only the basic data and cash flows reload.
    fixed->optCustom->click();
    // The grid takes its new configuration name within the click, before any answer arrives.
    EXPECT_EQ(fixed->InfoGrid().Name, "BC1FixedBondCustomBasicInfo");
    ASSERT_TRUE(Pump([&] { return bc->Count() == 0; }));
    const std::size_t calcs = Requests("BC1Calc").size();
    const std::size_t infos = Requests("BC1Info").size();
    // An index into the request list: what lies behind it was sent by the switch back to the
    // source data.
    const std::size_t mark = service.requests().size();
    fixed->optSource->click();
    ASSERT_TRUE(Pump([&] { return bc->Count() == 0 && Requests("BC1Info").size() > infos; }));
    EXPECT_EQ(fixed->InfoGrid().Name, "BC1FixedBondOriginalBasicInfo");
    EXPECT_EQ(fixed->CashFlowGrid().Name, "BC1FixedBondCashFlow");
    EXPECT_EQ(fixed->CalcGrid().Name, "BC1FixedVevuZido2");
    EXPECT_TRUE(fixed->CalcGrid().HasData());
    EXPECT_EQ(Requests("BC1Calc").size(), calcs);
    std::vector<std::string> configs;
    for (std::size_t i = mark; i < service.requests().size(); ++i)
        if (service.requests()[i].command.find("MD5Value=") != std::string::npos)
            configs.push_back(service.requests()[i].command.substr(0, service.requests()[i].command.find(" MD5")));
    // The two grids load independently, so the order of their configuration requests is not part
    // of the check. The digest was cut off above for the same comparison, leaving the report
    // names.
    std::sort(configs.begin(), configs.end());
    EXPECT_EQ(configs, (std::vector<std::string>{"report name=BC1FixedBondCashFlow",
                                                 "report name=BC1FixedBondOriginalBasicInfo"}));

    // A saved row of the fixed tab is written when the tab is left and
    // shown again when it comes back.
    TfrmBCCompare& cmp = *f->CompareFrame();
    ASSERT_TRUE(Pump([&] { return cmp.ResultGrid().Columns().ColumnCount() > 0; }));
    fixed->btnSave->click();
    ASSERT_EQ(cmp.ResultGrid().Nodes().Count(), 1);
    EXPECT_EQ(GetBCCellText(cmp.ResultGrid().FindCellInfoByColumnName(cmp.ResultGrid().Nodes().GetNode(0), "code")),
              "080025.IB");
    // Leaving the tab writes its comparison rows at once: the file is checked below before any
    // events are pumped.
    f->grpBondType->setCurrentWidget(f->tsFloating);
    TfrmBC1CalcFrame* floating = f->Calc(btFloatingRate);
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->ZelmCode(), "050224.IB");
    EXPECT_TRUE(floating->lblRemark->isVisibleTo(floating));
    EXPECT_EQ(cmp.ConfigName(), "BC1FloatingBondCompare");
    EXPECT_TRUE(std::filesystem::exists(cmp.UserFolder / "B1" / "BC" / "BC1FixedBondCompare.xml"));
    ASSERT_TRUE(Pump([&] { return bc->Count() == 0 && cmp.ResultGrid().Columns().ColumnCount() > 0; }));
    EXPECT_EQ(cmp.ResultGrid().Nodes().Count(), 0);
    f->SetBondType(btEmbedded);
    ASSERT_TRUE(f->Calc(btEmbedded));
    EXPECT_EQ(f->Calc(btEmbedded)->ZelmCode(), "080225.IB");
    f->grpBondType->setCurrentWidget(f->tsFixed);
    // The floating and embedded tabs came in between and the floating one showed no rows, so the
    // one row here was read back from the fixed tab's file.
    ASSERT_TRUE(Pump([&] { return bc->Count() == 0 && cmp.ResultGrid().Nodes().Count() == 1; }));
    EXPECT_EQ(cmp.ConfigName(), "BC1FixedBondCompare");
}

TEST_F(Calculators, AFloatingBondCalculatorGrowsLeftAtTheScreensEdge) {
    QWidget form;
    // Owned by its parent. It passes to the tab sheet and has to return to the form, or the tab
    // widget would delete it at the end of the test.
    auto* f = new TfrmBC1Frame(&form);
    // Docked in a tab sheet, floating is refused.
    QTabWidget tabs;
    auto* tab = new QWidget;
    tabs.addTab(tab, "BC1");
    f->setParent(tab);
    f->SetFrameType(ftBCFloat);
    EXPECT_EQ(f->FrameType(), ftBCMax);
    f->setParent(&form);
    f->SetFrameType(ftBCFloat);
    EXPECT_EQ(form.width(), kBC1FloatWidth);
    EXPECT_FALSE(f->Calc(btFixedRate)->pnlRight->isVisibleTo(f));
    const QRect screen = form.screen()->geometry();
    // The left edge lies 300 pixels from the screen's right edge while the form is 647 wide, so it
    // already reaches past the screen. Opening the detail must pull it back to the edge, and so
    // move it left.
    form.setGeometry(screen.right() - 300, screen.bottom() - 100, 647, 90);
    const QRect old = form.geometry();
    f->DetailClick();
    EXPECT_TRUE(f->Calc(btFixedRate)->ShowDetail());
    EXPECT_EQ(form.geometry().right(), std::min(screen.right(), screen.left() + screen.width() - 1));
    EXPECT_LT(form.geometry().left(), old.left());
    EXPECT_EQ(form.geometry().bottom() + 1, screen.bottom() + 1 - 30);
    EXPECT_TRUE(f->Calc(btFixedRate)->pnlRight->isVisibleTo(f));
    f->DetailClick();
    EXPECT_FALSE(f->Calc(btFixedRate)->ShowDetail());
    EXPECT_EQ(form.width(), kBC1FloatWidth);
}

// Frames are made on first use and then kept: docking and floating move the same object between
// its tab and its mini form, which is why the pointers taken here stay usable to the end.
TEST_F(Calculators, TheMainFrameDocksFloatsAndRoutesCodes) {
    TfrmBCMainFrame m;
    std::vector<std::string> shown;
    m.SetOnBQZelmCodeChange([&](TfrmCalcBase&, const std::string& ACode) { shown.push_back(ACode); });
    // The arguments are floating, the calculator's number and a code. An empty code leaves the
    // calculator on its default bond.
    m.ShowBC(false, 3, "");
    TfrmCalcBase* bc3 = m.GetFrame(3);
    ASSERT_TRUE(bc3);
    EXPECT_EQ(bc3->ZelmCode(), "080025.IB");
    // Calculators are numbered from 1 and the tab array from 0, so calculator 3 sits in tsBC[2].
    EXPECT_EQ(bc3->parentWidget(), m.tsBC[2]);
    EXPECT_EQ(m.pcContainer->currentWidget(), m.tsBC[2]);

    m.ShowBC(false, 2, "");
    TfrmCalcBase* bc2 = m.GetFrame(2);
    ASSERT_TRUE(dynamic_cast<TfrmBC2Frame*>(bc2));
    EXPECT_EQ(shown.back(), "080025.IB");
    EXPECT_EQ(m.pcContainer->currentWidget(), m.tsBC[1]);
    // Floating: into its mini form, the block page shows.
    m.ShowBC(true, 2, "");
    TfrmBCMini* mini = m.GetMiniForm(2);
    ASSERT_TRUE(mini);
    EXPECT_EQ(bc2->parentWidget(), mini);
    EXPECT_EQ(bc2->FrameType(), ftBCFloat);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_TRUE(mini->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(m.pcContainer->currentWidget(), m.tsBlock);
    // Docked again: the mini form goes, the calculator's tab shows.
    m.ShowBC(false, 2, "");
    // The mini form is hidden and not deleted on docking; the next float, by the button, uses the
    // same one again.
    EXPECT_FALSE(mini->isVisible());
    EXPECT_EQ(bc2->parentWidget(), m.tsBC[1]);
    EXPECT_EQ(bc2->FrameType(), ftBCMax);
    EXPECT_EQ(m.pcContainer->currentWidget(), m.tsBC[1]);
    // Closing the mini form docks without changing the tab.
    bc2->btnTypeChange->click();
    EXPECT_EQ(bc2->parentWidget(), mini);
    // Another tab is chosen first. Closing the window must bring the frame home and leave this
    // choice, whereas docking through ShowBC brings the calculator's tab to the front.
    m.pcContainer->setCurrentWidget(m.tsBC[2]);
    mini->close();
    EXPECT_FALSE(mini->isVisible());
    EXPECT_EQ(bc2->parentWidget(), m.tsBC[1]);
    EXPECT_EQ(m.pcContainer->currentWidget(), m.tsBC[2]);

    // A code goes to the calculator owning the edit, none for a stranger.
    QObject stranger;
    m.SetFrameZelmCode(&stranger, "010107.IB");
    EXPECT_EQ(bc2->ZelmCode(), "080025.IB");
    // The edit's tag identifies the calculator, so a code picked for one edit cannot land in the
    // calculator that merely happens to be on top.
    m.SetFrameZelmCode(BCEditTag(static_cast<TfrmBC2Frame*>(bc2)->edtZelmCode), "010107.IB");
    EXPECT_EQ(bc2->ZelmCode(), "010107.IB");
    m.ShowBC(false, 1, "");
    auto* bc1 = dynamic_cast<TfrmBC1Frame*>(m.GetFrame(1));
    ASSERT_TRUE(bc1);
    m.SetFrameZelmCode(BCEditTag(bc1->Calc(btFixedRate)->edtZElmCode), "010107.IB");
    EXPECT_EQ(bc1->ZelmCode(), "010107.IB");
    EXPECT_EQ(bc2->ZelmCode(), "010107.IB");

    // BC6 given a code its list lacks selects the list's first item.
    m.ShowBC(false, 6, "NOSUCH.IB");
    auto* combo = m.GetFrame(6)->findChild<QComboBox*>(QStringLiteral("cbbZelmCode"));
    // At least two entries are needed: with one, falling back to the first item and finding the
    // wanted code would look the same.
    ASSERT_TRUE(combo && combo->count() > 1);
    EXPECT_EQ(combo->currentIndex(), 0);
    m.ShowBC(false, 6, combo->itemText(1).toStdString());
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(Calculators, ThePagesCommandsTaxTextsRepoTreesAndPickedCodes) {
    TaxFile();
    context->bonds->security("600000.SH", "浦发银行", "A");
    context->bonds->security("OR007.IB", "OR007", "M");
    context->bonds->security("204007.SH", "GC007", "G");
    auto* bank = context->bonds->sector("银行间回购");
    ZrPtr<IZrSector> pledge, outright;
    bank->AddSubSector("银行间质押式回购", pledge);
    bank->AddSubSector("银行间买断式回购", outright);
    // Both sub-sectors hold the same repo, so the trees below can differ only by which sub-sector
    // they leave out.
    pledge->AddElements({"OR007.IB"});
    outright->AddElements({"OR007.IB"});
    context->bonds->sector("上交所回购", {"204007.SH"});

    int edits = 0;
    TfrmBCGlobalMainPage::TaxDialogHook() = [&](QWidget*) {
        ++edits;
        return true;
    };
    // The tax dialog as the very first command: once, and no calculator.
    auto page = std::make_unique<TfrmBCGlobalMainPage>(nullptr, context.get(), 3310, QuoteEnv());
    // The page took the hook when it was made. Clearing the static one does not affect it, as the
    // second 3310 below shows by counting up to 2.
    TfrmBCGlobalMainPage::TaxDialogHook() = nullptr;
    EXPECT_EQ(edits, 1);
    page->DoCommand(3310);
    EXPECT_EQ(edits, 2);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(page->MainFrame()->GetFrame(i), nullptr) << i;

    // 3311 with a stock current: BC1 floating, without the stock.
    context->current = "600000.SH";
    page->DoCommand(3311);
    auto* bc1 = dynamic_cast<TfrmBC1Frame*>(page->MainFrame()->GetFrame(1));
    ASSERT_TRUE(bc1);
    EXPECT_EQ(bc1->FrameType(), ftBCFloat);
    // A stock is no bond for this calculator, so it opens on its default code. The unknown code
    // further down is not filtered.
    EXPECT_EQ(bc1->ZelmCode(), "080025.IB");
    EXPECT_EQ(page->GetPageCaption(), "债券综合分析");
    // An unknown code is passed on.
    context->current = "123456.XX";
    page->DoCommand(3311);
    EXPECT_EQ(bc1->ZelmCode(), "123456.XX");
    // The down button stays for a page made by a floating command.
    page->SetToolButtonDownIndex(4);
    auto floatingPage = std::make_unique<TfrmBCGlobalMainPage>(nullptr, context.get(), 3311, QuoteEnv());
    floatingPage->SetToolButtonDownIndex(4);
    // Entering normally sets the down button from the command that made the page, as 3306 does
    // below with index 2. For the floating command 3311 the index 4 set before must survive.
    floatingPage->PageEnter();
    EXPECT_EQ(floatingPage->GetToolButtonDownIndex(), 4);
    EXPECT_EQ(floatingPage->GetPageCaption(), "债券计算器");
    floatingPage.reset();
    auto pledgePage = std::make_unique<TfrmBCGlobalMainPage>(nullptr, context.get(), 3306, QuoteEnv());
    pledgePage->PageEnter();
    EXPECT_EQ(pledgePage->GetToolButtonDownIndex(), 2);
    EXPECT_EQ(pledgePage->GetToolButton(2)->FNameCN, "质押式回购分析");
    EXPECT_EQ(pledgePage->GetToolButton(7), nullptr);

    // Tax texts in the list's order.
    const std::string tax = page->TaxCalc().GetTradeRateStr("010107.SH", false, false);
    const std::string com = page->TaxCalc().GetCorpTaxRateStr("010107.SH", false);
    // The parts are joined in the list's order without a separator; they bring their own leading
    // space, as in " Day=0".
    EXPECT_EQ(page->DoReadTax("010107.SH", "Tax,Com", false), tax + com);
    EXPECT_EQ(page->DoReadTax("OR007.IB", "yearDays", false), page->TaxCalc().GetRepoBaseDaysStr("OR007.IB"));
    EXPECT_EQ(page->DoReadTax("010107.SH", "", false), "");

    // Repo trees: BC5 without outright sectors, BC3 and BC4 without pledge ones.
    auto names = [](QTreeWidget& ATree) {
        // Flattens the tree, parents before children. An entry with a code becomes "text=code", a
        // sector stays as its plain text, so one vector shows order, names and codes together.
        std::vector<std::string> out;
        for (QTreeWidgetItemIterator it(&ATree); *it; ++it)
            out.push_back((*it)->text(0).toStdString() +
                          ((*it)->data(0, Qt::UserRole).toString().isEmpty()
                               ? ""
                               : "=" + (*it)->data(0, Qt::UserRole).toString().toStdString()));
        return out;
    };
    for (int index : {3, 4, 5}) {
        page->MainFrame()->ShowBC(false, index, "");
        QTreeWidget tree;
        page->DoFillRepoSector(*page->MainFrame()->GetFrame(index), tree);
        // The last exchange heading is expected although no such sector was added: the headings
        // are fixed, and one without sectors is simply empty.
        const std::vector<std::string> want =
            index == 5 ? std::vector<std::string>{"银行间回购", "银行间质押式回购", "OR007=OR007.IB",
                                                  "上交所回购", "GC007=204007.SH",  "深交所回购"}
                       : std::vector<std::string>{"银行间回购", "银行间买断式回购", "OR007=OR007.IB",
                                                  "上交所回购", "GC007=204007.SH",  "深交所回购"};
        EXPECT_EQ(names(tree), want) << index;
    }

    // A picked code goes to the calculator of the edit; an entry without
    // "[" gives an empty code.
    page->DoCommand(3305);
    auto* bc2 = dynamic_cast<TfrmBC2Frame*>(page->MainFrame()->GetFrame(2));
    ASSERT_TRUE(bc2);
    EXPECT_EQ(page->GetPageCaption(), "持有期收益分析");
    page->SelectBonds = [](QWidget*) { return std::vector<std::string>{"010107.IB[01国债07]"}; };
    // The picker's entry has the form code[name], and the part before the bracket is taken:
    // "010107.IB[01国债07]" gives 010107.IB.
    page->DoZelmCodeBtnClick(bc2->edtZelmCode);
    EXPECT_EQ(bc2->ZelmCode(), "010107.IB");
    page->SelectBonds = [](QWidget*) { return std::vector<std::string>{"080005.IB"}; };
    page->DoZelmCodeBtnClick(bc2->edtZelmCode);
    EXPECT_EQ(bc2->ZelmCode(), "");
    // Through the edit: entering clears it, the picked code comes back.
    page->DoZelmCodeEditEnter(bc2->edtZelmCode);
    EXPECT_EQ(bc2->edtZelmCode->text().toStdString(), "");
    EXPECT_EQ(page->FocusedCodeEdit(), bc2->edtZelmCode);
    // The spaces around the code must be trimmed before it is applied to the edit noted as
    // focused.
    bc2->edtZelmCode->setText(" 080005.IB ");
    page->WMApplyZelmCode();
    EXPECT_EQ(bc2->ZelmCode(), "080005.IB");
    // Leaving an empty edit restores the calculator's current code, so entering and leaving
    // without typing loses nothing.
    bc2->edtZelmCode->setText("");
    page->DoZelmCodeEditExit(bc2->edtZelmCode);
    EXPECT_EQ(bc2->edtZelmCode->text().toStdString(), "080005.IB");
    EXPECT_EQ(page->FocusedCodeEdit(), nullptr);
    pledgePage.reset();
    page.reset();
}

TEST_F(Calculators, TheFirstCommandMakesThePageLaterOnesRunOnIt) {
    TaxFile();
    int edits = 0;
    TfrmBCGlobalMainPage::TaxDialogHook() = [&](QWidget*) {
        ++edits;
        return false;
    };
    // This page belongs to no smart pointer. The QPointer becomes null when it is deleted, and the
    // test deletes it itself at the end.
    QPointer<TfrmBCGlobalMainPage> page(
        TfrmBCGlobalMainPage::ShowBCGlobalMainPage(3305, nullptr, context.get(), QuoteEnv()));
    ASSERT_TRUE(page);
    EXPECT_EQ(TfrmBCGlobalMainPage::Instance(), page.data());
    EXPECT_EQ(page->CommandId(), 3305u);
    TfrmCalcBase* bc2 = page->MainFrame()->GetFrame(2);
    ASSERT_TRUE(bc2);
    EXPECT_EQ(page->MainFrame()->GetFrame(1), nullptr);
    // Later commands, of the same or another id, run once on the same page.
    EXPECT_EQ(TfrmBCGlobalMainPage::ShowBCGlobalMainPage(3310, nullptr, context.get(), QuoteEnv()), page.data());
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(TfrmBCGlobalMainPage::ShowBCGlobalMainPage(3305, nullptr, context.get(), QuoteEnv()), page.data());
    EXPECT_EQ(page->MainFrame()->GetFrame(2), bc2);
    EXPECT_EQ(TfrmBCGlobalMainPage::ShowBCGlobalMainPage(3304, nullptr, context.get(), QuoteEnv()), page.data());
    EXPECT_TRUE(page->MainFrame()->GetFrame(1));
    // CommandId remains that of the command which made the page, although 3310 and 3304 have run
    // on it since.
    EXPECT_EQ(page->CommandId(), 3305u);
    TfrmBCGlobalMainPage::TaxDialogHook() = nullptr;

    // A picked code posted to a mini form goes on to the page.
    page->DoCommand(3312);
    TfrmBCMini* mini = page->MainFrame()->GetMiniForm(2);
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->MainFrame.data(), page.data());
    page->DoZelmCodeEditEnter(static_cast<TfrmBC2Frame*>(bc2)->edtZelmCode);
    static_cast<TfrmBC2Frame*>(bc2)->edtZelmCode->setText("010107.IB");
    // postEvent takes ownership of the event and delivers it when events are next processed, hence
    // the Pump below. The mini form has to hand it on, because the page is what knows the focused
    // edit.
    QCoreApplication::postEvent(mini, new QEvent(static_cast<QEvent::Type>(bond::base::ui::kB1CodePickedEvent)));
    ASSERT_TRUE(Pump([&] { return bc2->ZelmCode() == "010107.IB"; }));
    delete page.data();
    EXPECT_EQ(TfrmBCGlobalMainPage::Instance(), nullptr);
}

// Covers the picker and the tax dialog in turn. No hook is set, so the real dialogs open, and
// after their loop the page's method resumes with the page already deleted; it must not touch its
// members then.
TEST_F(Calculators, APageFreedWhileItsPickerOrTaxDialogIsUpTakesNoAnswer) {
    TaxFile();
    for (const bool tax : {false, true}) {
        QPointer<TfrmBCGlobalMainPage> page(new TfrmBCGlobalMainPage(nullptr, context.get(), 3305, QuoteEnv()));
        auto* bc2 = dynamic_cast<TfrmBC2Frame*>(page->MainFrame()->GetFrame(2));
        ASSERT_TRUE(bc2);
        // The add-in ends while the real dialog runs its loop.
        bool shown = false;
        // Queued before the dialog opens and fired by the dialog's own event loop. The context
        // object is qApp, because the page is what the callback deletes.
        QTimer::singleShot(0, qApp, [&] {
            shown = QApplication::activeModalWidget() != nullptr;
            delete page.data();
        });
        if (tax)
            page->ShowTaxRateSettings();
        else
            page->DoZelmCodeBtnClick(bc2->edtZelmCode);
        // Shows that a modal dialog really was up when the page was deleted; without it the test
        // would prove nothing about the late return.
        EXPECT_TRUE(shown) << tax;
        EXPECT_FALSE(page) << tax;
        EXPECT_EQ(TfrmBCGlobalMainPage::Instance(), nullptr);
    }
}

// A damaged user file: the page opens on the built-in rows and says so
// once it is up; the settings dialog then saves a good one, which the page
// reads after OK.
TEST_F(Calculators, ADamagedTaxFileLeavesThePageOnTheBuiltInRows) {
    const std::filesystem::path file = GetUserTaxRateConfigFile(bond::base::GetContextUserPath(context.get()));
    std::filesystem::create_directories(file.parent_path());
    platform::file::writeFileAtomic(file, {std::string("\x01\x05garbage")});
    std::vector<std::string> told;
    // Messages are collected instead of shown, since a real box would block the test.
    bond::base::ui::B1UiHooks().MessageBox = [&](QWidget*, const std::string& AText, const std::string&,
                                                 bond::base::ui::TZrB1BoxKind) {
        told.push_back(AText);
        return true;
    };
    bool saved = false;
    TfrmBCGlobalMainPage::TaxDialogHook() = [&](QWidget*) {
        // The dialog's OK writes the user's copy.
        TZrTaxRateContainer good;
        // One base day differs from the built-in rows, so the text read later tells which
        // container the page uses.
        good.RepoBaseDayContainer[1].Day = 365;
        TZrTaxRateStorage::SaveToFile(good, file);
        saved = true;
        return true;
    };
    std::unique_ptr<TfrmBCGlobalMainPage> page;
    // A damaged file must not stop the page, in contrast to a missing one, which makes the
    // constructor throw.
    ASSERT_NO_THROW(page = std::make_unique<TfrmBCGlobalMainPage>(nullptr, context.get(), 3307, QuoteEnv()));
    TfrmBCGlobalMainPage::TaxDialogHook() = nullptr;
    EXPECT_TRUE(page->MainFrame()->GetFrame(3)) << "the calculator opened";
    EXPECT_TRUE(told.empty()) << "no box while the page is made";
    // The message is posted, not shown by the constructor, so it appears once events are
    // processed.
    ASSERT_TRUE(Pump([&] { return !told.empty(); }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("已损坏"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(file.string()), std::string::npos);
    context->bonds->security("OR007.IB", "OR007", "M");
    EXPECT_EQ(page->DoReadTax("OR007.IB", "yearDays", false), " Day=0") << "the built-in rows";
    page->DoCommand(3310);
    EXPECT_TRUE(saved);
    // The dialog returned true, so the page read the saved file again: Day goes from 0 to 365
    // without a new page being made.
    EXPECT_EQ(page->DoReadTax("OR007.IB", "yearDays", false), " Day=365");
    // Still the one message: reading the good file reports nothing.
    EXPECT_EQ(told.size(), 1u);
    // The hooks are global and this one refers to locals of the test, so it has to go before they
    // do.
    bond::base::ui::ResetB1UiHooks();
}

TEST_F(Calculators, AMissingTaxFileStopsThePage) {
    // TaxFile is deliberately not called here. The page cannot do without a configuration file and
    // reports that by throwing from its constructor.
    EXPECT_THROW(TfrmBCGlobalMainPage(nullptr, context.get(), 3304, QuoteEnv()), EConfigurationError);
}

}  // namespace
