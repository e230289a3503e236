#include "testkit/standin/StandinServers.h"

#include "core/layout/ZrMacroHelper.h"
#include "core/xml/XmlHelpers.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "testkit/HttpServer.h"
#include "testkit/LoginService.h"
#include "testkit/NimraServer.h"
#include "testkit/QuoteServer.h"
#include "testkit/ServerClock.h"
#include "testkit/TestCa.h"
#include "testkit/standin/BondQuoteReports.h"
#include "testkit/standin/BondService.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/DataBroker.h"
#include "testkit/standin/EventService.h"
#include "testkit/standin/F7Service.h"
#include "testkit/standin/F9DataService.h"
#include "testkit/standin/FeedService.h"
#include "testkit/standin/FileServer.h"
#include "testkit/standin/FundCompareService.h"
#include "testkit/standin/IINewsService.h"
#include "testkit/standin/ImChatPeer.h"
#include "testkit/standin/ImFileServer.h"
#include "testkit/standin/ImServer.h"
#include "testkit/standin/InfoPage.h"
#include "testkit/standin/KovraGraphFiles.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/KovraUserStore.h"
#include "testkit/standin/MarketStatistics.h"
#include "testkit/standin/MatrixService.h"
#include "testkit/standin/NewsService.h"
#include "testkit/standin/ProgramPages.h"
#include "testkit/standin/QuoteMarket.h"
#include "testkit/standin/ReportLayouts.h"
#include "testkit/standin/ResearchService.h"
#include "testkit/standin/ScrollNewsService.h"
#include "testkit/standin/SubjectService.h"
#include "testkit/standin/TimeSeriesService.h"
#include "testkit/standin/TradeService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <stdexcept>

namespace testkit::standin {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAuditPath = "/CustomerServiceWeb/IUserAction.ashx";
// The information pages F10 opens: "?code=600000.SH".
constexpr const char* kInfoPagePath = "/f10.aspx";

// A security's information page (see InfoPage.h).
HttpAnswer infoPage(const std::map<std::string, Security>& AUniverse, const std::string& ACode, uint64_t ASeed,
                    const QuoteMarket& AMarket) {
    const auto it = AUniverse.find(ACode);
    if (it == AUniverse.end())
        return httpAnswer(404, "<html><body>没有该证券的资料</body></html>", "text/html; charset=utf-8");
    return httpAnswer(200, infoPageHtml(it->second, ASeed, AMarket.dayBars(ACode), AMarket.today()),
                      "text/html; charset=utf-8");
}
// The terminal's "KLINE" (the quotes page on the current security) and
// the HQ command table's "F5" (the page between intraday and K-line view).
constexpr uint32_t kQuotesCommand = 10001;
constexpr uint32_t kSwitchViewCommand = 3173;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// Written beside the target and renamed, readable by the user alone.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path temp = path.string() + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail("cannot write " + path.string() + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        fail("cannot write " + path.string() + ": " + std::strerror(errno));
    }
}

std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        fail("no random bytes");
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The messaging server's long-term Ed25519 key: the raw private key it
// signs with and the public key as PEM for the clients to pin.
struct SigningKey {
    std::string privateKey;
    std::string publicPem;
};

SigningKey makeSigningKey() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    SigningKey out{std::string(32, '\0'), {}};
    size_t length = out.privateKey.size();
    if (!key || !bio ||
        EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(out.privateKey.data()), &length) !=
            1 ||
        length != 32 || PEM_write_bio_PUBKEY(bio.get(), key.get()) != 1)
        fail("cannot make the messaging server's key");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    out.publicPem.assign(data, static_cast<size_t>(n));
    return out;
}

// Refuses a folder that holds files but is not one of ours.
void checkFolder(const fs::path& folder, const fs::path& own) {
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return;
    if (!fs::is_directory(folder, ec))
        fail(folder.string() + " is no folder");
    if (!fs::is_empty(folder, ec) && !fs::is_directory(own, ec))
        fail("refusing " + folder.string() + ": it holds files and is no stand-in folder (no " +
             own.filename().string() + "/ in it); give a new or empty folder");
}

// The code file of the login service: every security of the universe.
std::string codeFile(const std::vector<Security>& universe) {
    std::string payload = "flag=1";
    for (const Security& s : universe) {
        payload += '&';
        payload += LoginService::item("security",
                                      {s.code, s.code.substr(0, s.code.find('.')), s.name, stockTypeOf(s), s.english});
    }
    return LoginService::marked(payload);
}

