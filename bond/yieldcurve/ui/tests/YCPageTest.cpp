// The term-structure page against the stand-in bond service: the curve
// tree arrives, the first curve is drawn beside itself a week earlier,
// tabs open and close, a stop drops late answers, a freed page hears
// nothing, and the overlay dialog pairs its slots with models.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>

#include "Components/tzmchart/ui/TZMChart.h"
#include "bond/base/tests/B1TestKit.h"
#include "bond/base/ui/uZrB1GridView.h"
#include "bond/base/ui/uZrB1Hint.h"
#include "bond/base/ui/uZrB1UiHooks.h"
#include "bond/yieldcurve/uZrYCConfig.h"
#include "bond/yieldcurve/ui/ufrmAddYCCurve.h"
#include "bond/yieldcurve/ui/ufrmGlobalNewBondCurveModel.h"
#include "bond/yieldcurve/ui/ufrmNewBondCurveExportHistory.h"
#include "core/xml/XmlHelpers.h"
#include "platform/file/AtomicFile.h"
#include "platform/paths/Paths.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/XlsxFixture.h"
#include "testkit/standin/BondCurves.h"

namespace bond::yieldcurve::ui {
namespace {

struct YCPage : test::BondServiceFixture {
    std::unique_ptr<TfrmGlobalNewBondCurveModel> page;

