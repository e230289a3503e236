/*
 * Runs the calculator form against a local HTTP server that hands out a zipped layout and canned
 * report rows, then exports what the form has loaded. The form's hooks for the file path, for
 * opening the file and for errors are replaced, so each test can see what the form did. Progress
 * depends on Qt events, which the tests pump while they wait. They check that the form is locked
 * during an export, comes back after success or failure, and may be destroyed while one is
 * running.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <fstream>
#include <sstream>

#include "core/contracts/tests/ContractFakes.h"
#include "core/http/tests/ZipFixture.h"
#include "export/xls/uZrXlsFile.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCSifaExport.h"
#include "reportcentre/calc/ui/URCSifaCalculator.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::calc::tests {
namespace {

std::string SifaFixture() {
    std::ifstream in(testkit::sourceDir() / "testkit/standin/layouts/ufrmSifaFrame.dfm", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SifaForm : ::testing::Test {
    testkit::HttpServer Server;
    ZrPtr<zrfakes::BasicContext<IZrCache, IZrSession>> context = zrMake<zrfakes::BasicContext<IZrCache, IZrSession>>();
    testkit::TempDir dir;
    std::vector<std::string> Opened, Errors;

    void SetUp() override {
        Server.answer("GET", "/pelmo/URC110519/dfm/chinese/SIFA/ufrmSifaFrame.dfm.zip",
                      testkit::httpAnswer(200, httptest::zipOneEntry("ufrmSifaFrame.dfm", SifaFixture())));
        // The command starts after the first four characters of the body; a body of four or fewer
        // gives an empty command and so the plain 30 rows. Only the result part gets the two
        // summary rows, which makes 32.
        Server.on("POST", "/Pelmo/DataBroker.aspx", [](const testkit::HttpRequest& r) {
            const std::string command = r.body.size() > 4 ? r.body.substr(4) : std::string();
            std::vector<std::vector<std::string>> rows;
            for (int i = 0; i < 30; ++i)
                rows.push_back({"6000" + std::to_string(10 + i) + ".SH", "x", "3.3"});
            if (command.find("part=[result]") != std::string::npos) {
                rows.push_back({"s", "", "100"});
                rows.push_back({"o", "", "TE=0.01"});
            }
            return testkit::httpAnswer(
                200, testkit::pelmo::reportAnswer(testkit::pelmo::encodeTextReport({"A", "B", "C"}, rows)),
                "application/octet-stream");
        });
        Server.start();
        auto session = zrMake<zrfakes::Session>();
        // Put together after start(), from the port the server then reports.
        session->servers.emplace_back("pelmodataserver", "127.0.0.1:" + std::to_string(Server.port()));
        context->session = ZrPtr<IZrSession>(session.get());
    }
    static bool Until(const std::function<bool()>& ACondition) {
        // Events are processed before each look at the condition, because the form's queued
        // notices are delivered on this thread and would otherwise stay undelivered while the test
        // waits.
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    std::unique_ptr<ui::TfrmSIFAMain> Open() {
        auto form = std::make_unique<ui::TfrmSIFAMain>(context.get());
        // Both hooks write into the fixture, which outlives the form because the form is a local
        // of the test body.
        form->OpenFile = [this](const std::string& AFile) { Opened.push_back(AFile); };
        form->ShowError = [this](const std::string& AText) { Errors.push_back(AText); };
        return form;
    }
};

TEST_F(SifaForm, TheExportWritesTheWorkbookAndEnablesTheFormAgain) {
    auto form = Open();
    form->btnExcelClick();  // before the layout: refused
    EXPECT_EQ(Errors, std::vector<std::string>{kSifaNotLoaded});
    // The order of the checks matters: frame and grid are null-tested before the node count is
    // read. 32 is 30 stocks plus two summary rows, so the result part has arrived in full.
    ASSERT_TRUE(Until(
        [&] { return form->Frame() && form->Grid("grdResult") && form->Grid("grdResult")->VisibleNodeCount() == 32; }));
    const std::string file = (dir / "sifa.xls").string();
    form->WorkbookPath = [&] { return file; };
    form->btnExcelClick();
    // No events are pumped between the click and this line, so the click itself must disable the
    // panel.
    EXPECT_FALSE(form->MainPanel()->isEnabled());
    ASSERT_TRUE(Until([&] { return !Opened.empty() && !form->WaitExcel(); }));
    EXPECT_EQ(Opened, std::vector<std::string>{file});
    EXPECT_TRUE(form->MainPanel()->isEnabled());
    EXPECT_TRUE(form->ExcelAction()->isEnabled());
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // The copy the worker wrote from: 30 stocks and two summary rows.
    std::string label;
    const std::vector<TSifaSheet> sheets = SifaWorkbook(form->Snapshot());
    for (const TExportCell& cell : sheets[3].Cells)
        if (cell.Row == 1 && cell.Col == 1)
            label = cell.Text;
    EXPECT_EQ(label, "现货组合数量：30");

    // A file that cannot be written: the form comes back all the same.
    form->WorkbookPath = [&] { return (dir / "sifa.xls" / "inside.xls").string(); };
    // The parent of this path is the workbook written above, a regular file, so nothing can be
    // created below it. Opened staying at one entry shows that the failed export opened nothing.
    form->btnExcelClick();
    ASSERT_TRUE(Until([&] { return !form->WaitExcel() && form->MainPanel()->isEnabled(); }));
    EXPECT_EQ(Opened.size(), 1u);
}

TEST_F(SifaForm, ClosingDuringAnExportIsSafe) {
    auto form = Open();
    ASSERT_TRUE(Until(
        [&] { return form->Frame() && form->Grid("grdResult") && form->Grid("grdResult")->VisibleNodeCount() == 32; }));
    const std::string file = (dir / "closing.xls").string();
    form->WorkbookPath = [&] { return file; };
    form->btnExcelClick();
    form.reset();  // the worker writes from its copy; its notices find no form
    // Gives late notices a chance to be delivered after the form is gone. The file is then checked
    // without further waiting, so it has to be written by the end of these rounds.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Opened.empty());
}

}  // namespace
}  // namespace reportcentre::calc::tests
