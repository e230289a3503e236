// The end-to-end walks' shared helpers and steps.
#include "app/tests/TourKit.h"

namespace apptest::tour {

// The minute chart's title: "600000.SH[浦发银行]".
std::string MinuteTitle(const Screen& AScreen) { return ChartTitle(AScreen, AScreen.object("TGPMinute")); }

std::string MasterMinuteTitle(const Screen& AScreen) {
    return ChartTitle(AScreen, MasterPageObject(AScreen, "TGPMinute"));
}

bool MenuOffers(const Screen& AScreen, const std::string& ACaption) {
    const ScreenEntry* m = AScreen.window("QMenu");
    if (!m)
        return false;
    const std::vector<std::string> items = AScreen.items(*m);
    return std::find(items.begin(), items.end(), ACaption) != items.end();
}

const ScreenEntry* MenuWith(const Screen& AScreen, const std::string& AItem) {
    for (const ScreenEntry* m : AScreen.all("window", "QMenu"))
        if (ItemBelow(AScreen, *m, AItem))
            return m;
    return nullptr;
}

const ScreenEntry* KovraPageTab(const Screen& AScreen, const std::string& AText) {
    // The page's tab bars: the data and graph pages', and the one over the
    // catalogue and the user's files.
    for (const ScreenEntry* bar : AScreen.all("widget", "QTabBar"))
        for (int p = bar->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
            if (AScreen.entries()[std::size_t(p)].cls.ends_with("TfrmKovraPage")) {
                if (const ScreenEntry* tab = ItemBelow(AScreen, *bar, AText))
                    return tab;
                break;
            }
    return nullptr;
}

// The share of the pixels of a picture's rectangle that have the colour
// (0xRRGGBB, each channel within 12).
double ColourShare(const QImage& APicture, const apptest::ScreenRect& ARect, unsigned AColour) {
    const QColor want(QRgb(0xFF000000u | AColour));
    long hits = 0, all = 0;
    for (int y = std::max(0, ARect.top); y < std::min(APicture.height(), ARect.bottom); ++y)
        for (int x = std::max(0, ARect.left); x < std::min(APicture.width(), ARect.right); ++x) {
            const QColor c = APicture.pixelColor(x, y);
            ++all;
            hits += std::abs(c.red() - want.red()) <= 12 && std::abs(c.green() - want.green()) <= 12 &&
                    std::abs(c.blue() - want.blue()) <= 12;
        }
    return all ? double(hits) / double(all) : 0;
}

// The first widget of a class inside a page of another (pages stay in the
// master page's area under the one in front, so a class alone may find the
// wrong page's).
const ScreenEntry* WidgetIn(const Screen& AScreen, std::string_view AClass, std::string_view APage) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[p].parent)
            if (AScreen.entries()[p].cls.ends_with(APage))
                return w;
    return nullptr;
}

// The file dialog's own name box (a focused line edit of a class of its own).
const ScreenEntry* FileDialogNameBox(const Screen& s) {
    const ScreenEntry* dialog = s.window("QFileDialog");
    if (!dialog)
        return nullptr;
    for (const ScreenEntry& e : s.entries())
        if (e.kind == "widget" && e.cls.ends_with("LineEdit") && e.has("focus"))
            for (int p = e.parent; p >= 0; p = s.entries()[std::size_t(p)].parent)
                if (&s.entries()[std::size_t(p)] == dialog)
                    return &e;
    return nullptr;
}

// The economic database page's indicator tree shown: the catalogue's or the user's own.
const ScreenEntry* KovraTree(const Screen& AScreen) {
    const ScreenEntry* tree = WidgetIn(AScreen, "TIndictionTreeView", "TfrmKovraPage");
    return tree ? tree : WidgetIn(AScreen, "TCustomIndictionTreeView", "TfrmKovraPage");
}

