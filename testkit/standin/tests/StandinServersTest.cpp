// The stand-in program as the terminal meets it: started with a user folder
// of its own, then the real session, market-data and messaging libraries log
// in and connect with nothing but what it wrote there.
#include "core/addin/tests/ShellDouble.h"
#include "core/auth/ZrAuthImpl.h"
#include "core/contracts/ISession.h"
#include "core/layout/ZrMacroHelper.h"
#include "core/nimra/uIBaseNimraClient.h"
#include "im/common/uIMConfiger.h"
#include "im/protocol/uIMClient.h"
#include "platform/http/Http.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/text/Base64.h"
#include "session/include/Q1101.h"
#include "tavro/data/DataItemRecords.h"
#include "tavroint/include/TavroInt.h"
#include "tavroint/tests/TavroIntFakes.h"
#include "testkit/Paths.h"
#include "testkit/ServerClock.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tavroint::test;

// A child process with an environment and working folder of its own, its
// standard output read line by line.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& cwd) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        out_ = pipe[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (rc != 0)
            throw std::runtime_error(std::string("cannot start ") + args[0] + ": " + std::strerror(rc));
    }
    ~Child() {
        if (!wait(0ms)) {
            ::kill(pid_, SIGKILL);
            wait(5s);
        }
        ::close(out_);
    }

    std::optional<std::string> readLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[512];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // The wait status once the child ended within the timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        if (status_)
            return status_;
        testkit::waitFor(
            [&] {
                int s = 0;
                if (::waitpid(pid_, &s, WNOHANG) == pid_)
                    status_ = s;
                return status_.has_value();
            },
            timeout);
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<int> status_;
};

