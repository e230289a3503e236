// The walk through the economic database.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

// The walk goes on in two programs of their own, each started afresh: the
// economic database and the report centre need nothing the quotes' walk
// leaves behind, and three shorter walks keep each well inside its time.
TEST_F(Tour, AUserWorksTheEconomicDatabase) {
    Screen s = Step(
        "start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    // The catalogue's first folder opened, as a user finds it, and back to
    // the quotes.
    Command("kovra", "经济数据库(Kovra)");
    Step("kovra-first-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && first->text == "国民经济核算" && first->has("current") && tree->has("focus");
    });
    display->Key(keys::Right);
    Step("kovra-first-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* gdp = tree ? ItemBelow(s, *tree, "国内生产总值") : nullptr;
        return gdp && gdp->rect.width() > 0;
    });
    display->Key(keys::Escape);
    Step("kovra-first-back", [](const Screen& s) {
        const ScreenEntry* quotes = s.first("widget", "TFormHQ");
        const ScreenEntry* kovra = s.first("widget", "TfrmKovraPage");
        return quotes && (!kovra || quotes > kovra);
    });
    WalkToEconomicData();
    ASSERT_FALSE(HasFatalFailure());
    WalkTheDataGrid();
    ExportTheDataGrid();
    WalkTheEconomicChart();
    WalkTheWorkFile();
    WalkTheEconomicFrame();
    WalkADerivedSeries();
    WalkPeriodToDate();
    KovraSearchAndUserData();
    WalkTheSearchHistoryAndForms();
    WalkTheCatalogueTreeBase();
    WalkThePropertyTooltip();
}

