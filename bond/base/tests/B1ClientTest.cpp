// The envelope by the byte, the answers' checks, and posts through the
// shell's communication pool to the stand-in bond service on loopback.
#include <gtest/gtest.h>

#include "bond/base/tests/B1TestKit.h"
#include "bond/base/uZrB1Client.h"
#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"
#include "testkit/PelmoWire.h"
#include "testkit/XlsxFixture.h"

namespace {

using namespace bond::base;
namespace pelmo = testkit::pelmo;
using testkit::standin::bondDataAnswer;

// One string takes all four envelopes in turn, and the sizes show that a build replaces what stood
// there: the second is 40 bytes, not 36 + 40. Integers stand lowest byte first, so request 1234
// (hex 4D2) reads D2 04 00 00.
TEST(B1Envelope, ByTheByte) {
    std::string e;
    // Module "CBA", request 1234, a data request from the grids: 4 + 3 + 4 +
    // 3 flags + 4 length + 18 body bytes (source, command length, 13 bytes).
    BuildB1Envelope(e, 1234, 1, 1, "report name=X", "CBA");
    EXPECT_EQ(testkit::toHex(e), "03 00 00 00 43 42 41 D2 04 00 00 03 01 01 12 00 00 00 01 0D 00 00 00 " +
                                     testkit::toHex("report name=X"));
    EXPECT_EQ(e.size(), 36u);
    // Source 0 adds a zero word after the source byte: 22 body bytes.
    BuildB1Envelope(e, 1234, 1, 0, "report name=X", "CBA");
    EXPECT_EQ(e.size(), 40u);
    // The first 23 bytes are the 18 before the body, ending in its length (hex 16 = 22), then the
    // source byte and the four zero bytes. The rest of the body is covered by the size alone.
    EXPECT_EQ(testkit::toHex(e.substr(0, 23)), "03 00 00 00 43 42 41 D2 04 00 00 03 01 01 16 00 00 00 00 00 00 00 00");
    // The content block of a post with content: 1 (two bytes), 1, 0, 1, 0
    // and its size; the body is 1 + 9 + the block's 13 bytes.
    BuildB1DataEnvelope(e, 7, 0, 1, "a", "", "xyz");
    // With no module the envelope is a zero length followed at once by the request id. The third
    // flag is 02 here, 01 for a plain command. The body length is hex 17 = 23: the source byte, 4
    // + 1 for "a", 4 for the block's size and the block's 13.
    EXPECT_EQ(testkit::toHex(e),
              "00 00 00 00 07 00 00 00 03 00 02 17 00 00 00 01 01 00 00 00 61 0D 00 00 00 "
              "01 00 01 00 01 00 03 00 00 00 78 79 7A");
    // Texts travel in code page 936; an empty one is its length alone.
    BuildB1Envelope(e, 1, 1, 1, "债", "");
    // With an empty module the body starts at 4 + 0 + 4 + 3 + 4 = 15. The text's length is 2 for
    // one character, because it counts encoded bytes.
    EXPECT_EQ(testkit::toHex(e.substr(15)), "01 02 00 00 00 D5 AE");
    EXPECT_EQ(GetB1UrlAction("http://127.0.0.1:80/b1/b1.aspx"), "/B1/B1.ASPX");
}

// A client whose transport answers a fixed archive.
struct Answering {
    // Declared before the client so that it is destroyed after it: the client's callback writes
    // here. That callback holds this, so an Answering must stay where it was constructed and not
    // be copied or moved.
    std::vector<std::string> messages;
    TZrB1Client client;
    explicit Answering(std::string AAnswer)
        : client([answer = std::move(AAnswer)](const std::string&, const std::string&, const std::string&,
                                               const std::atomic<bool>&) { return answer; }) {
        client.OnSendMessage = [this](const std::string& m) { messages.push_back(m); };
    }
    bool Decode() {
        // The request id 1234 is what an answer's echo is compared with, so a case meant to pass
        // that check must carry the same number. Posting reports its own progress; clearing the
        // messages afterwards leaves just those of the decoding.
        client.Post("http://h/b1/b1.aspx", "CBA", "report name=X", 1234, 1, 1);
        messages.clear();
        return client.DecodeToPelmoReport();
    }
};

std::string zip(const std::string& ABytes) { return testkit::storedZip({{"a", ABytes}}); }
std::string i32(std::int32_t v) { return pelmo::raw(v); }

TEST(B1Answers, EveryFaultIsOneMessageAndNoThrow) {
    const std::string report = pelmo::reportAnswer(pelmo::encodeTextReport({"code"}, {{"X"}}));
    // Header: success, 0, the echo, 0, the update flag.
    auto head = [](int success, std::int32_t echo, int update) {
        // Eight bytes: 1 + 1 + 4 + 1 + 1. The zero is added as a character; as a string literal
        // "\0" it would add nothing and shift the fields behind it.
        return std::string(1, char(success)) + '\0' + i32(echo) + '\0' + char(update);
    };
    // The update column pins the order of the checks. "unsuccessful" carries the flag 1 but leaves
    // isUpdate false, while "another request" fails as well and leaves it true: success is tested
    // before the flag is taken, the echo after it. In "damaged report" the stated length 12
    // matches the bytes present, so the length check passes and the report's decoder is what meets
    // the cut.
    const struct {
        const char* what;
        std::string answer;
        std::string message;  // the beginning of the one message
        bool update;
    } cases[] = {
        {"nothing", "", "TID:1234ResponseData is empty.", false},
        {"no zip", "not a zip", "DecompressStream Error:", false},
        {"16 bytes", zip(head(1, 1234, 1) + i32(0) + i32(0)),
         "TID:1234Response Data Error : Returned stream is empty .", false},
        {"unsuccessful", zip(head(0, 1234, 1) + i32(0) + i32(1) + "x"),
         "TID:1234Response Data Error : Return Unsuccess.", false},
        {"another request", zip(head(1, 1235, 1) + i32(0) + i32(1) + "x"),
         "TID:1234Response Data Error : Returned ThreadID is Different.", true},
        {"names past the end", zip(head(1, 1234, 0) + i32(999) + "code" + i32(0)),
         "TID:1234Response Data Error : the column names' length 999", false},
        {"content past the end", zip(head(1, 1234, 0) + i32(4) + "code" + i32(5000) + "x"),
         "TID:1234Response Data Error (Decode PelmoResponse Error) :the content length 5000", false},
        {"damaged report", zip(head(1, 1234, 0) + i32(4) + "code" + i32(12) + report.substr(0, 12)),
         "TID:1234Response Data Error (Decode PelmoResponse Error) :", false},
        {"broker failure", bondDataAnswer(true, 1234, false, {"code"}, pelmo::errorAnswer("x")),
         "TID:1234PelmoResponse is unsuccess.", false},
        // A successful answer of raw bytes (format 3) holds no report.
        {"no report",
         bondDataAnswer(true, 1234, false, {"code"}, std::string("\x01\x00\x03\x00\x01\x00", 6) + i32(1) + "x"),
         "TID:1234PelmoResponse.Report is null.", false},
    };
    for (const auto& c : cases) {
        // A new client for each case, so no flag or message of an earlier answer can satisfy a
        // later one.
        Answering a(c.answer);
        EXPECT_FALSE(a.Decode()) << c.what;
        // An assertion that stops here, since the next line reads messages[0]. Searching backwards
        // from position 0 then finds the expected text at the very beginning or not at all.
        ASSERT_EQ(a.messages.size(), 1u) << c.what;
        EXPECT_EQ(a.messages[0].rfind(c.message, 0), 0u) << c.what << ": " << a.messages[0];
        EXPECT_EQ(a.client.isUpdate(), c.update) << c.what;
    }
}

TEST(B1Answers, AReportWithItsNamesAndRights) {
    // Cells are given as raw bytes in their column's type, text in code page 936. The last list,
    // {1, 0}, comes back as FZelmcodeRights, one entry per row.
    const std::string report = pelmo::encodeRightsReport(
        {{"code", pelmo::String}, {"close", pelmo::Double}},
        {{platform::text::utf8ToCp936("110003.SH"), pelmo::raw(132.5)}, {"X", pelmo::raw(1.0)}}, {1, 1}, {1, 0});
    // The answer names the second column "收盘" while the report inside calls it "close".
    // ColumnNameList must give the answer's names, so the two differ on purpose.
    Answering a(bondDataAnswer(true, 1234, true, {"code", "收盘"}, pelmo::reportAnswer(report)));
    ASSERT_TRUE(a.Decode());
    EXPECT_TRUE(a.messages.empty());
    EXPECT_TRUE(a.client.isUpdate());
    EXPECT_EQ(a.client.ColumnNameList(), (TStringList{"code", "收盘"}));
    // A reference into the report the client still holds; the checks through it have to stand
    // before TakeResponse gives the report away.
    const auto& r = *a.client.Response().Report;
    EXPECT_EQ(r.RecCount(), 2);
    EXPECT_EQ(r.FZelmcodeRights, (std::vector<std::uint8_t>{1, 0}));
    // The column comes first, then the row: column 1 of row 0 is the 132.5. The other order would
    // reach the text "X".
    EXPECT_EQ(r.GetValueAsFloat(1, 0), 132.5);
    // Handed over, the client keeps an empty response.
    EXPECT_TRUE(a.client.TakeResponse()->Report);
    EXPECT_FALSE(a.client.Response().Report);
}

TEST(B1Answers, AnAnswerThatWouldUnpackTooFarIsRefused) {
    // 200 KB of zeros deflate to a few hundred bytes: a ratio no answer has.
    std::string packed;
    ASSERT_EQ(tools::ZipToStream(std::string(200000, '\0'), packed, "answer"), 1);
    Answering a(packed);
    // Half of the 200,000 unpacked bytes. The limit has to be set before Decode, which posts and
    // unpacks in one go.
    a.client.Limits.MaxUnzippedBytes = 100000;
    EXPECT_FALSE(a.Decode());
    ASSERT_EQ(a.messages.size(), 1u);
    EXPECT_EQ(a.messages[0].rfind("DecompressStream Error:", 0), 0u);
    // Longer than the bare prefix, so a cause must follow the colon.
    EXPECT_GT(a.messages[0].size(), std::string("DecompressStream Error:").size());
}

using B1Posts = bond::test::BondServiceFixture;

TEST_F(B1Posts, TheServiceReadsTheEnvelopeThroughThePool) {
    TZrB1Client client(B1PoolTransport(context->pool));
    std::vector<std::string> messages;
    client.OnSendMessage = [&](const std::string& m) { messages.push_back(m); };
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/b1/b1.aspx";
    client.Post(url, "CBA", "report name=CBA.Hint zelmCode=110003.SH", 4321, 1, 1);
    ASSERT_TRUE(client.DecodeToPelmoReport());
    // Comparing the whole list fixes both the order and the number of messages: one before the
    // transfer, one after it, none from a successful decoding. The size is read from the client
    // after decoding, so ResponseStream must still hold the received bytes then.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "TID:4321 Data Post Begin : report name=CBA.Hint zelmCode=110003.SH",
                            "TID:4321 Data Receive : report name=CBA.Hint zelmCode=110003.SH . Stream Size :" +
                                std::to_string(client.ResponseStream().size())}));
    EXPECT_EQ(client.Response().Report->GetValueAsString(0, 0).rfind("岭泰转债（110003.SH）", 0), 0u);
    const auto requests = service.requests();
    // Exactly one request arrived, so one Post sends once. The fields below are Post's arguments
    // read back on the service's side: 4321 as id, then the two ones as isData and dataSource.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].module, "CBA");
    EXPECT_EQ(requests[0].id, 4321);
    EXPECT_EQ(requests[0].isData, 1);
    EXPECT_EQ(requests[0].dataSource, 1);
    EXPECT_EQ(requests[0].command, "report name=CBA.Hint zelmCode=110003.SH");
    // The pool posts the upper-cased path.
    EXPECT_EQ(server.requests().back().path, "/B1/B1.ASPX");
}

TEST_F(B1Posts, AFailedTransferRaisesWithItsCause) {
    TZrB1Client client(B1PoolTransport(context->pool));
    // No address for the alias: nothing is sent anywhere.
    try {
        // FAIL leaves the test when Post returns normally. The message must begin with "Error
        // Message" and name the alias "urcserver" somewhere behind it.
        client.Post("", "CBA", "report name=X", 1, 1, 1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Error Message", 0), 0u);
        EXPECT_NE(std::string(e.what()).find("urcserver"), std::string::npos);
    }
    server.on("POST", "/B1/B1.ASPX", [](const testkit::HttpRequest&) { return testkit::httpAnswer(500, "down"); });
    EXPECT_THROW(client.Post("http://127.0.0.1/b1/b1.aspx", "CBA", "report name=X", 1, 1, 1), Exception);
    // A transport without a pool can be built and given to a client; the exception comes with the
    // first Post.
    TZrB1Client none(B1PoolTransport(nullptr));
    EXPECT_THROW(none.Post("http://h/b1/b1.aspx", "CBA", "report name=X", 1, 1, 1), Exception);
}

}  // namespace
