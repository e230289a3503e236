// The walks of what a newcomer meets first on the quote pages: shares typed
// one after another, each intraday chart titled with the share's own price
// and change; a board sorted by a click on its header reads in order while
// its quotes move, and Enter opens the highlighted row however it became
// highlighted.
#include "app/tests/TourKit.h"
#include "testkit/NumberTexts.h"

#include <cstdio>
#include <tuple>

namespace apptest::tour {

namespace {

// The master page's intraday chart's title strip: price, change and change
// ratio, where they are drawn, and the previous close the left axis names
// beside the right axis's 0.00%.
struct MinuteStrip {
    double price = 0, change = 0, percent = 0, prevClose = 0;
    ScreenRect priceAt, changeAt;
};

std::optional<double> Number(const std::string& AText) {
    char* end = nullptr;
    const double v = testkit::strtodC(AText.c_str(), &end);
    if (end == AText.c_str())
        return std::nullopt;
    return v;
}

std::optional<MinuteStrip> StripOf(const Screen& AScreen) {
    const ScreenEntry* chart = MasterPageObject(AScreen, "TGPMinute");
    if (!chart)
        return std::nullopt;
    const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*chart);
    MinuteStrip strip;
    bool price = false, change = false, percent = false, prevClose = false;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::string& t = texts[i]->text;
        if (t == " 价格 " && Number(texts[i + 1]->text)) {
            strip.price = *Number(texts[i + 1]->text);
            strip.priceAt = texts[i + 1]->rect;
            price = true;
        } else if (t == " 涨跌 " && Number(texts[i + 1]->text)) {
            strip.change = *Number(texts[i + 1]->text);
            strip.changeAt = texts[i + 1]->rect;
            change = true;
        } else if (t == "(" && texts[i + 1]->text.ends_with("%)") && Number(texts[i + 1]->text)) {
            strip.percent = *Number(texts[i + 1]->text);
            percent = true;
        }
    }
    for (const ScreenEntry* zero : texts)
        if (zero->text == "0.00%")
            for (const ScreenEntry* left : texts)
                if (left->rect.top == zero->rect.top && left->rect.right < chart->rect.left + 80 &&
                    Number(left->text)) {
                    strip.prevClose = *Number(left->text);
                    prevClose = true;
                }
    if (!price || !change || !percent || !prevClose)
        return std::nullopt;
    return strip;
}

// The strip's change is the shown security's: the price less the change is
// the previous close the axis names, the ratio is the change over it.
std::string StripFault(const MinuteStrip& AStrip) {
    char why[200] = {};
    if (std::fabs(AStrip.price - AStrip.change - AStrip.prevClose) > 0.0151)
        std::snprintf(why, sizeof why, "price %.2f less change %.2f is not the previous close %.2f", AStrip.price,
                      AStrip.change, AStrip.prevClose);
    else if (std::fabs(AStrip.change / AStrip.prevClose * 100 - AStrip.percent) > 0.011 + 1.0 / AStrip.prevClose)
        std::snprintf(why, sizeof why, "change %.2f of %.2f is not %.2f%%", AStrip.change, AStrip.prevClose,
                      AStrip.percent);
    return why;
}

// Whether a rectangle of a picture is drawn red (1, a rise) or green (-1, a
// fall), or neither (0): its pixels' red against their green, summed, so
// that a thin text's edge shades count as its colour does.
int RiseOrFall(const QImage& APicture, const ScreenRect& ARect) {
    long long redOverGreen = 0, lit = 0;
    for (int y = std::max(0, ARect.top); y < std::min(APicture.height(), ARect.bottom); ++y)
        for (int x = std::max(0, ARect.left); x < std::min(APicture.width(), ARect.right); ++x) {
            const QRgb rgb = APicture.pixel(x, y);
            redOverGreen += qRed(rgb) - qGreen(rgb);
            lit += std::max(qRed(rgb), qGreen(rgb));
        }
    // Less than a tenth of the lit part leaning one way is neither.
    return redOverGreen * 10 > lit ? 1 : redOverGreen * -10 > lit ? -1 : 0;
}

// A board's rows as the dump shows them: the serial number's cell, the
// code, and the text of the sorted column's cell.
struct BoardRow {
    ScreenRect serialAt;
    std::string code;
    std::string value;
};

