/*
 * Answers binary bond requests over HTTP out of tables filled by name. A POST body goes through
 * parseBondEnvelope and parseBondCommand, and the command's name then picks a raw maker, a stored
 * configuration zip or a report maker, in that order. The result is framed with the request's id
 * as echo and wrapped in a zip. The constructor fills the tables from the security universe, and
 * later add calls may extend or replace entries. FLock guards the tables and the request log while
 * requests are served. Two free helpers at the end work out trade fees and day numbers.
 */
#include "testkit/standin/BondService.h"

#include <cstdlib>

#include <chrono>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "testkit/NumberTexts.h"
#include "testkit/PelmoWire.h"
#include "testkit/XlsxFixture.h"
#include "testkit/standin/BondAnalysisReports.h"
#include "testkit/standin/BondCalculatorReports.h"
#include "testkit/standin/BondCurves.h"
#include "testkit/standin/BondQuoteReports.h"
#include "testkit/standin/BondRepoCalculatorReports.h"
#include "testkit/standin/ConvertibleBondReports.h"
#include "testkit/standin/QuoteDepthReports.h"

namespace testkit::standin {

namespace {

namespace pelmo = testkit::pelmo;

std::string i32(std::int32_t v) { return pelmo::raw(v); }

// Eight bytes in all: success flag, a zero, the four-byte echo, a zero, update flag. Both answer
// kinds start with it, so a change here shifts the length fields that follow in each.
std::string header(bool ASuccess, std::int32_t AEcho, bool AUpdate) {
    std::string h;
    h += static_cast<char>(ASuccess ? 1 : 0);
    h += '\0';
    h += i32(AEcho);
    h += '\0';
    h += static_cast<char>(AUpdate ? 1 : 0);
    return h;
}

// Answers travel as a zip with the single entry "answer", even when the content is itself a zip,
// as a configuration is.
std::string zipped(const std::string& ABytes) { return storedZip({{"answer", ABytes}}); }

// Reads little-endian fields off the front of a body.
struct Reader {
    std::string_view bytes;
    // Stays false once a read has failed. Failed reads return zero or empty text, so a caller may
    // read several fields in a row and test ok once, before trusting any of them.
    bool ok = true;
    std::int32_t i32() {
        if (bytes.size() < 4) {
            ok = false;
            return 0;
        }
        std::int32_t v;
        std::memcpy(&v, bytes.data(), 4);
        bytes.remove_prefix(4);
        return v;
    }
    std::uint8_t u8() {
        if (bytes.empty()) {
            ok = false;
            return 0;
        }
        const auto v = static_cast<std::uint8_t>(bytes[0]);
        bytes.remove_prefix(1);
        return v;
    }
    // A four-byte length counted in cp936 bytes, then the text, handed back as UTF-8. The sign is
    // tested before the cast, since a negative length would turn into a huge size_t.
    std::string text() {
        const std::int32_t n = i32();
        if (!ok || n < 0 || static_cast<std::size_t>(n) > bytes.size()) {
            ok = false;
            return {};
        }
        std::string t(bytes.substr(0, static_cast<std::size_t>(n)));
        bytes.remove_prefix(static_cast<std::size_t>(n));
        return platform::text::cp936ToUtf8(t);
    }
};

}  // namespace

// Succeeds only when the body is used up exactly: each inner length must equal the bytes really
// left, so truncated input and trailing bytes both give nullopt.
std::optional<BondRequest> parseBondEnvelope(std::string_view ABody) {
    Reader r{ABody};
    BondRequest q;
    q.module = r.text();
    q.id = r.i32();
    const std::uint8_t mark = r.u8();
    q.isData = r.u8();
    q.kind = r.u8();
    const std::int32_t bodyLength = r.i32();
    if (!r.ok || mark != 3 || (q.kind != 1 && q.kind != 2) || bodyLength < 0 ||
        static_cast<std::size_t>(bodyLength) != r.bytes.size())
        return std::nullopt;
    q.dataSource = r.u8();
    // The extra integer is present only when the data source is 0, and must then be 0 itself. A
    // read that runs short here also yields 0 and is caught by the later ok tests.
    if (q.dataSource == 0 && r.i32() != 0)
        return std::nullopt;
    q.command = r.text();
    if (q.kind == 2) {
        const std::int32_t block = r.i32();
        // Ten is the six skipped bytes plus the four-byte size below. This lower bound is also
        // what allows remove_prefix(6), which is undefined on a shorter view.
        if (!r.ok || block < 10 || static_cast<std::size_t>(block) != r.bytes.size())
            return std::nullopt;
        r.bytes.remove_prefix(6);
        const std::int32_t size = r.i32();
        if (!r.ok || size != block - 10)
            return std::nullopt;
        q.content.assign(r.bytes);
        r.bytes = {};
    }
    if (!r.ok || !r.bytes.empty())
        return std::nullopt;
    return q;
}

BondCommand parseBondCommand(const std::string& AText) {
    BondCommand c;
    // Nested requests are set apart first: their keys are not the command's.
    std::string ACommand;
    // Only the outermost brackets are stripped; inner ones stay in the nested text for a further
    // parse. "get name=X a=[b=[c]] d=1" gives nested "b=[c]" and leaves "get name=X a=  d=1", so a
    // is kept with an empty value. The space put in place of the bracket ends the word before it.
    int depth = 0;
    for (const char ch : AText) {
        if (ch == '[' && depth++ == 0) {
            c.nested.emplace_back();
            ACommand += ' ';
            continue;
        }
        if (ch == ']' && depth > 0 && --depth == 0)
            continue;
        (depth > 0 ? c.nested.back() : ACommand) += ch;
    }
    std::size_t pos = 0;
    bool first = true;
    while (pos < ACommand.size()) {
        // With no further space, find returns npos and min cuts it to the text's end; pos then
        // passes the size and the loop stops.
        const std::size_t end = std::min(ACommand.find(' ', pos), ACommand.size());
        const std::string part = ACommand.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty())
            continue;
        if (first) {
            c.verb = part;
            first = false;
            continue;
        }
        const std::size_t eq = part.find('=');
        // Splits at the first '=' only, so a value may contain more of them. A word without '='
        // becomes a key with an empty value.
        const std::string key = part.substr(0, eq), value = eq == std::string::npos ? "" : part.substr(eq + 1);
        // The first non-empty name wins and a later one lands in params under "name". For other
        // keys the last value wins.
        if (key == "name" && c.name.empty())
            c.name = value;
        else
            c.params[key] = value;
    }
    return c;
}

