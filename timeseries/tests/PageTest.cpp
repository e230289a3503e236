#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/UILanguage.h"
#include "core/sector/tests/SectorFakes.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "outside/cache/ZrCache.h"
#include "outside/tools/Tools.h"
#include "session/ZrSecurities.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/StandinServers.h"
#include "timeseries/core/ZrTimeSeriesGrid.h"
#include "timeseries/ui/ZrTimeSeriesChgUnit.h"
#include "timeseries/ui/ZrTimeSeriesFrame.h"
#include "timeseries/ui/ZrTimeSeriesGridView.h"
#include "timeseries/ui/ZrTimeSeriesHelp.h"
#include "timeseries/ui/ZrTimeSeriesMainForm.h"
#include "timeseries/ui/ZrTimeSeriesMessageBox.h"
#include "timeseries/ui/ZrTimeSeriesSector.h"

using namespace std::chrono_literals;
using namespace timeseries;

namespace {

// The stand-in servers on a temporary user folder, the paths configured
// into it for the page's cache and log.
class TimeSeriesPage : public ::testing::Test {
protected:
    void SetUp() override {
        saved = tools::CurrentPaths();
        tools::Configure({tmp / "inst", tmp / "user"});
        testkit::standin::Options options;
        options.userFolder = tmp / "standin-user";
        options.seed = 7;
        options.newsPushEvery = 0ms;
        servers = std::make_unique<testkit::standin::StandinServers>(options);
        for (const std::string& line : servers->describe())
            if (line.rfind("online http://", 0) == 0)
                address = line.substr(14);
        ASSERT_FALSE(address.empty());
    }
    void TearDown() override {
        servers.reset();
        tools::Configure(saved);
    }

    bool pumpUntil(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QApplication::processEvents();
            return ACondition();
        });
    }
    // The item of that caption, opening folders on the way down.
    static QTreeWidgetItem* findItem(QTreeWidget& ATree, const QString& ACaption) {
        std::function<QTreeWidgetItem*(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* AItem) -> QTreeWidgetItem* {
            if (AItem->text(0) == ACaption)
                return AItem;
            const kovra::TKovraTreeNode* node = kovra::TZrKovraTreeWidgetItems::NodeOfItem(AItem);
            if (node && (node->PFlags & 16) != 0)
                AItem->setExpanded(true);
            for (int i = 0; i < AItem->childCount(); ++i)
                if (QTreeWidgetItem* found = walk(AItem->child(i)))
                    return found;
            return nullptr;
        };
        for (int i = 0; i < ATree.topLevelItemCount(); ++i)
            if (QTreeWidgetItem* found = walk(ATree.topLevelItem(i)))
                return found;
        return nullptr;
    }

    testkit::TempDir tmp;
    tools::Paths saved;
    std::unique_ptr<testkit::standin::StandinServers> servers;
    std::string address;
};

}  // namespace

