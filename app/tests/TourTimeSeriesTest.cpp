// The walk of a role "S7" user through the time-series page.
#include "app/tests/TourKit.h"

namespace apptest::tour {

// A user of role "S7", whose menus and commands hold the time-series page.
class TourS7 : public Tour {
protected:
    TourS7() { role = "S7"; }
};

// A view of a class inside the time-series page holding an item of that text.
const ScreenEntry* TimeSeriesView(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
            if (AScreen.entries()[p].cls.ends_with("TfrmTimeSeriesAddinMainForm")) {
                if (AText.empty() || ItemBelow(AScreen, *w, AText))
                    return w;
                break;
            }
    return nullptr;
}

void Tour::TimeSeriesSteps() {
    // The start page up and active first: a key typed while the program
    // still starts may be lost before the smart input opens.
    Step(
        "timeseries-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("cwzb", "财务纵比");
    Screen s = Step("timeseries-page", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "利润表");
        return tree && tree->rect.width() > 0;
    });
    // Role "S7" starts further monitor windows only within its rights: the
    // stand-in user, who has none, is told nothing.
    EXPECT_FALSE(s.shows("您无权限打开更多窗口")) << s.raw();
    // A folder opens on a double click; a leaf's double click adds its row.
    const ScreenEntry* folder = ItemBelow(s, *TimeSeriesView(s, "QTreeWidget", "利润表"), "利润表");
    ASSERT_TRUE(folder) << s.raw();
    display->DoubleClick(folder->rect.centreX(), folder->rect.centreY());
    s = Step("timeseries-leaves", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入");
        const ScreenEntry* leaf = tree ? ItemBelow(s, *tree, "净利润") : nullptr;
        return leaf && leaf->rect.width() > 0;
    });
    for (const std::string leaf : {"营业收入", "净利润"}) {
        const ScreenEntry* view = TimeSeriesView(s, "QTreeWidget", leaf);
        const ScreenEntry* item = view ? ItemBelow(s, *view, leaf) : nullptr;
        ASSERT_TRUE(item) << s.raw();
        display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
    }
    // The code edit opens the smart input with the first digit; its pick
    // joins the stock list.
    PickCodeThroughTheEdit([](const Screen& AScreen) { return TimeSeriesView(AScreen, "QLineEdit", ""); }, s,
                           "timeseries-smart-input");
    s = Step("timeseries-stock", [](const Screen& s) {
        const ScreenEntry* list = TimeSeriesView(s, "QListWidget", "");
        if (!list)
            return false;
        const std::vector<std::string> rows = s.items(*list);
        return rows.size() == 1 && rows[0].rfind("600000.SH[", 0) == 0;
    });
    // "提取数据": the stand-in's figures in the grid.
    const ScreenEntry* extract = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QToolButton"))
        if (b->text == "提取数据")
            extract = b;
    ASSERT_TRUE(extract) << s.raw();
    display->Click(extract->rect.centreX(), extract->rect.centreY());
    s = Step("timeseries-data", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        if (!grid)
            return false;
        const std::vector<std::string> texts = s.texts(*grid);
        const auto has = [&texts](const std::string& APrefix) {
            return std::any_of(texts.begin(), texts.end(),
                               [&](const std::string& t) { return t.rfind(APrefix, 0) == 0; });
        };
        // Names, the latest annual report's band and a figure with decimals.
        return has("营业收入") && has("净利润") && std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
                   return t.size() > 3 && std::isdigit(static_cast<unsigned char>(t[0])) &&
                          t.find('.') != std::string::npos;
               });
    });
    // The graph tab: the chart of the first row and the check tree of rows.
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "图形");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* graphTab = ItemBelow(s, *tabs, "图形");
    display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    Step("timeseries-graph", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入(元)");
        return tree && ItemBelow(s, *tree, "净利润(元)") && tree->rect.width() > 0;
    });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-page.png");
}