// Names are expected in UTF-8 and converted before their length is taken, because the prefix
// counts cp936 bytes. AResponse is written as it is, so the caller must have encoded it already.
std::string bondDataAnswer(bool ASuccess, std::int32_t AEcho, bool AUpdate, const std::vector<std::string>& ANames,
                           const std::string& AResponse) {
    std::string names;
    for (const std::string& n : ANames)
        names += (names.empty() ? "" : ",") + n;
    names = platform::text::utf8ToCp936(names);
    return zipped(header(ASuccess, AEcho, AUpdate) + i32(static_cast<std::int32_t>(names.size())) + names +
                  i32(static_cast<std::int32_t>(AResponse.size())) + AResponse);
}

// Same header as a data answer, but followed by one length-prefixed block of bytes that is never
// converted, which suits zips and other binary content.
std::string bondFileAnswer(bool ASuccess, std::int32_t AEcho, bool AUpdate, const std::string& AContent) {
    return zipped(header(ASuccess, AEcho, AUpdate) + i32(static_cast<std::int32_t>(AContent.size())) + AContent);
}

BondService::BondService(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::filesystem::path AJournal)
    : FUniverse(AUniverse),
      FSeed(ASeed),
      FWorld(std::make_shared<BondWorld>(AUniverse, ASeed)),
      FJournal(std::move(AJournal)) {
    for (const Security& s : FUniverse) {
        // The index keeps pointers to FUniverse's elements, so that vector must not grow or be
        // reordered afterwards.
        FByCode.emplace(s.code, &s);
    }
    for (const auto& [name, xml] : BondGridConfigs())
        addGridConfig(name, xml);
    // The maker captures this, so the service must stay at its address as long as the table is in
    // use.
    FReports["CBA.Hint"] = [this](const BondCommand& c) { return hint(c); };
    // --- yield curves ---
    addYieldCurves(*this);
    // --- end yield curves ---
    // --- bond quotes
    AddBondQuoteReports(*this, FUniverse, FSeed);
    // --- end of bond quotes
    // --- convertible bonds and quote depth
    AddConvertibleBondReports(*this, FUniverse, FSeed);
    // --- end of convertible bonds and quote depth
    // --- bond calculators
    AddBondCalculatorReports(*this, FUniverse, FSeed);
    AddBondRepoCalculatorReports(*this, FUniverse, FSeed);
    // --- end of bond calculators
    // --- bond pricing and analysis
    AddBondAnalysisReports(*this, FUniverse, FSeed);
    // --- end of bond pricing and analysis
    // --- quote depth by bond and by institution (after the convertibles',
    // whose quote details it answers in its own terms)
    AddQuoteDepthReports(*this, FUniverse, FSeed);
    // --- end of quote depth
}

