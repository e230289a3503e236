/*
 * Follows an indicator's help text from the request to the window. The plain tests check the query
 * string, the file name and the conversion of XML into lines; the fixture tests run
 * ShowFunctionUsage against a local HTTP server and a temporary help folder. The server's address
 * reaches the code through the session of the data-cube add-in, which TopicServerScope registers
 * for as long as it lives. The window is read and closed inside a callback, so a callback that
 * never ran, and therefore an empty list, means that nothing was shown.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/tests/ContractFakes.h"
#include "outside/tools/Tools.h"
#include "screener/pages/FuncUsage.h"
#include "screener/pages/tests/ScreenerUiFixture.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

using namespace screener::pages;
using namespace screener::secquery;

namespace {

// The overrides are empty because the tests need the add-in only as the carrier of a context.
struct DataCubeAddIn : TZrUserAddInBase {
    DataCubeAddIn() : TZrUserAddInBase("DataCube") {}
    void RegisterCommands() override {}
    void RegisterAutoEvents() override {}
};

// The data-cube add-in over a context whose session names the topic server.
class TopicServerScope {
public:
    explicit TopicServerScope(const std::string& AAddress) {
        context_->session = session_;
        // An empty address adds no entry at all, which stands for a session without a topic
        // server.
        if (!AAddress.empty())
            session_->servers.push_back(TZrServerItem("topicserver", AAddress));
        addIn_->SetContext(context_.get());
        SetDataCubeAddIn(addIn_.get());
    }
    // The add-in is unregistered before it loses its context, so it cannot be found without one.
    // Null is set rather than the add-in registered before, so scopes must follow one another and
    // not nest.
    ~TopicServerScope() {
        SetDataCubeAddIn(nullptr);
        addIn_->SetContext(nullptr);
    }

private:
    ZrPtr<zrfakes::Session> session_ = zrMake<zrfakes::Session>();
    ZrPtr<zrfakes::Context> context_ = zrMake<zrfakes::Context>();
    ZrPtr<DataCubeAddIn> addIn_ = zrMake<DataCubeAddIn>();
};

// The text starts right behind the bracket because an XML declaration may stand only at the very
// beginning. The line break inside the first section belongs to the data.
const char* const kUsage = R"(<?xml version="1.0" encoding="utf-8"?>
<help><EPS><说明>每股的收益
按年计</说明><算法>净利润/股本</算法></EPS></help>)";

std::string Zipped(const std::string& AText) {
    std::string out;
    tools::ZipToStream(AText, out, "EPS.xml");
    return out;
}

// Splits what the window displays, so a section of two lines counts as two entries here, while
// FuncUsageLines returns it as one string with a line break.
std::vector<std::string> Shown(TfrmFuncUsage& AForm) {
    std::vector<std::string> lines;
    const QStringList list = AForm.Usage()->toPlainText().split('\n');
    for (const QString& l : list)
        lines.push_back(l.toStdString());
    return lines;
}

class Usage : public ::testing::Test {
protected:
    void SetUp() override {
        eps = screener_ui_test::Install().catalogue->GetFunctionDefine("EPS", true);
        // The subfolder is not created here, so a download has to manage without it. A new
        // directory for each test also means that no file is left over from another one.
        settings.HelpPath = help.path() / "help";
        settings.ConnectTimeout = std::chrono::milliseconds(2000);
        settings.TotalTimeout = std::chrono::milliseconds(3000);
    }
    // Shows the usage; the lines shown, or none when nothing showed.
    std::vector<std::string> Show(const TQEFunctionDefine& ADefine) {
        std::vector<std::string> lines;
        ShowFunctionUsage(ADefine, settings, [&lines](TfrmFuncUsage& AForm) {
            lines = Shown(AForm);
            EXPECT_EQ(AForm.Pages()->tabText(0), QString::fromUtf8("每股收益"));
            // Closes the window from inside the callback, so no user is needed.
            AForm.reject();
        });
        return lines;
    }

    testkit::TempDir help;
    TFuncUsageSettings settings;
    TQEFunctionDefine* eps = nullptr;
};

}  // namespace

TEST(UsageText, QueryByIndicatorSetWithTheNameEncoded) {
    struct Case {
        TQEFuncDisplays displays;
        const char* name;
        const char* query;
    };
    // Bond and stock indicators share one help function, the other two sets have their own. In the
    // last case "&" and "=" are encoded, so the name stays one value and cannot add a second
    // funcname to the query.
    const Case cases[] = {
        {FuncDisplayBit(dbBond), "EPS", "funcname=QeScriptHelp&name=EPS"},
        {FuncDisplayBit(dbNExcel), "EPS", "funcname=ExcelScriptHelp&name=EPS"},
        {FuncDisplayBit(dbSector), "EPS", "funcname=SectorScriptHelp&name=EPS"},
        {FuncDisplayBit(qeStock), "A&funcname=X", "funcname=QeScriptHelp&name=A%26funcname%3DX"},
    };
    for (const Case& c : cases) {
        TQEFunctionDefine define;
        define.SetName(c.name);
        define.FuncDisplays = c.displays;
        EXPECT_EQ(FuncUsageQuery(define), c.query);
    }
}

TEST(UsageText, FileNamesStayInTheHelpFolder) {
    const std::filesystem::path help = "/h";
    // Slash, backslash and colon each become "_", while dots stay. The names ".." and "" get a
    // leading "_", so ".." gives "_" + ".." + ".xml".
    const std::pair<const char*, const char*> cases[] = {
        {"EPS", "/h/EPS.xml"},      {"../../etc/passwd", "/h/.._.._etc_passwd.xml"},
        {"..", "/h/_...xml"},       {"", "/h/_.xml"},
        {"a\\b:c", "/h/a_b_c.xml"},
    };
    for (const auto& [name, file] : cases) {
        const std::filesystem::path made = FuncUsageFile(help, name);
        EXPECT_EQ(made, file) << name;
        // The parent must be the help folder itself: a name may add no folder level.
        EXPECT_EQ(made.parent_path(), help) << name;
    }
}

TEST(UsageText, SectionsThenUnitAndFormat) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kUsage));
    TQEFunctionDefine define;
    define.ResultUnit = "元";
    define.DisplayFormat = "0.00";
    // Each section brings a blank line, its heading and its text, with every line of the text
    // indented by four blanks. Unit and format follow without blank lines.
    EXPECT_EQ(FuncUsageLines(doc.document_element().first_child(), define),
              (std::vector<std::string>{"", "【说明】", "    每股的收益\n    按年计", "", "【算法】", "    净利润/股本",
                                        "【单位】", "    元", "【精度】", "    0.00"}));
    // An entry without sections, an indicator without unit or format.
    pugi::xml_document bare;
    ASSERT_TRUE(bare.load_string("<help><X/></help>"));
    // A missing unit is shown as "-" and a missing format as "0.0000".
    EXPECT_EQ(FuncUsageLines(bare.document_element().first_child(), TQEFunctionDefine()),
              (std::vector<std::string>{"", "【单位】", "    -", "【精度】", "    0.0000"}));
    // A null node gives no lines, not even the unit and format that this indicator has.
    EXPECT_TRUE(FuncUsageLines(pugi::xml_node(), define).empty());
    // A section the server nested far past any stack still reads its text.
    std::string deep = "<help><X><说明>";
    for (int i = 0; i < 200000; ++i)
        deep += "<b>";
    // "a" sits in the innermost element and "b" behind the last closing tag, so "ab" needs a walk
    // to the bottom and back. One call per level would risk running out of stack.
    deep += "a";
    for (int i = 0; i < 200000; ++i)
        deep += "</b>";
    deep += "b</说明><算法>c</算法></X></help>";
    pugi::xml_document nested;
    ASSERT_TRUE(nested.load_string(deep.c_str()));
    const std::vector<std::string> lines = FuncUsageLines(nested.document_element().first_child(), define);
    // Guards the indexes below: blank, heading and text of the first section are 0 to 2, those of
    // the second 3 to 5.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "    ab");
    EXPECT_EQ(lines[5], "    c");
}

TEST_F(Usage, DownloadedOnceThenReadFromTheHelpFolder) {
    testkit::HttpServer server;
    server.answer("GET", "/TopicSurvey/TopicSurveyZip.aspx",
                  testkit::httpAnswer(200, Zipped(kUsage), "application/zip"));
    server.start();
    // Comes after start(), when the server's port is known.
    TopicServerScope scope("127.0.0.1:" + std::to_string(server.port()));

    const std::vector<std::string> first = Show(*eps);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[1], "【说明】");
    // The list ends with the unit heading, the unit, the format heading and the format, so the
    // unit is third from the end.
    EXPECT_EQ(first[first.size() - 3], "    元");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/TopicSurvey/TopicSurveyZip.aspx?funcname=QeScriptHelp&name=EPS");
    EXPECT_TRUE(std::filesystem::exists(settings.HelpPath / "EPS.xml"));

    // The second request asks nothing, and the file serves with the server gone.
    EXPECT_EQ(Show(*eps), first);
    server.stop();
    EXPECT_EQ(Show(*eps), first);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(Usage, FailuresShowNothingAndLeaveNoFile) {
    testkit::HttpServer server;
    server.answer("GET", "/TopicSurvey/TopicSurveyZip.aspx", testkit::httpAnswer(200, "not a zip"));
    server.start();
    {
        TopicServerScope scope("127.0.0.1:" + std::to_string(server.port()));
        EXPECT_TRUE(Show(*eps).empty());
        // A document past the unzipped cap is refused as well.
        server.answer("GET", "/TopicSurvey/TopicSurveyZip.aspx",
                      testkit::httpAnswer(200, Zipped(std::string(kUsage) + "<!--" + std::string(4096, 'x') + "-->")));
        // The padding is a well-formed XML comment of 4096 characters, so size alone is the reason
        // to refuse this document.
        settings.MaxUnzippedBytes = 1024;
        EXPECT_TRUE(Show(*eps).empty());
        EXPECT_FALSE(std::filesystem::exists(settings.HelpPath / "EPS.xml"));
        server.answer("GET", "/TopicSurvey/TopicSurveyZip.aspx", testkit::httpAnswer(500, Zipped(kUsage)));
        // The cap goes back to 1 MiB and the body is a good archive, which leaves status 500 as
        // the only reason to fail.
        settings.MaxUnzippedBytes = std::size_t{1} << 20;
        EXPECT_TRUE(Show(*eps).empty());
        // Three calls, three requests: a failure is not remembered and the next call asks again.
        EXPECT_EQ(server.requestCount(), 3u);
    }
    {
        TopicServerScope scope("");  // no topic server
        EXPECT_TRUE(Show(*eps).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(settings.HelpPath / "EPS.xml"));
    // A broken file in the help folder shows nothing either.
    help.write("help/EPS.xml", "<help><EPS>");
    // Both scopes have ended and no add-in is registered, so the file alone decides the outcome.
    // Its elements are never closed.
    EXPECT_TRUE(Show(*eps).empty());
}

TEST(UsageText, PlanDescriptionShowsTheHelpTextByLines) {
    TQEPlan plan;
    plan.Name = "低估值";
    plan.HelpText = "第一行\r\n第二行";
    std::vector<std::string> lines;
    QString caption, tab;
    ShowPlanDescription(plan, [&](TfrmFuncUsage& AForm) {
        // The texts are copied out while the form is open and compared after it has gone.
        lines = Shown(AForm);
        caption = AForm.windowTitle();
        tab = AForm.Pages()->tabText(0);
        AForm.reject();
    });
    // The carriage return and line feed count as one break; the first entry is the blank line that
    // opens the text.
    EXPECT_EQ(lines, (std::vector<std::string>{"", "第一行", "第二行"}));
    EXPECT_EQ(caption, QString::fromUtf8("方案说明"));
    EXPECT_EQ(tab, QString::fromUtf8("低估值"));
}
