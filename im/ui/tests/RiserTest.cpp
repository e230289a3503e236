// The pop-up notices: placement against the task bar on every side, the
// slide, the queue and its limit, the fade, reminders, the texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <filesystem>

#include "im/common/uIMConfiger.h"
#include "im/ui/uIMRiser.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"

using namespace im::ui;

namespace {

const QRect kScreen(0, 0, 1920, 1080);

// A manager on manual timers over a screen with its task bar at the bottom.
struct RiserRig {
    // Message number and WParam of each post to the main window, in the order they came.
    std::vector<std::pair<std::uint32_t, std::int64_t>> posted;
    // The default area leaves a strip 40 pixels high at the bottom of the screen for the task bar.
    explicit RiserRig(QRect AAvailable = QRect(0, 0, 1920, 1040)) {
        TIMRiserManager& m = TIMRiserManager::Instance();
        // With manual timers a notice moves or fades only when a test calls SlideTick or FadeTick,
        // so the results don't depend on the clock.
        m.Settings().ManualTimers = true;
        m.SetScreenAreas(std::make_pair(RiserTaskBar(kScreen, AAvailable), AAvailable));
        // The sink holds this rig's address, so the rig must stay in place until its destructor
        // has freed the manager.
        m.SetMainWindowSink([this](im::TIMWindowMessage msg) { posted.emplace_back(msg.Msg, msg.WParam); });
    }
    ~RiserRig() {
        TIMRiserManager::FreeRiserManager();
        // Widgets given to deleteLater are destroyed here instead of waiting for an event loop, so
        // none lives on into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Online(std::uint32_t AId, const std::string& AName, const std::string& ASign = "") {
        auto item = std::make_unique<TRiserItemStruct>();
        item->RiserId = AId;
        item->RiserType = rtOnline;
        item->RiserData = TOnlineRiserStruct{AName, ASign};
        TIMRiserManager::ShowRiserWindow(std::move(item));
    }
    // No RiserId is set here; the tests find the first notice made this way under the number 1.
    static void Text(const std::string& AText) {
        auto item = std::make_unique<TRiserItemStruct>();
        item->RiserType = rtText;
        item->RiserData = im::TTextRiserStruct{0, AText};
        TIMRiserManager::ShowRiserWindow(std::move(item));
    }
    // Steps the notice until it stops. The limit of 2000 ticks ends the loop if it never does, and
    // a null notice is skipped.
    static void SlideToEnd(TfrmRiser* ARiser) {
        for (int i = 0; i < 2000 && ARiser && !ARiser->IsStopped(); ++i)
            ARiser->SlideTick();
    }
};

// Sends only the release, without a press before it. sendEvent delivers it before returning, so
// the effect can be checked on the next line.
void Click(QWidget* AWidget) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), AWidget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &release);
}

}  // namespace

// The notice is 206 by 126 with a gap of 2. With the bar at the bottom it starts at 1080 + 126 + 2
// = 1208 and rests at 1040 - 126 - 2 = 912. With the bar on top it moves in steps of 4 from -128,
// so it passes 40 and rests at 44, not at 42.
TEST(IMRiser, StartsBehindTheTaskBarAndRestsBesideIt) {
    const struct {
        const char* side;
        QRect available;
        int dir;
        QPoint start, rest;
    } cases[] = {
        {"bottom", {0, 0, 1920, 1040}, 3, {1712, 1208}, {1712, 912}},
        {"none", {0, 0, 1920, 1080}, 3, {1712, 1208}, {1712, 952}},
        {"top", {0, 40, 1920, 1040}, 2, {1712, -128}, {1712, 44}},
        {"left", {60, 0, 1860, 1080}, 0, {-208, 952}, {64, 952}},
        {"right", {0, 0, 1860, 1080}, 1, {2128, 952}, {1652, 952}},
    };
    for (const auto& c : cases) {
        const QRect bar = RiserTaskBar(kScreen, c.available);
        const TRiserPlace place = RiserStartPlace(bar, c.available, QSize(206, 126), 2);
        EXPECT_EQ(place.Dir, c.dir) << c.side;
        EXPECT_EQ(place.Start, c.start) << c.side;
        QRect r(place.Start, QSize(206, 126));
        TRiserStep s;
        int steps = 0;
        // Each step starts from the rectangle the last one returned; the count keeps a slide that
        // never ends from hanging the test.
        do {
            s = RiserSlideStep(place.Dir, r, bar, 4);
            r = s.Rect;
        } while (!s.Ended && ++steps < 1000);
        EXPECT_EQ(r.topLeft(), c.rest) << c.side;
    }
    // Without a task bar the result is a bar of no height at the lower screen edge, which is why
    // the "none" case rises from the bottom.
    EXPECT_EQ(RiserTaskBar(kScreen, kScreen), QRect(0, 1080, 1920, 0));
}

