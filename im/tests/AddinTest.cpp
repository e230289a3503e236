// The add-in's face and its state machine: the rights, the choice of the
// messaging client, the mail-service log-in against a loopback server
// (1571, the password's digest in 1570, the time-out on a manual clock) and
// the states a start, a log-on and a quit pass through.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/contracts/ISession.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "im/addin/IMForms.h"
#include "im/addin/uIMAddin.h"
#include "im/addin/uIMLogging.h"
#include "im/addin/uIMSysState.h"
#include "im/common/IMCommon.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMSetOption.h"
#include "im/protocol/uIMClient.h"
#include "im/tests/IMTestSupport.h"
#include "outside/cache/ZrCache.h"
#include "platform/time/Clock.h"
#include "testkit/NimraClientLibrary.h"

using namespace im;
using imtest::be16;
using imtest::be32;
using imtest::kIM;
using imtest::kUserA;
using imtest::pumpUntil;
using imtest::text;
using testkit::NimraReply;
using testkit::NimraRequest;

namespace {

// A log-in window that records what the controller tells it and lets the
// test play the user.
struct FormRecord {
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
    std::string email, name, logText;
    std::optional<bool> success;
    bool visible = false;
    int shownFront = 0;
    std::optional<bool> userAsked;
    bool alive = false;
    ILumoLogInForm::TLogEvent logEvent;
    std::function<void()> successEvent;
};

class RecordingLogInForm : public ILumoLogInForm {
public:
    explicit RecordingLogInForm(std::shared_ptr<FormRecord> ARecord) : r(std::move(ARecord)) { r->alive = true; }
    ~RecordingLogInForm() override { r->alive = false; }
    void SetLogEvent(TLogEvent AEvent) override { r->logEvent = std::move(AEvent); }
    void SetSuccessEvent(std::function<void()> AEvent) override { r->successEvent = std::move(AEvent); }
    void SetEmail(const std::string& v) override { r->email = v; }
    void SetLogName(const std::string& v) override { r->name = v; }
    void SetLogText(const std::string& v) override { r->logText = v; }
    void SetIsSuccess(bool v) override { r->success = v; }
    void PostMessage(std::uint32_t m, std::int64_t w) override { r->posted.emplace_back(m, w); }
    bool IsVisible() override { return r->visible; }
    void SetUserAsked(bool v) override { r->userAsked = v; }
    void ShowFront() override { ++r->shownFront; }

private:
    std::shared_ptr<FormRecord> r;
};

std::string mailAnswer(std::uint16_t code, const std::string& msg) {
    return be32(kUserA) + text("wangming") + text("王明") + be16(code) + text(msg);
}
std::string loginAnswer(std::uint16_t code, const std::string& msg) { return be32(kUserA) + be16(code) + text(msg); }

// The IM core of one user over a loopback server, the log on, a manual
// clock for the request timer, and the process-wide values undone after.
struct Rig {
    imtest::IMFolder folder;
    imtest::IMServer server;
    platform::ManualClock clock{1000};
    std::shared_ptr<FormRecord> form = std::make_shared<FormRecord>();
    // The single-instance lock is the machine's: tests running at once are
    // users of their own.
    const std::string user = "tester-" + std::to_string(::getpid());

