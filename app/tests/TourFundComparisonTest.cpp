// The walk of the fund comparison: 基金 → 基金产品比较 opens the comparison
// window with its product dialog; the first fund of 开放式基金 typed into
// 添加产品 through smart input joins the list, and 确定 shows the stand-in
// server's comparison page of it with the shipped default indexes. 理财产品比较
// finds bank products through 开始查找 and shows the chosen one's page;
// 荐股服务 opens the recommendation page; "jjbj" in smart input the
// comparison again.
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/ServerClock.h"

namespace apptest::tour {

namespace {

std::vector<std::string> FcJournal(const apptest::Rig& ARig) {
    std::vector<std::string> lines;
    std::ifstream in(ARig.UserFolder() / "standin" / "fundcompare-requests.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool FcAsked(const apptest::Rig& ARig, const std::string& AHead) {
    for (const std::string& line : FcJournal(ARig))
        if (line.rfind("GET " + AHead, 0) == 0)
            return true;
    return false;
}

std::string FcWithoutAmpersand(std::string AText) {
    std::erase(AText, '&');
    return AText;
}

// The visible push button of that caption, its accelerator mark aside.
const ScreenEntry* FcButton(const Screen& AScreen, const std::string& ACaption) {
    for (const ScreenEntry* b : AScreen.all("widget", "QPushButton"))
        if (FcWithoutAmpersand(b->text) == FcWithoutAmpersand(ACaption) && b->rect.width() > 0)
            return b;
    return nullptr;
}

// A widget whose window title is that page's title (the embedded browser view).
const ScreenEntry* FcPageTitled(const Screen& AScreen, const std::string& ATitle) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.title == ATitle && e.rect.width() > 200)
            return &e;
    return nullptr;
}

const ScreenEntry* FcNamed(const Screen& AScreen, const std::string& AName) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.values.count("name") && e.values.at("name") == AName)
            return &e;
    return nullptr;
}

// The first open-end fund of 开放式基金 (the stand-in's universe of this month).
testkit::standin::Security FcFirstOpenFund() {
    const int32_t month = testkit::serverClockOf(std::chrono::system_clock::now()).date / 100;
    for (const testkit::standin::Security& s : testkit::standin::makeUniverse(1, month))
        if (testkit::standin::kindOf(s) == testkit::standin::Kind::OpenFund && s.code < "900000")
            return s;
    return {};
}

// Waits until the page's tinted rows are painted (a title arrives before
// the page paints), its picture saved under that name.
bool FcPainted(apptest::XDisplay& ADisplay, const ScreenRect& ARect, const std::string& AName) {
    const auto file = testkit::binDir().parent_path() / "tour" / (AName + ".png");
    return testkit::waitFor(
        [&] {
            ADisplay.Screenshot(file);
            return ColourShare(QImage(QString::fromStdString(file.string())), ARect, 0xDFE8F4) > 0.002;
        },
        20s);
}

}  // namespace

