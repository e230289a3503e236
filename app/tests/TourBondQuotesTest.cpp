// The walk of the bond quotes' pages: the benchmark rates from smart input,
// the stand-in's rate page in the embedded browser, and a repo's K-line from
// the page's "!KLINE" link.
#include <QImage>
#include <fstream>

#include "app/tests/TourKit.h"
#include "testkit/WaitFor.h"

namespace apptest::tour {

namespace {

// The browser view that shows the rate page (the page container carries the
// caption too, so it does not count).
const ScreenEntry* RatesDocument(const Screen& AScreen) {
    for (const ScreenEntry& e : AScreen.entries())
        if (e.kind == "widget" && e.title == "基准利率速览" && e.cls.find("PagrPageContainer") == std::string::npos &&
            e.cls.find("TfrmMIB") == std::string::npos && e.rect.width() > 200)
            return &e;
    return nullptr;
}

std::vector<std::string> RateRequests(const apptest::Rig& ARig) {
    std::vector<std::string> lines;
    std::ifstream in(ARig.UserFolder() / "standin" / "market-rate-requests.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(Tour, BenchmarkRatesAndTheirKLineLinks) {
    Screen s = Step(
        "rates-start", [](const Screen& s) { return s.activeWindow() && s.object("TGPMinute"); }, 60s);
    ASSERT_TRUE(s.activeWindow()) << s.raw();

    // The page's name in its initials reaches it as its command does.
    Command("jzllsl", "基准利率速览");
    s = Step(
        "rates-page", [&](const Screen& s) { return RatesDocument(s) && !RateRequests(rig).empty(); }, 60s);
    const ScreenEntry* page = RatesDocument(s);
    ASSERT_TRUE(page) << s.raw();
    const std::vector<std::string> asked = RateRequests(rig);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().rfind("/Pelmo/web/Bond/InterestRate/MarketRateInfo.aspx?", 0), 0u) << asked.front();
    EXPECT_NE(asked.front().find("USERID="), std::string::npos) << asked.front();
    EXPECT_EQ(asked.front().find("zelm.sessionid"), std::string::npos) << "the session id stays out of the address";
    // The stand-in's page is plain HTTP: the session header goes to own
    // HTTPS hosts only, so the journal shows none came.
    EXPECT_NE(asked.front().find(" session-header=no"), std::string::npos) << asked.front();

    // The engine paints the table a moment after the document is there: its
    // header cells' blue shows it.
    const auto probe = testkit::binDir().parent_path() / "tour" / "rates-probe.png";
    const apptest::ScreenRect area = page->rect;
    EXPECT_TRUE(testkit::waitFor(
        [&] {
            display->Screenshot(probe);
            return ColourShare(QImage(QString::fromStdString(probe.string())), area, 0xECF4FD) > 0.001;
        },
        30s));
    std::filesystem::remove(probe);
    s = Step("rates-table", [](const Screen& s) { return RatesDocument(s) != nullptr; });
    page = RatesDocument(s);
    ASSERT_TRUE(page) << s.raw();

    // Into the page, then Tab to its first link (the first repo fixing) and Enter.
    display->Click(page->rect.left + page->rect.width() - 40, page->rect.top + page->rect.height() - 40);
    display->Key(keys::Tab);
    display->Key(keys::Return);
    // The quotes page's K-line of 204001.SH, headed by its name.
    const auto showsRepo = [](const Screen& s) {
        const ScreenEntry* kline = MasterPageObject(s, "TGPKLine");
        const std::vector<std::string> texts = kline ? s.texts(*kline) : std::vector<std::string>{};
        return !texts.empty() && texts.front() == "GC001";
    };
    s = Step("rates-kline", showsRepo, 60s);
    EXPECT_TRUE(showsRepo(s)) << s.raw();
}

}  // namespace apptest::tour