// The handler holds this, so the service has to outlive the server's use of it. Both spellings of
// the path share the same handler.
void BondService::serveOn(HttpServer& AServer) {
    auto route = [this](const HttpRequest& r) { return answer(r.body); };
    // The communication pool posts the path upper-cased.
    AServer.on("POST", kPath, route);
    AServer.on("POST", platform::text::asciiUpper(kPath), route);
    // The international broker's page behind its frame's link: how its
    // quotes are read and whom to call.
    AServer.on("GET", kBrokerPagePath, [](const HttpRequest&) {
        HttpAnswer a;
        a.contentType = "text/html; charset=utf-8";
        a.body =
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>国际货币经纪 报价说明</title></head><body>"
            "<h2>国际货币经纪 · 银行间现券报价</h2>"
            "<p>报价每 10 秒刷新，买入(Bid)与卖出(Offer)均为收益率报价；一侧显示 -1.0000 表示该侧暂无报价。</p>"
            "<p>券种、利率类型与剩余期限可在页面上筛选，输入债券代码可只看该券。</p>"
            "<table border=\"1\" cellpadding=\"4\"><tr><th>联系方式</th><th></th></tr>"
            "<tr><td>电话</td><td>021-38773888</td></tr><tr><td>邮箱</td><td>bonds@icap.example.com</td></tr>"
            "</table></body></html>";
        return a;
    });
}

void BondService::addGridConfig(const std::string& AName, const std::string& AXml) {
    // The zip entry is named after what follows the first dot, while the table key stays whole:
    // "A.B" is stored under "A.B" with entry "B.xml". Without a dot, npos + 1 wraps to 0 and the
    // full name is used.
    const std::string grid = AName.substr(AName.find('.') + 1);
    std::lock_guard lock(FLock);
    FConfigs[AName] = storedZip({{grid + ".xml", AXml}});
}

// --- yield curves ---
void BondService::addConfigFile(const std::string& AName, std::string AZip) {
    std::lock_guard lock(FLock);
    FConfigs[AName] = std::move(AZip);
}
// --- end yield curves ---

std::string BondService::gridConfigZip(const std::string& AName) const {
    std::lock_guard lock(FLock);
    const auto it = FConfigs.find(AName);
    return it == FConfigs.end() ? std::string() : it->second;
}

// A second registration under the same name replaces the first, so the order of registration
// decides which maker answers.
void BondService::addReport(const std::string& AName, ReportMaker AMaker) {
    std::lock_guard lock(FLock);
    FReports[AName] = std::move(AMaker);
}

// --- bond quotes
void BondService::addRawAnswer(const std::string& AName, RawMaker AMaker) {
    std::lock_guard lock(FLock);
    FRawAnswers[AName] = std::move(AMaker);
}
// --- end of bond quotes

std::vector<BondRequest> BondService::requests() const {
    std::lock_guard lock(FLock);
    return FRequests;
}

// Only an unreadable envelope gets status 400, and it is not logged. Other failures return 200 and
// are told inside the answer: by a false success flag for raw content and configurations, by an
// error payload for reports.
HttpAnswer BondService::answer(const std::string& ABody) {
    const std::optional<BondRequest> request = parseBondEnvelope(ABody);
    if (!request)
        return httpAnswer(400, "no bond envelope");
    const BondCommand command = parseBondCommand(request->command);
    ReportMaker maker;
    RawMaker raw;  // bond quotes
    std::string config;
    {
        // Makers and configuration are copied out under the lock and run after it is released. A
        // slow maker therefore does not hold up other requests, and a maker may call the service's
        // locking methods. The journal is written inside, which keeps lines of parallel requests
        // apart.
        std::lock_guard lock(FLock);
        FRequests.push_back(*request);
        if (!FJournal.empty())
            std::ofstream(FJournal, std::ios::app)
                << request->module << ' ' << request->id << ' ' << int(request->isData) << ' '
                << int(request->dataSource) << ' ' << request->command << '\n';
        if (const auto it = FReports.find(command.name); it != FReports.end())
            maker = it->second;
        if (const auto it = FConfigs.find(command.name); it != FConfigs.end())
            config = it->second;
        if (const auto it = FRawAnswers.find(command.name); it != FRawAnswers.end())  // bond quotes
            raw = it->second;
    }
    // --- bond quotes
    if (raw) {
        if (const std::optional<std::string> content = raw(*request, command))
            return httpAnswer(200, bondFileAnswer(true, request->id, true, *content), "application/octet-stream");
        return httpAnswer(200, bondFileAnswer(false, request->id, false, ""), "application/octet-stream");
    }
    // --- end of bond quotes
    // A configuration: its zip when the client's copy differs, else "current".
    if (command.params.count("MD5Value")) {
        if (config.empty())
            return httpAnswer(200, bondFileAnswer(false, request->id, false, ""), "application/octet-stream");
        // The digest is taken over the stored zip, not the XML within. The comparison is
        // case-sensitive against upper-case hex, so a lower-case digest counts as different and
        // the zip is sent again.
        const bool current = command.params.at("MD5Value") == platform::text::asciiUpper(tools::MD5Encode(config));
        return httpAnswer(200, bondFileAnswer(true, request->id, !current, current ? std::string() : config),
                          "application/octet-stream");
    }
    std::optional<Report> report = maker ? maker(command) : std::nullopt;
    // Covers both an unregistered name and a maker that returned nothing.
    if (!report)
        report = Report{{}, pelmo::errorAnswer(platform::text::utf8ToCp936("没有该报表：" + command.name))};
    return httpAnswer(200, bondDataAnswer(true, request->id, true, report->names, report->response),
                      "application/octet-stream");
}