// The sector file of the login service: the universe's system sectors.
std::string sectorFile(const std::vector<Security>& universe) {
    std::string payload = "flag=1";
    for (const SectorRow& row : makeSectors(universe)) {
        std::vector<std::string> fields = {row.id, row.parent, row.name, std::to_string(row.type)};
        fields.insert(fields.end(), row.codes.begin(), row.codes.end());
        payload += '&';
        payload += LoginService::item("sector", fields);
    }
    return LoginService::marked(payload);
}

// The exchanges' days from their first to AToday: the weekdays, and today
// whatever its weekday, since the stand-in market trades every day it runs
// (its day bars end today) and the calendar must agree with them.
std::string tradingCalendarText(int32_t AToday) {
    std::string out;
    const std::chrono::sys_days last = dayOf(AToday);
    for (std::chrono::sys_days d = dayOf(19901219); d <= last; d += std::chrono::days{1}) {
        const std::chrono::weekday w{d};
        if ((w != std::chrono::Saturday && w != std::chrono::Sunday) || d == last)
            out += std::to_string(dateOf(d)) + "\r\n";
    }
    return out;
}

}  // namespace

std::vector<std::string> defaultRights() {
    std::vector<std::string> rights = {"F_BASE",
                                       "F_SWINDEXRQ",
                                       "F_GLOBALINDEX",
                                       "F_EXPORT2EXCEL",
                                       "F_FUNDFILTER",
                                       "F_Kovra",
                                       "F_Kovra_CHINAMACRO",
                                       "F_Kovra_CHINAINDUSTRY",
                                       "F_Kovra_OVERSEAMACRO",
                                       "F_Kovra_USERPRIVATEDATA",
                                       "F_ZELMPAD",
                                       "F_BONDSITICO",
                                       "F_BONDYIELDDAC",
                                       "F_ORVANE"};
    // Instant messaging, which then starts by itself after the login (the
    // automatic-start right would make it wait for the user's option).
    for (const char* right : {"F_IM", "F_IM_FRIEND_MANAGE", "F_IM_FRIEND_GROUP", "F_IM_BLACKLIST_MANAGE",
                              "F_IM_GROUP_QUERY", "F_IM_GROUP_CHAT", "F_IM_GROUP_MANAGE", "F_IM_GROUP_JOIN",
                              "F_IM_USER_QUERY", "F_IM_USERINFO_MODIFY", "F_IM_GROU_COUNT_QUERY"})
        rights.push_back(right);
    // The deep-information pages of the kinds the stand-in market holds.
    for (const char* right : {"F_F9STOCK", "F_F9FUND", "F_F9BOND", "F_F9HKSTOCK", "F_MSCIINDEX", "F_WH_FUTURES"})
        rights.push_back(right);
    // The fund and wealth-product comparisons.
    rights.push_back("F_FUNDCOMPARE");
    return rights;
}

std::string defaultRightsArgument() {
    std::string rights;
    for (const std::string& right : defaultRights())
        rights += (rights.empty() ? "" : ",") + right;
    return rights;
}

