#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/layout/URCRequest.h"
#include "reportcentre/ui/URCCalcBroker.h"
#include "reportcentre/ui/WarrantSelector.h"
#include "reportcentre/ui/WarrantsCalcu.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

struct WarrantFixture : ::testing::Test {
    testkit::HttpServer Server;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    std::mutex Lock;
    std::vector<std::string> Commands;

    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580001.SH", "浦发CWB1", "QZ").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580002.SH", "浦发P2", "QZ").get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("权证", TStringList{"580001.SH"}).get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("我的权证", TStringList{"580002.SH"}).get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("我的股票", TStringList{"600000.SH"}).get()));
        Context->cache = ZrPtr<IZrCache>(cache.get());
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            const std::string command = platform::text::cp936ToUtf8(r.body.substr(4));
            {
                std::lock_guard lock(Lock);
                Commands.push_back(command);
            }
            std::vector<std::string> row;
            if (command.find("DefaultArguments") != std::string::npos)
                row = {"580001.SH", "20261220", "浦发CWB1", "浦发银行", "HKD",      "1.234",    "10.50",
                       "9.000",     "1.0000",   "美式",     "认沽权证", "股本权证", "280.0000", "12.5000",
                       "20271231",  "0.0000",   "2.25",     "31.5",     "33.0",     "-"};
            else if (command.find("StockPrice") != std::string::npos)
                row = {"600000.SH", "浦发银行", "10.80", "CNY"};
            else
                for (int i = 1; i <= 16; ++i)
                    row.push_back(std::to_string(i) + ".000");
            std::vector<std::string> cells;
            for (const std::string& v : row)
                cells.push_back(platform::text::utf8ToCp936(v));
            return testkit::httpAnswer(200,
                                       pelmo::reportAnswer(pelmo::encodeReport(
                                           2, std::vector<pelmo::Column>(cells.size(), {"", pelmo::String}), {cells})),
                                       "application/octet-stream");
        });
        Server.start();
    }
    void Wire(TfrmWarrantsCalcu& AForm) {
        layout::TURCRequestSettings settings;
        settings.ServerAddress = "http://127.0.0.1:" + std::to_string(Server.port());
        AForm.Broker().PostBody = [settings](std::string ABody) {
            return layout::URCHttpPost(settings, layout::URCServerUrl(settings, layout::kURCDataBrokerPath),
                                       std::move(ABody), settings.MaxAnswerBytes);
        };
        AForm.FollowedSectors = [] { return std::vector<std::string>{"我的股票", "我的权证"}; };
    }
    std::string Last() {
        std::lock_guard lock(Lock);
        return Commands.empty() ? std::string() : Commands.back();
    }
    static bool Until(const std::function<bool()>& ACondition) {
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
};

TEST_F(WarrantFixture, AListedWarrantLoadsItsParametersAndIsValued) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    form.BuildTree();
    QTreeWidget* tree = form.twSection();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    // The followed stock sector holds no warrant: only the warrant sector shows.
    ASSERT_EQ(tree->topLevelItem(2)->childCount(), 1);
    QTreeWidgetItem* followed = tree->topLevelItem(2)->child(0);
    EXPECT_EQ(followed->text(0).toStdString(), "我的权证");
    tree->expandItem(followed);
    tree->collapseItem(followed);
    tree->expandItem(followed);
    EXPECT_EQ(form.SectorLoads(), 1);
    EXPECT_EQ(followed->childCount(), 1);

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.50"; }));
    EXPECT_EQ(Last().rfind("report name=Stock.Warrants.WarrantCalculatorDefaultArguments zelmCode=[580001.SH] "
                           "analysisDate=[",
                           0),
              0u);
    EXPECT_EQ(form.Label("lbStockPriceUnit")->text().toStdString(), "港元");
    EXPECT_EQ(form.Edit("edtXQJG")->text().toStdString(), "9.000");
    EXPECT_EQ(form.Edit("edtHSJG")->text().toStdString(), "0.000");  // a zero keeps the zero text
    EXPECT_EQ(form.Combo("cmbXQLX")->currentIndex(), 1);
    EXPECT_EQ(form.Combo("cmbXQFS")->currentIndex(), 1);
    EXPECT_EQ(form.Combo("cmbQZLX")->currentIndex(), 0);
    EXPECT_EQ(form.dtpDQRQ()->date(), QDate(2027, 12, 31));
    EXPECT_EQ(form.Label("lb60")->text().toStdString(), "33.0");

    form.Combo("cmbBDL")->setCurrentIndex(1);
    form.btnOK()->click();
    ASSERT_TRUE(Until([&] { return form.Edit("edtRho")->text() == "16.000"; }));
    EXPECT_NE(Last().find("] exerciseType=[2] exerciseMethod=[2] issueType=[1] totalShareCapital=[280.0000]"),
              std::string::npos)
        << Last();
    EXPECT_NE(Last().find("maturityDate=[20271231]"), std::string::npos);
    EXPECT_TRUE(Last().ends_with(" historicVolatility=[33.0]")) << Last();
    EXPECT_EQ(form.Edit("edtLLJG")->text().toStdString(), "1.000");

    std::vector<std::string> messages;
    form.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    form.Combo("cmbBDL")->setCurrentIndex(2);
    form.btnOK()->click();
    EXPECT_EQ(messages.back(), "您选中的波动率值为空， 可选择用户自定义选项，自行设置！");
    // Sent all the same, with an empty volatility.
    ASSERT_TRUE(Until([&] { return form.Broker().Running() == 0 && Last().ends_with(" historicVolatility=[]"); }));
    form.Edit("edtWFXLL")->setText(QString(18, '1'));
    const std::size_t asked = [&] {
        std::lock_guard lock(Lock);
        return Commands.size();
    }();
    form.btnOK()->click();
    EXPECT_EQ(messages.back(), "您输入的无风险利率值过长， 最长不超过18位， 请重新输入！");
    EXPECT_EQ(form.Edit("edtWFXLL")->text().toStdString(), "0");
    ASSERT_TRUE(Until([&] { return form.Broker().Running() == 0; }));
    std::lock_guard lock(Lock);
    EXPECT_EQ(Commands.size(), asked);
}