std::string WorkbookStream(const std::filesystem::path& AFile) {
    std::string bytes;
    if (!testkit::waitFor(
            [&] {
                std::ifstream in(AFile, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
                return bytes.size() > 512;
            },
            10s))
        return {};
    for (const xls::cfb::TElement& e : xls::cfb::ReadDocument(bytes, xls::ECFILE_OPEN_DOCFILE))
        if (e.Name == u"Workbook")
            return e.Data;
    return {};
}

std::string Utf16Bytes(const std::u16string& AText) {
    return std::string(reinterpret_cast<const char*>(AText.data()), AText.size() * 2);
}

std::map<int, std::vector<std::pair<unsigned, std::string>>> WorkbookChartRecords(const std::string& AStream) {
    const auto u16 = [&](std::size_t AAt) {
        return static_cast<unsigned>(static_cast<unsigned char>(AStream[AAt]) |
                                     static_cast<unsigned char>(AStream[AAt + 1]) << 8);
    };
    std::map<int, std::vector<std::pair<unsigned, std::string>>> charts;
    // Place 0 is the globals; a chart's BOF opens a second level inside a sheet.
    int sheet = -1, depth = 0;
    for (std::size_t at = 0; at + 4 <= AStream.size();) {
        const unsigned id = u16(at), size = u16(at + 2);
        if (id == 0 && depth == 0)
            break;
        if (id == 0x0809 && depth++ == 0)
            ++sheet;
        if (depth == 2)
            charts[sheet].emplace_back(id, AStream.substr(at + 4, size));
        if (id == 0x000A)
            --depth;
        at += 4 + size;
    }
    return charts;
}

// The first row of a view.
const ScreenEntry* FirstItem(const Screen& AScreen, const ScreenEntry& AView) {
    for (int c : AView.children)
        if (AScreen.entries()[c].kind == "item")
            return &AScreen.entries()[c];
    return nullptr;
}

// The item of that text anywhere below an entry (a tree's rows at every depth).
const ScreenEntry* ItemBelow(const Screen& AScreen, const ScreenEntry& AEntry, const std::string& AText) {
    for (int c : AEntry.children) {
        const ScreenEntry& e = AScreen.entries()[std::size_t(c)];
        if (e.kind == "item" && e.text == AText)
            return &e;
        if (const ScreenEntry* deeper = ItemBelow(AScreen, e, AText))
            return deeper;
    }
    return nullptr;
}

// The first widget of a class that holds an item of that text.
const ScreenEntry* ViewWithItem(const Screen& AScreen, std::string_view AClass, const std::string& AText) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        if (ItemBelow(AScreen, *w, AText))
            return w;
    return nullptr;
}

// The visible button of that caption.
const ScreenEntry* Button(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry* b : AScreen.all("widget", "QPushButton"))
        if (b->text == ACaption && b->rect.width() > 0)
            return b;
    return nullptr;
}

std::map<std::string, std::vector<RankingRow>> RankingLists(const Screen& AScreen) {
    static const char* const kTitles[] = {"涨幅排名",     "5分钟涨幅排名", "换手率排名", "跌幅排名", "5分钟跌幅排名",
                                          "成交金额排名", "振幅排名",      "量比排名",   "委比排名"};
    std::map<std::string, std::vector<RankingRow>> lists;
    for (const ScreenEntry* list : AScreen.all("object", "TGPTop8Report")) {
        const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*list);
        const auto title = std::find_if(texts.begin(), texts.end(), [](const ScreenEntry* t) {
            return std::find(std::begin(kTitles), std::end(kTitles), t->text) != std::end(kTitles);
        });
        if (title == texts.end())
            continue;
        std::vector<RankingRow>& rows = lists[(*title)->text];
        for (const ScreenEntry* t : texts) {
            if (t == *title)
                continue;
            // A row's texts share its line; the number opens it.
            if (rows.empty() || std::abs(t->rect.top - rows.back().rect.top) > 4)
                rows.push_back({{}, {list->rect.left, t->rect.top, list->rect.right, t->rect.bottom}});
            rows.back().texts.push_back(t->text);
        }
    }
    return lists;
}

// The six-digit codes of the universe's securities.
const std::set<std::string>& UniverseCodes() {
    static const std::set<std::string> codes = [] {
        std::set<std::string> out;
        for (const testkit::standin::Security& sec : testkit::standin::makeUniverse(1))
            out.insert(sec.code.substr(0, 6));
        return out;
    }();
    return codes;
}

