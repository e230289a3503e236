// The stand-in event web service over TLS: its titled pages, the session
// cookie only for the login's session id, and the journal of requests and
// their header names.
#include "testkit/standin/EventService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/http/Http.h"
#include "testkit/TempDir.h"
#include "testkit/TestCa.h"

namespace testkit::standin {
namespace {

TEST(EventService, TitledPagesTheCookieForTheLoginsSessionAndTheJournal) {
    TempDir dir;
    TestCa ca;
    EventService events(ca, dir / "event-requests.txt");
    events.addSession("SID-1");
    EXPECT_EQ(events.base(), "https://127.0.0.1:" + std::to_string(events.port()) + "/");
    auto get = [&](const std::string& path, const std::string& session) {
        platform::http::Request r;
        r.url = events.base() + path.substr(1);
        r.caFile = ca.caFile().string();
        if (!session.empty())
            r.headerLines.push_back("zelm.sessionid: " + session);
        return platform::http::perform(r);
    };
    const std::pair<const char*, const char*> pages[] = {
        {kEventBackgroundPath, "<title>事件</title>"},
        {kEventCalendarPath, "<title>日程</title>"},
        {"/iZelm/EventsManager/CalendarList.aspx?type=2", "<title>全部事件</title>"},
        {"/iZelm/EventsManager/EventDetail.aspx?id=900001", "<title>事件详情</title>"},
        {kEventAddPath, "<title>新增事件</title>"},
        {kEventActivationPath, "<title>邮箱激活</title>"},
        {"/iZelm/Activation/ForgetPass.aspx?UserEmail=a%3Cb", "<title>找回密码</title>"},
    };
    for (const auto& [path, title] : pages) {
        const platform::http::Response a = get(path, "");
        ASSERT_EQ(a.status, 200) << path << a.errorText;
        EXPECT_NE(a.body.find(title), std::string::npos) << path;
        EXPECT_EQ(a.header("Set-Cookie"), "") << path;
    }
    // What the user typed comes back as text.
    EXPECT_NE(get("/iZelm/Activation/ForgetPass.aspx?UserEmail=a%3Cb", "").body.find("a&lt;b"), std::string::npos);
    // A week of 王明's events, each opening its details in the right area.
    const std::string calendar = get(kEventCalendarPath, "").body;
    EXPECT_NE(calendar.find("季度策略会议"), std::string::npos);
    EXPECT_NE(calendar.find("上海 本部 3楼会议室"), std::string::npos);
    EXPECT_NE(calendar.find("!izelmredirect[url:iZelm/EventsManager/EventDetail.aspx?id=900101;direction:right]"),
              std::string::npos);

    // Only the login's session id earns the cookie.
    EXPECT_EQ(get(kEventCalendarPath, "SID-other").header("Set-Cookie"), "");
    const std::string cookie = get(kEventCalendarPath, "SID-1").header("Set-Cookie");
    EXPECT_EQ(cookie.rfind("zelm.sessionid=", 0), 0u) << cookie;
    EXPECT_EQ(cookie.find("SID-1"), std::string::npos) << cookie;

    std::ifstream in(dir / "event-requests.txt");
    std::stringstream s;
    s << in.rdbuf();
    const std::string journal = s.str();
    EXPECT_NE(journal.find("GET /iZelm/EventsManager/CalendarList.aspx zelm.sessionid=login cookie=no headers="),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("GET /iZelm/EventsManager/CalendarList.aspx zelm.sessionid=other"), std::string::npos);
    EXPECT_NE(journal.find("GET /iZelm/iZelmBackGround.aspx zelm.sessionid=none"), std::string::npos);
    // The header's value never lands in the journal.
    EXPECT_EQ(journal.find("SID-1"), std::string::npos) << journal;
}

}  // namespace
}  // namespace testkit::standin