std::vector<BoardRow> BoardRows(const Screen& AScreen, const std::string& AColumn) {
    std::vector<BoardRow> rows;
    const ScreenEntry* list = AScreen.object("TGPDynamicReport");
    const ScreenEntry* codeHead = list ? AScreen.textCell("代码", list) : nullptr;
    const ScreenEntry* valueHead = list ? AScreen.textCell(AColumn, list) : nullptr;
    if (!codeHead || !valueHead)
        return rows;
    const std::vector<const ScreenEntry*> texts = AScreen.textEntries(*list);
    for (const ScreenEntry* code : texts) {
        if (code->rect.top <= codeHead->rect.bottom || code->text.size() != 6 ||
            std::abs(code->rect.centreX() - codeHead->rect.centreX()) > 30 ||
            !std::all_of(code->text.begin(), code->text.end(), [](char c) { return std::isdigit(uint8_t(c)); }))
            continue;
        BoardRow row;
        row.code = code->text;
        row.serialAt = {list->rect.left, code->rect.top, code->rect.left - 12, code->rect.bottom};
        for (const ScreenEntry* t : texts)
            if (std::abs(t->rect.centreY() - code->rect.centreY()) <= 3 &&
                std::abs(t->rect.centreX() - valueHead->rect.centreX()) <= 30)
                row.value = t->text;
        rows.push_back(row);
    }
    return rows;
}