// The lines the program prints before "ready", by their first word; nullopt
// when "ready" does not come.
std::optional<std::map<std::string, std::string>> readDescription(Child& AStandin) {
    std::map<std::string, std::string> printed;
    for (;;) {
        const auto line = AStandin.readLine(30s);
        if (!line)
            return std::nullopt;
        if (*line == "ready")
            return printed;
        const auto space = line->find(' ');
        printed[line->substr(0, space)] = space == std::string::npos ? "" : line->substr(space + 1);
    }
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Today on the servers' clock (UTC+8), yyyymmdd.
int64_t serverToday() { return testkit::serverClockOf(std::chrono::system_clock::now()).date; }

template <class F>
F* standinServersSymbol(void* lib, const char* name) {
    return reinterpret_cast<F*>(dlsym(lib, name));
}

// The packages the host got for a code, of a packet type (0: any).
std::vector<hqcalc::TTavroQuoteData> quotesOf(const Host& host, const std::string& code, int32_t packetType) {
    std::vector<hqcalc::TTavroQuoteData> out;
    for (const auto& p : host.packages)
        if (packetType == 0 || p.FPacketType == packetType)
            for (const auto& q : p.FQuoteData)
                if (q.FZelmCode == code)
                    out.push_back(q);
    return out;
}

double valueOf(const hqcalc::TTavroQuoteData& q, int32_t id) {
    for (size_t i = 0; i < q.FItemArray.size() && i < q.FValueArray.size(); ++i)
        if (q.FItemArray[i] == id)
            return number(q.FValueArray[i]);
    return -1;
}

const hqcalc::TTavroHisData* historyOf(const Host& host, const std::string& code, int kind) {
    for (const auto& p : host.packages)
        for (const auto& h : p.FHisData)
            if (h.FZelmCode == code && h.FHisType == kind)
                return &h;
    return nullptr;
}

const hqcalc::TTavroLine* lineOf(const hqcalc::TTavroHisData& h, int32_t id) {
    for (const auto& l : h.FLineSet)
        if (l.FItemID == id)
            return &l;
    return nullptr;
}

// The market-data interface library connected as the terminal connects it,
// to the quote server the user's folder names; its callbacks run when the
// test pumps. The loop outlives the library's use of it: keep the link to
// the end of the test.
struct TavroLink {
    HostLoop loop;
    ZrPtr<Host> host;
    ZrPtr<ITavro> tavro;

    // Fails the test when the library does not load or does not connect.
    void open(const platform::IniFile& AConnect, const std::string& AUser) {
        void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto* createData = standinServersSymbol<decltype(::CreateTavroData)>(lib, "CreateTavroData");
        auto* setExecutor = standinServersSymbol<decltype(::TavroIntSetHostExecutor)>(lib, "TavroIntSetHostExecutor");
        ASSERT_TRUE(createData && setExecutor);
        setExecutor(&HostLoop::post, &loop);
        host = zrMake<Host>();
        createData(tavro.put());
        ASSERT_TRUE(tavro);
        tavro->SetCallBack(host.get());
        tavro->SetServerAddress(AConnect.readString("ConnectInfo", "Address"));
        tavro->SetServerPort(AConnect.readString("ConnectInfo", "Port"));
        tavro->SetUserName(AUser);
        tavro->SetMarketRights({1});
        tavro->SetClientType(80);
        tavro->SetAutoReconnect(false);
        tavro->Connect();
        ASSERT_TRUE(pumpUntil([&] { return tavro->IsConnected(); }));
    }
    template <class F>
    bool pumpUntil(F done) {
        return testkit::waitFor(
            [&] {
                loop.pump();
                return done();
            },
            20s);
    }
    void close() {
        if (tavro) {
            tavro->SetCallBack(nullptr);
            tavro->Disconnect();
        }
        loop.pump();
        tavro = nullptr;
        host = nullptr;
    }
};

TEST(StandinServers, TheTerminalsLibrariesLogInAndConnectWithWhatItWrote) {
    // Today on the servers' clock, as it was at the start or is now.
    const int64_t startDay = serverToday();
    auto isToday = [&](double date) { return date == startDay || date == serverToday(); };
    testkit::TempDir root("standin");
    for (const char* d : {"home", "tmp", "cwd", "config", "cache", "xdg"})
        fs::create_directories(root / d);
    const fs::path folder = root / "xdg" / "Tarsk";
    // This process's libraries find the user's folder where the terminal would.
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);

    Child standin({STANDIN_SERVERS_PROGRAM, "--seed", "7", folder.string()},
                  {"HOME=" + (root / "home").string(), "TMPDIR=" + (root / "tmp").string(),
                   "XDG_DATA_HOME=" + (root / "xdg").string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
                   "XDG_CACHE_HOME=" + (root / "cache").string()},
                  root / "cwd");
    const std::optional<std::map<std::string, std::string>> described = readDescription(standin);
    ASSERT_TRUE(described) << "no \"ready\" from the stand-in servers";
    std::map<std::string, std::string> printed = *described;
    EXPECT_EQ(printed["user-folder"], folder.string());
    ASSERT_EQ(printed["login"].rfind("https://127.0.0.1:", 0), 0u);
    for (const char* server : {"online", "quote", "messaging", "user"})
        EXPECT_FALSE(printed[server].empty()) << server;

    // The login service's certificate chains to the authority in the user's
    // folder, and to nothing the system trusts.
    platform::http::Request probe;
    probe.url = printed["login"] + "/AuthServer/CodeFile.aspx?file=securities";
    probe.caFile = (folder / "etc" / "StandinCA.pem").string();
    EXPECT_TRUE(platform::http::perform(probe).completed());
    probe.caFile.clear();
    EXPECT_EQ(platform::http::perform(probe).failure, platform::http::Failure::Tls);

    // The session library logs in by itself with the remembered user.
    shelldouble::Context ctx;
    ::Init(&ctx);
    ASSERT_EQ(::Login(1), lsSuccess);
    ZrPtr<IZrUser> user;
    ::GetUser(user.put());
    ZrPtr<IZrPrincipal> principal;
    ::GetPrincipal(principal.put());
    ZrPtr<IZrSession> session;
    ::GetSession(session.put());
    ASSERT_TRUE(user && principal && session);
    EXPECT_EQ(user->GetRole(), "S");
    const std::string userId = user->GetUserID();
    EXPECT_EQ(userId, "U10001");
    EXPECT_TRUE(principal->IsAuthorized("F_BASE"));
    EXPECT_TRUE(principal->IsAuthorized("F_SWINDEXRQ"));
    EXPECT_FALSE(principal->IsAuthorized("F_NONE"));
    EXPECT_TRUE(isToday(principal->GetServerDate()));
    const TZrServerItem* messagingServer = session->GetServerByAlias("NimraServer");
    ASSERT_TRUE(messagingServer);
    EXPECT_EQ(messagingServer->FServerAddress, printed["messaging"]);
    ASSERT_TRUE(session->GetServerByAlias("OnlineService"));
    // The code file came with the names (浦发银行, percent-encoded UTF-8).
    EXPECT_NE(readFile(folder / "CodeFile.txt").find("600000.SH%2C600000%2C%E6%B5%A6%E5%8F%91%E9%93%B6%E8%A1%8C"),
              std::string::npos);
    // And the system sectors: 全部A股 (type 0) under its group.
    EXPECT_NE(readFile(folder / "SectorFile.txt").find("sector=1001%2C1000%2C%E5%85%A8%E9%83%A8A%E8%82%A1%2C0%2C"),
              std::string::npos);
    EXPECT_GT(std::stoi(printed["securities"]), 4800);
    // The trading calendar as the update server delivers it: the weekdays,
    // then today whatever its weekday (the market's day bars end today, on a
    // Saturday too), the latest last.
    const std::string calendar = readFile(folder / "pushed" / "CNTRADEDATES.DAT");
    ASSERT_GT(calendar.size(), 10u);
    EXPECT_EQ(calendar.rfind("19901219\r\n", 0), 0u);
    const std::size_t lastLine = calendar.rfind('\n', calendar.size() - 2) + 1;
    EXPECT_EQ(std::stoi(calendar.substr(lastLine, 8)), serverToday());
    const std::size_t lineBefore = calendar.rfind('\n', lastLine - 2) + 1;
    const std::chrono::weekday dayBefore{testkit::dayOf(std::stoi(calendar.substr(lineBefore, 8)))};
    EXPECT_TRUE(dayBefore != std::chrono::Saturday && dayBefore != std::chrono::Sunday);

    // The online service keeps what the audit log posts.
    const std::string online = "http://" + session->GetServerByAlias("OnlineService")->FServerAddress;
    platform::http::Request audit;
    audit.method = "POST";
    audit.url = online + "/CustomerServiceWeb/IUserAction.ashx";
    audit.body = "a batch";
    EXPECT_EQ(platform::http::perform(audit).status, 200);
    EXPECT_EQ(readFile(folder / "standin" / "audit" / "000001.bin"), "a batch");
    // The F7 page server the login names lists its sectors.
    ASSERT_TRUE(session->GetServerByAlias("f7Server"));
    platform::http::Request f7;
    f7.url = "http://" + session->GetServerByAlias("f7Server")->FServerAddress + "/F7/SectorList.aspx";
    const platform::http::Response f7List = platform::http::perform(f7);
    EXPECT_EQ(f7List.status, 200);
    const std::optional<std::string> f7Xml = platform::text::base64DecodeStrict(f7List.body);
    ASSERT_TRUE(f7Xml);
    EXPECT_NE(f7Xml->find("<SectorName>银行精选</SectorName>"), std::string::npos);
    // The pages the terminal's own commands open, on the servers their
    // aliases name; an unknown one is not found.
    const auto page = [&](const char* alias, const std::string& path) {
        platform::http::Request get;
        get.url = "http://" + session->GetServerByAlias(alias)->FServerAddress + path;
        return platform::http::perform(get);
    };
    ASSERT_TRUE(session->GetServerByAlias("netserver") && session->GetServerByAlias("Orvane"));
    const platform::http::Response news = page("netserver", "/zelmnet/bulletin/news_plovan.htm");
    EXPECT_EQ(news.status, 200);
    EXPECT_NE(news.body.find("<title>Plovan最新更新</title>"), std::string::npos);
    for (const char* path : {"/OrvaneWeb/index.htm", "/OrvaneWeb/cartoon.htm", "/OrvaneWeb/hkad.htm"})
        EXPECT_EQ(page("Orvane", path).status, 200) << path;
    EXPECT_EQ(page("Orvane", "/OrvaneWeb/nothing.htm").status, 404);

    // The market-data interface library connects with the servers the user's
    // folder names and receives quotes, pushes and bars.
    platform::IniFile connect(platform::paths::userIdDir(userId) / "Config" / "TavroConnectionInfo.Ini");
    EXPECT_EQ("127.0.0.1:" + connect.readString("ConnectInfo", "Port"), printed["quote"]);
    // The terminal's first master page opens the quotes page ("KLINE").
    const std::unique_ptr<TZrLayoutInfo> layout = TZrLayoutInfoReader::ReadLayoutInfo(userId, 1);
    ASSERT_EQ(layout->MPCount(), 1);
    ASSERT_EQ(layout->GetMPItem(0)->CmdCount(), 1);
    EXPECT_EQ(layout->GetMPItem(0)->GetCmdItem(0)->ID(), 10001u);
    TavroLink link;
    link.open(connect, userId);
    if (HasFatalFailure())
        return;
    {
        ZrPtr<Host> host = link.host;
        ZrPtr<ITavro> tavro = link.tavro;
        const auto pumpUntil = [&](auto done) { return link.pumpUntil(done); };

        ZrPtr<Observer> observer = zrMake<Observer>(*host);
        observer->symbols = {{"600000.SH", {1, 2, 3, 4, 5, 6, 7, 8, 59}}};
        tavro->AttachObserver(observer.get());
        ASSERT_TRUE(pumpUntil([&] { return !quotesOf(*host, "600000.SH", 24).empty(); }));
        const auto first = quotesOf(*host, "600000.SH", 24).front();
        EXPECT_TRUE(isToday(valueOf(first, 1)));
        EXPECT_GT(valueOf(first, 3), 0);
        EXPECT_GT(valueOf(first, 4), 0);
        // Two pushes: one a second.
        ASSERT_TRUE(pumpUntil([&] { return quotesOf(*host, "600000.SH", 64).size() >= 2; }));
        EXPECT_GT(valueOf(quotesOf(*host, "600000.SH", 64).back(), 8), valueOf(first, 8));
        // Started with no market time, at whatever hour, the market trades
        // inside a session.
        const double time = valueOf(quotesOf(*host, "600000.SH", 64).back(), 2);
        EXPECT_TRUE((time >= 93000 && time <= 113000) || (time >= 130000 && time <= 150000)) << time;

        // A year of day bars up to today.
        std::strcpy(observer->request.FZelmCode, "600000.SH");
        observer->request.FHisType = 2;
        observer->request.FReqStyle = 1;
        observer->request.FPeriod = hqcalc::ptDay;
        tavro->RequestHisData(observer.get());
        ASSERT_TRUE(pumpUntil([&] { return historyOf(*host, "600000.SH", 2) != nullptr; }));
        const auto* dates = lineOf(*historyOf(*host, "600000.SH", 2), 1);
        ASSERT_TRUE(dates);
        EXPECT_GE(dates->FValueArray.size(), 250u);
        EXPECT_TRUE(isToday(number(dates->FValueArray.back())));
        const auto* closes = lineOf(*historyOf(*host, "600000.SH", 2), 3);
        ASSERT_TRUE(closes);
        EXPECT_GT(number(closes->FValueArray.front()), 0);

        // The day's short-term alerts so far: the market-wide security's
        // history, listed by its data item with each alert's share.
        std::strcpy(observer->request.FZelmCode, "881001.ZL");
        observer->request.FHisType = 30;
        observer->request.FReqStyle = 0;
        tavro->RequestHisData(observer.get());
        ASSERT_TRUE(pumpUntil([&] { return historyOf(*host, "881001.ZL", 30) != nullptr; }));
        void* lib = dlopen((testkit::binDir() / "libTavroInt.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        auto* createItem = standinServersSymbol<decltype(::CreateTavroDataItemC)>(lib, "CreateTavroDataItemC");
        auto* setCode = standinServersSymbol<decltype(::SetZelmCodeC)>(lib, "SetZelmCodeC");
        auto* prepare = standinServersSymbol<decltype(::PrepareC)>(lib, "PrepareC");
        auto* alert = standinServersSymbol<decltype(::GetShortSmartDataC)>(lib, "GetShortSmartDataC");
        auto* destroyItem = standinServersSymbol<decltype(::DestoryTavroDataItemC)>(lib, "DestoryTavroDataItemC");
        ASSERT_TRUE(createItem && setCode && prepare && alert && destroyItem);
        const int32_t item = createItem();
        setCode(item, "881001.ZL");
        const int32_t alerts = prepare(item, 274, 0, 0, nullptr, 0, 0);
        EXPECT_GT(alerts, 0);
        const tavro::TZrShortSmartItem* earliest = alerts > 0 ? alert(item, 0) : nullptr;
        ASSERT_TRUE(earliest);
        EXPECT_EQ(std::string(earliest->code).size(), 9u) << earliest->code;
        EXPECT_TRUE(earliest->eventId == 15 || earliest->eventId == 16) << earliest->eventId;
        destroyItem(item);
        dlclose(lib);

        tavro->DetachObserver(observer.get());
        link.close();
    }

    // The messaging client trusts the server by the key in the user's etc
    // and logs in with the session the login gave; another session id is refused.
    void* nimraLib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nimraLib, nullptr) << dlerror();
    auto create =
        reinterpret_cast<void (*)(int32_t, int32_t, IBaseNimraClient**)>(dlsym(nimraLib, "CreateBaseNimraClient"));
    ASSERT_TRUE(create);
    const std::string address = messagingServer->FServerAddress;
    const auto port = static_cast<uint16_t>(std::stoi(address.substr(address.find(':') + 1)));
    for (const std::string& sessionId : {session->GetSessionID(), std::string("S-unknown")}) {
        IBaseNimraClient* raw = nullptr;
        create(0, 2, &raw);
        ASSERT_TRUE(raw);
        ZrPtr<IBaseNimraClient> client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetAutoReConnect(false);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(port);
        client->SetUserID(userId);
        client->SetSessionId(sessionId);
        const bool known = sessionId == session->GetSessionID();
        EXPECT_EQ(client->Connect(false), known) << sessionId;
        if (known) {
            EXPECT_EQ(client->GetUserID(), "10001");
        }
        client->Free();
    }
    ::UnInit();

    // SIGTERM ends it cleanly, and it wrote nothing outside its user folder.
    standin.signal(SIGTERM);
    const auto status = standin.wait(20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    for (auto it = fs::recursive_directory_iterator(root.path()); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory())
            continue;
        const auto rel = fs::relative(it->path(), folder);
        EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << it->path();
    }
}

// A role without a right, so that a test sees the refusal a user without it
// sees, and a market whose clock starts in the session at any hour.
TEST(StandinServers, ARoleWithRightsOfItsOwnAndAMarketInSession) {
    testkit::TempDir root("standin-role");
    for (const char* d : {"home", "tmp", "cwd", "xdg"})
        fs::create_directories(root / d);
    const fs::path folder = root / "xdg" / "Tarsk";
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    Child standin({STANDIN_SERVERS_PROGRAM, "--market-time", "103000", "--role", "DORN", "--rights",
                   "F_BASE,,F_SWINDEXRQ", folder.string()},
                  {"HOME=" + (root / "home").string(), "TMPDIR=" + (root / "tmp").string(),
                   "XDG_DATA_HOME=" + (root / "xdg").string()},
                  root / "cwd");
    ASSERT_TRUE(readDescription(standin)) << "no \"ready\" from the stand-in servers";
    shelldouble::Context ctx;
    ::Init(&ctx);
    ASSERT_EQ(::Login(1), lsSuccess);
    ZrPtr<IZrUser> user;
    ::GetUser(user.put());
    ZrPtr<IZrPrincipal> principal;
    ::GetPrincipal(principal.put());
    ASSERT_TRUE(user && principal);
    EXPECT_EQ(user->GetRole(), "DORN");
    EXPECT_TRUE(principal->IsAuthorized("F_BASE"));
    EXPECT_TRUE(principal->IsAuthorized("F_SWINDEXRQ"));
    // Not among the rights named, though the default user holds it.
    EXPECT_FALSE(principal->IsAuthorized("F_ZELMPAD"));

    // The quotes carry the market's time of day, half an hour after ten
    // and counting, whatever the wall clock says.
    platform::IniFile connect(platform::paths::userIdDir(user->GetUserID()) / "Config" / "TavroConnectionInfo.Ini");
    TavroLink link;
    link.open(connect, user->GetUserID());
    if (HasFatalFailure())
        return;
    {
        ZrPtr<Host> host = link.host;
        ZrPtr<ITavro> tavro = link.tavro;
        const auto pumpUntil = [&](auto done) { return link.pumpUntil(done); };
        ZrPtr<Observer> observer = zrMake<Observer>(*host);
        observer->symbols = {{"600000.SH", {1, 2, 3}}};
        tavro->AttachObserver(observer.get());
        ASSERT_TRUE(pumpUntil([&] { return quotesOf(*host, "600000.SH", 64).size() >= 2; }));
        const double time = valueOf(quotesOf(*host, "600000.SH", 64).back(), 2);
        EXPECT_TRUE(time >= 103000 && time < 110000) << time;
        tavro->DetachObserver(observer.get());
        link.close();
    }
    ::UnInit();
    standin.signal(SIGTERM);
    EXPECT_TRUE(standin.wait(20s));
}

// Bad options are refused with a message, before anything starts.
TEST(StandinServers, BadOptionsAreRefused) {
    testkit::TempDir root("standin-bad");
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--market-time", "106000"},
                                                {"--market-time", "25:00"},
                                                {"--rights", ","},
                                                {"--role", "A&B"}}) {
        std::vector<std::string> args{STANDIN_SERVERS_PROGRAM};
        args.insert(args.end(), bad.begin(), bad.end());
        args.push_back((root / "user").string());
        Child standin(args, {"HOME=" + root.path().string()}, root.path());
        const auto status = standin.wait(10s);
        ASSERT_TRUE(status) << bad[1];
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << bad[1];
    }
    EXPECT_FALSE(fs::exists(root / "user"));
}