    void SetUp() override {
        test::BondServiceFixture::SetUp();
        platform::paths::setInstallRoot(dir / "inst");
        platform::paths::setUserDir(dir / "user");
        // The shipped configuration, templates and registry.
        std::filesystem::create_directories(dir / "inst/etc");
        std::filesystem::copy(testkit::sourceDir() / "etc/BondAnalysis", dir / "inst/etc/BondAnalysis",
                              std::filesystem::copy_options::recursive);
        ReloadBondCurveSysConfig();
        RegisterYieldCurvePages();
    }
    void TearDown() override {
        page.reset();
        FreeBondCurveSpaceManager();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
        test::BondServiceFixture::TearDown();
    }
    base::TZrB1ThreadEnv YCEnv() {
        base::TZrB1ThreadEnv env = Env();
        env.UserFolder = dir / "user";
        return env;
    }
    void Open() {
        page = std::make_unique<TfrmGlobalNewBondCurveModel>(nullptr, context.get(), YCEnv());
        page->ShowMessage = [this](const std::string&, const std::string& AText) { messages.push_back(AText); };
        page->resize(1100, 700);
    }
    bool Pump(const std::function<bool()>& ACondition) {
        return PumpUntil([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    std::size_t Requests(const std::string& AReport) {
        std::size_t n = 0;
        for (const auto& r : service.requests())
            n += r.command.find("name=" + AReport + " ") != std::string::npos;
        return n;
    }
    QTreeWidgetItem* FindItem(const std::string& AText) {
        const auto found =
            page->TreeFrame()->Tree()->findItems(QString::fromStdString(AText), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    std::vector<std::string> messages;
};

TEST_F(YCPage, TheTreeArrivesAndTheFirstCurveIsDrawnBesideItselfAWeekEarlier) {
    Open();
    ASSERT_TRUE(Pump([&] {
        TfrmNewBondCurveTool* tool = page->ActiveTool();
        return tool && !tool->ChartPlan().Series.empty() && !page->IsRunning();
    }));
    QTreeWidget* tree = page->TreeFrame()->Tree();
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "中债收益率曲线");
    EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(FindItem("测试曲线(停用)")) << "a curve of status 0 is not listed";
    EXPECT_EQ(tree->currentItem()->text(0), "国债");

    TfrmNewBondCurveTool* tool = page->ActiveTool();
    const auto requests = service.requests();
    std::vector<std::string> fits;
    for (const auto& r : requests)
        if (r.command.find("B1.YC.ZelmCurveFitParams") != std::string::npos)
            fits.push_back(r.command);
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_NE(fits[0].find("curveID={49CBA8F4-E5AD-4F26-84B0-F2C51333BD12} relateDate=" +
                           QDate::currentDate().toString("yyyyMMdd").toStdString()),
              std::string::npos);
    EXPECT_NE(fits[0].find("queryStyle=dcsLastDate"), std::string::npos);
    EXPECT_NE(fits[1].find("queryStyle=dcsSelectDate"), std::string::npos);

    const TYCChartPlan& plan = tool->ChartPlan();
    ASSERT_EQ(plan.Series.size(), 3u) << "two curves and their spread bars";
    EXPECT_DOUBLE_EQ(plan.ImageScale, 0.646);
    EXPECT_EQ(plan.Series[0].Text.rfind("国债(中债收益国债曲线)[", 0), 0u) << plan.Series[0].Text;
    EXPECT_EQ(tool->Chart()->AllSe().Count(), 3);
    EXPECT_EQ(tool->GridTable().Rows.size(), GetBondCurveSysConfig().BondCurveKeyYears.size());
    EXPECT_EQ(page->PickDataButton()->text(), "提取数据");

    // A picture of the page with its two curves and the spread bars.
    page->show();
    QApplication::processEvents();
    // The toolbar takes a second row while the page is too narrow for one.
    QWidget* toolbar = tool->findChild<QWidget*>("pnlAll");
    ASSERT_TRUE(toolbar);
    EXPECT_FALSE(tool->IsToolbarInTwoRows());
    EXPECT_EQ(toolbar->height(), 35);
    page->resize(560, 700);
    QApplication::processEvents();
    EXPECT_TRUE(tool->IsToolbarInTwoRows());
    EXPECT_EQ(toolbar->height(), 68);
    QWidget* names = tool->findChild<QWidget*>("pnlTool2");
    EXPECT_GT(names->geometry().top(), tool->findChild<QWidget*>("pnlTool")->geometry().top());
    page->resize(1100, 700);
    QApplication::processEvents();
    EXPECT_FALSE(tool->IsToolbarInTwoRows());
    tool->Chart()->Draw();
    const std::filesystem::path png = testkit::binDir().parent_path() / "yieldcurve-page.png";
    EXPECT_TRUE(page->grab().save(QString::fromStdString(png.string())));

    // Of the hundreds of points of a curve, only key terms get an axis label.
    const std::vector<double>& keys = GetBondCurveSysConfig().BondCurveKeyYears;
    const auto& drawn = tool->Chart()->AllSe().Series.front()->cData;
    ASSERT_GT(drawn.size(), 3 * keys.size());
    std::size_t labelled = 0;
    for (const auto& d : drawn)
        if (!d.MarkRc.isEmpty()) {
            ++labelled;
            EXPECT_TRUE(IsKeyYearTerm(keys, testkit::stodC(d.Mark))) << d.Mark;
        }
    EXPECT_GE(labelled, keys.size() / 2) << "the key terms that fit show their labels";

    // Over the band row of the data tab, the band's curve names itself; over the rows, nothing.
    tool->Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    base::ui::TZrB1GridView* view = tool->GridView();
    base::ui::TZrB1HintWindow* hint = tool->HeaderHint();
    hint->ControlAtCursor = [&] { return static_cast<QWidget*>(view); };
    auto moveTo = [&](QPoint AAt) {
        QMouseEvent move(QEvent::MouseMove, AAt, view->viewport()->mapToGlobal(AAt), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
    };
    auto& grid = view->b1Grid();
    ASSERT_EQ(grid.Bands().Count(), 3);
    for (int b : {2, 1}) {
        const gfx::Rect r = grid.Bands().GetBandRect(grid.Bands().GetBand(b));
        moveTo({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->HintText(), grid.Bands().GetBand(b)->Caption);
    }
    EXPECT_EQ(hint->HintText().rfind("国债(中债收益国债曲线)[", 0), 0u) << hint->HintText();
    const gfx::Rect band = grid.Bands().GetBandRect(grid.Bands().GetBand(1));
    moveTo({band.left + 4, band.bottom + 40});
    EXPECT_FALSE(hint->isVisible());
}

// The installation's file-system space: its curves come from its own
// ModelConfig.xml, beside the service's tree, and open like any other.
// A tree deeper than a server's may be is refused whole, and the user hears
// why the page stays empty.
TEST_F(YCPage, ATreeRefusedForItsDepthIsToldToTheUser) {
    std::vector<testkit::standin::CurveNode> chain;
    for (int i = 0; i <= core::ServerTreeDepth(); ++i) {
        testkit::standin::CurveNode n;
        n.id = "n" + std::to_string(i);
        n.name = "组" + std::to_string(i);
        n.parent = i == 0 ? "0" : "n" + std::to_string(i - 1);
        chain.push_back(n);
    }
    service.addConfigFile("YC.CurveTree",
                          testkit::storedZip({{"YC.CurveTree", testkit::standin::curveTreeStream(chain)}}));
    Open();
    ASSERT_TRUE(Pump([&] { return !messages.empty(); }));
    EXPECT_NE(messages[0].find(std::to_string(core::ServerTreeDepth() + 1) + "层"), std::string::npos) << messages[0];
    EXPECT_EQ(page->TreeFrame()->Tree()->topLevelItemCount(), 0);
}

TEST_F(YCPage, TheShippedFileSpaceListsItsCurvesWhichOpen) {
    Open();
    ASSERT_TRUE(Pump([&] {
        TfrmNewBondCurveTool* tool = page->ActiveTool();
        return tool && !tool->ChartPlan().Series.empty() && !page->IsRunning() && FindItem("常用曲线");
    }));
    TZrBondCurveSpaceManager& spaces = GetBondCurveSpaceManager();
    ASSERT_EQ(spaces.Count(), 2);
    EXPECT_STREQ(spaces.GetSpace(1)->SpaceLink()->SpaceLinkTypeID(), "SpaceLinkFileSystem");
    QTreeWidgetItem* group = FindItem("常用曲线");
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->parent()) << "a top node of the tree";
    ASSERT_EQ(group->childCount(), 3);
    EXPECT_EQ(group->child(2)->text(0), "企业债AAA");
    const std::size_t fits = Requests("B1.YC.ZelmCurveFitParams");
    page->TreeFrame()->Tree()->setCurrentItem(group->child(2));
    Q_EMIT page->TreeFrame()->Tree()->itemDoubleClicked(group->child(2), 0);
    ASSERT_TRUE(Pump([&] { return Requests("B1.YC.ZelmCurveFitParams") > fits && !page->IsRunning(); }));
    bool asked = false;
    for (const auto& r : service.requests())
        asked = asked || r.command.find("curveID={23D2FC58-CA3C-0BEA-E044-0003BABBC2B1}") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_EQ(page->ActiveTool()->BondCurve()->NodeName, "企业债AAA");
}

// The page's tool item, its help document and the first curve's line as
// the chart paints it.
TEST_F(YCPage, TheToolItemTheHelpDocumentAndThePaintedLine) {
    context->session->servers.push_back({"netserver", "127.0.0.1:8091", 15, 8091});
    std::vector<std::string> opened;
    base::ui::B1UiHooks().OpenUrl = [&](const std::string& AUrl) { opened.push_back(AUrl); };
    Open();
    ASSERT_EQ(page->GetToolButtonCount(), 1);
    EXPECT_EQ(page->GetToolButton(0)->FNameCN, "期限结构(YC)");
    EXPECT_EQ(page->GetToolButton(0)->FNameEN, "期限结构(YC)");
    page->show();
    ASSERT_TRUE(Pump([&] {
        TfrmNewBondCurveTool* tool = page->ActiveTool();
        return tool && !tool->ChartPlan().Series.empty() && !page->IsRunning();
    }));
    auto* help = page->findChild<QToolButton*>("mnuHelpDoc");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->text(), "使用帮助");
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QUrl::fromPercentEncoding(QByteArray::fromStdString(opened[0])).toStdString(),
              "http://127.0.0.1:8091/zelmnet/Bulletin/help/Tarsk债券模块使用说明.pdf");
    base::ui::ResetB1UiHooks();

    // The two curves' lines across the upper pane in the chart's template
    // colours (a blue and a red), the spread bars below.
    QApplication::processEvents();
    const QImage chart = page->ActiveTool()->Chart()->grab().toImage();
    int blue = 0, red = 0, columns = 0;
    for (int x = 0; x < chart.width(); ++x) {
        bool line = false;
        for (int y = 0; y < chart.height() / 2; ++y) {
            const QColor c = chart.pixelColor(x, y);
            const bool b = c.blue() > 120 && c.blue() - c.red() > 60, r = c.red() > 100 && c.red() - c.blue() > 60;
            blue += b;
            red += r;
            line = line || b;
        }
        columns += line;
    }
    EXPECT_GT(blue, 300);
    EXPECT_GT(red, 300);
    EXPECT_GT(columns, chart.width() / 2) << "the line runs across the chart";
}

// The stand-in's fits on the dates the test chooses: its last date two
// days back, and a date a week back answered with one five days back.
void AnswerFitsOnCloseDates(testkit::standin::BondService& AService, std::vector<std::string>& AAsked) {
    AService.addReport(
        "B1.YC.ZelmCurveFitParams",
        [&AAsked](const testkit::standin::BondCommand& c) -> std::optional<testkit::standin::BondService::Report> {
            namespace pelmo = testkit::pelmo;
            AAsked.push_back(c.params.count("relateDate") ? c.params.at("relateDate") : "");
            const QDate lastDay = QDate::currentDate().addDays(-2);
            const bool last = c.params.count("queryStyle") && c.params.at("queryStyle") == "dcsLastDate";
            const QDate asked = QDate::fromString(QString::fromStdString(AAsked.back()), "yyyyMMdd");
            // The first date a week back falls in a holiday: the service gives a
            // day with data three days after the last one's week.
            const QDate day = last ? lastDay : AAsked.size() == 2 ? lastDay.addDays(-3) : asked;
            const int number = static_cast<int>(QDate(1899, 12, 30).daysTo(day));
            const testkit::standin::CurveFit fit =
                testkit::standin::fitCurve(c.params.count("curveID") ? c.params.at("curveID") : "", 1, number);
            std::string knots, params;
            for (double v : fit.knots)
                knots += (knots.empty() ? "" : ",") + testkit::fixedC(v, 6);
            for (double v : fit.params)
                params += (params.empty() ? "" : ",") + testkit::fixedC(v, 6);
            const std::vector<pelmo::Column> columns = {{"tradeDate", pelmo::Char8Date},
                                                        {"keyDatePoints", pelmo::String},
                                                        {"fitParams", pelmo::String},
                                                        {"maxYear", pelmo::Double}};
            return testkit::standin::BondService::Report{
                {"tradeDate", "keyDatePoints", "fitParams", "maxYear"},
                pelmo::reportAnswer(pelmo::encodeReport(
                    3, columns,
                    {{pelmo::raw(static_cast<std::uint16_t>(number)), knots, params, pelmo::raw(fit.maxYear)}}))};
        });
}

// The first display: when the curve's two dates come back less than a week
// apart, the second is asked again a week before the first.
TEST_F(YCPage, TwoDatesUnderAWeekApartAskTheSecondAWeekBeforeTheFirst) {
    std::vector<std::string> asked;
    AnswerFitsOnCloseDates(service, asked);
    Open();
    ASSERT_TRUE(Pump([&] {
        TfrmNewBondCurveTool* tool = page->ActiveTool();
        return tool && !tool->ChartPlan().Series.empty() && !page->IsRunning();
    }));
    const QDate first = QDate::currentDate().addDays(-2);
    const auto ymd = [](const QDate& ADate) { return ADate.toString("yyyyMMdd").toStdString(); };
    // Both curves asked again: the first on its date, the second a week before it.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2], ymd(first));
    EXPECT_EQ(asked[3], ymd(first.addDays(-7))) << "a week before the first date";
    const TZrYCOptions& slots = page->ActiveTool()->BondCurvesOption().BondCurvesOption;
    EXPECT_EQ(slots[1].TradeDate, ymd(first.addDays(-7)));
}

// A ChinaBond forward curve has no terms under a year: six months is
// refused when the data is fetched, and twelve are asked.
TEST_F(YCPage, AChinaBondForwardCurveRefusesTermsUnderAYear) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->ActiveTool() && !page->IsRunning() && FindItem("国债(远期)"); }));
    QTreeWidgetItem* forward = FindItem("国债(远期)");
    page->TreeFrame()->Tree()->setCurrentItem(forward);
    Q_EMIT page->TreeFrame()->Tree()->itemDoubleClicked(forward, 0);
    ASSERT_TRUE(Pump([&] { return page->ActiveTool()->BondCurve() && !page->IsRunning(); }));
    TfrmNewBondCurveTool* tool = page->ActiveTool();
    ASSERT_EQ(tool->BondCurve()->NodeName, "国债(远期)");
    EXPECT_TRUE(messages.empty());
    tool->FutureBaseTCombo()->setCurrentText("6");
    const std::size_t before = service.requests().size();
    page->PickDataClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "无此期限数据，请重新选择");
    EXPECT_FALSE(page->IsRunning());
    EXPECT_EQ(service.requests().size(), before) << "nothing asked";
    tool->FutureBaseTCombo()->setCurrentText("12");
    page->PickDataClick();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Pump([&] { return service.requests().size() > before && !page->IsRunning(); }));
}