StandinServers::StandinServers(const Options& options) : folder_(fs::absolute(options.userFolder)) {
    own_ = folder_ / "standin";
    checkFolder(folder_, own_);
    fs::create_directories(own_ / "audit");

    ca_ = std::make_unique<TestCa>(std::vector<std::string>{"127.0.0.1", "localhost"}, own_ / "tls");

    const SigningKey key = makeSigningKey();
    // The trading packages' signing key; its public half is the user's UpdateKey.pem.
    const SigningKey tradeKey = makeSigningKey();
    messaging_ = std::make_unique<NimraServer>(key.privateKey);
    // Nobody logs in to the messaging server before a login to the login
    // service has given a session.
    messaging_->addUser(kUserId, randomHex(16), kMessagingUserId);
    // The user's instant-messaging friends, for clients that log in as them.
    {
        std::string lines;
        for (int i = 0; i < kIMFriendCount; ++i) {
            const uint32_t id = kFirstIMFriendId + static_cast<uint32_t>(i);
            const std::string login = "U" + std::to_string(id), session = randomHex(16);
            messaging_->addUser(login, session, id);
            lines += login + " " + session + " " + std::to_string(id) + "\n";
        }
        writeFile(own_ / "im-users.txt", lines);
    }
    // The economic database's user-data store, with two folders of the user's own indicators.
    userStore_ = std::make_unique<KovraUserStore>();
    seedKovraUserData(*userStore_, kMessagingUserId, serverClockOf(std::chrono::system_clock::now()).date / 100);

    const auto now = std::chrono::system_clock::now();
    // Without a time asked for, a start outside the sessions moves the
    // market's clock into one; inside them it keeps the wall clock.
    const int32_t marketTime =
        options.marketTime >= 0 ? options.marketTime : sessionClockStart(serverClockOf(now).time);
    if (marketTime != serverClockOf(now).time) {
        const int32_t t = marketTime;
        if (t > 235959 || t / 100 % 100 > 59 || t % 100 > 59)
            throw std::runtime_error("the market's time of day is hhmmss: " + std::to_string(t));
        // Today's date on the servers' clock (UTC+8) at that time.
        const auto at = std::chrono::sys_days(dayOf(serverClockOf(now).date)) - std::chrono::hours(8) +
                        std::chrono::hours(t / 10000) + std::chrono::minutes(t / 100 % 100) +
                        std::chrono::seconds(t % 100);
        marketShift_ = at - now;
    }
    std::vector<Security> universe = makeUniverse(options.seed, serverClockOf(now).date / 100);
    // The market's statistics, which charts read as securities of their own.
    for (Security& statistic : statisticsSecurities())
        universe.push_back(std::move(statistic));
    // The IM server's mail-service log-in of the user, journaled into standin/im-requests.txt.
    // State changes are kept in standin/im/im.db and published to the friends.
    im_ = std::make_unique<ImServer>(ImServer::Account{kMessagingUserId, "wangming", "王明", kPassword},
                                     own_ / "im-requests.txt", messaging_.get(), own_ / "im" / "im.db");
    // 赵敏's friend request and 李四's comings and goings after the IM log-on.
    im_->runScenario();
    // 李静's side of the user's chats, the message log and the IM file server,
    // journaled into the same file; files travel through a relay of its own.
    imFiles_ = std::make_unique<ImFileServer>();
    imChat_ = std::make_unique<ImChatPeer>(kMessagingUserId, *messaging_, *imFiles_, own_ / "im-requests.txt",
                                           serverClockOf(now).date);
    const std::string codes = codeFile(universe), sectors = sectorFile(universe);
    std::map<std::string, Security> byCode;
    for (const Security& sec : universe)
        byCode.emplace(sec.code, sec);
    // The news services, journaling what they are asked into the own folder.
    news_ = std::make_unique<NewsService>(universe, options.seed, now, own_ / "news-requests.txt");
    // The Hong Kong news handler and an RSS feed over HTTPS, journaling the former.
    feeds_ = std::make_unique<FeedService>(*ca_, now, own_ / "etn-requests.txt");
    // The calculators' figures come from the market's day bars (the market
    // is made below, before any request can arrive).
    broker_ = std::make_unique<DataBroker>(universe, options.seed, [this](const std::string& code) {
        return market_ ? market_->dayBars(code) : std::vector<quote::Bar>{};
    });
    // The information pages' news over the messaging server, journaled into
    // standin/ii-requests.txt.
    iiNews_ = std::make_unique<IINewsService>(*messaging_, options.seed, now, own_ / "ii-requests.txt",
                                              options.newsPushEvery, kMessagingUserId);
    // The quotes page's push news, journaled into standin/scroll-news.txt.
    scrollNews_ = std::make_unique<ScrollNewsService>(*messaging_, options.seed, now, own_ / "scroll-news.txt",
                                                      options.newsPushEvery, kMessagingUserId);
    // One handler for the messaging server's applications: each answers
    // only the requests it owns.
    messaging_->setAppHandler([ii = iiNews_.get(), scroll = scrollNews_.get(), store = userStore_.get(), im = im_.get(),
                               chat = imChat_.get()](const NimraRequest& r) -> std::optional<NimraReply> {
        if (std::optional<NimraReply> reply = ii->answer(r))
            return reply;
        // A group's message log is the IM server's, a person's the chat peer's.
        if (std::optional<NimraReply> reply = im->groupAnswer(r))
            return reply;
        if (std::optional<NimraReply> reply = chat->answer(r))
            return reply;
        if (std::optional<NimraReply> reply = scroll->answer(r))
            return reply;
        if (std::optional<NimraReply> reply = im->answer(r))
            return reply;
        return store->answer(r);
    });
    // The screener's quote items are the market's (made below, before any
    // request can arrive).
    matrix_ = std::make_unique<MatrixService>(universe, options.seed, [this](const std::string& code) {
        return market_ ? market_->dayBars(code) : std::vector<quote::Bar>{};
    });
    // The file server's tables come from the market's day bars (the market
    // is made below, before any request can arrive).
    files_ = std::make_unique<FileServer>(
        universe, options.seed, own_ / "files",
        FileServerMarket{
            [this](const std::string& code) { return market_ ? market_->dayBars(code) : std::vector<quote::Bar>{}; },
            [this] { return market_ ? market_->today() : 0; }});
    timeSeries_ = std::make_unique<TimeSeriesService>(universe, options.seed, own_ / "timeseries");
    // The bond service, journaling each request into standin/bond-requests.txt.
    bonds_ = std::make_unique<BondService>(universe, options.seed, own_ / "bond-requests.txt");
    std::vector<Security> researchUniverse = universe;
    market_ = std::make_unique<QuoteMarket>(std::move(universe), options.seed, now + marketShift_);
    quotes_ = std::make_unique<QuoteServer>();
    quotes_->setRecording(false);
    quotes_->setResponder([market = market_.get()](const QuoteFrame& f) { return market->answer(f); });
    quotes_->setOnClosed([market = market_.get()](size_t connection) { market->closed(connection); });

    online_ = std::make_unique<HttpServer>();
    online_->on("POST", kAuditPath, [this](const HttpRequest& r) {
        int n;
        {
            std::lock_guard lock(mutex_);
            n = ++audits_;
        }
        char name[32];
        std::snprintf(name, sizeof name, "%06d.bin", n);
        writeFile(own_ / "audit" / name, r.body);
        return httpAnswer(200, LoginService::marked("flag=1"), "application/octet-stream");
    });
    online_->on("GET", kInfoPagePath, [this, byCode = std::move(byCode), seed = options.seed](const HttpRequest& r) {
        return infoPage(byCode, r.queryValue("code"), seed, *market_);
    });
    // The trading integration's icons and signed packages ("fileserver"),
    // each path asked a line of standin/trade-requests.txt.
    ServeTradeFiles(*online_, tradeKey.privateKey, own_ / "trade-requests.txt");
    // The economic database's catalogues, on the same stand-in server.
    kovra_ = std::make_unique<KovraService>(*online_, own_ / "kovra");
    // The data broker of the report centre; each command it was asked is a
    // line of standin/broker-commands.txt.
    auto brokerRoute = [this](const HttpRequest& r) {
        // One lock over the answer and its line: two commands answered at
        // once would otherwise both write the later one.
        std::lock_guard lock(mutex_);
        HttpAnswer a = broker_->answer(r.body);
        std::ofstream(own_ / "broker-commands.txt", std::ios::app) << broker_->asked().back() << '\n';
        return a;
    };
    online_->on("POST", kDataBrokerPath, brokerRoute);
    // The communication pool posts the path upper-cased, as the bank-product
    // pages give it; the server ignores the letter case.
    online_->on("POST", platform::text::asciiUpper(kDataBrokerPath), brokerRoute);
    // The report centre's layouts and its list of all reports.
    ServeReportLayouts(*online_, own_ / "layouts");
    // The calculators' layouts.
    ServeCalculatorLayouts(*online_, own_ / "layouts");
    // The help server's files: the calculators' help and the listed warrants.
    ServeCalculatorFiles(*online_, researchUniverse, own_ / "help");
    // The screener's matrix data service.
    online_->on("POST", kMatrixPath, [this](const HttpRequest& r) { return matrix_->answer(r.body); });
    // The file server of the ratings and static report files.
    online_->on("GET", kFileServerPath, [this](const HttpRequest& r) { return files_->answer(r); });
    // The time-series page's tree, properties and broker.
    timeSeries_->serveOn(*online_);
    // The bond pages' service.
    bonds_->serveOn(*online_);
    // --- bond quotes: the benchmark-rate page; each GET is a line of
    // standin/market-rate-requests.txt (its query, and whether the session
    // header came).
    online_->on("GET", kMarketRatePath, [this, seed = options.seed](const HttpRequest& r) {
        {
            std::lock_guard lock(mutex_);
            std::ofstream(own_ / "market-rate-requests.txt", std::ios::app)
                << r.target << " session-header=" << (r.hasHeader("zelm.sessionid") ? "yes" : "no") << '\n';
        }
        return httpAnswer(200, MarketRatePage(seed), "text/html; charset=utf-8");
    });
    // --- end of bond quotes
    // The deep-information pages' data files, journaled into standin/f9-requests.txt.
    f9Data_ = std::make_unique<F9DataService>(researchUniverse, options.seed, own_ / "f9", own_ / "f9-requests.txt",
                                              LoginService::sessionKey(), serverClockOf(now).date);
    f9Data_->serveOn(*online_);
    // Their announcements' full texts come from the news server.
    f9Data_->serveAttachmentsOn(news_->server());
    // The chart markers' research and info-mine servers; the routes keep
    // the service (the market outlives the server).
    auto research = std::make_shared<ResearchService>(
        researchUniverse, options.seed, [this](const std::string& code) { return market_->dayBars(code); });
    research->logQueriesTo(own_ / "research-queries.txt");
    for (const char* path : {kOrvaneWirePath, kOrvaneFilesPath, kHistoryMinePath, kRealMinePath})
        online_->on("GET", path, [research](const HttpRequest& r) { return research->answer(r); });
    // The research pages' daily K-line pictures (alias "KLineChart").
    online_->on("GET", std::string(kKLinePicturePrefix) + "*",
                [research](const HttpRequest& r) { return research->klineAnswer(r); });
    // The recommended shares' list of the recommendation report.
    online_->on("GET", kRecommendListPath, [list = research->recommendedShares()](const HttpRequest&) {
        return httpAnswer(200, list, "text/plain");
    });
    // The fund comparison's server: its configurations, pages and the
    // recommendation page, journaled into standin/fundcompare-requests.txt.
    fundCompare_ = std::make_unique<FundCompareService>(
        researchUniverse, options.seed, FundCompareService::shippedConfigFolder(), own_ / "fundcompare-requests.txt");
    fundCompare_->serveOn(*online_);
    // The F7 page server: its sectors, their members and the pages they open.
    auto f7 = std::make_shared<F7Service>(
        researchUniverse, [this](const std::string& code) { return market_->dayBars(code); },
        [this] { return "http://127.0.0.1:" + std::to_string(online_->port()); });
    for (const char* path : {kF7SectorListPath, kF7StockListPath, kF7NewRecommendPath, kF7CustomHoldPath,
                             kF7TargetPricePath, kF7HoldersPath})
        online_->on("GET", path, [f7](const HttpRequest& r) { return f7->answer(r); });
    // The quote pages' news lists: a security's real-time news on this
    // server ("realnews"), the five news channels on the news server;
    // journaled into standin/scroll-channels.txt.
    {
        std::map<std::string, std::string> names;
        for (const Security& sec : researchUniverse)
            names.emplace(sec.code, sec.name);
        ScrollNewsChannels::serveOn(
            std::make_shared<ScrollNewsChannels>(std::move(names), options.seed, now, own_ / "scroll-channels.txt"),
            *online_, news_->server());
    }
    // The subject service (题材), journaled into standin/subject-requests.txt.
    {
        std::map<std::string, std::string> names;
        for (const Security& sec : researchUniverse)
            names.emplace(sec.code, sec.name);
        SubjectService::serveOn(
            std::make_shared<SubjectService>(std::move(names), options.seed, own_ / "subject-requests.txt"), *online_);
    }
    // The pages the terminal's own commands open (最新更新, the research
    // server's home, tutorials and advertisement).
    ServeProgramPages(*online_, serverClockOf(now).date);
    online_->start();

    loginHttp_ = std::make_unique<HttpServer>(*ca_);
    login_ = std::make_unique<LoginService>(*loginHttp_);
    const std::string token = randomHex(16);
    ServiceUser user;
    user.password = kPassword;
    user.userId = kUserId;
    user.role = options.role;
    user.loginType = options.loginType;
    for (const std::string& right : options.rights.empty() ? defaultRights() : options.rights)
        user.items.push_back(LoginService::item("right", {right, "20200101", "20991231"}));
    const std::string nimraPort = std::to_string(messaging_->port()), onlinePort = std::to_string(online_->port());
    user.items.push_back(
        LoginService::item("server", {"NimraServer", "1", "127.0.0.1:" + nimraPort, nimraPort, "messaging"}));
    user.items.push_back(
        LoginService::item("server", {"OnlineService", "2", "127.0.0.1:" + onlinePort, onlinePort, "online service"}));
    // The securities' information pages, on the same stand-in server.
    user.items.push_back(
        LoginService::item("server", {"F10Server", "3", "127.0.0.1:" + onlinePort, onlinePort, "information pages"}));
    // The news services: one server under both of its aliases.
    const std::string newsPort = std::to_string(news_->port());
    // The report centre's web reports (ratings, forecasts, research reports)
    // come from the news server too.
    for (const char* alias : {"NEWSSERVER", "MARVEKNEWSSERVER", "rppserver", "zelmreportserver"})
        user.items.push_back(LoginService::item("server", {alias, "4", "127.0.0.1:" + newsPort, newsPort, "news"}));
    const std::string etnPort = std::to_string(feeds_->etnPort());
    user.items.push_back(
        LoginService::item("server", {"etnnewsserver", "8", "127.0.0.1:" + etnPort, etnPort, "Hong Kong news"}));
    user.items.push_back(
        LoginService::item("server", {"KovraServer", "5", "127.0.0.1:" + onlinePort, onlinePort, "economic database"}));
    user.items.push_back(
        LoginService::item("server", {"pelmodataserver", "6", "127.0.0.1:" + onlinePort, onlinePort, "data broker"}));
    user.items.push_back(
        LoginService::item("server", {"MATRIXSERVER", "7", "127.0.0.1:" + onlinePort, onlinePort, "matrix data"}));
    user.items.push_back(
        LoginService::item("server", {"BaseFile", "8", "127.0.0.1:" + onlinePort, onlinePort, "file server"}));
    user.items.push_back(
        LoginService::item("server", {"orvane", "9", "127.0.0.1:" + onlinePort, onlinePort, "research"}));
    user.items.push_back(
        LoginService::item("server", {"infomineserver", "10", "127.0.0.1:" + onlinePort, onlinePort, "info mines"}));
    user.items.push_back(
        LoginService::item("server", {"netserver", "11", "127.0.0.1:" + onlinePort, onlinePort, "help files"}));
    user.items.push_back(LoginService::item(
        "server", {"RECOMMENDSERVER", "12", "127.0.0.1:" + onlinePort, onlinePort, "recommended shares"}));
    user.items.push_back(
        LoginService::item("server", {"f7Server", "13", "127.0.0.1:" + onlinePort, onlinePort, "F7 sectors"}));
    user.items.push_back(
        LoginService::item("server", {"urcserver", "14", "127.0.0.1:" + onlinePort, onlinePort, "bond service"}));
    user.items.push_back(LoginService::item(
        "server", {"F9SERVER", "15", "127.0.0.1:" + onlinePort, onlinePort, "deep-information pages"}));
    user.items.push_back(LoginService::item(
        "server", {"industryqvserver", "16", "127.0.0.1:" + onlinePort, onlinePort, "security profiles"}));
    user.items.push_back(
        LoginService::item("server", {"FENDRALWEB", "17", "127.0.0.1:" + onlinePort, onlinePort, "fund comparison"}));
    user.items.push_back(
        LoginService::item("server", {"fileserver", "18", "127.0.0.1:" + onlinePort, onlinePort, "trading files"}));
    // The research home page's files: the list URL on the research host.
    user.items.push_back(LoginService::item(
        "server",
        {"updorvanedomain", "19", std::string(kOrvaneFilesPath) + "?cfg=orvane", onlinePort, "research files"}));
    // The research pages' K-line pictures, on the online server.
    user.items.push_back(
        LoginService::item("server", {"KLineChart", "44", "127.0.0.1:" + onlinePort, onlinePort, "K-line pictures"}));
    user.items.push_back(
        LoginService::item("server", {"realnews", "20", "127.0.0.1:" + onlinePort, onlinePort, "real-time news"}));
    user.items.push_back(
        LoginService::item("server", {"subjectserver", "21", "127.0.0.1:" + onlinePort, onlinePort, "subjects"}));
    login_->addUser(kUserName, user);
    login_->addToken(token, kUserName);
    login_->serverTime.clear();  // the machine's clock, on the market's
    login_->clockShift = marketShift_;
    login_->codeFileAnswer = codes;
    login_->sectorFileAnswer = sectors;
    // A new user's watch list holds a few well-known shares, so that F6 and
    // the user-sector toolbars have something to show.
    login_->setSectors(kUserId,
                       LoginService::item("sector", {"1", "0", "我的自选股", "0", "600000.SH", "600036.SH", "600519.SH",
                                                     "601318.SH", "000001.SZ", "000002.SZ", "000858.SZ", "300750.SZ"}));
    // The IM event pages' service: its base goes into the user's etc/IM/IMServer.ini.
    events_ = std::make_unique<EventService>(*ca_, own_ / "event-requests.txt");
    login_->onLogin = [messaging = messaging_.get(), news = news_.get(), events = events_.get()](
                          const std::string& userId, const std::string& sessionId) {
        messaging->addUser(userId, sessionId, kMessagingUserId);
        news->addSession(sessionId);
        events->addSession(sessionId);
    };
    loginHttp_->start();

    writeUserFiles(token, key.publicPem, options.view, options.radarOn);
    // The key the trading packages are checked with, the user's copy under etc.
    writeFile(folder_ / "etc" / "UpdateKey.pem", tradeKey.publicPem);
    ticker_ = std::thread([this, rate = options.updatesPerSecond] { runTicker(rate); });
}

