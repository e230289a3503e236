#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace testkit {
class HttpServer;
class TestCa;
}  // namespace testkit

// The stand-in of the IM event web service, over HTTPS under the stand-ins'
// authority: the detail area's background page, the calendar (a week of
// 王明's events: topics, times, places), all events, an event's details,
// the new-event form, and the mail service's activation and
// forgotten-password pages, each titled, with a style sheet they load. A
// request carrying a session id the login gave out ("zelm.sessionid"
// header) is answered with the service's own session cookie of that name
// (readable by the page, so the terminal sees it is connected). Every
// request is a line of the journal: method, target, whether the session
// header came with the login's id, the cookie, and the header names (never
// their values).
namespace testkit::standin {

inline constexpr const char* kEventBackgroundPath = "/iZelm/iZelmBackGround.aspx";
inline constexpr const char* kEventCalendarPath = "/iZelm/EventsManager/CalendarList.aspx";
inline constexpr const char* kEventDetailPath = "/iZelm/EventsManager/EventDetail.aspx";
inline constexpr const char* kEventAddPath = "/iZelm/EventsManager/ScheduleAdd.aspx";
inline constexpr const char* kEventActivationPath = "/iZelm/Activation/Activation.aspx";
inline constexpr const char* kEventForgetPassPath = "/iZelm/Activation/ForgetPass.aspx";
inline constexpr const char* kEventStylePath = "/iZelm/css/event.css";

class EventService {
public:
    // `ca` must outlive this; the journal is (re)written at `journal`.
    EventService(const TestCa& ca, std::filesystem::path journal);
    ~EventService();

    // "https://127.0.0.1:<port>/".
    std::string base() const;
    uint16_t port() const;
    // A session the login service gave out.
    void addSession(const std::string& id);
    void stop();

    // The calendar of the week from `date` (yyyymmdd), or all events.
    static std::string calendarPage(int32_t date, bool all);

private:
    void record(const std::string& line);

    std::filesystem::path journal_;
    std::mutex mutex_;
    std::set<std::string> sessions_;
    std::string cookie_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace testkit::standin
