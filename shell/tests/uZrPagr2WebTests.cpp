// Browser pages on the real browser engine, offscreen, against https servers
// of the test kit's throwaway authority: the terminal's own server, a
// foreign one on another port, and a plain http one.
#include "shell/uZrPagr2.h"

#include "core/contracts/tests/ContractFakes.h"
#include "core/log/uZrFrameLog.h"
#include "pagrhost/tests/EngineTestKit.h"
#include "pagrhost/tests/EngineTrust.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "shell/uZrConnectionManager.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"
#include "testkit/WaitFor.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using pagrhost::testing::PumpUntil;

testkit::HttpAnswer html(std::string body, testkit::HttpHeaders headers = {}) {
    testkit::HttpAnswer a = testkit::httpAnswer(200, std::move(body), "text/html");
    a.headers = std::move(headers);
    return a;
}

struct ScriptAnswer {
    bool done = false;
    int ok = 0;
    std::string json;
};

class PagrWebTest : public ::testing::Test {
protected:
    PagrWebTest() : own_(pagrhost::testing::EngineAuthority()), foreign_(pagrhost::testing::EngineAuthority()) {}

    void SetUp() override {
        // The frame log writes while its switch file is in the bin folder.
        fs::create_directories(install_ / "bin");
        std::ofstream(install_ / "bin" / "Frame.DEBUG") << "";
        platform::paths::setInstallRoot(install_.path());
        platform::paths::setUserDir(install_ / "user");
        core::FreeHQLog();

        foreign_.answer("GET", "/fimg", testkit::httpAnswer(200, "img", "image/png"));
        foreign_.answer("GET", "/landed", html("<html><body>landed</body></html>"));
        foreign_.start();
        plain_.answer("GET", "/clear", html("<html><body>clear</body></html>"));
        plain_.start();
        own_.answer("GET", "/page",
                    html("<html><body><img src=\"/img.png\"><img src=\"" + foreign_.url("/fimg") +
                         "\"><iframe src=\"/frame\"></iframe></body></html>"));
        own_.answer("GET", "/img.png", testkit::httpAnswer(200, "img", "image/png"));
        own_.answer("GET", "/frame", html("<html><body>frame</body></html>"));
        own_.redirect("/to-foreign", foreign_.url("/landed"));
        own_.redirect("/to-clear", plain_.url("/clear"));
        own_.start();

        session_ = zrMake<zrfakes::Session>("S-1");
        // The plain server's host and port are the terminal's too: it still
        // never gets the header in clear.
        session_->servers = {{"hq", own_.url("")}, {"plain", "127.0.0.1:" + std::to_string(plain_.port())}};
        master_ = zrMake<zrfakes::MasterPage>();
        context_ = zrMake<zrfakes::Context>();
        context_->session = session_;
        context_->masterPages = {master_};
        pagr_ = zrMake<TZrPagr>(context_.get(), cm_);
    }
    void TearDown() override {
        for (auto& p : pages_)
            p->Close();
        pages_.clear();
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        core::FreeHQLog();
        platform::paths::setInstallRoot({});
        platform::paths::setUserDir({});
    }

    TZrPagrPage* newPage() {
        pages_.push_back(pagr_->GetPagrPage(session_.get(), master_.get()));
        return static_cast<TZrPagrPage*>(pages_.back().get());
    }

    // Runs script in the page's top document once it has one.
    static std::string run(TZrPagrPage* page, const std::u16string& script) {
        auto* b = static_cast<PagrBrowser*>(page->GetOleObject());
        ScriptAnswer a;
        b->vtbl->RunScript(b, script.c_str(), &a, [](void* user, int32_t ok, const char* json) {
            auto* answer = static_cast<ScriptAnswer*>(user);
            answer->done = true;
            answer->ok = ok;
            answer->json = json ? json : "";
        });
        EXPECT_TRUE(PumpUntil([&] { return a.done; }));
        return a.ok ? a.json : "error";
    }
    static bool loaded(TZrPagrPage* page, const std::string& url) {
        return run(page, u"document.readyState + ' ' + location.href") == "\"complete " + url + "\"";
    }