TEST_F(WarrantFixture, CodesAndKeysOfTheEdits) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    std::vector<std::string> messages;
    form.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    form.CheckCode("600000.SH");
    EXPECT_EQ(messages.back(), "无效证券代码: [600000.SH] , 只能输入权证产品");
    form.CheckCode("  ");
    EXPECT_EQ(messages.back(), "无效证券代码: []");
    form.CheckCode("580001.sh");
    EXPECT_EQ(form.TmpTag(), 1);
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.50"; }));

    form.show();
    QLineEdit* edit = form.Edit("edtXQJG");
    edit->setText("1.234");
    edit->setCursorPosition(5);
    QTest::keyClicks(edit, "56");
    EXPECT_EQ(edit->text().toStdString(), "1.2345");
    edit->setText(QString(19, '1'));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text().size(), 19);
}

TEST_F(WarrantFixture, TheHelpIsTheCalculatorsGuide) {
    auto session = zrMake<zrfakes::Session>("s");
    session->servers.push_back({"netserver", "help:8080"});
    Context->session = ZrPtr<IZrSession>(session.get());
    TfrmWarrantsCalcu form(nullptr, Context.get());
    std::string opened;
    form.Help().OpenDocument = [&](const std::string& AUrl) { opened = AUrl; };
    form.findChild<QToolButton*>("btnHelp")->click();
    EXPECT_EQ(opened, "http://help:8080/zelmnet/Bulletin/help/估值计算器使用说明.pdf");
}