// The tree from the stand-in, two indicators and a share, the query's
// answer in the grid and the graph tree; the picture lands in the build folder.
TEST_F(TimeSeriesPage, TreeStockListQueryGridAndGraph) {
    TframeTimeSeries frame(nullptr, nullptr, address);
    std::vector<std::string> warnings;
    frame.Warn = [&](const std::string& AText) { warnings.push_back(AText); };
    frame.resize(1200, 700);
    frame.show();
    ASSERT_TRUE(pumpUntil([&] { return frame.IndicatorTree()->topLevelItemCount() > 0; }));

    // Sending without rows, then without a security, is refused.
    EXPECT_FALSE(frame.DownloadData());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.back(), "请选择需要计算的指标!");

    QTreeWidgetItem* revenue = findItem(*frame.IndicatorTree(), QStringLiteral("营业收入"));
    QTreeWidgetItem* profit = findItem(*frame.IndicatorTree(), QStringLiteral("净利润"));
    ASSERT_TRUE(revenue && profit);
    // A folder's double click adds nothing.
    QTreeWidgetItem* folder = revenue->parent();
    ASSERT_TRUE(folder);
    frame.IndicatorTree()->itemDoubleClicked(folder, 0);
    EXPECT_TRUE(frame.QueryContext().IndicationList().empty());
    // Picked in reverse, added in tree order.
    frame.IndicatorTree()->clearSelection();
    profit->setSelected(true);
    revenue->setSelected(true);
    EXPECT_EQ(frame.AddSelectedIndicators(), 2);
    ASSERT_EQ(frame.QueryContext().IndicationList().size(), 2u);
    EXPECT_EQ(FieldText(frame.QueryContext().IndicationList()[0]->Name), "营业收入");

    EXPECT_FALSE(frame.DownloadData());
    EXPECT_EQ(warnings.back(), "请输入证券代码");

    ASSERT_TRUE(frame.AddAStock("600000.SH[浦发银行]"));
    EXPECT_FALSE(frame.AddAStock("600000.SH[浦发银行]"));  // listed once
    EXPECT_EQ(frame.StockList()->count(), 1);
    EXPECT_EQ(frame.QueryContext().ZelmCode, "600000.SH");

    ASSERT_TRUE(frame.DownloadData());
    TZrTimeSeriesGrid& grid = frame.GridView()->grid();
    ASSERT_TRUE(pumpUntil([&] { return grid.CheckHasData() && frame.GraphTree()->topLevelItemCount() == 2; }));
    EXPECT_TRUE(grid.CheckGridDataIntegrated());
    EXPECT_EQ(frame.GraphTree()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(frame.GraphTree()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(grid.GetValueText(&grid.Band(1).Column(0), grid.FirstDataRow()).empty());

    // The data page with the stock list and grid; the graph page, where the
    // graph takes the whole width, with its tree of rows.
    QApplication::processEvents();
    const auto picture = [&](const char* AName) {
        const QString png = QString::fromStdString((testkit::binDir().parent_path() / AName).string());
        EXPECT_TRUE(frame.grab().save(png));
    };
    picture("timeseries-page.png");
    frame.DataGraphPages()->setCurrentIndex(1);
    QApplication::processEvents();
    picture("timeseries-page-graph.png");
    frame.SwitchTab();
    EXPECT_EQ(frame.DataGraphPages()->currentIndex(), 0);
}

// The stock list holds 20 securities; a query stays within 10000 values.
TEST_F(TimeSeriesPage, StockListAndQuerySizeLimits) {
    TframeTimeSeries frame(nullptr, nullptr, address);
    std::vector<std::string> warnings;
    frame.Warn = [&](const std::string& AText) { warnings.push_back(AText); };
    for (int i = 0; i < kMaxTimeSeriesStocks; ++i)
        ASSERT_TRUE(frame.AddAStock(std::to_string(600000 + i) + ".SH[S" + std::to_string(i) + "]"));
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(frame.AddAStock("000001.SZ[平安银行]"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.back(), "股票列表所选股票不能超过20个");
    EXPECT_EQ(frame.StockList()->count(), kMaxTimeSeriesStocks);

    // 100 rows x 10 periods x 10 securities go; a 101st row does not.
    frame.ClearStocks();
    TQueryContext& q = frame.QueryContext();
    q.SetMultiSec(true);
    for (int i = 0; i < 10; ++i)
        q.AddSecurityItem(std::to_string(600000 + i) + ".SH[S]");
    q.ClearYQTypes();
    for (int y = 2001; y <= 2010; ++y)
        q.AddYQType(y, 4);
    for (int i = 0; i < 100; ++i)
        q.AddSeriesItem("r" + std::to_string(i), static_cast<std::uint64_t>(i + 1));
    warnings.clear();
    EXPECT_TRUE(frame.DownloadData());
    EXPECT_TRUE(warnings.empty());
    q.AddSeriesItem("one more", 999);
    EXPECT_FALSE(frame.DownloadData());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.back(), "您要提取的数据超过10000条,请删除部分指标后再进行操作!");
    frame.RequestThreads().StopAll();
}

// English captions hide the pinyin panel, which serves Chinese names only.
TEST_F(TimeSeriesPage, EnglishHidesThePinyinPanel) {
    TframeTimeSeries frame(nullptr, nullptr, address);
    frame.show();
    auto* pinyin = frame.findChild<QLabel*>(QStringLiteral("pnlSearch"));
    ASSERT_TRUE(pinyin);
    EXPECT_TRUE(pinyin->isVisible());
    const int before = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    frame.UpdateUILanguage();
    EXPECT_FALSE(pinyin->isVisible());
    EXPECT_EQ(frame.DataGraphPages()->tabText(0), QStringLiteral("Data"));
    core::format::SwitchUILanguage(before);
}

// The main form's code edit: a typed character opens the smart input and
// never reaches the edit; the pick joins the stock list when it is a share,
// a fund is refused; Space on the data page shows the graph.
TEST_F(TimeSeriesPage, CodeEditSmartInputAndSpace) {
    TfrmTimeSeriesAddinMainForm form(nullptr);
    form.resize(1000, 600);
    form.show();
    std::vector<std::string> errors;
    form.Error = [&](const std::string& AText) { errors.push_back(AText); };
    std::vector<int> keys;
    ZrPtr<IZrSecurity> pick;
    form.PickSecurity = [&](QKeyEvent& AKey) {
        keys.push_back(AKey.key());
        return pick;
    };
    QLineEdit* edit = form.Frame()->CodeEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_G);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_G});
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_Minus);  // no digit nor letter: no smart input
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_TRUE(edit->text().isEmpty());

    const int before = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    pick = ZrPtr<IZrSecurity>(new session::TZrSecurity({"510050.SH", "510050", "50ETF", "OF", "", "", 0}));
    QTest::keyClick(edit, Qt::Key_5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invalid stock code [510050.SH].");
    EXPECT_EQ(form.Frame()->StockList()->count(), 0);
    core::format::SwitchUILanguage(before);
    pick = ZrPtr<IZrSecurity>(new session::TZrSecurity({"600000.SH", "600000", "浦发银行", "A", "", "", 0}));
    QTest::keyClick(edit, Qt::Key_6);
    ASSERT_EQ(form.Frame()->StockList()->count(), 1);
    EXPECT_EQ(form.Frame()->StockList()->item(0)->text(), QStringLiteral("600000.SH[浦发银行]"));
    EXPECT_TRUE(edit->text().isEmpty());

    // Space on the form (not in the edit) flips to the graph page.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&form, &space);
    EXPECT_EQ(form.Frame()->DataGraphPages()->currentIndex(), 1);
    // And with a tree or the stock list holding the focus, which would take
    // Space for themselves: the page goes back and forth.
    QTest::keyClick(form.Frame()->IndicatorTree(), Qt::Key_Space);
    EXPECT_EQ(form.Frame()->DataGraphPages()->currentIndex(), 0);
    QTest::keyClick(form.Frame()->StockList(), Qt::Key_Space);
    EXPECT_EQ(form.Frame()->DataGraphPages()->currentIndex(), 1);
}