    Rig() {
        SetIMUserName(user);
        SetIMClock(&clock);
        SetRightFlag({}, false);
        SetIMRightsInitialized(false);
    }
    ~Rig() {
        TIMSysState::Quit();
        TIMFormManager::Instance().Clear();
        SetIMBaseNimraClient(nullptr, false);
        ReleaseInstanceMutex();
        IMMainTarget().pump();
        FreeIMMainTarget();
        SetIMClock(nullptr);
        SetRightFlag({}, false);
        SetIMRightsInitialized(false);
    }
    void withForm() {
        TIMFormManager::Instance().SetLogInFormFactory([f = form] { return std::make_unique<RecordingLogInForm>(f); });
    }
    // The requests of a command so far.
    std::vector<NimraRequest> asked(std::uint32_t command) { return server.requestsOf(command); }
    bool waitAsked(std::uint32_t command, std::size_t n = 1) {
        return pumpUntil(IMMainTarget(), [&] { return asked(command).size() >= n; });
    }
    // Initialised over A's client, a user who starts by himself.
    bool init() {
        ZrPtr<IBaseNimraClient> a = server.connect("A");
        if (!a)
            return false;
        IMInitPrincipals(true, "F_IM,F_IM_GROUP_QUERY,F_IM_BLACKLIST_MANAGE");
        return TIMSysState::CreateSysState().InitNimra_Dependent(0, a, user.c_str());
    }
};

}  // namespace

TEST(IMAddin, InitPrincipalsTurnsOnOnlyWhatItNames) {
    imtest::IMFolder folder;
    struct Case {
        bool restrict;
        std::string list;
        std::vector<std::string> on, off;
    };
    const Case cases[] = {
        {true, "", {}, {"F_IM", "F_IM_GROUP_QUERY", "F_IM_SYSTEM_AUTOSTART"}},
        {false, "F_IM", {"F_IM", "F_IM_GROUP_QUERY", "F_IM_SYSTEM_AUTOSTART"}, {}},
        // A blank after the comma belongs to the name, which then matches nothing.
        {true, "F_IM, F_IM_GROUP_QUERY", {"F_IM"}, {"F_IM_GROUP_QUERY"}},
        {true,
         "F_IM,,F_IM_GROUP_QUERY,f_im_blacklist_manage,NOPE",
         {"F_IM", "F_IM_GROUP_QUERY"},
         {"F_IM_BLACKLIST_MANAGE"}},
    };
    for (const Case& c : cases) {
        SetRightFlag({}, !c.restrict);
        IMInitPrincipals(c.restrict, c.list);
        EXPECT_TRUE(IMRightsInitialized());
        for (const std::string& r : c.on)
            EXPECT_TRUE(IMRightFlag(r)) << c.list << ": " << r;
        for (const std::string& r : c.off)
            EXPECT_FALSE(IMRightFlag(r)) << c.list << ": " << r;
    }
    SetRightFlag({}, false);
    SetIMRightsInitialized(false);
}

TEST(IMAddin, ServerPlaceOfTheSessionsIMServer) {
    const TIMServerPlace a = IMServerPlaceOf(TZrServerItem("NimraServer.IM", "host:8443", 0, 0));
    EXPECT_EQ(a.Host, "host");
    EXPECT_EQ(a.Port, 443);
    const TIMServerPlace b = IMServerPlaceOf(TZrServerItem("NimraServer.IM", "im.example", 0, 9000));
    EXPECT_EQ(b.Host, "im.example");
    EXPECT_EQ(b.Port, 9000);
}

