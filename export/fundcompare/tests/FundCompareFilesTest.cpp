// The comparison's files and servers: the configuration it reads and
// downloads into the user's copy, the selected-index files, the index-value
// post through the communication pool, the bank query through its own
// client (directly and through a SOCKS5 proxy), and the add-in's commands.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/HostPolicy.h"
#include "core/http/UHttpCommIntf.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/sector/tests/SectorFakes.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/FundCompareConfig.h"
#include "export/fundcompare/FundCompareQueries.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "testkit/HttpServer.h"
#include "testkit/PelmoWire.h"
#include "testkit/SocksProxy.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"

namespace fundcompare {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Binary mode keeps "\r\n" and code page 936 bytes as they lie on disk, so callers can compare
// exact bytes. A file that cannot be opened reads as an empty string, so a missing file and an
// empty one look alike here.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Creates the folders on the way and replaces any earlier content. The unnamed stream closes at
// the end of its statement, so the bytes are on disk before the caller reads the file.
void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Two groups; the second function list is of another type.
std::string ConfigXml(const std::string& AFunctionTail = "") {
    // The whole text is converted to code page 936 to agree with the encoding its declaration
    // names. AFunctionTail lands right after function 101, inside the first list, so a tail
    // lacking some part spoils a file that is otherwise complete.
    return platform::text::utf8ToCp936(
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<Config>"
        "<FunctionGroup name=\"收益\"><Functions id=\"r\" name=\"回报\" type=\"Index\">"
        "<Function id=\"101\" name=\"近一月回报\" displayName=\"1M\" unit=\"%\" result=\"$result*100\" "
        "isDefault=\"true\" enName=\"1M return\"><Command>F_RETURN</Command>"
        "<Params><Param name=\"code\" value=\"$zelmcode\"/><Param name=\"from\" value=\"$month-1\"/></Params>"
        "</Function>" +
        AFunctionTail +
        "</Functions></FunctionGroup><Other/>"
        "<FunctionGroup name=\"概况\"><Functions id=\"i\" name=\"资料\" type=\"info\">"
        "<Function id=\"201\" name=\"基金经理\" unit=\"\" result=\"\" isDefault=\"True\"><Command>F_MANAGER</Command>"
        "<Params/></Function></Functions></FunctionGroup></Config>");
}

// Follows one function from its XML attributes and child elements into the fields of TFunction.
// The second group is there to show that lists of another type are kept as well.
TEST(FundCompareFiles, TheConfigurationBecomesGroupsOfFunctions) {
    testkit::TempDir dir;
    WriteAll(dir.path() / "FundCompare.xml", ConfigXml());
    TConfigManager config(dir.path() / "FundCompare.xml");
    config.Perform();
    // The Other element between the two groups is passed over: it neither counts as a group nor
    // stops the reading.
    ASSERT_EQ(config.FunctionsGroupList().size(), 2u);
    const TFunctionGroup& first = *config.FunctionsGroupList()[0];
    EXPECT_EQ(first.Tilte, "收益");
    ASSERT_EQ(first.FunctionsList.size(), 1u);
    EXPECT_EQ(first.FunctionsList[0]->InfoType, "Index");
    const TFunction& f = *first.FunctionsList[0]->FunctionList.at(0);
    EXPECT_EQ(f.Id, "101");
    EXPECT_EQ(f.Name, "近一月回报");
    EXPECT_EQ(f.DisplayName, "1M");
    EXPECT_EQ(f.ValueUnit, "%");
    EXPECT_EQ(f.Result, "$result*100");
    EXPECT_EQ(f.IsDefault, "true");
    EXPECT_EQ(f.EnName, "1M return");
    EXPECT_EQ(f.Command, "F_RETURN");
    // The Function element carries no type of its own; "Index" comes from the type attribute of
    // the Functions list around it.
    EXPECT_EQ(f.FunctionType, "Index");
    ASSERT_EQ(f.ParamsArray.size(), 2u);
    EXPECT_EQ(f.ParamsArray[1].Name, "from");
    // The macro word is stored as written. Expanding it needs a date and a product family, which
    // Perform is not given; ExpandParamValue takes both.
    EXPECT_EQ(f.ParamsArray[1].value, "$month-1");
    // The attribute's spelling is kept, "true" in the first group and "True" here, so whoever
    // reads IsDefault has to allow for both.
    EXPECT_EQ(config.FunctionsGroupList()[1]->FunctionsList[0]->FunctionList[0]->IsDefault, "True");
}

// Two kinds of failure are told apart: a file that is not there gives the fixed text
// kNoConfigFile, while a file that is there but incomplete or malformed gives EReadError.
TEST(FundCompareFiles, AMissingOrBrokenConfigurationFailsThePerform) {
    testkit::TempDir dir;
    try {
        TConfigManager(dir.path() / "none.xml").Perform();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), kNoConfigFile);
    }
    // Each function lacks exactly the part its case is named after, and that name must occur in
    // the error text. An empty attribute or an empty Params element counts as present; just its
    // absence is an error.
    struct Case {
        const char* name;
        std::string function;
    } cases[] = {
        {"unit", "<Function id=\"9\" result=\"\"><Command>C</Command><Params/></Function>"},
        {"result", "<Function id=\"9\" unit=\"\"><Command>C</Command><Params/></Function>"},
        {"Command", "<Function id=\"9\" unit=\"\" result=\"\"><Params/></Function>"},
        {"Params", "<Function id=\"9\" unit=\"\" result=\"\"><Command>C</Command></Function>"},
    };
    for (const Case& c : cases) {
        WriteAll(dir.path() / "c.xml", ConfigXml(c.function));
        try {
            TConfigManager(dir.path() / "c.xml").Perform();
            // ADD_FAILURE lets the loop go on, so one case that wrongly reads does not hide the
            // results of the others.
            ADD_FAILURE() << c.name;
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
    // Both elements are left open, so this is no well-formed XML at all; it must end in the same
    // exception type as a missing part.
    WriteAll(dir.path() / "bad.xml", "<Config><FunctionGroup>");
    EXPECT_THROW(TConfigManager(dir.path() / "bad.xml").Perform(), EReadError);
}

TEST(FundCompareFiles, SelectedIndexFilesHoldOneIdALine) {
    testkit::TempDir dir;
    const fs::path file = dir.path() / "u" / "FundSelectedIndex.dat";
    // The result is an optional: without a file it holds nothing, which callers can tell from a
    // user who ticked nothing.
    EXPECT_FALSE(ReadSelectedIndexFile(file));
    WriteSelectedIndexFile(file, {"101", "指标2"});
    // Every id ends in "\r\n", the last one too, and the text is stored in code page 936 although
    // the ids are UTF-8 in memory.
    EXPECT_EQ(ReadAll(file), "101\r\n" + platform::text::utf8ToCp936("指标2") + "\r\n");
    EXPECT_EQ(*ReadSelectedIndexFile(file), (std::vector<std::string>{"101", "指标2"}));
    // An existing empty file names no id (which is not the same as no file).
    WriteSelectedIndexFile(file, {});
    ASSERT_TRUE(ReadSelectedIndexFile(file));
    EXPECT_TRUE(ReadSelectedIndexFile(file)->empty());
    // A leading UTF-8 byte order mark switches the reader from code page 936 to UTF-8. The mark
    // must not stick to the first id, which has to come back as plain "7".
    WriteAll(file,
             "\xEF\xBB\xBF"
             "7\r\n"
             "\xE5\x9F\xBA\r\n");
    EXPECT_EQ(*ReadSelectedIndexFile(file), (std::vector<std::string>{"7", "基"}));
}

// A pool that records each request and answers what the test says.
class RecordingPool : public zrfakes::CommPool {
public:
    // The request is held by value, so it can be examined after the call that made it has
    // returned.
    struct Asked {
        bool post;
        TZrDataReq req;
    };
    std::vector<Asked> asked;
    TZrResponseStatus status = rsSuccess;
    std::string answer;

protected:
    // The answer is handed over whatever the status is, so a failed request can still carry text.
    // Callers have to look at the status and not just at whether bytes arrived.
    void Fetch(bool APost, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent&) override {
        asked.push_back({APost, r});
        s = status;
        d = answer;
    }
};

class PoolContext : public zrfakes::Context {
public:
    // Held under its concrete type so that a test can set the answer and read the requests, while
    // the code under test gets the same object as IZrCommPool.
    ZrPtr<RecordingPool> pool = zrMake<RecordingPool>();
    ZrPtr<IZrCommPool> GetCommPool() override { return pool; }
};

// Points the program's install and user folders at a temporary directory with a shipped
// configuration in it. The shipped content is no XML, so a change to that file would show up at
// once.
class FundCompareDownload : public ::testing::Test {
protected:
    void SetUp() override {
        tools::Configure({dir.path() / "install", dir.path() / "user"});
        WriteAll(dir.path() / "install" / "etc" / "fundCompare" / "FundCompare.xml", "shipped");
    }
    // The folders are program-wide state. They are reset here, before the member dir is destroyed,
    // so that later tests do not inherit paths into a deleted directory.
    void TearDown() override { tools::Configure({}); }
    testkit::TempDir dir;
};

TEST_F(FundCompareDownload, TheDownloadGoesToTheUsersCopy) {
    const fs::path shipped = dir.path() / "install" / "etc" / "fundCompare" / "FundCompare.xml";
    const fs::path own = fs::path(tools::GetUserEtcPath()) / "fundCompare" / "FundCompare.xml";
    // With no copy of the user's own yet, the shipped file is the one chosen; after the download
    // the same call has to give the user's file.
    EXPECT_EQ(ConfigFilePath(1), shipped);
    auto context = zrMake<PoolContext>();
    // A group without any function is already a whole configuration, so this short text passes the
    // check made before the file is stored.
    const std::string downloaded = "<Config><FunctionGroup name=\"g\"/></Config>";
    context->pool->answer = downloaded;
    EXPECT_TRUE(DownloadConfig(context.get(), 1));
    ASSERT_EQ(context->pool->asked.size(), 1u);
    // This reference points into the vector of recorded requests, which grows with the next
    // download and may then move. Use it just for the checks before that.
    const TZrDataReq& r = context->pool->asked[0].req;
    EXPECT_FALSE(context->pool->asked[0].post);
    EXPECT_EQ(r.FReqID, "FundCompare");
    EXPECT_EQ(r.FServerAlias, "FENDRALWEB");
    EXPECT_EQ(r.FAction, "/fendralweb/CloudConfig/FundCompare.zip");
    EXPECT_TRUE(r.FCompressed);
    EXPECT_FALSE(r.FEncrypted);
    EXPECT_EQ(ReadAll(own), downloaded);
    EXPECT_EQ(ReadAll(shipped), "shipped");
    EXPECT_EQ(ConfigFilePath(1), own);

    // An empty or failed answer keeps what is there, and so does one that
    // is no configuration: not XML, or a function without its unit.
    context->pool->answer.clear();
    EXPECT_FALSE(DownloadConfig(context.get(), 1));
    // Text arrives together with a failed status, which shows that the status alone is enough to
    // refuse the download.
    context->pool->answer = "lost";
    context->pool->status = rsFailed;
    EXPECT_FALSE(DownloadConfig(context.get(), 1));
    // Success is restored first, so that the refusals below rest on the content of the answer.
    context->pool->status = rsSuccess;
    for (const char* answer :
         {"<html><body>503 Service Unavailable</body>",
          "<Config><FunctionGroup><Functions><Function id=\"1\" result=\"\"><Command/><Params/></Function>"
          "</Functions></FunctionGroup></Config>"}) {
        context->pool->answer = answer;
        EXPECT_FALSE(DownloadConfig(context.get(), 1)) << answer;
    }
    EXPECT_EQ(ReadAll(own), downloaded);
    // The user's folder must hold the one configuration file and nothing else: a refused download
    // may not leave a temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(own.parent_path()), fs::directory_iterator()), 1);
    // Type 3 asks for its own file.
    context->pool->answer = downloaded;
    EXPECT_TRUE(DownloadConfig(context.get(), 3));
    EXPECT_EQ(context->pool->asked.back().req.FAction, "/fendralweb/CloudConfig/PrivateSunScreenCompare.zip");
}

// A configuration a server pushed is read in place of the shipped one only
// when it reads whole; one whose function lacks its unit is refused.
TEST_F(FundCompareDownload, APushedConfigurationCountsOnlyWhenItReadsWhole) {
    const fs::path shipped = dir.path() / "install" / "etc" / "fundCompare" / "FundCompare.xml";
    const fs::path pushed = dir.path() / "user" / "pushed" / "fundCompare" / "FundCompare.xml";
    // Function 102 has no unit attribute, so reading this file fails and the choice falls back to
    // the shipped file without an error reaching the caller.
    WriteAll(pushed, ConfigXml("<Function id=\"102\" name=\"x\" result=\"\"><Command>F</Command><Params/></Function>"));
    EXPECT_EQ(ConfigFilePath(1), shipped);
    WriteAll(pushed, ConfigXml());
    // The same path now holds a complete file and wins over the shipped one. No downloaded copy
    // exists in this test, so it settles nothing about the order between pushed and downloaded
    // files.
    EXPECT_EQ(ConfigFilePath(1), pushed);
}

TEST(FundCompareQuery, TheIndexQueryPostsItsBodyToTheBroker) {
    auto pool = zrMake<RecordingPool>();
    pool->answer = "answer";
    // The command is "x", a tab, then "..matrix2 functions=[F1(a)] zelmcode=[000001.OF]"; the body
    // is those bytes with one zero byte after them.
    const std::string body = IndexQueryBody(IndexQueryCommand("F1(a)", "000001.OF"));
    EXPECT_EQ(PostIndexQuery(pool.get(), body), "answer");
    const TZrDataReq& r = pool->asked.at(0).req;
    EXPECT_TRUE(pool->asked[0].post);
    EXPECT_EQ(r.FServerAlias, "PelmoDATASERVER");
    EXPECT_EQ(r.FAction, "/Pelmo/DataBroker.aspx?groupname=fund");
    EXPECT_FALSE(r.FCompressed);
    EXPECT_EQ(r.FPostStream, body);
    pool->status = rsFailed;
    // The pool still holds "answer" here, yet the failed status has to become an exception and not
    // a returned text.
    EXPECT_THROW(PostIndexQuery(pool.get(), body), Exception);

    // On a worker, the answer arrives through the poster.
    std::mutex lock;
    std::vector<std::function<void()>> posted;
    pool->status = rsSuccess;
    std::string got = "none", error = "none";
    // The outcome comes back in two strings, answer and error, since an exception thrown on the
    // worker could not reach this caller. Both callbacks refer to locals of the test, so it must
    // stay in scope until the step has arrived.
    StartIndexQuery(
        pool, body,
        [&](std::function<void()> AStep) {
            std::lock_guard g(lock);
            posted.push_back(std::move(AStep));
        },
        [&](std::string AAnswer, std::string AError) {
            got = AAnswer;
            error = AError;
        });
    ASSERT_TRUE(testkit::waitFor([&] {
        std::lock_guard g(lock);
        return !posted.empty();
    }));
    EXPECT_EQ(got, "none");  // nothing before the main thread runs the step
    // Running the step by hand plays the main thread. The result callback runs inside it, so got
    // and error are written on the test's own thread and need no lock.
    posted[0]();
    EXPECT_EQ(got, "answer");
    EXPECT_EQ(error, "");
}

// The communication object's settings, as the program registers them.
class SettingsSource : public TZrRefCounted, public core::IHttpSettingsSource {
public:
    core::THttpSettings settings;
    core::THttpSettings GetHttpSettings() override { return settings; }
};

class ProxyConfiguration : public zrfakes::Configuration {
public:
    // Left open to the tests, which change it between clients: a setting made here is expected in
    // the client created next.
    TZrProxySetting proxy;
    TZrProxySetting GetProxySetting() override { return proxy; }
};

using BankContext = zrfakes::BasicContext<fakes::Cache, zrfakes::Session, IZrUser, ProxyConfiguration>;

// AAddress plays two parts: it is the session's server for the bank alias and also the single host
// the policy counts as the program's own. With both equal, the session id may be sent there.
ZrPtr<BankContext> MakeBankContext(const std::string& AAddress) {
    auto context = zrMake<BankContext>();
    context->cache = zrMake<fakes::Cache>();
    context->session = zrMake<zrfakes::Session>("SID-9");
    context->session->servers.push_back(TZrServerItem("PelmoDataServer", AAddress));
    context->configuration = zrMake<ProxyConfiguration>();
    auto source = zrMake<SettingsSource>();
    auto policy = std::make_shared<core::THostPolicy>();
    policy->SetHosts({AAddress});
    source->settings.hostPolicy = policy;
    // The settings source has to be registered under this key for NewBankQueryClient to find it;
    // the client's host policy comes from here.
    context->cache->SetObject("vasko", source);
    return context;
}

// Stands in for the main thread's queue: workers add steps through poster(), and the test runs
// them in runUntil(). The poster keeps a pointer to this object, so the object must outlive the
// query that uses it.
struct Posted {
    std::mutex lock;
    std::vector<std::function<void()>> steps;
    TPostToMain poster() {
        return [this](std::function<void()> AStep) {
            std::lock_guard g(lock);
            steps.push_back(std::move(AStep));
        };
    }
    // Runs what arrived until `done`.
    bool runUntil(const std::function<bool()>& done) {
        return testkit::waitFor([&] {
            std::vector<std::function<void()>> now;
            {
                std::lock_guard g(lock);
                // The steps are swapped out under the lock and run after it is released. A step
                // that posts another one would otherwise wait for a mutex its own thread holds;
                // the new step is run in the next round.
                now.swap(steps);
            }
            for (auto& s : now)
                s();
            return done();
        });
    }
};

// No connection is made here: the address only has to be well formed, and the properties of the
// created client are read directly.
TEST(FundCompareQuery, TheBankQueryClientSendsTheIdsOnlyToOwnHosts) {
    auto context = MakeBankContext("127.0.0.1:1");
    const std::unique_ptr<core::TZrHTTPClientWrapper> client = NewBankQueryClient(context.get());
    ASSERT_TRUE(client->HttpSettings.hostPolicy);
    EXPECT_TRUE(client->HttpSettings.hostPolicy->IsOwnUrl("http://127.0.0.1:1/Pelmo/DataBroker.aspx"));
    EXPECT_FALSE(client->HttpSettings.hostPolicy->IsOwnUrl("http://example.com/x"));
    EXPECT_EQ(client->SessionID, "SID-9");
    EXPECT_EQ(client->UserId, "u1");
    EXPECT_FALSE(client->ProxyEnable);
    EXPECT_EQ(BankQueryUrl(context.get()), "http://127.0.0.1:1/Pelmo/DataBroker.aspx?groupname=fund");
    // The proxy as the economic database's client takes it: its address and
    // credentials only while it is on.
    context->configuration->proxy = {false, false, ptSockV, "proxy", 1080, "u", "p", "D"};
    // A proxy that is configured but switched off leaves host and password blank in the client, so
    // the stored credentials do not travel into an object that has no use for them.
    const std::unique_ptr<core::TZrHTTPClientWrapper> off = NewBankQueryClient(context.get());
    EXPECT_FALSE(off->ProxyEnable);
    EXPECT_EQ(off->ProxyHost, "");
    EXPECT_EQ(off->AuthPassword, "");
    context->configuration->proxy.FEnabled = true;
    const std::unique_ptr<core::TZrHTTPClientWrapper> on = NewBankQueryClient(context.get());
    EXPECT_TRUE(on->ProxyEnable);
    EXPECT_EQ(on->SocksVersion, core::svSocks5);
    EXPECT_EQ(on->ProxyHost, "proxy");
    EXPECT_EQ(on->ProxyPort, 1080);
    EXPECT_EQ(on->AuthDomain, "D");
}

// A local HTTP server that answers every bank query with a report of one row and records the body
// and session header of each request. The tests judge by these records what really went over the
// wire.
class BankServer : public ::testing::Test {
protected:
    void SetUp() override {
        server.on("POST", "/Pelmo/DataBroker.aspx", [this](const testkit::HttpRequest& r) {
            // Requests are handled apart from the test body, so both take this lock before
            // touching bodies and sessions.
            std::lock_guard g(lock);
            bodies.push_back(r.body);
            // A request without the header is recorded as an empty string, which keeps sessions in
            // step with bodies, one entry per request.
            sessions.push_back(r.header("zelm.sessionid"));
            return testkit::HttpAnswer{.body = testkit::pelmo::reportAnswer(testkit::pelmo::encodeTextReport(
                                           {"CODE", "NAME"}, {{"LC000001", platform::text::utf8ToCp936("稳健1号")}})),
                                       .contentType = "application/octet-stream"};
        });
        server.start();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(server.port()); }
    // Runs one query and waits for its end.
    std::unique_ptr<screener::broker::TPelmoResponse> Query(BankContext& AContext, const std::string& ACommand) {
        Posted posted;
        std::unique_ptr<screener::broker::TPelmoResponse> got;
        bool shown = false, cleared = false;
        // The handlers write to locals of this method, so it may not return before the query is
        // over. OnClearQueryLabel is taken as the end; an answer delivered after it would be
        // missed and null returned.
        TBankQueryEvents events;
        events.OnShowQueryLabel = [&] { shown = true; };
        events.OnDataResponsed = [&](std::unique_ptr<screener::broker::TPelmoResponse> r) { got = std::move(r); };
        events.OnClearQueryLabel = [&] { cleared = true; };
        EXPECT_TRUE(
            StartBankQuery(NewBankQueryClient(&AContext), BankQueryUrl(&AContext), ACommand, posted.poster(), events));
        EXPECT_TRUE(posted.runUntil([&] { return cleared; }));
        EXPECT_TRUE(shown);
        return got;
    }
    testkit::HttpServer server;
    std::mutex lock;
    std::vector<std::string> bodies, sessions;
};

TEST_F(BankServer, TheCommandArrivesLengthPrefixedDirectlyAndThroughASocksProxy) {
    auto context = MakeBankContext(Address());
    // No issuer and no keyword, the state entries 1 and 2, and currency entry 0.
    const std::string command = BankProductsCommand({}, {1, 2}, {0}, "");
    std::unique_ptr<screener::broker::TPelmoResponse> r = Query(*context, command);
    ASSERT_TRUE(r && r->Report);
    EXPECT_EQ(r->Report->RecCount(), 1);

    testkit::SocksProxy proxy(testkit::SocksProxy::Version::Socks5);
    proxy.requireCredentials("puser", "ppass");
    // The proxy is switched on after the first query has ended, so the first body in the records
    // came directly and the second through the proxy.
    context->configuration->proxy.FEnabled = true;
    context->configuration->proxy.FProxyType = ptSockV;
    context->configuration->proxy.FProxyServerAddress = "127.0.0.1";
    context->configuration->proxy.FProxyServerPort = proxy.port();
    context->configuration->proxy.FUserName = "puser";
    context->configuration->proxy.FPassword = "ppass";
    r = Query(*context, command);
    ASSERT_TRUE(r && r->Report);
    // A single request at the proxy proves both halves: the first query went around it and the
    // second did not.
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0].user, "puser");
    // The proxy is asked for the HTTP server's port, so the target travels in the SOCKS request
    // and the server itself sees an ordinary post.
    EXPECT_EQ(proxy.requests()[0].port, server.port());

    std::lock_guard g(lock);
    ASSERT_EQ(bodies.size(), 2u);
    // The body starts with the byte length, lowest byte first: a command of 300 bytes would begin
    // with 2C 01 00 00. The length counts code page 936 bytes, not characters.
    EXPECT_EQ(bodies[0], LengthPrefixedBody(command));
    EXPECT_EQ(bodies[1], bodies[0]);
    // The server is the session's own: the session header goes along.
    EXPECT_EQ(sessions[0], "SID-9");

    // Without an address, or with a command of blanks, the query is refused by the return value.
    // The poster drops whatever it gets, since no step is awaited.
    EXPECT_FALSE(StartBankQuery(NewBankQueryClient(context.get()), "", command, [](std::function<void()>) {}, {}));
    EXPECT_FALSE(StartBankQuery(NewBankQueryClient(context.get()), "http://x", " ", [](std::function<void()>) {}, {}));
}