// The command on a master page: the first run makes the page, later runs
// bring the same page back; every run aligns it with the locale, which the
// user may have switched since (to ENU: the English captions).
TEST_F(TimeSeriesPage, EveryRunOfTheCommandAlignsThePageWithTheLocale) {
    class HostContext
        : public zrfakes::BasicContext<IZrCache, IZrSession, IZrUser, zrfakes::Configuration, IZrCommand> {
    public:
        HostContext() {
            configuration = zrMake<zrfakes::Configuration>();
            pages->holdActive = false;  // the test frees the page
        }
        QWidget host;
        ZrPtr<zrfakes::Pages> pages{new zrfakes::Pages};
        ZrHandle GetMasterPageHandle() override { return reinterpret_cast<ZrHandle>(&host); }
        ZrPtr<IZrPage> GetPages() override { return pages; }
    };
    class Module : public TZrUserAddInBase {
    public:
        Module() : TZrUserAddInBase("timeseries") {}
        void RegisterCommands() override {}
        void RegisterAutoEvents() override {}
    };
    auto context = zrMake<HostContext>();
    auto module = zrMake<Module>();
    module->SetContext(context.get());
    TZrTimeSeriesAddInCommand command(*module);
    const int before = core::format::UILanguageID();
    // The pages on the host (the class has no meta-object of its own).
    const auto pagesOn = [&] {
        std::vector<TfrmTimeSeriesAddinMainForm*> out;
        for (QWidget* w : context->host.findChildren<QWidget*>())
            if (auto* page = dynamic_cast<TfrmTimeSeriesAddinMainForm*>(w))
                out.push_back(page);
        return out;
    };
    const auto graph = [&] {
        const std::vector<TfrmTimeSeriesAddinMainForm*> pages = pagesOn();
        auto* button = pages.size() == 1 ? pages[0]->findChild<QAbstractButton*>(QStringLiteral("BtnGraph")) : nullptr;
        return button ? button->text() : QString();
    };
    core::format::SwitchUILanguage(2052);
    command.Execute(nullptr);
    ASSERT_EQ(pagesOn().size(), 1u);
    TfrmTimeSeriesAddinMainForm* page = pagesOn()[0];
    page->Frame()->RequestThreads().StopAll();
    EXPECT_EQ(graph(), QString::fromUtf8("图形"));
    for (int run = 0; run < 2; ++run) {
        context->configuration->locale = "ENU";
        core::format::SwitchUILanguage(1033);
        command.Execute(nullptr);
        EXPECT_EQ(pagesOn(), std::vector<TfrmTimeSeriesAddinMainForm*>{page}) << run;
        EXPECT_EQ(graph(), QStringLiteral("Graph")) << run;
        // Back in Chinese meanwhile: the page follows at the next run.
        context->configuration->locale = "CHS";
        core::format::SwitchUILanguage(2052);
        page->SwitchLanguage();
        EXPECT_EQ(graph(), QString::fromUtf8("图形")) << run;
    }
    core::format::SwitchUILanguage(before);
    delete page;
    module->SetContext(nullptr);
}

