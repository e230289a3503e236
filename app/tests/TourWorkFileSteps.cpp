// The economic database's walk: its work file, derived series and search steps.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

namespace apptest::tour {

std::vector<const ScreenEntry*> KovraWorkFileRows(const Screen& AScreen) {
    std::vector<const ScreenEntry*> out;
    const std::function<void(const ScreenEntry&)> below = [&](const ScreenEntry& AEntry) {
        for (int c : AEntry.children)
            if (const ScreenEntry& e = AScreen.entries()[std::size_t(c)]; e.kind == "item") {
                out.push_back(&e);
                below(e);
            }
    };
    if (const ScreenEntry* work = WidgetIn(AScreen, "TWorkFileTreeView", "TfrmKovraPage"))
        below(*work);
    return out;
}

const ScreenEntry* KovraWorkFileRow(const Screen& AScreen, const std::string& APrefix, const std::string& AInside) {
    for (const ScreenEntry* e : KovraWorkFileRows(AScreen))
        if (e->rect.width() > 0 && e->text.rfind(APrefix, 0) == 0 && e->text.find(AInside) != std::string::npos)
            return e;
    return nullptr;
}

namespace {

// A folder no one may write in while it lives, root included (whose writes
// a mode does not stop): its mode, and its immutable flag where the user
// may set it. Whether it holds for this user.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path AFolder) : FFolder(std::move(AFolder)) {
        namespace fs = std::filesystem;
        fs::create_directories(FFolder);
        fs::permissions(FFolder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        FHolds = ::geteuid() != 0 || SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        SetImmutable(false);
        std::filesystem::permissions(FFolder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Holds() const { return FHolds; }
    const std::filesystem::path& Path() const { return FFolder; }

private:
    bool SetImmutable(bool AOn) {
        const int fd = ::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = AOn ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    std::filesystem::path FFolder;
    bool FHolds = false;
};

// A work-file row's series name: its text up to the first blank or tab.
std::string KovraWorkFileRowName(const ScreenEntry& ARow) {
    return ARow.text.substr(0, ARow.text.find_first_of(" \t"));
}

// A row's cells (a work-file row's name, identity, formula, frequency...;
// a grid row's number, date and values), apart by one blank or tab as the
// screen lists them: an empty cell stays empty. AThousands drops the
// thousands' commas of the values.
std::vector<std::string> KovraCells(const std::string& AText, bool AThousands = false) {
    std::vector<std::string> out(1);
    for (char c : AText)
        if (c == ' ' || c == '\t')
            out.emplace_back();
        else if (!AThousands || c != ',')
            out.back() += c;
    return out;
}

// The grid's values by their date text once the load of ATitle's series is
// shown (at least AMinRows of them); the thousands' commas dropped.
bool KovraGridValues(const Screen& AScreen, const std::string& ATitle, std::map<std::string, double>& AValues,
                     std::size_t AMinRows) {
    bool shown = false;
    for (const ScreenEntry* l : AScreen.all("widget", "QLabel"))
        shown = shown || (l->text.rfind(ATitle, 0) == 0 && l->text.find("个观测值") != std::string::npos &&
                          l->text.find(" 0个观测值") == std::string::npos);
    const ScreenEntry* grid = WidgetIn(AScreen, "TZrKovraDataGrid", "TfrmKovraPage");
    if (!shown || !grid)
        return false;
    AValues.clear();
    const std::vector<std::string> rows = AScreen.items(*grid);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> f = KovraCells(rows[r], true);
        if (f.size() < 3 || f[1].size() < 4 || f[2].empty())
            continue;
        try {
            AValues[f[1]] = testkit::stodC(f[2]);
        } catch (const std::exception&) {
            return false;
        }
    }
    return AValues.size() >= AMinRows;
}

}  // namespace

// The economic database's work file: a new one (not saving the changed
// one), two indicators of the catalogue added by Ctrl+D, 提取数据 loads both
// into the grid and the graph, 保存模板 keeps them as a work file of the
// user's folder, and after 新建模板 the work file opens again by 打开模板 with
// its two series, on the graph page it was saved from.
void Tour::WalkTheWorkFile() {
    const auto inPage = [](const Screen& s, const ScreenEntry& AEntry) {
        for (int p = AEntry.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
            if (s.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage"))
                return true;
        return false;
    };
    const auto tool = [&inPage](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QToolButton"))
            if (b->text == AText && b->rect.width() > 0 && inPage(s, *b))
                return b;
        return nullptr;
    };
    // The work file's tree, right of the catalogue.
    const auto workFile = [](const Screen& s) { return WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage"); };
    const auto rowsOf = [&workFile](const Screen& s) {
        const ScreenEntry* tree = workFile(s);
        return tree ? s.items(*tree) : std::vector<std::string>{};
    };
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    // Back from the user's own indicators to the catalogue, its GDP folder open.
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-wf-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* top = tree ? ItemBelow(s, *tree, "国民经济核算") : nullptr;
        return top && top->rect.width() > 0;
    });
    for (const char* folder : {"国民经济核算", "国内生产总值"}) {
        const ScreenEntry* item = ItemBelow(s, *KovraTree(s), folder);
        ASSERT_TRUE(item) << s.raw();
        if (!ItemBelow(s, *KovraTree(s), folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:当季值"))
            display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = Step("kovra-wf-open", [folder](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            const ScreenEntry* below =
                tree ? ItemBelow(s, *tree, folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:累计值")
                     : nullptr;
            return below && below->rect.width() > 0;
        });
    }
    s = Step("kovra-wf-start", [&](const Screen& s) { return KovraPageTab(s, "数据") && tool(s, "新建模板"); });
    click(KovraPageTab(s, "数据"));
    s = Step("kovra-wf-data",
             [&](const Screen& s) { return KovraPageTab(s, "数据") && KovraPageTab(s, "数据")->has("current"); });
    // The changed work file asks to be saved: No.
    click(tool(s, "新建模板"));
    const auto noButton = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* box = s.window("QMessageBox");
        if (!box || !s.shows("数据发生了修改"))
            return nullptr;
        for (const ScreenEntry* b : s.all("widget", "QPushButton"))
            if ((b->text == "No" || b->text == "否" || b->text == "&No") && b->rect.width() > 0)
                return b;
        return nullptr;
    };
    s = Step("kovra-wf-ask", [&](const Screen& s) { return noButton(s) != nullptr; });
    ASSERT_TRUE(noButton(s)) << s.raw();
    click(noButton(s));
    s = Step("kovra-wf-new",
             [&](const Screen& s) { return !s.window("QMessageBox") && workFile(s) && rowsOf(s).empty(); });
    // Ctrl+D adds the indicator chosen in the catalogue.
    for (const char* name : {"GDP:当季值", "GDP:累计值"}) {
        const ScreenEntry* leaf = KovraTree(s) ? ItemBelow(s, *KovraTree(s), name) : nullptr;
        ASSERT_TRUE(leaf) << s.raw();
        click(leaf);
        display->Key('d', keys::Control);
        s = Step(std::string("kovra-wf-add-") + std::to_string(rowsOf(s).size() + 1), [&rowsOf, name](const Screen& s) {
            const std::vector<std::string> rows = rowsOf(s);
            return !rows.empty() && rows.back().rfind(name, 0) == 0;
        });
    }
    EXPECT_EQ(rowsOf(s).size(), 2u) << s.raw();
    // Both rows name their frequency once the properties have come.
    for (const std::string& row : rowsOf(s))
        EXPECT_NE(row.find("季"), std::string::npos) << row;
    click(tool(s, "提取数据"));
    s = Step("kovra-wf-loaded", [](const Screen& s) {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("2个指标, ", 0) == 0 && l->text.find("个观测值") != std::string::npos)
                return WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage") != nullptr;
        return false;
    });
    const auto bothCharted = [](const Screen& s) {
        const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        return chart && chart->rect.width() > 100 && s.textCell("GDP:当季值", chart) && s.textCell("GDP:累计值", chart);
    };
    click(KovraPageTab(s, "图形"));
    s = Step("kovra-wf-graph", bothCharted);
    // 时间区间: the last eight observations only; the graph follows (its
    // axis shows fewer periods), both series still drawn.
    const auto chartTexts = [](const Screen& s) {
        const ScreenEntry* chart = WidgetIn(s, "TZrKovraChartControlWidget", "TfrmKovraPage");
        return chart ? s.texts(*chart) : std::vector<std::string>{};
    };
    const std::vector<std::string> fullPeriod = chartTexts(s);
    ASSERT_TRUE(tool(s, "时间区间")) << s.raw();
    click(tool(s, "时间区间"));
    const auto inTimeframe = [](const Screen& s, std::string_view AClass, const std::string& APrefix) {
        const ScreenEntry* dialog = s.window("TfrmKovraTimeframe");
        if (!dialog)
            return static_cast<const ScreenEntry*>(nullptr);
        for (const ScreenEntry* w : s.all("widget", AClass))
            if (w->text.rfind(APrefix, 0) == 0 && w->rect.width() > 0 &&
                dialog->rect.contains(w->rect.centreX(), w->rect.centreY()))
                return w;
        return static_cast<const ScreenEntry*>(nullptr);
    };
    s = Step("kovra-wf-timeframe", [&](const Screen& s) { return inTimeframe(s, "QRadioButton", "最后") != nullptr; });
    // A radio button takes a click on its mark and caption only.
    display->Click(inTimeframe(s, "QRadioButton", "最后")->rect.left + 8,
                   inTimeframe(s, "QRadioButton", "最后")->rect.centreY());
    s = Step("kovra-wf-timeframe-last", [&](const Screen& s) {
        for (const ScreenEntry* w : s.all("widget", "QSpinBox"))
            if (s.window("TfrmKovraTimeframe")->rect.contains(w->rect.centreX(), w->rect.centreY()) &&
                !w->has("disabled"))
                return true;
        return false;
    });
    const ScreenEntry* count = nullptr;
    for (const ScreenEntry* w : s.all("widget", "QSpinBox"))
        if (s.window("TfrmKovraTimeframe")->rect.contains(w->rect.centreX(), w->rect.centreY()) && w->rect.width() > 0)
            count = w;
    ASSERT_TRUE(count) << s.raw();
    display->DoubleClick(count->rect.left + 8, count->rect.centreY());
    display->Key('a', keys::Control);
    display->Type("8");
    s = Step("kovra-wf-timeframe-eight", [&](const Screen& s) {
        return inTimeframe(s, "QLineEdit", "8") && inTimeframe(s, "QLineEdit", "8")->text == "8" &&
               inTimeframe(s, "QPushButton", "确定") != nullptr;
    });
    click(inTimeframe(s, "QPushButton", "确定"));
    s = Step("kovra-wf-timeframe-graph", [&](const Screen& s) {
        return !s.window("TfrmKovraTimeframe") && bothCharted(s) && chartTexts(s) != fullPeriod;
    });
    // And back to the full period: the whole series again.
    click(tool(s, "时间区间"));
    s = Step("kovra-wf-timeframe-again",
             [&](const Screen& s) { return inTimeframe(s, "QRadioButton", "全部时间区间") != nullptr; });
    display->Click(inTimeframe(s, "QRadioButton", "全部时间区间")->rect.left + 8,
                   inTimeframe(s, "QRadioButton", "全部时间区间")->rect.centreY());
    s = Step("kovra-wf-timeframe-full", [&](const Screen& s) {
        const ScreenEntry* dialog = s.window("TfrmKovraTimeframe");
        for (const ScreenEntry* w : s.all("widget", "QSpinBox"))
            if (dialog && dialog->rect.contains(w->rect.centreX(), w->rect.centreY()) && !w->has("disabled"))
                return false;
        return inTimeframe(s, "QPushButton", "确定") != nullptr;
    });
    click(inTimeframe(s, "QPushButton", "确定"));
    s = Step("kovra-wf-timeframe-full-graph", [&](const Screen& s) {
        return !s.window("TfrmKovraTimeframe") && bothCharted(s) && chartTexts(s) == fullPeriod;
    });
    const auto nameBox = FileDialogNameBox;
    // A save into a folder no one may write in fails with its reason and
    // keeps the work file as it was.
    {
        ReadOnlyFolder readOnly(rig.UserFolder() / "read-only");
        ASSERT_TRUE(readOnly.Holds()) << "no folder can be made read-only for this user";
        click(tool(s, "保存模板"));
        s = Step("kovra-wf-save-refused-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
        display->Key('a', keys::Control);
        display->Type((readOnly.Path() / "refused").string());
        display->Key(keys::Return);
        s = Step("kovra-wf-save-refused", [](const Screen& s) {
            return !s.window("QFileDialog") && s.window("QMessageBox") && s.shows("保存文件失败");
        });
        display->Key(keys::Return);
        s = Step("kovra-wf-save-refused-kept",
                 [&](const Screen& s) { return !s.window("QMessageBox") && bothCharted(s) && rowsOf(s).size() == 2; });
        EXPECT_TRUE(std::filesystem::is_empty(readOnly.Path()));
    }
    // 保存模板: the save dialog proposes a name in the user's folder; another is typed.
    click(tool(s, "保存模板"));
    s = Step("kovra-wf-save-dialog", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text.ends_with(".qet"); });
    display->Key('a', keys::Control);
    display->Type("我的GDP");
    Step("kovra-wf-save-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "我的GDP"; });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    s = Step("kovra-wf-saved", [&](const Screen& s) { return !s.window("QFileDialog") && tool(s, "新建模板"); });
    // In the user's economic-database folder.
    const auto saved = [this] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == std::filesystem::u8path("我的GDP.qet"))
                return f.path().parent_path().filename() == "kovra";
        return false;
    };
    EXPECT_TRUE(testkit::waitFor(saved, 10s));
    // It is listed under 我的模板, the user's own files.
    ASSERT_TRUE(KovraPageTab(s, "我的模板")) << s.raw();
    click(KovraPageTab(s, "我的模板"));
    s = Step("kovra-wf-my-files", [](const Screen& s) {
        const ScreenEntry* files = WidgetIn(s, "TZrKovraSavedFilesView", "TfrmKovraPage");
        const ScreenEntry* mine = files ? ItemBelow(s, *files, "我的GDP") : nullptr;
        return mine && mine->rect.width() > 0;
    });
    click(KovraPageTab(s, "待选指标"));
    s = Step("kovra-wf-catalogue-again", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && tree->rect.width() > 0;
    });
    // A new work file asks nothing now; the saved one opens again.
    click(tool(s, "新建模板"));
    s = Step("kovra-wf-new-again", [&](const Screen& s) { return !s.window("QMessageBox") && rowsOf(s).empty(); });
    click(tool(s, "打开模板"));
    s = Step("kovra-wf-open-dialog", [&](const Screen& s) { return nameBox(s) != nullptr; });
    display->Type("我的GDP.qet");
    Step("kovra-wf-open-name", [&](const Screen& s) { return nameBox(s) && nameBox(s)->text == "我的GDP.qet"; });
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    s = Step("kovra-wf-reopened", [&](const Screen& s) {
        const std::vector<std::string> rows = rowsOf(s);
        const ScreenEntry* graph = KovraPageTab(s, "图形");
        return !s.window("QFileDialog") && rows.size() == 2 && rows[0].rfind("GDP:当季值", 0) == 0 &&
               rows[1].rfind("GDP:累计值", 0) == 0 && graph && graph->has("current") && bothCharted(s);
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile-reopened.png");
    // Zelm模板: the maker's graphs from the stand-in's list, one opened by a
    // double click on a page of its own.
    click(KovraPageTab(s, "Zelm模板"));
    const auto templateItem = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* list = WidgetIn(s, "TZrKovraTemplateListView", "TfrmKovraPage");
        const ScreenEntry* item = list ? ItemBelow(s, *list, AText) : nullptr;
        return item && item->rect.width() > 0 ? item : nullptr;
    };
    s = Step("kovra-wf-zelm", [&](const Screen& s) { return templateItem(s, "宏观图形") != nullptr; });
    display->DoubleClick(templateItem(s, "宏观图形")->rect.centreX(), templateItem(s, "宏观图形")->rect.centreY());
    s = Step("kovra-wf-zelm-open", [&](const Screen& s) { return templateItem(s, "M2增速") != nullptr; });
    display->DoubleClick(templateItem(s, "M2增速")->rect.centreX(), templateItem(s, "M2增速")->rect.centreY());
    // The screen is kept: the entry points into it.
    const Screen asked = rig.WaitForScreen([&](const Screen& s) { return noButton(s) || KovraPageTab(s, "m2"); }, 10s);
    if (const ScreenEntry* no = noButton(asked))
        click(no);
    s = Step("kovra-wf-zelm-graph", [&](const Screen& s) {
        const ScreenEntry* page = KovraPageTab(s, "m2");
        return page && page->has("current") && !s.window("QMessageBox");
    });
    click(KovraPageTab(s, "待选指标"));
    Step("kovra-wf-left", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && tree->rect.width() > 0;
    });
}

// On the data page, CPI:当月同比 chosen in the catalogue and added with
// Ctrl+D to the reopened work file, which holds GDP:当季值 already; in the
// work file CPI moved up to GDP, the two chosen and Ctrl+Q: one grid of
// month ends, the quarterly values in the quarter-end
// rows alone. The status bar under the work file counts its series. Then
// the user's own data: 新建目录 from the tree's menu makes "新目录" at the
// top, its name edited in place, and the name typed stays.
void Tour::WalkTheEconomicFrame() {
    const auto seen = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, AText) : nullptr;
        return item && item->rect.width() > 0 ? item : nullptr;
    };
    const auto workNames = [](const Screen& s) {
        std::vector<std::string> names;
        for (const ScreenEntry* e : KovraWorkFileRows(s))
            names.push_back(KovraWorkFileRowName(*e));
        return names;
    };
    const auto workRow = [](const Screen& s, const std::string& AName) -> const ScreenEntry* {
        for (const ScreenEntry* e : KovraWorkFileRows(s))
            if (KovraWorkFileRowName(*e) == AName && e->rect.width() > 0)
                return e;
        return nullptr;
    };
    Screen s =
        Step("kovra-mixed-start", [&](const Screen& s) { return KovraPageTab(s, "数据") && seen(s, "价格指数"); });
    ASSERT_TRUE(KovraPageTab(s, "数据")) << s.raw();
    display->Click(KovraPageTab(s, "数据")->rect.centreX(), KovraPageTab(s, "数据")->rect.centreY());
    for (const auto& [folder, below] : {std::pair<std::string, std::string>{"价格指数", "居民消费价格指数"},
                                        std::pair<std::string, std::string>{"居民消费价格指数", "CPI:当月同比"}}) {
        s = Step("kovra-mixed-folder", [&](const Screen& s) { return seen(s, folder) != nullptr; });
        ASSERT_TRUE(seen(s, folder)) << s.raw();
        if (!seen(s, below))
            display->DoubleClick(seen(s, folder)->rect.centreX(), seen(s, folder)->rect.centreY());
        s = Step("kovra-mixed-open", [&](const Screen& s) { return seen(s, below) != nullptr; });
    }
    // GDP is in the work file already: CPI alone joins it, once.
    const std::vector<std::string> before = workNames(s);
    ASSERT_EQ(std::count(before.begin(), before.end(), "GDP:当季值"), 1) << s.raw();
    ASSERT_EQ(std::count(before.begin(), before.end(), "CPI:当月同比"), 0) << s.raw();
    display->Click(seen(s, "CPI:当月同比")->rect.centreX(), seen(s, "CPI:当月同比")->rect.centreY());
    Step("kovra-mixed-cpi", [&](const Screen& s) {
        const ScreenEntry* item = seen(s, "CPI:当月同比");
        return item && item->has("current");
    });
    display->Key('d', keys::Control);
    s = Step("kovra-mixed-added", [&](const Screen& s) {
        std::vector<std::string> want = before;
        want.push_back("CPI:当月同比");
        return workNames(s) == want && workRow(s, "GDP:当季值") && workRow(s, "CPI:当月同比");
    });
    // In the work file CPI moves up beside GDP (指标上移, Ctrl+Up); GDP
    // chosen, Shift+Down takes CPI along, and Ctrl+Q loads the two.
    const ScreenEntry* cpi = workRow(s, "CPI:当月同比");
    ASSERT_TRUE(cpi) << s.raw();
    display->Click(cpi->rect.left + 40, cpi->rect.centreY());
    Step("kovra-mixed-cpi-row", [&](const Screen& s) {
        const ScreenEntry* item = workRow(s, "CPI:当月同比");
        return item && item->has("current");
    });
    const auto gdpAt = std::find(before.begin(), before.end(), "GDP:当季值") - before.begin();
    for (auto up = gdpAt + 1; up < std::ssize(before); ++up)
        display->Key(keys::Up, keys::Control);
    s = Step("kovra-mixed-moved", [&](const Screen& s) {
        const std::vector<std::string> names = workNames(s);
        const auto gdp = std::find(names.begin(), names.end(), "GDP:当季值");
        return names.size() == before.size() + 1 && gdp != names.end() && gdp + 1 != names.end() &&
               gdp[1] == "CPI:当月同比";
    });
    const ScreenEntry* gdp = workRow(s, "GDP:当季值");
    ASSERT_TRUE(gdp) << s.raw();
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    Step("kovra-mixed-gdp", [&](const Screen& s) {
        const ScreenEntry* item = workRow(s, "GDP:当季值");
        return item && item->has("current");
    });
    display->Key(keys::Down, keys::Shift);
    display->Key('q', keys::Control);
    // Rows "number date GDP CPI", the latest first; a blank cell stays an
    // empty field between blanks.
    const auto mixed = [](const Screen& s) {
        bool loaded = false;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            loaded = loaded || (l->text.rfind("2个指标, ", 0) == 0 && l->text.find("个观测值") != std::string::npos);
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        if (!loaded || !grid)
            return false;
        const std::vector<std::string> rows = s.items(*grid);
        int quarters = 0, months = 0;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string> f = KovraCells(rows[r]);
            // Month ends as "yyyy-mm" (days as "yyyy-mm-dd" until the properties come).
            if (f.size() < 4 || f[1].size() < 7 || f[1][4] != '-')
                return false;
            const std::string month = f[1].substr(5, 2);
            const bool quarterEnd = month == "03" || month == "06" || month == "09" || month == "12";
            if (!f[2].empty() && !quarterEnd)
                return false;
            quarters += !f[2].empty();
            months += !f[3].empty() && !quarterEnd;
        }
        return rows.size() > 24 && rows.front().find("GDP:当季值") != std::string::npos &&
               rows.front().find("CPI:当月同比") != std::string::npos && quarters >= 8 && months >= 16;
    };
    s = Step("kovra-mixed-grid", mixed);
    display->Screenshot(testkit::binDir().parent_path() / "kovra-mixed.png");
    // The work file's status bar: its series, or the row chosen among them.
    EXPECT_TRUE([&s] {
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if ((l->text.rfind("  总指标数:", 0) == 0 || l->text.rfind("  [行]:", 0) == 0) && l->rect.width() > 0)
                return true;
        return false;
    }()) << s.raw();

    // 经济数据库 → 云数据管理(Beta): the user's own folders; 新建目录 from the menu.
    display->Key('e', keys::Alt);
    Step("kovra-own-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-own", [&](const Screen& s) { return !s.window("QMenu") && seen(s, "调研指标"); });
    ASSERT_TRUE(seen(s, "调研指标")) << s.raw();
    // The folder chosen first.
    const auto chosen = [&](const Screen& s) { return seen(s, "调研指标") && seen(s, "调研指标")->has("current"); };
    display->Click(seen(s, "调研指标")->rect.centreX(), seen(s, "调研指标")->rect.centreY());
    s = Step("kovra-own-chosen", chosen);
    ChartMenuEntry(seen(s, "调研指标")->rect.centreX(), seen(s, "调研指标")->rect.centreY(), "新建目录");
    if (HasFatalFailure())
        return;
    // The new folder is the current row, its name open for editing (the
    // editor itself is not in the screen's dump).
    s = Step("kovra-own-new-folder", [&](const Screen& s) {
        const ScreenEntry* folder = seen(s, "新目录");
        return folder && folder->has("current");
    });
    display->Key('a', keys::Control);
    display->Type("我的计划");
    display->Key(keys::Return);
    s = Step("kovra-own-renamed", [&](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && seen(s, "我的计划") && !seen(s, "新目录") &&
               s.items(*tree) == std::vector<std::string>{"我的门店数据", "调研指标", "我的计划"};
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-own-folder.png");
}

// On the data page a right click on the monthly CPI:当月同比 (added from the
// catalogue by Ctrl+D before) in the work file shows its menu; 变频 opens the
// frequency dialog, whose OK (annual totals) adds a derived series whose
// formula names CPI's identity. CPI and then the new series loaded by Ctrl+Q:
// each year's total in the grid is its twelve months summed by hand. The new
// series is then kept as a favourite series file.
void Tour::WalkADerivedSeries() {
    const std::string cpiName = "CPI:当月同比";
    Screen s = Step("kovra-derived-start",
                    [&](const Screen& s) { return KovraPageTab(s, "数据") && KovraWorkFileRow(s, cpiName, ""); });
    const ScreenEntry* dataTab = KovraPageTab(s, "数据");
    ASSERT_TRUE(dataTab);
    display->Click(dataTab->rect.centreX(), dataTab->rect.centreY());
    s = Step("kovra-derived-data", [&](const Screen& s) {
        return KovraPageTab(s, "数据") && KovraPageTab(s, "数据")->has("current") && KovraWorkFileRow(s, cpiName, "");
    });
    const ScreenEntry* cpi = KovraWorkFileRow(s, cpiName, "");
    const std::vector<std::string> cpiCells = KovraCells(cpi->text);
    ASSERT_GE(cpiCells.size(), 2u) << cpi->text;
    const std::string identity = cpiCells[1];
    ASSERT_FALSE(identity.empty()) << cpi->text;
    // CPI's months alone first.
    std::map<std::string, double> months, years;
    display->Click(cpi->rect.left + 40, cpi->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-derived-months", [&](const Screen& s) { return KovraGridValues(s, cpiName + " ", months, 36); });
    cpi = KovraWorkFileRow(s, cpiName, "");
    display->Click(cpi->rect.left + 40, cpi->rect.centreY(), 3);
    s = Step("kovra-derived-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        if (!menu)
            return false;
        const std::vector<std::string> items = s.items(*menu);
        const auto has = [&items](const std::string& AText) {
            return std::any_of(items.begin(), items.end(),
                               [&AText](const std::string& i) { return i.rfind(AText, 0) == 0; });
        };
        return has("提取数据") && has("变频") && has("指标复制") && has("删除指标");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile-menu.png");
    // 变频 by the keys; the dialog proposes annual totals.
    PickMenuEntry(s, "变频");
    if (HasFatalFailure())
        return;
    s = Step("kovra-derived-dialog", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("TfrmKovraTranFrequency");
        return dialog && s.shows("ANNUAL(series,methods(,obs))") && s.shows("合计值");
    });
    display->Key(keys::Return);
    s = Step("kovra-derived-row", [&](const Screen& s) {
        return !s.window("TfrmKovraTranFrequency") && KovraWorkFileRow(s, cpiName, "ANNUAL(");
    });
    const ScreenEntry* derived = KovraWorkFileRow(s, cpiName, "ANNUAL(");
    const std::vector<std::string> cells = KovraCells(derived->text);
    ASSERT_GE(cells.size(), 4u) << derived->text;
    EXPECT_EQ(cells[2], "ANNUAL(" + identity + ",~TOTAL)") << derived->text;
    EXPECT_NE(cells[3].find("年"), std::string::npos) << "annual: " << derived->text;
    const std::string derivedName = KovraWorkFileRowName(*derived);
    display->Click(derived->rect.left + 40, derived->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-derived-load", [&](const Screen& s) { return KovraGridValues(s, derivedName + " ", years, 3); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-workfile.png");
    // Each year whose twelve months the grid listed, summed by hand; the
    // shown months are rounded to two places, twelve of them to a year.
    int checked = 0;
    for (const auto& [year, total] : years) {
        double want = 0;
        int n = 0;
        for (const auto& [month, value] : months)
            if (month.compare(0, 4, year, 0, 4) == 0) {
                want += value;
                ++n;
            }
        if (n != 12)
            continue;
        EXPECT_NEAR(total, want, 0.07 + 1e-9 * std::abs(want)) << year;
        ++checked;
    }
    EXPECT_GE(checked, 3) << s.raw();

    // 收藏指标, the menu's last entry: the save dialog proposes the series'
    // name without the characters a file name cannot hold; the series file
    // lands in the user's folder and 我的模板 lists it.
    derived = KovraWorkFileRow(s, cpiName, "ANNUAL(");
    display->Click(derived->rect.left + 40, derived->rect.centreY(), 3);
    s = Step("kovra-favorite-menu", [](const Screen& s) { return MenuWith(s, "收藏指标") != nullptr; });
    PickMenuEntry(s, "收藏指标");
    if (HasFatalFailure())
        return;
    s = Step("kovra-favorite-dialog", [](const Screen& s) {
        const ScreenEntry* name = FileDialogNameBox(s);
        return name && name->text.ends_with(".qss");
    });
    const std::string proposed = FileDialogNameBox(s)->text;
    EXPECT_EQ(proposed.find(':'), std::string::npos) << proposed;
    display->Key(keys::Return);
    if (rig.WaitForScreen([](const Screen& s) { return !s.window("QFileDialog"); }, 5s).window("QFileDialog"))
        display->Key(keys::Return);
    const auto saved = [this, &proposed] {
        std::error_code ec;
        for (const auto& f : std::filesystem::recursive_directory_iterator(rig.UserFolder(), ec))
            if (f.path().filename() == std::filesystem::u8path(proposed))
                return f.path().parent_path().filename() == "kovra";
        return false;
    };
    EXPECT_TRUE(testkit::waitFor(saved, 10s));
    const std::string stem = proposed.substr(0, proposed.size() - 4);
    s = Step("kovra-favorite-saved",
             [](const Screen& s) { return !s.window("QFileDialog") && KovraPageTab(s, "我的模板"); });
    display->Click(KovraPageTab(s, "我的模板")->rect.centreX(), KovraPageTab(s, "我的模板")->rect.centreY());
    s = Step("kovra-favorite-listed", [&](const Screen& s) {
        const ScreenEntry* files = WidgetIn(s, "TZrKovraSavedFilesView", "TfrmKovraPage");
        return files && (ItemBelow(s, *files, stem) || ItemBelow(s, *files, proposed));
    });
    display->Click(KovraPageTab(s, "待选指标")->rect.centreX(), KovraPageTab(s, "待选指标")->rect.centreY());
    s = Step("kovra-favorite-back", [](const Screen& s) {
        const ScreenEntry* tab = KovraPageTab(s, "待选指标");
        return tab && tab->has("current");
    });
}

void Tour::WalkPeriodToDate() {
    // The enabled entries of a menu up to AItem (0 when it is not there).
    const auto enabledUpTo = [](const Screen& s, const ScreenEntry& AMenu, const std::string& AItem) {
        int n = 0;
        for (int c : AMenu.children) {
            const ScreenEntry& e = s.entries()[std::size_t(c)];
            if (e.kind != "item" || e.has("disabled"))
                continue;
            ++n;
            if (e.text == AItem)
                return n;
        }
        return 0;
    };
    // The grid's values by date ("yyyy-mm" of the quarter's end) once the
    // load of ATitle's series is shown.
    const auto loaded = [](const Screen& s, const std::string& ATitle, std::map<std::string, double>& AValues) {
        return KovraGridValues(s, ATitle, AValues, 8);
    };

    Screen s =
        Step("kovra-p2d-start", [&](const Screen& s) { return KovraWorkFileRow(s, "GDP:当季值", "") != nullptr; });
    const ScreenEntry* gdp = KovraWorkFileRow(s, "GDP:当季值", "");
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    display->Click(gdp->rect.left + 40, gdp->rect.centreY(), 3);
    s = Step("kovra-p2d-menu", [&](const Screen& s) { return MenuWith(s, "列调整") != nullptr; });
    const ScreenEntry* menu = MenuWith(s, "列调整");
    const int toAdjust = enabledUpTo(s, *menu, "列调整");
    ASSERT_GT(toAdjust, 0) << s.raw();
    display->Move(menu->rect.left - 40, menu->rect.top - 40);
    for (int k = 0; k < toAdjust; ++k)
        display->Key(keys::Down);
    display->Key(keys::Right);
    s = Step("kovra-p2d-submenu", [&](const Screen& s) { return MenuWith(s, "区间求和") != nullptr; });
    const int toP2D = enabledUpTo(s, *MenuWith(s, "区间求和"), "区间求和");
    ASSERT_GT(toP2D, 0) << s.raw();
    // Opened by the keyboard, the submenu has its first entry active.
    for (int k = 1; k < toP2D; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
    s = Step("kovra-p2d-dialog", [](const Screen& s) {
        return s.window("TfrmKovraSeriesP2D") && s.shows("PERIODTODATE(series,frequency(,type))") && s.shows("年度");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-p2d-dialog.png");
    // Annual periods (the box's first entry): OK.
    display->Key(keys::Return);
    s = Step("kovra-p2d-row", [&](const Screen& s) {
        return !s.window("TfrmKovraSeriesP2D") && KovraWorkFileRow(s, "GDP:当季值", "PeriodToDate(");
    });
    const ScreenEntry* derived = KovraWorkFileRow(s, "GDP:当季值", "PeriodToDate(");
    EXPECT_NE(derived->text.find(",~ANNUAL)"), std::string::npos) << derived->text;
    EXPECT_NE(derived->text.find("区间求和"), std::string::npos) << "named by its operation: " << derived->text;

    // GDP's quarters alone, then the running sums alone.
    std::map<std::string, double> quarters, sums;
    gdp = KovraWorkFileRow(s, "GDP:当季值", "");
    display->Click(gdp->rect.left + 40, gdp->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-p2d-quarters", [&](const Screen& s) { return loaded(s, "GDP:当季值 ", quarters); });
    derived = KovraWorkFileRow(s, "GDP:当季值", "PeriodToDate(");
    display->Click(derived->rect.left + 40, derived->rect.centreY());
    display->Key('q', keys::Control);
    s = Step("kovra-p2d-load", [&](const Screen& s) { return loaded(s, "GDP:当季值:区间求和", sums); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-p2d.png");
    int checked = 0;
    for (const auto& [date, sum] : sums) {
        double want = 0;
        for (const auto& [d, v] : quarters)
            if (d.compare(0, 4, date, 0, 4) == 0 && d <= date)
                want += v;
        EXPECT_NEAR(sum, want, 0.05 + 1e-9 * std::abs(want)) << date;
        ++checked;
    }
    EXPECT_GE(checked, 8) << s.raw();
    EXPECT_EQ(sums.size(), quarters.size()) << "one sum per quarter";
}

// The economic database's search and the user's own indicators: Ctrl+F on
// the catalogue opens the search form, "GDP" and Enter list what the
// stand-in's tree server finds, and a double click on the first result
// selects it in the catalogue. In 云数据管理(Beta) the popup's 新建指标 makes
// a monthly "社零总额(自编)" in the first folder, 手工编辑 enters two months
// and saves them, and the editor opened again shows them from the store.
void Tour::KovraSearchAndUserData() {
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    const auto button = [](const Screen& s, const std::string& AWindow,
                           const std::string& AText) -> const ScreenEntry* {
        for (const ScreenEntry* b : s.all("widget", "QPushButton"))
            if (b->text == AText && b->rect.width() > 0)
                for (int p = b->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (s.entries()[std::size_t(p)].cls.ends_with(AWindow))
                        return b;
        return nullptr;
    };
    const auto results = [](const Screen& s) { return WidgetIn(s, "TSearchResultTreeView", "TfrmKovraSearch"); };
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-search-page", [&](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && first->rect.width() > 0 && KovraPageTab(s, "数据");
    });
    if (!KovraPageTab(s, "数据")->has("current")) {
        click(KovraPageTab(s, "数据"));
        s = Step("kovra-search-data-page", [&](const Screen& s) { return KovraPageTab(s, "数据")->has("current"); });
    }
    const ScreenEntry* tree = KovraTree(s);
    ASSERT_TRUE(tree && FirstItem(s, *tree)) << s.raw();
    click(FirstItem(s, *tree));
    Step("kovra-search-tree", [](const Screen& s) { return KovraTree(s) && KovraTree(s)->has("focus"); });
    display->Key('f', keys::Control);
    s = Step("kovra-search-form", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraSearch");
        const ScreenEntry* words = WidgetIn(s, "QLineEdit", "TfrmKovraSearch");
        return form && form->title == "搜索" && words && words->has("focus");
    });
    display->Type("GDP");
    display->Key(keys::Return);
    s = Step("kovra-search-results", [&](const Screen& s) {
        const ScreenEntry* view = results(s);
        if (!view || s.items(*view).size() < 2 || !s.shows("开始查找"))
            return false;
        // Each row: the name holding the word, its frequency, unit and source.
        for (const std::string& row : s.items(*view))
            if (row.find("GDP") == std::string::npos || row.find("国家统计局") == std::string::npos)
                return false;
        return true;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-search.png");
    const ScreenEntry* first = FirstItem(s, *results(s));
    ASSERT_TRUE(first) << s.raw();
    // The cells stand apart by a blank in the dump; the names found have none.
    const std::string found = first->text.substr(0, first->text.find(' '));
    display->DoubleClick(first->rect.centreX(), first->rect.centreY());
    s = Step("kovra-search-located", [&found](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* item = tree ? ItemBelow(s, *tree, found) : nullptr;
        return item && item->has("current") && item->rect.width() > 0;
    });
    display->Key(keys::Escape);
    Step("kovra-search-closed", [](const Screen& s) { return !s.window("TfrmKovraSearch"); });

    // The user's own indicators: a new one in the first folder.
    display->Key('e', keys::Alt);
    Step("kovra-own-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    s = Step("kovra-own-tree", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        // Shown once the first folder is the current row (the loading line gone).
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return !s.window("QMenu") && first && first->text == "我的门店数据" && first->has("current") &&
               first->rect.width() > 0 && !s.shows("正在读取用户数据");
    });
    // The first folder is the current row: its popup.
    const ScreenEntry* folder = ItemBelow(s, *KovraTree(s), "我的门店数据");
    display->Click(folder->rect.centreX(), folder->rect.centreY(), 3);
    s = Step("kovra-own-popup", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        const ScreenEntry* create = menu ? ItemBelow(s, *menu, "新建指标") : nullptr;
        return create && !create->has("disabled");
    });
    PickMenuEntry(s, "新建指标");
    s = Step("kovra-new-indicator", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraNewIndicateDlg");
        const ScreenEntry* name = WidgetIn(s, "QLineEdit", "TfrmKovraNewIndicateDlg");
        return form && form->has("active") && name && name->has("focus");
    });
    display->Type("社零总额(自编)");
    display->Key(0xff09);  // Tab
    display->Key(keys::Down);
    display->Key(keys::Down);
    display->Key(keys::Down);
    s = Step("kovra-new-indicator-filled", [](const Screen& s) {
        const ScreenEntry* freq = WidgetIn(s, "TZrKovraCustomFrequencyComboBox", "TfrmKovraNewIndicateDlg");
        return s.shows("社零总额(自编)") && freq && freq->text == "月";
    });
    click(button(s, "TfrmKovraNewIndicateDlg", "确定(&O)"));
    s = Step("kovra-new-indicator-added", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* own = tree ? ItemBelow(s, *tree, "社零总额(自编)") : nullptr;
        return !s.window("TfrmKovraNewIndicateDlg") && own && own->has("current") && own->rect.width() > 0;
    });
    // 手工编辑: two months typed into the first rows, then saved.
    const auto openEditor = [&](const char* AStep) {
        const ScreenEntry* own = ItemBelow(s, *KovraTree(s), "社零总额(自编)");
        display->Click(own->rect.centreX(), own->rect.centreY(), 3);
        s = Step(std::string(AStep) + "-popup", [](const Screen& s) {
            const ScreenEntry* menu = s.window("QMenu");
            const ScreenEntry* edit = menu ? ItemBelow(s, *menu, "手工编辑") : nullptr;
            return edit && !edit->has("disabled") && ItemBelow(s, *menu, "新建指标")->has("disabled");
        });
        PickMenuEntry(s, "手工编辑");
    };
    openEditor("kovra-own-edit");
    s = Step("kovra-own-edit", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        return s.window("TfrmKovraCustomDataDlg") && grid && s.items(*grid).size() == 25 && grid->has("focus");
    });
    // A double click on a row's value opens it; a number and Enter keep it.
    const auto typeValue = [&](const std::string& AValue, const char* AStep) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::size_t row = std::string(AStep).ends_with("first") ? 1 : 2;
        const ScreenEntry* item = grid ? ItemBelow(s, *grid, s.items(*grid)[row]) : nullptr;
        ASSERT_TRUE(item) << s.raw();
        display->DoubleClick(grid->rect.right - 80, item->rect.centreY());
        Step(AStep, [](const Screen& s) {
            const ScreenEntry* editor = WidgetIn(s, "QExpandingLineEdit", "TZrKovraCustomDataGrid");
            return editor && editor->has("focus");
        });
        display->Type(AValue);
        display->Key(keys::Return);
    };
    typeValue("352", "kovra-own-edit-first");
    s = Step("kovra-own-edit-first-kept", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        return grid && !WidgetIn(s, "QExpandingLineEdit", "TZrKovraCustomDataGrid") && s.items(*grid).size() == 25 &&
               s.items(*grid)[1].ends_with(" 352");
    });
    typeValue("368", "kovra-own-edit-second");
    s = Step("kovra-own-edited", [&](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::vector<std::string> rows = grid ? s.items(*grid) : std::vector<std::string>{};
        const ScreenEntry* save = button(s, "TfrmKovraCustomDataDlg", "保存(&S)");
        return rows.size() == 25 && rows[1].ends_with(" 352") && rows[2].ends_with(" 368") && save &&
               !save->has("disabled");
    });
    // A click on the properties row's value sorts the rows by value, the
    // largest first; saving keeps each value on its month whatever the order.
    if (const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg"))
        display->Click(grid->rect.right - 80, grid->rect.top + 20);
    s = Step("kovra-own-sorted", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::vector<std::string> rows = grid ? s.items(*grid) : std::vector<std::string>{};
        return rows.size() == 25 && rows[1].ends_with(" 368") && rows[2].ends_with(" 352");
    });
    click(button(s, "TfrmKovraCustomDataDlg", "保存(&S)"));
    s = Step("kovra-own-saved", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return !s.window("TfrmKovraCustomDataDlg") && tree && ItemBelow(s, *tree, "社零总额(自编)");
    });
    openEditor("kovra-own-again");
    s = Step("kovra-own-again", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraCustomDataGrid", "TfrmKovraCustomDataDlg");
        const std::vector<std::string> rows = grid ? s.items(*grid) : std::vector<std::string>{};
        // The sample is now the two months the store holds.
        return rows.size() == 3 && rows[0].find("社零总额(自编)") != std::string::npos && rows[1].ends_with(" 352") &&
               rows[2].ends_with(" 368");
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-userdata-edit.png");
    click(button(s, "TfrmKovraCustomDataDlg", "取消(&C)"));
    Step("kovra-own-done", [](const Screen& s) { return !s.window("TfrmKovraCustomDataDlg"); });
}

// Ctrl+F again: the words box's list holds the words searched before; a
// click on the page's work file takes the focus and the search form goes.
// The derived series alone selected shows its formula in the status bar;
// 增加用户注释 keeps a note on it that the note form shows again. On the
// graph page the frame has no splitter bars; the data page brings them back.
void Tour::WalkTheSearchHistoryAndForms() {
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };
    const auto derivedRow = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        if (tree)
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "item" && e.rect.width() > 0 && e.text.rfind("CPI:当月同比", 0) == 0 &&
                    e.text.find("ANNUAL(") != std::string::npos)
                    for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                        if (&s.entries()[std::size_t(p)] == tree)
                            return &e;
        return nullptr;
    };
    Screen s = Step("kovra-history-start", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        return tree && FirstItem(s, *tree) && !s.window("TfrmKovraSearch");
    });
    click(FirstItem(s, *KovraTree(s)));
    Step("kovra-history-tree", [](const Screen& s) { return KovraTree(s) && KovraTree(s)->has("focus"); });
    display->Key('f', keys::Control);
    Step("kovra-history-form", [](const Screen& s) {
        const ScreenEntry* words = WidgetIn(s, "QLineEdit", "TfrmKovraSearch");
        return s.window("TfrmKovraSearch") && words && words->has("focus");
    });
    // The words box's list: the words searched before.
    display->Key(keys::Down, keys::Alt);
    const auto listed = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "item" && e.text == "GDP" && e.rect.width() > 0)
                for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                    if (s.entries()[std::size_t(p)].cls.ends_with("QComboBoxListView"))
                        return &e;
        return nullptr;
    };
    s = Step("kovra-history-list", [&](const Screen& s) { return listed(s) != nullptr; });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-search-history.png");
    // The earlier words chosen from the list.
    click(listed(s));
    s = Step("kovra-history-listed", [&](const Screen& s) {
        return s.window("TfrmKovraSearch") && derivedRow(s) && !s.window("QComboBoxPrivateContainer");
    });
    // The page takes the focus: the form goes. The derived row chosen.
    click(derivedRow(s));
    s = Step("kovra-history-gone", [&](const Screen& s) {
        if (s.window("TfrmKovraSearch"))
            return false;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text.rfind("  [行]:", 0) == 0 && l->text.find("[选中指标]:1 :ANNUAL(") != std::string::npos)
                return true;
        return false;
    });

    // 增加用户注释 on the derived series; the note shows again.
    const auto openNote = [&](const std::string& AStep) {
        const ScreenEntry* row = derivedRow(s);
        ASSERT_TRUE(row) << s.raw();
        display->Click(row->rect.left + 40, row->rect.centreY(), 3);
        s = Step(AStep + "-menu", [](const Screen& s) {
            const ScreenEntry* menu = s.window("QMenu");
            const ScreenEntry* note = menu ? ItemBelow(s, *menu, "增加用户注释") : nullptr;
            return note && !note->has("disabled");
        });
        PickMenuEntry(s, "增加用户注释");
    };
    openNote("kovra-note");
    s = Step("kovra-note", [](const Screen& s) {
        const ScreenEntry* form = s.window("TfrmKovraUserNote");
        const ScreenEntry* memo = WidgetIn(s, "QPlainTextEdit", "TfrmKovraUserNote");
        return form && form->title == "用户注释" && memo && memo->has("focus");
    });
    display->Type("季调后年度合计");
    s = Step("kovra-note-typed",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    for (const ScreenEntry* b : s.all("widget", "QPushButton"))
        if (b->text == "关闭(&O)" && b->rect.width() > 0)
            click(b);
    s = Step("kovra-note-closed", [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && derivedRow(s); });
    openNote("kovra-note-again");
    s = Step("kovra-note-again",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-user-note.png");
    display->Key(keys::Escape);
    s = Step("kovra-note-done",
             [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && KovraPageTab(s, "图形"); });

    // The graph page: the frame's splitter bars go; the data page brings them back.
    const auto handles = [](const Screen& s, int AThickness) {
        int n = 0;
        for (const ScreenEntry* h : s.all("widget", "QSplitterHandle"))
            for (int p = h->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (s.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage")) {
                    n += std::min(h->rect.width(), h->rect.height()) == AThickness;
                    break;
                }
        return n;
    };
    click(KovraPageTab(s, "图形"));
    s = Step("kovra-graph-page", [&](const Screen& s) {
        return KovraPageTab(s, "图形") && KovraPageTab(s, "图形")->has("current") && handles(s, 7) == 0;
    });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-graph-page.png");
    click(KovraPageTab(s, "数据"));
    Step("kovra-graph-data-page", [&](const Screen& s) {
        return KovraPageTab(s, "数据") && KovraPageTab(s, "数据")->has("current") && handles(s, 7) >= 2;
    });
    WalkTheNoteGlyph();
}

void Tour::WalkTheNoteGlyph() {
    const auto noted = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        if (tree)
            for (const ScreenEntry* row : s.all("item"))
                if (row->rect.width() > 0 && row->text.rfind("CPI:当月同比", 0) == 0 &&
                    row->text.find("ANNUAL(") != std::string::npos &&
                    tree->rect.contains(row->rect.left, row->rect.top))
                    return row;
        return nullptr;
    };
    Screen s = Step("kovra-note-glyph", [&](const Screen& s) { return noted(s) && !s.window("TfrmKovraUserNote"); });
    const ScreenEntry* row = noted(s);
    ASSERT_TRUE(row) << s.raw();
    // The glyph: 14 pixels square, its right edge 3 pixels inside the cell's,
    // mostly yellow (a sheet with written lines).
    const int top = row->rect.top + (row->rect.height() - 14) / 2;
    const apptest::ScreenRect glyph{row->rect.right - 17, top, row->rect.right - 3, top + 14};
    const auto picture = testkit::binDir().parent_path() / "kovra-note-glyph.png";
    ASSERT_TRUE(display->Screenshot(picture));
    EXPECT_GT(ColourShare(QImage(QString::fromStdString(picture.string())), glyph, 0xFFFF80), 0.4)
        << "no note glyph at " << glyph.left << "," << glyph.top;
    display->Click(glyph.centreX(), glyph.centreY());
    s = Step("kovra-note-glyph-click",
             [](const Screen& s) { return s.window("TfrmKovraUserNote") && s.shows("季调后年度合计"); });
    display->Key(keys::Escape);
    Step("kovra-note-glyph-done", [&](const Screen& s) { return !s.window("TfrmKovraUserNote") && noted(s); });
}

// The catalogue again: its header over the rows, GDP's folder open; the
// note glyph at the start of a GDP row (blue, once the properties have
// come) opens the indicator's note on a left click.
void Tour::WalkTheCatalogueTreeBase() {
    Command("kovra", "经济数据库(Kovra)");
    Screen s = Step("kovra-base-catalogue", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* top = tree ? ItemBelow(s, *tree, "国民经济核算") : nullptr;
        return top && top->rect.width() > 0;
    });
    for (const char* folder : {"国民经济核算", "国内生产总值"}) {
        const char* below = folder == std::string("国民经济核算") ? "国内生产总值" : "GDP:当季值";
        const ScreenEntry* item = ItemBelow(s, *KovraTree(s), folder);
        ASSERT_TRUE(item) << s.raw();
        if (!ItemBelow(s, *KovraTree(s), below))
            display->DoubleClick(item->rect.centreX(), item->rect.centreY());
        s = Step("kovra-base-open", [below](const Screen& s) {
            const ScreenEntry* tree = KovraTree(s);
            const ScreenEntry* row = tree ? ItemBelow(s, *tree, below) : nullptr;
            return row && row->rect.width() > 0;
        });
    }
    // The header: a strip above the rows, as wide as the tree.
    const auto header = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        if (tree)
            for (int c : tree->children)
                if (const ScreenEntry& e = s.entries()[std::size_t(c)];
                    e.kind == "widget" && e.cls.ends_with("QHeaderView") && e.rect.width() > 100 &&
                    e.rect.height() > 10 && e.rect.top < tree->rect.top + 10)
                    return &e;
        return nullptr;
    };
    const auto row = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        return tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
    };
    // The glyph: a 14-pixel square left in the row's name cell, mostly blue.
    const auto picture = testkit::binDir().parent_path() / "kovra-catalogue-tree.png";
    apptest::ScreenRect glyph{};
    const auto findGlyph = [&](const Screen& s) {
        const ScreenEntry* r = row(s);
        const ScreenEntry* tree = KovraTree(s);
        if (!r || !tree || !header(s) || !display->Screenshot(picture))
            return false;
        const QImage shot(QString::fromStdString(picture.string()));
        const int top = r->rect.top + (r->rect.height() - 14) / 2;
        for (int x = tree->rect.left; x < r->rect.left + 20; ++x) {
            const apptest::ScreenRect at{x, top, x + 14, top + 14};
            if (ColourShare(shot, at, 0x0060C0) > 0.5) {
                glyph = at;
                return true;
            }
        }
        return false;
    };
    s = Step("kovra-base-glyph", [&](const Screen& s) { return findGlyph(s); });
    ASSERT_GT(glyph.width(), 0) << s.raw();
    display->Click(glyph.centreX(), glyph.centreY());
    s = Step("kovra-base-note",
             [](const Screen& s) { return s.window("TfrmKovraNote") && s.shows("国内生产总值按季度核算"); });
    display->Screenshot(testkit::binDir().parent_path() / "kovra-catalogue-note.png");
    display->Key(keys::Escape);
    Step("kovra-base-done", [&](const Screen& s) { return !s.window("TfrmKovraNote") && row(s); });
}

