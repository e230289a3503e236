// The walk of a user who drives the terminal from the keyboard all day: the
// same long list of commands, function keys and Escapes typed round after
// round in one run, the terminal brought forward before each, when another
// of the program's windows is active, as a user returning to it from that
// window does (the information page, a news item's window, the pad, the
// fund comparison and the trade programs' window stay up beside it; the
// calculators and the price alerts' settings, shown modally, close by
// Escape in odd rounds and by the window manager's close in even ones, as
// the information page closes by its own Escape in even rounds). Each
// command must show its page or window; the first that shows nothing new
// fails with its screen. The windows left up are closed by the window
// manager's close at the end of each round. TARSK_KEYBOARD_DAY_ROUNDS sets
// the number of rounds (5; a round takes about a quarter of a minute on an
// idle machine).
#include "app/tests/TourKit.h"

namespace apptest::tour {

namespace {

int Rounds() {
    const char* set = std::getenv("TARSK_KEYBOARD_DAY_ROUNDS");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 5;
}

std::size_t IndexOf(const Screen& AScreen, const ScreenEntry& AEntry) {
    return std::size_t(&AEntry - AScreen.entries().data());
}

bool IsBelow(const Screen& AScreen, const ScreenEntry& AEntry, const ScreenEntry& ATop) {
    for (int p = AEntry.parent; p >= 0; p = AScreen.entries()[std::size_t(p)].parent)
        if (std::size_t(p) == IndexOf(AScreen, ATop))
            return true;
    return false;
}

const ScreenEntry* MasterForm(const Screen& AScreen) { return AScreen.window("TMasterForm"); }

// The master form's page in front: the last of its page area's pages (later
// siblings lie above earlier ones). The area is the quotes page's parent
// (its own class, in an unnamed namespace, reads badly in the dump).
const ScreenEntry* FrontPage(const Screen& AScreen) {
    const ScreenEntry* quotes = AScreen.first("widget", "TFormHQ");
    if (!quotes || quotes->parent < 0)
        return nullptr;
    const ScreenEntry* area = &AScreen.entries()[std::size_t(quotes->parent)];
    const ScreenEntry* front = nullptr;
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.parent >= 0 && std::size_t(e.parent) == IndexOf(AScreen, *area))
            front = &e;
    return front;
}

// The first entry of that kind and class on the page in front.
const ScreenEntry* InFront(const Screen& AScreen, std::string_view AKind, std::string_view AClass) {
    const ScreenEntry* page = FrontPage(AScreen);
    if (!page)
        return nullptr;
    for (const ScreenEntry* e : AScreen.all(AKind, AClass))
        if (IsBelow(AScreen, *e, *page))
            return e;
    return nullptr;
}

const ScreenEntry* FrontObject(const Screen& AScreen, std::string_view AClass) {
    return InFront(AScreen, "object", AClass);
}

// What the page in front shows, in short: its class and title, the
// outermost graphics objects' classes and the charts' titles.
std::string FrontSignature(const Screen& AScreen) {
    const ScreenEntry* page = FrontPage(AScreen);
    if (!page)
        return {};
    std::string out = page->cls + " " + page->title;
    for (const ScreenEntry& e : AScreen.entries()) {
        if (e.kind != "object" || !IsBelow(AScreen, e, *page))
            continue;
        const ScreenEntry& parent = AScreen.entries()[std::size_t(e.parent)];
        if (parent.kind == "widget")
            out += " " + e.cls;
    }
    for (const char* chart : {"TGPMinute", "TGPKLine"})
        if (const ScreenEntry* c = FrontObject(AScreen, chart))
            out += " " + ChartTitle(AScreen, c);
    return out;
}

const ScreenEntry* FrontBoard(const Screen& AScreen) {
    for (const char* cls : {"TGPDynamicReport", "TGPStaticReport", "TGPBaseReport"})
        if (const ScreenEntry* b = FrontObject(AScreen, cls))
            return b;
    return nullptr;
}

std::vector<std::string> BoardRows(const Screen& AScreen) {
    std::vector<std::string> codes;
    const ScreenEntry* board = FrontBoard(AScreen);
    if (board)
        for (const ScreenEntry* t : AScreen.textEntries(*board))
            if (t->text.size() >= 6 &&
                std::all_of(t->text.begin(), t->text.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }))
                codes.push_back(t->text.substr(0, 6));
    return codes;
}