StandinServers::~StandinServers() {
    if (im_)
        im_->stop();
    if (imChat_)
        imChat_->stop();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (ticker_.joinable())
        ticker_.join();
    if (iiNews_)
        iiNews_->stop();
    if (scrollNews_)
        scrollNews_->stop();
    if (loginHttp_)
        loginHttp_->stop();
    if (events_)
        events_->stop();
    if (online_)
        online_->stop();
    login_.reset();
    loginHttp_.reset();
    online_.reset();
    news_.reset();
    feeds_.reset();
    kovra_.reset();
    broker_.reset();
    bonds_.reset();
    f9Data_.reset();
    quotes_.reset();
    // The messaging server's threads may still be in its handler until it goes.
    messaging_.reset();
    iiNews_.reset();
    scrollNews_.reset();
}

void StandinServers::writeUserFiles(const std::string& token, const std::string& serverKeyPem, StartView view,
                                    bool radarOn) {
    // The authority the session library trusts for the login service.
    const fs::path caFile = folder_ / "etc" / "StandinCA.pem";
    writeFile(caFile, ca_->caPem());
    // The pinned key of the messaging server, the user's copy under etc.
    writeFile(folder_ / "etc" / "NimraServerKey.pem", serverKeyPem);

    platform::IniFile session(folder_ / "etc" / "Session.ini");
    session.writeString("Login", "Server", "AuthServer");
    session.writeString("Login", "Timeout", "15");
    session.writeString("Login", "CAFile", caFile.string());
    session.writeString("Servers", "AuthServer", loginHttp_->url(""));
    session.save();

    // The IM event pages' service.
    platform::IniFile izelm(folder_ / "etc" / "IM" / "IMServer.ini");
    izelm.writeString("iZelm", "BaseAddress", events_->base());
    izelm.save();

    // The automatic login: name=value text, as the session library keeps it.
    writeFile(folder_ / "AutoLogin", std::string("username=") + kUserName + "&token=" + token);

    // The quote server: the login answer names no quote pool, so the
    // terminal takes the servers it used last, which the user's folder keeps.
    platform::paths::setUserDir(folder_);
    const fs::path userFolder = platform::paths::userIdDir(kUserId);
    platform::paths::setUserDir({});
    platform::IniFile connect(userFolder / "Config" / "TavroConnectionInfo.Ini");
    connect.writeString("ConnectInfo", "Address", "127.0.0.1");
    connect.writeString("ConnectInfo", "Port", std::to_string(quotes_->port()));
    connect.save();

    // The RSS reader's own channels: the stand-in's HTTPS feed. A folder used
    // before keeps the channels it has.
    const fs::path userMenu = userFolder / "DJN" / "usermenu.xml";
    if (!fs::exists(userMenu))
        writeFile(userMenu, platform::text::utf8ToCp936(
                                "<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n"
                                "<menu name=\"自定义频道\" property=\"w\" type=\"g\" rinterval=\"900000\">"
                                "<item name=\"Standin Markets\" url=\"" +
                                feeds_->feedUrl() + "\" dir=\"standin-markets.xml\" type=\"c\"/></menu>\r\n"));

    // Two graphs saved before in the economic database's folder, over the
    // histories its data service serves up to today.
    {
        const std::time_t now = std::chrono::system_clock::to_time_t(marketNow());
        std::tm day{};
        localtime_r(&now, &day);
        writeKovraGraphFiles(userFolder / "kovra", (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday);
    }

    // The opinion radar as a user who switched it on left it.
    if (radarOn) {
        platform::IniFile position(userFolder / "position.ini");
        position.writeString("RADAR", "HisRadar", "0");
        position.save();
    }

    // The trading calendar the update server keeps current among the system
    // data files: the stand-in market's days, the weekdays and today.
    writeFile(folder_ / "pushed" / "CNTRADEDATES.DAT", tradingCalendarText(serverClockOf(marketNow()).date));

    // The layout: one master page that opens the quotes page on the current
    // security at start, in the view asked for. A folder used before keeps
    // the layout it has.
    const fs::path layoutFile = userFolder / "init.dat";
    if (!fs::exists(layoutFile)) {
        std::unique_ptr<TZrLayoutInfo> layout = TZrLayoutInfoReader::DefaultLayout(1);
        std::vector<uint32_t> commands = {kQuotesCommand};
        if (view == StartView::KLine)
            commands.push_back(kSwitchViewCommand);
        for (uint32_t id : commands) {
            auto item = std::make_unique<TZrCmdItem>();
            item->FID = id;
            layout->GetMPItem(0)->AddCmdItem(std::move(item));
        }
        writeFile(layoutFile, TZrLayoutInfoWriter::LayoutBytes(*layout));
    }
}

void StandinServers::runTicker(size_t updatesPerSecond) {
    // At the default pace every security trades once at each second; at a
    // rate of its own the market takes twenty steps a second, each trading
    // its share of the securities in turn.
    const int steps = updatesPerSecond == 0 ? 1 : 20;
    const auto period = std::chrono::nanoseconds(std::chrono::seconds(1)) / steps;
    std::unique_lock lock(mutex_);
    auto next = std::chrono::steady_clock::now();
    size_t done = 0;  // updates made in this second
    int step = 0;
    while (!stopping_) {
        next += period;
        if (wake_.wait_until(lock, next, [this] { return stopping_; }))
            break;
        lock.unlock();
        size_t count = 0;
        if (updatesPerSecond > 0) {
            const size_t due = updatesPerSecond * static_cast<size_t>(step + 1) / steps;
            count = due - done;
            done = due;
            if (++step == steps)
                step = 0, done = 0;
        }
        if (updatesPerSecond == 0 || count > 0)
            for (auto& [connection, frame] : market_->tick(marketNow(), count))
                quotes_->push(connection, frame);
        lock.lock();
    }
}

void StandinServers::makeFileTables() const { files_->files(); }

std::vector<std::string> StandinServers::describe() const {
    return {
        "user-folder " + folder_.string(),
        "securities " + std::to_string(market_->size()),
        "login " + loginHttp_->url(""),
        "online http://127.0.0.1:" + std::to_string(online_->port()),
        "news http://127.0.0.1:" + std::to_string(news_->port()) + " (" + std::to_string(news_->size()) + " news)",
        "quote " + quotes_->address(),
        "messaging 127.0.0.1:" + std::to_string(messaging_->port()),
        std::string("user ") + kUserName + " (id " + kUserId + ", password " + kPassword + ")",
        "im-users " + (own_ / "im-users.txt").string(),
    };
}

int StandinServers::auditPosts() const {
    std::lock_guard lock(mutex_);
    return audits_;
}

void StandinServers::breakMessaging(bool ABroken) {
    messaging_->stall(ABroken);
    if (ABroken)
        messaging_->dropAll();
}

}  // namespace testkit::standin
