#include <gtest/gtest.h>

#include "core/addin/tests/ShellDouble.h"
#include "core/quote/UHQGlobalCommandIntf.h"

namespace {

class HQService : public TZrRefCounted, public IHQGlobalCommand {
public:
    bool IsHQFormCreated() override { return created; }
    bool CreateHQForm() override { return created = true; }
    void DoHQCommand(const std::string& c, const std::vector<ZrVariant>& p) override {
        std::string line = c;
        for (const auto& v : p)
            line += "|" + std::get<std::string>(v);
        calls.push_back(line);
    }
    ZrVariant GetHQInfo(const std::string&, const std::vector<ZrVariant>&) override { return {}; }
    bool created = false;
    std::vector<std::string> calls;
};

struct Cmd : TZrCommand {
    Cmd(std::uint32_t id, const char* name, const char* fn) : TZrCommand(id, name, fn) {}
    void Execute(TZrParamInfo*) override {}
};

class GlobalCommandText : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetHQCommandTrustedOrigins({"https://news.maker.example", "http://*.maker.example:8080"});
        ctx.cache->SetObject("IHQGlobalCommand", hq);
        for (auto* c : {&kline, &invoke, &free, &secret})
            ctx.commands.RegisterCommand(c);
        ctx.principal->rights = {"F_KLINE", "F_INVOKE"};
    }
    void TearDown() override { core::SetHQCommandTrustedOrigins({}); }

    // Runs the text; returns the handled flag (starting false).
    bool run(const std::string& url) {
        std::string text = url;
        bool handled = false;
        ExecuteHQGlobalCommandText(&ctx, text, handled);
        return handled;
    }

    shelldouble::Context ctx;
    ZrPtr<HQService> hq = zrMake<HQService>();
    Cmd kline{1001, "KLINE", "F_KLINE"};
    Cmd invoke{2208, "INVOKE", "F_INVOKE"};
    Cmd free{31000, "FREE", ""};
    Cmd secret{30500, "SECRET", "F_SECRET"};
};

constexpr const char* kSite = "https://news.maker.example/news/a";

TEST_F(GlobalCommandText, TableOfTexts) {
    EXPECT_TRUE(run(std::string(kSite) + "!PAGE(KLINE,600000.SH)"));
    EXPECT_TRUE(run(std::string(kSite) + "!PAGE[MINUTE,'000001.SZ']"));
    EXPECT_TRUE(hq->created);
    // Each kind passes the other one's page type.
    EXPECT_EQ(hq->calls,
              (std::vector<std::string>{"HQCMD_TECHANALYZE|600000.SH|Minute", "HQCMD_TECHANALYZE|000001.SZ|KLine"}));

    EXPECT_TRUE(run(std::string(kSite) + "!COMMAND(2208)"));
    EXPECT_TRUE(run(std::string(kSite) + "!INVOKEWITHPARMS:BOND;110001.IB"));
    EXPECT_EQ(ctx.commands.lastParams, (TStringList{"TYPE=BOND", "ZELMCODES=110001.IB"}));
    EXPECT_TRUE(run(std::string(kSite) + "!KLINE"));
    EXPECT_EQ(ctx.commands.ran, (std::vector<std::string>{"INVOKE", "INVOKE", "KLINE"}));
}

TEST_F(GlobalCommandText, LowerCaseAddressIsUpperCasedFirst) {
    EXPECT_TRUE(run("https://news.maker.example/news/a!page(kline,600000.sh)"));
    EXPECT_EQ(hq->calls, (std::vector<std::string>{"HQCMD_TECHANALYZE|600000.SH|Minute"}));
}

TEST_F(GlobalCommandText, IgnoredTextsLeaveTheFlag) {
    EXPECT_FALSE(run(std::string(kSite) + "/plain.html"));
    EXPECT_FALSE(run(std::string(kSite) + "x!COMMAND(abc)"));
    EXPECT_FALSE(run(std::string(kSite) + "x!COMMAND(-5)"));
    EXPECT_FALSE(run(std::string(kSite) + "x!PAGE(WEEK,600000.SH)"));
    EXPECT_TRUE(hq->calls.empty());
    EXPECT_TRUE(ctx.commands.ran.empty());
    // A handled flag already set stays set.
    std::string text = "no command";
    bool handled = true;
    ExecuteHQGlobalCommandText(&ctx, text, handled);
    EXPECT_TRUE(handled);
}

TEST_F(GlobalCommandText, SecondBangBelongsToTheVerb) {
    EXPECT_TRUE(run(std::string(kSite) + "!KLINE!X"));
    EXPECT_TRUE(ctx.commands.ran.empty());  // no command of the name "KLINE!X"
}

TEST_F(GlobalCommandText, OnlyTrustedOriginsMayRunCommands) {
    const char* untrusted[] = {
        "https://evil.example/a!KLINE",
        "news/a!KLINE",                                     // no origin at all
        "http://news.maker.example/a!KLINE",                // other scheme
        "https://news.maker.example:444/a!KLINE",           // other port
        "https://news.maker.example@evil.example/a!KLINE",  // user info
        "https://news.maker.example.evil.example/a!KLINE",
        "http://maker.example:8080/a!KLINE",  // only sub-hosts of the wildcard
        "file:///tmp/a.html!KLINE",
    };
    for (const char* u : untrusted)
        EXPECT_FALSE(run(u)) << u;
    EXPECT_TRUE(ctx.commands.ran.empty());
    EXPECT_TRUE(run("https://NEWS.maker.example:443/x!KLINE"));
    EXPECT_TRUE(run("http://a.b.maker.example:8080/x!KLINE"));
    EXPECT_EQ(ctx.commands.ran.size(), 2u);
    core::SetHQCommandTrustedOrigins({});
    EXPECT_FALSE(run(std::string(kSite) + "!KLINE"));
}

TEST_F(GlobalCommandText, RightsAreCheckedForIdsAndNamesOutsideTheManagersRange) {
    // 30500 lies outside the range the manager checks; the page may not run it.
    EXPECT_TRUE(run(std::string(kSite) + "!COMMAND(30500)"));
    EXPECT_TRUE(run(std::string(kSite) + "!SECRET"));
    EXPECT_TRUE(ctx.commands.ran.empty());
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(ctx.errors[0], "对不起，您没有访问此模块的权限！");
    // A command without function ids runs.
    EXPECT_TRUE(run(std::string(kSite) + "!COMMAND(31000)"));
    EXPECT_EQ(ctx.commands.ran, (std::vector<std::string>{"FREE"}));
    // Without the right of 2208, INVOKEWITHPARMS is refused too.
    ctx.principal->rights = {};
    EXPECT_TRUE(run(std::string(kSite) + "!INVOKEWITHPARMS:BOND;110001.IB"));
    EXPECT_EQ(ctx.commands.ran.size(), 1u);
    EXPECT_EQ(ctx.errors.size(), 3u);
}

TEST(CutAtSeparator, HeadAndRest) {
    std::string text = "a:b:c", head;
    CutAtSeparator(":", text, head);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(text, "b:c");
    text = "abc";
    CutAtSeparator(";", text, head);
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(text, "");
}

}  // namespace