TEST_F(YCPage, ASeventhCurveClosesTheOldestTabAndAStopDropsTheAnswers) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->OpenedCount() == 1 && !page->IsRunning(); }));
    const std::string first = page->OpenedKey(0);
    QTreeWidget* tree = page->TreeFrame()->Tree();
    for (const char* name : {"银行间国债即期利率曲线", "银行间国债收益率曲线", "交易所国债即期利率曲线",
                             "交易所国债收益率曲线", "银行间金融债即期利率曲线", "企业债AAA收益率曲线"}) {
        ASSERT_TRUE(FindItem(name)) << name;
        tree->setCurrentItem(FindItem(name));
    }
    EXPECT_EQ(page->OpenedCount(), 6);
    EXPECT_NE(page->OpenedKey(0), first);
    // Selecting opens without asking; a group opens nothing.
    EXPECT_EQ(Requests("B1.YC.ZelmCurveFitParams"), 2u);
    tree->setCurrentItem(FindItem("企业债"));
    EXPECT_EQ(page->OpenedCount(), 6);
    // An opened curve comes back without a new tab.
    tree->setCurrentItem(FindItem("交易所国债收益率曲线"));
    EXPECT_EQ(page->OpenedCount(), 6);
    EXPECT_EQ(page->ActiveTool()->BondCurve()->NodeName, "交易所国债收益率曲线");

    // Extract, then stop at once: the answers draw nothing.
    TfrmNewBondCurveTool* tool = page->ActiveTool();
    tree->setCurrentItem(FindItem("企业债AAA收益率曲线"));
    page->PickDataClick();
    EXPECT_EQ(page->PickDataButton()->text(), "停止提取");
    page->PickDataClick();
    EXPECT_EQ(page->PickDataButton()->text(), "提取数据");
    ASSERT_TRUE(Pump([&] { return Requests("B1.YC.ZelmCurveFitParams") == 4 && manager->Count() == 0; }));
    QApplication::processEvents();
    manager->Window().pump();
    EXPECT_TRUE(tool->ChartPlan().Series.empty());
}