// The code edit's focus switches the smart input off, and a return to the
// page keeps it off while the edit holds the focus; leaving turns it on.
TEST_F(TimeSeriesPage, SmartInputFollowsTheCodeEditAcrossPageChanges) {
    auto context = zrMake<zrfakes::BasicContext<>>();
    TfrmTimeSeriesAddinMainForm form(context.get());
    form.Frame()->RequestThreads().StopAll();
    form.show();
    QApplication::setActiveWindow(&form);
    form.Frame()->CodeEdit()->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return form.IsDisableSmartInput(); }));
    EXPECT_TRUE(context->smartInputOff);
    form.PageLeave();
    EXPECT_FALSE(context->smartInputOff);
    form.PageEnter();
    EXPECT_TRUE(context->smartInputOff);
    form.Frame()->IndicatorTree()->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return !form.IsDisableSmartInput(); }));
    EXPECT_FALSE(context->smartInputOff);
    form.PageEnter();
    EXPECT_FALSE(context->smartInputOff);
}

// The stock picker: a sector lists its shares only; a code is chosen once;
// ">>" moves the missing entries and empties the left list; the chosen
// ones reach the page up to a full stock list, with one warning.
TEST_F(TimeSeriesPage, SectorDialogListsSharesAndMovesWithoutRepeats) {
    auto cache = zrMake<cachelib::TZrCache>();
    const auto security = [&](const char* ACode, const char* AName, const char* AType) {
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>(ACode, AName, AType).get()));
    };
    security("600000.SH", "浦发银行", "A");
    security("900901.SH", "云赛B股", "B");
    security("510050.SH", "50ETF", "OF");
    security("010107.SH", "21国债", "Z");
    security("000001.SZ", "平安银行", "A");
    cache->AddSector(ZrPtr<IZrSector>(
        zrMake<fakes::Sector>("自选", TStringList{"600000.SH", "510050.SH", "900901.SH", "010107.SH", "999999.SH"})
            .get()));
    TfrmTimeSeriesSector dialog(cache.get());
    std::vector<std::string> errors;
    dialog.Error = [&](const std::string& AText) { errors.push_back(AText); };
    dialog.ShowSector("自选");
    ASSERT_EQ(dialog.Available()->count(), 2);
    EXPECT_EQ(dialog.Available()->item(0)->text(), QStringLiteral("600000.SH[浦发银行]"));
    EXPECT_EQ(dialog.Available()->item(1)->text(), QStringLiteral("900901.SH[云赛B股]"));
    EXPECT_EQ(dialog.AvailableCount()->text(), QStringLiteral("总数[2]"));

    dialog.AddCode("600000.sh ");
    dialog.AddCode("600000.SH");
    EXPECT_EQ(dialog.Selected(), std::vector<std::string>{"600000.SH[浦发银行]"});
    dialog.AddCode("510050.SH");
    dialog.AddCode("123456.SH");
    EXPECT_EQ(errors, (std::vector<std::string>{"无效的股票代码:[510050.SH].", "无效的证券代码:[123456.SH]."}));
    dialog.MoveRight(true);
    EXPECT_EQ(dialog.Available()->count(), 0);
    EXPECT_EQ(dialog.Selected(), (std::vector<std::string>{"600000.SH[浦发银行]", "900901.SH[云赛B股]"}));
    EXPECT_EQ(dialog.ChosenCount()->text(), QStringLiteral("总数[2]"));
    dialog.Chosen()->item(0)->setSelected(true);
    dialog.MoveLeft(false);
    EXPECT_EQ(dialog.Selected(), std::vector<std::string>{"900901.SH[云赛B股]"});

    // 30 chosen securities fill the list to 20 with one warning.
    TfrmTimeSeriesAddinMainForm form(nullptr);
    form.Frame()->RequestThreads().StopAll();
    std::vector<std::string> warnings;
    form.Frame()->Warn = [&](const std::string& AText) { warnings.push_back(AText); };
    std::vector<std::string> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(std::to_string(600100 + i) + ".SH[S]");
    form.AddSecurities(thirty);
    EXPECT_EQ(form.Frame()->StockList()->count(), kMaxTimeSeriesStocks);
    EXPECT_EQ(warnings, std::vector<std::string>{"股票列表所选股票不能超过20个"});
}

