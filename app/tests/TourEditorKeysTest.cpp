// Keys typed while an editor of a page has the focus reach that editor
// through the shell's key path: the information centre's title search, the
// bank screener's keyword and its result grid's F9, a work-file row and a
// folder of the user's own data renamed with F2, and a digit typed on a
// cell of the economic database's grid. None opens the smart input; the
// list combos of the pages keep their letters and digits (below).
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
    // F9 on a product of the result grid opens that product's page, through
    // the page's own key: a product the cache does not know opens none
    // (the shell's F9 opened the share shown before). The keyword edit
    // typed into next is still there.
    const auto product = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* g : s.all("widget", "TZrURCReportGridView"))
            if (g->rect.width() > 0 && s.shows(*g, "产品名称"))
                for (const ScreenEntry* t : s.textEntries(*g))
                    if (t->text.find("理财") != std::string::npos && t->text.ends_with("号"))
                        return t;
        return nullptr;
    };
    s = Step("keys-bank-products", [&](const Screen& s) { return product(s) != nullptr; });
    ASSERT_TRUE(product(s)) << s.raw();
    click(product(s));
    display->Key(keys::F(9));
    click(keyword(s));
    rig.WaitForScreen([&](const Screen& s) { return keyword(s) && keyword(s)->has("focus"); });
    display->Type("9");
    s = Step("keys-bank-f9", [&](const Screen& s) {
        const ScreenEntry* f9 = WidgetIn(s, "QTreeWidget", "TfrmF9SecInfo");
        return keyword(s) && keyword(s)->text == "2029" && !(f9 && f9->rect.width() > 0) && !s.window("TfrmCommand");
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

    // 经济数据库 → 云数据管理(Beta): F2 on the user's folder renames it in
    // place (it once opened the trade list, the shell's F2).
    display->Key('e', keys::Alt);
    Step("keys-kovra-own-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "云数据管理(Beta)(C)");
    });
    display->Key('c');
    const auto own = [](const Screen& s, const std::string& AText) -> const ScreenEntry* {
        const ScreenEntry* tree = WidgetIn(s, "TCustomIndictionTreeView", "TfrmKovraPage");
        const ScreenEntry* item = tree && tree->rect.width() > 0 ? ItemBelow(s, *tree, AText) : nullptr;
        return item && item->rect.width() > 0 ? item : nullptr;
    };
    s = Step("keys-kovra-own", [&](const Screen& s) { return !s.window("QMenu") && own(s, "调研指标"); });
    ASSERT_TRUE(own(s, "调研指标")) << s.raw();
    click(own(s, "调研指标"));
    rig.WaitForScreen([&](const Screen& s) { return own(s, "调研指标") && own(s, "调研指标")->has("current"); });
    display->Key(keys::F(2));
    s = Step("keys-kovra-own-rename", [&](const Screen& s) {
        const ScreenEntry* editor = FocusedEditIn(s, "TCustomIndictionTreeView");
        return editor && editor->text == "调研指标" && !s.object("TGPDealReportList") && !s.window("TfrmCommand");
    });
    display->Key('a', keys::Control);
    display->Type("2025");
    display->Key(keys::Return);
    Step("keys-kovra-own-renamed", [&](const Screen& s) {
        return !FocusedEditIn(s, "TCustomIndictionTreeView") && own(s, "2025") && !own(s, "调研指标") &&
               !s.window("TfrmCommand");
    });
}

}  // namespace apptest::tour