    static const testkit::HttpRequest* find(const testkit::HttpServer& server, const std::string& path) {
        static std::vector<testkit::HttpRequest> keep;
        keep = server.requests();
        for (const auto& r : keep)
            if (r.path == path)
                return &r;
        return nullptr;
    }
    static size_t count(const testkit::HttpServer& server, const std::string& path) {
        const auto seen = server.requests();
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [&](const testkit::HttpRequest& r) { return r.path == path; }));
    }
    // Everything the frame log holds so far.
    std::string log() const { return pagrhost::testing::ReadLogs(install_ / "user"); }

    testkit::TempDir install_;
    testkit::HttpServer own_;
    testkit::HttpServer foreign_;
    testkit::HttpServer plain_;
    TZrConnectionManager cm_;
    ZrPtr<zrfakes::Session> session_;
    ZrPtr<zrfakes::MasterPage> master_;
    ZrPtr<zrfakes::Context> context_;
    ZrPtr<TZrPagr> pagr_;
    std::vector<ZrPtr<IZrPagrPage>> pages_;
};

TEST_F(PagrWebTest, AnOwnPageLoadsOnceWithTheSessionHeaderThatGoesNowhereElse) {
    TZrPagrPage* page = newPage();
    page->Navigate(own_.url("/page"));
    ASSERT_TRUE(PumpUntil([&] {
        return find(own_, "/img.png") && find(own_, "/frame") && find(foreign_, "/fimg") &&
               loaded(page, own_.url("/page"));
    }));
    EXPECT_EQ(count(own_, "/page"), 1u);
    for (const char* path : {"/page", "/img.png", "/frame"})
        EXPECT_EQ(find(own_, path)->header("zelm.sessionid"), "S-1") << path;
    EXPECT_FALSE(find(foreign_, "/fimg")->hasHeader("zelm.sessionid"));

    // A redirect to a foreign host, or to http, leaves it behind.
    page->Navigate(own_.url("/to-foreign"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, foreign_.url("/landed")); }));
    EXPECT_EQ(find(own_, "/to-foreign")->header("zelm.sessionid"), "S-1");
    EXPECT_FALSE(find(foreign_, "/landed")->hasHeader("zelm.sessionid"));
    page->Navigate(own_.url("/to-clear"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, plain_.url("/clear")); }));
    EXPECT_FALSE(find(plain_, "/clear")->hasHeader("zelm.sessionid"));
    EXPECT_EQ(count(own_, "/to-clear"), 1u);
}

TEST_F(PagrWebTest, AServicePageMovedToItsAliasServerLoadsOnce) {
    own_.answer("GET", "/ksn_home.php", html("<html><body>ksn</body></html>"));
    session_->servers.push_back({"ksnserver", "localhost"});
    TZrPagrPage* page = newPage();
    page->Navigate(own_.url("/KSN_Home.php"));
    const std::string moved = "https://localhost:" + std::to_string(own_.port()) + "/ksn_home.php";
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, moved); }));
    EXPECT_EQ(count(own_, "/ksn_home.php"), 1u);
    EXPECT_EQ(count(own_, "/KSN_Home.php"), 0u);
}