// The economic database's page again: a double click on an indicator of the
// catalogue adds it to the work file, and the page's 提取数据 loads its
// history from the stand-in data service into the table beside the tree, the
// latest observation first.
void Tour::WalkToEconomicData() {
    Command("kovra", "经济数据库(Kovra)");
    const auto labelled = [](const Screen& s, const std::string& APrefix) -> const ScreenEntry* {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind(APrefix, 0) == 0)
                return l;
        return nullptr;
    };
    Screen s = Step("kovra-again", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* gdp = tree ? ItemBelow(s, *tree, "国内生产总值") : nullptr;
        return gdp && gdp->rect.width() > 0;
    });
    const ScreenEntry* tree = KovraTree(s);
    ASSERT_TRUE(tree) << s.raw();
    const ScreenEntry* folder = ItemBelow(s, *tree, "国内生产总值");
    ASSERT_TRUE(folder) << s.raw();
    display->DoubleClick(folder->rect.centreX(), folder->rect.centreY());
    s = Step("kovra-gdp-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* leaf = tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
        return leaf && leaf->rect.width() > 0;
    });
    const ScreenEntry* leaf = ItemBelow(s, *KovraTree(s), "GDP:当季值");
    ASSERT_TRUE(leaf) << s.raw();
    // The double click adds the indicator to the work file; the page's
    // 提取数据 loads it (Ctrl+T would add it once more).
    const auto workRows = [](const Screen& s) {
        const ScreenEntry* work = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        return work ? s.items(*work) : std::vector<std::string>{};
    };
    display->DoubleClick(leaf->rect.centreX(), leaf->rect.centreY());
    // The page's tool bar button.
    const auto loadButton = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            for (int p = b->parent; b->text == "提取数据" && b->rect.width() > 0 && p >= 0;
                 p = s.entries()[std::size_t(p)].parent)
                if (s.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage"))
                    return b;
        return nullptr;
    };
    s = Step("kovra-added", [&](const Screen& s) {
        const std::vector<std::string> rows = workRows(s);
        return rows.size() == 1 && rows.back().rfind("GDP:当季值", 0) == 0 && loadButton(s);
    });
    const ScreenEntry* load = loadButton(s);
    ASSERT_TRUE(load);
    display->Click(load->rect.centreX(), load->rect.centreY());
    s = Step("kovra-data", [&](const Screen& s) {
        const ScreenEntry* title = labelled(s, "GDP:当季值 ");
        const ScreenEntry* table = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        // One GDP row in the work file: loading added nothing.
        if (!title || title->text.find("个观测值") == std::string::npos || !table || workRows(s).size() != 1)
            return false;
        // Under the header row, quarters from 2000 on, the latest first: each
        // row its number, a quarter (its month, once the indicator's
        // properties have come, else its last day) and a value (the cells
        // apart by a blank in the dump).
        const std::vector<std::string> rows = s.items(*table);
        const auto quarterEnd = [](const std::string& ARow) {
            const std::size_t at = ARow.find(' ');
            if (at == std::string::npos || ARow.size() <= at + 9)
                return false;
            const std::string month = ARow.substr(at + 5, 4), rest = ARow.substr(at + 8, 1);
            const std::string day = ARow.substr(at + 5, 7);
            return (rest == " " && (month == "-03 " || month == "-06 " || month == "-09 " || month == "-12 ")) ||
                   day == "-03-31 " || day == "-06-30 " || day == "-09-30 " || day == "-12-31 ";
        };
        return rows.size() > 80 && rows.front().rfind("序号 指标名称 ", 0) == 0 &&
               std::all_of(rows.begin() + 1, rows.end(), quarterEnd) &&
               (rows.back().find(" 2000-03 ") != std::string::npos ||
                rows.back().find(" 2000-03-31 ") != std::string::npos);
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-data.png");

    // 经济数据库 → 云数据管理(Beta): the user's own indicators from the
    // stand-in's user-data store in place of the catalogue; Right opens the
    // first folder, and a click and Ctrl+T add and load an indicator's
    // observations.
    display->Key('e', keys::Alt);
    s = Step("kovra-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-userdata", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return !s.window("QMenu") && first && first->text == "我的门店数据" && first->has("current") &&
               tree->has("focus") && s.items(*tree) == std::vector<std::string>{"我的门店数据", "调研指标"};
    });
    display->Key(keys::Right);
    s = Step("kovra-userdata-open", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && s.items(*first) == std::vector<std::string>{"华东门店销售额", "华南门店销售额"};
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-userdata.png");
    const ScreenEntry* own = ItemBelow(s, *KovraTree(s), "华东门店销售额");
    ASSERT_TRUE(own) << s.raw();
    // A click chooses it; Ctrl+T adds it and loads it.
    display->Click(own->rect.centreX(), own->rect.centreY());
    s = Step("kovra-userdata-chosen", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* own = tree ? ItemBelow(s, *tree, "华东门店销售额") : nullptr;
        return own && own->has("current");
    });
    display->Key('t', keys::Control);
    s = Step("kovra-userdata-series", [&](const Screen& s) {
        const ScreenEntry* title = labelled(s, "华东门店销售额 ");
        const ScreenEntry* table = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        const std::vector<std::string> rows = workRows(s);
        // Added once, after GDP; month ends from January 2015 on.
        return rows.size() == 2 && rows.back().rfind("华东门店销售额", 0) == 0 && title &&
               title->text.find("个观测值") != std::string::npos && table && s.items(*table).size() > 100 &&
               s.items(*table).back().find(" 2015-01-31 ") != std::string::npos;
    });
}

