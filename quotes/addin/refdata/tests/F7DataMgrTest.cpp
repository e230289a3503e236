/*
 * Runs the F7 data manager against a local HTTP server, from the sending of a request to the rows
 * and sectors its answer leaves behind. A test sets an answer, fires a request and drains the host
 * loop until the posted end of the download has been handled; only then does it look at the
 * database, the sector tree and the log. Fakes stand for the user, the session and the host's
 * sectors, while the cache, the address table and the downloads are real. Answers and recorded
 * addresses are shared with the server's handlers and are touched under a lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <pugixml.hpp>

#include "core/contracts/ZrExceptions.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/http/UHttpCommIntf.h"
#include "core/url/UrlMgr.h"
#include "outside/Sqorra/Sqorra.h"
#include "outside/cache/ZrCache.h"
#include "quotedata/uZrHQStockTypeMapImpl.h"
#include "quotes/addin/refdata/F7DataMgr.h"
#include "testkit/HttpServer.h"
#include "testkit/NumberTexts.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"
#include "testkit/WaitFor.h"
#include "testkit/standin/F7Service.h"

using namespace quotes::addin::refdata;
using namespace std::chrono_literals;

namespace {

// The user the manager finds in the cache under "IPlovanUser"; its login type "5" comes back as
// ut=5 in the addresses the tests expect.
class FakeUser : public TZrRefCounted, public IPlovanUser {
public:
    std::string GetUserID() override { return "u1"; }
    std::string GetLoginUserType() override { return "5"; }
    std::string GetApplicationTitle() override { return {}; }
    std::string GetServerid() override { return {}; }
    void SetPassword(const std::string&) override {}
    std::string GetLocalVersion() override { return {}; }
    std::string GetOemSessionid() override { return Oem; }
    std::string GetRoleCode() override { return {}; }
    // Left empty here, and the expected addresses then carry the session's SID1.
    std::string Oem;
};

// A session that knows one server alias, "f7Server", and gives an empty address for others.
class FakeSession : public TZrRefCounted, public IZrSession {
public:
    std::string GetSessionID() override { return "SID1"; }
    TDateTime GetLastUpdateTime() override { return 0; }
    TKey128 GetKey() override { return {}; }
    std::string GetLoginServer() override { return {}; }
    std::int32_t GetServerCount() override { return 0; }
    const TZrServerItem* GetServer(std::int32_t) override { return nullptr; }
    const TZrServerItem* GetServerByAlias(const std::string&) override { return nullptr; }
    std::string GetQualifiedServerByAlias(const std::string& AAlias) override {
        // Lets a test make the server look-up itself fail, as against an empty address.
        if (Throws)
            throw std::runtime_error("no server list");
        return AAlias == "f7Server" ? F7Server : std::string();
    }
    TZrAgentInfo GetAgentInfo() override { return {}; }
    void SetPublisher(IZrPublisher*) override {}
    std::string GetMinVersion() override { return {}; }
    std::string F7Server;
    bool Throws = false;
};

// A plain sector tree of the host's (the system sectors, the user's sectors).
class FakeSector : public TZrRefCounted, public IZrSector {
public:
    explicit FakeSector(std::string AName) : Name(std::move(AName)) {}
    std::string GetSectorName() override { return Name; }
    std::string GetSectorID() override { return Name; }
    std::int32_t GetSectorType() override { return Type; }
    std::int32_t GetLevel() override { return 0; }
    ZrPtr<IZrSector> GetParent() override { return nullptr; }
    bool GetIsReadOnly() override { return false; }
    std::int32_t GetSubSectorTotal() override { return static_cast<std::int32_t>(Subs.size()); }
    std::int32_t GetSubSectorTotalCount() override { return GetSubSectorTotal(); }
    // An index out of range throws from at() and so fails the test at once.
    ZrPtr<IZrSector> GetSubSector(std::int32_t i) override { return Subs.at(static_cast<std::size_t>(i)); }
    ZrPtr<IZrSector> GetSubSectorByName(const std::string& AName) override {
        // Looks at direct children only; of two with the same name the first added is found.
        for (auto& s : Subs)
            if (s->Name == AName)
                return s;
        return nullptr;
    }
    std::int32_t GetElementTotal() override { return static_cast<std::int32_t>(Elements.size()); }
    std::int32_t GetElementCount() override { return GetElementTotal(); }
    std::string GetElement(std::int32_t i) override { return Elements.at(static_cast<std::size_t>(i)); }
    TStringList GetElements() override { return Elements; }
    TStringList GetElementAll() override { return Elements; }
    // The flag is ignored, so sub-sectors are not searched.
    bool Contains(const std::string& c, bool) override {
        return std::find(Elements.begin(), Elements.end(), c) != Elements.end();
    }
    bool AddElements(const TStringList& c) override {
        // Appends without looking for duplicates, so a code added twice shows up twice in a
        // comparison of the elements.
        Elements.insert(Elements.end(), c.begin(), c.end());
        return true;
    }
    bool RemoveElements(const TStringList& c) override {
        std::erase_if(Elements, [&](const std::string& e) { return std::find(c.begin(), c.end(), e) != c.end(); });
        return true;
    }
    bool RemoveElement(const std::string& c) override { return RemoveElements({c}); }
    bool AddSubSector(const std::string& AName, ZrPtr<IZrSector>& ASector) override {
        return AddSubSector(AName, 0, ASector);
    }
    // Keeps one reference in Subs and hands another to the caller, so the test can go on filling
    // the sector it has just made.
    bool AddSubSector(const std::string& AName, std::int32_t AType, ZrPtr<IZrSector>& ASector) override {
        ZrPtr<FakeSector> s(new FakeSector(AName));
        s->Type = AType;
        Subs.push_back(s);
        ASector = s;
        return true;
    }
    bool RemoveAllSubSectors() override {
        Subs.clear();
        return true;
    }
    std::string Name;
    std::int32_t Type = 0;
    std::vector<ZrPtr<FakeSector>> Subs;
    TStringList Elements;
};

// The host's main loop: downloads post their ends here, the test runs them.
struct HostLoop {
    // Guards the queue, since ends may be posted from a thread other than the one that drains.
    std::mutex lock;
    std::vector<std::pair<void (*)(void*), void*>> queue;
    // A static function with a context pointer, because the manager takes a plain function for
    // HostPost; the context is the loop itself.
    static void post(void* context, void (*run)(void*), void* arg) {
        auto* self = static_cast<HostLoop*>(context);
        std::lock_guard<std::mutex> g(self->lock);
        self->queue.emplace_back(run, arg);
    }
    void drain() {
        // The entries are swapped out under the lock and run without it, so a callback that posts
        // again does not block on the lock; what it posts waits for the next drain.
        std::vector<std::pair<void (*)(void*), void*>> now;
        {
            std::lock_guard<std::mutex> g(lock);
            now.swap(queue);
        }
        for (auto [run, arg] : now)
            run(arg);
    }
};

// Sector type 7 selects the map F7_7 and type 8 the map F7_8. In a map, mapname is the element
// read from the answer and name the column it fills: <price> goes to PRICE. The localtype "x" is
// no number on purpose.
constexpr const char* kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<F7>
  <!-- the sector table; id and type come before the names made of them -->
  <item sectormap="F7_SECTOR" localtype="0">
    <f name="SECTORNAME" mapname="SectorName"/>
    <f name="SECTORID" mapname="SectorID"/>
    <f name="SECTORTYPE" mapname="SectorType"/>
    <f name="SECTORTABLE" mapname="SectorTable"/>
    <f name="SECTORMAP" mapname="SectorMap"/>
  </item>
  <item sectormap="F7_7" localtype="12"><f name="ZELMCODE" mapname="code"/><f name="PRICE" mapname="price"/></item>
  <item sectormap="F7_8" localtype="x"><f name="ZELMCODE" mapname="code"/><f name="NOTE" mapname="note"/></item>
</F7>)";

// The parameters appear in the query in the order given here, which the tests compare as a whole:
// /f7/list?ut=5&sid=SID1.
constexpr const char* kUrls = R"(<?xml version="1.0" encoding="UTF-8"?>
<Root>
  <UrlItem name="F7_SECTORLIST"><url>/f7/list</url><PARAMS><p name="ut"/><p name="sid"/></PARAMS></UrlItem>
  <UrlItem name="F7_STOCKLIST"><url>/f7/stock</url>
    <PARAMS><p name="ut"/><p name="id"/><p name="type"/><p name="sid"/></PARAMS></UrlItem>
</Root>)";

// Packs three bytes into 24 bits and writes them as four letters of six bits, with "=" for bytes
// that are not there. The four bytes of "<a/>" give "PGEv" for the first three and "Pg==" for the
// last.
std::string Base64(std::string_view bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Through unsigned char, since the bytes of Chinese names are above 127 and a signed char
        // would spread its sign over the higher bits.
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

// The texts go in unescaped, so a name with markup in it would change the XML. The tag is a
// parameter because the tests also send the item under another letter case.
std::string Item(const std::string& name, const std::string& id, const std::string& type,
                 const std::string& tag = "SectorItem") {
    return "<" + tag + "><SectorName>" + name + "</SectorName><SectorID>" + id + "</SectorID><SectorType>" + type +
           "</SectorType></" + tag + ">";
}

class F7Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The answer is read when the request arrives, so a test can change it between two
        // requests without registering the path again.
        server.on("GET", "/f7/list", [this](const testkit::HttpRequest& q) {
            std::lock_guard<std::mutex> g(answersLock);
            targets.push_back(q.target);
            return testkit::httpAnswer(200, listAnswer);
        });
        server.on("GET", "/f7/stock", [this](const testkit::HttpRequest& q) {
            std::lock_guard<std::mutex> g(answersLock);
            targets.push_back(q.target);
            return testkit::httpAnswer(stockStatus, stockAnswer);
        });
        server.start();
        // The port is known only once the server has started. The path "/anything" must not reach
        // the requests: the tests expect the bare host and port from it.
        session->F7Server = "http://127.0.0.1:" + std::to_string(server.port()) + "/anything";
        // Has to be in place before the manager is created; without the user it starts without a
        // database.
        cache->SetObject("IPlovanUser", ZrPtr<IZrUnknown>(user.get()));
        // Puts 600000.SH to 600024.SH into the cache as A shares, 24 in all with the gap.
        for (int i = 0; i < 25; ++i)
            if (i != 3)  // 600003.SH is unknown to the cache
                AddSecurity("6000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".SH");
        urls = std::make_unique<core::TURLMgr>(dir.write("etc/HQ/UrlFactory.xml", kUrls));
    }
    void TearDown() override {
        // The manager goes first, while the cache, the address table and the downloads it was
        // given are still there.
        mgr = nullptr;
        cache->Clear();
        comm->CleanUp();
    }
    void AddSecurity(const std::string& code) {
        ZrPtr<quotedata::TZrSecurityFake> s(new quotedata::TZrSecurityFake);
        s->SetZelmCode(code);
        s->SetStockType("A");
        cache->AddSecurity(s);
    }
    // Everything the manager needs, as a value: a test may change single fields before it calls
    // Create. The address table is passed as a bare pointer, so it must outlive the manager.
    TF7Services Services() {
        TF7Services s;
        s.Cache = cache.get();
        s.Session = ZrPtr<IZrSession>(session.get());
        s.Urls = urls.get();
        s.Comm = ZrPtr<core::IComm>(comm.get());
        s.ConfigFile = dir.write("etc/HQ/F7SectorConfig.xml", kConfig);
        // The list has no lock; FetchList reads its size on the test's thread and counts on the
        // lines being written there too.
        s.Log = [this](const std::string& line) { logged.push_back(line); };
        s.HostPost = &HostLoop::post;
        s.HostContext = &loop;
        return s;
    }
    void Start() {
        mgr = TF7DataMgr::Create(Services());
        ASSERT_TRUE(mgr->HasDataBase());
    }
    // Wraps the items in a well-formed list and encodes it; SetListRaw below sends a body just as
    // it stands.
    void SetList(const std::string& items) {
        std::lock_guard<std::mutex> g(answersLock);
        listAnswer = Base64("<?xml version=\"1.0\" encoding=\"utf-8\"?><SectorList>" + items + "</SectorList>");
    }
    void SetListRaw(std::string body) {
        std::lock_guard<std::mutex> g(answersLock);
        listAnswer = std::move(body);
    }
    // Fires the list request and runs the loop until its answer was handled:
    // every handling ends in a log line after the one of the sending.
    void FetchList(const ZrPtr<quotedata::IF7SectorListRequest>& req) {
        req->FireRequest(1);
        // Taken after the sending was logged. The end of the download is handled only inside
        // drain, so its line cannot already be in this count.
        const std::size_t sent = logged.size();
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.drain();
            return logged.size() > sent;
        }));
    }
    std::vector<std::string> Targets() {
        // Gives a copy made under the lock, so the caller can compare it while the server goes on.
        std::lock_guard<std::mutex> g(answersLock);
        return targets;
    }
    // Each sector below the F7 root as "name/type", in tree order, so one comparison covers names,
    // local types and order.
    std::vector<std::string> SubSectors() {
        std::vector<std::string> names;
        ZrPtr<IZrSector> root = mgr->F7Root();
        for (int i = 0; i < root->GetSubSectorTotal(); ++i)
            names.push_back(root->GetSubSector(i)->GetSectorName() + "/" +
                            std::to_string(root->GetSubSector(i)->GetSectorType()));
        return names;
    }

    testkit::TempDir dir{"f7"};
    testkit::HttpServer server;
    std::mutex answersLock;
    std::string listAnswer, stockAnswer;
    int stockStatus = 200;
    std::vector<std::string> targets;
    HostLoop loop;
    ZrPtr<core::TGlobeCommIntfC> comm = zrMake<core::TGlobeCommIntfC>();
    ZrPtr<cachelib::TZrCache> cache{new cachelib::TZrCache};
    ZrPtr<FakeUser> user = zrMake<FakeUser>();
    ZrPtr<FakeSession> session = zrMake<FakeSession>();
    std::unique_ptr<core::TURLMgr> urls;
    std::vector<std::string> logged;
    ZrPtr<TF7DataMgr> mgr;
};

// Follows one list through to its members. The second item's tag is in another letter case and
// must still be read, and <Other/> must be passed over, which leaves two rows.
TEST_F(F7Test, TheSectorListNamesTablesAndMapsAndMirrorsTheSectors) {
    Start();
    EXPECT_EQ(mgr->Host(), "127.0.0.1");
    EXPECT_EQ(mgr->Port(), server.port());
    SetList(Item("能源", "101", "7") + Item("O'Neil 概念", "102", "8", "SECTORITEM") + "<Other/>");
    auto req = mgr->GetSectorListRequest();
    int updates = 0;
    // A call with false would add 100, so a sum of 1 proves exactly one call, with true.
    req->SetOnUpdateSector([&](bool b) { updates += b ? 1 : 100; });
    FetchList(req);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Targets().at(0), "/f7/list?ut=5&sid=SID1");
    auto rows = mgr->DataBase()->Query("SELECT SECTORTABLE, SECTORMAP FROM F7_SECTOR;");
    ASSERT_EQ(rows->RowCount(), 2);
    // The table name is made of the item's id and the map name of its type: id 101 and type 7 give
    // F7_TABLE101 and F7_7.
    EXPECT_EQ(rows->Value(0, 0) + " " + rows->Value(0, 1), "F7_TABLE101 F7_7");
    EXPECT_EQ(rows->Value(1, 0) + " " + rows->Value(1, 1), "F7_TABLE102 F7_8");
    // Local types: 12 for F7_7, and "x" reads as 0 for F7_8.
    EXPECT_EQ(SubSectors(), (std::vector<std::string>{"能源/12", "O'Neil 概念/0"}));

    // The name with a quote finds its row; the member request carries the
    // sector's id and type, and its answer fills F7_TABLE102.
    auto members = mgr->GetSectorRequest("O'Neil 概念");
    ASSERT_TRUE(members);
    {
        std::lock_guard<std::mutex> g(answersLock);
        stockAnswer = Base64("<List><StockItem><code>600001.SH</code><note>n1</note></StockItem></List>");
    }
    std::vector<std::tuple<bool, std::string, std::uint32_t>> done;
    members->SetOnDataUpdate([&](bool ok, const std::string& e, std::uint32_t d) { done.emplace_back(ok, e, d); });
    // The number given to FireRequest comes back as the third argument of the update event.
    members->FireRequest(77);
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.drain();
        return !done.empty();
    }));
    EXPECT_EQ(done[0], std::make_tuple(true, std::string(), 77u));
    EXPECT_EQ(Targets().at(1), "/f7/stock?ut=5&id=102&type=8&sid=SID1");
    auto item = mgr->GetSectorItem("O'Neil 概念");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetElementByZelmCode("600001.SH", "NOTE"), "n1");
    EXPECT_EQ(mgr->F7Root()->GetSubSectorByName("O'Neil 概念")->GetElements(), TStringList{"600001.SH"});
    // Neither the beginning of a name nor a text with SQL in it finds a row: the whole name is
    // compared as a value.
    EXPECT_FALSE(mgr->GetSectorItem("O'Neil"));
    EXPECT_FALSE(mgr->GetSectorItem("x' OR '1'='1"));
}

// Only decimal ids and types may name a table or a map: other items are
// skipped and logged, the rest of the answer is stored.
TEST_F(F7Test, IdsAndTypesThatAreNoDecimalNumbersSkipTheirItem) {
    Start();
    // One good item and three bad ones: an id with other characters in it, a type with a trailing
    // blank and an empty id.
    SetList(Item("好", "101", "7") + Item("坏一", "1); DROP TABLE F7_SECTOR; --", "7") + Item("坏二", "103", "7 ") +
            Item("坏三", "", "7"));
    auto req = mgr->GetSectorListRequest();
    FetchList(req);
    EXPECT_EQ(SubSectors(), (std::vector<std::string>{"好/12"}));
    int skipped = 0;
    for (const std::string& l : logged)
        skipped += l.find("SectorItem skipped") != std::string::npos;
    EXPECT_EQ(skipped, 3);
    EXPECT_TRUE(mgr->GetSectorRequest("好"));
    EXPECT_FALSE(mgr->GetSectorItem("坏一"));
}

// One request is fired again for each of the answers and keeps its handler, so updates counts the
// lists that brought sectors: the first and the last.
TEST_F(F7Test, BadOrEmptyListAnswers) {
    Start();
    SetList(Item("能源", "101", "7"));
    auto req = mgr->GetSectorListRequest();
    int updates = 0;
    req->SetOnUpdateSector([&](bool) { ++updates; });
    FetchList(req);
    ASSERT_EQ(updates, 1);

    // No Base64, Base64 of no XML, an empty body: logged, nothing changes.
    logged.clear();
    // Three bodies, each with a line for the sending and one for the refusal, make the six lines
    // checked below.
    for (std::string body : {std::string("<SectorList/>"), Base64("not < xml"), Base64("")}) {
        SetListRaw(body);
        FetchList(req);
    }
    EXPECT_EQ(logged.size(), 6u);  // each sent and dropped
    EXPECT_TRUE(mgr->GetSectorItem("能源"));
    EXPECT_EQ(updates, 1);

    // A list without items empties the table but leaves the sectors and the event alone.
    SetList("");
    FetchList(req);
    EXPECT_FALSE(mgr->GetSectorItem("能源"));
    EXPECT_EQ(SubSectors(), (std::vector<std::string>{"能源/12"}));
    EXPECT_EQ(updates, 1);

    // The next list rebuilds the sectors; one still held elsewhere is let go whole.
    ZrPtr<IZrSector> held = mgr->F7Root()->GetSubSector(0);
    SetList(Item("化工", "105", "7"));
    FetchList(req);
    EXPECT_EQ(SubSectors(), (std::vector<std::string>{"化工/12"}));
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(held->GetParent());
    EXPECT_EQ(held->GetLevel(), 0);
}

TEST_F(F7Test, MemberAnswersFillTheTableAndTheSector) {
    Start();
    SetList(Item("能源", "101", "7"));
    // The temporary request lives until FetchList returns, by which time its answer has been
    // handled; one freed sooner would hear nothing.
    FetchList(mgr->GetSectorListRequest());
    auto before = mgr->GetSectorItem("能源");  // the member table does not exist yet
    ASSERT_TRUE(before);
    EXPECT_EQ(before->GetElementCount(), 0);

    auto members = mgr->GetSectorRequest("能源");
    ASSERT_TRUE(members);
    std::string list;
    // Rows 0 to 24 with the price i.5, so row 4 reads "4.5". The tags are in lower case, unlike
    // the StockItem of the first test.
    for (int i = 0; i < 25; ++i) {
        const std::string code = "6000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".SH";
        // Row 5 has no price: it must not take row 4's.
        list += "<stockitem><code>" + code + "</code>" + (i == 5 ? "" : "<price>" + std::to_string(i) + ".5</price>") +
                "</stockitem>";
    }
    {
        std::lock_guard<std::mutex> g(answersLock);
        stockAnswer = Base64("<StockList>" + list + "</StockList>");
    }
    int done = 0;
    members->SetOnDataUpdate([&](bool ok, const std::string&, std::uint32_t) { done += ok ? 1 : 100; });
    members->FireRequest(1);
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.drain();
        return done > 0;
    }));
    EXPECT_EQ(done, 1);

    EXPECT_EQ(before->GetElementCount(), 0);  // a snapshot until prepared again
    before->PrepareData();
    EXPECT_EQ(before->GetElementCount(), 25);
    EXPECT_EQ(before->GetElementByZelmCode("600004.SH", "PRICE"), "4.5");
    EXPECT_EQ(before->GetElementByZelmCode("600005.SH", "PRICE"), "");
    EXPECT_EQ(before->GetElementByZelmCode("600099.SH", "PRICE"), "");
    // 24 is the last of the 25 rows; an index past the end gives an empty text, as does an unknown
    // code above.
    EXPECT_EQ(before->GetElementByIndex(24, "ZELMCODE"), "600024.SH");
    EXPECT_EQ(before->GetElementByIndex(25, "ZELMCODE"), "");
    // The code the cache does not know is stored but not a member.
    EXPECT_EQ(before->GetElementByZelmCode("600003.SH", "ZELMCODE"), "600003.SH");
    TStringList elements = mgr->F7Root()->GetSubSectorByName("能源")->GetElements();
    // 25 rows less 600003.SH, which the cache does not know.
    EXPECT_EQ(elements.size(), 24u);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), "600003.SH"), 0);

    // A failed download and an answer that is no XML report failure and change nothing.
    for (int status : {500, 200}) {
        {
            std::lock_guard<std::mutex> g(answersLock);
            stockStatus = status;
            stockAnswer = Base64("<<<");
        }
        std::vector<std::string> errors;
        // Set anew in each round because it captures that round's list. Only a failure is
        // recorded, so a success would let the wait run out and fail the test.
        members->SetOnDataUpdate([&](bool ok, const std::string& e, std::uint32_t) {
            if (!ok)
                errors.push_back(e);
        });
        members->FireRequest(2);
        ASSERT_TRUE(testkit::waitFor([&] {
            loop.drain();
            return !errors.empty();
        }));
    }
    // Reads the table again, since the old snapshot would show 25 rows whatever had happened to
    // it.
    before->PrepareData();
    EXPECT_EQ(before->GetElementCount(), 25);
}

// The members of an answer go to the F7 sector below the host's system
// sectors, never to a user's watch list that shares the sector's name.
TEST_F(F7Test, MembersNeverReachAUserSectorOfTheSameName) {
    // Two separate trees, both of which come to hold a sector named "能源": the user's with
    // 600001.SH, and the F7 one that the list creates.
    ZrPtr<FakeSector> system(new FakeSector("系统板块")), users(new FakeSector("我的自选股"));
    ZrPtr<IZrSector> mine;
    users->AddSubSector("能源", mine);
    mine->AddElements({"600001.SH"});
    cache->SetUserSectorRoot(ZrPtr<IZrSector>(users.get()));
    TF7Services s = Services();
    s.SystemSectorRoot = ZrPtr<IZrSector>(system.get());
    mgr = TF7DataMgr::Create(s);
    // Creating the manager adds one sector below the system root, and that sector is its F7 root.
    ASSERT_EQ(system->GetSubSectorTotal(), 1);
    EXPECT_EQ(mgr->F7Root().get(), static_cast<IZrSector*>(system->Subs[0].get()));
    SetList(Item("能源", "101", "7"));
    FetchList(mgr->GetSectorListRequest());
    {
        std::lock_guard<std::mutex> g(answersLock);
        // A different code from the one in the user's sector, so a mix-up would show in either of
        // the two comparisons below.
        stockAnswer = Base64("<L><stockitem><code>600002.SH</code></stockitem></L>");
    }
    auto members = mgr->GetSectorRequest("能源");
    ASSERT_TRUE(members);
    bool done = false;
    members->SetOnDataUpdate([&](bool ok, const std::string&, std::uint32_t) { done = ok; });
    members->FireRequest(1);
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.drain();
        return done;
    }));
    EXPECT_EQ(system->Subs[0]->GetSubSectorByName("能源")->GetElements(), TStringList{"600002.SH"});
    EXPECT_EQ(mine->GetElements(), TStringList{"600001.SH"});
}

// From the application context the manager hangs its sectors below the
// cache's system root, where the cache finds them by ID and by name.
TEST_F(F7Test, TheContextsCacheHoldsTheF7SectorsBelowItsSystemRoot) {
    auto context = zrMake<zrfakes::Context>();
    context->cache = ZrPtr<IZrCache>(cache.get());
    context->session = ZrPtr<IZrSession>(session.get());
    TF7Services s = TF7Services::FromContext(context.get(), urls.get());
    EXPECT_EQ(s.SystemSectorRoot, cache->GetSystemSectorRoot());
    // Takes the downloads, configuration, log and host loop from the fixture; the cache, session
    // and system root stay those of the context, which is what is tested here.
    const TF7Services test = Services();
    s.Comm = test.Comm;
    s.ConfigFile = test.ConfigFile;
    s.Log = test.Log;
    s.HostPost = test.HostPost;
    s.HostContext = test.HostContext;
    mgr = TF7DataMgr::Create(s);
    ASSERT_TRUE(mgr->F7Root());
    // The F7 root carries the ID "F7_SECTOR", the same name as the sector table.
    EXPECT_EQ(cache->GetSectorByID("F7_SECTOR"), mgr->F7Root());
    SetList(Item("能源", "101", "7"));
    FetchList(mgr->GetSectorListRequest());
    ASSERT_TRUE(cache->GetSector("能源"));
    EXPECT_EQ(cache->GetSector("能源")->GetParent(), mgr->F7Root());
}

TEST_F(F7Test, ARequestFreedBeforeItsAnswerHearsNothing) {
    Start();
    SetList(Item("能源", "101", "7"));
    int updates = 0;
    {
        auto req = mgr->GetSectorListRequest();
        req->SetOnUpdateSector([&](bool) { ++updates; });
        req->FireRequest(1);
        // The request has reached the server before it is freed, so there really is an answer on
        // its way.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.drain();
        return comm->RunningCount() == 0;
    }));
    // The last end may be posted after the drain and before the count is read, so the loop is run
    // once more.
    loop.drain();
    EXPECT_EQ(updates, 0);
}

// Inert means no database and null for a sector or its member request, while the list request is
// still handed out, so callers need no check there.
TEST_F(F7Test, WithoutTheUserTheManagerIsInert) {
    cache->SetObject("IPlovanUser", nullptr);
    mgr = TF7DataMgr::Create(Services());
    ASSERT_FALSE(mgr->HasDataBase());
    EXPECT_FALSE(mgr->GetSectorItem("x"));
    EXPECT_FALSE(mgr->GetSectorRequest("x"));
    EXPECT_TRUE(mgr->GetSectorListRequest());
}

TEST_F(F7Test, ASessionThatCannotBeAskedStopsTheStart) {
    cache->SetObject("IPlovanUser", ZrPtr<IZrUnknown>(user.get()));
    session->Throws = true;
    try {
        // The session's runtime_error has to leave Create as an Exception with this message; the
        // manager is not assigned, so TearDown finds none.
        TF7DataMgr::Create(Services());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "找不到F7页面服务器!");
    }
}

// Needs no server or manager, since DecodeF7Answer works on the body alone. An answer passes only
// when it is both proper Base64 and well-formed XML: "plain text" decodes but is no document.
// "PGEvPg" is the encoded "<a/>" without its two padding signs.
TEST(F7AnswerTest, DecodingIsStrict) {
    struct {
        std::string body;
        bool ok;
    } cases[] = {
        {Base64("<a/>"), true},
        {Base64("<a>\xE4\xB8\xAD</a>").insert(4, "\r\n"), true},  // line breaks between groups
        {"PGEvPg", false},                                        // missing padding
        {"PGEv=Pg=", false},                                      // padding inside
        {"PG*vPg==", false},                                      // outside the alphabet
        {"", false},
        {Base64("plain text"), false},
        {Base64("<a><b></a>"), false},
    };
    for (const auto& c : cases) {
        std::string text, error;
        pugi::xml_document doc;
        EXPECT_EQ(DecodeF7Answer(c.body, text, doc, error), c.ok) << c.body << " " << error;
    }
}

}  // namespace

// The shipped configuration and addresses against the stand-in F7 server:
// the sectors come in with the F7 list's type, a sector's members with the
// pick's columns the F7 list reads.
TEST_F(F7Test, TheShippedConfigurationReadsTheStandinsAnswers) {
    // The fixture's cache knows 600000.SH and 600001.SH but not 600036.SH, which is what separates
    // the rows from the members below.
    std::vector<testkit::standin::Security> universe(3);
    universe[0] = {"600000.SH", "浦发银行", "", false, 1000, testkit::standin::Kind::Share};
    universe[1] = {"600036.SH", "招商银行", "", false, 3300, testkit::standin::Kind::Share};  // unknown to the cache
    universe[2] = {"600001.SH", "邯郸钢铁", "", false, 500, testkit::standin::Kind::Share};
    testkit::HttpServer standin;
    // The service asks for its own address through a function, because the port does not exist
    // until the server is started further down.
    const testkit::standin::F7Service f7(
        universe,
        [](const std::string&) {
            return std::vector<testkit::quote::Bar>{{20261218, 0, 1000, 1010, 990, 1000, 1, 1},
                                                    {20261221, 0, 1000, 1010, 990, 1050, 1, 1}};
        },
        [&] { return "http://127.0.0.1:" + std::to_string(standin.port()); });
    std::vector<std::string> asked;
    // The handlers write the list of addresses and the test reads it, so both take this lock.
    std::mutex askedLock;
    for (const char* path : {testkit::standin::kF7SectorListPath, testkit::standin::kF7StockListPath})
        standin.on("GET", path, [&](const testkit::HttpRequest& q) {
            std::lock_guard<std::mutex> g(askedLock);
            asked.push_back(q.target);
            return f7.answer(q);
        });
    standin.start();
    session->F7Server = "http://127.0.0.1:" + std::to_string(standin.port());
    // Replaced before Services() is called, which copies the pointer; afterwards the manager would
    // be left with the old table.
    urls = std::make_unique<core::TURLMgr>(testkit::sourceDir() / "etc/HQ/UrlFactory.xml");
    TF7Services services = Services();
    services.ConfigFile = testkit::sourceDir() / "etc/HQ/F7SectorConfig.xml";
    mgr = TF7DataMgr::Create(services);
    ASSERT_TRUE(mgr->HasDataBase());
    FetchList(mgr->GetSectorListRequest());
    // 80 is the local type; the request below still carries the list's own sectortype=1.
    EXPECT_EQ(SubSectors(),
              (std::vector<std::string>{"本月金股/80", "银行精选/80", "消费龙头/80", "新能源车/80", "科技成长/80"}));

    auto members = mgr->GetSectorRequest("银行精选");
    ASSERT_TRUE(members);
    bool done = false;
    members->SetOnDataUpdate([&](bool ok, const std::string&, std::uint32_t) { done = ok; });
    members->FireRequest(80);
    ASSERT_TRUE(testkit::waitFor([&] {
        loop.drain();
        return done;
    }));
    {
        std::lock_guard<std::mutex> g(askedLock);
        // The whole list is compared, so an extra request or another order of parameters fails
        // too.
        EXPECT_EQ(asked,
                  (std::vector<std::string>{"/F7/SectorList.aspx?usertype=5&sessionid=SID1",
                                            "/F7/StockList.aspx?usertype=5&sectorid=102&sectortype=1&sessionid=SID1"}));
    }
    // Two rows are stored but one member is listed, because the cache has no 600036.SH.
    EXPECT_EQ(mgr->F7Root()->GetSubSectorByName("银行精选")->GetElements(), TStringList{"600000.SH"});
    auto item = mgr->GetSectorItem("银行精选");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetElementCount(), 2);
    EXPECT_EQ(item->GetElementByZelmCode("600000.SH", "RECOMMENDDATE"), "2026-12-18");
    EXPECT_FALSE(item->GetElementByZelmCode("600000.SH", "RECOMMENDMAN").empty());
    const double target = testkit::stodC(item->GetElementByZelmCode("600000.SH", "TARGETPRICE"));
    // The second bar's 1050 stands for 10.5, so the target must lie between 11.55 and 14.7.
    EXPECT_TRUE(target > 10.5 * 1.1 && target < 10.5 * 1.4) << target;
    // The links are built on the address the service was given, so they lead back to the same
    // local server.
    EXPECT_EQ(item->GetElementByZelmCode("600000.SH", "TARGETPRICEURL"),
              session->F7Server + "/F7/TargetPrice.aspx?code=600000.SH");
    EXPECT_EQ(item->GetElementByZelmCode("600000.SH", "CUSTOMLIST"),
              session->F7Server + "/F7/Holders.aspx?code=600000.SH");
}
