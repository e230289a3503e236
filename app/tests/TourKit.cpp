// The end-to-end walks' shared helpers and steps.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstring>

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

std::vector<std::vector<std::string>> WorkbookSheetCells(const std::string& AStream, int ASheet) {
    const auto u16 = [&](std::size_t AAt) {
        return AAt + 2 <= AStream.size() ? static_cast<unsigned>(static_cast<unsigned char>(AStream[AAt]) |
                                                                 static_cast<unsigned char>(AStream[AAt + 1]) << 8)
                                         : 0u;
    };
    // The shared strings: the SST record and its CONTINUE records, a string
    // carried on past a record's end restarting with its option byte.
    std::vector<std::string> chunks;
    std::vector<std::string> strings;
    std::map<std::pair<unsigned, unsigned>, std::string> cells;
    // Place 0 is the globals, the first sheet place 1.
    const int wanted = ASheet + 1;
    int sheet = -1, depth = 0;
    bool inSst = false;
    for (std::size_t at = 0; at + 4 <= AStream.size();) {
        const unsigned id = u16(at), size = u16(at + 2);
        const std::string data = AStream.substr(at + 4, size);
        at += 4 + size;
        if (id == 0x00FC) {
            chunks = {data.substr(std::min<std::size_t>(8, data.size()))};
            inSst = true;
            continue;
        }
        if (id == 0x003C && inSst) {
            chunks.push_back(data);
            continue;
        }
        inSst = false;
        if (id == 0x0809 && depth++ == 0)
            ++sheet;
        if (id == 0x000A && --depth == 0 && sheet >= wanted)
            break;
        if (sheet != wanted || depth != 1 || data.size() < 6)
            continue;
        const unsigned row = static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[1]) << 8;
        const unsigned col = static_cast<unsigned char>(data[2]) | static_cast<unsigned char>(data[3]) << 8;
        if (id == 0x00FD && data.size() >= 10) {
            const std::size_t index = static_cast<unsigned char>(data[6]) | static_cast<unsigned char>(data[7]) << 8 |
                                      static_cast<unsigned char>(data[8]) << 16 |
                                      static_cast<std::size_t>(static_cast<unsigned char>(data[9])) << 24;
            if (strings.empty() && !chunks.empty()) {
                // Taken once, when the first sheet's first text needs it.
                std::size_t c = 0, p = 0;
                const auto byte = [&]() -> int {
                    while (c < chunks.size() && p >= chunks[c].size())
                        ++c, p = 0;
                    return c < chunks.size() ? static_cast<unsigned char>(chunks[c][p++]) : -1;
                };
                for (;;) {
                    const int lo = byte(), hi = byte();
                    if (lo < 0 || hi < 0)
                        break;
                    int flags = byte();
                    std::u16string text;
                    for (int n = lo | hi << 8; n > 0 && flags >= 0; --n) {
                        if (p >= (c < chunks.size() ? chunks[c].size() : 0) && c + 1 < chunks.size()) {
                            ++c, p = 0;
                            flags = byte();  // the continued string's option byte
                        }
                        const int a = byte();
                        const int b = flags & 1 ? byte() : 0;
                        if (a < 0 || b < 0)
                            break;
                        text.push_back(static_cast<char16_t>(a | b << 8));
                    }
                    strings.push_back(platform::text::utf16ToUtf8(text));
                }
            }
            cells[{row, col}] = index < strings.size() ? strings[index] : "?";
        } else if (id == 0x0203 && data.size() >= 14) {
            double v = 0;
            std::memcpy(&v, data.data() + 6, sizeof v);
            char text[32];
            std::snprintf(text, sizeof text, "%s", testkit::generalC(v, 15).c_str());
            cells[{row, col}] = text;
        }
    }
    std::vector<std::vector<std::string>> out;
    for (const auto& [place, text] : cells) {
        if (out.size() <= place.first)
            out.resize(place.first + 1);
        if (out[place.first].size() <= place.second)
            out[place.first].resize(place.second + 1);
        out[place.first][place.second] = text;
    }
    return out;
}

bool SaveCellsPicture(const std::vector<std::vector<std::string>>& ACells, const std::filesystem::path& AFile) {
    // Texts need a font: an offscreen application of this process's own,
    // which no program the rig starts shares.
    if (!QGuiApplication::instance()) {
        static int argc = 3;
        static char name[] = "tour", platformOption[] = "-platform", offscreen[] = "offscreen";
        static char* argv[] = {name, platformOption, offscreen, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
    std::size_t columns = 0;
    for (const auto& row : ACells)
        columns = std::max(columns, row.size());
    if (ACells.empty() || columns == 0)
        return false;
    constexpr int kCellWidth = 150, kCellHeight = 22;
    const int width = static_cast<int>(std::min<std::size_t>(columns, 12)) * kCellWidth + 1;
    const int height = static_cast<int>(std::min<std::size_t>(ACells.size(), 60)) * kCellHeight + 1;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (std::size_t r = 0; r < ACells.size() && r < 60; ++r)
        for (std::size_t c = 0; c < columns && c < 12; ++c) {
            const QRect cell(static_cast<int>(c) * kCellWidth, static_cast<int>(r) * kCellHeight, kCellWidth,
                             kCellHeight);
            if (r == 0 || c == 0)
                painter.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
            painter.setPen(QColor(0xB0, 0xB0, 0xB0));
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            if (c < ACells[r].size())
                painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                                 QString::fromStdString(ACells[r][c]));
        }
    painter.end();
    std::error_code ec;
    std::filesystem::create_directories(AFile.parent_path(), ec);
    return image.save(QString::fromStdString(AFile.string()));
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