TEST_F(Tour, FundsAreComparedFromTheFundsMenu) {
    Screen s = Step(
        "fc-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();
    const testkit::standin::Security fund = FcFirstOpenFund();
    ASSERT_FALSE(fund.code.empty());

    // 基金 → 基金产品比较: the window and its product dialog at once.
    display->Key('u', keys::Alt);
    Step("fc-menu", [](const Screen& s) { return s.window("QMenu") && s.shows("基金产品比较(C)"); });
    display->Key('c');
    s = Step(
        "fc-dialog",
        [](const Screen& s) {
            const ScreenEntry* dialog = s.window("TfrmFundCompare");
            // Up, so the picture shows it and the click lands on it.
            return dialog && dialog->has("exposed") && dialog->title == "产品比较管理" && s.window("TfrmFundWebUI") &&
                   s.shows("添加产品") && s.shows("开放式基金");
        },
        60s);
    ASSERT_TRUE(s.window("TfrmFundCompare")) << s.raw();
    EXPECT_EQ(s.window("TfrmFundWebUI")->title, "基金产品比较");
    // A new user, no product chosen yet, sees the server's comparison of
    // its first three funds behind the dialog, with the default indexes.
    const auto newUserPage = [](const Screen& s) -> const ScreenEntry* {
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "widget" && e.rect.width() > 200 && e.title.rfind("基金产品比较 ", 0) == 0 &&
                std::count(e.title.begin(), e.title.end(), ',') >= 2 + 3 && e.title.ends_with(" 指标:101,102,103,201"))
                return &e;
        return nullptr;
    };
    s = Step("fc-new-user", [&](const Screen& s) { return s.window("TfrmFundCompare") && newUserPage(s); });
    ASSERT_TRUE(newUserPage(s)) << s.raw();
    EXPECT_TRUE(FcPainted(*display, newUserPage(s)->rect, "fc-new-user-painted"));
    EXPECT_TRUE(FcButton(s, "设置指标"));
    EXPECT_FALSE(FcButton(s, "开始查找"));

    // The fund's code typed into 添加产品: smart input, then Enter on the fund.
    const ScreenEntry* edit = FcNamed(s, "edtCode");
    ASSERT_TRUE(edit) << s.raw();
    display->Click(edit->rect.centreX(), edit->rect.centreY());
    const std::string digits = fund.code.substr(0, 6);
    display->Type(digits);
    s = Step("fc-smart-input", [&](const Screen& s) { return s.window("TfrmCommand") && s.shows(fund.name); });
    // Another security with those digits may come first: down to the fund.
    for (int i = 0; i < 8; ++i) {
        bool current = false;
        for (const ScreenEntry& e : s.entries())
            if (e.kind == "item" && e.has("current") && e.text.find(fund.name) != std::string::npos)
                current = true;
        if (current)
            break;
        display->Key(keys::Down);
        s = rig.WaitForScreen([](const Screen& s) { return s.window("TfrmCommand") != nullptr; }, 5s);
    }
    display->Key(keys::Return);
    s = Step("fc-fund-added", [&](const Screen& s) {
        const ScreenEntry* list = FcNamed(s, "lbxProducts");
        if (!list || s.window("TfrmCommand"))
            return false;
        const std::vector<std::string> items = s.items(*list);
        return std::find(items.begin(), items.end(), fund.name) != items.end();
    });
    const ScreenEntry* ok = FcButton(s, "确定");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    const std::string page = "/fendralweb/FundCompare.aspx?indexList=101,102,103,201&fundList=" + fund.code;
    const std::string title = "基金产品比较 " + fund.code + " 指标:101,102,103,201";
    s = Step(
        "fc-page",
        [&](const Screen& s) { return !s.window("TfrmFundCompare") && FcPageTitled(s, title) && FcAsked(rig, page); },
        60s);
    ASSERT_TRUE(FcPageTitled(s, title)) << s.raw();
    EXPECT_TRUE(FcPainted(*display, FcPageTitled(s, title)->rect, "fc-page-painted"));
    // The configuration came from the server into the user's own copy.
    EXPECT_TRUE(std::filesystem::exists(rig.UserFolder() / "etc" / "fundCompare" / "FundCompare.xml"));

    // Escape closes the window; the master form takes the menu again.
    display->Key(keys::Escape);
    Step("fc-closed", [](const Screen& s) {
        return !s.window("TfrmFundWebUI") && s.activeWindow() && s.activeWindow()->cls.ends_with("TMasterForm");
    });

    // 理财产品比较: bank products are found by the query.
    display->Key('u', keys::Alt);
    Step("fc-menu-bank", [](const Screen& s) { return s.window("QMenu") && s.shows("理财产品比较(W)"); });
    display->Key('w');
    s = Step(
        "fc-bank-dialog",
        [](const Screen& s) {
            // Up and active: until the window manager maps it, its buttons
            // stand where it was made, and a click there misses them.
            const ScreenEntry* dialog = s.window("TfrmFundCompare");
            return dialog && dialog->has("exposed") && dialog->has("active") && s.window("TfrmFundWebUI") &&
                   s.window("TfrmFundWebUI")->title == "理财产品比较" && FcButton(s, "开始查找");
        },
        60s);
    ASSERT_TRUE(FcButton(s, "开始查找")) << s.raw();
    EXPECT_FALSE(FcButton(s, "设置指标"));
    const ScreenEntry* find = FcButton(s, "开始查找");
    display->Click(find->rect.centreX(), find->rect.centreY());
    s = Step("fc-query", [](const Screen& s) {
        const ScreenEntry* q = s.window("TfrmLCCPQuery");
        return q && q->title == "查询" && s.shows("在售,即将发售") && s.shows("人民币") && FcButton(s, "查询(&F)");
    });
    const ScreenEntry* query = FcButton(s, "查询(&F)");
    ASSERT_TRUE(query) << s.raw();
    display->Click(query->rect.centreX(), query->rect.centreY());
    std::vector<const ScreenEntry*> codes;
    s = Step("fc-query-rows", [&](const Screen& s) {
        const ScreenEntry* grid = s.first("widget", "TZrF9DataGridView");
        if (!grid)
            return false;
        int rows = 0;
        for (const ScreenEntry* t : s.textEntries(*grid))
            rows += t->text.rfind("LC", 0) == 0;
        return rows >= 10;
    });
    const ScreenEntry* grid = s.first("widget", "TZrF9DataGridView");
    ASSERT_TRUE(grid) << s.raw();
    const ScreenEntry* first = nullptr;
    for (const ScreenEntry* t : s.textEntries(*grid))
        if (!first && t->text.rfind("LC", 0) == 0)
            first = t;
    ASSERT_TRUE(first) << s.raw();
    const std::string product = first->text;
    display->Click(first->rect.centreX(), first->rect.centreY());
    s = rig.WaitForScreen([](const Screen& s) { return s.window("TfrmLCCPQuery") != nullptr; }, 5s);
    const ScreenEntry* take = FcButton(s, "选择(&S)");
    ASSERT_TRUE(take) << s.raw();
    display->Click(take->rect.centreX(), take->rect.centreY());
    s = rig.WaitForScreen([](const Screen& s) { return s.window("TfrmLCCPQuery") != nullptr; }, 5s);
    const ScreenEntry* exit = FcButton(s, "退出(&E)");
    ASSERT_TRUE(exit) << s.raw();
    display->Click(exit->rect.centreX(), exit->rect.centreY());
    s = Step("fc-bank-taken", [](const Screen& s) {
        const ScreenEntry* list = FcNamed(s, "lbxProducts");
        return !s.window("TfrmLCCPQuery") && list && s.items(*list).size() == 1;
    });
    ok = FcButton(s, "确定");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    s = Step(
        "fc-bank-page",
        [&](const Screen& s) {
            return !s.window("TfrmFundCompare") && FcPageTitled(s, "理财产品比较 " + product) &&
                   FcAsked(rig, "/fendralweb/FinanceProductCompare.aspx?productList=" + product);
        },
        60s);
    ASSERT_TRUE(FcPageTitled(s, "理财产品比较 " + product)) << s.raw();
    EXPECT_TRUE(FcPainted(*display, FcPageTitled(s, "理财产品比较 " + product)->rect, "fc-bank-page-painted"));
    display->Key(keys::Escape);
    Step("fc-bank-closed", [](const Screen& s) {
        return !s.window("TfrmFundWebUI") && s.activeWindow() && s.activeWindow()->cls.ends_with("TMasterForm");
    });

    // 荐股服务: the recommendation page for the user's role.
    display->Key('u', keys::Alt);
    Step("fc-menu-recommend", [](const Screen& s) { return s.window("QMenu") && s.shows("荐股服务(R)"); });
    display->Key('r');
    s = Step(
        "fc-recommend",
        [&](const Screen& s) {
            return FcPageTitled(s, "荐股服务 S") &&
                   FcAsked(rig, "/BrokerPlatformWeb/RecommendStock/RecommendMain.aspx?UserType=S&Page=record");
        },
        60s);
    ASSERT_TRUE(FcPageTitled(s, "荐股服务 S")) << s.raw();
    EXPECT_TRUE(FcPainted(*display, FcPageTitled(s, "荐股服务 S")->rect, "fc-recommend-painted"));

    // Smart input finds the comparison by its alias's initials.
    Command("jjbj", "基金比较");
    s = Step(
        "fc-alias",
        [](const Screen& s) {
            // The management window active, so it is laid out where it stays
            // and the click lands on its button.
            return s.window("TfrmFundCompare") && s.activeWindow() &&
                   s.activeWindow()->cls.ends_with("TfrmFundCompare") && FcNamed(s, "RzBitBtn4") &&
                   s.window("TfrmFundWebUI") && s.window("TfrmFundWebUI")->title == "基金产品比较";
        },
        60s);
    ok = FcNamed(s, "RzBitBtn4");
    ASSERT_TRUE(ok) << s.raw();
    display->Click(ok->rect.centreX(), ok->rect.centreY());
    Step("fc-alias-closed", [](const Screen& s) { return !s.window("TfrmFundCompare") && s.window("TfrmFundWebUI"); });
}

}  // namespace apptest::tour