TEST(IMAddin, TheDigestIsUpperCaseMd5OfTheBytes) {
    EXPECT_EQ(MD5HexPrefix("", 32), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(MD5HexPrefix("standin", 32), MD5HexText("standin"));
    EXPECT_EQ(MD5HexPrefix("abc", 8), "90015098");
}

TEST(IMSysState, FontIsTheFirstCandidateInstalled) {
    imtest::IMFolder folder;
    struct Case {
        std::vector<std::string> installed;
        std::string font;
    };
    const Case cases[] = {{{"DejaVu Sans", "Tahoma", "宋体"}, "Tahoma"},
                          {{"宋体", "微软雅黑"}, "微软雅黑"},
                          {{"宋体"}, "宋体"},
                          {{"DejaVu Sans"}, "Tahoma"},
                          {{}, "Tahoma"}};
    for (const Case& c : cases) {
        SetIMFontName("x");
        TIMFormManager::Instance().SetFontFamilies([&] { return c.installed; });
        TIMSysState state;
        EXPECT_EQ(IMFontName(), c.font);
    }
    TIMFormManager::Instance().Clear();
}

TEST(IMSysState, InitialisationAndStartRefuseWhatTheyCannotDo) {
    Rig rig;
    TIMSysState& state = TIMSysState::CreateSysState();
    // Before any initialisation: false, nothing shown, but the lock is taken.
    EXPECT_FALSE(state.Start());
    EXPECT_TRUE(IsInstanceMutexHeld());
    // No client: refused, the state stays.
    EXPECT_FALSE(state.InitNimra_Dependent(0, nullptr, rig.user.c_str()));
    EXPECT_TRUE(rig.folder.logHas("ANimraClient = nil"));
    EXPECT_EQ(state.State(), tsNone);
    // Rights were never set: none are turned on.
    EXPECT_FALSE(IMRightFlag("F_IM"));
    // Then an own client is still accepted, connected to the server here.
    TIMSysStateSettings settings;
    settings.NimraLibraryFolder = testkit::binDir();
    state.SetSettings(settings);
    IMInitPrincipals(true, "F_IM");
    EXPECT_TRUE(state.InitNimra_Independent(0, rig.server.server().port(), rig.user.c_str(), "127.0.0.1", "session-a",
                                            false, 0, "Direct", "", "", "", "secret-proxy"));
    EXPECT_EQ(state.State(), tsInit);
    ASSERT_TRUE(IMOwnsBaseNimraClient());
    EXPECT_EQ(IMBaseNimraClient()->GetNimraAddress(), "127.0.0.1");
    EXPECT_EQ(IMBaseNimraClient()->GetNimraPort(), rig.server.server().port());
    // Initialising twice is refused, the name still replaced.
    EXPECT_FALSE(state.InitNimra_Dependent(0, IMBaseNimraClient(), (rig.user + "-2").c_str()));
    EXPECT_EQ(IMUserName(), rig.user + "-2");
    for (const std::string& line : rig.folder.logLines())
        EXPECT_EQ(line.find("secret-proxy"), std::string::npos) << line;
}

TEST(IMSysState, AutoStartRightWithAutoRunOffAnswersFalseYetInitialises) {
    Rig rig;
    ZrPtr<IBaseNimraClient> a = rig.server.connect("A");
    ASSERT_TRUE(a);
    IMInitPrincipals(true, "F_IM,F_IM_SYSTEM_AUTOSTART");
    TIMSetOption::CreateIMSetOption().SetBooleanOption("AutoRun", false);
    TIMSysState& state = TIMSysState::CreateSysState();
    EXPECT_FALSE(state.InitNimra_Dependent(0, a, rig.user.c_str()));
    EXPECT_EQ(state.State(), tsInit);
    EXPECT_FALSE(rig.folder.logHas("自动启动"));
}

TEST(IMSysState, FreeMirelAnswersFalseAndWorksTwice) {
    Rig rig;
    TIMSysState::CreateSysState();
    EXPECT_FALSE(IMFreeMirel());
    EXPECT_FALSE(TIMSysState::Exists());
    EXPECT_FALSE(IMFreeMirel());
    EXPECT_FALSE(TIMSysState::Exists());
    EXPECT_EQ(rig.folder.logCount("退出---FreeMirel"), 2);
}

TEST(IMLogging, WithoutAWindowTheMailAnswerEndsTheLogOn) {
    Rig rig;
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1571)
            return NimraReply{2, mailAnswer(0, "ok")};
        return std::nullopt;
    });
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    EXPECT_TRUE(IMStartMirel());
    EXPECT_EQ(state.State(), tsLoging);
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return state.State() == tsInit; }));
    EXPECT_TRUE(rig.folder.logHas("查询邮箱返回(1571)ok"));
    EXPECT_TRUE(rig.folder.logHas("LogEvent: 0"));
    EXPECT_FALSE(IsInstanceMutexHeld());
    // A start again logs on again.
    EXPECT_TRUE(IMStartMirel());
    EXPECT_TRUE(rig.waitAsked(kIM + 1571, 2));
    EXPECT_EQ(rig.folder.logCount("启动成功---StartMirel"), 2);
}