void Tour::TimeSeriesSearchSteps() {
    // Back on the data page, the help glyph of 营业收入 opens its note.
    Screen s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QTabBar", "数据") != nullptr; });
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    s = Step("timeseries-help-glyph", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        return grid && grid->rect.width() > 0 && s.textCell("?", grid);
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
    ASSERT_TRUE(grid) << s.raw();
    const ScreenEntry* glyph = s.textCell("?", grid);
    ASSERT_TRUE(glyph) << s.raw();
    display->Click(glyph->rect.centreX(), glyph->rect.centreY());
    Step("timeseries-help-note", [](const Screen& s) {
        const ScreenEntry* help = s.window("TfrmTimeSeriesIndictorHelp");
        return help && help->title == "说明" && s.shows("营业收入：企业在日常经营活动中形成的经济利益总流入");
    });
    display->Key(keys::Escape);
    rig.WaitForScreen([](const Screen& s) { return !s.window("TfrmTimeSeriesIndictorHelp"); });

    // The search by words: both hits of 资产 among the indicators and the folder.
    s = rig.WaitForScreen([](const Screen& s) { return Button(s, "搜索指标") != nullptr; });
    const ScreenEntry* searchButton = Button(s, "搜索指标");
    ASSERT_TRUE(searchButton) << s.raw();
    display->Click(searchButton->rect.centreX(), searchButton->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesSearch");
        return w && w->has("active");
    });
    display->Type("资产");
    display->Key(keys::Return);
    s = Step("timeseries-search", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesSearch");
        return w && ItemBelow(s, *w, "资产负债表") && ItemBelow(s, *w, "总资产") && ItemBelow(s, *w, "资产负债率(%)") &&
               Button(s, "开始查找");
    });
    const ScreenEntry* window = s.window("TfrmTimeSeriesSearch");
    ASSERT_TRUE(window) << s.raw();
    const ScreenEntry* hit = ItemBelow(s, *window, "总资产");
    ASSERT_TRUE(hit) << s.raw();
    // A double click shows the hit in the page's tree.
    display->DoubleClick(hit->rect.centreX(), hit->rect.centreY());
    s = Step("timeseries-search-located", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "总资产");
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "总资产") : nullptr;
        return item && item->has("current") && item->rect.width() > 0;
    });
    // The popup adds it to the template as a row.
    window = s.window("TfrmTimeSeriesSearch");
    hit = window ? ItemBelow(s, *window, "总资产") : nullptr;
    ASSERT_TRUE(hit) << s.raw();
    display->Click(hit->rect.centreX(), hit->rect.centreY(), 3);
    Step("timeseries-search-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "添加到模板");
    });
    display->Key(keys::Down);
    display->Key(keys::Return);
    rig.WaitForScreen([](const Screen& s) { return !s.window("QMenu"); });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-search.png");
    display->Key(keys::Escape);
    Step("timeseries-search-added", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        return !s.window("TfrmTimeSeriesSearch") && grid && s.textCell("总资产(元)", grid);
    });

    // The pinyin search: M, G, S leave 每股收益; Enter picks it in the tree.
    s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QLabel", "") != nullptr; });
    const ScreenEntry* pinyin = nullptr;
    for (const ScreenEntry* w : s.all("widget", "QLabel"))
        if (w->text.find("按拼音查找指标") != std::string::npos && w->rect.width() > 0)
            pinyin = w;
    ASSERT_TRUE(pinyin) << s.raw();
    display->Click(pinyin->rect.centreX(), pinyin->rect.centreY());
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesPYSearch");
        return w && w->has("active") && ItemBelow(s, *w, "<请输入指标拼音首字母>");
    });
    display->Type("mgs");
    Step("timeseries-pinyin", [](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesPYSearch");
        const ScreenEntry* list = w ? s.first("widget", "QListWidget") : nullptr;
        return w && list && ItemBelow(s, *w, "每股收益") && !ItemBelow(s, *w, "营业收入") && s.shows("MGS");
    });
    display->Key(keys::Return);
    Step("timeseries-pinyin-picked", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "每股收益");
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, "每股收益") : nullptr;
        return !s.window("TfrmTimeSeriesPYSearch") && item && item->has("current");
    });
}

// A widget of a class inside the time-series page with that text.
const ScreenEntry* TimeSeriesWidget(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (w->text == AText)
            for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
                if (AScreen.entries()[p].cls.ends_with("TfrmTimeSeriesAddinMainForm"))
                    return w;
    return nullptr;
}

