// The walk through the quotation-sequence export: 数据 → 行情序列 opens its
// window; a code typed into it through the smart input joins the chosen
// securities, a letter offers securities only; 导出数据 asks for a file
// name, the size check and the security's rows go to the stand-in broker,
// and the workbook lands in the user's folder with the settings remembered
// beside it; the other three layouts export too, and the page, ended by
// Escape, 关闭 or its title's close, comes back with its settings.
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/ServerClock.h"

namespace apptest::tour {

namespace {

const ScreenEntry* SequenceWindow(const Screen& AScreen) {
    return AScreen.window("datacube::ui::TfrmQuoltVantorE2Page");
}

const ScreenEntry* Named(const Screen& AScreen, std::string_view AClass, const std::string& AName) {
    for (const ScreenEntry* e : AScreen.all("widget", AClass))
        if (e->values.count("name") && e->values.at("name") == AName)
            return e;
    return nullptr;
}

std::optional<std::filesystem::path> Found(const std::filesystem::path& AFolder, const std::string& AName) {
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(AFolder, ec))
        if (f.path().filename() == AName)
            return f.path();
    return std::nullopt;
}

// A text of a workbook: its 8-bit or its UTF-16 form.
bool Holds(const std::string& AStream, const std::string& AAscii) {
    std::u16string wide(AAscii.begin(), AAscii.end());
    return AStream.find(AAscii) != std::string::npos || AStream.find(Utf16Bytes(wide)) != std::string::npos;
}

}  // namespace