TEST(IMLogging, TheWindowGetsTheMailThenTheDigestLogsOn) {
    Rig rig;
    rig.withForm();
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1571)
            return NimraReply{2, mailAnswer(0, "邮箱已绑定")};
        if (r.commandTag == kIM + 1570)
            return NimraReply{2, loginAnswer(0, "登录成功")};
        return std::nullopt;
    });
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    ASSERT_TRUE(state.Start());
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return !rig.form->posted.empty(); }));
    EXPECT_EQ(rig.form->posted[0], std::make_pair(std::uint32_t{2069}, std::int64_t{0}));
    EXPECT_EQ(rig.form->email, "wangming");
    EXPECT_EQ(rig.form->name, "王明");
    EXPECT_EQ(rig.form->logText, "邮箱已绑定");
    // The query carries account type 1.
    ASSERT_EQ(rig.asked(kIM + 1571).size(), 1u);
    EXPECT_EQ(rig.asked(kIM + 1571)[0].body, be32(1));
    // A second start while the window is visible only brings it forward.
    rig.form->visible = true;
    EXPECT_TRUE(state.Start());
    EXPECT_EQ(rig.form->shownFront, 1);
    EXPECT_EQ(rig.asked(kIM + 1571).size(), 1u);

    // The user logs in with an empty password: only its digest travels.
    rig.form->logEvent(false, "", "wangming");
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return rig.form->posted.size() == 2; }));
    ASSERT_EQ(rig.asked(kIM + 1570).size(), 1u);
    EXPECT_EQ(rig.asked(kIM + 1570)[0].body, text("wangming") + text("D41D8CD98F00B204E9800998ECF8427E") + be32(1));
    EXPECT_EQ(rig.form->posted[1], std::make_pair(std::uint32_t{2070}, std::int64_t{0}));
    EXPECT_EQ(rig.form->success, true);
    rig.form->successEvent();
    EXPECT_EQ(state.State(), tsLogOn);
    EXPECT_TRUE(IsInstanceMutexHeld());
    IMMainTarget().pump();
    EXPECT_FALSE(rig.form->alive);
    EXPECT_TRUE(rig.folder.logHas("登录返回(1570)0登录成功"));
    // Logged on: a start only re-shows.
    EXPECT_TRUE(state.Start());
    EXPECT_EQ(rig.asked(kIM + 1571).size(), 1u);
}

// The panel of a logged-on user frees the user on its way, who saves his
// cache file through the client's and the cache's objects: a quit frees it
// at once, while they are still there, not later from the loop.
// Whether the window takes the activation follows who started the log-on:
// the user's command does, the start by itself after the login does not;
// asking again before the mail answer showed the window lets it take it
// then, and asking once it is up brings it forward.
TEST(IMLogging, AStartTheUserAskedForLetsItsWindowTakeTheActivation) {
    Rig rig;
    rig.withForm();
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1571)
            return NimraReply{2, mailAnswer(0, "")};
        return std::nullopt;
    });
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        rig.form->userAsked.reset();
        ASSERT_TRUE(state.Start(asked));
        EXPECT_EQ(rig.form->userAsked, asked);
        ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return !rig.form->posted.empty(); }));
        // The user cancels: the next start makes a new window.
        rig.form->logEvent(true, "", "");
        ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return state.State() == tsInit && !rig.form->alive; }));
        rig.form->posted.clear();
    }
    ASSERT_TRUE(state.Start(false));
    ASSERT_TRUE(state.Start(true));  // the window not shown yet
    EXPECT_EQ(rig.form->userAsked, true);
    EXPECT_EQ(rig.form->shownFront, 0);
    rig.form->visible = true;
    ASSERT_TRUE(state.Start(true));
    EXPECT_EQ(rig.form->shownFront, 1);
}