// Lengths count characters, not UTF-8 bytes. A text notice breaks after 14 and keeps 7 more
// without dots, so 30 letters become 14 + 7. A schedule link keeps 14 + 14 and then adds dots.
TEST(IMRiser, TextsCutSignaturesAfterEightAndTextsAfterFourteen) {
    EXPECT_EQ(OnlineRiserText("李四", ""), "李四\n\n刚登录");
    EXPECT_EQ(OnlineRiserText("李四", "一二三四五六七八"), "李四\n(一二三四五六七八)\n刚登录");
    EXPECT_EQ(OnlineRiserText("李四", "一二三四五六七八九"), "李四\n(一二三四五六七八...)\n刚登录");
    EXPECT_EQ(TextRiserText("一二三四五六七八九十一二三四"), "一二三四五六七八九十一二三四\n(单击处理消息)");
    EXPECT_EQ(TextRiserText("一二三四五六七八九十一二三四五"), "一二三四五六七八九十一二三四\n五(单击处理消息)");
    EXPECT_EQ(TextRiserText(std::string(30, 'a')),
              std::string(14, 'a') + "\n" + std::string(7, 'a') + "(单击处理消息)");
    EXPECT_EQ(ScheduleLinkText("开会"), "  开会");
    EXPECT_EQ(ScheduleLinkText(std::string(30, 'b')),
              "  " + std::string(14, 'b') + "\n" + std::string(14, 'b') + "...");
}

TEST(IMRiser, TenWaitBehindTheRisingOneTheRestAndDuplicatesAreDropped) {
    // The shipped skin, for the picture below.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    RiserRig rig;
    TIMRiserManager& m = TIMRiserManager::Instance();
    RiserRig::Online(20005, "李四", "<b>忙</b>");
    ASSERT_TRUE(m.IsRising());
    TfrmRiser* first = m.Shown(20005);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "上线提示");
    EXPECT_EQ(first->lblInfo()->text(), "李四\n(<b>忙</b>)\n刚登录");
    EXPECT_EQ(first->lblInfo()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(first->windowFlags() & Qt::Tool);
    EXPECT_TRUE(first->testAttribute(Qt::WA_ShowWithoutActivating));
    RiserRig::Online(20005, "李四");  // shown already
    // One notice is rising, so ten of these eleven wait and the last is dropped.
    for (int i = 0; i < 11; ++i)
        RiserRig::Text("提示" + std::to_string(i));
    EXPECT_EQ(m.WaitingCount(), 10u);
    EXPECT_EQ(m.ShownCount(), 1u);
    // The first comes to rest at the bottom right: the next rises, pushing it on.
    RiserRig::SlideToEnd(first);
    // QRect::right() is the last column inside the rectangle, so one is added to get the outer
    // edge, 1918.
    EXPECT_EQ(first->geometry().right() + 1, 1920 - 2);
    EXPECT_EQ(m.WaitingCount(), 9u);
    EXPECT_EQ(m.ShownCount(), 2u);
    const int restTop = first->y();
    TfrmRiser* second = m.Shown(1);
    ASSERT_NE(second, nullptr);
    // The first text is next in line, which shows that the repeated online notice took no place in
    // the queue.
    EXPECT_EQ(second->lblInfo()->text(), "提示0\n(单击处理消息)");
    RiserRig::SlideToEnd(second);
    EXPECT_LT(first->y(), restTop);  // moved away by the second's rise
    // A picture of the online notice goes into the build folder.
    const std::filesystem::path shot = testkit::binDir().parent_path() / "im" / "online-notice.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(first->grab().save(QString::fromStdString(shot.string())));
    // Undoes the install root and the configuration loaded under it, so that later tests don't run
    // on them.
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
}

// Alpha stays at 255 for 35 ticks and then loses 5 a tick: the 36th gives 250, and 49 more give
// 250 - 245 = 5. The tick after that closes the notice.
TEST(IMRiser, FadesAfterThirtyFiveTicksAndClosesBelowFive) {
    RiserRig rig;
    TIMRiserManager& m = TIMRiserManager::Instance();
    RiserRig::Online(20005, "李四");
    TfrmRiser* r = m.Shown(20005);
    RiserRig::SlideToEnd(r);
    ASSERT_TRUE(r->IsFading());
    for (int i = 0; i < 35; ++i)
        r->FadeTick();
    EXPECT_EQ(r->Alpha(), 255);
    r->FadeTick();
    EXPECT_EQ(r->Alpha(), 250);
    for (int i = 0; i < 49; ++i)
        r->FadeTick();
    EXPECT_EQ(r->Alpha(), 5);
    EXPECT_NE(m.Shown(20005), nullptr);
    r->FadeTick();
    // Asks the manager by number, because the notice has closed and its pointer may no longer be
    // valid.
    EXPECT_EQ(m.Shown(20005), nullptr);
}

