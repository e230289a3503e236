// The reader against a loopback news server: SOAP envelopes, the catalogue
// tree and the titles handler as literal answers.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "core/contracts/ZrExceptions.h"
#include "core/format/ZrFormat.h"
#include "core/soap/ZrHTTPRIO.h"
#include "news/tests/NewsKit.h"
#include "news/uZrInfoReader.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"

namespace news {
namespace {

// A flat list in which ParentID alone carries the nesting: 10 and 1020000 name parent 0 and become
// top columns, and 11 names 10 and hangs below it. Column 1020000 gets its children from a second
// SOAP answer, not from this list.
constexpr const char* kColumns =
    "<GetColumnByIDExResult>"
    "<Column><ID>10</ID><Name>公告</Name><ParentID>0</ParentID><Index>0</Index></Column>"
    "<Column><ID>11</ID><Name>年报</Name><ParentID>10</ParentID><Index>1</Index></Column>"
    "<Column><ID>1020000</ID><Name>焦点</Name><ParentID>0</ParentID><Index>2</Index></Column>"
    "</GetColumnByIDExResult>";

// Sections are picked by position, so all eight must stay in this order even where they have no
// name: p1 is position 1 and p6 is position 6. Child 601 leaves out its mark on purpose, so that a
// test can see the default.
constexpr const char* kInfoReaderCatalogue =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Root><NewsTreeCatalogSection>"
    "<s id=\"p0\" name=\"财经\"><c id=\"101\" name=\"宏观\" mark=\"2\"/></s>"
    "<s id=\"p1\" name=\"宏观经济\"/><s id=\"p2\" name=\"行业\"/><s id=\"p3\"/><s id=\"p4\"/>"
    "<s id=\"p5\"/><s id=\"p6\" name=\"全球财经\"><c id=\"601\" name=\"要闻\"/></s><s id=\"p7\"/>"
    "</NewsTreeCatalogSection></Root>";

struct InfoReaderTest : test::NewsFixture {
    std::vector<std::string> messages;
    std::unique_ptr<TZrInfoReader> reader;
    // Every test starts with a readable, gzip-packed catalogue; tests of bad input put another
    // answer on the same path afterwards.
    void SetUp() override {
        NewsFixture::SetUp();
        server.on("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx", [](const testkit::HttpRequest&) {
            return testkit::HttpAnswer{.body = testkit::gzipBytes(kInfoReaderCatalogue), .contentType = "text/xml"};
        });
    }
    // Builds the reader on first use, so a test can still change the user's role or the server's
    // answers beforehand. Later calls return the same object, which is what lets a test see
    // whether a column tree is kept between calls.
    TZrInfoReader& Reader() {
        if (!reader) {
            TZrInfoReaderSettings settings;
            settings.ContentFolder = dir / "content";
            // Keeps the first string of each message and drops the second. The callback points
            // into this fixture, so the reader must not outlive it.
            settings.Message = [this](const std::string& t, const std::string&) { messages.push_back(t); };
            reader = std::make_unique<TZrInfoReader>(context.get(), settings);
        }
        return *reader;
    }
    // The reader was given a raw pointer to the context, so it goes before the base fixture is
    // torn down.
    void TearDown() override {
        reader.reset();
        NewsFixture::TearDown();
    }
};

TEST_F(InfoReaderTest, SoapColumnTreesAreAskedOnceAndHoldTodaysTopics) {
    soap["GetColumnByIDEx"] = kColumns;
    soap["GetFocusTopicEx"] =
        "<GetFocusTopicExResult><FocusTopic><TopicName>降准</TopicName><TopicID>T1</TopicID></FocusTopic>"
        "</GetFocusTopicExResult>";
    TZrInfoColumnItem* root = Reader().GetRootColumn(2);
    ASSERT_TRUE(root);
    // Comparing the pointers shows that the very same tree is returned, not an equal one built
    // again.
    EXPECT_EQ(Reader().GetRootColumn(2), root);
    ASSERT_EQ(root->SubColumnCount(), 2);
    EXPECT_EQ(root->SubColumn(0)->ColumnName, "公告");
    ASSERT_EQ(root->SubColumn(0)->SubColumnCount(), 1);
    EXPECT_EQ(root->SubColumn(0)->SubColumn(0)->ColumnID, "11");
    TZrInfoColumnItem* focus = root->SubColumn(1);
    EXPECT_EQ(focus->ColumnID, "1020000");
    ASSERT_EQ(focus->SubColumnCount(), 1);
    EXPECT_EQ(focus->SubColumn(0)->ColumnName, "降准");
    // Two operations in all, although type 2 was requested twice: the columns first, then the
    // topics for column 1020000.
    EXPECT_EQ(Operations(), (std::vector<std::string>{"GetColumnByIDEx", "GetFocusTopicEx"}));
    const testkit::HttpRequest topics = server.requests().back();
    // The expected date comes from the server's clock, so a local clock that is off does not
    // matter.
    const std::string today = core::format::FormatDateTime("yyyymmdd", ServerNow());
    EXPECT_NE(topics.body.find("<ADateTime>" + today + "</ADateTime>"), std::string::npos) << topics.body;
    EXPECT_NE(topics.body.find("<UserType>*</UserType>"), std::string::npos);

    // No columns for type 5: nil, and not asked again.
    soap["GetColumnByIDEx"] = "<GetColumnByIDExResult/>";
    // A null result is remembered too: the operation count goes from 2 to 3 over these two calls,
    // not to 4.
    EXPECT_EQ(Reader().GetRootColumn(5), nullptr);
    EXPECT_EQ(Reader().GetRootColumn(5), nullptr);
    EXPECT_EQ(Operations().size(), 3u);
}

TEST_F(InfoReaderTest, AGlobalUserTakesItsNewsFromCataloguePositionSix) {
    // Set before the first Reader() call, so the reader meets this role from the start.
    context->user->role = "s7";
    TZrInfoColumnItem* news = Reader().GetRootColumn(1);
    ASSERT_TRUE(news) << server.requestCount() << " " << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(news->ColumnID, "p6");
    // Index is the zero-based position among the sections; p0 is 0, so p6 is 6.
    EXPECT_EQ(news->Index, 6);
    ASSERT_EQ(news->SubColumnCount(), 1);
    EXPECT_EQ(news->SubColumn(0)->ColumnName, "要闻");
    // Element 601 has no mark attribute, and a missing mark reads as 1.
    EXPECT_EQ(news->SubColumn(0)->Mark, 1);
    EXPECT_EQ(Reader().GetRootColumn(3)->ColumnID, "p1");
    EXPECT_EQ(Reader().UserType().UserType, "Tarsk");
    soap["GetColumnByIDEx"] = "<GetColumnByIDExResult/>";
    // Type 2 still goes over SOAP for this user. The empty answer gives null, but the request it
    // caused shows which user type was sent.
    EXPECT_EQ(Reader().GetRootColumn(2), nullptr);
    EXPECT_NE(server.requests().back().body.find("<UserType>Tarsk</UserType>"), std::string::npos);
    EXPECT_EQ(server.requests().front().target, "/NewsWebHandler/LudexNewsTreeHandler.aspx?clientCode=1");
}

// Counts the item itself plus everything below it, so a lone root gives 1. It has no guard against
// cycles and returns only if the reader built a real tree.
int CountColumns(const TZrInfoColumnItem& AItem) {
    int n = 1;
    for (int i = 0; i < AItem.SubColumnCount(); ++i)
        n += CountColumns(*AItem.SubColumn(i));
    return n;
}

TEST_F(InfoReaderTest, ColumnTreesTheServerNestsInLoopsOrPastTheDepthSettingStayBounded) {
    // A column that names itself as its parent, listed three times: each
    // column is placed once, so the tree never holds more than the list.
    soap["GetColumnByIDEx"] =
        "<GetColumnByIDExResult>"
        "<Column><ID>5</ID><Name>a</Name><ParentID>0</ParentID><Index>0</Index></Column>"
        "<Column><ID>5</ID><Name>b</Name><ParentID>5</ParentID><Index>1</Index></Column>"
        "<Column><ID>5</ID><Name>c</Name><ParentID>5</ParentID><Index>2</Index></Column>"
        "<Column><ID>5</ID><Name>d</Name><ParentID>5</ParentID><Index>3</Index></Column>"
        "</GetColumnByIDExResult>";
    TZrInfoColumnItem* root = Reader().GetRootColumn(2);
    ASSERT_TRUE(root);
    // One for the root plus at most the four listed columns. The bound is an upper limit, so the
    // reader may also leave some of them out.
    EXPECT_LE(CountColumns(*root), 1 + 4);
    // A catalogue nested far past the program's depth is refused whole.
    std::string deep = "<?xml version=\"1.0\"?><Root><NewsTreeCatalogSection><s id=\"p0\">";
    // Opening and closing tags match in number, so the document is well formed and its depth is
    // the only ground for refusing it.
    for (int i = 0; i < 100000; ++i)
        deep += "<c id=\"x\">";
    for (int i = 0; i < 100000; ++i)
        deep += "</c>";
    deep += "</s></NewsTreeCatalogSection></Root>";
    server.answer("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx",
                  testkit::HttpAnswer{.body = testkit::gzipBytes(deep), .contentType = "text/xml"});
    // Type 1 has not been requested before in this test, so no tree kept from the good catalogue
    // can answer here.
    EXPECT_EQ(Reader().GetRootColumn(1), nullptr);
}

TEST_F(InfoReaderTest, AnUnreadableCatalogueTellsTheUser) {
    // The gzip layer is intact and only the XML inside breaks off, so the failure comes from
    // parsing, not from unpacking.
    server.answer("GET", "/NewsWebHandler/LudexNewsTreeHandler.aspx",
                  testkit::HttpAnswer{.body = testkit::gzipBytes("<Root><broken")});
    EXPECT_EQ(Reader().GetRootColumn(1), nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"取新闻目录树出错！"});
}

TEST_F(InfoReaderTest, ListsPickTheirOperation) {
    // The two totals stand beside the result element, not inside it, and the reader has to pick
    // them up there.
    soap["AdvanceSearchTitle2Ex"] =
        "<AdvanceSearchTitle2ExResult><Title><ID>1</ID><Caption>甲</Caption><Important>true</Important>"
        "<DateTime>2024-03-15T09:30:00</DateTime></Title></AdvanceSearchTitle2ExResult>"
        "<totalNum>41</totalNum><totalPage>3</totalPage>";
    TZrInfoColumnItem column(nullptr, "55");
    TZrFinaInfoCondition cond;
    TZrInfoListRequest request;
    request.SetInfoType(2);
    request.SetInfoColumn(&column);
    // The request holds the address of cond, so the later changes to cond reach it without being
    // set again.
    request.Condition = &cond;
    request.PageNo = 1;
    ArrayOfTitle titles;
    Reader().GetInfoList(&request, titles);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].Caption, "甲");
    EXPECT_TRUE(titles[0].Important);
    EXPECT_EQ(titles[0].DateTime, core::format::EncodeDate(2024, 3, 15) + core::format::EncodeTime(9, 30, 0, 0));
    // PageSize comes back holding totalNum: 41, not the single title returned and not the 3 pages.
    EXPECT_EQ(request.PageSize, 41);
    std::string body = server.requests().back().body;
    EXPECT_NE(body.find("<columns><int>55</int></columns>"), std::string::npos) << body;
    EXPECT_NE(body.find("<typeID>2</typeID>"), std::string::npos);
    EXPECT_NE(body.find("<pageIndex>1</pageIndex>"), std::string::npos);

    // An advanced search keeps the numeric columns in order.
    cond.FSubjectIDs = "3,x,5";
    cond.FCodes = "600000.SH";
    request.RequestType = rtAdvSearch;
    Reader().GetInfoList(&request, titles);
    body = server.requests().back().body;
    EXPECT_NE(body.find("<columns><int>3</int><int>5</int></columns>"), std::string::npos) << body;
    EXPECT_NE(body.find("<stocks><string>600000.SH</string></stocks>"), std::string::npos);

    // A focus topic's titles; its advanced search asks nothing.
    soap["GetFocusTopicTitleEx"] = "<GetFocusTopicTitleExResult/><totalNum>0</totalNum>";
    // The topic counts as a focus topic through its parent's ID, so it is made as a child of this
    // column.
    TZrInfoColumnItem focus(nullptr, kFocusTopicColumnID);
    TZrInfoColumnItem* topic = focus.AddSubColumn("T1");
    request.SetInfoColumn(topic);
    // RequestType is still rtAdvSearch from the step above, which is the case wanted here; the
    // switch to a normal search must come after these checks.
    const std::size_t before = server.requestCount();
    Reader().GetInfoList(&request, titles);
    EXPECT_EQ(server.requestCount(), before);
    // The total is set to 0 even though no request went out, so a caller does not keep the number
    // of an earlier list.
    EXPECT_EQ(request.PageSize, 0);
    request.RequestType = rtNormalSearch;
    Reader().GetInfoList(&request, titles);
    EXPECT_NE(server.requests().back().body.find("<focusTopics>T1</focusTopics>"), std::string::npos);

    // A fault reaches the caller as a fault.
    server.answer("POST", "/newsservice/newsdataservice.asmx",
                  testkit::httpAnswer(500,
                                      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                      "<soap:Body><soap:Fault><faultcode>soap:Server</faultcode>"
                                      "<faultstring>down</faultstring></soap:Fault></soap:Body></soap:Envelope>",
                                      "text/xml"));
    // The HTTP status is 500, yet the fault in the body decides the exception type: ESOAPFault.
    EXPECT_THROW(Reader().GetInfoList(&request, titles), core::ESOAPFault);
}