namespace apptest::tour {

namespace {

// A widget of a class whose object name is AName.
const ScreenEntry* NamedWidget(const Screen& AScreen, std::string_view AClass, const std::string& AName) {
    for (const ScreenEntry* e : AScreen.all("widget", AClass))
        if (e->values.count("name") && e->values.at("name") == AName && e->rect.width() > 0)
            return e;
    return nullptr;
}

// The combo box right of its label, on the same line.
const ScreenEntry* ComboRightOf(const Screen& AScreen, const std::string& ALabel) {
    const ScreenEntry* label = nullptr;
    for (const ScreenEntry* l : AScreen.all("widget", "QLabel"))
        if (l->text == ALabel && l->rect.width() > 0)
            label = l;
    const ScreenEntry* found = nullptr;
    for (const ScreenEntry* c : label ? AScreen.all("widget", "QComboBox") : std::vector<const ScreenEntry*>{})
        if (c->rect.left >= label->rect.right - 2 && std::abs(c->rect.centreY() - label->rect.centreY()) < 8 &&
            (!found || c->rect.left < found->rect.left))
            found = c;
    return found;
}

}  // namespace

// A list combo keeps the letters and digits typed into it (its type-ahead):
// the focus is given by a click, then the keys go to the box, not to the
// smart input. AFind finds the box again on
// each screen; AChosen, when given, tells the entry the keys chose (else
// the entry stays: no entry begins with them).
class ListComboTour : public Tour {
protected:
    void TypeIntoListCombo(const std::string& AStep, const std::function<const ScreenEntry*(const Screen&)>& AFind,
                           const std::string& AKeys, const std::function<bool(const std::string&)>& AChosen = nullptr) {
        Screen s = Step(AStep + "-box", [&](const Screen& s) { return AFind(s) != nullptr; });
        const ScreenEntry* box = AFind(s);
        ASSERT_TRUE(box) << s.raw();
        const std::string before = box->text;
        // A click gives the box the focus (and may drop its list down,
        // which Return folds up on the entry shown).
        display->Click(box->rect.centreX(), box->rect.centreY());
        const Screen clicked = rig.WaitForScreen([&](const Screen& s) {
            const ScreenEntry* b = AFind(s);
            return s.window("QComboBoxPrivateContainer") || (b && b->has("focus"));
        });
        if (clicked.window("QComboBoxPrivateContainer"))
            display->Key(keys::Return);
        Step(AStep + "-focused", [&](const Screen& s) {
            const ScreenEntry* b = AFind(s);
            return b && b->has("focus") && !s.window("QComboBoxPrivateContainer");
        });
        display->Type(AKeys);
        s = Step(AStep + "-typed", [&](const Screen& s) {
            const ScreenEntry* b = AFind(s);
            return b && b->has("focus") && !s.window("TfrmCommand") && (!AChosen || AChosen(b->text));
        });
        ASSERT_TRUE(AFind(s)) << s.raw();
        if (!AChosen) {
            EXPECT_EQ(AFind(s)->text, before) << "no entry begins with " << AKeys;
        }
        EXPECT_FALSE(s.window("TfrmCommand")) << s.raw();
    }
};

// The deep-information page (F9): the statement's currency box picks the
// entry a typed letter begins ("u": USD).
TEST_F(ListComboTour, TheDeepInformationPagesCurrencyBoxTakesTypedLetters) {
    Step(
        "f9-keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("600000", "浦发银行");
    Step("f9-keys-share", [](const Screen& s) { return MinuteTitle(s) == "600000.SH[浦发银行]"; });
    display->Key(keys::F(9));
    Screen s = Step("f9-keys-page", [](const Screen& s) {
        const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmF9SecInfo");
        return tree && ItemBelow(s, *tree, "利润表");
    });
    const ScreenEntry* income = ItemBelow(s, *WidgetIn(s, "QTreeWidget", "TfrmF9SecInfo"), "利润表");
    ASSERT_TRUE(income) << s.raw();
    display->Click(income->rect.centreX(), income->rect.centreY());
    // The figures of the statement's 营业收入 row, left to right, and its heading.
    const auto revenue = [](const Screen& s, std::string* AHeading = nullptr) {
        std::vector<double> out;
        for (const ScreenEntry* g : s.all("widget", "TZrF9DataGridView")) {
            const std::vector<const ScreenEntry*> cells = s.textEntries(*g);
            const auto label = std::find_if(cells.begin(), cells.end(),
                                            [](const ScreenEntry* c) { return c->text.rfind("营业收入(", 0) == 0; });
            if (label == cells.end())
                continue;
            if (AHeading)
                *AHeading = (*label)->text;
            for (const ScreenEntry* c : cells) {
                std::string digits = c->text;
                std::erase(digits, ',');
                if (c != *label && c->rect.top == (*label)->rect.top)
                    if (const std::optional<double> v = platform::text::parseDecimal(digits))
                        out.push_back(*v);
            }
        }
        return out;
    };
    s = Step("f9-keys-income", [&](const Screen& s) { return revenue(s).size() >= 4; });
    const std::vector<double> inYuan = revenue(s);
    const auto currency = [](const Screen& s) { return NamedWidget(s, "QComboBox", "cbCurrency"); };
    TypeIntoListCombo("f9-keys-currency", currency, "u",
                      [](const std::string& AEntry) { return AEntry.rfind("USD", 0) == 0; });
    // USD chosen: every figure is the yuan's divided by the rate the entry
    // names, and the heading names the currency.
    s = rig.WaitForScreen([](const Screen& s) { return NamedWidget(s, "QComboBox", "cbCurrency") != nullptr; });
    const std::string entry = currency(s)->text;
    const std::optional<double> rate = platform::text::parseDecimal(entry.substr(entry.find(':') + 2));
    ASSERT_TRUE(rate && *rate > 0 && *rate != 1) << entry;
    const auto converted = [&](const Screen& s) {
        const std::vector<double> now = revenue(s);
        if (now.size() != inYuan.size())
            return false;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (std::fabs(now[i] - inYuan[i] / *rate) > 0.006 + std::fabs(now[i]) * 1e-12)
                return false;
        return true;
    };
    s = Step("f9-keys-in-usd", converted);
    std::string heading;
    revenue(s, &heading);
    EXPECT_EQ(heading, "营业收入(美元)") << s.raw();
}

// The research add-in's stock selection: its period box keeps a digit.
TEST_F(ListComboTour, TheStockSelectionsPeriodBoxKeepsTypedDigits) {
    Step(
        "research-keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    display->Key('y', keys::Alt);
    Step("research-keys-menu", [](const Screen& s) { return MenuOffers(s, "Orvane主力跟踪选股(S)"); });
    display->Key('s');
    const auto period = [](const Screen& s) { return ComboRightOf(s, "选择时间区间："); };
    TypeIntoListCombo("research-keys-period", period, "5");
}

// The screener's condition grid: the operator cell's box keeps a digit and
// a letter (no operator begins with them); Escape closes the cell's box and
// leaves the page where it is.
TEST_F(ListComboTour, TheScreenersOperatorBoxKeepsTypedKeys) {
    Step(
        "screener-keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    Command("tjxg", "条件选股");
    Screen s = Step("screener-keys-page", [](const Screen& s) { return ViewWithItem(s, "QTabBar", "Zelm方案"); });
    const ScreenEntry* tabs = ViewWithItem(s, "QTabBar", "Zelm方案");
    ASSERT_TRUE(tabs) << s.raw();
    const ScreenEntry* planTab = ItemBelow(s, *tabs, "Zelm方案");
    display->Click(planTab->rect.centreX(), planTab->rect.centreY());
    s = Step("screener-keys-plans", [](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", "股票筛选模板——低市盈率");
        const ScreenEntry* plan = tree ? ItemBelow(s, *tree, "股票筛选模板——低市盈率") : nullptr;
        return plan && plan->rect.width() > 0;
    });
    const ScreenEntry* plan =
        ItemBelow(s, *ViewWithItem(s, "QTreeWidget", "股票筛选模板——低市盈率"), "股票筛选模板——低市盈率");
    display->DoubleClick(plan->rect.centreX(), plan->rect.centreY());
    // The plan's first condition's operator cell.
    const auto operatorCell = [](const Screen& s) -> const ScreenEntry* {
        const ScreenEntry* grid = NamedWidget(s, "TConditionGridView", "PlanTree");
        if (!grid)
            return nullptr;
        for (const ScreenEntry* row : s.all("item"))
            if (row->parent >= 0 && &s.entries()[std::size_t(row->parent)] == grid && row->rect.width() > 0 &&
                (row->text.find("<=") != std::string::npos || row->text.find(">=") != std::string::npos ||
                 row->text.find(" < ") != std::string::npos || row->text.find(" > ") != std::string::npos))
                return row;
        return nullptr;
    };
    s = Step("screener-keys-conditions", [&](const Screen& s) { return operatorCell(s) != nullptr; });
    const ScreenEntry* grid = NamedWidget(s, "TConditionGridView", "PlanTree");
    const ScreenEntry* row = operatorCell(s);
    ASSERT_TRUE(grid && row) << s.raw();
    // The operator's column: after the number's 50 pixels and three tenths
    // twice of the rest but 130 pixels.
    const int rest = grid->rect.width() - 2 - 130;
    const int x = grid->rect.left + 1 + 50 + rest * 65 / 100;
    display->DoubleClick(x, row->rect.centreY());
    const auto box = [](const Screen& s) { return NamedWidget(s, "QComboBox", "ConditionCombo"); };
    s = Step("screener-keys-box", [&](const Screen& s) { return box(s) && box(s)->has("focus"); });
    display->Type("5");
    s = Step("screener-keys-digit",
             [&](const Screen& s) { return box(s) && box(s)->has("focus") && !s.window("TfrmCommand"); });
    display->Type("a");
    s = Step("screener-keys-letter", [&](const Screen& s) {
        return box(s) && box(s)->has("focus") && box(s)->text == ">" && !s.window("TfrmCommand");
    });
    display->Key(keys::Escape);
    Step("screener-keys-closed", [&](const Screen& s) {
        return !box(s) && NamedWidget(s, "TConditionGridView", "PlanTree") && !s.window("TfrmCommand") &&
               ViewWithItem(s, "QTabBar", "Zelm方案");
    });
}

// The holding-period calculator's 结算方式 cell: its box picks the entry a
// typed letter begins (its next one, T+1, for the "t" of T+0).
TEST_F(ListComboTour, TheBondCalculatorsCellBoxTakesTypedLetters) {
    Step(
        "bc-keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    OpenBondCalculator("bc-keys", "持有期收益分析(2)", '2');
    Screen s = Step(
        "bc-keys-calculator",
        [](const Screen& s) { return s.textCell("T+0") && NamedWidget(s, "TfrmBC2Frame", "frmBC2Frame"); }, 60s);
    const ScreenEntry* settle = s.textCell("T+0");
    ASSERT_TRUE(settle) << s.raw();
    display->Click(settle->rect.centreX(), settle->rect.centreY());
    const auto box = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry* c : s.all("widget", "QComboBox"))
            if (c->rect.width() > 0 && c->has("focus") && WidgetIn(s, "QComboBox", "TZrBCGridView"))
                return c;
        return nullptr;
    };
    s = Step("bc-keys-box", [&](const Screen& s) { return box(s) && box(s)->text == "T+0"; });
    display->Type("t");
    Step("bc-keys-typed", [&](const Screen& s) { return box(s) && box(s)->text == "T+1" && !s.window("TfrmCommand"); });
}

// The quotation sequence's window: its period box keeps what is typed.
TEST_F(ListComboTour, TheQuotationSequencesBoxesKeepTypedKeys) {
    Step(
        "sequence-keys-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    display->Key('d', keys::Alt);
    Step("sequence-keys-menu", [](const Screen& s) {
        const ScreenEntry* menu = s.window("QMenu");
        return menu && ItemBelow(s, *menu, "行情序列(Q)");
    });
    display->Key('q');
    const auto period = [](const Screen& s) { return NamedWidget(s, "QComboBox", "cbPeriod"); };
    TypeIntoListCombo("sequence-keys-period", period, "7");
}

}  // namespace apptest::tour