TEST_F(Tour, AUserExportsAQuotationSequence) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    // Alt+D, Q: the 数据 menu's 行情序列.
    display->Key('d', keys::Alt);
    Step("sequence-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "行情序列(Q)") && ItemBelow(s, *menu, "条件选股(S)");
    });
    display->Key('q');
    s = Step("sequence-window", [](const Screen& s) {
        const ScreenEntry* w = SequenceWindow(s);
        return w && w->has("active") && Named(s, "QLineEdit", "edCode");
    });
    // A digit in the code edit opens the smart input with it.
    PickCodeThroughTheEdit([](const Screen& AScreen) { return Named(AScreen, "QLineEdit", "edCode"); }, s,
                           "sequence-smart-input");
    s = Step("sequence-chosen", [](const Screen& s) {
        const ScreenEntry* list = Named(s, "QListWidget", "lbSelected");
        return list && s.items(*list) == std::vector<std::string>{"600000.SH[浦发银行]"} && !s.window("TfrmCommand");
    });
    // A letter in the code edit offers securities only (the futures whose
    // codes hold it): no terminal command (RUNEXCEL) that choosing would run
    // from the page.
    {
        const ScreenEntry* edit = Named(s, "QLineEdit", "edCode");
        ASSERT_TRUE(edit) << s.raw();
        display->Click(edit->rect.centreX(), edit->rect.centreY());
        rig.WaitForScreen([](const Screen& s) {
            const ScreenEntry* e = Named(s, "QLineEdit", "edCode");
            return e && e->has("focus");
        });
        display->Type("r");
        // The list's rows once the search for "R" has answered.
        const auto rows = [](const Screen& s) {
            const ScreenEntry* list = WidgetIn(s, "QListView", "TfrmCommand");
            return list ? s.items(*list) : std::vector<std::string>{};
        };
        const Screen offered = Step("sequence-letter", [&](const Screen& s) {
            const ScreenEntry* e = WidgetIn(s, "QLineEdit", "TfrmCommand");
            return e && e->text == "R" && rows(s).size() >= 2;
        });
        // Each row a security, "<code>  <name>" with a market after its code.
        for (const std::string& row : rows(offered)) {
            EXPECT_EQ(row.find("RUNEXCEL"), std::string::npos) << row;
            EXPECT_NE(row.substr(0, row.find("  ")).find('.'), std::string::npos) << row;
        }
        display->Key(keys::Escape);
        Step("sequence-letter-gone", [](const Screen& s) {
            const ScreenEntry* list = Named(s, "QListWidget", "lbSelected");
            const ScreenEntry* e = Named(s, "QLineEdit", "edCode");
            return !s.window("TfrmCommand") && SequenceWindow(s) && e && e->text.empty() && list &&
                   s.items(*list) == std::vector<std::string>{"600000.SH[浦发银行]"};
        });
    }
    // Alt+E: 导出数据 asks for the file.
    const ScreenEntry* window = SequenceWindow(rig.Probe(std::nullopt));
    if (!window)
        window = SequenceWindow(s);
    ASSERT_TRUE(window) << s.raw();
    const auto nameBox = FileDialogNameBox;
    const auto exportAs = [&](const std::string& AName, const std::string& AStep) {
        const Screen now = rig.WaitForScreen([](const Screen& s) { return SequenceWindow(s) != nullptr; });
        const ScreenEntry* w = SequenceWindow(now);
        ASSERT_TRUE(w) << now.raw();
        display->Click(w->rect.left + 300, w->rect.top + 8);
        display->Key('e', keys::Alt);
        Step(AStep + "-save-dialog", [&](const Screen& s) { return s.window("QFileDialog") && nameBox(s); });
        display->Type(AName);
        Step(AStep + "-name", [&](const Screen& s) {
            const ScreenEntry* box = nameBox(s);
            return box && box->text == AName;
        });
        display->Key(keys::Return);
        if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
            display->Key(keys::Return);
    };
    const std::string name = "quotation-walk";
    exportAs(name, "sequence");
    // The size check and the security's rows went to the broker.
    const auto journal = rig.UserFolder() / "standin" / "broker-commands.txt";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            bool size = false, rows = false;
            for (const std::string& line : FileLines(journal)) {
                size = size || line.rfind("report name=Misc.BeforeQuotationSequence zelmCodes=600000.SH ", 0) == 0;
                rows = rows || line.rfind(
                                   "report name=Misc.QuotationSequence zelmCodes=600000.SH startDate=0 "
                                   "endDate=0 frequency=0 factor=1 functions=",
                                   0) == 0;
            }
            return size && rows;
        },
        20s))
        << "broker commands: " << FileLines(journal).size();
    std::optional<std::filesystem::path> book;
    EXPECT_TRUE(testkit::waitFor([&] { return (book = Found(rig.UserFolder(), name + ".xls")).has_value(); }, 20s));
    ASSERT_TRUE(book) << rig.Probe(std::nullopt).raw();
    s = Step("sequence-done", [](const Screen& s) {
        const ScreenEntry* w = SequenceWindow(s);
        const ScreenEntry* exportButton = Named(s, "QPushButton", "btnExport");
        return w && exportButton && !exportButton->has("disabled") && !s.window("QFileDialog");
    });
    const std::string stream = WorkbookStream(*book);
    EXPECT_TRUE(Holds(stream, "600000.SH"));
    EXPECT_NE(stream.find(Utf16Bytes(u"浦发银行")), std::string::npos);
    EXPECT_NE(stream.find(Utf16Bytes(u"开盘价(元)")), std::string::npos);
    // The rows' dates: this year's or last year's days.
    const int year = testkit::serverClockOf(std::chrono::system_clock::now()).date / 10000;
    EXPECT_TRUE(Holds(stream, std::to_string(year) + "-") || Holds(stream, std::to_string(year - 1) + "-"));
    // The settings remember the folder.
    const std::optional<std::filesystem::path> config = Found(rig.UserFolder(), "ExportE2.config");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->parent_path().filename(), "Config");
    std::ifstream in(*config);
    const std::string settings((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(settings.find("<E2Path>" + book->parent_path().string() + "/</E2Path>"), std::string::npos) << settings;
    display->Screenshot(testkit::binDir().parent_path() / "quotation-export.png");

    // By the year (时间周期 年), so that a layout of a column per period
    // stays within a sheet's columns.
    {
        const Screen now = rig.WaitForScreen([](const Screen& s) { return Named(s, "QComboBox", "cbPeriod"); });
        const ScreenEntry* period = Named(now, "QComboBox", "cbPeriod");
        ASSERT_TRUE(period) << now.raw();
        display->Click(period->rect.centreX(), period->rect.centreY());
        Step("sequence-periods", [](const Screen& s) { return s.window("QComboBoxPrivateContainer") != nullptr; });
        for (int i = 0; i < 3; ++i)
            display->Key(keys::Down);
        display->Key(keys::Return);
        Step("sequence-yearly", [](const Screen& s) {
            const ScreenEntry* b = Named(s, "QComboBox", "cbPeriod");
            return !s.window("QComboBoxPrivateContainer") && b && b->text == "年";
        });
    }
    // The other three layouts, each chosen in 输出方式 and exported.
    const char* layouts[] = {"顺序输出", "多股输出(品种×时间)", "多股输出(时间×品种)"};
    for (int k = 0; k < 3; ++k) {
        const Screen now = Step("sequence-layout-" + std::to_string(k + 2) + "-before", [](const Screen& s) {
            const ScreenEntry* exportButton = Named(s, "QPushButton", "btnExport");
            return SequenceWindow(s) && exportButton && !exportButton->has("disabled") &&
                   Named(s, "QComboBox", "cbOutlook");
        });
        const ScreenEntry* box = Named(now, "QComboBox", "cbOutlook");
        ASSERT_TRUE(box) << now.raw();
        display->Click(box->rect.centreX(), box->rect.centreY());
        Step("sequence-layouts-" + std::to_string(k + 2),
             [](const Screen& s) { return s.window("QComboBoxPrivateContainer") != nullptr; });
        display->Key(keys::Down);
        display->Key(keys::Return);
        Step("sequence-layout-" + std::to_string(k + 2), [&](const Screen& s) {
            const ScreenEntry* b = Named(s, "QComboBox", "cbOutlook");
            return !s.window("QComboBoxPrivateContainer") && b && b->text == layouts[k];
        });
        const std::string file = name + "-" + std::to_string(k + 2);
        exportAs(file, "sequence-" + std::to_string(k + 2));
        std::optional<std::filesystem::path> made;
        EXPECT_TRUE(testkit::waitFor([&] { return (made = Found(rig.UserFolder(), file + ".xls")).has_value(); }, 20s))
            << layouts[k];
        if (made) {
            const std::string bytes = WorkbookStream(*made);
            EXPECT_TRUE(Holds(bytes, "600000.SH") || bytes.find(Utf16Bytes(u"浦发银行")) != std::string::npos)
                << layouts[k];
        }
    }
    Step("sequence-layouts-done", [](const Screen& s) {
        const ScreenEntry* exportButton = Named(s, "QPushButton", "btnExport");
        return SequenceWindow(s) && exportButton && !exportButton->has("disabled") && !s.window("QFileDialog");
    });
    // Escape ends the page as its close does: hidden, its settings kept.
    display->Key(keys::Escape);
    Step("sequence-escaped", [](const Screen& s) { return !SequenceWindow(s); });
    {
        const Screen shown = rig.WaitForScreen([](const Screen& s) { return s.activeWindow() != nullptr; });
        const ScreenEntry* main = shown.activeWindow();
        ASSERT_TRUE(main);
        display->Click(main->rect.centreX(), main->rect.top + 200);
    }
    Command("hqxl", "行情序列");
    Step("sequence-reopened", [](const Screen& s) {
        const ScreenEntry* box = Named(s, "QComboBox", "cbOutlook");
        return SequenceWindow(s) && box && box->text == "多股输出(时间×品种)";
    });
    // 关闭 hides the window; "hqxl" in the smart input brings it back.
    display->Key('c', keys::Alt);
    Step("sequence-closed", [](const Screen& s) { return !SequenceWindow(s); });
    // The screen is kept: the entry points into it.
    const Screen shown = rig.WaitForScreen([](const Screen& s) { return s.activeWindow() != nullptr; });
    const ScreenEntry* main = shown.activeWindow();
    ASSERT_TRUE(main);
    display->Click(main->rect.centreX(), main->rect.top + 200);
    Command("hqxl", "行情序列");
    Step("sequence-again", [](const Screen& s) {
        const ScreenEntry* list = Named(s, "QListWidget", "lbSelected");
        const ScreenEntry* box = Named(s, "QComboBox", "cbOutlook");
        const ScreenEntry* period = Named(s, "QComboBox", "cbPeriod");
        return SequenceWindow(s) && list && s.items(*list) == std::vector<std::string>{"600000.SH[浦发银行]"} && box &&
               box->text == "多股输出(时间×品种)" && period && period->text == "年";
    });
    // The title's close ends it too.
    const Screen again = rig.WaitForScreen([](const Screen& s) { return SequenceWindow(s) != nullptr; });
    const ScreenEntry* page = SequenceWindow(again);
    ASSERT_TRUE(page) << again.raw();
    display->Key(keys::F(4), keys::Alt);
    Step("sequence-title-closed", [](const Screen& s) { return !SequenceWindow(s) && s.activeWindow(); });
}

}  // namespace apptest::tour
