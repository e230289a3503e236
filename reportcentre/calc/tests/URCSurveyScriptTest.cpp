/*
 * Runs short Pascal scripts that call the survey export functions on a report grid registered
 * under a name, and looks at the files, the error text and the label the script writes to. The
 * fixture binds one record to the grid, registers grid and label with the script engine, and
 * points the user folder at a temporary one. Results come back to the test through the label,
 * because Run returns only the error.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <filesystem>
#include <memory>
#include <string>

#include "export/writers/DocxTemplate.h"
#include "platform/paths/Paths.h"
#include "reportcentre/ui/URCGridViews.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"

#include "reportcentre/tests/ReportFixture.h"

namespace reportcentre::calc::tests {
namespace {

namespace fs = std::filesystem;

// A layout script with a report grid of two survey values and a label.
struct SurveyScriptFixture : ::testing::Test {
    testkit::TempDir Folder{"surveyscript"};
    fs::path Before = platform::paths::userDir(), BeforeRoot = platform::paths::installRoot();
    // A widget, so a QApplication must exist before the fixture is built.
    QLabel Label;
    reportcentre::ui::TZrURCReportGridView View;
    std::unique_ptr<TPelmoReport> Report;
    // Declared last and so destroyed first, while the label and the view it was given pointers to
    // still exist.
    reportcentre::ui::TURCLayoutScript Script;

    void SetUp() override {
        platform::paths::setInstallRoot(Folder / "install");
        platform::paths::setUserDir(Folder / "user");
        fs::create_directories(Folder / "user/etc/TopicSurvey");
        fs::copy_file(fs::path(TARSK_SURVEY_TEMPLATES) / "一周市场要情.docx",
                      Folder / "user/etc/TopicSurvey/一周市场要情.docx");
        // The bulletin's template is present but no workbook is, so a market export can only stop
        // over the workbooks.
        fs::copy_file(fs::path(TARSK_SURVEY_TEMPLATES) / "证券市场快报.docx",
                      Folder / "user/etc/TopicSurvey/证券市场快报.docx");
        TZrGridBand& band = View.grid().AddBand();
        // Each pair is the caption, which the survey looks for, and the report field the column is
        // bound to.
        for (const auto& [caption, name] : {std::pair{"开始日期", "A"}, std::pair{"沪深300指数涨跌幅", "B"}}) {
            TZrGridColumn& column = band.AddColumn();
            column.Caption = caption;
            column.ColumnName = name;
        }
        Report = reportcentre::tests::Decode(testkit::pelmo::encodeTextReport({"A", "B"}, {{"2010-01-04", "-2.67"}}));
        View.grid().SetReport(Report.get());
        View.Rebind();
        Script.AddComponent("gridSurvey", "TZrURCReportGrid", &View);
        Script.AddComponent("lblState", "TLabel", &Label);
    }
    void TearDown() override {
        platform::paths::setUserDir(Before);
        platform::paths::setInstallRoot(BeforeRoot);
    }
    // Empty means the script compiled and ran. The compile flag is dropped, so a test tells the
    // two kinds of failure apart only by the text.
    std::string Run(const std::string& ASource) {
        std::string error;
        bool compile = false;
        Script.CompileAndRun(ASource, error, compile);
        return error;
    }
    std::vector<fs::path> Written() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With the error code, a missing export folder gives an end iterator and thus an empty
        // list; without it the constructor would throw.
        for (const auto& f : fs::directory_iterator(Folder / "user/export", ec))
            out.push_back(f.path());
        return out;
    }
};

TEST_F(SurveyScriptFixture, TheScriptsFunctionWritesTheDocumentOfItsGridAndGivesZero) {
    // The name is in capitals because Pascal does not distinguish case.
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(EXPORTWEEKLYDOC(gridSurvey)); end."), "");
    EXPECT_EQ(Label.text().toStdString(), "0");
    const std::vector<fs::path> files = Written();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    // Only the start and the end are compared, as this test sets no day for the part between them.
    EXPECT_TRUE(name.starts_with("一周市场要情") && name.ends_with(".docx")) << name;
    const std::string xml = exportwriters::TDocxTemplate::Load(files[0]).DocumentXml();
    EXPECT_NE(xml.find("MACROBUTTON 开始日期 2010-01-04"), std::string::npos);
    EXPECT_NE(xml.find("MACROBUTTON 沪深300指数涨跌幅 下跌2.67"), std::string::npos);
}

TEST_F(SurveyScriptFixture, AMissingWorkbookWritesNothingAndAnotherControlIsAnError) {
    EXPECT_EQ(Run("begin lblState.Caption := IntToStr(ExportMarketDoc(gridSurvey)); end."), "");
    // 0 is also the result when nothing was written, so the export folder has to be checked as
    // well.
    EXPECT_EQ(Label.text().toStdString(), "0");
    EXPECT_TRUE(Written().empty());
    // The label is a registered component, so the name resolves and the failure comes from its
    // type. It arrives as error text, not as an exception.
    const std::string error = Run("begin ExportMonthlyDoc(lblState); end.");
    EXPECT_NE(error.find("The object is no report grid"), std::string::npos) << error;
}

}  // namespace
}  // namespace reportcentre::calc::tests