void Tour::TimeSeriesPanelAndTemplateSteps() {
    // The graph page's tool bar: its schema button switches the comparison
    // (one security's query starts as the security comparison).
    const auto schemaButton = [](const Screen& s) {
        const ScreenEntry* b = TimeSeriesWidget(s, "QToolButton", "股票对比图");
        return b ? b : TimeSeriesWidget(s, "QToolButton", "指标对比图");
    };
    // The searches leave the data page in front: the graph page's tab.
    Screen s = rig.WaitForScreen([](const Screen& s) { return TimeSeriesView(s, "QTabBar", "图形") != nullptr; });
    const ScreenEntry* pages = TimeSeriesView(s, "QTabBar", "图形");
    ASSERT_TRUE(pages) << s.raw();
    const ScreenEntry* graphTab = ItemBelow(s, *pages, "图形");
    if (!graphTab->has("current"))
        display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    s = Step("timeseries-graph-bar", [&](const Screen& s) { return schemaButton(s) != nullptr; });
    const ScreenEntry* schema = schemaButton(s);
    ASSERT_TRUE(schema) << s.raw();
    const std::string other = schema->text == "股票对比图" ? "指标对比图" : "股票对比图";
    display->Click(schema->rect.centreX(), schema->rect.centreY());
    s = Step("timeseries-schema",
             [&](const Screen& s) { return TimeSeriesWidget(s, "QToolButton", other) != nullptr; });

    // The analysis options open while the pointer rests on their button;
    // year-on-year growth, written when the panel has closed, adds a row
    // behind each indicator.
    const ScreenEntry* options = TimeSeriesWidget(s, "QToolButton", "纵比分析");
    ASSERT_TRUE(options) << s.raw();
    const int awayX = options->rect.centreX(), awayY = options->rect.centreY() + 520;
    display->Move(options->rect.centreX(), options->rect.centreY());
    s = Step("timeseries-options", [](const Screen& s) { return TimeSeriesWidget(s, "QCheckBox", "求和") != nullptr; });
    const ScreenEntry* growth = nullptr;  // the top one of the three: year on year
    for (const ScreenEntry* w : s.all("widget", "QCheckBox"))
        if (w->text == "增长" && (!growth || w->rect.top < growth->rect.top))
            growth = w;
    ASSERT_TRUE(growth) << s.raw();
    display->Click(growth->rect.centreX(), growth->rect.centreY());
    display->Move(awayX, awayY);
    s = Step("timeseries-growth-rows", [](const Screen& s) {
        const ScreenEntry* tree = TimeSeriesView(s, "QTreeWidget", "营业收入(元)");
        if (!tree || TimeSeriesWidget(s, "QCheckBox", "求和"))
            return false;
        const std::vector<std::string> rows = s.items(*tree);
        return std::count_if(rows.begin(), rows.end(),
                             [](const std::string& r) { return r.find("同比增长") != std::string::npos; }) >= 2;
    });

    // The report periods: the half-year reports join the annual ones, and
    // the next query brings them.
    const ScreenEntry* periods = TimeSeriesWidget(s, "QToolButton", "选择报告期");
    ASSERT_TRUE(periods) << s.raw();
    display->Move(periods->rect.centreX(), periods->rect.centreY());
    s = Step("timeseries-periods", [](const Screen& s) { return TimeSeriesWidget(s, "QCheckBox", "0630") != nullptr; });
    const ScreenEntry* half = TimeSeriesWidget(s, "QCheckBox", "0630");
    display->Click(half->rect.centreX(), half->rect.centreY());
    display->Move(awayX, awayY);
    rig.WaitForScreen([](const Screen& s) { return !TimeSeriesWidget(s, "QCheckBox", "0630"); });
    s = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
    const ScreenEntry* extract = TimeSeriesWidget(s, "QToolButton", "提取数据");
    ASSERT_TRUE(extract) << s.raw();
    display->Click(extract->rect.centreX(), extract->rect.centreY());
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    s = Step("timeseries-half-years", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        if (!grid)
            return false;
        const std::vector<std::string> texts = s.texts(*grid);
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("0630") != std::string::npos; });
    });
    // With the half years the periods outrun the grid: End scrolls to its
    // last column, other periods show and Right goes no further; Home
    // brings the first periods back.
    const auto gridTexts = [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        return grid ? s.texts(*grid) : std::vector<std::string>{};
    };
    const std::vector<std::string> first = gridTexts(s);
    {
        const ScreenEntry* grid = WidgetIn(s, "TZrTimeSeriesGridView", "TfrmTimeSeriesAddinMainForm");
        ASSERT_TRUE(grid) << s.raw();
        display->Click(grid->rect.left + grid->rect.width() / 2, grid->rect.top + grid->rect.height() / 2);
    }
    display->Key(keys::End);
    s = Step("timeseries-last-column", [&](const Screen& s) {
        const std::vector<std::string> now = gridTexts(s);
        return !now.empty() && now != first;
    });
    const std::vector<std::string> last = gridTexts(s);
    display->Key(keys::Right);
    s = rig.WaitForScreen([](const Screen&) { return true; }, 2s);
    EXPECT_EQ(gridTexts(s), last) << s.raw();
    display->Key(keys::Home);
    s = Step("timeseries-first-columns", [&](const Screen& s) { return gridTexts(s) == first; });

    // My templates: the query saved under its proposed name is listed.
    const ScreenEntry* leftTabs = TimeSeriesView(s, "QTabBar", "我的模板");
    ASSERT_TRUE(leftTabs) << s.raw();
    const ScreenEntry* mineTab = ItemBelow(s, *leftTabs, "我的模板");
    display->Click(mineTab->rect.centreX(), mineTab->rect.centreY());
    const ScreenEntry* save = TimeSeriesWidget(s, "QToolButton", "保存模板");
    ASSERT_TRUE(save) << s.raw();
    display->Click(save->rect.centreX(), save->rect.centreY());
    Step("timeseries-save-template", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("QFileDialog");
        return dialog && dialog->has("active");
    });
    display->Key(keys::Return);
    Step("timeseries-my-template", [](const Screen& s) {
        if (s.window("QFileDialog"))
            return false;
        for (const ScreenEntry* list : s.all("widget", "QListWidget")) {
            const std::vector<std::string> rows = s.items(*list);
            if (rows.size() == 1 && rows[0].rfind("600000", 0) != 0 && TimeSeriesView(s, "QListWidget", rows[0]))
                return true;
        }
        return false;
    });
    display->Screenshot(testkit::binDir().parent_path() / "timeseries-templates.png");
}