// Every one of the nine lists with eight rows, each numbered, with a code
// of the market, a name, a price and its list's value (not "-", which
// says the value has no format).
bool RankingShowsRows(const Screen& AScreen) {
    const std::map<std::string, std::vector<RankingRow>> lists = RankingLists(AScreen);
    if (lists.size() != 9)
        return false;
    for (const auto& [title, rows] : lists) {
        if (rows.size() != 8)
            return false;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<std::string>& t = rows[r].texts;
            if (t.size() != 5 || t[0] != std::to_string(r + 1) || !UniverseCodes().count(t[1]) || t[2].empty() ||
                std::find(t.begin(), t.end(), "-") != t.end())
                return false;
        }
    }
    return true;
}

void Tour::ChooseReport(const std::string& ACaption) {
    const Screen listed = Step("report-tree-" + ACaption, [&](const Screen& s) {
        const ScreenEntry* tree = ViewWithItem(s, "QTreeWidget", ACaption);
        return tree && ItemBelow(s, *tree, ACaption)->rect.width() > 0;
    });
    const ScreenEntry* report = ItemBelow(listed, *ViewWithItem(listed, "QTreeWidget", ACaption), ACaption);
    display->Click(report->rect.centreX(), report->rect.centreY());
}

std::vector<std::string> QuoteListCodes(const Screen& AScreen) {
    std::vector<std::string> out;
    if (const ScreenEntry* list = AScreen.object("TGPDynamicReport"))
        for (const std::string& t : AScreen.texts(*list))
            if (t.size() == 6 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
                out.push_back(t);
    return out;
}

// The widget of a class anywhere inside a top-level window of another.
const ScreenEntry* InWindow(const Screen& AScreen, std::string_view AClass, std::string_view AWindow) {
    for (const ScreenEntry* w : AScreen.all("widget", AClass))
        for (int p = w->parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
            if (AScreen.entries()[std::size_t(p)].kind == "window" &&
                AScreen.entries()[std::size_t(p)].cls.ends_with(AWindow))
                return w;
    return nullptr;
}

// The chart's dialogs from its menu: the graph type turns the line into
// stacked bars, the axes dialog reverses the left axis; the user's kovra.ini
// files stay as they were (no "default" box was ticked).
void Tour::ChartMenuEntry(int AX, int AY, const std::string& ACaption, const std::string& AStep) {
    // A left click first: with a drawing object selected the right button
    // opens the object's menu instead.
    display->Click(AX, AY);
    display->Click(AX, AY, 3);
    const Screen menu = Step(AStep, [&](const Screen& s) {
        const ScreenEntry* m = s.window("QMenu");
        return m && ItemBelow(s, *m, ACaption);
    });
    PickMenuEntry(menu, ACaption);
}

void Tour::PickMenuEntry(const Screen& AMenu, const std::string& ACaption) {
    const Screen& menu = AMenu;
    const ScreenEntry* m = menu.window("QMenu");
    ASSERT_TRUE(m) << menu.raw();
    // The keys pass over disabled entries and separators.
    int downs = 0;
    bool found = false;
    for (int c : m->children) {
        const ScreenEntry& e = menu.entries()[std::size_t(c)];
        if (e.kind != "item" || e.has("disabled") || e.text == "-" || e.text.empty())
            continue;
        ++downs;
        if (e.text == ACaption) {
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << menu.raw();
    // The pointer leaves the menu, which then has no entry under it.
    display->Move(m->rect.left - 40, m->rect.top - 40);
    for (int k = 0; k < downs; ++k)
        display->Key(keys::Down);
    display->Key(keys::Return);
}

// An object of the master form's page (the quotes page spans the screen; a
// pad component's charts of an earlier step are narrower).
const ScreenEntry* MasterPageObject(const Screen& AScreen, std::string_view AClass) {
    for (const ScreenEntry* e : AScreen.all("object", AClass))
        if (e->rect.width() > 1000)
            return e;
    return nullptr;
}

}  // namespace apptest::tour