TEST_F(YCPage, APageFreedWhileItsCurvesAreFetchedHearsNothing) {
    Open();
    ASSERT_TRUE(Pump([&] { return Requests("YC.CurveTree") == 1 && page->OpenedCount() == 1; }));
    page.reset();
    ASSERT_TRUE(Pump([&] { return manager->Count() == 0; }));
    manager->Window().pump();
    QApplication::processEvents();
}

TEST_F(YCPage, DifferentCurvesPairTheirSlotsWithModels) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->ActiveTool() && !page->ActiveTool()->ChartPlan().Series.empty(); }));
    TfrmNewBondCurveTool* tool = page->ActiveTool();
    tool->ExecDialog = [&](TfrmAddYCCurve& ADialog) {
        ADialog.show();
        QTreeWidget* curves = ADialog.CurveTree();
        auto doubleClick = [&](QTreeWidgetItem* AItem) {
            for (QTreeWidgetItem* p = AItem->parent(); p; p = p->parent())
                p->setExpanded(true);
            curves->scrollToItem(AItem);
            QApplication::processEvents();
            const QPoint at = curves->visualItemRect(AItem).center();
            QTest::mouseClick(curves->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(curves->viewport(), Qt::LeftButton, {}, at);
        };
        auto zelm = [&](const char* AName) -> QTreeWidgetItem* {
            for (QTreeWidgetItem* i : curves->findItems(AName, Qt::MatchExactly | Qt::MatchRecursive))
                if (i->parent() && i->parent()->parent() && i->parent()->parent()->text(0) == "Zelm收益率曲线")
                    return i;
            return nullptr;
        };
        // The picker drops the tree down; a second drop-down closes it.
        QTest::mouseClick(ADialog.CurvePicker(1), Qt::LeftButton);
        EXPECT_TRUE(ADialog.CurvePopup()->isVisible());
        EXPECT_TRUE(curves->topLevelItem(0)->font(0).bold());
        QTest::mouseClick(ADialog.CurvePicker(1), Qt::LeftButton);
        EXPECT_FALSE(ADialog.CurvePopup()->isVisible());
        QTest::keyClick(ADialog.CurvePicker(1), Qt::Key_Down);
        EXPECT_EQ(ADialog.CurvePicker(1)->currentText(), "选择曲线") << "no keys";
        // Slot 1 and slot 3 get curves; slot 2 stays empty; a group is no pick.
        for (int slot : {1, 3}) {
            QTest::mouseClick(ADialog.CurvePicker(slot), Qt::LeftButton);
            if (slot == 1) {
                doubleClick(curves->topLevelItem(0));
                EXPECT_TRUE(ADialog.CurvePopup()->isVisible());
                EXPECT_FALSE(ADialog.SlotCheck(TZrYCAddOption::ycapDiffrentCurve, 1)->isChecked());
            }
            QTreeWidgetItem* curve = zelm(slot == 1 ? "银行间国债即期利率曲线" : "企业债AA收益率曲线");
            EXPECT_TRUE(curve);
            if (!curve)
                break;
            doubleClick(curve);
            EXPECT_FALSE(ADialog.CurvePopup()->isVisible());
            EXPECT_EQ(ADialog.CurvePicker(slot)->currentText(), curve->text(0));
            EXPECT_TRUE(ADialog.SlotCheck(TZrYCAddOption::ycapDiffrentCurve, slot)->isChecked());
        }
        return int(QDialog::Accepted);
    };
    tool->RunOverlayDialog(TZrYCAddOption::ycapDiffrentCurve);
    ASSERT_EQ(tool->BondModelList().size(), 3u);
    EXPECT_EQ(tool->BondModelList()[2]->BondCurveModel->BondCurve->NodeName, "企业债AA收益率曲线");
    EXPECT_EQ(tool->BondModelList()[2]->LineSeriesColor, kYCDefaultColors[3]);
    ASSERT_TRUE(Pump([&] { return tool->ChartPlan().Series.size() == 5 && !tool->IsRunning(); }));
    EXPECT_EQ(tool->GridTable().Bands.size(), 3u);
}