// Always yields a report: a missing or unknown code gets the "no hint" sentence. For a known
// security that FWorld has no bond for, rating and years show a dash. The text is built in UTF-8
// and converted once at the end.
std::optional<BondService::Report> BondService::hint(const BondCommand& ACommand) const {
    const auto code = ACommand.params.find("zelmCode");
    const auto it = code == ACommand.params.end() ? FByCode.end() : FByCode.find(code->second);
    std::string text = "没有该债券的提示";
    if (it != FByCode.end()) {
        const Security& s = *it->second;
        std::string years = "－";
        std::string rating = "－";
        if (const WorldBond* w = FWorld->Find(s.code)) {
            years = testkit::fixedC(w->Years(BondWorldToday()), 2);
            rating = w->rating;
        }
        text = s.name + "（" + s.code + "）\n信用评级：" + rating + "\n剩余年限：" + years + "年";
    }
    return Report{{"hint"},
                  pelmo::reportAnswer(pelmo::encodeTextReport({"hint"}, {{platform::text::utf8ToCp936(text)}}))};
}

// Sums flat amounts, rates and floored percentages on the absolute amount, so its sign does not
// matter. For 20,000,000 with FB=50, BB=5, FR=3: 10 + 5 + 6 = 21. Adding Co=0.001 and CoSP=250
// gives max(200, 250), for a total of 271.
double bondTradeFee(const std::map<std::string, std::string>& AKeys, double AAmount) {
    auto key = [&](const char* AName) {
        const auto it = AKeys.find(AName);
        if (it == AKeys.end() || it->second.empty())
            return 0.0;
        char* end = nullptr;
        const double v = testkit::strtodC(it->second.c_str(), &end);
        // The whole text must be a number from 0 up to, but not including, 1e9; "12abc", a
        // negative value or infinity counts as 0 instead of spoiling the sum.
        return end == it->second.c_str() + it->second.size() && std::isfinite(v) && v >= 0 && v < 1e9 ? v : 0.0;
    };
    const double a = std::fabs(AAmount);
    double fee = key("FB") * a / 100000000 + key("BB") + key("FR") * a / 10000000 + key("BRS") + key("BRM");
    if (AKeys.count("Co") || AKeys.count("CoSP"))
        fee += std::max(key("Co") * a / 100, key("CoSP"));
    if (AKeys.count("HF") || AKeys.count("HFSP"))
        fee += std::max(key("HF") * a / 100, key("HFSP"));
    return fee;
}

// Turns YYYYMMDD into days since 1899-12-30, the base spreadsheets use: 20240101 becomes 45292.
// Anything but eight digits gives the fallback, as does a date not in the calendar, such as
// 20230229. The digit check also keeps atoi within int range.
int bondDayNumberOf(const std::string& AText, int AFallback) {
    namespace chr = std::chrono;
    if (AText.size() != 8 || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return AFallback;
    const int v = std::atoi(AText.c_str());
    const chr::year_month_day ymd{chr::year{v / 10000}, chr::month{unsigned(v / 100 % 100)},
                                  chr::day{unsigned(v % 100)}};
    if (!ymd.ok())
        return AFallback;
    return static_cast<int>((chr::sys_days{ymd} - chr::sys_days{chr::year{1899} / chr::December / 30}).count());
}

}  // namespace testkit::standin
