/*
 * Runs the WACC and beta calculator windows against a local HTTP server that serves their real
 * layouts, zipped, and plays the data broker. The fixture notes each command the forms send and
 * answers it with an encoded report. A test typically chooses a code through a replaced smart
 * input, clicks the load button and processes events until the command has arrived and the form
 * has taken the answer in. It then compares labels, grids, chart points and the exported workbook,
 * which a small reader parses back from its bytes. Commands and log lines are shared with
 * callbacks on other threads and are guarded by one lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/format/ZrFormat.h"
#include "core/http/tests/ZipFixture.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/xls/CompoundFile.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcLayouts.h"
#include "reportcentre/calc/ui/URCBetaCalculator.h"
#include "reportcentre/calc/ui/URCCalcCodeEntry.h"
#include "reportcentre/calc/ui/URCWaccCalculator.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCFrameManager.h"
#include "testkit/HttpServer.h"
#include "testkit/Paths.h"
#include "testkit/PelmoWire.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace reportcentre::calc::tests {
namespace {

namespace pelmo = testkit::pelmo;
using Context = zrfakes::BasicContext<IZrCache, IZrSession>;
using reportcentre::ui::TZrURCF9Grid;

// Reads the layout from the source tree, in binary so that its bytes go into the zip unchanged. A
// missing file gives an empty text and no error here; the failure then shows when the form is
// opened.
std::string LayoutFile(const std::string& AName) {
    std::ifstream in(testkit::sourceDir() / "reportcentre/layouts" / (AName + ".dfm"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A report of one row: a text in position 0, numbers after it.
std::string NumberRow(const std::vector<double>& AValues, std::vector<std::string> ATexts = {}) {
    // The empty first column shifts the values by one: NumberRow({600, 0}) has "" at position 0,
    // 600 at 1 and 0 at 2. Texts follow after the last number.
    std::vector<pelmo::Column> columns = {{"OTHER", pelmo::String}};
    std::vector<std::string> row = {""};
    for (double v : AValues) {
        columns.push_back({"V", pelmo::Double});
        // Numbers travel as the raw bytes of a double and texts in cp936, so a test's UTF-8 text
        // has to be converted below.
        row.push_back(pelmo::raw<double>(v));
    }
    for (const std::string& t : ATexts) {
        columns.push_back({"T", pelmo::String});
        row.push_back(platform::text::utf8ToCp936(t));
    }
    return pelmo::encodeReport(3, columns, {row});
}

// A saved workbook read back: the texts and numbers of its sheets, and per
// sheet the records of the charts drawn on it.
struct TWorkbookReadBack {
    struct Record {
        std::uint16_t Id;
        std::string Data;
    };
    // A cell that was not written has no entry, so at() throws for it; numbers are kept as their
    // display text.
    std::map<std::tuple<int, int, int>, std::string> Cells;  // sheet, row, column (from 0)
    std::map<int, std::vector<Record>> Charts;

    // Reads the low byte first: the bytes 2C 01 give 0x012C, which is 300. The casts keep bytes
    // from 0x80 up from turning negative, and at() throws on a record that is too short instead of
    // reading past it.
    static std::uint16_t U16(const std::string& AData, std::size_t AAt) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(AData.at(AAt)) |
                                          static_cast<unsigned char>(AData.at(AAt + 1)) << 8);
    }
    static std::uint32_t U32(const std::string& AData, std::size_t AAt) {
        return U16(AData, AAt) | static_cast<std::uint32_t>(U16(AData, AAt + 2)) << 16;
    }

    // Walks the records of the "Workbook" stream once. Strings have to be gathered on the way,
    // because the text cells that come later hold nothing but an index into them.
    explicit TWorkbookReadBack(const std::filesystem::path& AFile) {
        std::ifstream in(AFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::string stream;
        for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
            if (e.Name == u"Workbook")
                stream = e.Data;
        std::vector<std::string> strings;
        // The first outer substream describes the workbook itself and raises sheet to 0; the first
        // worksheet makes it 1. That is why sheet - 1 is used as the key below.
        int sheet = -1, depth = 0;
        // A record is a two-byte id, a two-byte size and then its data, so fewer than four
        // remaining bytes cannot hold another one.
        for (std::size_t at = 0; at + 4 <= stream.size();) {
            const std::uint16_t id = U16(stream, at), size = U16(stream, at + 2);
            // Between substreams an id of 0 is filler behind the last one, and the walk ends
            // there. Inside a substream it is an ordinary record and is read on.
            if (id == 0 && depth == 0)
                break;
            const std::string data = stream.substr(at + 4, size);
            at += 4 + size;
            // The id 0x0809 opens a substream and 0x000A closes it. Only an opening at depth 0
            // starts a new sheet; one within a sheet is a chart and must not be counted.
            if (id == 0x0809 && depth++ == 0)
                ++sheet;
            // Depth is raised before this test and lowered after it, so a chart's records include
            // its own opening and closing ones.
            if (depth == 2)
                Charts[sheet - 1].push_back({id, data});
            if (id == 0x000A)
                --depth;
            if (id == 0x00FC) {  // the shared strings, each UTF-16
                // Eight bytes of counts come first. Each string then has a two-byte length, one
                // option byte and two bytes per character, so a string of 3 characters moves p by
                // 3 + 6 = 9. The option byte is not looked at: the reader fits strings stored as
                // UTF-16 without extras.
                for (std::size_t p = 8; p + 3 <= data.size();) {
                    const std::size_t n = U16(data, p);
                    std::u16string text;
                    for (std::size_t i = 0; i < n; ++i)
                        text.push_back(static_cast<char16_t>(U16(data, p + 3 + 2 * i)));
                    strings.push_back(platform::text::utf16ToUtf8(text));
                    p += 3 + 2 * n;
                }
            } else if (depth == 1 && id == 0x00FD) {
                // Row and column are at offsets 0 and 2 and the string's index at 6. An index
                // beyond the table throws.
                Cells[{sheet - 1, U16(data, 0), U16(data, 2)}] = strings.at(U32(data, 6));
            } else if (depth == 1 && id == 0x0203) {
                double v;
                // Copied and not cast, because the eight bytes at offset 6 need not be aligned for
                // a double.
                std::memcpy(&v, data.data() + 6, sizeof v);
                Cells[{sheet - 1, U16(data, 0), U16(data, 2)}] = core::format::FloatToStr(v);
            }
        }
    }
    // Gives one sheet's chart records of one id in file order; a sheet without a chart gives an
    // empty list.
    std::vector<Record> ChartRecords(int ASheet, std::uint16_t AId) const {
        std::vector<Record> out;
        if (const auto it = Charts.find(ASheet); it != Charts.end())
            for (const Record& r : it->second)
                if (r.Id == AId)
                    out.push_back(r);
        return out;
    }
};

// A date cell is its day's number shown in its format; a text that is no
// such day stays a text.
TEST(CalculatorWorkbook, ADateCellIsItsDaysNumberInItsFormat) {
    testkit::TempDir dir;
    const auto file = dir / "dates.xls";
    // The export counts rows and columns from 1 and the reader from 0, so the cell written at 1, 1
    // is looked up as {0, 0, 0}. The last cell has no date format and therefore has to stay a text
    // although it is a proper date.
    ui::WriteExportSheets({{"参数设定",
                            {{1, 1, "2025-1-2", true, "yyyy-m-d"},
                             {1, 2, "2024-02-30", true, "yyyy-m-d"},
                             {1, 3, "2025-1-2x", true, "yyyy-m-d"},
                             {1, 4, "2025-1-2", true}}}},
                          file);
    const TWorkbookReadBack book(file);
    EXPECT_EQ(book.Cells.at({0, 0, 0}), "45659");  // 2025-01-02, days since 1899-12-30
    // 30 February does not exist: the text must be kept as typed, not rolled over to 1 March.
    EXPECT_EQ(book.Cells.at({0, 0, 1}), "2024-02-30");
    EXPECT_EQ(book.Cells.at({0, 0, 2}), "2025-1-2x");
    EXPECT_EQ(book.Cells.at({0, 0, 3}), "2025-1-2");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::u16string format = u"yyyy-m-d";  // the format record keeps UTF-16
    // The format is searched for as raw bytes, two for each of its eight characters, because the
    // reader above does not keep format records.
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(format.data()), format.size() * 2)),
              std::string::npos);
}

// The calculators' requests name their user in a header line of their own:
// a user id that would break the line is left out, never sent.
TEST(CalculatorRequests, AUserIdThatBreaksTheHeaderLineIsNotSent) {
    struct TUserContext : Context {
        std::string Id;
        std::string GetUserID() override { return Id; }
    };
    auto context = zrMake<TUserContext>();
    // Sets the id and gives the user lines of the settings built for it. Other headers are passed
    // over, so an empty result means that no user was named.
    const auto userLines = [&](const std::string& AId) {
        context->Id = AId;
        std::vector<std::string> lines;
        for (const std::string& line : ui::CalculatorRequestSettings(context.get()).SessionHeaders)
            if (line.starts_with("UserName:"))
                lines.push_back(line);
        return lines;
    };
    EXPECT_EQ(userLines("u1"), std::vector<std::string>{"UserName:u1"});
    // The id is dropped as a whole, not cut at the line break: a remaining "UserName:u1" would
    // fail here too. The next line shows that a lone line feed is enough.
    EXPECT_TRUE(userLines("u1\r\nX-Other: 1").empty());
    EXPECT_TRUE(userLines("u1\nX-Other: 1").empty());
}

// Each test gets its own server, cache and session. The functions put into a form refer to this
// fixture, so a form must be gone before the fixture is; the tests ensure that by holding it in a
// local variable.
struct CalculatorForms : ::testing::Test {
    testkit::HttpServer Server;
    // Guards Commands and Log, which are appended from callbacks while the test reads them.
    std::mutex Lock;
    std::vector<std::string> Commands;
    // The broker's answer for a command (an empty report when none given).
    std::function<std::string(const std::string&)> Answer;
    ZrPtr<Context> context = zrMake<Context>();
    std::vector<std::string> Messages;
    std::vector<std::string> Log;
    std::string LogText() {
        std::lock_guard lock(Lock);
        std::string text;
        for (const std::string& l : Log)
            text += l + "\n";
        return text;
    }

    void SetUp() override {
        auto cache = zrMake<cachelib::TZrCache>();
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("600000.SH", "浦发银行", "A").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("580001.SH", "甲权证", "QZ").get()));
        // The beta form starts with the index 000001.SH, so the cache has to know it.
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("000001.SH", "上证综合指数", "J").get()));
        cache->AddSecurity(ZrPtr<IZrSecurity>(zrMake<fakes::Security>("000300.SH", "沪深300", "J").get()));
        cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("银行", TStringList{"600000.SH"}).get()));
        context->cache = ZrPtr<IZrCache>(cache.get());
        for (const char* name : {"WaccCalcu/uframeWaccCalculator", "BetaCalcu/uframeBetaCalculator"}) {
            // The part behind the slash names both the layout file and the zip's entry:
            // "WaccCalcu/uframeWaccCalculator" gives "uframeWaccCalculator".
            const std::string file = std::string(name).substr(std::string(name).find('/') + 1);
            Server.answer("GET", std::string("/pelmo/URC110519/dfm/chinese/") + name + ".dfm.zip",
                          testkit::httpAnswer(200, httptest::zipOneEntry(file + ".dfm", LayoutFile(file))));
        }
        Server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            std::string command;
            // The command starts after a four-byte head and is in cp936. A shorter body leaves it
            // empty, but the request is noted all the same.
            if (r.body.size() >= 4)
                command = platform::text::cp936ToUtf8(r.body.substr(4));
            std::function<std::string(const std::string&)> answer;
            {
                // The lock covers noting the command and copying the answer function. The function
                // itself runs after the block, so Sent and LogText are not held up by it.
                std::lock_guard lock(Lock);
                Commands.push_back(command);
                answer = Answer;
            }
            std::string body = answer ? answer(command) : std::string();
            // An answer function that returns nothing stands for a broker without data: the form
            // still gets a valid report, with one column and no rows.
            if (body.empty())
                body = pelmo::encodeReport(3, {{"OTHER", pelmo::String}}, {});
            return testkit::httpAnswer(200, pelmo::reportAnswer(body), "application/octet-stream");
        });
        Server.start();
        auto session = zrMake<zrfakes::Session>();
        // The port is asked for once the server has started. Both aliases lead to it, so data
        // requests and layout downloads arrive at the same place.
        for (const char* alias : {"pelmodataserver", "netserver"})
            session->servers.emplace_back(alias, "127.0.0.1:" + std::to_string(Server.port()));
        context->session = ZrPtr<IZrSession>(session.get());
    }
    // Returns a copy, so the caller can go through it while further commands arrive.
    std::vector<std::string> Sent() {
        std::lock_guard lock(Lock);
        return Commands;
    }
    static bool Until(const std::function<bool()>& ACondition) {
        // Events are processed before every check, since answers reach the form through the event
        // loop. A plain wait would block the very thread that has to take them in. The result is
        // false when the time runs out.
        return testkit::waitFor([&] {
            QCoreApplication::processEvents();
            return ACondition();
        });
    }
    template <class TForm>
    std::unique_ptr<TForm> Open() {
        // The callbacks are set before the form is shown, so errors and log lines of the layout's
        // loading are collected as well. Errors of the form and of its manager end up in Messages
        // with "error: " in front, which tells them from plain messages.
        auto form = std::make_unique<TForm>(context.get());
        form->ShowMessage = [this](const std::string& AText) { Messages.push_back(AText); };
        form->ShowError = [this](const std::string& AText) { Messages.push_back("error: " + AText); };
        form->Manager().ShowError = [this](const std::string& AText) { Messages.push_back("error: " + AText); };
        form->OnLog = [this](const std::string& ALine) {
            std::lock_guard lock(Lock);
            Log.push_back(ALine);
        };
        form->show();
        // This cannot be an ASSERT, which needs a function returning void. A test that goes on
        // without a frame would use missing controls, so the log text is added to explain the
        // failure.
        EXPECT_TRUE(Until([&] { return form->Frame() != nullptr; })) << LogText();
        return form;
    }
};

// Follows one company from its choice to a recalculation: defaults, a refused warrant, the first
// figures, and then a request with the user's own inputs.
TEST_F(CalculatorForms, TheWaccCalculatorLoadsACompanyAndShowsItsShares) {
    Answer = [](const std::string& ACommand) -> std::string {
        // The first four numbers are the capital parts: 600, 0, 100 and 300 sum to 1000 and give
        // the shares of 60, 0, 10 and 30 percent checked below.
        if (ACommand.starts_with("report name=Misc.WACCCalcInit"))
            return NumberRow({600, 0, 100, 300, 2.25, 1.1, 9.8, 10.8, 5.31, 5.94, 2, 25, 4.46, 8.1, 1000},
                             {"2025-12-31", "2026-01-30"});
        // The blank behind the name matters: without it the prefix would also fit WACCCalcInit.
        if (ACommand.starts_with("report name=Misc.WACCCalc "))
            return NumberRow({3.5, 11.2, 4.46, 1000, 8.35, 9.8});
        return {};
    };
    auto form = Open<ui::TfrmWaccCalculator>();
    ASSERT_TRUE(form->Frame());
    EXPECT_TRUE(form->ExportAction()->isEnabled());
    // No company is chosen yet, so these values are the form's defaults and not figures of the
    // answer.
    EXPECT_EQ(form->TextOf("edtbondAdjustParam"), "2.00");
    EXPECT_EQ(form->TextOf("edtincomeTax"), "25.00");
    auto* load = qobject_cast<QPushButton*>(form->Component("btnLoadData"));
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isEnabled());

    // A keypad digit opens smart input with its digit; a warrant is refused.
    std::vector<char32_t> firsts;
    std::string pick = "580001.SH";
    form->Manager().PickFromSmartInput = [&](int, int, char32_t AFirst) {
        firsts.push_back(AFirst);
        return pick;
    };
    QLineEdit* code = form->Edit("EdtCode");
    ASSERT_TRUE(code);
    QTest::keyClick(code, Qt::Key_5, Qt::KeypadModifier);
    ASSERT_EQ(firsts, std::vector<char32_t>{U'5'});
    EXPECT_EQ(Messages, std::vector<std::string>{"请选择一只股票"});
    EXPECT_EQ(code->text(), "");
    // The refusal must come before any request, so the load counter stays at 0.
    EXPECT_EQ(form->InitialLoads(), 0);

    pick = "600000.SH";
    QTest::keyClick(code, Qt::Key_6);
    // Name and code are there right after the key, before the answer; the shares below have to be
    // waited for.
    EXPECT_EQ(form->TextOf("LabelStockName"), "浦发银行");
    EXPECT_EQ(form->TextOf("lbCode"), "600000.SH");
    ASSERT_TRUE(Until([&] { return form->TextOf("lbcommonStockPrice") == "60.00%"; }));
    EXPECT_EQ(form->InitialLoads(), 1);
    // The warrant chosen earlier left no command behind: the share's is the only one.
    EXPECT_EQ(Sent(), std::vector<std::string>{"report name=Misc.WACCCalcInit zelmCode=[600000.SH]"});
    EXPECT_EQ(form->TextOf("lbpreferenceStockPrice"), "0.00%");
    EXPECT_EQ(form->TextOf("lbshortTermDebt"), "10.00%");
    EXPECT_EQ(form->TextOf("lblongTermDebt"), "30.00%");
    EXPECT_EQ(form->TextOf("lbRiskFreeYield"), "2.25%");
    EXPECT_TRUE(load->isEnabled());

    // The user's own risk-free rate: its edit shows, the request carries 8.
    QComboBox* risk = form->Combo("cbRiskFreeYield");
    ASSERT_TRUE(risk);
    // The request counts the choices from 1, so index 7 is sent as 8. This choice swaps the label
    // for an edit.
    risk->setCurrentIndex(7);
    EXPECT_TRUE(form->Edit("edtRiskFreeYield")->isVisible());
    EXPECT_FALSE(form->Label("lbRiskFreeYield")->isVisible());
    form->Edit("edtRiskFreeYield")->setText("3.5");
    form->Edit("edtcommonStockPrice")->setText("1,600.00");
    QTest::mouseClick(load, Qt::LeftButton);
    // Waits for the command and for the result label, because the server notes a command before it
    // sends the answer.
    ASSERT_TRUE(Until([&] { return Sent().size() == 2 && form->TextOf("lbwacc") == "8.35"; }));
    const std::string recalc = Sent()[1];
    // The thousands separator is taken out of the capital, while the typed 3.5 goes out as it is.
    EXPECT_NE(recalc.find("CommonStockPrice=[1600.00]"), std::string::npos) << recalc;
    EXPECT_NE(recalc.find("RiskFreeYield=[8]"), std::string::npos) << recalc;
    EXPECT_NE(recalc.find("riskFreeValue=[3.5]"), std::string::npos) << recalc;
    EXPECT_EQ(form->TextOf("lbcommonStockPrice"), "80.00%");  // 1600 of 2000
    EXPECT_EQ(form->TextOf("lbRiskFreeYield"), "3.50%");      // the grid's two decimals
}

// The broker knows nothing of the company: the inputs keep their defaults
// and the calculation stays off.
TEST_F(CalculatorForms, AWaccCompanyWithoutFiguresLeavesTheInputs) {
    auto form = Open<ui::TfrmWaccCalculator>();
    // The layout's own handler of the answer, then a note that it ran.
    TZrURCF9Grid* c5 = form->Grid("c5");
    ASSERT_TRUE(c5);
    bool loaded = false;
    // The layout's handler is copied into the lambda before the assignment replaces it. It runs
    // first and loaded is set afterwards, so the checks below see its finished work. This has to
    // happen after Open, since loading the layout is what attaches the handler.
    c5->OnLoaded = [&, script = c5->OnLoaded](TZrURCF9Grid& AGrid) {
        if (script)
            script(AGrid);
        loaded = true;
    };
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    ASSERT_TRUE(Until([&] { return loaded; }));
    EXPECT_EQ(Sent(), std::vector<std::string>{"report name=Misc.WACCCalcInit zelmCode=[600000.SH]"});
    EXPECT_EQ(form->TextOf("edtbondAdjustParam"), "2.00");
    // The empty report must not be taken for figures: the capital keeps its 0.00 and its share
    // label stays empty.
    EXPECT_EQ(form->TextOf("edtcommonStockPrice"), "0.00");
    EXPECT_EQ(form->TextOf("lbcommonStockPrice"), "");
    EXPECT_FALSE(qobject_cast<QPushButton*>(form->Component("btnLoadData"))->isEnabled());
    EXPECT_EQ(LogText().find("Error"), std::string::npos) << LogText();
}

TEST_F(CalculatorForms, AWaccCompanyWithoutCapitalKeepsTheButtonDisabled) {
    Answer = [](const std::string&) -> std::string {
        return NumberRow({0, 0, 0, 0, 2.25, 1.1, 9.8, 10.8, 5.31, 5.94, 2, 25, 4.46, 0, 0}, {"", ""});
    };
    auto form = Open<ui::TfrmWaccCalculator>();
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    // The beta shows that the answer was taken in. Without this sign the checks for an empty label
    // and a disabled button would also pass before anything had arrived.
    ASSERT_TRUE(Until([&] { return form->TextOf("edtBeta") == "1.10"; }));
    EXPECT_EQ(form->TextOf("lbcommonStockPrice"), "");
    EXPECT_FALSE(qobject_cast<QPushButton*>(form->Component("btnLoadData"))->isEnabled());
}

// The layout's script builds the calculation from the inputs as they stand
// (thousands separators out, the user's risk-free value as typed) and
// weighs the capital shares of its answer; no capital at all keeps them.
TEST_F(CalculatorForms, TheWaccLayoutsScriptSendsTheInputsAndWeighsTheCapital) {
    Answer = [](const std::string& ACommand) -> std::string {
        if (ACommand.starts_with("report name=Misc.WACCCalcInit"))
            return NumberRow({600, 0, 100, 300, 2.25, 1.1, 9.8, 10.8, 5.31, 5.94, 2, 25, 4.46, 8.1, 1000},
                             {"2025-12-31", "2026-01-30"});
        return NumberRow({3.5, 11.2, 4.46, 1000, 8.35, 9.8});
    };
    auto form = Open<ui::TfrmWaccCalculator>();
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    auto* load = qobject_cast<QPushButton*>(form->Component("btnLoadData"));
    ASSERT_TRUE(Until([&] { return load->isEnabled(); }));
    // The two texts of the answer come after its fifteen numbers; the report date is the first of
    // them, and the total capital is the last number.
    EXPECT_EQ(form->TextOf("lbReportDate"), "2025-12-31");
    EXPECT_EQ(form->TextOf("lbtotalCapital"), "1,000.00");

    const auto set = [&](std::initializer_list<std::pair<const char*, const char*>> AValues) {
        for (const auto& [name, value] : AValues)
            form->Edit(name)->setText(QString::fromUtf8(value));
    };
    set({{"edtcommonStockPrice", "1,200.00"},
         {"edtpreferenceStockPrice", "0.00"},
         {"edtshortTermDebt", "300.5"},
         {"edtlongTermDebt", "4,000"},
         {"edtBeta", "1.10"},
         {"edtMarketYield", "8.00"},
         {"edtRiskFreeYield", "3,5"}});
    // Index 7 and index 5 are the user's own value in their lists and are sent as 8 and 6.
    form->Combo("cbRiskFreeYield")->setCurrentIndex(7);
    form->Combo("cbMarketYield")->setCurrentIndex(5);
    EXPECT_TRUE(form->Edit("edtMarketYield")->isVisible());
    EXPECT_FALSE(form->Label("lbMarketYield")->isVisible());
    QTest::mouseClick(load, Qt::LeftButton);
    // The command count alone would be too early, because the server notes the command before
    // answering. The enabled button is the second sign.
    ASSERT_TRUE(Until([&] { return Sent().size() == 2 && load->isEnabled(); }));
    // The whole text is compared, so the order of the parameters counts too. Capitals lose their
    // separators ("4,000" becomes 4000), but riskFreeValue keeps its comma: "3,5" stays "3,5".
    EXPECT_EQ(Sent()[1],
              "report name=Misc.WACCCalc zelmCode=[600000.SH] CommonStockPrice=[1200.00] PreferenceStockPrice=[0.00] "
              "ShortTermDebt=[300.5] LongTermDebt=[4000] RiskFreeYield=[8] Beta=[1.10] MarketYield=[8.00] "
              "ShortTermYield=[5.31] LongTermYield=[5.94] BondAdjustParam=[2.00] IncomeTax=[25.00] "
              "marketYieldindex=[6] riskFreeValue=[3,5]");
    // The own market yield was 8.00, yet the label shows 9.80, the last number of the answer.
    EXPECT_EQ(form->TextOf("lbMarketYield"), "9.80%");

    // Each answer weighs the capital the edits hold then.
    struct Case {
        std::array<const char*, 4> Capitals;
        std::array<const char*, 4> Shares;
    };
    // The cases build on each other: the third expects the shares that the second has left, so
    // their order must stay. In the second the sum is 600 + 100 + 300 = 1000, and 100 of it are 10
    // percent. In the third, empty and unreadable edits count as 0.
    const Case cases[] = {
        {{"1,000", "0", "0", "0"}, {"100.00%", "0.00%", "0.00%", "0.00%"}},
        {{"600", "0", "100", "300"}, {"60.00%", "0.00%", "10.00%", "30.00%"}},
        // No capital: no division by zero, the shares stay as they were.
        {{"0", "0.00", "", "x"}, {"60.00%", "0.00%", "10.00%", "30.00%"}},
    };
    const char* const edits[] = {"edtcommonStockPrice", "edtpreferenceStockPrice", "edtshortTermDebt",
                                 "edtlongTermDebt"};
    const char* const labels[] = {"lbcommonStockPrice", "lbpreferenceStockPrice", "lbshortTermDebt", "lblongTermDebt"};
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i)
            form->Edit(edits[i])->setText(QString::fromUtf8(c.Capitals[i]));
        // Taken before the click, so the wait below asks for exactly one further command.
        const std::size_t before = Sent().size();
        QTest::mouseClick(load, Qt::LeftButton);
        ASSERT_TRUE(Until([&] { return Sent().size() == before + 1 && load->isEnabled(); })) << c.Capitals[0];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(form->TextOf(labels[i]), c.Shares[i]) << c.Capitals[0] << " " << labels[i];
    }
    EXPECT_EQ(LogText().find("Error"), std::string::npos) << LogText();
}

// Both calculators' help opens the valuation guide on the session's help
// server.
TEST_F(CalculatorForms, HelpOpensTheGuideOnTheHelpServer) {
    const std::string guide =
        "http://127.0.0.1:" + std::to_string(Server.port()) + "/zelmnet/Bulletin/help/估值计算器使用说明.pdf";
    std::vector<std::string> opened;
    const auto record = [&](const std::string& AUrl) { opened.push_back(AUrl); };
    auto wacc = Open<ui::TfrmWaccCalculator>();
    // Replacing OpenDocument keeps the test from starting a viewer and records the address
    // instead.
    wacc->Manager().OpenDocument = record;
    wacc->HelpAction()->trigger();
    auto beta = Open<ui::TfrmBetaCalculator>();
    beta->Manager().OpenDocument = record;
    beta->HelpAction()->trigger();
    // Both forms must give the same address, with the port the server has been given for this run.
    EXPECT_EQ(opened, (std::vector<std::string>{guide, guide}));
}

TEST_F(CalculatorForms, NumberEditsTakeDigitsAndReformatOnEnter) {
    auto form = Open<ui::TfrmWaccCalculator>();
    // A capital edit has no length limit of its own: the filter's applies.
    QLineEdit* beta = form->Edit("edtcommonStockPrice");
    ASSERT_TRUE(beta);
    beta->setFocus();
    beta->setText("1,234");
    // setText leaves the cursor at the end, so the keys are appended to "1,234". The first dot and
    // the 5 are taken; the second dot and the x are refused.
    QTest::keyClicks(beta, ".5.x");
    EXPECT_EQ(beta->text(), "1,234.5");
    // Enter brings the text to two decimals and keeps the thousands separator.
    QTest::keyClick(beta, Qt::Key_Return);
    EXPECT_EQ(beta->text(), "1,234.50");
    beta->setText(QString(21, '1'));
    beta->setCursorPosition(21);
    QTest::keyClick(beta, Qt::Key_Backspace);
    EXPECT_EQ(beta->text(), QString(21, '1'));
}

// The beta layout's script builds both requests from the inputs: the period
// and method in every one of the nine calls, the D/E choice and percentage
// in the unlevered ones; the chart takes the returns in percent.
TEST_F(CalculatorForms, TheBetaLayoutsScriptSendsTheCompanyCommandsAndChartsTheReturns) {
    // Two requests belong to one click: a report with the returns for the chart and a matrix2 call
    // with the figures. The answer tells them apart by how they start.
    Answer = [](const std::string& ACommand) -> std::string {
        if (ACommand.starts_with("report name=Misc.BetaCalculatorChart")) {
            const std::vector<pelmo::Column> columns = {{"A", pelmo::String},
                                                        {"D", pelmo::String},
                                                        {"S", pelmo::Double},
                                                        {"I", pelmo::Double},
                                                        {"X", pelmo::Double}};
            return pelmo::encodeReport(
                3, columns,
                {{"", "2025-01-31", pelmo::raw<double>(0.012345), pelmo::raw<double>(-0.005), pelmo::raw<double>(0)},
                 {"", "2025-02-28", pelmo::raw<double>(0.02), pelmo::raw<double>(0.01), pelmo::raw<double>(0)}});
        }
        if (ACommand.starts_with("matrix2"))
            return NumberRow({0, 1.12, 1.08, 0.95, 0.97, 0.001, 0.6, 0.03, 0.2, 12});
        return {};
    };
    auto form = Open<ui::TfrmBetaCalculator>();
    EXPECT_EQ(form->TextOf("lbIndex"), "000001.SH");
    auto* grid = form->Grid("grdResult");
    ASSERT_TRUE(grid);
    // The grid shows its captions with a dash for each value before anything is loaded.
    EXPECT_EQ(std::pair(grid->Cell2Str(0, 4), grid->Cell2Str(1, 4)), std::pair(std::string("Alpha"), std::string("-")));
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("580001.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_5);
    // Index and warrant codes can be typed here as well, but the form wants a share; the refused
    // pick leaves no company behind.
    EXPECT_EQ(Messages, std::vector<std::string>{"请选择一只股票"});
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    EXPECT_EQ(form->CurrentStockZelmId(), "600000.SH");
    // Period and method are sent as the list's index plus one: 2 becomes period 3 and 1 becomes
    // calcType 2.
    form->Combo("cbbIndCycle")->setCurrentIndex(2);     // 月
    form->Combo("cbbIndCalcType")->setCurrentIndex(1);  // 对数
    // Despite their names, dtpIndustryF and dtpIndustryE are the dates of the company page; the
    // sector page has dtpF and dtpE.
    qobject_cast<QDateEdit*>(form->Component("dtpIndustryF"))->setDate(QDate(2025, 1, 1));
    qobject_cast<QDateEdit*>(form->Component("dtpIndustryE"))->setDate(QDate(2025, 12, 31));
    auto* load = qobject_cast<QPushButton*>(form->Component("btnLoadData"));
    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_FALSE(load->isEnabled());
    // The button comes back when the answers are in; two commands must have arrived by then.
    ASSERT_TRUE(Until([&] { return Sent().size() == 2 && load->isEnabled(); }));
    std::vector<std::string> sent = Sent();
    // After sorting, "matrix2" stands before "report", so sent[0] holds the figures and sent[1]
    // the chart.
    std::sort(sent.begin(), sent.end());  // the two requests run side by side
    EXPECT_EQ(sent[1],
              "report name=Misc.BetaCalculatorChart zelmCode=[600000.SH] indexCode=[000001.SH] startDate=[20250101] "
              "endDate=[20251231] period=[3] calcType=[2] sort=[3=asc]");
    // The four arguments that the calls share: first day, last day, period and method.
    const std::string d = "20250101,20251231,3,2";
    // The index code is not in the same place everywhere: the two levered betas and the
    // observation count take it last, the others right after the code. The unlevered calls end
    // with the percentage and the D/E choice, here 0.00 and 0.
    EXPECT_EQ(sent[0], "matrix2 functions=[s_risk_beta(zelmcode," + d + ",000001.SH);s_risk_betaadjusted(zelmcode," +
                           d + ",000001.SH);s_risk_betaunleveraged(zelmcode,000001.SH," + d +
                           ",0.00,0);s_risk_betaunleveragedadjusted(zelmcode,000001.SH," + d +
                           ",0.00,0);s_risk_alpha(zelmcode,000001.SH," + d +
                           ");s_risk_betarsquare(zelmcode,000001.SH," + d + ");s_risk_betaesd(zelmcode,000001.SH," + d +
                           ");s_risk_betarsr(zelmcode,000001.SH," + d + ");s_risk_observepoints(zelmcode," + d +
                           ",000001.SH)] zelmcode=[600000.SH]");
    // The figures' display texts (four decimals for a double).
    ASSERT_TRUE(Until([&] { return grid->Cell2Str(1, 0) == "1.1200"; })) << grid->Cell2Str(1, 0);
    EXPECT_EQ(grid->Cell2Str(0, 8), "观察值点数");
    EXPECT_EQ(grid->Cell2Str(1, 8), "12.0000");
    EXPECT_EQ(grid->VisibleNodeCount(), 9);
    // The chart: stock returns over index returns, four decimals each, in percent.
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(form->Component("chtResult"));
    ASSERT_TRUE(chart);
    std::vector<std::pair<double, std::string>> points;
    ASSERT_TRUE(Until([&] {
        // The list is built anew at each check; without clearing it, repeated checks would pile up
        // the same points and miss the count of two.
        points.clear();
        for (const auto& series : chart->AllSe().Series)
            if (series->Name == "Beta")
                for (const auto& p : series->Data)
                    points.emplace_back(p.y, p.Mark);
        return points.size() == 2;
    }));
    EXPECT_NEAR(points[0].first, 1.23, 1e-9);  // 0.012345 -> 0.0123
    EXPECT_EQ(points[0].second, "-0.5");
    EXPECT_NEAR(points[1].first, 2, 1e-9);
    EXPECT_EQ(points[1].second, "1");

    // The user's own D/E percentage goes into the unlevered calls; one that
    // is no number goes as 0.00.
    form->Combo("cbbIndCBRegular")->setCurrentIndex(3);
    // A comma is dropped as a separator and not read as a decimal point, so "1,5" is sent as 15.
    for (const auto& [typed, sentAs] : {std::pair{"12.5", "12.5"}, {"abc", "0.00"}, {"1,5", "15"}}) {
        SCOPED_TRACE(typed);
        form->Edit("edtInsPercent")->setText(typed);
        const std::size_t before = Sent().size();
        QTest::mouseClick(load, Qt::LeftButton);
        ASSERT_TRUE(Until([&] { return Sent().size() == before + 2 && load->isEnabled(); }));
        sent = Sent();
        // The two commands may arrive in either order, so the one with the figures is looked for
        // among the two new ones.
        const std::string& figures = sent[before].starts_with("matrix2") ? sent[before] : sent[before + 1];
        EXPECT_NE(figures.find("s_risk_betaunleveraged(zelmcode,000001.SH," + d + "," + sentAs + ",3)"),
                  std::string::npos)
            << figures;
    }
    // The cleaned number goes into the request alone; the edit keeps what was typed.
    EXPECT_EQ(form->TextOf("edtInsPercent"), "1,5");
    EXPECT_EQ(LogText().find("Error"), std::string::npos) << LogText();
}

// Before anything is sent: a company or sector, the dates in order and a
// percentage of under ten characters (a longer one is reset to 0.00).
TEST_F(CalculatorForms, TheBetaLayoutsScriptRefusesInputsBeforeSending) {
    auto form = Open<ui::TfrmBetaCalculator>();
    const auto date = [&](const char* AName, QDate ADate) {
        qobject_cast<QDateEdit*>(form->Component(AName))->setDate(ADate);
    };
    const auto chooseStock = [&] {
        form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
        QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    };
    struct Case {
        const char* Button;
        std::function<void()> Setup;
        const char* Refused;
        const char* ResetEdit;  // the percentage edit emptied to 0.00, if any
    };
    // All cases use one form in this order. The share and the sector chosen in the third and
    // fourth stay chosen, so the last two get past that check and reach the percentage.
    const Case cases[] = {
        {"btnLoadData", [] {}, "请先选择一只股票！", nullptr},
        {"btnIndustryLoadData", [] {}, "请先选择一个板块！", nullptr},
        {"btnLoadData",
         [&] {
             chooseStock();
             date("dtpIndustryF", QDate(2026, 1, 1));
             date("dtpIndustryE", QDate(2025, 1, 1));
         },
         "起始日期大于截止日期， 请重新输入！", nullptr},
        {"btnIndustryLoadData",
         [&] {
             form->Edit("edtIndustryCode")->setText("银行");
             date("dtpF", QDate(2025, 6, 2));
             date("dtpE", QDate(2025, 6, 1));
         },
         "起始日期大于截止日期， 请重新输入！", nullptr},
        {"btnLoadData",
         [&] {
             // Sets the first day to the last day of the third case, 2025-01-01. Equal days pass
             // the date check, which lets this case come to the percentage.
             date("dtpIndustryF", QDate(2025, 1, 1));
             form->Combo("cbbIndCBRegular")->setCurrentIndex(3);
             form->Edit("edtInsPercent")->setText("1234567890");
         },
         "您输入的值过长， 最长不超过10位， 请重新输入！", "edtInsPercent"},
        {"btnIndustryLoadData",
         [&] {
             date("dtpF", QDate(2025, 1, 1));
             form->Combo("cbbIndCBIndustryRegular")->setCurrentIndex(3);
             // Ten characters with the comma and the dot counted: the length is that of the typed
             // text, not of the number.
             form->Edit("edtInsIndustryPercent")->setText("12,345.678");
         },
         "您输入的值过长， 最长不超过10位， 请重新输入！", "edtInsIndustryPercent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refused);
        c.Setup();
        // Cleared after the setup, so what remains is the message of the click alone.
        Messages.clear();
        auto* button = qobject_cast<QPushButton*>(form->Component(c.Button));
        ASSERT_TRUE(button);
        button->click();
        EXPECT_EQ(Messages, std::vector<std::string>{c.Refused});
        // A refused click must not leave the button off as a running request does, or the user
        // could not try again.
        EXPECT_TRUE(button->isEnabled());
        if (c.ResetEdit) {
            EXPECT_EQ(form->TextOf(c.ResetEdit), "0.00");
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(Sent().empty());
}

// The nine figures of the answer; an unlevered beta the broker left out
// gets the hint of the D/E choice, no rows leave the dashes.
TEST_F(CalculatorForms, TheBetaCompanyResultAndItsHint) {
    // The answer function reads this by reference while requests run, so it is changed only
    // between them.
    bool rows = true;
    Answer = [&](const std::string& ACommand) -> std::string {
        if (!ACommand.starts_with("matrix2") || !rows)
            return {};
        std::vector<pelmo::Column> columns;
        std::vector<std::string> row;
        // Position 1 is the code and position 4 the missing figure: the full-width dash stands for
        // the unlevered beta, the grid's third row.
        for (const char* cell : {"", "600000.SH", "1.1", "1.05", "－", "0.9", "0.01", "0.5", "0.2", "0.1", "12"}) {
            columns.push_back({"T", pelmo::String});
            row.push_back(platform::text::utf8ToCp936(cell));
        }
        return pelmo::encodeReport(3, columns, {row});
    };
    auto form = Open<ui::TfrmBetaCalculator>();
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    auto* load = qobject_cast<QPushButton*>(form->Component("btnLoadData"));
    auto* grid = form->Grid("grdResult");
    struct Case {
        bool Rows;
        int Regular;
        const char* First;
        const char* Hint;
    };
    // The hint needs both a missing figure and a D/E choice: 1 names the book value and 2 the
    // market value. With choice 0, or without any row, it stays empty.
    const Case cases[] = {
        {true, 1, "1.1", "最新报告期有数据为空，无法计算按账面价值比剔除财务杠杆的Beta值"},
        {true, 2, "1.1", "最新报告期有数据为空，无法计算按市场价值比剔除财务杠杆的Beta值"},
        {true, 0, "1.1", ""},
        {false, 1, "-", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Regular);
        rows = c.Rows;
        form->Combo("cbbIndCBRegular")->setCurrentIndex(c.Regular);
        // A marker that the script has to overwrite. The expected hint can be empty, so an empty
        // label would not show by itself that the answer was handled.
        form->Label("lbCompanyHint")->setText("before");
        const std::size_t before = Sent().size();
        QTest::mouseClick(load, Qt::LeftButton);
        ASSERT_TRUE(Until([&] { return Sent().size() == before + 2 && load->isEnabled(); }));
        ASSERT_TRUE(Until([&] { return form->TextOf("lbCompanyHint") != "before"; }));
        EXPECT_EQ(form->TextOf("lbCompanyHint"), c.Hint);
        ASSERT_EQ(grid->VisibleNodeCount(), 9);
        EXPECT_EQ(grid->Cell2Str(1, 0), c.First);
        // The broker's dash is the full-width one and the grid's own placeholder is "-", which
        // tells a missing figure from a missing answer.
        EXPECT_EQ(grid->Cell2Str(1, 2), c.Rows ? "－" : "-");
        EXPECT_EQ(grid->Cell2Str(1, 8), c.Rows ? "12" : "-");
        EXPECT_EQ(grid->Cell2Str(0, 5), "R-Square");
    }
}

// The layout's script sets the last twelve months up to yesterday on both
// pages and asks for the user's own D/E percentage only when it is chosen.
TEST_F(CalculatorForms, TheBetaLayoutsScriptSetsTheRangeAndSwitchesTheOwnPercentage) {
    auto form = Open<ui::TfrmBetaCalculator>();
    // The script's Date is the servers' day (UTC+8), not the machine's.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    // Qt moves a day that does not exist to the end of its month: twelve months before 29 February
    // is 28 February. The expected date is built the same way.
    for (const auto& [name, date] : {std::pair{"dtpIndustryF", today.addMonths(-12)},
                                     {"dtpF", today.addMonths(-12)},
                                     {"dtpIndustryE", today.addDays(-1)},
                                     {"dtpE", today.addDays(-1)}}) {
        auto* edit = qobject_cast<QDateEdit*>(form->Component(name));
        ASSERT_TRUE(edit) << name;
        EXPECT_EQ(edit->date(), date) << name;
    }
    for (const auto& [combo, edit, label] : {std::tuple{"cbbIndCBRegular", "edtInsPercent", "lblIndPercent"},
                                             {"cbbIndCBIndustryRegular", "edtInsIndustryPercent", "lbPercent"}}) {
        SCOPED_TRACE(combo);
        ASSERT_TRUE(form->Combo(combo) && form->Edit(edit) && form->Label(label));
        // isHidden tells the edit's own state. isVisible would also be false while the page around
        // it is not shown, as with the sector page here.
        EXPECT_TRUE(form->Edit(edit)->isHidden());
        form->Combo(combo)->setCurrentIndex(3);
        EXPECT_FALSE(form->Edit(edit)->isHidden());
        EXPECT_FALSE(form->Label(label)->isHidden());
        form->Edit(edit)->setText("35");
        // Any other choice hides the edit and throws the typed 35 away; showing it again starts
        // from 0.00.
        form->Combo(combo)->setCurrentIndex(3 - 1);
        EXPECT_TRUE(form->Edit(edit)->isHidden());
        EXPECT_TRUE(form->Label(label)->isHidden());
        EXPECT_EQ(form->TextOf(edit), "0.00");
    }
    // The chart's axes are titled by the returns they show.
    auto* chart = dynamic_cast<tzmchart::TZMChart*>(form->Component("chtResult"));
    ASSERT_TRUE(chart);
    // The vertical axis belongs to the stock and the bottom one to the index, as with the points
    // of the company test.
    EXPECT_EQ(chart->AllImg().AllAx.AxisData[0][0].UnitStr, "股票收益率(%)");
    EXPECT_EQ(chart->GB().AxBottom().Title, "标的指数收益率(%)");
    EXPECT_FALSE(chart->AllSe().LegendVisible);
    EXPECT_EQ(LogText().find("Error"), std::string::npos) << LogText();
}

TEST_F(CalculatorForms, TheBetaCompanyExportGoesInDateOrderWithItsChart) {
    // The broker's process rows, the later date first.
    Answer = [](const std::string& ACommand) -> std::string {
        // The figures' request gets no rows; the export tested here depends on the process rows
        // alone.
        if (!ACommand.starts_with("report name=Misc.BetaCalculatorChart"))
            return {};
        const std::vector<pelmo::Column> columns = {
            {"A", pelmo::String}, {"D", pelmo::String}, {"S", pelmo::Double}, {"I", pelmo::Double}};
        return pelmo::encodeReport(3, columns,
                                   {{"", "2025-02-28", pelmo::raw<double>(0.02), pelmo::raw<double>(0.01)},
                                    {"", "2025-01-31", pelmo::raw<double>(0.012345), pelmo::raw<double>(-0.005)},
                                    {"", "2025-03-31", pelmo::raw<double>(-0.03), pelmo::raw<double>(-0.02)}});
    };
    testkit::TempDir dir;
    auto form = Open<ui::TfrmBetaCalculator>();
    // The result grids are as wide as the layout's columns.
    for (const auto& [name, widths] :
         {std::pair<const char*, std::pair<int, int>>{"grdResult", {130, 96}}, {"grdIndutryResult", {150, 76}}}) {
        SCOPED_TRACE(name);
        auto* grid = form->Grid(name);
        ASSERT_TRUE(grid);
        EXPECT_EQ(std::pair(grid->ColWidth(0), grid->ColWidth(1)), widths);
    }
    std::vector<std::string> opened;
    // Folder and opening are replaced, so no dialog appears and the path of the written file is
    // kept for reading it back.
    form->ExportFolder = [&] { return dir.path().string(); };
    form->OpenFile = [&](const std::string& AFile) { opened.push_back(AFile); };
    // Without data the export must stop at the message and write nothing; opened has one entry
    // after the second try.
    form->btnExportExcelClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"请先提取数据!"});
    form->Manager().PickFromSmartInput = [](int, int, char32_t) { return std::string("600000.SH"); };
    QTest::keyClick(form->Edit("EdtCode"), Qt::Key_6);
    QTest::mouseClick(qobject_cast<QPushButton*>(form->Component("btnLoadData")), Qt::LeftButton);
    // The grid c5 holds the process rows that are exported, so the test waits for all three of
    // them.
    ASSERT_TRUE(Until([&] { return form->Grid("c5")->VisibleNodeCount() == 3; }));
    form->btnExportExcelClick();
    ASSERT_EQ(opened.size(), 1u) << (Messages.empty() ? "" : Messages.back());
    const TWorkbookReadBack book(opened[0]);
    // Sheet 2 from row 3 (index 2): the dates ascending, the returns as
    // percentages with two decimals.
    const auto cell = [&](int ARow, int ACol) {
        // Position 1 is the second sheet. A missing cell becomes "(none)", so that a failure shows
        // it in the comparison instead of ending in an exception.
        const auto it = book.Cells.find({1, ARow, ACol});
        return it == book.Cells.end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(cell(1, 0), "日期");
    EXPECT_EQ(cell(1, 1), "浦发银行");
    // The broker sent February, January, March; the sheet must be in calendar order.
    EXPECT_EQ((std::vector<std::string>{cell(2, 0), cell(3, 0), cell(4, 0)}),
              (std::vector<std::string>{"2025-01-31", "2025-02-28", "2025-03-31"}));
    // These cells are numbers, so they are read back without trailing zeros: -0.005 becomes -0.5
    // and -0.03 becomes -3.
    EXPECT_EQ((std::vector<std::string>{cell(2, 1), cell(2, 2), cell(4, 1)}),
              (std::vector<std::string>{"1.23", "-0.5", "-3"}));
    // Its chart: an XY scatter of =Sheet2!R3C2:R5C2 over =Sheet2!R3C3:R5C3,
    // with the trend line of the form's one series.
    ASSERT_EQ(book.ChartRecords(1, 0x101B).size(), 1u);
    const auto links = book.ChartRecords(1, 0x1051);
    ASSERT_GE(links.size(), 3u);
    // The length is given because the expected bytes contain zeros, at the first of which a plain
    // C string would end.
    EXPECT_EQ(links[1].Data.substr(8), std::string("\x3B\x01\x00\x02\x00\x04\x00\x01\x00\x01\x00", 11));
    EXPECT_EQ(links[2].Data.substr(8), std::string("\x3B\x01\x00\x02\x00\x04\x00\x02\x00\x02\x00", 11));
    EXPECT_EQ(book.ChartRecords(1, 0x104B).size(), 1u);
    // The chart belongs to the second sheet; the first must have none.
    EXPECT_TRUE(book.Charts.find(0) == book.Charts.end());
}

// The weighted values of the sector's first row: raw and adjusted beta, the
// unlevered two with a D/E choice only, and the securities left out.
TEST_F(CalculatorForms, TheIndustryBetaTellsTheSecuritiesLeftOut) {
    // Both are read by the answer function and set anew before each click.
    std::string averages;
    bool rows = true;
    Answer = [&](const std::string& ACommand) -> std::string {
        if (!ACommand.starts_with("report name=Misc.IndustryBetaCalculator") || !rows)
            return {};
        std::vector<pelmo::Column> columns;
        std::vector<std::string> row;
        // Sixteen filler columns put the weighted values at position 16 as one text.
        for (int c = 0; c < 16; ++c) {
            columns.push_back({"C", pelmo::String});
            row.push_back("x");
        }
        columns.push_back({"AVG", pelmo::String});
        row.push_back(averages);
        return pelmo::encodeReport(3, columns, {row});
    };
    auto form = Open<ui::TfrmBetaCalculator>();
    // Switches to the sector page, whose edits, dates and button are apart from the company's.
    form->btnIndustryClick();
    EXPECT_EQ(form->CurrentBetaType(), ui::TBetaType::tIndustry);
    form->Edit("edtIndustryCode")->setText("银行");
    // The count follows from the typed sector at once, without a request: the cache's 银行 has one
    // member.
    EXPECT_EQ(form->TextOf("LabelTotalSectors"), "证券数量: 1个");
    form->Combo("cbbIndIndustryCycle")->setCurrentIndex(2);
    form->Combo("cbbIndCalcIndustryType")->setCurrentIndex(1);
    // Sent as the index itself, avgType 2, like the D/E choice; period and method above are sent
    // as index plus one.
    form->Combo("cbWeight")->setCurrentIndex(2);
    qobject_cast<QDateEdit*>(form->Component("dtpF"))->setDate(QDate(2025, 1, 1));
    qobject_cast<QDateEdit*>(form->Component("dtpE"))->setDate(QDate(2025, 12, 31));
    auto* load = qobject_cast<QPushButton*>(form->Component("btnIndustryLoadData"));
    auto* grid = form->Grid("grdIndutryResult");
    struct Case {
        const char* Averages;
        int Regular;
        const char* Percent;
        std::array<const char*, 4> Values;
        const char* Hint;
    };
    // The text holds four betas and then the number of securities left out, split at commas or
    // blanks. Values get four decimals, so 1.23456 shows as 1.2346 and "x" as 0.0000. Choice 0
    // leaves the unlevered two as dashes. A count of 0, or one that is no whole number such as
    // 2.5, gives no hint.
    const Case cases[] = {
        {"1.05,1.03,0.88,0.92,3", 1, "", {"1.0500", "1.0300", "0.8800", "0.9200"}, "3"},
        {"1.23456, 0.9,0.8 0.7,3", 0, "", {"1.2346", "0.9000", "-", "-"}, "3"},
        {"x,1,2,3,0", 3, "12.5", {"0.0000", "1.0000", "2.0000", "3.0000"}, ""},
        {"1,1,1,1,2.5", 2, "", {"1.0000", "1.0000", "1.0000", "1.0000"}, ""},
        {"", 1, "", {"-", "-", "-", "-"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Averages);
        averages = c.Averages;
        form->Combo("cbbIndCBIndustryRegular")->setCurrentIndex(c.Regular);
        if (*c.Percent)
            form->Edit("edtInsIndustryPercent")->setText(c.Percent);
        form->Label("lbHint")->setText("before");
        const std::size_t before = Sent().size();
        QTest::mouseClick(load, Qt::LeftButton);
        // The old hint goes with the click, before the answer arrives, so it cannot stand beside
        // new figures.
        EXPECT_EQ(form->TextOf("lbHint"), "");
        ASSERT_TRUE(Until([&] { return Sent().size() == before + 1 && load->isEnabled(); }));
        // The first row names the weighting and the other four hold the betas, hence i + 1 below.
        ASSERT_EQ(grid->VisibleNodeCount(), 5);
        EXPECT_EQ(grid->Cell2Str(1, 0), "按总市值加权");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grid->Cell2Str(1, i + 1), c.Values[std::size_t(i)]) << i;
        EXPECT_EQ(form->TextOf("lbHint"),
                  *c.Hint ? std::string(c.Hint) + "个成分股由于不符合时间范围的设定未参与计算" : std::string());
    }
    // This page sends one command per click, so index 2 is the third case, with the own percentage
    // of 12.5.
    EXPECT_EQ(Sent()[2],
              "report name=Misc.IndustryBetaCalculator sector=[银行] indexCode=[000001.SH] startDate=[20250101] "
              "endDate=[20251231] period=[3] calcType=[2] unleveragedType=[3] avgType=[2] customValue=[12.5]");
    // With another D/E choice the percentage is sent as 0.00.
    EXPECT_NE(Sent()[0].find("unleveragedType=[1] avgType=[2] customValue=[0.00]"), std::string::npos) << Sent()[0];

    // An answer without rows: the weighting alone, the button back.
    rows = false;
    const std::size_t before = Sent().size();
    QTest::mouseClick(load, Qt::LeftButton);
    ASSERT_TRUE(Until([&] { return Sent().size() == before + 1 && load->isEnabled(); }));
    ASSERT_EQ(grid->VisibleNodeCount(), 5);
    EXPECT_EQ(grid->Cell2Str(1, 0), "按总市值加权");
    // The last case had left dashes as well, but from an empty text; here there is no row to read
    // at all, and the script must get through without an error in the log.
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(grid->Cell2Str(1, i), "-") << i;
    EXPECT_EQ(form->TextOf("lbHint"), "");
    EXPECT_EQ(LogText().find("Error"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace reportcentre::calc::tests