void Tour::ExportTheTimeSeries() {
    Screen s = Step("timeseries-export-tab", [](const Screen& s) { return TimeSeriesView(s, "QTabBar", "数据"); });
    const ScreenEntry* tabs = TimeSeriesView(s, "QTabBar", "数据");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* dataTab = ItemBelow(s, *tabs, "数据");
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    const auto exportButton = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == "数据导出" && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("timeseries-export-button", [&exportButton](const Screen& s) { return exportButton(s) != nullptr; });
    display->Click(exportButton(s)->rect.centreX(), exportButton(s)->rect.centreY());
    // A widget of that class inside the dialog whose text passes.
    const auto inDialog = [](const Screen& s, const char* AClass,
                             const std::function<bool(const std::string&)>& AText) -> const ScreenEntry* {
        const ScreenEntry* w = s.window("TfrmTimeSeriesExportDlg");
        if (!w)
            return nullptr;
        for (const ScreenEntry* e : s.all("widget", AClass))
            if (AText(e->text) && e->rect.width() > 0)
                for (int p = e->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return e;
        return nullptr;
    };
    const auto fileEdit = [&inDialog](const Screen& s) {
        return inDialog(s, "QLineEdit", [](const std::string& t) { return t.ends_with(".xls"); });
    };
    // The dialog proposes a workbook of the query in the user's folder. Its
    // places are read once the window manager has shown and activated it: a
    // window not yet shown may still be laid out and moved.
    s = Step("timeseries-export-dialog", [&fileEdit](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmTimeSeriesExportDlg");
        return w && w->has("exposed") && w->has("active") && fileEdit(s) != nullptr;
    });
    ASSERT_TRUE(fileEdit(s)) << s.raw();
    const std::filesystem::path file = fileEdit(s)->text;
    std::filesystem::remove(file);
    const ScreenEntry* ok = inDialog(s, "QPushButton", [](const std::string& t) { return t == "确定(&O)"; });
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    Step("timeseries-export-written", [&file](const Screen& s) {
        std::error_code error;
        return !s.window("TfrmTimeSeriesExportDlg") && std::filesystem::file_size(file, error) > 512;
    });
    const std::string check = "/usr/bin/python3 " +
                              (testkit::sourceDir() / "timeseries" / "tests" / "export_check.py").string() +
                              " --tour " + file.string();
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST_F(TourS7, AnAnalystComparesCompanyFigures) {
    TimeSeriesSteps();
    TimeSeriesSearchSteps();
    TimeSeriesPanelAndTemplateSteps();
    if (!HasFatalFailure())
        ExportTheTimeSeries();
}

}  // namespace apptest::tour
