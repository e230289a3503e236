#include "testkit/standin/SubjectService.h"

#include "core/xml/XmlHelpers.h"
#include "platform/text/Text.h"
#include "testkit/Seeded.h"
#include "testkit/XlsxFixture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <vector>

namespace testkit::standin {

namespace {

struct Theme {
    const char* name;
    const char* background;
};

const Theme kThemes[] = {
    {"5G商用", "5G网络建设进入规模商用阶段，基站与终端需求持续释放。"},
    {"新能源汽车", "新能源汽车渗透率快速提升，产业链上下游景气度较高。"},
    {"国企改革", "国企改革深化提升行动推进，重组整合与治理优化并行。"},
    {"人工智能", "大模型与算力需求带动人工智能应用加速落地。"},
    {"半导体国产替代", "设备、材料与设计环节的国产化进程不断加快。"},
    {"数字经济", "数据要素市场建设提速，数字基础设施投资加大。"},
    {"高股息", "低利率环境下稳定分红的公司受到长期资金关注。"},
    {"并购重组", "监管鼓励产业并购，上市公司重组预案明显增多。"},
    {"一带一路", "沿线基础设施与产能合作项目持续推进。"},
    {"消费复苏", "假期出行与服务消费回暖，带动相关行业收入增长。"},
};
constexpr const char* kFollowWords[] = {"公司公告进展", "机构调研纪要", "行业数据更新",
                                        "政策文件发布", "媒体报道跟进", "分析师点评"};

uint64_t themeSeed(uint64_t seed, const std::string& text) {
    uint64_t h = 1469598103934665603ULL ^ (seed * 31 + 7);
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ULL;
    return h;
}

using Record = std::vector<std::pair<std::string, std::string>>;

std::string resultSet(const std::vector<Record>& records) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resultset>\n";
    for (const Record& r : records) {
        xml += "  <record>";
        for (const auto& [name, value] : r)
            xml += "<field name=\"" + name + "\">" + core::XmlEscapeText(value) + "</field>";
        xml += "</record>\n";
    }
    return xml + "</resultset>\n";
}

int toInt(const std::string& text) {
    int v = -1;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A subject's id is 1001 and on by its theme.
const Theme* themeOf(int id) {
    return id >= 1001 && id < 1001 + static_cast<int>(std::size(kThemes)) ? &kThemes[id - 1001] : nullptr;
}

// "yyyy-mm-dd hh:nn:ss" of a day of December 2026 drawn from a seed.
std::string dayText(uint64_t& state) {
    const int day = 1 + static_cast<int>(testkit::nextSeeded(state) % 28);
    const int hour = 8 + static_cast<int>(testkit::nextSeeded(state) % 10);
    const int minute = static_cast<int>(testkit::nextSeeded(state) % 60);
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-%02d %02d:%02d:00", day, hour, minute);
    return text;
}

}  // namespace

SubjectService::SubjectService(std::map<std::string, std::string> names, uint64_t seed, std::filesystem::path journal)
    : names_(std::move(names)), seed_(seed), journal_(std::move(journal)) {
    std::ofstream(journal_, std::ios::trunc);
}

std::string SubjectService::answerXml(int type, const std::string& value, const std::string& code) const {
    std::vector<Record> records;
    if (type == 1) {
        const std::string security = platform::text::asciiUpper(value.substr(0, value.find(',')));
        if (names_.count(security) == 0)
            return resultSet(records);
        uint64_t state = themeSeed(seed_, security);
        const int count = 3 + static_cast<int>(testkit::nextSeeded(state) % 3);
        const size_t first = testkit::nextSeeded(state) % std::size(kThemes);
        for (int k = 0; k < count; ++k) {
            const size_t t = (first + static_cast<size_t>(k) * 3) % std::size(kThemes);
            records.push_back({{"subjectid", std::to_string(1001 + t)},
                               {"subjectname", kThemes[t].name},
                               {"affectvalue", std::to_string(20 + testkit::nextSeeded(state) % 80)},
                               {"subjectstatus", std::to_string(1 + testkit::nextSeeded(state) % 3)},
                               {"affecttype", std::to_string(testkit::nextSeeded(state) % 3)},
                               {"createtime", dayText(state)},
                               {"authororiginate", "模拟题材库"},
                               {"subjecttype", "1"},
                               {"zelmcode", security}});
        }
    } else if (type == 2) {
        const int id = toInt(value);
        if (const Theme* theme = themeOf(id)) {
            uint64_t state = themeSeed(seed_, value);
            for (int k = 0; k < 6; ++k)
                records.push_back(
                    {{"subjectid", value},
                     {"followid", std::to_string(id * 100 + k)},
                     {"subjecttitle", std::string(theme->name) + "：" +
                                          kFollowWords[testkit::nextSeeded(state) % std::size(kFollowWords)]},
                     {"createtime", dayText(state)}});
            std::sort(records.begin(), records.end(),
                      [](const Record& a, const Record& b) { return a[3].second > b[3].second; });
        }
    } else if (type == 3) {
        const int follow = toInt(value);
        if (const Theme* theme = themeOf(follow / 100))
            records.push_back(
                {{"subjectcontent", std::string(theme->name) + "跟踪（第" + std::to_string(follow % 100 + 1) +
                                        "条）：" + theme->background + "相关公司进展值得持续关注。"}});
    } else if (type == 4) {
        if (const Theme* theme = themeOf(toInt(value)))
            records.push_back({{"subjectname", theme->name}, {"remark", theme->background}});
    } else if (type == 5) {
        const auto it = names_.find(platform::text::asciiUpper(code));
        if (const Theme* theme = themeOf(toInt(value)); theme && it != names_.end())
            records.push_back(
                {{"cause", it->second + "的相关业务与" + theme->name + "题材关联度较高，" + theme->background}});
    }
    return resultSet(records);
}

HttpAnswer SubjectService::answer(const HttpRequest& request) {
    const std::string typeText = request.queryValue("type"), value = request.queryValue("value");
    {
        std::lock_guard lock(mutex_);
        std::ofstream(journal_, std::ios::app) << "type=" << typeText << " value=" << value << '\n';
    }
    return httpAnswer(
        200, testkit::storedZip({{"result.xml", answerXml(toInt(typeText), value, request.queryValue("code"))}}),
        "application/octet-stream");
}

void SubjectService::serveOn(const std::shared_ptr<SubjectService>& service, HttpServer& server) {
    server.on("GET", kSubjectPath, [service](const HttpRequest& r) { return service->answer(r); });
}

}  // namespace testkit::standin