// A forward term is a number of months above 0: leaving its combo with
// anything else, or OK, says so and keeps the dialog on it. A slot's date
// that is none is told once the dialog shows; a template's
// "yyyy-MM-dd" is a date.
TEST(YCOverlayDialog, AForwardTermAboveZeroAndSlotDatesThatAreDates) {
    TBondCurves curves;
    TBondCurve& forward = *new TBondCurve(&curves);
    forward.NodeName = "国债远期曲线";
    forward.ModelType = "BCMTFutureRate";
    TfrmAddYCCurve dialog;
    std::vector<std::pair<std::string, std::string>> errors;
    dialog.ShowError = [&](const std::string& ACaption, const std::string& AText) {
        errors.emplace_back(ACaption, AText);
    };
    TZrYCSetOption option;
    option.CurveAddOption = TZrYCAddOption::ycapDiffrentCurve;
    option.BondCurvesOption[0].BondCurve = &forward;
    option.BondCurvesOption[0].TradeDate = "20261229";
    option.BondCurvesOption[0].FutureBaseT = 1;
    dialog.SetBondCurvesOption(option);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QComboBox* term = dialog.TermCombo(0);
    ASSERT_TRUE(term->isEnabled());
    EXPECT_EQ(term->currentText(), "12");
    for (const char* bad : {"abc", "0", "-3"}) {
        term->setFocus();
        term->setEditText(bad);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_EQ(errors[0], (std::pair<std::string, std::string>{"输入错误", "请输入大于0的数字"}));
        EXPECT_TRUE(term->hasFocus() || (term->lineEdit() && term->lineEdit()->hasFocus())) << bad;
        errors.clear();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << "OK refused with " << bad;
        EXPECT_EQ(errors.size(), 1u);
        errors.clear();
    }
    term->setEditText("6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(errors.empty());
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_DOUBLE_EQ(dialog.BondCurvesOption().BondCurvesOption[0].FutureBaseT, 0.5);

    // The dates' layout: slot 1's date is none, slot 2's a template's.
    option.CurveAddOption = TZrYCAddOption::ycapDiffrentDate;
    option.BondCurvesOption[1] = option.BondCurvesOption[0];
    option.BondCurvesOption[1].TradeDate = "2026-13-40";
    option.BondCurvesOption[2] = option.BondCurvesOption[0];
    option.BondCurvesOption[2].TradeDate = "2026-12-01";
    dialog.OldOption = TZrYCAddOption::ycapDiffrentDate;
    const QDate before = dialog.DatePicker(1)->date();
    dialog.SetBondCurvesOption(option);
    EXPECT_TRUE(errors.empty()) << "told once the dialog shows";
    dialog.show();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], (std::pair<std::string, std::string>{"赋值错误", "给曲线叠加模块赋时间错误。"}));
    EXPECT_EQ(dialog.DatePicker(1)->date(), before);
    EXPECT_EQ(dialog.DatePicker(2)->date(), QDate(2026, 12, 1));
    dialog.hide();
}

TEST_F(YCPage, DifferentDatesStepBackAWeekAndAPickedColourStays) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->ActiveTool() && !page->ActiveTool()->ChartPlan().Series.empty(); }));
    TfrmNewBondCurveTool* tool = page->ActiveTool();
    const std::uint32_t before = YCDialogColors()[2];
    tool->ExecDialog = [&](TfrmAddYCCurve& ADialog) {
        EXPECT_FALSE(ADialog.CurveBox()->isVisible() && ADialog.DateBox()->isVisible());
        // Slot 1 holds the first display's earlier date; the empty ones step back a week each.
        const std::string earlier = tool->BondCurvesOption().BondCurvesOption[1].TradeDate;
        EXPECT_EQ(ADialog.DatePicker(1)->date(), QDate::fromString(QString::fromStdString(earlier), "yyyyMMdd"));
        EXPECT_LE(ADialog.DatePicker(1)->date(), ADialog.DatePicker(0)->date().addDays(-7));
        for (int slot = 2; slot < 5; ++slot)
            EXPECT_EQ(ADialog.DatePicker(slot)->date(), ADialog.DatePicker(slot - 1)->date().addDays(-7)) << slot;
        ADialog.SlotCheck(TZrYCAddOption::ycapDiffrentDate, 1)->setChecked(true);
        ADialog.SlotCheck(TZrYCAddOption::ycapDiffrentDate, 2)->setChecked(true);
        // A double click on slot 2's colour picks a new one.
        ADialog.PickColor = [](std::uint32_t) { return std::optional<std::uint32_t>(0x123456); };
        QTest::mouseDClick(ADialog.DateShape(2), Qt::LeftButton);
        return int(QDialog::Accepted);
    };
    tool->RunOverlayDialog(TZrYCAddOption::ycapDiffrentDate);
    ASSERT_EQ(tool->BondModelList().size(), 3u);
    EXPECT_EQ(tool->BondModelList()[2]->LineSeriesColor, 0x123456u);
    EXPECT_EQ(tool->BondModelList()[1]->BondCurveModel->BondCurve, tool->BondCurve());
    EXPECT_EQ(YCDialogColors()[2], 0x123456u) << "for every later dialog";
    YCDialogColors()[2] = before;
    ASSERT_TRUE(Pump([&] { return tool->ChartPlan().Series.size() == 5 && !tool->IsRunning(); }));
}