// The chart of the series the economic database's page loaded, on its
// graph page: the series' legend is painted in it; the tool bar's 灰度模式
// turns it grey (the button then offers 彩色模式), and with 文字 a drag on
// the plot opens a text box whose editor takes what is typed. Then a graph
// file of the user's folder through 经济数据库 → 打开图形 and the file
// dialog, on a page of its own.
// The loaded series in the data grid: a right click on a value opens the
// grid's menu, 数据统计 shows the statistics line of that series under it.
void Tour::WalkTheDataGrid() {
    const auto statistics = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("指标名称:华东门店销售额", 0) == 0 && l->rect.width() > 0)
                return l;
        return nullptr;
    };
    Screen s = Step("kovra-grid", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        return grid && grid->rect.height() > 200;
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
    ASSERT_TRUE(grid) << s.raw();
    // The third data row of the series column (below the 119-pixel header).
    ChartMenuEntry(grid->rect.left + 200, grid->rect.top + 119 + 18 * 2 + 10, "数据统计");
    s = Step("kovra-grid-statistics", [&statistics](const Screen& s) {
        const ScreenEntry* line = statistics(s);
        return !s.window("QMenu") && line && line->text.find("样本数:") != std::string::npos &&
               line->text.find("标准差:") != std::string::npos;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-grid.png");
}

void Tour::ExportTheDataGrid() {
    // A widget of that class and text inside a window of that class.
    const auto inWindow = [](const Screen& s, const char* AClass, const char* AWindow,
                             const std::function<bool(const std::string&)>& AText) -> const ScreenEntry* {
        const ScreenEntry* w = s.window(AWindow);
        if (!w)
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", AClass))
            if (AText(b->text) && b->rect.width() > 0)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return b;
        return nullptr;
    };
    const auto fileEdit = [&inWindow](const Screen& s) {
        return inWindow(s, "QLineEdit", "TfrmKovraExportDlg", [](const std::string& t) { return t.ends_with(".xls"); });
    };
    Screen s = Step("kovra-export-grid", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        return grid && grid->rect.height() > 200;
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
    ASSERT_TRUE(grid) << s.raw();
    ChartMenuEntry(grid->rect.left + 200, grid->rect.top + 119 + 18 * 2 + 10, "数据导出");
    if (HasFatalFailure())
        return;
    // The dialog proposes a workbook in the user's export folder. Its places
    // are read once the window manager has shown and activated it: a window
    // not yet shown may still be laid out and moved.
    s = Step("kovra-export-dialog", [&fileEdit](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmKovraExportDlg");
        return w && w->has("exposed") && w->has("active") && fileEdit(s) != nullptr;
    });
    const ScreenEntry* edit = fileEdit(s);
    ASSERT_TRUE(edit) << s.raw();
    const std::filesystem::path file = edit->text;
    std::filesystem::remove(file);
    display->Screenshot(testkit::binDir().parent_path() / "kovra-export.png");
    const ScreenEntry* ok =
        inWindow(s, "QPushButton", "TfrmKovraExportDlg", [](const std::string& t) { return t == "确定(&O)"; });
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // The stand-in's data service accepts the report; the workbook is written.
    Step("kovra-export-written", [&file](const Screen& s) {
        std::error_code error;
        return !s.window("TfrmKovraExportDlg") && std::filesystem::file_size(file, error) > 512;
    });
    const std::string check = "/usr/bin/python3 " +
                              (testkit::sourceDir() / "kovra" / "ui" / "tests" / "export_check.py").string() +
                              " --tour " + file.string() + " 华东门店销售额";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

void Tour::WalkTheEconomicChart() {
    const auto button = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (s.entries()[p].cls.ends_with("TfrmKovraPage"))
                        return b;
        return nullptr;
    };
    Screen s = Step("kovra-graph-tab", [](const Screen& s) { return KovraPageTab(s, "图形") != nullptr; });
    const ScreenEntry* graphTab = KovraPageTab(s, "图形");
    ASSERT_TRUE(graphTab) << s.raw();
    display->Click(graphTab->rect.centreX(), graphTab->rect.centreY());
    s = Step("kovra-chart", [](const Screen& s) {
        const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        return chart && chart->rect.width() > 100 && s.textCell("华东门店销售额", chart);
    });
    const ScreenEntry* grey = button(s, "灰度模式");
    ASSERT_TRUE(grey) << s.raw();
    display->Click(grey->rect.centreX(), grey->rect.centreY());
    s = Step("kovra-chart-grey", [&button](const Screen& s) { return button(s, "彩色模式") != nullptr; });
    const ScreenEntry* text = button(s, "文字");
    ASSERT_TRUE(text) << s.raw();
    display->Click(text->rect.centreX(), text->rect.centreY());
    const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
    ASSERT_TRUE(chart) << s.raw();
    const int x = chart->rect.left + chart->rect.width() / 3, y = chart->rect.top + chart->rect.height() / 3;
    display->Press(x, y);
    display->Move(x + 60, y + 20);
    display->Release(x + 120, y + 40);
    s = Step("kovra-chart-text", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->rect.width() > 0 && edit->has("focus");
    });
    // Plain letters: while the text object's editor has the keyboard, the
    // page's keys open no smart input.
    display->Type("peak");
    s = Step("kovra-chart-typed", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->text == "peak" && !s.window("TfrmCommand");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile-graph.png");
    // A click on the tree ends the typing: the page's keys are short-cuts again.
    if (const ScreenEntry* tree = KovraTree(s)) {
        display->Click(tree->rect.left + 40, tree->rect.bottom - 10);
        Step("kovra-chart-left", [](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            return tree && tree->has("focus");
        });
    }
    // The dialogs on the loaded series' chart, before a graph file opens
    // a page of its own.
    WalkTheChartDialogs();
    WalkAGraphFile();
}

// 经济数据库 → 打开图形: the file dialog in the user's folder takes the name
// of a graph the stand-in saved there, and the graph opens on a page
// captioned with it, under the graph tool bar; 灰度模式, 文字, a drag and
// "峰值" typed, and the page shows both series' legend, the typed text and a
// grey plot.
void Tour::WalkAGraphFile() {
    const std::string file = "GDP与CPI.qgt";
    ASSERT_TRUE(std::filesystem::exists(rig.UserFolder() / "standin")) << "no stand-in folder";
    display->Key('e', keys::Alt);
    Step("kovra-graph-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "打开图形(O)");
    });
    display->Key('o');
    // The dialog's own name box (a line edit of a class of its own).
    const auto nameBox = FileDialogNameBox;
    // It starts in the user's own folder.
    Step("kovra-graph-dialog", [&](const Screen& s) {
        const ScreenEntry* dialog = s.window("QFileDialog");
        if (!dialog || !nameBox(s))
            return false;
        for (const ScreenEntry* c : s.all("widget", "QFileDialogComboBox"))
            if (c->text.ends_with("/U10001/kovra"))
                return true;
        return false;
    });
    display->Type(file);
    Step("kovra-graph-name", [&](const Screen& s) {
        const ScreenEntry* box = nameBox(s);
        return box && box->text == file;
    });
    display->Key(keys::Return);
    // Enter may first close the name's completion list.
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    const auto chartOf = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* c : s.all("widget", "TZrKovraChartControlWidget"))
            if (s.textCell("GDP:不变价:当季同比", c))
                return c;
        return nullptr;
    };
    Screen s = Step("kovra-graph-page", [&](const Screen& s) {
        const ScreenEntry* page = KovraPageTab(s, "GDP与CPI");
        const ScreenEntry* chart = chartOf(s);
        return !s.window("QFileDialog") && page && page->has("current") && chart && s.textCell("CPI:当月同比", chart);
    });
    const auto button = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* bar = WidgetIn(s, "QToolBar", "TfrmKovraPage");
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText && bar && b->parent >= 0 && &s.entries()[b->parent] == bar)
                return b;
        return nullptr;
    };
    const ScreenEntry* grey = button(s, "灰度模式");
    ASSERT_TRUE(grey) << s.raw();
    display->Click(grey->rect.centreX(), grey->rect.centreY());
    s = Step("kovra-graph-grey", [&button](const Screen& s) { return button(s, "彩色模式") != nullptr; });
    const ScreenEntry* text = button(s, "文字");
    ASSERT_TRUE(text) << s.raw();
    display->Click(text->rect.centreX(), text->rect.centreY());
    const ScreenEntry* chart = chartOf(s);
    ASSERT_TRUE(chart) << s.raw();
    const apptest::ScreenRect plot = chart->rect;
    // On the upper pane, left of the stored arrow.
    const int x = plot.left + plot.width() / 5, y = plot.top + plot.height() / 4;
    display->Press(x, y);
    display->Move(x + 60, y + 20);
    display->Release(x + 120, y + 40);
    Step("kovra-graph-text", [](const Screen& s) {
        const ScreenEntry* edit = WidgetIn(s, "QPlainTextEdit", "TfrmKovraPage");
        return edit && edit->rect.width() > 0 && edit->has("focus");
    });
    display->Type("峰值");
    s = Step("kovra-graph-typed", [&](const Screen& s) {
        const ScreenEntry* edit = nullptr;
        for (const ScreenEntry* e : s.all("widget", "QPlainTextEdit"))
            if (e->has("focus"))
                edit = e;
        const ScreenEntry* page = KovraPageTab(s, "GDP与CPI");
        const ScreenEntry* chart = chartOf(s);
        return edit && edit->text == "峰值" && !s.window("TfrmCommand") && page && page->has("current") && chart &&
               s.textCell("CPI:当月同比", chart);
    });
    const std::filesystem::path picture = testkit::binDir().parent_path() / "kovra-graph.png";
    ASSERT_TRUE(display->Screenshot(picture));
    // Grey mode: the plot's pixels have no colour (each channel alike).
    const QImage shot(QString::fromStdString(picture.string()));
    ASSERT_FALSE(shot.isNull());
    long coloured = 0, all = 0;
    for (int py = plot.top; py < plot.bottom; ++py)
        for (int px = plot.left; px < plot.right; ++px) {
            const QColor c = shot.pixelColor(px, py);
            ++all;
            coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 24;
        }
    EXPECT_GT(all, 10000);
    EXPECT_LT(double(coloured) / double(std::max(1L, all)), 0.01) << coloured << " of " << all;
    // The typing ends on a click on the tree.
    if (const ScreenEntry* tree = KovraTree(s)) {
        display->Click(tree->rect.left + 40, tree->rect.bottom - 10);
        Step("kovra-graph-left", [](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            return tree && tree->has("focus");
        });
    }
}