// The list box: Copy puts the list on the clipboard, informs and stays
// open; the window's close is a refusal, OK a consent.
TEST_F(TimeSeriesPage, MessageBoxCopiesAndOnlyOKConsents) {
    TfrmTimeSeriesMessageBox box;
    std::vector<std::string> notes;
    box.Inform = [&](const std::string& AText) { notes.push_back(AText); };
    box.SetMessage("模板中以下指标已不再提供:");
    box.SetList("营业收入\n净利润");
    box.show();
    box.CopyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("营业收入\n净利润"));
    EXPECT_EQ(notes, std::vector<std::string>{"列表已经复制到剪贴板"});
    EXPECT_TRUE(box.isVisible());
    box.close();
    EXPECT_EQ(box.result(), QDialog::Rejected);
    EXPECT_TRUE(box.List().empty());  // a closed box keeps no list
    box.SetList("x");
    box.show();
    box.OKButton()->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_EQ(box.CopyButton()->text(), QStringLiteral("复制(&C)"));
}

namespace {

TTimeSeriesNodeProps propsInUnit(const char* AFunc, const char* ACnUnit, const char* AEnUnit) {
    TTimeSeriesNodeProps p{};
    SetFieldText(p.Func, AFunc);
    SetFieldText(p.cnUnit, ACnUnit);
    SetFieldText(p.enUnit, AEnUnit);
    return p;
}

}  // namespace

// Units: indicators in two units, or in %, or in days, offer no choices;
// 10000 scales an indicator and its year-on-year row, never its growth rate.
TEST_F(TimeSeriesPage, ChangeUnitScalesOnlyRowsInTheIndicatorsUnit) {
    TframeTimeSeries frame(nullptr, nullptr, address);
    frame.RequestThreads().StopAll();
    TQueryContext& q = frame.QueryContext();
    q.DisplayInfo.ShowYOY = q.DisplayInfo.ShowYOYGU = true;
    const TTimeSeriesNodeProps yuan = propsInUnit("zb_yysr_$rt", "元", "Yuan");
    const TTimeSeriesNodeProps wan = propsInUnit("zb_x_$rt", "万元", "10K Yuan");
    const TTimeSeriesNodeProps pct = propsInUnit("zb_zcfzl_$rt", "%", "%");
    const TTimeSeriesNodeProps days = propsInUnit("zb_d_$rt", "天", "day");
    q.AddSeriesItem("营业收入", 10, &yuan);
    q.AddSeriesItem("其他", 13, &wan);
    q.AddSeriesItem("资产负债率", 31, &pct);
    q.AddSeriesItem("周转天数", 40, &days);
    frame.GridView()->grid().RefreshGrid();
    frame.GridView()->grid().DisplayChanged();
    ASSERT_EQ(q.IndicationList().size(), 12u);  // each with its year-on-year row and rate

    TfrmTimeSeriesChgUnit dialog;
    dialog.SetMainFrame(&frame);
    ASSERT_EQ(dialog.Indicators()->count(), 4);
    EXPECT_EQ(dialog.UnitChoices().size(), 6u);
    EXPECT_FALSE(dialog.UpButton()->isEnabled());  // the first entry cannot move up
    EXPECT_TRUE(dialog.DownButton()->isEnabled());
    dialog.Indicators()->item(1)->setSelected(true);  // 元 with 万元
    EXPECT_TRUE(dialog.UnitChoices().empty());
    for (int single : {2, 3}) {  // % and 天
        dialog.Indicators()->clearSelection();
        dialog.Indicators()->setCurrentRow(single);
        dialog.Indicators()->item(single)->setSelected(true);
        EXPECT_TRUE(dialog.UnitChoices().empty()) << single;
    }
    dialog.Indicators()->clearSelection();
    dialog.Indicators()->setCurrentRow(0);
    dialog.Indicators()->item(0)->setSelected(true);
    ASSERT_EQ(dialog.UnitChoices().size(), 6u);
    EXPECT_EQ(dialog.UnitChoices()[2], "10000(万元)");
    dialog.ChooseUnit(2);
    const auto& rows = q.IndicationList();
    EXPECT_EQ(rows[0]->CoEfficient, 2);
    EXPECT_EQ(rows[1]->SeriesType == TZrSeriesType::stYOYGU ? rows[2]->CoEfficient : rows[1]->CoEfficient, 2);
    EXPECT_EQ(rows[1]->SeriesType == TZrSeriesType::stYOYGU ? rows[1]->CoEfficient : rows[2]->CoEfficient, 0);
    EXPECT_EQ(rows[3]->CoEfficient, 0);  // another indicator stays
    EXPECT_TRUE(q.isChanged);
}