TEST_F(BankServer, AServerThatIsNotTheSessionsGetsNoSession) {
    auto context = MakeBankContext("10.255.255.1:9");
    // The session's address is moved to the running server after the policy was built for another
    // host. This pulls apart the two parts MakeBankContext gives one address.
    context->session->servers[0].FServerAddress = Address();
    // The policy still names only the other host.
    ASSERT_TRUE(Query(*context, BankProductsCommand({}, {}, {}, "")));
    std::lock_guard g(lock);
    // The query is still answered; what is withheld is the session id, because the target is not
    // among the policy's own hosts.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0], "");
}

TEST(FundCompareAddIn, SixCommandsAndOnlyTheRecommendationOutOfSmartInput) {
    CreateFundCompareAddIn();
    TZrQ1120AddIn* addIn = GetFundCompareAddIn();
    ASSERT_TRUE(addIn);
    // A second creation must keep the existing object, so pointers handed out earlier stay valid.
    CreateFundCompareAddIn();
    EXPECT_EQ(GetFundCompareAddIn(), addIn);
    EXPECT_EQ(GetFundCompareAddInIntf()->GetDescription(), "Fund Compare");
    addIn->RegisterCommands();
    struct Row {
        std::uint32_t id;
        const char *name, *right, *alias;
    } rows[] = {
        {2208, "FundCompare", "F_FUNDCOMPARE", "基金比较"}, {2978, "Spc", "F_FUNDCOMPARE", "券商集合理财比较"},
        {2979, "Pfc", "F_FUNDCOMPARE", "阳光私募理财比较"}, {2980, "Tpc", "F_FUNDCOMPARE", "信托产品比理财比较"},
        {2983, "Lcc", "F_FUNDCOMPARE", "理财产品比较"},     {511, "荐股服务", "F_BASE", "荐股服务"}};
    ASSERT_EQ(addIn->Commands().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        TZrCommand* c = addIn->Commands()[i];
        EXPECT_EQ(c->CommandID(), rows[i].id);
        // Names are registered in upper case, and just ASCII letters change: "Spc" becomes "SPC"
        // while the Chinese name stays as it is.
        EXPECT_EQ(c->CommandName(), platform::text::asciiUpper(rows[i].name));
        EXPECT_EQ(c->FunctionID(), rows[i].right);
        EXPECT_EQ(c->CommandAliases(), TStringList{rows[i].alias});
        EXPECT_EQ(c->CommandDesc(), rows[i].alias);
        EXPECT_EQ(c->IsShowInSmartInput(), rows[i].id != 511);
    }
    // Each comparison opens its family; only 2208 passes codes on.
    std::vector<std::pair<int, std::string>> opened;
    // The window is replaced by a recorder that refers to a local vector, so the service has to be
    // cleared again before the test ends.
    Services().ShowFormWebUI = [&](TMoudleType t, const std::string& codes) { opened.emplace_back(t, codes); };
    TZrParamInfo params;
    params.SetParam("ZELMCODES", "000001.OF,000002.OF");
    params.SetParam("TYPE", "1");
    addIn->Commands()[0]->Execute(nullptr);
    addIn->Commands()[0]->Execute(&params);
    // The fifth command gets the same parameters as the first but opens family 5 with no codes:
    // ZELMCODES is dropped there.
    addIn->Commands()[4]->Execute(&params);
    EXPECT_EQ(opened, (std::vector<std::pair<int, std::string>>{{1, ""}, {1, "000001.OF,000002.OF"}, {5, ""}}));
    Services().ShowFormWebUI = nullptr;

    int freed = 0;
    Services().FreeManager = [&] { ++freed; };
    // As the add-in manager does at exit: the commands go, then the add-in.
    addIn->UnRegisterCommands();
    FinalizeFundCompareAddIn();
    // One call in total over both steps; the manager must not be freed a second time.
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(GetFundCompareAddIn());
    Services().FreeManager = nullptr;
}