TEST_F(InfoReaderTest, ContentFilesCountUpAndUnpack) {
    std::string zipped;
    // ZipToStream returns 1 on success. The entry name c.html does not carry over to the written
    // file, whose name comes from the counter.
    ASSERT_EQ(tools::ZipToStream("<html>正文</html>", zipped, "c.html"), 1);
    // Base64 turns each started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
    // closing NUL, hence the extra 1. For 100 bytes that is 4 * 34 + 1 = 137.
    std::string b64(4 * ((zipped.size() + 2) / 3) + 1, '\0');
    // The returned length leaves out the NUL, so the resize cuts it off before the text goes into
    // the XML.
    b64.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                                                        reinterpret_cast<const unsigned char*>(zipped.data()),
                                                        static_cast<int>(zipped.size()))));
    soap["GetContent"] = "<GetContentResult>" + b64 + "</GetContentResult>";
    Title title;
    title.ID = "42";
    EXPECT_EQ(Reader().GetInfoContentFile(title, false), (dir / "content/zelm000.html").string());
    EXPECT_EQ(dir.read("content/zelm000.html"), "<html>正文</html>");
    EXPECT_NE(server.requests().back().body.find("<title><ID>42</ID>"), std::string::npos);
    // The same title again gets a new file instead of the earlier one.
    EXPECT_EQ(Reader().GetInfoContentFile(title, false), (dir / "content/zelm001.html").string());
    // The flag chooses the extension, and both extensions share one counter: 002 follows 001.
    EXPECT_EQ(Reader().GetInfoContentFile(title, true), (dir / "content/zelm002.mht").string());
    // Content that does not unpack reaches the caller; the counter goes on.
    soap["GetContent"] = "<GetContentResult>bm90IHppcA==</GetContentResult>";  // "not zip"
    EXPECT_THROW(Reader().GetInfoContentFile(title, true), EReadError);
    // The failed call used up number 003 but left no file under that name, which is why the next
    // good one is 004.
    EXPECT_FALSE(std::filesystem::exists(dir / "content/zelm003.mht"));
    soap["GetContent"] = "<GetContentResult>" + b64 + "</GetContentResult>";
    EXPECT_EQ(Reader().GetInfoContentFile(title, false), (dir / "content/zelm004.html").string());
}

}  // namespace
}  // namespace news