namespace {

// A help answer: the length, then the units as UTF-16LE.
std::string helpAnswer(const std::u16string& ANote, std::int32_t ALength) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &ALength, 4);
    for (char16_t c : ANote) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace

// The note's length counts UTF-16 units and the answer bounds it.
TEST(TimeSeriesHelpNote, LengthInUnitsBoundedByTheAnswer) {
    EXPECT_EQ(ReadHelpNote(helpAnswer(u"营业收入", 4)), "营业收入");
    EXPECT_EQ(ReadHelpNote(helpAnswer(u"营业收入", 2)), "营业");
    EXPECT_EQ(ReadHelpNote(helpAnswer(u"", 0)), "");
    EXPECT_EQ(ReadHelpNote(helpAnswer(u"x", -3)), "");
    EXPECT_EQ(ReadHelpNote(helpAnswer(u"营业收入", 8)), std::nullopt);  // 8 bytes are 4 units, not 8
    EXPECT_EQ(ReadHelpNote("\x01\x00"), std::nullopt);
    EXPECT_EQ(HelpNotePath(12, true), "/PelmoUIService/TreeNodeHelp.aspx?id=1&nodeid=12&lan=c");
}

// The window asks in the UI language and shows the note; closed before the
// answer, it gets nothing and its destruction waits for no answer.
TEST_F(TimeSeriesPage, HelpWindowAsksInTheLanguageAndALateAnswerReachesNoClosedWindow) {
    testkit::HttpServer help;
    std::mutex lock;
    std::vector<std::string> asked;
    std::atomic<bool> hold{false};
    help.on("GET", "/PelmoUIService/TreeNodeHelp.aspx", [&](const testkit::HttpRequest& r) {
        {
            std::lock_guard guard(lock);
            asked.push_back(r.queryValue("nodeid") + "/" + r.queryValue("lan"));
        }
        testkit::waitFor([&] { return !hold.load(); }, 5s);
        return testkit::httpAnswer(200, helpAnswer(u"营业总收入减去营业成本", 11), "application/octet-stream");
    });
    help.start();
    const std::string server = StripHttpPrefix(help.url(""));

    const int before = core::format::UILanguageID();
    core::format::SwitchUILanguage(1033);
    {
        TfrmTimeSeriesIndictorHelp window(server, {});
        window.NodeId = 10;
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Note"));
        ASSERT_TRUE(pumpUntil([&] { return !window.Note().empty(); }));
        EXPECT_EQ(window.Note(), "营业总收入减去营业成本");
    }
    core::format::SwitchUILanguage(before);
    {
        hold = true;
        TfrmTimeSeriesIndictorHelp window(server, {});
        window.NodeId = 12;
        window.show();
        ASSERT_TRUE(testkit::waitFor([&] {
            std::lock_guard guard(lock);
            return asked.size() == 2;
        }));
        window.CloseButton()->click();
        hold = false;
        ASSERT_TRUE(pumpUntil([&] { return window.IsIdle(); }));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(window.Note().empty());
    }
    std::lock_guard guard(lock);
    EXPECT_EQ(asked, (std::vector<std::string>{"10/e", "12/c"}));
}