// A notice closed halfway up must give up its turn, or the ones waiting behind it would never
// rise.
TEST(IMRiser, ClosingARisingNoticeShowsTheNext) {
    RiserRig rig;
    TIMRiserManager& m = TIMRiserManager::Instance();
    RiserRig::Online(20005, "李四");
    RiserRig::Text("下一条");
    ASSERT_EQ(m.WaitingCount(), 1u);
    m.Shown(20005)->btnClose()->click();
    EXPECT_EQ(m.Shown(20005), nullptr);
    EXPECT_EQ(m.WaitingCount(), 0u);
    ASSERT_NE(m.Shown(1), nullptr);
    EXPECT_TRUE(m.IsRising());
}

// A click anywhere tried here, on the label or on the panel, posts one message and closes the
// notice. The online notice sends its RiserId, the system notice the 77 from its data.
TEST(IMRiser, ClicksReachTheMainWindowAnUnknownKindIsDropped) {
    RiserRig rig;
    TIMRiserManager& m = TIMRiserManager::Instance();
    RiserRig::Online(20005, "李四");
    Click(m.Shown(20005)->lblInfo());
    EXPECT_EQ(m.Shown(20005), nullptr);
    auto sys = std::make_unique<TRiserItemStruct>();
    sys->RiserType = rtSysMsg;
    sys->RiserData = im::TSysRiserStruct{nullptr, 77, "赵敏请求加你为好友"};
    TIMRiserManager::ShowRiserWindow(std::move(sys));
    TfrmRiser* s = m.Shown(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "系统消息");
    Click(s->pnlMain());
    EXPECT_EQ(rig.posted, (std::vector<std::pair<std::uint32_t, std::int64_t>>{{2050, 20005}, {3034, 77}}));
    auto odd = std::make_unique<TRiserItemStruct>();
    // A kind the manager doesn't know must not take the rising turn either, or later notices would
    // be held up behind nothing.
    odd->RiserType = 7;
    odd->RiserData = im::TTextRiserStruct{0, "?"};
    TIMRiserManager::ShowRiserWindow(std::move(odd));
    EXPECT_EQ(m.ShownCount(), 0u);
    EXPECT_EQ(m.WaitingCount(), 0u);
    EXPECT_FALSE(m.IsRising());
}

TEST(IMRiser, AReminderStaysIsNotPushedAndItsCloseAnswersCancel) {
    RiserRig rig;
    TIMRiserManager& m = TIMRiserManager::Instance();
    std::vector<TScheduleCallBackData> answers;
    auto reminder = [&](std::uint32_t AId) {
        auto item = std::make_unique<TRiserItemStruct>();
        item->RiserId = AId;
        item->RiserType = rtSchedule;
        TScheduleRiserStruct d;
        d.AppId = 3;
        // Larger than 32 bits can hold, so a narrowing on the way to the answer would show in the
        // check below.
        d.MsgId = 9000000001ull;
        d.Topic = "季度策略会";
        d.BeginTime = "2024-01-05 09:30";
        d.EndTime = "2024-01-05 11:00";
        d.UrlMain = "https://events.example/main";
        item->RiserData = d;
        // The answer is owned by the callback's argument and gone when it returns, so its contents
        // are copied out.
        item->Event = [&](std::unique_ptr<TScheduleCallBackData> a) { answers.push_back(*a); };
        TIMRiserManager::ShowRiserWindow(std::move(item));
    };
    reminder(501);
    TfrmRiser* r = m.Shown(501);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsStatic());
    EXPECT_EQ(r->lblLink()->text(), "  季度策略会");
    EXPECT_EQ(r->lblTime()->text(), "开始时间——2024-01-05 09:30\n结束时间——2024-01-05 11:00");
    RiserRig::SlideToEnd(r);
    EXPECT_FALSE(r->IsFading());
    const QPoint rest = r->pos();
    RiserRig::Text("另一条");
    // A full rise of a second notice would push an ordinary one upwards, but the reminder keeps
    // its place.
    RiserRig::SlideToEnd(m.Shown(1));
    EXPECT_EQ(r->pos(), rest);  // not pushed
    r->btnClose()->click();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Cancel);
    EXPECT_EQ(answers[0].MsgId, 9000000001ull);
    EXPECT_EQ(answers[0].URL_Main, "https://events.example/main");
    reminder(502);
    // Following the link answers with Cancel false and closes the reminder too, while the close
    // button answers with Cancel true.
    Click(m.Shown(502)->lblLink());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].Cancel);
    EXPECT_EQ(m.Shown(502), nullptr);
}