const ScreenEntry* WindowTitled(const Screen& AScreen, const std::string& ATitle) {
    for (const ScreenEntry* w : AScreen.all("window"))
        if (w->title == ATitle)
            return w;
    return nullptr;
}

bool MasterActive(const Screen& AScreen) {
    const ScreenEntry* active = AScreen.activeWindow();
    return active && active->cls.ends_with("TMasterForm");
}

// The cycle the K-line in front shows ("日线", "周线", "5分钟线").
std::string KLineCycle(const Screen& AScreen) {
    if (const ScreenEntry* kline = FrontObject(AScreen, "TGPKLine"); kline && !FrontObject(AScreen, "TGPMinute"))
        for (const std::string& t : AScreen.texts(*kline))
            if (t.ends_with("线") && t.size() <= 4 * 3)
                return t;
    return {};
}

std::string FrontMinuteTitle(const Screen& AScreen) { return ChartTitle(AScreen, FrontObject(AScreen, "TGPMinute")); }

}  // namespace

class TourKeyboardDay : public Tour {
protected:
    // The terminal brought forward as a task bar does, when it is not the
    // active window; the user then types whether or not the program heard
    // of the activation (a window manager that counts the terminal focused
    // already tells it nothing new).
    bool ReturnToTheTerminal(const std::string& AStep) {
        const Screen now = rig.WaitForScreen([](const Screen& s) { return MasterForm(s) != nullptr; }, 20s);
        const ScreenEntry* master = MasterForm(now);
        if (!master) {
            ADD_FAILURE() << AStep << ": no master form; " << Diagnosis(now);
            return false;
        }
        // No window of the program active: what the user sees in front is
        // the terminal (a short-lived window went before the window manager
        // took it on, which leaves the keyboard with the window under the
        // pointer), and he types into it as it is.
        if (!now.activeWindow())
            return true;
        if (!MasterActive(now)) {
            display->BringForward(master->title);
            rig.WaitForScreen(MasterActive, 10s);
        }
        return true;
    }

    // A short-cut typed into the smart input that its first key opens, and
    // Enter once the input offers it (the kit's Command without its click
    // that activates the terminal first).
    bool TypeCommand(const std::string& AKeys, const std::string& AOffered, const std::string& AName) {
        display->Type(AKeys);
        const auto typed = [&](const Screen& s) {
            const ScreenEntry* edit = InWindow(s, "QLineEdit", "TfrmCommand");
            return edit && edit->has("focus") && edit->text.size() == AKeys.size() &&
                   std::equal(AKeys.begin(), AKeys.end(), edit->text.begin(), [](char a, char b) {
                       return std::toupper(static_cast<unsigned char>(a)) ==
                              std::toupper(static_cast<unsigned char>(b));
                   });
        };
        // The label under the list names the row Enter takes.
        const auto taken = [&](const Screen& s) {
            const ScreenEntry* input = s.window("TfrmCommand");
            if (!input)
                return false;
            bool labelled = false;
            for (const ScreenEntry* label : s.all("widget", "QLabel"))
                if (!label->text.empty() && IsBelow(s, *label, *input)) {
                    if (label->text.find(AOffered) != std::string::npos)
                        return true;
                    labelled = true;
                }
            return !labelled && s.shows(AOffered);
        };
        if (!Shows(AName + "-typed", [&](const Screen& s) { return typed(s) && taken(s); }))
            return false;
        display->Key(keys::Return);
        return true;
    }

    // A step that must show something new; false (the walk ends) when it did not.
    bool Shows(const std::string& AName, const std::function<bool(const Screen&)>& AShows) {
        last = Step(AName, AShows);
        return !HasFailure();
    }

