// The walk through the deep-information pages: F9 on a share shows its
// kind's subject tree and the default subject's figures from the stand-in
// data service; another subject, F10 beside it, and a Hong Kong share.
#include <fstream>

#include "app/tests/TourKit.h"

namespace apptest::tour {

// The browser view of a document of that title (TourQuotesTest.cpp).
const ScreenEntry* Document(const Screen& AScreen, const std::string& ATitle);

namespace {

const ScreenEntry* DeepInfoTree(const Screen& AScreen) { return WidgetIn(AScreen, "QTreeWidget", "TfrmF9SecInfo"); }

// The texts the page's grids paint.
std::vector<std::string> DeepInfoGridTexts(const Screen& AScreen) {
    std::vector<std::string> out;
    for (const ScreenEntry* g : AScreen.all("widget", "TZrF9DataGridView")) {
        const std::vector<std::string> texts = AScreen.texts(*g);
        out.insert(out.end(), texts.begin(), texts.end());
    }
    return out;
}

bool Holds(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

// A figure of a grid: digits with a thousands separator and two decimals.
bool HoldsFigure(const std::vector<std::string>& ATexts) {
    return std::any_of(ATexts.begin(), ATexts.end(), [](const std::string& t) {
        return t.size() > 4 && t.find(',') != std::string::npos && t[t.size() - 3] == '.';
    });
}

// The page's tool button of that caption.
const ScreenEntry* ToolButton(const Screen& AScreen, const std::string& AText) {
    const ScreenEntry* found = nullptr;
    for (const ScreenEntry* b : AScreen.all("widget", "QToolButton"))
        if (b->text == AText)
            found = b;
    return found;
}

std::vector<std::string> JournalLines(const std::filesystem::path& AFile) {
    std::vector<std::string> lines;
    std::ifstream in(AFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(Tour, AUserReadsTheDeepInformationOfAShare) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const auto journal = rig.UserFolder() / "standin" / "f9-requests.txt";
    Command("600000", "浦发银行");
    Step("deepinfo-share", [](const Screen& s) { return s.object("TGPMinute") && s.shows("浦发银行"); });
    display->Key(keys::F(9));
    s = Step("deepinfo-f9", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        if (!tree)
            return false;
        const std::vector<std::string> items = s.items(*tree);
        return Holds(items, "公司资料") && Holds(items, "财务报表") && ItemBelow(s, *tree, "公司概况") &&
               Holds(DeepInfoGridTexts(s), "浦发银行");
    });
    ASSERT_TRUE(DeepInfoTree(s)) << s.raw();
    EXPECT_TRUE(s.shows("600000[浦发银行]"));
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = JournalLines(journal);
            return !lines.empty() && lines.back() == "stock/profile 600000.SH";
        },
        10s));
    // The tree's header grey, the chosen subject's pale green and the grid.
    const auto picture = testkit::binDir().parent_path() / "deepinfo-f9.png";
    display->Screenshot(picture);
    const QImage image(QString::fromStdString(picture.string()));
    const ScreenEntry* tree = DeepInfoTree(s);
    const ScreenEntry* header = nullptr;
    for (const ScreenEntry& e : s.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == "F9TreeHeader")
            header = &e;
    ASSERT_TRUE(header) << s.raw();
    EXPECT_GT(ColourShare(image, header->rect, 0xC9C9C9), 0.3);
    EXPECT_GT(ColourShare(image, tree->rect, 0xCCDCC8), 0.005);