TEST_F(YCPage, ATemplateTakesTheTabAndItsCurveOpensANewOne) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->OpenedCount() == 1 && !page->IsRunning(); }));
    ASSERT_EQ(page->TemplateTree()->topLevelItemCount(), 2) << "the two shipped templates";
    TfrmNewBondCurveTool* tool = page->ActiveTool();
    page->AddOnsCurves("国债与金融债");
    ASSERT_EQ(tool->BondModelList().size(), 2u);
    EXPECT_EQ(tool->BondModelList()[1]->BondCurveModel->BondCurve->NodeName, "银行间金融债即期利率曲线");
    EXPECT_EQ(tool->CurveNameLabel()->text(), "国债与金融债");
    EXPECT_EQ(page->OpenedKey(0), "delete");
    ASSERT_TRUE(Pump([&] { return tool->ChartPlan().Series.size() == 3 && !page->IsRunning(); }));

    // The tab's own curve again: a tab of its own.
    QTreeWidget* tree = page->TreeFrame()->Tree();
    tree->setCurrentItem(FindItem("国开债"));
    tree->setCurrentItem(FindItem("国债"));
    EXPECT_EQ(page->OpenedCount(), 3);
    EXPECT_NE(page->ActiveTool(), tool);

    // A template whose first curve the tree lacks clears the page and asks nothing.
    TYCTemplate missing;
    missing.TemplateName = "无";
    missing.CurveArray[0].CurveName = "没有的曲线";
    missing.CurveArray[1].CurveName = "国开债";
    page->Templates().Put(std::make_unique<TYCTemplate>(missing));
    const std::size_t asked = Requests("B1.YC.ZelmCurveFitParams");
    page->AddOnsCurves("无");
    EXPECT_TRUE(page->ActiveTool()->BondModelList().empty());
    EXPECT_EQ(Requests("B1.YC.ZelmCurveFitParams"), asked);
}

TEST_F(YCPage, ANewTemplateIsOneUnsavedNodeUntilSavedOrClickedAway) {
    Open();
    page->show();
    ASSERT_TRUE(Pump([&] { return page->OpenedCount() == 1 && !page->IsRunning(); }));
    QTreeWidget* templates = page->TemplateTree();
    auto* newButton = page->findChild<QToolButton*>("btnNewTemplate");
    auto* saveButton = page->findChild<QToolButton*>("btnSaveTemplate");
    ASSERT_TRUE(newButton && saveButton);
    page->AskTemplateName = [](const std::string& AProposal) { return std::optional<std::string>(AProposal); };
    auto written = [&](const std::string& AName) {
        TYCConfigManager file;
        file.ReadFile = page->Templates().WriteFile;
        std::string error;
        file.LoadFromXML(error);
        file.InsertXmlToList();
        return file.Find(AName) != nullptr;
    };

    // Twice "新建模板": one node, nothing written; saving writes it under its name.
    for (const char* expected : {"我的模板", "我的模板1", "我的模板2"}) {
        QTest::mouseClick(newButton, Qt::LeftButton);
        QTest::mouseClick(newButton, Qt::LeftButton);
        ASSERT_TRUE(page->PendingTemplate());
        EXPECT_EQ(page->PendingTemplate()->text(0), expected);
        EXPECT_EQ(templates->currentItem(), page->PendingTemplate());
        EXPECT_FALSE(written(expected));
        if (std::string(expected) == "我的模板2")
            break;
        QTest::mouseClick(saveButton, Qt::LeftButton);
        EXPECT_FALSE(page->PendingTemplate());
        EXPECT_TRUE(written(expected));
    }
    ASSERT_EQ(templates->topLevelItemCount(), 5) << "two shipped, two saved, one pending";

    // A click on another node gives the unsaved one up.
    QTreeWidgetItem* first = templates->topLevelItem(0);
    QTest::mouseClick(templates->viewport(), Qt::LeftButton, {}, templates->visualItemRect(first).center());
    EXPECT_FALSE(page->PendingTemplate());
    EXPECT_EQ(templates->topLevelItemCount(), 4);
    EXPECT_EQ(templates->currentItem(), first);
}

// A template is deleted from its file first: a file that cannot be written
// leaves it in the list, the tree and the document (a later save keeps it).
TEST_F(YCPage, ATemplateTheFileStillHoldsStaysListed) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->OpenedCount() == 1 && !page->IsRunning(); }));
    QTreeWidget* templates = page->TemplateTree();
    ASSERT_GT(templates->topLevelItemCount(), 0);
    const std::string name = templates->topLevelItem(0)->text(0).toStdString();
    const int count = templates->topLevelItemCount();
    page->AskYesNo = [](const std::string&) { return true; };
    const std::filesystem::path writable = page->Templates().WriteFile;
    // A folder that cannot be made: a file stands where it would be.
    platform::file::writeFileAtomic(dir / "blocked", {"x"});
    page->Templates().WriteFile = dir / "blocked" / "BondCurveTemplate.xml";
    templates->setCurrentItem(templates->topLevelItem(0));
    page->DeleteTemplateClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "删除模板" + name + "报错。");
    EXPECT_EQ(templates->topLevelItemCount(), count);
    EXPECT_TRUE(page->Templates().Find(name));
    EXPECT_NE(page->Templates().DocumentText().find("name=\"" + name + "\""), std::string::npos);
    // Written again: gone everywhere.
    page->Templates().WriteFile = writable;
    templates->setCurrentItem(templates->topLevelItem(0));
    page->DeleteTemplateClick();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(templates->topLevelItemCount(), count - 1);
    EXPECT_FALSE(page->Templates().Find(name));
    EXPECT_EQ(page->Templates().DocumentText().find("name=\"" + name + "\""), std::string::npos);
}