TEST_F(PagrWebTest, TheSessionCookieEndsTheHeaderAndTheLogHoldsNoQuery) {
    own_.answer("GET", "/login-page",
                html("<html><body>in</body></html>", {{"Set-Cookie", "zelm.sessionid=abc; Path=/; Secure"}}));
    own_.answer("GET", "/after", html("<html><body>after</body></html>"));
    TZrPagrPage* page = newPage();
    page->Navigate(own_.url("/login-page?token=secret1"));
    ASSERT_TRUE(PumpUntil([&] { return cm_.IsConnected(own_.url("/")); }));
    EXPECT_EQ(find(own_, "/login-page")->header("zelm.sessionid"), "S-1");
    page->Navigate(own_.url("/after"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, own_.url("/after")); }));
    EXPECT_FALSE(find(own_, "/after")->hasHeader("zelm.sessionid"));

    // A refused command link with a query is logged without it.
    page->Navigate(foreign_.url("/landed"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, foreign_.url("/landed")); }));
    run(page, u"location.href = '/x/!PAGE(1)?token=secret2'; 1");
    ASSERT_TRUE(PumpUntil([&] { return log().find("!PAGE(1)") != std::string::npos; })) << log();
    const std::string text = log();
    EXPECT_NE(text.find("AddConnectByCookie"), std::string::npos) << text;
    EXPECT_EQ(text.find("token="), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

TEST_F(PagrWebTest, CommandLinksRunOnlyFromThePageTheHostOpened) {
    own_.answer("GET", "/cmds",
                html("<html><body><a id=link href=\"/x/!PAGE('KLINE')\">k</a>"
                     "<a id=blank target=_blank href=\"/x/!PAGE('BLANK')\">b</a></body></html>"));
    own_.redirect("/redirect-cmd", own_.url("/x/!PAGE('REDIRECT')"));
    foreign_.answer("GET", "/evil", html("<html><body><a id=link href=\"/x/!PAGE('EVIL')\">e</a></body></html>"));
    own_.answer("GET", "/x/!PAGE('HISTORY')", html("<html><body>history</body></html>"));

    std::vector<std::string> ran;
    bool cancelCommands = true;
    const TZrBeforeUserNavigate handler = [&](IZrPagrPage*, std::string& url, std::string&, std::string&, std::string&,
                                              bool& cancel, bool&) {
        if (!shell::pagr::IsCommandLink(url))
            return;
        ran.push_back(url.substr(url.find("!PAGE")));
        cancel = cancelCommands;  // the handler runs the command itself
    };
    TZrPagrPage* page = newPage();
    page->SetOnBeforeUserNavigate(handler);
    page->SetOnNavigateInNewPagrPage([&](IZrPagrPage*, IZrPagrPage* child) {
        child->SetOnBeforeUserNavigate(handler);
        pages_.emplace_back(child);
    });
    const auto refused = [&](const std::string& what) {
        return PumpUntil(
            [&] { return log().find("refused: " + own_.url("/x/!PAGE('" + what + "')")) != std::string::npos; });
    };

    // A link of the page the host opened runs, once.
    page->Navigate(own_.url("/cmds"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, own_.url("/cmds")); }));
    run(page, u"document.getElementById('link').click(); 1");
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{"!PAGE('KLINE')"});

    // The same page's new windows are nobody's: window.open and target=_blank.
    run(page, u"window.open('/x/!PAGE(\\'OPEN\\')'); 1");
    EXPECT_TRUE(refused("OPEN")) << log();
    run(page, u"document.getElementById('blank').click(); 1");
    EXPECT_TRUE(refused("BLANK")) << log();

    // A redirect onto a command link is the server's, not the host's.
    page->Navigate(own_.url("/redirect-cmd"));
    EXPECT_TRUE(refused("REDIRECT")) << log();

    // A foreign page the host opened vouches for nothing.
    page->Navigate(foreign_.url("/evil"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, foreign_.url("/evil")); }));
    run(page, u"document.getElementById('link').click(); 1");
    ASSERT_TRUE(PumpUntil([&] { return log().find("!PAGE('EVIL')") != std::string::npos; })) << log();

    // A command link the host itself loaded, stepped back onto, runs no more.
    cancelCommands = false;
    page->Navigate(own_.url("/x/!PAGE('HISTORY')"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, own_.url("/x/!PAGE('HISTORY')")); }));
    page->Navigate(own_.url("/cmds"));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, own_.url("/cmds")) && page->GetBackEnable(); }));
    page->Back();
    EXPECT_TRUE(refused("HISTORY")) << log();

    EXPECT_EQ(ran, (std::vector<std::string>{"!PAGE('KLINE')", "!PAGE('HISTORY')"}));
}