    // Escape on the terminal leaves the page in front for another.
    bool EscapeLeaves(const std::string& AName) {
        if (!ReturnToTheTerminal(AName))
            return false;
        const std::string before = FrontSignature(rig.WaitForScreen([](const Screen& s) { return FrontPage(s); }));
        display->Key(keys::Escape);
        return Shows(AName, [&](const Screen& s) {
            return !s.window("TfrmCommand") && !s.window("QMenu") && !FrontSignature(s).empty() &&
                   FrontSignature(s) != before;
        });
    }

    // Escape, or the window manager's close, on a window the terminal waits
    // for (the calculators and the price alerts' settings are shown
    // modally): it closes, and the terminal has the keys again.
    bool Closes(const std::string& AName, const std::string& AWindow, bool AByWindowManager) {
        if (AByWindowManager)
            display->Key(keys::F(4), keys::Alt);
        else
            display->Key(keys::Escape);
        return Shows(AName + (AByWindowManager ? "-wm-close" : "-escape"),
                     [&](const Screen& s) { return !s.window(AWindow) && MasterActive(s); });
    }

    bool Typed(const std::string& AKeys, const std::string& AOffered, const std::string& AName,
               const std::function<bool(const Screen&)>& AShows) {
        if (!ReturnToTheTerminal(AName) || !TypeCommand(AKeys, AOffered, AName))
            return false;
        return Shows(AName, [&](const Screen& s) { return !s.window("TfrmCommand") && AShows(s); });
    }

    bool FunctionKey(int AKey, const std::string& AName, const std::function<bool(const Screen&)>& AShows) {
        if (!ReturnToTheTerminal(AName))
            return false;
        display->Key(keys::F(AKey));
        return Shows(AName, AShows);
    }

    // The windows a round left up over the terminal, each closed by the
    // window manager's close once it is the active one.
    void CloseTheWindowsLeftUp(const std::string& ARound) {
        const Screen s = rig.WaitForScreen([](const Screen& s) { return MasterForm(s) != nullptr; });
        const ScreenEntry* master = MasterForm(s);
        ASSERT_TRUE(master) << s.raw();
        std::vector<std::pair<std::string, std::string>> left;
        for (const ScreenEntry* w : s.all("window"))
            if (w != master && !w->title.empty() && w->has("exposed") && !w->cls.ends_with("TfrmInvestHint"))
                left.emplace_back(w->cls, w->title);
        for (const auto& [cls, title] : left) {
            const auto shown = [&](const Screen& s) {
                for (const ScreenEntry* w : s.all("window"))
                    if (w->cls == cls && w->title == title)
                        return w;
                return static_cast<const ScreenEntry*>(nullptr);
            };
            // A browser page carries the program's caption: it is the
            // second window of that title.
            ASSERT_TRUE(display->BringForward(title, title == master->title ? 1 : 0)) << title;
            Step(ARound + "-forward-" + title, [&](const Screen& s) { return shown(s) && shown(s)->has("active"); });
            ASSERT_FALSE(HasFailure());
            display->Key(keys::F(4), keys::Alt);
            Step(ARound + "-closed-" + title, [&](const Screen& s) { return !shown(s) && MasterForm(s); });
            ASSERT_FALSE(HasFailure());
        }
    }

    bool Round(int ARound);

    Screen last;
};

