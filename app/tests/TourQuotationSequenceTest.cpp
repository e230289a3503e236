// The walk through the quotation-sequence export: 数据 → 行情序列 opens its
// window; a code typed into it through the smart input joins the chosen
// securities; 导出数据 asks for a file name, the size check and the
// security's rows go to the stand-in broker, and the workbook lands in the
// user's folder with the settings remembered beside it.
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
    // Alt+E: 导出数据 asks for the file.
    const ScreenEntry* window = SequenceWindow(s);
    ASSERT_TRUE(window) << s.raw();
    display->Click(window->rect.left + 300, window->rect.top + 8);
    display->Key('e', keys::Alt);
    const auto nameBox = FileDialogNameBox;
    Step("sequence-save-dialog", [&](const Screen& s) { return s.window("QFileDialog") && nameBox(s); });
    const std::string name = "quotation-walk";
    display->Type(name);
    Step("sequence-name", [&](const Screen& s) {
        const ScreenEntry* box = nameBox(s);
        return box && box->text == name;
    });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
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
        return SequenceWindow(s) && list && s.items(*list) == std::vector<std::string>{"600000.SH[浦发银行]"};
    });
}

}  // namespace apptest::tour