// The cursor resting on GDP:当季值's name in the catalogue: after three
// seconds the tree's tooltip shows the indicator's properties, a line each.
void Tour::WalkThePropertyTooltip() {
    const auto row = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* tree = KovraTree(s);
        return tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
    };
    Screen s = Step("kovra-tip-row", [&](const Screen& s) { return row(s) && row(s)->rect.width() > 0; });
    const ScreenEntry* gdp = row(s);
    ASSERT_TRUE(gdp) << s.raw();
    // On the name, past the note glyph, inside the tree's pane.
    const int x = std::min(gdp->rect.left + 80, KovraTree(s)->rect.right - 20);
    display->Move(x - 5, gdp->rect.centreY());
    display->Move(x, gdp->rect.centreY());
    // The tooltip: a window of its own, on the screen.
    const auto tip = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* l : s.all("window", "QLabel"))
            if (l->text.find("[指标名称]:") != std::string::npos && l->has("exposed"))
                return l;
        return nullptr;
    };
    s = Step(
        "kovra-tip",
        [&](const Screen& s) {
            const ScreenEntry* t = tip(s);
            return t && t->text.find("[指标ID]:") != std::string::npos &&
                   t->text.find("[频率]:季") != std::string::npos && t->text.find("[国家]:") != std::string::npos;
        },
        20s);
    ASSERT_TRUE(tip(s)) << s.raw();
    display->Screenshot(testkit::binDir().parent_path() / "kovra-property-tip.png");
    // Off the tree, the tooltip goes.
    display->Move(x, KovraTree(s)->rect.top - 40);
    s = Step("kovra-tip-gone", [&](const Screen& s) { return !tip(s); });
    // At the walk's end the work file holds each series it was given once.
    std::vector<std::string> names;
    for (const ScreenEntry* e : KovraWorkFileRows(s))
        names.push_back(KovraWorkFileRowName(*e));
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << testing::PrintToString(names);
    EXPECT_EQ(names.size(), 5u) << testing::PrintToString(names);
    for (const char* name : {"GDP:当季值", "GDP:累计值", "CPI:当月同比", "CPI:当月同比:年度", "GDP:当季值:区间求和"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name << ": " << testing::PrintToString(names);
}

}  // namespace apptest::tour