// The instant-messaging friends the stand-in knows: two IM cores over the
// real messaging library, logged in as two of them with the sessions of
// standin/im-users.txt, talk through the relaying messaging server; and the
// skin document the build ships loads.
TEST(StandinServers, TwoIMFriendsTalkThroughTheMessagingServer) {
    testkit::TempDir root("standin-im");
    for (const char* d : {"home", "tmp", "cwd", "xdg"})
        fs::create_directories(root / d);
    const fs::path folder = root / "xdg" / "Tarsk";
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    Child standin({STANDIN_SERVERS_PROGRAM, folder.string()},
                  {"HOME=" + (root / "home").string(), "TMPDIR=" + (root / "tmp").string(),
                   "XDG_DATA_HOME=" + (root / "xdg").string()},
                  root / "cwd");
    const std::optional<std::map<std::string, std::string>> described = readDescription(standin);
    ASSERT_TRUE(described) << "no \"ready\" from the stand-in servers";
    std::map<std::string, std::string> printed = *described;
    struct Friend {
        std::string login, session;
        uint32_t id = 0;
    };
    std::vector<Friend> friends;
    std::istringstream users(readFile(printed["im-users"]));
    for (Friend f; users >> f.login >> f.session >> f.id;)
        friends.push_back(f);
    ASSERT_GE(friends.size(), 2u);
    EXPECT_EQ(friends[0].id, 10002u);
    EXPECT_EQ(friends[0].login, "U10002");

    void* nimraLib = dlopen((testkit::binDir() / "libNimraClient.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nimraLib, nullptr) << dlerror();
    auto create =
        reinterpret_cast<void (*)(int32_t, int32_t, IBaseNimraClient**)>(dlsym(nimraLib, "CreateBaseNimraClient"));
    ASSERT_TRUE(create);
    const std::string messaging = printed["messaging"];
    const auto port = static_cast<uint16_t>(std::stoi(messaging.substr(messaging.find(':') + 1)));
    auto logIn = [&](const Friend& f) {
        IBaseNimraClient* raw = nullptr;
        create(2, 0, &raw);
        ZrPtr<IBaseNimraClient> client = ZrPtr<IBaseNimraClient>::adopt(raw);
        client->SetAutoReConnect(false);
        client->SetNimraAddress("127.0.0.1");
        client->SetNimraPort(port);
        client->SetUserID(f.login);
        client->SetSessionId(f.session);
        EXPECT_TRUE(client->Connect(false)) << f.login;
        return client;
    };
    ZrPtr<IBaseNimraClient> a = logIn(friends[0]), b = logIn(friends[1]);
    {
        platform::MsgTarget main;
        im::TIMClient imA(a, main.handle()), imB(b, main.handle());
        std::vector<std::pair<uint32_t, std::string>> lines;
        std::vector<uint32_t> typing;
        const im::TIMHandlerToken chat =
            imB.SetOnRecvBroadCastChatEvent([&](uint32_t from, const std::string&, const std::string& text, uint32_t) {
                lines.emplace_back(from, text);
            });
        const im::TIMHandlerToken hint =
            imB.SetOnRecInputMsgEvent([&](uint32_t from, uint8_t) { typing.push_back(from); });
        imA.SendInputHint(friends[1].id, 1);
        imA.BroadCastMsg(friends[1].id, {"20240105 093007", "你好", 1});
        ASSERT_TRUE(testkit::waitFor([&] {
            main.pump();
            return !lines.empty() && !typing.empty();
        }));
        EXPECT_EQ(lines[0], std::make_pair(friends[0].id, std::string("你好")));
        EXPECT_EQ(typing[0], friends[0].id);
    }
    a->Free();
    b->Free();

    const std::unique_ptr<im::TConfigerData> skin =
        im::TConfigerData::FromFile(testkit::binDir().parent_path() / "etc/IM/Configer/configer.xml");
    ASSERT_TRUE(skin);
    EXPECT_TRUE(skin->IsAvaiable());
    EXPECT_TRUE(skin->FirstNode().child("cursor").child("crScreenCut"));

    standin.signal(SIGTERM);
    EXPECT_TRUE(standin.wait(20s));
}

}  // namespace