bool TourKeyboardDay::Round(int ARound) {
    const std::string r = "r" + std::to_string(ARound) + "-";
    const bool even = ARound % 2 == 0;
    if (!Typed("000001", "000001", r + "000001",
               [](const Screen& s) { return FrontMinuteTitle(s).rfind("000001.", 0) == 0; }))
        return false;
    // The K-line's info line names its cycle once it is drawn: F8 is judged by it.
    if (!FunctionKey(5, r + "f5-kline", [](const Screen& s) {
            return FrontObject(s, "TGPKLine") && !FrontObject(s, "TGPMinute") && !KLineCycle(s).empty();
        }))
        return false;
    // F8 turns the K-line to its next cycle, which its info line names.
    const std::string cycle = KLineCycle(last);
    if (!FunctionKey(8, r + "f8-cycle", [&](const Screen& s) {
            return !cycle.empty() && !KLineCycle(s).empty() && KLineCycle(s) != cycle;
        }))
        return false;
    if (!FunctionKey(10, r + "f10", [](const Screen& s) {
            const ScreenEntry* page = s.window("PagrBrowserDialog");
            if (!page || !page->has("active"))
                return false;
            for (const ScreenEntry& e : s.entries())
                if (e.kind == "widget" && e.title.ends_with(" 个股资料"))
                    return true;
            return false;
        }))
        return false;
    // Painted, not only loaded: its headings' rule (#1F4E8C) shows.
    {
        const ScreenEntry* page = last.window("PagrBrowserDialog");
        const auto picture = testkit::binDir().parent_path() / "tour" / (r + "f10-painted.png");
        const auto painted = [&] {
            display->Screenshot(picture);
            return ColourShare(QImage(QString::fromStdString(picture.string())), page->rect, 0x1F4E8C) > 0.0003;
        };
        if (!page || !testkit::waitFor(painted, 20s)) {
            ADD_FAILURE() << "the information page never painted; " << Diagnosis(last);
            return false;
        }
    }
    // Escape on the terminal leaves the K-line for the intraday page it came
    // from (the information page stays up behind); Escape on the information
    // page closes it over the K-line it came from.
    if (even) {
        display->Key(keys::Escape);
        if (!Shows(r + "f10-page-escape", [](const Screen& s) {
                const ScreenEntry* page = s.window("PagrBrowserDialog");
                return (!page || !page->has("active")) && MasterActive(s) && FrontObject(s, "TGPKLine") &&
                       !FrontObject(s, "TGPMinute");
            }))
            return false;
    } else {
        if (!EscapeLeaves(r + "f10-escape"))
            return false;
        if (FrontMinuteTitle(last).rfind("000001.", 0) != 0) {
            ADD_FAILURE() << "Escape after F10 did not go back to 000001's intraday page; " << Diagnosis(last);
            return false;
        }
    }
    // The board, not the information page again, in front of the user.
    if (!Typed("61", "上证A股", r + "board-61", [](const Screen& s) {
            const ScreenEntry* page = s.window("PagrBrowserDialog");
            return BoardRows(s).size() >= 10 && MasterActive(s) && !(page && page->has("active"));
        }))
        return false;
    {
        if (!ReturnToTheTerminal(r + "board-61-sorted"))
            return false;
        const std::vector<std::string> rows = BoardRows(last);
        const ScreenEntry* board = FrontBoard(last);
        const ScreenEntry* header = board ? last.textCell("涨幅%", board) : nullptr;
        if (!header) {
            ADD_FAILURE() << "no change header; " << Diagnosis(last);
            return false;
        }
        display->Click(header->rect.centreX(), header->rect.centreY());
        if (!Shows(r + "board-61-sorted",
                   [&](const Screen& s) { return BoardRows(s).size() >= 10 && BoardRows(s) != rows; }))
            return false;
    }
    if (!ReturnToTheTerminal(r + "board-row"))
        return false;
    display->Key(keys::Return);
    if (!Shows(r + "board-row", [](const Screen& s) { return !FrontMinuteTitle(s).empty() && !FrontBoard(s); }))
        return false;
    if (!FunctionKey(2, r + "f2-deals", [](const Screen& s) { return FrontObject(s, "TGPDealReportList") != nullptr; }))
        return false;
    if (!EscapeLeaves(r + "f2-escape"))
        return false;
    if (!Typed("70", "沪深指数", r + "board-70", [](const Screen& s) { return BoardRows(s).size() >= 2; }))
        return false;
    if (!Typed("81", "上证A股综合排名", r + "ranking-81",
               [](const Screen& s) { return FrontObject(s, "TGPTop8Container") && RankingShowsRows(s); }))
        return false;
    if (!FunctionKey(6, r + "f6-watch-list", [](const Screen& s) {
            const ScreenEntry* b = FrontBoard(s);
            return b && s.shows(*b, "600036");
        }))
        return false;
    if (!FunctionKey(4, r + "f4-index", [](const Screen& s) { return FrontMinuteTitle(s).rfind("399001.SZ", 0) == 0; }))
        return false;
    if (!Typed("qqsc", "全球市场", r + "world-markets",
               [](const Screen& s) { return s.all("object", "TGPGlobalClock").size() >= 6; }))
        return false;
    if (!Typed("news", "财经新闻", r + "news-centre", [](const Screen& s) {
            const ScreenEntry* tree = InFront(s, "widget", "QTreeWidget");
            return tree && ItemBelow(s, *tree, "要闻");
        }))
        return false;
    // The first title opened by a double click: its window stays up over
    // the terminal.
    {
        const auto firstTitle = [](const Screen& s) -> const ScreenEntry* {
            const ScreenEntry* grid = WidgetIn(s, "TZrF9DataGridView", "TfrmFinaQuoltMainPage");
            if (!grid)
                return nullptr;
            const ScreenEntry* number = nullptr;
            for (const ScreenEntry* t : s.textEntries(*grid))
                if (t->text == "1" && t->rect.width() > 0)
                    number = t;
            if (!number)
                return nullptr;
            const ScreenEntry* title = nullptr;
            for (const ScreenEntry* t : s.textEntries(*grid))
                if (t->rect.left > number->rect.right + 60 &&
                    std::abs(t->rect.centreY() - number->rect.centreY()) < 4 && t->text.size() > 6 &&
                    (!title || t->text.size() > title->text.size()))
                    title = t;
            return title;
        };
        const Screen titles = Step(r + "news-titles", [&](const Screen& s) { return firstTitle(s) != nullptr; });
        if (HasFailure())
            return false;
        display->DoubleClick(firstTitle(titles)->rect.centreX(), firstTitle(titles)->rect.centreY());
        if (!Shows(r + "news-item", [](const Screen& s) {
                const ScreenEntry* w = s.window("TfrmFinaContent");
                return w && w->has("active") && !w->title.empty();
            }))
            return false;
    }
    if (!Typed("rssnews", "RSS阅读器", r + "rss", [](const Screen& s) {
            const ScreenEntry* tree = WidgetIn(s, "QTreeWidget", "TfrmRssGlobalPage");
            return tree && ItemBelow(s, *tree, "推荐频道");
        }))
        return false;
    if (!Typed("newsbeta", "财经新闻", r + "information-page",
               [](const Screen& s) { return FrontPage(s) && FrontPage(s)->cls.find("II") != std::string::npos; }))
        return false;
    if (!Typed("topicstockevent", "并购事件", r + "report-centre", [](const Screen& s) {
            const ScreenEntry* grid = InFront(s, "widget", "TZrURCReportGridView");
            return grid && s.shows(*grid, "并购事件");
        }))
        return false;
    if (!Typed("wacc", "WACC计算器", r + "wacc", [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmWaccCalculator");
            return w && w->has("active");
        }))
        return false;
    if (!Closes(r + "wacc", "TfrmWaccCalculator", even))
        return false;
    if (!Typed("ddm", "DDM计算器", r + "ddm", [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmDDMCalculator");
            return w && w->has("active");
        }))
        return false;
    if (!Closes(r + "ddm", "TfrmDDMCalculator", even))
        return false;
    if (!Typed("kovra", "经济数据库(Kovra)", r + "kovra", [](const Screen& s) {
            const ScreenEntry* page = FrontPage(s);
            return page && page->cls.ends_with("TfrmKovraPage") && KovraTree(s);
        }))
        return false;
    if (!EscapeLeaves(r + "kovra-escape"))
        return false;
    // The letters F and 7 offer the F7 command; Escape closes the input.
    if (!ReturnToTheTerminal(r + "letters-f7"))
        return false;
    display->Type("f7");
    if (!Shows(r + "letters-f7", [](const Screen& s) {
            const ScreenEntry* edit = InWindow(s, "QLineEdit", "TfrmCommand");
            return edit && edit->has("focus") && (edit->text == "F7" || edit->text == "f7");
        }))
        return false;
    display->Key(keys::Escape);
    if (!Shows(r + "letters-f7-gone", [](const Screen& s) { return !s.window("TfrmCommand"); }))
        return false;
    if (!FunctionKey(7, r + "f7-picks",
                     [](const Screen& s) { return FrontObject(s, "TGPF7DynamicReport") != nullptr; }))
        return false;
    if (!FunctionKey(11, r + "f11-ratings", [](const Screen& s) {
            return FrontObject(s, "TGPF11LongReport") && FrontObject(s, "TGPF11ShortReport");
        }))
        return false;
    if (!Typed("djts", "到价提示", r + "price-alerts", [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmInvestAssist");
            return w && w->has("active");
        }))
        return false;
    if (!Closes(r + "price-alerts", "TfrmInvestAssist", even))
        return false;
    // The short-term alerts' window stands over the alert ticker of a
    // share's page: the ratings page has none, so the command shows nothing
    // there but leaves the terminal with the keys.
    if (!Typed("dxjl", "短线精灵", r + "short-term-alerts", [](const Screen& s) {
            return WindowTitled(s, "短线精灵") || (!FrontObject(s, "TGPShortSmart") && MasterActive(s));
        }))
        return false;
    if (!EscapeLeaves(r + "short-term-alerts-escape"))
        return false;
    if (!Typed("tjxg", "条件选股", r + "screener", [](const Screen& s) {
            return InFront(s, "widget", "TFrmPageEquityQuery2") ||
                   (FrontPage(s) && FrontPage(s)->cls.ends_with("TFrmPageEquityQuery2"));
        }))
        return false;
    if (!EscapeLeaves(r + "screener-escape"))
        return false;
    if (!Typed("kvx", "ZelmPad", r + "pad", [](const Screen& s) { return s.window("TfrmFreePadMain") != nullptr; }))
        return false;
    if (!EscapeLeaves(r + "pad-escape"))
        return false;
    // The fund comparison: its window and its product dialog, which Escape
    // closes; the window stays up over the terminal.
    if (!Typed("jjbj", "基金比较", r + "fund-comparison", [](const Screen& s) {
            const ScreenEntry* dialog = s.window("TfrmFundCompare");
            return dialog && dialog->has("active") && s.window("TfrmFundWebUI");
        }))
        return false;
    display->Key(keys::Escape);
    if (!Shows(r + "fund-comparison-dialog-escape",
               [](const Screen& s) { return !s.window("TfrmFundCompare") && s.window("TfrmFundWebUI"); }))
        return false;
    // 交易 → 交易程序管理: the trade programs' window, left up too.
    if (!ReturnToTheTerminal(r + "trade-menu"))
        return false;
    display->Key('j', keys::Alt);
    if (!Shows(r + "trade-menu", [](const Screen& s) { return MenuOffers(s, "交易程序管理(S)"); }))
        return false;
    display->Key('s');
    if (!Shows(r + "trade-programs", [](const Screen& s) {
            const ScreenEntry* w = s.window("TfrmTradeSettings");
            return w && w->has("active") && !s.window("QMenu");
        }))
        return false;
    // With those windows up, a code typed on the terminal opens its page.
    if (!Typed("600036", "600036", r + "windows-up-600036",
               [](const Screen& s) { return FrontMinuteTitle(s).rfind("600036.", 0) == 0 && MasterActive(s); }))
        return false;
    // Alt+K: the quotes menu.
    if (!ReturnToTheTerminal(r + "quotes-menu"))
        return false;
    display->Key('k', keys::Alt);
    if (!Shows(r + "quotes-menu", [](const Screen& s) { return MenuOffers(s, "板块导航(B)"); }))
        return false;
    display->Key(keys::Escape);
    if (!Shows(r + "quotes-menu-closed", [](const Screen& s) { return !s.window("QMenu"); }))
        return false;
    CloseTheWindowsLeftUp("r" + std::to_string(ARound));
    return !HasFailure();
}

TEST_F(TourKeyboardDay, CommandsTypedRoundAfterRoundEachShowTheirPage) {
    last = Step(
        "day-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(last.activeWindow()) << last.raw();
    const int rounds = Rounds();
    for (int k = 1; k <= rounds; ++k)
        if (!Round(k))
            FAIL() << "round " << k << " of " << rounds << " stopped at step " << steps;
}

}  // namespace apptest::tour