TEST_F(YCPage, TheHistoryExportTakesFiveCurvesAndWritesTheWorkbook) {
    Open();
    ASSERT_TRUE(Pump([&] { return !page->CurveNodes().empty() && !page->IsRunning(); }));
    bool ran = false;
    page->OnExportDialog = [&](TfrmNewBondCurveExportHistory& ADialog) {
        ran = true;
        std::vector<std::string> said;
        ADialog.ShowMessage = [&](const std::string&, const std::string& AText) { said.push_back(AText); };
        QTreeWidget* tree = ADialog.Tree();
        EXPECT_TRUE(tree->findItems("中债收益率曲线(远期)", Qt::MatchExactly).isEmpty()) << "no forward family";
        const auto zelm = tree->findItems("企业债", Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(zelm.isEmpty());
        tree->setCurrentItem(zelm.first());
        ADialog.AddAllSelected();
        EXPECT_EQ(ADialog.ExportNames().size(), 5u) << "a group stops at five";
        EXPECT_TRUE(said.empty());
        tree->setCurrentItem(tree->findItems("国开债", Qt::MatchExactly | Qt::MatchRecursive).first());
        ADialog.AddSelected();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("5条曲线"), std::string::npos);
        ADialog.RemoveAll();
        for (const char* name : {"国债", "国开债", "银行间国债收益率曲线"}) {
            tree->setCurrentItem(tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).first());
            ADialog.AddSelected();
        }
        ASSERT_EQ(ADialog.ExportNames().size(), 3u);
        ADialog.NextClick();
        ADialog.StartDate()->setDate(QDate::currentDate().addDays(-365));
        ADialog.NextClick();
        EXPECT_EQ(said.back(), "一次提取的数据量太多，请重新设置！");
        EXPECT_EQ(ADialog.Step(), 1);
        ADialog.Monthly()->setChecked(true);

        // The bond pages' file steps: the dialog's Qt filter and suffix, a
        // name with "[" refused before any question, an existing file kept.
        const std::filesystem::path bad = dir / "a[1].xls";
        platform::file::writeFileAtomic(bad, {"old"});
        std::vector<std::string> boxes;
        base::ui::TZrB1SaveDialog asked;
        std::filesystem::path chosen = bad;
        base::ui::B1UiHooks().SaveFile = [&](QWidget*, const base::ui::TZrB1SaveDialog& AAsked) {
            asked = AAsked;
            return chosen;
        };
        base::ui::B1UiHooks().MessageBox = [&](QWidget*, const std::string& AText, const std::string&,
                                               base::ui::TZrB1BoxKind) {
            boxes.push_back(AText);
            return true;
        };
        ADialog.NextClick();
        EXPECT_EQ(ADialog.Step(), 3);
        ASSERT_TRUE(Pump([&] { return ADialog.result() == QDialog::Accepted; }));
        EXPECT_EQ(asked.DefaultExt, ".xls");
        EXPECT_EQ(asked.Filter, "Excel|*.xls");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("文件名不能含有特殊字符"), std::string::npos);
        EXPECT_EQ(*platform::file::readFile(bad, 100), "old");

        // An existing file replaced, and a writer that fails: the old file
        // stays whole, the failure is told.
        chosen = dir / "history.xls";
        platform::file::writeFileAtomic(chosen, {"old"});
        boxes.clear();
        ADialog.setResult(0);
        ADialog.WriteWorkbook = [](const exportwriters::TExportDataSet&, const std::vector<std::string>&,
                                   const std::filesystem::path&, std::string& AError) {
            AError = "磁盘已满";
            return false;
        };
        ADialog.NextClick();
        ASSERT_TRUE(Pump([&] { return ADialog.result() == QDialog::Accepted; }));
        EXPECT_EQ(boxes, (std::vector<std::string>{"该导出目录存在同文件名，是否要覆盖？", "磁盘已满"}));
        EXPECT_EQ(*platform::file::readFile(chosen, 100), "old");
        // Written at last: the workbook replaces the old file.
        ADialog.setResult(0);
        ADialog.WriteWorkbook = nullptr;
        std::filesystem::path opened;
        ADialog.OnWritten = [&](const std::filesystem::path& AFile) { opened = AFile; };
        ADialog.NextClick();
        ASSERT_TRUE(Pump([&] { return ADialog.result() == QDialog::Accepted; }));
        EXPECT_EQ(opened, chosen);
        EXPECT_GT(std::filesystem::file_size(chosen), 3u);
        base::ui::ResetB1UiHooks();
    };
    page->ExportHistoryClick();
    EXPECT_TRUE(ran);
    const auto history = Requests("B1.YC.HistoryCurveData");
    EXPECT_EQ(history, 9u) << "three exports of three curves";
    bool monthly = false;
    for (const auto& r : service.requests())
        monthly = monthly || r.command.find("periodType=2 yearSpace='0.0','1.0'") != std::string::npos;
    EXPECT_TRUE(monthly);
}