TEST_F(WarrantFixture, UserWarrantsAreAddedEditedAndDeleted) {
    TfrmWarrantsCalcu form(nullptr, Context.get());
    Wire(form);
    form.ListedWarrants = [] { return std::vector<std::pair<std::string, std::string>>{}; };
    form.BuildTree();
    testkit::TempDir dir;
    const std::filesystem::path file = dir / "Warrant" / "UserWarrantInfo.xml";
    // The listed warrants' file beside it: one warrant with its terms.
    const std::filesystem::path system = dir / "WarrantCalculator" / "SystemWarrantInfo.xml";
    std::filesystem::create_directories(system.parent_path());
    std::ofstream(system)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><warrants><FreeRiskRate>2.50</FreeRiskRate>"
           "<warrant warrantZelmCode=\"580001.SH\" warrantName=\"甲权证\" stockZelmCode=\"600000.SH\">"
           "<行权表><行权 日期=\"20260101\" 行权价=\"9.500\" 行权比例=\"1.00\"/></行权表></warrant>"
           "</warrants>";
    form.LoadUserWarrants(file, system);
    ASSERT_EQ(form.WarrantList().Items().size(), 1u);
    EXPECT_EQ(form.WarrantList().Items()[0].warrantType, calc::TwlWarrantType::wtSystem);
    EXPECT_EQ(form.WarrantList().GetNewExerciseInfo("580001.SH", "20260601").ExercisePrice, 9.5);
    EXPECT_FLOAT_EQ(form.WarrantList().FreeRiskRate(), 2.5f);
    form.Now = [] { return std::array<int, 4>{9, 5, 7, 123}; };
    form.EditWarrant = [](const TUserWarrant& AStart) {
        TUserWarrant w = AStart;
        w.StockCode = "600000.SH";
        w.StockName = "浦发银行";
        w.Name = "我的认购";
        w.ExercisePrice = 9.5;
        return std::optional<TUserWarrant>(w);
    };
    form.AddWarrant();
    ASSERT_EQ(form.UserWarrants().size(), 1u);
    EXPECT_EQ(form.UserWarrants()[0].Code, "090507123");
    QTreeWidget* tree = form.twSection();
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1)->child(0));
    EXPECT_EQ(form.TmpTag(), 2);
    EXPECT_EQ(form.Edit("edtXQJG")->text().toStdString(), "9.500");
    ASSERT_TRUE(Until([&] { return form.Edit("edtStockPrice")->text() == "10.80"; }));
    EXPECT_EQ(Last(), "report name=Stock.Warrants.WarrantCalculatorStockPrice zelmCode=[600000.SH] Date=[" +
                          QDate::currentDate().toString("yyyyMMdd").toStdString() + "]");

    // The warrant is in the user file, the listed one is not: another
    // calculator reads it back.
    {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find("580001.SH"), std::string::npos);
    }
    {
        TfrmWarrantsCalcu again(nullptr, Context.get());
        again.LoadUserWarrants(file);
        ASSERT_EQ(again.UserWarrants().size(), 1u);
        const TUserWarrant& w = again.UserWarrants()[0];
        EXPECT_EQ(w.Code, "090507123");
        EXPECT_EQ(w.Name, "我的认购");
        EXPECT_EQ(w.StockCode, "600000.SH");
        EXPECT_DOUBLE_EQ(w.ExercisePrice, 9.5);
        EXPECT_EQ(w.Maturity, form.UserWarrants()[0].Maturity);
    }

    form.DeleteCurrent();
    EXPECT_TRUE(form.UserWarrants().empty());
    {
        TfrmWarrantsCalcu again(nullptr, Context.get());
        again.LoadUserWarrants(file);
        EXPECT_TRUE(again.UserWarrants().empty());
    }
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    ASSERT_TRUE(Until([&] { return form.Broker().Running() == 0; }));
}

TEST_F(WarrantFixture, TheEditorWantsAStockAndAName) {
    TfrmOPCEdit editor(nullptr, Context.get());
    std::vector<std::string> messages;
    editor.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    editor.show();
    editor.TryAccept();
    EXPECT_EQ(messages.back(), "请输入标的股票的代码！");
    EXPECT_TRUE(editor.isVisible());
    editor.AcceptStockCode("580001.SH");
    EXPECT_EQ(messages.back(), "无效股票代码: [580001.SH]");
    editor.AcceptStockCode("600000.sh");
    EXPECT_EQ(editor.lbSecurityName()->text().toStdString(), "浦发银行");
    editor.TryAccept();
    EXPECT_EQ(messages.back(), "请输入权证名称！");
    editor.edtWarrantName()->setText("我的认购");
    editor.TryAccept();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
}

TEST_F(WarrantFixture, TheSelectorPicksEachEntryOnce) {
    TfrmWarrantSelectorDialog dialog(nullptr, Context.get());
    std::vector<std::string> messages;
    dialog.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    dialog.AddCode("600000.sh");
    EXPECT_EQ(dialog.Picked(), std::vector<std::string>{"600000.SH[浦发银行]"});
    dialog.AddCode("600000.SH");
    EXPECT_EQ(messages.back(), "成份已存在: [600000.SH]，\n请重新输入。");
    EXPECT_EQ(dialog.Picked().size(), 1u);
    dialog.AddCode("580001.SH");
    EXPECT_EQ(messages.back(), "无效股票代码: [580001.SH]");
    dialog.AddCode("NOPE");
    EXPECT_TRUE(dialog.edCode()->text().isEmpty());

    dialog.ChooseSector("权证");
    EXPECT_EQ(dialog.Offered(), std::vector<std::string>{"580001.SH[浦发CWB1]"});
    dialog.MoveRight(true);
    EXPECT_TRUE(dialog.Offered().empty());
    EXPECT_EQ(dialog.Picked().size(), 2u);
    EXPECT_EQ(dialog.Label6()->text().toStdString(), "总数[2]");
    dialog.MoveLeft(true);
    EXPECT_EQ(dialog.Offered(), (std::vector<std::string>{"600000.SH[浦发银行]", "580001.SH[浦发CWB1]"}));
    EXPECT_TRUE(dialog.Picked().empty());
    EXPECT_EQ(dialog.Label5()->text().toStdString(), "总数[2]");
}

}  // namespace
}  // namespace reportcentre::tests
