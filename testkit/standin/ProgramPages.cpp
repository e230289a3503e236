#include "testkit/standin/ProgramPages.h"

#include <cstdio>
#include <map>

namespace testkit::standin {

namespace {

std::string DateText(int date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

std::string Html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body>\n<h1>" +
           title + "</h1>\n" + body + "</body></html>\n";
}

// The latest news of a product line: the newest notices first.
std::string Bulletin(const std::string& line, int date) {
    const std::string day = DateText(date);
    return Html(line + "最新更新", "<p>更新日期：" + day +
                                       "</p>\n<ul>\n"
                                       "<li>" +
                                       day +
                                       " 多股K线：九宫格内每只股票显示日K线与成交量</li>\n"
                                       "<li>" +
                                       day +
                                       " 行情报价：板块排序后回车打开当前行的分时图</li>\n"
                                       "<li>" +
                                       day +
                                       " 指数栏设置：可选择底部显示的四个指数</li>\n"
                                       "<li>" +
                                       day +
                                       " 到价提示：支持按涨跌幅设置提醒</li>\n"
                                       "</ul>\n<p>按F1可随时打开本页。</p>\n");
}

}  // namespace

std::optional<std::string> ProgramPage(const std::string& path, int date) {
    static const std::map<std::string, std::string> lines = {
        {"news_plovan.htm", "Plovan"}, {"news_dorn.htm", "DORN"}, {"news_velk.htm", "VELK"}};
    const std::string bulletin = kBulletinPrefix, orvane = kOrvanePagesPrefix;
    if (path.rfind(bulletin, 0) == 0) {
        const std::string name = path.substr(bulletin.size());
        if (const auto it = lines.find(name); it != lines.end())
            return Bulletin(it->second, date);
        if (name == "page/withelp.htm")
            return Html("灵活屏使用手册",
                        "<p>灵活屏由若干窗格组成，每个窗格可放置行情、图表或资讯组件。</p>\n"
                        "<p>右键单击窗格可更换组件，拖动边框可调整大小。</p>\n");
        return std::nullopt;
    }
    if (path.rfind(orvane, 0) != 0)
        return std::nullopt;
    const std::string name = path.substr(orvane.size());
    if (name == "index.htm")
        return Html("Orvane首页",
                    "<p>" + DateText(date) +
                        " 今日研究</p>\n<ul>\n<li><a href=\"!PAGE(KLINE,600000.SH)\">浦发银行 K线</a></li>\n"
                        "<li><a href=\"!PAGE(MINUTE,600036.SH)\">招商银行 分时</a></li>\n</ul>\n");
    if (name == "cartoon.htm")
        return Html("动画教程",
                    "<ol>\n<li>认识行情报价</li>\n<li>分时图与K线图</li>\n<li>自选股与板块</li>\n"
                    "<li>到价提示</li>\n</ol>\n");
    if (name == "hkad.htm")
        return Html("港股广告", "<p>港股实时行情：十档买卖盘与经纪队列，开通后即可查看。</p>\n");
    return std::nullopt;
}

void ServeProgramPages(HttpServer& server, int date) {
    for (const char* prefix : {kBulletinPrefix, kOrvanePagesPrefix})
        server.on("GET", std::string(prefix) + "*", [date](const HttpRequest& r) {
            if (std::optional<std::string> page = ProgramPage(r.path, date))
                return httpAnswer(200, std::move(*page), "text/html; charset=utf-8");
            return httpAnswer(404, "no such page");
        });
}

}  // namespace testkit::standin