    // Another subject: the income statement, its figures.
    const ScreenEntry* income = ItemBelow(s, *tree, "利润表");
    ASSERT_TRUE(income) << s.raw();
    display->Click(income->rect.centreX(), income->rect.centreY());
    s = Step("deepinfo-income", [](const Screen& s) {
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return HoldsFigure(texts) && std::any_of(texts.begin(), texts.end(),
                                                 [](const std::string& t) { return t.rfind("营业收入", 0) == 0; });
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = JournalLines(journal);
            return !lines.empty() && lines.back() == "stock/income 600000.SH";
        },
        10s));

    // 导出到Excel: a workbook in the user's tmp folder, its sheet named
    // after the share and the statement.
    const auto workbooks = [&] {
        std::vector<std::filesystem::path> found;
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().extension() == ".xls" && f.path().filename().string().rfind("600000.SH", 0) == 0)
                found.push_back(f.path());
        return found;
    };
    const ScreenEntry* toExcel = ToolButton(s, "导出到Excel");
    ASSERT_TRUE(toExcel) << s.raw();
    display->Click(toExcel->rect.centreX(), toExcel->rect.centreY());
    ASSERT_TRUE(testkit::waitFor([&] { return !workbooks().empty(); }, 20s)) << "no workbook";
    const std::string stream = WorkbookStream(workbooks().front());
    EXPECT_NE(stream.find(Utf16Bytes(u"600000.SH  利润表-1")), std::string::npos);
    EXPECT_NE(stream.find(Utf16Bytes(u"营业收入")), std::string::npos);
    Step("deepinfo-exported", [](const Screen& s) { return !s.window("QMessageBox") && DeepInfoTree(s); });

    // 范围选择: the filter dialog offers the report periods of five years,
    // the annual reports ticked; confirmed, the statement shows only annual
    // reports and its caption names the periods.
    s = Step("deepinfo-exported-page", [](const Screen& s) { return DeepInfoTree(s) != nullptr; });
    const ScreenEntry* toFilter = ToolButton(s, "范围选择");
    ASSERT_TRUE(toFilter) << s.raw();
    display->Click(toFilter->rect.centreX(), toFilter->rect.centreY());
    s = Step("deepinfo-filter", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("TdlgSecConditions");
        return dialog && s.shows("自定义年度查询") && s.shows("年报");
    });
    const ScreenEntry* confirm = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text.find("确认") != std::string::npos)
            confirm = b;
    ASSERT_TRUE(confirm) << s.raw();
    display->Click(confirm->rect.centreX(), confirm->rect.centreY());
    s = Step("deepinfo-filtered", [](const Screen& s) {
        if (s.window("TdlgSecConditions") || !s.shows("年报 或 "))
            return false;
        const std::vector<std::string> texts = DeepInfoGridTexts(s);
        return HoldsFigure(texts) && std::none_of(texts.begin(), texts.end(), [](const std::string& t) {
                   return t.find("中报") != std::string::npos || t.find("季报") != std::string::npos;
               });
    });

    // F9 again keeps the page; F10 opens the information page beside it.
    display->Key(keys::F(9));
    Step("deepinfo-f9-again", [](const Screen& s) { return DeepInfoTree(s) && HoldsFigure(DeepInfoGridTexts(s)); });
    display->Key(keys::F(10));
    Step("deepinfo-f10", [](const Screen& s) {
        const ScreenEntry* page = s.window("PagrBrowserDialog");
        return page && Document(s, "600000.SH 浦发银行 个股资料");
    });
    display->Key(keys::F(4), keys::Alt);
    Step("deepinfo-f10-closed", [](const Screen& s) { return !s.window("PagrBrowserDialog"); });

    // A fund: its tree, and its fact sheet, a web subject, in the page's
    // browser view.
    const testkit::standin::Security* fund = nullptr;
    static const std::vector<testkit::standin::Security> universe = testkit::standin::makeUniverse(1);
    for (const testkit::standin::Security& sec : universe)
        if (!fund && sec.code.rfind("5000", 0) == 0 && sec.code.ends_with(".SH"))
            fund = &sec;
    ASSERT_TRUE(fund);
    Command(fund->code.substr(0, 6), fund->name);
    Step("deepinfo-fund", [&](const Screen& s) { return s.shows(fund->name); });
    display->Key(keys::F(9));
    s = Step("deepinfo-fund-tree", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "FactSheet") && ItemBelow(s, *tree, "基金概况");
    });
    const ScreenEntry* factSheet = DeepInfoTree(s) ? ItemBelow(s, *DeepInfoTree(s), "FactSheet") : nullptr;
    ASSERT_TRUE(factSheet) << s.raw();
    display->Click(factSheet->rect.centreX(), factSheet->rect.centreY());
    s = Step("deepinfo-fund-factsheet",
             [&](const Screen& s) { return DeepInfoTree(s) && Document(s, fund->name + " 基金概览"); });
    // The page painted: its heading's dark text on white.
    const ScreenEntry* sheetView = Document(s, fund->name + " 基金概览");
    ASSERT_TRUE(sheetView) << s.raw();
    const auto sheetPicture = testkit::binDir().parent_path() / "tour" / "deepinfo-factsheet-painted.png";
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(sheetPicture);
            return ColourShare(QImage(QString::fromStdString(sheetPicture.string())), sheetView->rect, 0x000000) >
                   0.001;
        },
        15s));

    // A Hong Kong share: its own tree, asked for with its code.
    Command("0005", "汇丰控股");
    Step("deepinfo-hk-share", [](const Screen& s) { return s.shows("汇丰控股"); });
    display->Key(keys::F(9));
    s = Step("deepinfo-hk", [](const Screen& s) {
        const ScreenEntry* tree = DeepInfoTree(s);
        return tree && ItemBelow(s, *tree, "综合损益表") && !DeepInfoGridTexts(s).empty();
    });
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            const std::vector<std::string> lines = JournalLines(journal);
            return !lines.empty() && lines.back().ends_with(" 0005.HK");
        },
        10s));
}

}  // namespace apptest::tour