// A page the host writes itself under the user's folder (a day's digest, an
// alert log) keeps its command links: a picker's script and a plain link.
// A file there that the host did not write through the page vouches for
// nothing, and neither does the host's own file once something else was
// written over it.
TEST_F(PagrWebTest, APageTheHostWroteUnderTheUsersFolderKeepsItsCommandLinks) {
    const std::string markup =
        "<html><head><script>function goDate(sel) { window.location.href = \"!PAGE['\" + "
        "sel.options[sel.selectedIndex].value + \"',date]\"; }</script></head><body>"
        "<select id=day onchange=\"goDate(this)\"><option value=20240103>03</option>"
        "<option value=20240102>02</option></select>"
        "<a id=k href=\"!PAGE(Minute,600000.SH)\">600000.SH</a></body></html>";
    std::vector<std::string> ran;
    TZrPagrPage* page = newPage();
    page->SetOnBeforeUserNavigate(
        [&](IZrPagrPage*, std::string& url, std::string&, std::string&, std::string&, bool& cancel, bool&) {
            if (!shell::pagr::IsCommandLink(url))
                return;
            ran.push_back(url.substr(url.find("!PAGE")));
            cancel = true;  // the handler runs the command itself
        });
    const fs::path own = install_ / "user" / "orvane" / "20240103" / "File_6004.html";
    const std::string ownUrl = "file://" + own.string();
    ASSERT_TRUE(page->ShowOwnPage(own, markup));
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, ownUrl); }));
    run(page,
        u"var s = document.getElementById('day'); s.selectedIndex = 1; "
        u"s.dispatchEvent(new Event('change')); 1");
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 1; })) << log();
    run(page, u"document.getElementById('k').click(); 1");
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == 2; })) << log();
    EXPECT_EQ(ran, (std::vector<std::string>{"!PAGE['20240102',date]", "!PAGE(Minute,600000.SH)"}));

    const auto refusedFrom = [&](const fs::path& AFolder) {
        return PumpUntil([&] {
            return log().find("refused: file://" + (AFolder / "!PAGE(Minute,600000.SH)").string()) != std::string::npos;
        });
    };
    // The same text in a file the program wrote itself, not through the page.
    const fs::path other = install_ / "user" / "news" / "item.html";
    fs::create_directories(other.parent_path());
    std::ofstream(other, std::ios::binary) << markup;
    page->Navigate("file://" + other.string());
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, "file://" + other.string()); }));
    run(page, u"document.getElementById('k').click(); 1");
    EXPECT_TRUE(refusedFrom(other.parent_path())) << log();

    // The host's own file, written over with another text.
    std::ofstream(own, std::ios::binary | std::ios::trunc) << markup << "<p>server</p>";
    page->Navigate(ownUrl);
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, ownUrl); }));
    run(page, u"document.getElementById('k').click(); 1");
    EXPECT_TRUE(refusedFrom(own.parent_path())) << log();
    EXPECT_EQ(ran.size(), 2u);
}

// A click on the page, as a person's lands.
void clickAt(TZrPagrPage* APage, QPoint AAt) {
    pagrhost::testing::ClickView(reinterpret_cast<QWidget*>(APage->GetPageHandle()), AAt);
}

TEST_F(PagrWebTest, AForeignFrameInAnOwnPageVouchesForNoCommandLink) {
    // The own page: a command link of its own above a frame of the foreign
    // server, whose link and script aim the top at command links.
    own_.answer("GET", "/outer",
                html("<html><body style=\"margin:0\"><a href=\"/x/!PAGE('OWN')\" style=\"display:block;height:40px\">"
                     "own</a><iframe src=\"" +
                     foreign_.url("/inner") +
                     "\" style=\"border:0;display:block;width:400px;height:300px\"></iframe></body></html>"));
    foreign_.answer("GET", "/inner",
                    html("<html><body style=\"margin:0\"><a target=_top href=\"" + own_.url("/x/!PAGE('LINKED')") +
                         "\" style=\"display:block;height:100px\">link</a><div style=\"height:100px\" "
                         "onclick=\"top.location='" +
                         own_.url("/x/!PAGE(\\'SCRIPTED\\')") + "'\">script</div></body></html>"));
    std::vector<std::string> ran;
    TZrPagrPage* page = newPage();
    page->SetOnBeforeUserNavigate(
        [&](IZrPagrPage*, std::string& url, std::string&, std::string&, std::string&, bool& cancel, bool&) {
            if (!shell::pagr::IsCommandLink(url))
                return;
            ran.push_back(url.substr(url.find("!PAGE")));
            cancel = true;  // the handler runs the command itself
        });
    page->Navigate(own_.url("/outer"));
    // The top document completes once its frame has.
    ASSERT_TRUE(PumpUntil([&] { return loaded(page, own_.url("/outer")); }));
    const auto refused = [&](const std::string& what) {
        return PumpUntil(
            [&] { return log().find("refused: " + own_.url("/x/!PAGE('" + what + "')")) != std::string::npos; });
    };

    clickAt(page, QPoint(50, 90));
    EXPECT_TRUE(refused("LINKED")) << log();
    clickAt(page, QPoint(50, 190));
    EXPECT_TRUE(refused("SCRIPTED")) << log();
    // The own page's link still runs.
    clickAt(page, QPoint(20, 20));
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{"!PAGE('OWN')"});
    const std::string text = log();
    std::size_t lines = 0;
    for (std::size_t at = text.find("!PAGE('LINKED')"); at != std::string::npos;
         at = text.find("!PAGE('LINKED')", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << text;
}

}  // namespace