void Tour::WalkTheChartDialogs() {
    const auto iniFiles = [this] {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(rig.UserFolder(), error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == "kovra.ini") {
                std::ifstream in(it->path(), std::ios::binary);
                files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    };
    const auto before = iniFiles();
    const auto widgetOf = [](const Screen& s, const char* AClass, const char* AWindow,
                             const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* w = s.window(AWindow);
        if (!w)
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", AClass))
            if (b->text == AText)
                for (int p = b->parent; p >= 0; p = s.entries()[p].parent)
                    if (&s.entries()[p] == w)
                        return b;
        return nullptr;
    };
    Screen s = Step("kovra-chart-dialogs", [](const Screen& s) {
        return WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage") != nullptr;
    });
    const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
    ASSERT_TRUE(chart) << s.raw();
    const apptest::ScreenRect plot = chart->rect;
    // Away from the text object the walk drew at a third of the chart.
    const int x = plot.left + plot.width() * 3 / 4, y = plot.top + plot.height() * 3 / 4;
    // The share of the plot's inner pixels that differ between two pictures.
    const auto changedShare = [&](const std::filesystem::path& ABefore, const std::filesystem::path& AAfter) {
        const QImage before(QString::fromStdString(ABefore.string())), after(QString::fromStdString(AAfter.string()));
        const apptest::ScreenRect inner{plot.left + plot.width() / 10, plot.top + plot.height() / 10,
                                        plot.right - plot.width() / 10, plot.bottom - plot.height() / 5};
        long changed = 0, all = 0;
        for (int py = inner.top; py < inner.bottom; ++py)
            for (int px = inner.left; px < inner.right; ++px, ++all)
                changed += before.pixel(px, py) != after.pixel(px, py);
        return double(changed) / double(std::max(1L, all));
    };
    const auto pictures = testkit::binDir().parent_path();
    display->Screenshot(pictures / "kovra-graph-line.png");

    ChartMenuEntry(x, y, "图形类型");
    if (HasFatalFailure())
        return;
    s = Step("kovra-graph-type", [&](const Screen& s) {
        return widgetOf(s, "QRadioButton", "TfrmKovraSelGraphType", "多层柱状图") != nullptr;
    });
    const ScreenEntry* stacked = widgetOf(s, "QRadioButton", "TfrmKovraSelGraphType", "多层柱状图");
    ASSERT_TRUE(stacked) << s.raw();
    display->Click(stacked->rect.centreX(), stacked->rect.centreY());
    const ScreenEntry* ok = widgetOf(s, "QPushButton", "TfrmKovraSelGraphType", "确定(&O)");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    s = Step("kovra-graph-stacked", [](const Screen& s) { return !s.window("TfrmKovraSelGraphType"); });
    display->Screenshot(pictures / "kovra-graph-stacked.png");
    // The line made way for bricks: the page's series stand on single days
    // (the catalogue gives no frequency), so over years of days the bricks
    // are a pixel wide and the plot differs where the line ran.
    const double changed = changedShare(pictures / "kovra-graph-line.png", pictures / "kovra-graph-stacked.png");
    EXPECT_GT(changed, 0.005) << changed;

    ChartMenuEntry(x, y, "轴选项");
    if (HasFatalFailure())
        return;
    s = Step("kovra-graph-axes", [&](const Screen& s) {
        const ScreenEntry* w = s.window("TfrmKovraGraphAxes");
        return w && ItemBelow(s, *w, "刻度");
    });
    const ScreenEntry* axes = s.window("TfrmKovraGraphAxes");
    ASSERT_TRUE(axes) << s.raw();
    // On a loaded machine a dialog just shown may let a tab's click pass
    // without turning to it: the tab is clicked again while its page stays
    // away.
    const auto scalesShown = [&](const Screen& s) {
        return widgetOf(s, "QCheckBox", "TfrmKovraGraphAxes", "反向") != nullptr;
    };
    for (int attempt = 0; attempt < 3 && !scalesShown(s); ++attempt) {
        const ScreenEntry* window = s.window("TfrmKovraGraphAxes");
        const ScreenEntry* scales = window ? ItemBelow(s, *window, "刻度") : nullptr;
        ASSERT_TRUE(scales) << s.raw();
        display->Click(scales->rect.centreX(), scales->rect.centreY());
        s = rig.WaitForScreen(scalesShown, 5s);
    }
    s = Step("kovra-graph-axes-scales", scalesShown);
    const ScreenEntry* reversed = widgetOf(s, "QCheckBox", "TfrmKovraGraphAxes", "反向");
    ASSERT_TRUE(reversed) << s.raw();
    display->Click(reversed->rect.left + 8, reversed->rect.centreY());
    display->Screenshot(pictures / "kovra-graph-axes-dialog.png");
    ok = widgetOf(s, "QPushButton", "TfrmKovraGraphAxes", "确定(&O)");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    // The left axis grows downwards: its labels rise from the top.
    const auto leftLabels = [](const Screen& s, const ScreenEntry& AChart) {
        std::vector<std::pair<int, double>> labels;
        for (const ScreenEntry* t : s.textEntries(AChart)) {
            if (t->rect.left > AChart.rect.left + AChart.rect.width() / 8 || t->text.empty())
                continue;
            char* end = nullptr;
            const double v = testkit::strtodC(t->text.c_str(), &end);
            if (end && *end == '\0')
                labels.push_back({t->rect.top, v});
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    };
    s = Step("kovra-graph-reversed", [&](const Screen& s) {
        const ScreenEntry* c = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        if (s.window("TfrmKovraGraphAxes") || !c)
            return false;
        const auto labels = leftLabels(s, *c);
        return labels.size() >= 3 && labels.front().second < labels.back().second;
    });
    display->Screenshot(pictures / "kovra-graph-dialogs.png");
    EXPECT_EQ(iniFiles(), before);
}

}  // namespace apptest::tour