// The sorted column's values top to bottom, when every row shows one.
std::optional<std::vector<double>> ColumnValues(const std::vector<BoardRow>& ARows) {
    std::vector<double> values;
    for (const BoardRow& r : ARows) {
        const std::optional<double> v = Number(r.value);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

std::string Joined(const std::vector<double>& AValues) {
    std::string out;
    for (double v : AValues) {
        char one[32];
        std::snprintf(one, sizeof one, "%s ", testkit::fixedC(v, 2).c_str());
        out += one;
    }
    return out;
}

// A user's session: the servers' own time of day (inside a session the
// wall clock, outside one the morning), as the program's own run starts them.
class NewcomerTour : public Tour {
public:
    NewcomerTour() { marketTime.clear(); }
};

}  // namespace

TEST_F(NewcomerTour, EachSharesIntradayStripShowsItsOwnChangeInItsColour) {
    Screen s = Step(
        "strip-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const auto folder = testkit::binDir().parent_path() / "tour";
    std::set<std::string> changes;
    for (const std::string code : {"600519", "601318", "300750", "000858"}) {
        Command(code, code);
        // The chart's first paint of the share: its title and a strip.
        s = Step("strip-" + code, [&](const Screen& s) {
            return MasterMinuteTitle(s).rfind(code, 0) == 0 && StripOf(s) && !s.window("TfrmCommand");
        });
        const std::optional<MinuteStrip> strip = StripOf(s);
        ASSERT_TRUE(strip) << s.raw();
        EXPECT_EQ(StripFault(*strip), "") << code << "\n" << s.raw();
        changes.insert(testkit::fixedC(strip->change, 6) + "/" + testkit::fixedC(strip->percent, 6));
        // The change in the price's colour: both rose or both fell, read
        // off a picture taken between two screens that show the same strip
        // (a quote coming meanwhile may move its texts).
        const auto picture = folder / ("strip-colours-" + code + ".png");
        const auto same = [](const MinuteStrip& a, const MinuteStrip& b) {
            const auto at = [](const ScreenRect& r) { return std::tuple(r.left, r.top, r.right, r.bottom); };
            return a.price == b.price && a.change == b.change && at(a.priceAt) == at(b.priceAt) &&
                   at(a.changeAt) == at(b.changeAt);
        };
        std::optional<MinuteStrip> pictured;
        ASSERT_TRUE(testkit::waitFor([&] {
            const std::optional<MinuteStrip> before = StripOf(rig.Dump());
            display->Screenshot(picture);
            const std::optional<MinuteStrip> after = StripOf(rig.Dump());
            if (before && after && same(*before, *after))
                pictured = before;
            return pictured.has_value();
        })) << code;
        const QImage shot(QString::fromStdString(picture.string()));
        if (pictured->change != 0) {
            EXPECT_EQ(RiseOrFall(shot, pictured->priceAt), RiseOrFall(shot, pictured->changeAt)) << code;
        }
        // And so on while its quotes come: the next few screens agree.
        for (int k = 0; k < 5; ++k) {
            const Screen later = rig.Dump();
            if (const std::optional<MinuteStrip> next = StripOf(later);
                next && MasterMinuteTitle(later).rfind(code, 0) == 0) {
                EXPECT_EQ(StripFault(*next), "") << code << " later";
            }
        }
    }
    // Four shares, four changes (they once all showed the start page's).
    EXPECT_EQ(changes.size(), 4u);
    display->Screenshot(testkit::binDir().parent_path() / "tarsk-intraday-strip.png");
}

// 61: the Shanghai A-share board, sorted by 涨幅%; a click on that header
// turns the order round. Each screen read afterwards shows the column in
// order; Enter opens the highlighted row; back on the board, Down moves the
// highlight and Enter opens that row.
TEST_F(Tour, ASortedBoardReadsInOrderAndEnterOpensTheHighlightedRow) {
    Screen s = Step(
        "board-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const std::string column = "涨幅%";
    const auto ordered = [](const std::vector<double>& v, bool AUp) {
        return std::is_sorted(v.begin(), v.end(), [AUp](double a, double b) { return AUp ? a < b : a > b; });
    };
    Command("61", "上证A股");
    s = Step("board-shown", [&](const Screen& s) {
        const std::optional<std::vector<double>> v = ColumnValues(BoardRows(s, column));
        return v && v->size() >= 20;
    });
    const std::optional<std::vector<double>> first = ColumnValues(BoardRows(s, column));
    ASSERT_TRUE(first) << s.raw();
    // Shown falling: a click turns it rising (the ranking's answer comes back).
    const bool up = ordered(*first, false);
    const ScreenEntry* head = s.textCell(column, s.object("TGPDynamicReport"));
    ASSERT_TRUE(head) << s.raw();
    display->Click(head->rect.centreX(), head->rect.centreY());
    s = Step("board-resorted", [&](const Screen& s) {
        const std::optional<std::vector<double>> v = ColumnValues(BoardRows(s, column));
        return v && v->size() >= 20 && ordered(*v, up) && v->front() != first->front();
    });
    // Every screen reads in order while the quotes move: eight seconds of
    // trading, told by the rows' volumes, which every trade adds to.
    std::set<std::string> volumes;
    int screens = 0;
    const bool traded = testkit::waitFor(
        [&] {
            const Screen now = rig.Dump();
            const std::optional<std::vector<double>> v = ColumnValues(BoardRows(now, column));
            std::string shown;
            for (const BoardRow& r : BoardRows(now, "总量"))
                shown += r.value + " ";
            if (v && !shown.empty()) {
                ++screens;
                volumes.insert(shown);
                EXPECT_TRUE(ordered(*v, up)) << "screen " << screens << ": " << Joined(*v);
            }
            return volumes.size() >= 8;
        },
        60s);
    EXPECT_TRUE(traded) << volumes.size() << " screens of other volumes in " << screens;
    const auto picture = testkit::binDir().parent_path() / "tour" / "board-highlight.png";
    const auto highlighted = [&](const Screen& AScreen) -> std::string {
        display->Screenshot(picture);
        const QImage shot(QString::fromStdString(picture.string()));
        // The selected row's navy across its serial number's cell.
        for (const BoardRow& r : BoardRows(AScreen, column))
            if (ColourShare(shot, r.serialAt, 0x000080) > 0.5)
                return r.code;
        return {};
    };
    std::string code;
    s = Step("board-highlighted", [&](const Screen& s) { return !(code = highlighted(s)).empty(); });
    ASSERT_FALSE(code.empty()) << s.raw();
    display->Key(keys::Return);
    Step("board-enter-opens",
         [&](const Screen& s) { return MasterMinuteTitle(s).rfind(code, 0) == 0 && !s.object("TGPDynamicReport"); });

    // Back on the board (Escape), Down moves the highlight, Enter opens it.
    display->Key(keys::Escape);
    s = Step("board-again",
             [&](const Screen& s) { return ColumnValues(BoardRows(s, column)) && !(code = highlighted(s)).empty(); });
    const std::vector<BoardRow> rows = BoardRows(s, column);
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) { return r.code == code; });
    ASSERT_TRUE(at != rows.end() && at + 1 != rows.end()) << s.raw();
    display->Key(keys::Down);
    s = Step("board-down", [&](const Screen& s) {
        const std::string now = highlighted(s);
        return !now.empty() && now != code;
    });
    code = highlighted(s);
    display->Key(keys::Return);
    Step("board-down-enter-opens",
         [&](const Screen& s) { return MasterMinuteTitle(s).rfind(code, 0) == 0 && !s.object("TGPDynamicReport"); });

    // Down past the last row shown scrolls the board a line at a time: the
    // rows painted after it show one highlight, the row Enter then opens.
    display->Key(keys::Escape);
    s = Step("board-before-lines",
             [&](const Screen& s) { return ColumnValues(BoardRows(s, column)) && !highlighted(s).empty(); });
    const std::vector<BoardRow> before = BoardRows(s, column);
    ASSERT_FALSE(before.empty()) << s.raw();
    for (std::size_t i = 0; i < before.size() + 3; ++i)
        display->Key(keys::Down);
    const auto highlights = [&](const Screen& AScreen) {
        display->Screenshot(picture);
        const QImage shot(QString::fromStdString(picture.string()));
        std::vector<std::string> codes;
        for (const BoardRow& r : BoardRows(AScreen, column))
            if (ColourShare(shot, r.serialAt, 0x000080) > 0.5)
                codes.push_back(r.code);
        return codes;
    };
    std::vector<std::string> lit;
    s = Step("board-scrolled-by-lines", [&](const Screen& s) {
        const std::vector<BoardRow> now = BoardRows(s, column);
        return !now.empty() && now.front().code != before.front().code && (lit = highlights(s)).size() == 1;
    });
    ASSERT_EQ(lit.size(), 1u) << s.raw();
    display->Key(keys::Return);
    Step("board-scrolled-enter-opens", [&](const Screen& s) {
        return MasterMinuteTitle(s).rfind(lit.front(), 0) == 0 && !s.object("TGPDynamicReport");
    });
}

// The index bar's menu opens its settings dialog (指数栏设置), which Escape
// closes; DKX after a board shows the board's securities' K-lines in a
// grid of cells whose menu sets its rows and columns.
TEST_F(Tour, TheIndexBarsSettingsAndTheMultiChartGridsMenu) {
    Screen s = Step(
        "bar-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    for (int k = 0; k < 3 && !MenuOffers(s, "指数栏设置"); ++k) {
        display->Click(100, display->Height() - 20, 3);
        s = rig.WaitForScreen([&](const Screen& s) { return MenuOffers(s, "指数栏设置"); }, 8s);
    }
    PickMenuEntry(Step("bar-menu", [&](const Screen& s) { return MenuOffers(s, "指数栏设置"); }), "指数栏设置");
    s = Step("bar-settings", [](const Screen& s) {
        const ScreenEntry* dialog = s.window("TfrmIndexConfig");
        return dialog && dialog->has("active") && dialog->title == "指数栏设置" && !s.window("QMenu") &&
               s.shows("已选指数  总数[4]");
    });
    display->Key(keys::Escape);
    Step("bar-settings-closed", [](const Screen& s) { return !s.window("TfrmIndexConfig") && s.activeWindow(); });

    Command("61", "上证A股");
    Step("grid-board", [](const Screen& s) { return QuoteListCodes(s).size() > 10; });
    Command("dkx", "多股K线");
    const auto cells = [](const Screen& s) {
        long n = 0;
        for (const ScreenEntry* k : s.all("object", "TGPKLineFix"))
            n += k->rect.width() > 50 && k->rect.height() > 50;
        return n;
    };
    s = Step("grid-shown", [&](const Screen& s) { return s.object("TGPMultiKLineContainer") && cells(s) == 9; });
    const ScreenEntry* grid = s.object("TGPMultiKLineContainer");
    ASSERT_TRUE(grid) << s.raw();
    // Each cell's K-line draws its day bars: rising and falling candles in
    // the scheme's colours (HQC_KLINERISE, HQC_KLINEDROP).
    std::vector<apptest::ScreenRect> klines;
    for (const ScreenEntry* k : s.all("object", "TGPKLineFix"))
        if (k->rect.width() > 50 && k->rect.height() > 50)
            klines.push_back(k->rect);
    ASSERT_EQ(klines.size(), 9u) << s.raw();
    const auto probe = testkit::binDir().parent_path() / "tour" / "grid-bars-probe.png";
    std::size_t drawn = 0;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(probe);
            const QImage picture(QString::fromStdString(probe.string()));
            drawn = static_cast<std::size_t>(std::count_if(klines.begin(), klines.end(), [&](const ScreenRect& r) {
                return ColourShare(picture, r, 0xFF5252) > 0.0005 && ColourShare(picture, r, 0x3ACCCC) > 0.0005;
            }));
            return drawn == klines.size();
        },
        30s))
        << drawn << " of " << klines.size() << " cells drew bars";
    std::filesystem::remove(probe);
    const auto gridMenu = [](const Screen& s) { return MenuOffers(s, "2x2") && MenuOffers(s, "4x4"); };
    for (int k = 0; k < 3 && !gridMenu(s); ++k) {
        display->Click(grid->rect.left + grid->rect.width() / 6, grid->rect.top + grid->rect.height() / 6, 3);
        s = rig.WaitForScreen(gridMenu, 8s);
    }
    PickMenuEntry(Step("grid-menu", gridMenu), "2x2");
    Step("grid-two-by-two", [&](const Screen& s) { return !s.window("QMenu") && cells(s) == 4; });
}

}  // namespace apptest::tour
