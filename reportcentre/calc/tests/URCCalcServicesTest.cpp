/*
 * Checks the calculators' service functions against a faked communication pool and a temporary
 * folder. The pool notes each request and answers with the body and status the test has set, which
 * shows how addresses and options are passed on and how failures come back. The remaining cases
 * cover saving the warrant file, sector membership, reading XML and the day's log.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/contracts/tests/ContractFakes.h"
#include "core/sector/tests/SectorFakes.h"
#include "outside/cache/ZrCache.h"
#include "platform/text/Text.h"
#include "reportcentre/calc/URCCalcServices.h"
#include "testkit/TempDir.h"

namespace reportcentre::calc::tests {
namespace {

// A pool that answers every request with a fixed body and notes the request.
class AnsweringPool : public zrfakes::CommPool {
public:
    std::vector<TZrDataReq> asked;
    std::string body;
    // Read at each request, like the body, so a test can change the answer between two calls.
    TZrResponseStatus status = rsSuccess;

protected:
    // Status and body go back through the reference parameters; the flag and the progress event
    // are ignored.
    void Fetch(bool, const TZrDataReq& r, TZrResponseStatus& s, std::string& d,
               const TZrDownloadProgressEvent&) override {
        asked.push_back(r);
        s = status;
        d = body;
    }
};

class PoolContext : public zrfakes::BasicContext<IZrCache> {
public:
    ZrPtr<AnsweringPool> pool;
    // Gives a null pointer until a test sets the pool, which is how the case without a pool
    // arises.
    ZrPtr<IZrCommPool> GetCommPool() override { return ZrPtr<IZrCommPool>(pool.get()); }
};

TEST(URCCalcServices, PostsThroughThePoolAndWrapsItsFailures) {
    auto context = zrMake<PoolContext>();
    // EXPECT_THROW checks the type alone, so the inner handler compares the text first and then
    // throws again for the outer check.
    EXPECT_THROW(
        {
            try {
                PostURCData(context.get(), "http://h/x", "R", "pelmodataserver", "body");
            } catch (const Exception& e) {
                // The cause follows the prefix directly, with no separator.
                EXPECT_STREQ(e.what(), "Error Messageno communication pool");
                throw;
            }
        },
        Exception);
    context->pool = zrMake<AnsweringPool>();
    context->pool->body = "answer";
    EXPECT_EQ(PostURCData(context.get(), "http://host/Pelmo/DataBroker.aspx?groupname=stock", "Bank", "pelmodataserver",
                          "cmd"),
              "answer");
    ASSERT_EQ(context->pool->asked.size(), 1u);
    const TZrDataReq& r = context->pool->asked[0];
    // Scheme and host are dropped and the rest goes in capitals; the server is named by its alias.
    EXPECT_EQ(r.FAction, "/PELMO/DATABROKER.ASPX?GROUPNAME=STOCK");
    EXPECT_EQ(r.FPostStream, "cmd");
    EXPECT_EQ(r.FReqID, "Bank");
    EXPECT_EQ(r.FServerAlias, "pelmodataserver");
    EXPECT_TRUE(r.FIsPost);
    EXPECT_FALSE(r.FCompressed);
    EXPECT_FALSE(r.FEncrypted);
    // The body is still "answer" here, so it is the status alone that must raise the exception.
    context->pool->status = rsServerError;
    EXPECT_THROW(PostURCData(context.get(), "http://h/x", "R", "a", ""), Exception);
}

TEST(URCCalcServices, TheWarrantFileIsSavedIntoAFolderMadeForIt) {
    testkit::TempDir dir;
    auto context = zrMake<PoolContext>();
    context->pool = zrMake<AnsweringPool>();
    context->pool->body = "<root/>";
    DownloadWarrantFile(context.get(), "SystemWarrantInfo.xml", dir / "data");
    EXPECT_EQ(dir.read("data/WarrantCalculator/SystemWarrantInfo.xml"), "<root/>");
    EXPECT_EQ(context->pool->asked[0].FAction, "/RunImage/data/WarrantCalculator/SystemWarrantInfo.xml");
    EXPECT_EQ(context->pool->asked[0].FServerAlias, "netserver");
    // An empty download must not wipe the file saved before, so the old content is expected again.
    context->pool->body.clear();
    DownloadWarrantFile(context.get(), "SystemWarrantInfo.xml", dir / "data");
    EXPECT_EQ(dir.read("data/WarrantCalculator/SystemWarrantInfo.xml"), "<root/>");
}

TEST(URCCalcServices, SectorsXmlAndTheDayLog) {
    auto context = zrMake<zrfakes::BasicContext<IZrCache>>();
    auto cache = zrMake<cachelib::TZrCache>();
    cache->AddSector(ZrPtr<IZrSector>(zrMake<fakes::Sector>("银行", TStringList{"600000.SH"}).get()));
    context->cache = ZrPtr<IZrCache>(cache.get());
    EXPECT_TRUE(SectorContainsCode(context.get(), "银行", "600000.SH"));
    EXPECT_FALSE(SectorContainsCode(context.get(), "银行", "600036.SH"));
    // An unknown sector answers false and does not throw.
    EXPECT_FALSE(SectorContainsCode(context.get(), "没有", "600000.SH"));

    testkit::TempDir dir;
    pugi::xml_document doc;
    EXPECT_FALSE(LoadXMLFile(doc, dir / "missing.xml"));
    // The unclosed b element makes the file malformed, which counts as not loaded just like a
    // missing file.
    EXPECT_FALSE(LoadXMLFile(doc, dir.write("bad.xml", "<a><b></a>")));
    EXPECT_TRUE(LoadXMLFile(doc, dir.write("good.xml", "<a/>")));

    auto log = TZrBaseLogger::Make<TZrBankFinancingLogger>(dir / "log");
    log->AddLog("产品列表已载入");
    bool found = false;
    // The test does not depend on the log file's name: it searches every file of the folder,
    // turning cp936 into UTF-8 before looking for the text.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "log"))
        found =
            found || platform::text::cp936ToUtf8(dir.read(std::filesystem::relative(entry.path(), dir.path()).string()))
                             .find("BankFinancing 产品列表已载入") != std::string::npos;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace reportcentre::calc::tests
