#include "testkit/standin/EventService.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "core/xml/XmlHelpers.h"
#include "testkit/HttpServer.h"
#include "testkit/ServerClock.h"
#include "testkit/TestCa.h"

namespace testkit::standin {

namespace {

// 王明's week: per day offset, a topic, its times and its place.
struct EventWeekItem {
    int day;
    const char* topic;
    const char* begin;
    const char* end;
    const char* place;
};
constexpr EventWeekItem kEventWeek[] = {
    {0, "季度策略会议", "09:30", "11:00", "上海 本部 3楼会议室"},
    {0, "晨会纪要审阅", "15:30", "16:00", "办公室"},
    {1, "客户拜访：华东电力", "14:00", "15:30", "南京 华东电力总部"},
    {2, "研究例会", "16:00", "17:00", "上海 本部 5楼"},
    {3, "新能源行业路演", "10:00", "12:00", "杭州 西湖国宾馆"},
    {4, "投资决策委员会", "09:00", "10:30", "上海 本部 8楼"},
    {5, "周末复盘", "20:00", "21:00", "线上"},
    {6, "下周计划", "19:00", "19:30", "线上"},
};

std::string EventPage(const std::string& ATitle, const std::string& ABody) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + core::XmlEscapeText(ATitle) +
           "</title><link rel=\"stylesheet\" href=\"/iZelm/css/event.css\"></head><body><h3>" +
           core::XmlEscapeText(ATitle) + "</h3>" + ABody + "</body></html>";
}

// yyyymmdd plus days, as "yyyy-mm-dd".
std::string EventDayText(int32_t ADate, int ADays) {
    using namespace std::chrono;
    const year_month_day ymd{year{ADate / 10000}, month{static_cast<unsigned>(ADate / 100 % 100)},
                             day{static_cast<unsigned>(ADate % 100)}};
    const year_month_day d{sys_days(ymd) + days(ADays)};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()));
    return text;
}

std::string EventToken() {
    static const char* digits = "0123456789abcdef";
    std::string t;
    const auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t x = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    for (int i = 0; i < 24; ++i) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        t += digits[x & 15];
    }
    return t;
}

}  // namespace

std::string EventService::calendarPage(int32_t date, bool all) {
    std::string rows = "<table id=\"events\"><tr><th>日期</th><th>时间</th><th>主题</th><th>地点</th></tr>";
    int n = 0;
    for (const EventWeekItem& e : kEventWeek) {
        ++n;
        const std::string id = std::to_string(900100 + n);
        // The details open in the panel's right area (the target relative to the base).
        const std::string link = std::string(kEventCalendarPath) +
                                 "!izelmredirect[url:" + std::string(kEventDetailPath + 1) + "?id=" + id +
                                 ";direction:right]";
        rows += "<tr><td>" + EventDayText(date, e.day) + "</td><td>" + e.begin + "-" + e.end + "</td><td><a href=\"" +
                core::XmlEscapeText(link) + "\">" + core::XmlEscapeText(e.topic) + "</a></td><td>" +
                core::XmlEscapeText(e.place) + "</td></tr>";
    }
    rows += "</table>";
    return EventPage(all ? "全部事件" : "日程",
                     std::string(all ? "<p>王明的全部事件</p>" : "<p>王明本周的日程</p>") + rows);
}

EventService::EventService(const TestCa& ca, std::filesystem::path journal)
    : journal_(std::move(journal)), cookie_(EventToken()), http_(std::make_unique<HttpServer>(ca)) {
    std::ofstream(journal_, std::ios::trunc);
    // Every route answers through here: journaled, and the cookie set once
    // the login's session came.
    auto serve = [this](std::string (*page)(const HttpRequest&), const char* type) {
        return [this, page, type](const HttpRequest& r) {
            const std::string sent = r.header("zelm.sessionid");
            bool known = false;
            {
                std::lock_guard lock(mutex_);
                known = !sent.empty() && sessions_.count(sent) != 0;
            }
            std::string names;
            for (const auto& [name, value] : r.headers)
                names += (names.empty() ? "" : ",") + name;
            record(r.method + " " + r.target + " zelm.sessionid=" +
                   (known          ? "login"
                    : sent.empty() ? "none"
                                   : "other") +
                   " cookie=" + (r.header("Cookie").find("zelm.sessionid=") != std::string::npos ? "yes" : "no") +
                   " headers=" + names);
            HttpAnswer a = httpAnswer(200, page(r), type);
            if (known)
                a.headers.push_back({"Set-Cookie", "zelm.sessionid=" + cookie_ + "; Path=/; Secure"});
            return a;
        };
    };
    const char* html = "text/html; charset=utf-8";
    http_->on(
        "GET", kEventBackgroundPath,
        serve([](const HttpRequest&) { return EventPage("事件", "<p>选择左侧的日程或事件查看详情。</p>"); }, html));
    http_->on("GET", kEventCalendarPath,
              serve(
                  [](const HttpRequest& r) {
                      return calendarPage(serverClockOf(std::chrono::system_clock::now()).date,
                                          r.queryValue("type") == "2");
                  },
                  html));
    http_->on("GET", kEventDetailPath,
              serve(
                  [](const HttpRequest& r) {
                      const std::string id = r.queryValue("id");
                      return EventPage("事件详情",
                                       "<p id=\"event\">事件 " + core::XmlEscapeText(id) + "</p><p>参与人：王明</p>");
                  },
                  html));
    http_->on("GET", kEventAddPath,
              serve(
                  [](const HttpRequest&) {
                      return EventPage("新增事件",
                                       "<form method=\"post\"><input name=\"topic\"><input name=\"begin\">"
                                       "<input type=\"submit\" value=\"保存\"></form>");
                  },
                  html));
    http_->on("POST", kEventAddPath,
              serve([](const HttpRequest&) { return EventPage("新增事件", "<p>已保存</p>"); }, html));
    http_->on("GET", kEventActivationPath,
              serve([](const HttpRequest&) { return EventPage("邮箱激活", "<p>请到邮箱中点击激活链接。</p>"); }, html));
    http_->on("GET", kEventForgetPassPath,
              serve(
                  [](const HttpRequest& r) {
                      return EventPage("找回密码", "<p>重置密码的邮件已发往 " +
                                                       core::XmlEscapeText(r.queryValue("UserEmail")) + "</p>");
                  },
                  html));
    http_->on("GET", kEventStylePath,
              serve(
                  [](const HttpRequest&) {
                      return std::string("body{font-family:sans-serif;font-size:12px}table{border-collapse:collapse}");
                  },
                  "text/css"));
    http_->start();
}

EventService::~EventService() { stop(); }

void EventService::stop() { http_->stop(); }

std::string EventService::base() const { return http_->url("/"); }

uint16_t EventService::port() const { return http_->port(); }

void EventService::addSession(const std::string& id) {
    std::lock_guard lock(mutex_);
    sessions_.insert(id);
}

void EventService::record(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::ofstream(journal_, std::ios::app) << line << '\n';
}

}  // namespace testkit::standin
