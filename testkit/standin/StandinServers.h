#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {
class HttpServer;
class LoginService;
class NimraServer;
class QuoteServer;
class TestCa;
}  // namespace testkit

// Loopback stand-ins of the servers a terminal talks to, for running it
// without the real ones: the login and user-sector service over HTTPS (the
// test kit's throwaway authority), the online service that takes the audit
// posts, the quote server with a seeded market, and the messaging server
// with a signing key made at start. It writes only into its own user folder:
// the files that point the terminal's libraries at these servers and a
// "standin" folder of its own.
namespace testkit::standin {

class NewsService;
class EventService;
class FeedService;
class IINewsService;
class ScrollNewsService;
class KovraService;
class KovraUserStore;
class QuoteMarket;
class TimeSeriesService;
class DataBroker;
class MatrixService;
class FileServer;
class BondService;
class ImServer;
class ImFileServer;
class ImChatPeer;
class F9DataService;
class FundCompareService;

// The one user the servers know.
inline constexpr const char* kUserName = "standin";
inline constexpr const char* kPassword = "standin";
inline constexpr const char* kUserId = "U10001";
inline constexpr uint32_t kMessagingUserId = 10001;
// The instant-messaging friends of the stand-in user: their logins are
// "U" + id, their messaging ids follow the user's. Their session ids are in
// standin/im-users.txt (one "login session id" line each), for test clients
// that log in as them.
inline constexpr uint32_t kFirstIMFriendId = 10002;
inline constexpr int kIMFriendCount = 5;

// What the user's first master page shows at start.
enum class StartView { Minute, KLine };

struct Options {
    std::filesystem::path userFolder;
    uint64_t seed = 1;
    StartView view = StartView::Minute;
    // Quote updates a second across the universe, spread over twenty steps
    // a second; 0: every security once a second, in one step.
    size_t updatesPerSecond = 0;
    // The pace of the pushed news (the information pages' and the quotes
    // page's headlines); none for zero.
    std::chrono::milliseconds newsPushEvery{3000};
    // The market's clock starts at this time of day (hhmmss, servers'
    // clock) of today and runs on with the wall clock, so that a run at any
    // hour sees the market in session; -1: the wall clock inside the
    // sessions, 10:00:00 outside them (see sessionClockStart).
    int32_t marketTime = -1;
    // The user's role and the function rights it holds; no rights named:
    // every right the terminal's features check.
    std::string role = "S";
    // The login's user type (types 5 and 6 keep F1 free for the product
    // line's users).
    std::string loginType = "5";
    std::vector<std::string> rights;
    // The user switched the opinion radar on before (position.ini
    // [RADAR] HisRadar=0).
    bool radarOn = false;
};

// The rights the stand-in user holds by default.
std::vector<std::string> defaultRights();
// Those rights as one --rights argument (comma-separated).
std::string defaultRightsArgument();

class StandinServers {
public:
    // Starts every server and writes the user folder's files; throws
    // std::runtime_error (with a text for people) when it cannot. A folder
    // that holds files but no "standin" folder is refused: it may be a real
    // user's or an installation.
    explicit StandinServers(const Options& options);
    // Stops the servers, the last started first.
    ~StandinServers();
    StandinServers(const StandinServers&) = delete;
    StandinServers& operator=(const StandinServers&) = delete;

    // What runs where, one "<what> <value>" line each.
    std::vector<std::string> describe() const;
    // Makes the file server's tables, which its first request makes
    // otherwise: a program asking with a short time-out gets them in time.
    void makeFileTables() const;
    // Audit posts the online service took so far.
    int auditPosts() const;
    // The messaging link broken (every connection closed, new ones neither
    // read nor answered, so reconnecting fails) or mended.
    void breakMessaging(bool ABroken);

private:
    void writeUserFiles(const std::string& token, const std::string& serverKeyPem, StartView view, bool radarOn);
    std::chrono::system_clock::time_point marketNow() const { return std::chrono::system_clock::now() + marketShift_; }
    void runTicker(size_t updatesPerSecond);

    std::filesystem::path folder_;
    std::chrono::system_clock::duration marketShift_{};  // the market's clock less the wall clock
    std::filesystem::path own_;                          // folder_/standin
    std::unique_ptr<TestCa> ca_;
    std::unique_ptr<KovraUserStore> userStore_;  // answers on messaging_'s threads: made before it, freed after
    std::unique_ptr<ImServer> im_;               // the same
    std::unique_ptr<ImFileServer> imFiles_;      // the IM file relay, which imChat_ sends through
    std::unique_ptr<ImChatPeer> imChat_;         // answers on messaging_'s threads: made before it, freed after
    std::unique_ptr<NimraServer> messaging_;
    std::unique_ptr<QuoteMarket> market_;
    std::unique_ptr<QuoteServer> quotes_;
    std::unique_ptr<HttpServer> online_;
    std::unique_ptr<NewsService> news_;
    std::unique_ptr<FeedService> feeds_;
    std::unique_ptr<IINewsService> iiNews_;
    std::unique_ptr<ScrollNewsService> scrollNews_;
    std::unique_ptr<KovraService> kovra_;
    std::unique_ptr<DataBroker> broker_;
    std::unique_ptr<MatrixService> matrix_;
    std::unique_ptr<FileServer> files_;
    std::unique_ptr<TimeSeriesService> timeSeries_;
    std::unique_ptr<BondService> bonds_;
    std::unique_ptr<F9DataService> f9Data_;
    std::unique_ptr<FundCompareService> fundCompare_;
    std::unique_ptr<HttpServer> loginHttp_;
    std::unique_ptr<LoginService> login_;
    // The IM event web service (HTTPS), journaled into standin/event-requests.txt.
    std::unique_ptr<EventService> events_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    int audits_ = 0;
    std::thread ticker_;
};

}  // namespace testkit::standin
