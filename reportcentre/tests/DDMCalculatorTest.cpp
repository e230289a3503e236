#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <mutex>
#include <string>
#include <vector>

#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/layout/URCRequest.h"
#include "reportcentre/ui/DDMCalculator.h"
#include "reportcentre/ui/URCCalcBroker.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::tests {
namespace {

using namespace ui;
namespace pelmo = testkit::pelmo;

struct DDMFixture : ::testing::Test {
    testkit::HttpServer Server;
    testkit::TempDir Dir;
    ZrPtr<zrfakes::Context> Context = zrMake<zrfakes::Context>();
    std::mutex Lock;
    std::vector<std::string> Commands;

    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("510050.SH", "上证50ETF", "J").get()));
        Context->cache = ZrPtr<IZrCache>(cache.get());
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            const std::string command = platform::text::cp936ToUtf8(r.body.substr(4));
            {
                std::lock_guard lock(Lock);
                Commands.push_back(command);
            }
            std::vector<std::string> row;
            const int n = command.find("CalcInit") != std::string::npos ? 14 : 20;
            for (int i = 1; i <= n; ++i)
                row.push_back(i == 3 ? "-" : std::to_string(i) + ".5");
            return testkit::httpAnswer(200,
                                       pelmo::reportAnswer(pelmo::encodeReport(
                                           2, std::vector<pelmo::Column>(row.size(), {"", pelmo::String}), {row})),
                                       "application/octet-stream");
        });
        Server.start();
    }
    void Wire(TfrmDDMCalculator& AForm) {
        layout::TURCRequestSettings settings;
        settings.ServerAddress = "http://127.0.0.1:" + std::to_string(Server.port());
        AForm.Broker().PostBody = [settings](std::string ABody) {
            return layout::URCHttpPost(settings, layout::URCServerUrl(settings, layout::kURCDataBrokerPath),
                                       std::move(ABody), settings.MaxAnswerBytes);
        };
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

TEST_F(DDMFixture, AStockLoadsItsDefaultsAndTheCalculationFillsTheResults) {
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    std::vector<std::string> messages;
    form.ShowMessage = [&](const std::string& AText) { messages.push_back(AText); };
    form.AcceptCode("510050.SH");
    EXPECT_EQ(messages, std::vector<std::string>{"请选择一只股票"});
    EXPECT_TRUE(form.EdtCode()->text().isEmpty());
    form.Calculate();
    EXPECT_EQ(messages.back(), "请先选择一只股票！");

    form.AcceptCode("600000.sh");
    EXPECT_EQ(form.LabelStockName()->text().toStdString(), "浦发银行");
    ASSERT_TRUE(Until([&] { return form.Edit("c2")->text() == "1.50" && form.btnLoadData()->isEnabled(); }));
    EXPECT_EQ(Last(), "report name=Misc.DDM.DDMZeroCalcInit zelmCode=600000.SH");
    EXPECT_EQ(form.Edit("e2")->text().toStdString(), "0.00");
    EXPECT_EQ(form.Edit("c4")->text().toStdString(), "1.50");
    EXPECT_EQ(form.Label("lblq1")->text().toStdString(), "10.50");

    form.Combo("c1")->setCurrentIndex(1);
    EXPECT_TRUE(form.Edit("c2")->isEnabled());
    form.Edit("c2")->setText("12.5");
    form.Combo("e1")->setCurrentIndex(4);
    form.btnLoadData()->click();
    ASSERT_TRUE(Until([&] { return form.Label("lblq3")->text() == "20.50" && form.btnLoadData()->isEnabled(); }));
    EXPECT_NE(Last().find(" lastClose=[12.5|0;1.50;1.50]"), std::string::npos) << Last();
    EXPECT_NE(Last().find(" riskFreeYield=[0|5;0.00;0.00]"), std::string::npos) << Last();

    std::filesystem::path opened;
    form.OpenDocument = [&](const std::filesystem::path& AFile) { opened = AFile; };
    form.ExportFileName = [this] { return Dir.path() / "ddm.xls"; };
    EXPECT_TRUE(form.ExportToExcel());
    EXPECT_TRUE(std::filesystem::exists(opened));
    form.ExportFileName = [this] { return Dir.path(); };
    EXPECT_FALSE(form.ExportToExcel());
    EXPECT_EQ(messages.back(), "不能打开EXCEL!");
}

TEST_F(DDMFixture, SmartInputGivesTheStockAndTheHelpIsTheCalculatorsGuide) {
    auto session = zrMake<zrfakes::Session>("s");
    session->servers.push_back({"netserver", "help:8080"});
    Context->session = ZrPtr<IZrSession>(session.get());
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    char32_t first = 0;
    form.CodeEntry().PickFromSmartInput = [&](int, int, char32_t AFirst) {
        first = AFirst;
        return std::string("600000.SH");
    };
    QTest::keyClick(form.EdtCode(), Qt::Key_6);
    EXPECT_EQ(first, U'6');
    EXPECT_EQ(form.LabelStockName()->text().toStdString(), "浦发银行");
    ASSERT_TRUE(Until([&] { return Last() == "report name=Misc.DDM.DDMZeroCalcInit zelmCode=600000.SH"; }));

    std::string opened;
    form.CodeEntry().OpenDocument = [&](const std::string& AUrl) { opened = AUrl; };
    form.findChild<QToolButton*>("btnUserHelp")->click();
    EXPECT_EQ(opened, "http://help:8080/zelmnet/Bulletin/help/估值计算器使用说明.pdf");
}

TEST_F(DDMFixture, SwitchingModelsKeepsEachModelsInputs) {
    TfrmDDMCalculator form(nullptr, Context.get());
    Wire(form);
    form.ChangeUI(calc::ddmStage);
    EXPECT_FALSE(form.Panel(calc::ddmStage)->isHidden());
    EXPECT_TRUE(form.Panel(calc::ddmStable)->isHidden());
    form.Edit("k1")->setText("25.00");
    form.Edit("c3")->setText("9.00");
    form.ChangeUI(calc::ddmZero);
    EXPECT_TRUE(form.Panel(calc::ddmStage)->isHidden());
    form.Edit("c3")->setText("1.00");
    form.ChangeUI(calc::ddmStage);
    EXPECT_EQ(form.Edit("k1")->text().toStdString(), "25.00");
    EXPECT_EQ(form.Edit("c3")->text().toStdString(), "9.00");
    form.ChangeUI(calc::ddmZero);
    EXPECT_EQ(form.Edit("c3")->text().toStdString(), "1.00");
}

}  // namespace
}  // namespace reportcentre::tests