// Every modal step of the page and of what it opens: the history export and
// its file dialog, the overlay dialog and its colour dialog, a template's
// question. The page freed while one is up (the add-in's end, a closed
// master page) frees it with itself, and nothing is touched afterwards.
TEST_F(YCPage, APageFreedWhileAModalStepIsUpIsLeftAlone) {
    // Frees the page once the modal window is the one `up` looks for.
    QTimer poll;
    std::function<bool(QWidget*)> up;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (page && up && up(QApplication::activeModalWidget()))
            page.reset();
    });
    poll.start(5);
    const auto openDrawn = [&] {
        Open();
        page->show();
        return Pump([&] {
            return page->ActiveTool() && !page->ActiveTool()->ChartPlan().Series.empty() &&
                   !page->CurveNodes().empty() && !page->IsRunning();
        });
    };
    const auto is = []<class T>(T*) { return [](QWidget* AModal) { return dynamic_cast<T*>(AModal) != nullptr; }; };

    // The history export.
    ASSERT_TRUE(openDrawn());
    up = is(static_cast<TfrmNewBondCurveExportHistory*>(nullptr));
    page->ExportHistoryClick();
    EXPECT_TRUE(Pump([&] { return !page; }));

    // Its file dialog, once the history came.
    ASSERT_TRUE(openDrawn());
    auto* dialog = new TfrmNewBondCurveExportHistory(page.get(), YCEnv());
    dialog->ShowMessage = [&](const std::string&, const std::string& AText) { messages.push_back(AText); };
    dialog->FillTree(page->CurveNodes());
    dialog->Tree()->setCurrentItem(dialog->Tree()->findItems("国债", Qt::MatchExactly | Qt::MatchRecursive).first());
    dialog->AddSelected();
    dialog->NextClick();
    dialog->StartDate()->setDate(QDate::currentDate().addDays(-365));
    dialog->Monthly()->setChecked(true);
    up = is(static_cast<QFileDialog*>(nullptr));
    dialog->NextClick();
    EXPECT_TRUE(Pump([&] { return !page; }));

    // The overlay dialog, and the colour dialog over it.
    ASSERT_TRUE(openDrawn());
    up = is(static_cast<TfrmAddYCCurve*>(nullptr));
    page->ActiveTool()->RunOverlayDialog(TZrYCAddOption::ycapDiffrentDate);
    EXPECT_FALSE(page);
    ASSERT_TRUE(openDrawn());
    up = is(static_cast<QColorDialog*>(nullptr));
    page->ActiveTool()->ExecDialog = [](TfrmAddYCCurve& ADialog) {
        ADialog.show();
        // A double click on a colour opens the colour dialog; the overlay
        // dialog is gone when it returns.
        QLabel* shape = ADialog.DateShape(2);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(2, 2), shape->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shape, &click);
        return int(QDialog::Rejected);
    };
    page->ActiveTool()->RunOverlayDialog(TZrYCAddOption::ycapDiffrentDate);
    EXPECT_FALSE(page);

    // A template's question.
    ASSERT_TRUE(openDrawn());
    page->TemplateTree()->setCurrentItem(page->TemplateTree()->topLevelItem(0));
    up = is(static_cast<QMessageBox*>(nullptr));
    page->DeleteTemplateClick();
    EXPECT_FALSE(page);
}

// A curve's name comes from the service, a template's from the user's file:
// a name that reads as markup shows as its characters.
TEST_F(YCPage, TheCurvesNameShowsAsItsCharacters) {
    Open();
    ASSERT_TRUE(Pump([&] { return page->ActiveTool() && page->ActiveTool()->BondCurve(); }));
    page->ActiveTool()->SetCurveName("<b>x</b>");
    EXPECT_EQ(page->ActiveTool()->CurveNameLabel()->text().toStdString(), "<b>x</b>");
    EXPECT_EQ(page->ActiveTool()->CurveNameLabel()->textFormat(), Qt::PlainText);
}

TEST_F(YCPage, TheExportTreeFindsParentsAtOnceAndRefusesATreeTooDeep) {
    TfrmNewBondCurveExportHistory dialog(nullptr, YCEnv());
    auto node = [](std::string AID, std::string AParent, bool ACurve) {
        BondCurveCfgNode n;
        n.NodeID = std::move(AID);
        n.NodeName = n.NodeID;
        n.ParentID = std::move(AParent);
        n.NodeType = ACurve ? TYCNodeType::yntBondCurve : TYCNodeType::yntRiskGroup;
        return n;
    };
    // Every curve belongs to the last of many groups.
    constexpr int kGroups = 20000;
    ArrayOfBondCurveCfgNode wide;
    for (int i = 0; i < kGroups; ++i)
        wide.push_back(node("g" + std::to_string(i), "0", false));
    for (int i = 0; i < kGroups; ++i)
        wide.push_back(node("c" + std::to_string(i), "g" + std::to_string(kGroups - 1), true));
    dialog.FillTree(wide);
    ASSERT_EQ(dialog.Tree()->topLevelItemCount(), kGroups);
    EXPECT_EQ(dialog.Tree()->topLevelItem(kGroups - 1)->childCount(), kGroups);

    // IDs that differ only in letter case: one level to the curve tree of the
    // spaces, a chain here, one level deeper than a server's tree may be.
    ArrayOfBondCurveCfgNode chain;
    auto variant = [](int AIndex) {
        std::string id(20, 'a');
        for (int b = 0; b < 20; ++b)
            if (AIndex >> b & 1)
                id[std::size_t(b)] = 'A';
        return id;
    };
    for (int i = 0; i <= core::ServerTreeDepth(); ++i)
        chain.push_back(node(variant(i), i == 0 ? "0" : variant(i - 1), false));
    ASSERT_LE(CurveTreeDepth(CurveTreeParents(chain)), 2);
    dialog.FillTree(chain);
    EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 0) << "refused whole";
    chain.pop_back();
    dialog.FillTree(chain);
    EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace bond::yieldcurve::ui