class PagrContext : public zrfakes::BasicContext<fakes::Cache, zrfakes::Session, zrfakes::User> {};

TEST(FundCompareAddIn, TheRecommendationPageUsesTheRoleAndTheWorkArea) {
    auto context = zrMake<PagrContext>();
    context->cache = zrMake<fakes::Cache>();
    context->session = zrMake<zrfakes::Session>();
    context->session->servers.push_back(TZrServerItem("FENDRALWEB", "127.0.0.1:7001"));
    context->user = zrMake<zrfakes::User>("S");
    auto pagr = zrMake<zrfakes::Pagr>();
    context->pagr = pagr;
    CreateFundCompareAddIn();
    // The context has to be set before the command runs, since the server address, the user's role
    // and the page host are all reached through it.
    GetFundCompareAddIn()->SetContext(context.get());
    GetFundCompareAddIn()->RegisterCommands();
    // With a work area of 1600 by 1000 the page keeps the full width, starts 65 from the top and
    // is 910 high. It ends at 975 and so leaves 25 at the bottom.
    Services().WorkArea = [] { return core::TZrPagrPageBounds{0, 0, 1600, 1000}; };
    GetFundCompareAddIn()->Commands().back()->Execute(nullptr);
    ASSERT_EQ(pagr->pages.size(), 1u);
    const zrfakes::PagrPage& page = *pagr->pages[0];
    // The alias in the page's address has been replaced by the session's server of that name, and
    // the role code "S" of the user went into UserType.
    EXPECT_EQ(page.navigated, (std::vector<std::string>{"http://127.0.0.1:7001/BrokerPlatformWeb/RecommendStock/"
                                                        "RecommendMain.aspx?UserType=S&Page=record"}));
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 65);
    EXPECT_EQ(page.width, 1600);
    EXPECT_EQ(page.height, 910);
    EXPECT_FALSE(page.addressBar);
    EXPECT_TRUE(page.shown);

    // The product-line user's role code comes first.
    class LineUser : public zrfakes::PlovanUser {
    public:
        std::string GetRoleCode() override { return "S7"; }
    };
    // The context's user still has the role "S"; the object cached under this key takes
    // precedence, so "S7" is returned.
    context->cache->SetObject("IPLOVANUSER", zrMake<LineUser>());
    EXPECT_EQ(GetUserRoleCode(context.get()), "S7");
    // No server of that alias: the page's host is empty.
    context->session->servers.clear();
    // Without a matching server the address is not left with the alias as its host: the host
    // becomes empty and path and query stay, which gives the three slashes.
    EXPECT_EQ(RecommendPageUrl(context.get()),
              "http:///BrokerPlatformWeb/RecommendStock/RecommendMain.aspx?UserType=S7&Page=record");
    Services().WorkArea = nullptr;
    // Commands are removed before the add-in that registered them is destroyed, and the add-in
    // must be gone at the end because it is shared by the whole test program.
    GetFundCompareAddIn()->UnRegisterCommands();
    FinalizeFundCompareAddIn();
}

}  // namespace
}  // namespace fundcompare