TEST(IMSysState, QuitFreesThePanelBeforeTheClientAndTheCache) {
    struct Panel : ILumoMainForm {
        explicit Panel(std::shared_ptr<std::optional<bool>> AClientAtFree) : clientAtFree(std::move(AClientAtFree)) {}
        ~Panel() override { *clientAtFree = GetIMClient() != nullptr; }
        void SetOnFormExit(std::function<void()>) override {}
        bool TryExit() override { return true; }
        void ShowFront() override {}
        void HideBack() override {}
        std::shared_ptr<std::optional<bool>> clientAtFree;
    };
    auto clientAtFree = std::make_shared<std::optional<bool>>();
    Rig rig;
    rig.withForm();
    TIMFormManager::Instance().SetLumoMainFormFactory([clientAtFree] { return std::make_unique<Panel>(clientAtFree); });
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1571)
            return NimraReply{2, mailAnswer(0, "")};
        if (r.commandTag == kIM + 1570)
            return NimraReply{2, loginAnswer(0, "")};
        return std::nullopt;
    });
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    ASSERT_TRUE(state.Start());
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return !rig.form->posted.empty(); }));
    rig.form->logEvent(false, "", "wangming");
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return rig.form->posted.size() == 2; }));
    rig.form->successEvent();
    ASSERT_EQ(state.State(), tsLogOn);
    ASSERT_FALSE(clientAtFree->has_value());

    TIMSysState::Quit();
    EXPECT_EQ(*clientAtFree, std::optional<bool>(true));
}

TEST(IMLogging, EightSecondsOfSilenceEndTheLogOnAndALateAnswerChangesNothing) {
    Rig rig;
    rig.withForm();
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    ASSERT_TRUE(state.Start());
    ASSERT_TRUE(rig.waitAsked(kIM + 1571));
    rig.clock.advance(7999);
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(50));
    EXPECT_EQ(state.State(), tsLoging);
    rig.clock.advance(1);
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return state.State() == tsInit; }));
    EXPECT_TRUE(rig.folder.logHas("请求超时"));
    EXPECT_FALSE(IsInstanceMutexHeld());
    IMMainTarget().pump();
    EXPECT_FALSE(rig.form->alive);
    // The answer that comes now finds no pending request.
    const NimraRequest q = rig.asked(kIM + 1571)[0];
    rig.server.server().sendTo(kUserA, kIM + 1571, 2, q.serial, mailAnswer(0, "late"));
    imtest::pumpFor(IMMainTarget(), std::chrono::milliseconds(200));
    EXPECT_FALSE(rig.folder.logHas("查询邮箱返回(1571)late"));
    EXPECT_EQ(state.State(), tsInit);
}

TEST(IMLogging, ACancelledWindowEndsTheLogOn) {
    Rig rig;
    rig.withForm();
    rig.server.answer([](const NimraRequest& r) -> std::optional<NimraReply> {
        if (r.commandTag == kIM + 1571)
            return NimraReply{2, mailAnswer(3, "未绑定")};
        return std::nullopt;
    });
    ASSERT_TRUE(rig.init());
    TIMSysState& state = TIMSysState::CreateSysState();
    ASSERT_TRUE(state.Start());
    ASSERT_TRUE(pumpUntil(IMMainTarget(), [&] { return !rig.form->posted.empty(); }));
    EXPECT_EQ(rig.form->posted[0].second, 3);
    rig.form->logEvent(true, "", "");
    EXPECT_EQ(state.State(), tsInit);
    EXPECT_TRUE(rig.asked(kIM + 1570).empty());
    // The window's own handler said so: it goes on the loop's next turn.
    EXPECT_TRUE(rig.form->alive);
    IMMainTarget().pump();
    EXPECT_FALSE(rig.form->alive);
}

