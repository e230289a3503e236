// Keys typed while an editor of a page has the focus reach that editor
// through the shell's key path: the information centre's title search, the
// bank screener's keyword, a work-file row renamed with F2 and a digit typed
// on a cell of the economic database's grid. None opens the smart input.
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

// The line edit of a page that has the focus, if any (a view's in-place
// editor is a line edit of a class of its own).
const ScreenEntry* FocusedEditIn(const Screen& s, std::string_view APage) {
    std::vector<const ScreenEntry*> edits = s.all("widget", "QLineEdit");
    for (const ScreenEntry* e : s.all("widget", "QExpandingLineEdit"))
        edits.push_back(e);
    for (const ScreenEntry* e : edits)
        if (e->has("focus"))
            for (int p = e->parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (s.entries()[std::size_t(p)].cls.ends_with(APage))
                    return e;
    return nullptr;
}

}  // namespace

TEST_F(Tour, KeysReachTheEditorThatHasTheFocus) {
    Screen s = Step(
        "keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const auto click = [this](const ScreenEntry* AEntry) {
        display->Click(AEntry->rect.centreX(), AEntry->rect.centreY());
    };

    // The information centre's title search takes a word.
    Command("newsbeta", "财经新闻");
    s = Step("keys-ii-sheet", [](const Screen& s) {
        const ScreenEntry* search = WidgetIn(s, "QLineEdit", "TfrmIISheet");
        return search && search->rect.width() > 0;
    });
    ASSERT_TRUE(WidgetIn(s, "QLineEdit", "TfrmIISheet")) << s.raw();
    click(WidgetIn(s, "QLineEdit", "TfrmIISheet"));
    rig.WaitForScreen([](const Screen& s) { return FocusedEditIn(s, "TfrmIISheet") != nullptr; });
    display->Type("bank");
    Step("keys-ii-search-typed", [](const Screen& s) {
        const ScreenEntry* search = FocusedEditIn(s, "TfrmIISheet");
        return search && search->text == "bank" && !s.window("TfrmCommand");
    });
    // The sheet's grid takes the focus from the edit: typing opens the smart input again.
    ASSERT_TRUE(WidgetIn(s, "TZrIIGridView", "TfrmIISheet")) << s.raw();
    click(WidgetIn(s, "TZrIIGridView", "TfrmIISheet"));
    rig.WaitForScreen([](const Screen& s) { return !FocusedEditIn(s, "TfrmIISheet"); });

    // The bank screener's keyword of the product name takes digits.
    display->Key('r', keys::Alt);
    Step("keys-report-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "银行理财产品筛选(S)");
    });
    display->Key('s');
    // The edit right of its label "产品名称关键字".
    const auto keyword = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* label = nullptr;
        for (const ScreenEntry* l : s.all("widget", "QLabel"))
            if (l->text == "产品名称关键字" && l->rect.width() > 0)
                label = l;
        for (const ScreenEntry* e : label ? s.all("widget", "QLineEdit") : std::vector<const ScreenEntry*>{})
            if (e->rect.left >= label->rect.right && e->rect.left < label->rect.right + 30 &&
                std::abs(e->rect.centreY() - label->rect.centreY()) < 8)
                return e;
        return nullptr;
    };
    s = Step("keys-bank-screener", [&](const Screen& s) { return keyword(s) != nullptr; });
    ASSERT_TRUE(keyword(s)) << s.raw();
    click(keyword(s));
    rig.WaitForScreen([&](const Screen& s) { return keyword(s) && keyword(s)->has("focus"); });
    display->Type("2024");
    s = Step("keys-bank-keyword-typed",
             [&](const Screen& s) { return keyword(s) && keyword(s)->text == "2024" && !s.window("TfrmCommand"); });
    // Backspace takes a digit back there, and runs no earlier command.
    display->Key(keys::BackSpace);
    s = Step("keys-bank-keyword-back", [&](const Screen& s) {
        return keyword(s) && keyword(s)->text == "202" && !s.window("TfrmCommand") && s.shows("产品名称关键字");
    });
    ASSERT_TRUE(ViewWithItem(s, "QTreeWidget", "全部银行")) << s.raw();
    click(ViewWithItem(s, "QTreeWidget", "全部银行"));
    rig.WaitForScreen([&](const Screen& s) { return keyword(s) && !keyword(s)->has("focus"); });

    // The economic database: GDP into the work file, F2 on its row and a
    // new name typed; then its data, and a digit typed on a value cell.
    Command("kovra", "经济数据库(Kovra)");
    Step("keys-kovra", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* first = tree ? FirstItem(s, *tree) : nullptr;
        return first && first->text == "国民经济核算" && tree->has("focus");
    });
    display->Key(keys::Right);
    s = Step("keys-kovra-first-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* gdp = tree ? ItemBelow(s, *tree, "国内生产总值") : nullptr;
        return gdp && gdp->rect.width() > 0;
    });
    const ScreenEntry* folder = ItemBelow(s, *KovraTree(s), "国内生产总值");
    ASSERT_TRUE(folder) << s.raw();
    display->DoubleClick(folder->rect.centreX(), folder->rect.centreY());
    s = Step("keys-kovra-folder", [](const Screen& s) {
        const ScreenEntry* tree = KovraTree(s);
        const ScreenEntry* leaf = tree ? ItemBelow(s, *tree, "GDP:当季值") : nullptr;
        return leaf && leaf->rect.width() > 0;
    });
    const ScreenEntry* leaf = ItemBelow(s, *KovraTree(s), "GDP:当季值");
    ASSERT_TRUE(leaf) << s.raw();
    display->DoubleClick(leaf->rect.centreX(), leaf->rect.centreY());
    s = Step("keys-kovra-added", [](const Screen& s) { return KovraWorkFileRow(s, "GDP:当季值", "") != nullptr; });
    ASSERT_TRUE(KovraWorkFileRow(s, "GDP:当季值", "")) << s.raw();
    click(KovraWorkFileRow(s, "GDP:当季值", ""));
    rig.WaitForScreen([](const Screen& s) {
        const ScreenEntry* work = WidgetIn(s, "TWorkFileTreeView", "TfrmKovraPage");
        return work && work->has("focus");
    });
    display->Key(keys::F(2));
    s = Step("keys-kovra-rename", [](const Screen& s) {
        const ScreenEntry* editor = FocusedEditIn(s, "TWorkFileTreeView");
        return editor && editor->text.starts_with("GDP") && !s.window("TfrmCommand");
    });
    display->Key('a', keys::Control);
    display->Type("GDPq");
    s = Step("keys-kovra-rename-typed", [](const Screen& s) {
        const ScreenEntry* editor = FocusedEditIn(s, "TWorkFileTreeView");
        return editor && editor->text == "GDPq" && !s.window("TfrmCommand");
    });
    display->Key(keys::Return);
    s = Step("keys-kovra-renamed", [](const Screen& s) {
        return !FocusedEditIn(s, "TWorkFileTreeView") && KovraWorkFileRow(s, "GDPq", "") && !s.window("TfrmCommand");
    });

    const ScreenEntry* load = nullptr;
    for (const ScreenEntry* b : s.all("widget", "QToolButton"))
        if (b->text == "提取数据" && b->rect.width() > 0)
            load = b;
    ASSERT_TRUE(load) << s.raw();
    click(load);
    s = Step("keys-kovra-data", [](const Screen& s) {
        const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
        return grid && grid->rect.height() > 200 && s.items(*grid).size() > 80;
    });
    const ScreenEntry* grid = WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage");
    // The third data row's value (below the 119-pixel header).
    display->Click(grid->rect.left + 200, grid->rect.top + 119 + 18 * 2 + 10);
    display->Type("5");
    s = Step("keys-kovra-cell-typed", [](const Screen& s) {
        const ScreenEntry* editor = FocusedEditIn(s, "TZrKovraDataGrid");
        return editor && editor->text == "5" && !s.window("TfrmCommand");
    });
    display->Type(".25");
    s = Step("keys-kovra-cell-more", [](const Screen& s) {
        const ScreenEntry* editor = FocusedEditIn(s, "TZrKovraDataGrid");
        return editor && editor->text == "5.25" && !s.window("TfrmCommand");
    });
    // Escape closes the cell's editor, and the page stays.
    display->Key(keys::Escape);
    Step("keys-kovra-cell-cancelled", [](const Screen& s) {
        return !FocusedEditIn(s, "TZrKovraDataGrid") && WidgetIn(s, "TZrKovraDataGrid", "TfrmKovraPage") &&
               !s.window("TfrmCommand") && !s.window("QMessageBox");
    });
}

}  // namespace apptest::tour