TEST(IMAddin, TheCommandNeedsTheRightAndAClient) {
    Rig rig;
    ZrPtr<zrfakes::Context> context = zrMake<zrfakes::Context>();
    context->user = zrMake<zrfakes::User>();
    ZrPtr<cachelib::TZrCache> cache = zrMake<cachelib::TZrCache>();
    context->cache = cache;
    context->session = zrMake<zrfakes::Session>();
    TIMCommand command(context.get());
    EXPECT_EQ(command.CommandID(), 126u);
    EXPECT_TRUE(platform::text::asciiEqualNoCase(command.CommandName(), "Mirel"));
    EXPECT_EQ(command.FunctionID(), "F_IM");
    EXPECT_EQ(command.CommandAliases(), TStringList{"IM"});
    EXPECT_EQ(command.CommandDesc(), "即时通讯");
    command.Execute(nullptr);
    EXPECT_TRUE(rig.folder.logHas("No Principal_Base!"));
    // With the right but no client in the cache: silently nothing.
    IMInitPrincipals(true, "F_IM");
    command.Execute(nullptr);
    EXPECT_FALSE(TIMSysState::Exists());
    // With the host's client, which the session's IM server does not name: the
    // host's client is used and the start sends the mail query.
    ZrPtr<IBaseNimraClient> a = rig.server.connect("A");
    ASSERT_TRUE(a);
    cache->SetObject("INimraClient", ZrPtr<IZrUnknown>(static_cast<IZrUnknown*>(a.get())));
    command.Execute(nullptr);
    EXPECT_EQ(IMBaseNimraClient().get(), a.get());
    EXPECT_FALSE(IMOwnsBaseNimraClient());
    EXPECT_TRUE(rig.waitAsked(kIM + 1571));
    EXPECT_TRUE(rig.folder.logHas("启动成功---StartMirel"));
}

TEST(IMForms, EachDialogIsMadeOnceAndAllAreFreedInTheirOrder) {
    struct Dialog : IIMDialog {
        Dialog(std::vector<int>& AFreed, int AKind) : freed(AFreed), kind(AKind) {}
        ~Dialog() override { freed.push_back(kind); }
        std::vector<int>& freed;
        int kind;
    };
    std::vector<int> made, freed;
    // Registered in reverse: the freeing order is the kinds', not the registration's.
    for (int k : {int(TIMDialogKind::ScreenCut), int(TIMDialogKind::SysMsg), int(TIMDialogKind::AddFriend)})
        TIMFormManager::Instance().SetDialogFactory(static_cast<TIMDialogKind>(k), [&, k] {
            made.push_back(k);
            return std::make_unique<Dialog>(freed, k);
        });
    {
        TIMDialogs dialogs;
        for (TIMDialogKind k : {TIMDialogKind::ScreenCut, TIMDialogKind::AddFriend, TIMDialogKind::SysMsg})
            ASSERT_TRUE(dialogs.Dialog(k));
        EXPECT_EQ(dialogs.Dialog(TIMDialogKind::AddFriend), dialogs.Dialog(TIMDialogKind::AddFriend));
        EXPECT_EQ(dialogs.DialogAs<Dialog>(TIMDialogKind::SysMsg)->kind, int(TIMDialogKind::SysMsg));
        // No factory: no dialog, and asking again tries again.
        EXPECT_FALSE(dialogs.Dialog(TIMDialogKind::Hint));
        EXPECT_FALSE(dialogs.Exists(TIMDialogKind::Hint));
        EXPECT_EQ(made.size(), 3u);
        dialogs.BeforeDestruction();
        EXPECT_EQ(freed, (std::vector<int>{int(TIMDialogKind::AddFriend), int(TIMDialogKind::SysMsg),
                                           int(TIMDialogKind::ScreenCut)}));
        // After freeing, the next use makes a new one; the holder's end frees it.
        ASSERT_TRUE(dialogs.Dialog(TIMDialogKind::SysMsg));
        EXPECT_EQ(made.size(), 4u);
    }
    EXPECT_EQ(freed.size(), 4u);
    TIMFormManager::Instance().Clear();
}
