/*
 * Drives the market data client against a local HTTP server that answers SOAP requests with bodies
 * built here. The encoder helpers lay out binary rows, zip them on request and put them as Base64
 * into an XML envelope. The main fixture serves whatever envelope and status its members hold at
 * that moment, so a test sets them first and then calls the broker. The checks look at the request
 * the server recorded and at the table the client decoded. Later tests put a caching manager on
 * top of the broker, and the last fixture reaches it from script code.
 */
#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "core/contracts/ZrExceptions.h"
#include "platform/text/Text.h"
#include "screener/SecQuery/QEDataClient.h"
#include "screener/SecQuery/QEDataManager.h"
#include "screener/SecQuery/QEFunctionManager.h"
#include "screener/SecQuery/QEPlan.h"
#include "screener/SecQuery/ZrDataServiceBroker.h"
#include "screener/libraries/EquityLibrary.h"
#include "screener/libraries/tests/LibraryTest.h"
#include "shell/tests/VaskoRig.h"
#include "testkit/HttpServer.h"
#include "testkit/TempDir.h"

using namespace screener::secquery;

namespace {

// PE is the one function with parameters, a date and an integer, so it serves the tests of
// parameter passing. ANY has a Variant result and no isData mark; a later test expects that no
// request is sent for it.
const char* const kCatalogue = R"(<?xml version="1.0" encoding="gb2312"?>
<functionGroup name="root">
  <functionGroup name="估值">
    <function name="PE" resultType="Float" isData="true"><params><param name="D" type="TradeDate" default="20101231"/><param name="N" type="Integer" default="1"/></params><body>result := 0;</body></function>
    <function name="ES.CLOSE" resultType="Float" isData="true"><params/><body>result := 0;</body></function>
    <function name="NAME" resultType="String" isData="true"><params/><body>result := '';</body></function>
    <function name="ANY" resultType="Variant"><params/><body>result := 0;</body></function>
  </functionGroup>
</functionGroup>
)";

const char* const kNs = "http://tarsk.example/MatrixDataService/";

// --- The test server's own encoder ---------------------------------------

template <class T>
std::string MatrixLE(T v) {
    // Copies the value's bytes as they lie in memory, so the result is little endian only on a
    // little-endian host. The type argument fixes the cell width, which is why callers spell out
    // std::int16_t or std::int32_t for plain literals.
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
// Pads with zero bytes up to n. The text must not be longer than n, because the unsigned
// subtraction would wrap to a huge count. "600000.SH" has 9 characters, so a width of 16 adds 7
// zeros.
std::string Fixed(std::string_view s, std::size_t n) { return std::string(s) + std::string(n - s.size(), '\0'); }

std::string B64(std::string_view in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The cast to an unsigned byte comes before the shift because plain char may be signed:
        // 0xFF would become -1 and fill the neighbouring bits with ones.
        const unsigned v = (std::uint8_t(in[i]) << 16) | (std::uint8_t(in[i + 1]) << 8) | std::uint8_t(in[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    // One or two bytes can be left over. With 4 bytes the loop stops at i = 3 and this branch
    // writes two characters and "=="; with 5 the next branch writes three and "=". A length
    // divisible by three, zero included, needs no padding.
    if (i + 1 == in.size()) {
        const unsigned v = std::uint8_t(in[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (std::uint8_t(in[i]) << 16) | (std::uint8_t(in[i + 1]) << 8);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

std::string ZipOf(std::string_view bytes) {
    // The archive is written to a path and read back as bytes, so it passes through a directory of
    // its own that lasts for this call.
    testkit::TempDir dir("matrixzip");
    const std::string path = (dir / "a.zip").string();
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info{};
    zipOpenNewFileInZip(zip, "zippedfile", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
    zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    zipCloseFileInZip(zip);
    // Must come before the read below: closing writes the archive's central directory, and without
    // that the file is not a complete zip.
    zipClose(zip, nullptr);
    return dir.read("a.zip");
}

struct Col {
    const char* name;
    const char* type;
};

// Describes one server answer, which Xml renders. Tests fill it with designated initializers, so
// the order of the fields here is the order those initializers must keep. The data field holds the
// rows' cells back to back, and optional holds the bytes that text cells point into by offset and
// length.
struct Answer {
    const char* status = "Success";
    std::vector<Col> cols{};
    std::int32_t rows = 0;
    std::string data{}, optional{};
    bool compressed = false;
    const char* op = "GetMarketData";
    std::int32_t columnCount = -1;  // the columns' number unless set

    std::string Xml() const {
        // The operation name builds both the Response and the Result element, so an answer to
        // another operation needs op set before rendering.
        std::string x =
            std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + "<" + op +
            "Response xmlns=\"" + kNs + "\"><" + op + "Result><Status>" + status + "</Status><MetaData><ColumnCount>" +
            std::to_string(columnCount < 0 ? static_cast<std::int32_t>(cols.size()) : columnCount) +
            "</ColumnCount><RowCount>" + std::to_string(rows) + "</RowCount><CharSet>GB2312</CharSet><Compressed>" +
            (compressed ? "true" : "false") + "</Compressed><Columns>";
        for (const Col& c : cols)
            x += std::string("<DataColumn><Name>") + c.name + "</Name><Type>" + c.type +
                 "</Type><Length>0</Length></DataColumn>";
        // Data is zipped whenever compressed is set, but an empty optional part stays an empty
        // element. Zipping it would give an archive with an empty entry, which is not the case the
        // compressed test wants to show.
        x += "</Columns></MetaData><Data>" + B64(compressed ? ZipOf(data) : data) + "</Data><OptionalData>" +
             B64(compressed && !optional.empty() ? ZipOf(optional) : optional) + "</OptionalData></" + op +
             "Result></" + op + "Response></soap:Body></soap:Envelope>";
        return x;
    }
};

// Two securities, the code and a double each: 600000.SH 1.25, 000001.SZ 2.5.
Answer TwoCodes(const char* AFunc = "PE") {
    // Each row takes 24 bytes, 16 for the code and 8 for the double, so the two rows make 48. Rows
    // have no separator; the reader must find the cells from the column types alone.
    return {.cols = {{"0", "ptZelmCode"}, {AFunc, "ptDouble"}},
            .rows = 2,
            .data = Fixed("000001.SZ", 16) + MatrixLE(2.5) + Fixed("600000.SH", 16) + MatrixLE(1.25)};
}

// Joins the local server, a fake session and a function catalogue written to disk. The rig base
// supplies the context through which the broker reaches the session.
class MatrixClient : public ::testing::Test, protected shelltest::VaskoRig {
protected:
    void SetUp() override {
        // The handler reads status and answer at each request and not once at set-up, so a test
        // can change them between calls.
        server.on("POST", "/MatrixDataService/DataService.asmx", [this](const testkit::HttpRequest&) {
            return testkit::HttpAnswer{.status = status, .body = answer, .contentType = "text/xml; charset=utf-8"};
        });
        server.start();
        session->id = "s1";
        // The address contains the server's port, so it is built after start() and put into the
        // session before the session is attached.
        session->servers = {{"MATRIXSERVER", "127.0.0.1:" + std::to_string(server.port())}};
        attach(session);
        catalogue = std::make_unique<TQEFunctionManager>(
            TQECatalogueFiles{{}, dir.write("funcDefine.xml", platform::text::utf8ToCp936(kCatalogue)), {}});
    }
    std::unique_ptr<TZrDataServiceBroker> MakeBroker() {
        // The broker gets a plain pointer to the catalogue and a lambda that captures this, so it
        // must not be used after the fixture is gone.
        return std::make_unique<TZrDataServiceBroker>(catalogue.get(), [this] { return ZrPtr<IZrContext>(ctx.get()); });
    }
    // The request element of the last call, cut out of its envelope.
    std::string LastRequest() const {
        const std::string body = server.requests().back().body;
        // The 11 skips the characters of the opening body tag itself. At least one request must
        // have been recorded, since back() on an empty list is undefined.
        const auto from = body.find("<soap:Body>") + 11;
        return body.substr(from, body.find("</soap:Body>") - from);
    }
    static double Num(const Variant& v) { return screener::engine::ToDouble(v); }

    testkit::TempDir dir;
    testkit::HttpServer server;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    std::unique_ptr<TQEFunctionManager> catalogue;
    int status = 200;
    std::string answer = TwoCodes().Xml();
};

}  // namespace

TEST_F(MatrixClient, CodeRequestIsByteExactAndItsAnswerReads) {
    auto broker = MakeBroker();
    const auto table = broker->GetData("PE", "20101231;1", {"600000.SH", "000001.SZ"});
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(server.requestCount(), 1u);
    const testkit::HttpRequest req = server.requests()[0];
    EXPECT_EQ(req.target, "/MatrixDataService/DataService.asmx");
    EXPECT_EQ(req.header("SOAPAction"), std::string("\"") + kNs + "GetMarketData\"");
    EXPECT_EQ(req.header("zelm.sessionid"), "s1");
    // Compares the whole body, so element order, empty elements and the lack of white space all
    // count. The values "20101231;1" split at the semicolon into D and N. The catalogue types
    // TradeDate, Integer and Float go out as ptTradeDate, ptInt32 and ptDouble, and the two codes
    // share one string element, joined by a comma.
    EXPECT_EQ(req.body,
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>") +
                  "<GetMarketData xmlns=\"" + kNs +
                  "\"><request><Type>TimePoint</Type><Code/><Items><DataItemDef><qeName/><ID>0</ID><Name>PE</Name>"
                  "<FieldName/><NameCN/><DataType>ptDouble</DataType><Cachable>false</Cachable><Params>"
                  "<ParamItem><Name>D</Name><Type>ptTradeDate</Type><Value>20101231</Value><Assigned>true</Assigned>"
                  "</ParamItem><ParamItem><Name>N</Name><Type>ptInt32</Type><Value>1</Value><Assigned>true</Assigned>"
                  "</ParamItem></Params></DataItemDef></Items><ZelmCodes><string>600000.SH,000001.SZ</string>"
                  "</ZelmCodes></request></GetMarketData></soap:Body></soap:Envelope>");
    EXPECT_EQ(table->Columns().GetColumn(0)->_Type, ptZelmCode);
    EXPECT_EQ(table->Columns().GetColumn(1)->Name, "PE");
    EXPECT_EQ(table->Columns().GetColumn(1)->_Type, ptDouble);
    // Rows are found by code and not by position: the answer lists 000001.SZ first although the
    // request named it second.
    EXPECT_DOUBLE_EQ(Num(table->GetValue("600000.SH", "PE")), 1.25);
    EXPECT_DOUBLE_EQ(Num(table->GetValue("000001.SZ", "PE")), 2.5);
}

TEST_F(MatrixClient, RequestKindsAndOperations) {
    auto broker = MakeBroker();
    ASSERT_NE(broker->GetData("ES.CLOSE", ""), nullptr);
    // The kind of request depends on the function: ES.CLOSE asks for a time series, PE further
    // down for a time point. Without codes in the call the request carries no code list.
    EXPECT_NE(LastRequest().find("<Type>TimeSeries</Type>"), std::string::npos);
    EXPECT_EQ(LastRequest().find("<ZelmCodes><string>"), std::string::npos);
    ASSERT_NE(broker->GetData("PE", "20101231;1"), nullptr);
    EXPECT_NE(LastRequest().find("<Type>TimePoint</Type>"), std::string::npos);
    // Each entry packs a name and its values: "PE;20101231;1" is PE with D = 20101231 and N = 1,
    // and "NAME" has no values. Both travel in a single request.
    ASSERT_NE(broker->GetData(std::vector<std::string>{"PE;20101231;1", "NAME"}), nullptr);
    EXPECT_NE(LastRequest().find("<Name>PE</Name>"), std::string::npos);
    EXPECT_NE(LastRequest().find("<Value>1</Value>"), std::string::npos);
    EXPECT_NE(LastRequest().find("<Name>NAME</Name><FieldName/><NameCN/><DataType>ptText</DataType>"),
              std::string::npos);

    // An international address sends code requests to the other operation.
    broker->URL = "http://x/InternationalService.asmx";
    Answer intl = TwoCodes();
    intl.op = "GetInternationalData";
    answer = intl.Xml();
    ASSERT_NE(broker->GetData("PE", "20101231;1", {"AAPL.O"}), nullptr);
    EXPECT_EQ(server.requests().back().header("SOAPAction"), std::string("\"") + kNs + "GetInternationalData\"");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(LastRequest().rfind("<GetInternationalData ", 0), 0u);
}

TEST_F(MatrixClient, EveryCellKindReads) {
    // One row: each kind in turn, then the same kinds holding their nulls.
    const std::string texts = platform::text::utf8ToCp936("浦发银行");
    // Cells follow the order of cols with no padding, so one wrong width would shift the cells
    // after it. The ptInt64 cell is written with four bytes, not eight, and the currency cell is a
    // double. A text cell is a 32-bit offset and a 16-bit length into the optional data, so the
    // second text, with length 0, holds nothing.
    std::string row = std::string("\x01", 1) + "A" + MatrixLE<std::int16_t>(-7) + MatrixLE<std::int32_t>(42) +
                      MatrixLE<std::int32_t>(-5) + MatrixLE(1.5f) + MatrixLE(2.25) +
                      /* ptUInt32 reads nothing */ "20101231" + MatrixLE<std::int16_t>(2010) + std::string("\x9F", 1) +
                      Fixed("600000.SH", 16) + MatrixLE<std::int32_t>(0) +
                      MatrixLE<std::int16_t>(static_cast<std::int16_t>(texts.size())) + MatrixLE<std::int32_t>(0) +
                      MatrixLE<std::int16_t>(0) + MatrixLE(3.5);
    // These values stand for null: the largest int16, int32 and float, the double 1.7e308, eight
    // zero bytes for a date and 0xFF for a quarter.
    row += MatrixLE<std::int16_t>(32767) + MatrixLE<std::int32_t>(2147483647) +
           MatrixLE(std::numeric_limits<float>::max()) + MatrixLE(1.7e308) + std::string(8, '\0') +
           std::string("\xFF", 1);
    const std::vector<Col> cols = {
        {"b", "ptBoolean"},   {"c", "ptChar"},     {"i16", "ptInt16"}, {"i32", "ptInt32"},   {"i64", "ptInt64"},
        {"s", "ptSingle"},    {"d", "ptDouble"},   {"u", "ptUInt32"},  {"dt", "ptDateTime"}, {"y", "ptYear"},
        {"yq", "ptYQ"},       {"z", "ptZelmCode"}, {"t", "ptText"},    {"t0", "ptText"},     {"cur", "ptCurrency"},
        {"ni16", "ptInt16"},  {"ni32", "ptInt32"}, {"ns", "ptSingle"}, {"nd", "ptDouble"},   {"ndt", "ptTradeDate"},
        {"nyq", "ptQuarter"},
    };
    // The columns have nothing to do with the function asked for below; the reader follows the
    // schema in the answer.
    answer = Answer{.cols = cols, .rows = 1, .data = row, .optional = texts}.Xml();
    const auto t = MakeBroker()->GetData("PE", "20101231;1");
    ASSERT_NE(t, nullptr);
    const TQEDataRow& r = *t->Rows().GetRow(0);
    EXPECT_TRUE(screener::engine::ToBoolean(r.GetValue(0)));
    EXPECT_EQ(r.GetValue(1).toUtf8(), "A");
    EXPECT_EQ(screener::engine::ToInt64(r.GetValue(2)), -7);
    EXPECT_EQ(screener::engine::ToInt64(r.GetValue(3)), 42);
    EXPECT_EQ(screener::engine::ToInt64(r.GetValue(4)), -5);
    EXPECT_FLOAT_EQ(static_cast<float>(Num(r.GetValue(5))), 1.5f);
    EXPECT_DOUBLE_EQ(Num(r.GetValue(6)), 2.25);
    EXPECT_TRUE(r.GetValue(7).isNull());  // ptUInt32: nothing read, the next cell starts there
    EXPECT_EQ(r.GetValue(8).toUtf8(), "2010-12-31");
    EXPECT_EQ(screener::engine::ToInt64(r.GetValue(9)), 2010);
    // The byte 0x9F must be read as unsigned: a signed byte would give -97 and not 159.
    EXPECT_EQ(screener::engine::ToInt64(r.GetValue(10)), 159);
    EXPECT_EQ(r.GetValue(11).toUtf8(), "600000.SH");
    EXPECT_EQ(r.GetValue(12).toUtf8(), "浦发银行");
    EXPECT_EQ(r.GetValue(13).toUtf8(), "");
    // A text of length zero is an empty string, which is kept apart from null.
    EXPECT_FALSE(r.GetValue(13).isNull());
    EXPECT_DOUBLE_EQ(Num(r.GetValue(14)), 3.5);
    // Columns 15 to 20 are the six null cells appended in the second half of the row.
    for (int c = 15; c <= 20; ++c)
        EXPECT_TRUE(r.GetValue(c).isNull()) << cols[static_cast<std::size_t>(c)].name;
}

TEST_F(MatrixClient, CompressedAnswersUnzip) {
    const std::string name = platform::text::utf8ToCp936("招商银行");
    // Data only: the optional part stays empty and is not unzipped.
    Answer a = TwoCodes();
    a.compressed = true;
    answer = a.Xml();
    auto t = MakeBroker()->GetData("PE", "20101231;1");
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(Num(t->GetValue("600000.SH", "PE")), 1.25);

    // Here both parts are filled, and each becomes an archive of its own. The length in the text
    // cell counts bytes of the encoded name, 8 for four characters at two bytes each, and refers
    // to the unzipped bytes.
    answer = Answer{.cols = {{"0", "ptZelmCode"}, {"NAME", "ptText"}},
                    .rows = 1,
                    .data = Fixed("600036.SH", 16) + MatrixLE<std::int32_t>(0) +
                            MatrixLE<std::int16_t>(static_cast<std::int16_t>(name.size())),
                    .optional = name,
                    .compressed = true}
                 .Xml();
    t = MakeBroker()->GetData("NAME", "");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetValue("600036.SH", "NAME").toUtf8(), "招商银行");

    // The writer's archive holds one entry "zippedfile" that reads back.
    const std::string zipped = screener::TZrCompressHelper::Compress("payload");
    EXPECT_EQ(screener::TZrCompressHelper::DeCompress(zipped), "payload");
    EXPECT_NE(zipped.find("zippedfile"), std::string::npos);
    // Half of the archive lacks the directory at its end, so decompression has to throw and not
    // hand back part of the text.
    EXPECT_THROW(screener::TZrCompressHelper::DeCompress(zipped.substr(0, zipped.size() / 2)), EReadError);
}

TEST_F(MatrixClient, FailuresGiveNoTable) {
    auto truncated = TwoCodes();
    // Drops one byte, so the last double has 7 of its 8 bytes.
    truncated.data.pop_back();
    // Offset 2 plus length 3 ends at 5, one past the four bytes of "abcd".
    auto outside = Answer{.cols = {{"0", "ptZelmCode"}, {"NAME", "ptText"}},
                          .rows = 1,
                          .data = Fixed("600036.SH", 16) + MatrixLE<std::int32_t>(2) + MatrixLE<std::int16_t>(3),
                          .optional = "abcd"};
    auto negative = outside;
    negative.data = Fixed("600036.SH", 16) + MatrixLE<std::int32_t>(-1) + MatrixLE<std::int16_t>(3);
    auto miscounted = TwoCodes();
    // The schema lists two columns but states three.
    miscounted.columnCount = 3;
    auto manyRows = TwoCodes();
    // Two billion still fits a signed 32-bit count, but only 48 bytes of data stand behind it. The
    // reader has to give up on the mismatch.
    manyRows.rows = 2000000000;
    auto empty = TwoCodes();
    empty.status = "Empty";
    auto failed = TwoCodes();
    failed.status = "Failed";
    auto badType = TwoCodes();
    badType.cols[1].type = "ptNothing";
    std::string badBase64 = TwoCodes().Xml();
    // The 6 steps over the opening tag, so the first Base64 character becomes one that is not in
    // the alphabet.
    badBase64.replace(badBase64.find("<Data>") + 6, 1, "*");
    std::string noMeta = TwoCodes().Xml();
    // Erases from the opening tag to the end of the closing one, whose 11 characters are added to
    // the position found.
    noMeta.erase(noMeta.find("<MetaData>"), noMeta.find("</MetaData>") + 11 - noMeta.find("<MetaData>"));
    const std::string fault =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
        "<faultcode>soap:Server</faultcode><faultstring>boom</faultstring></soap:Fault></soap:Body></soap:Envelope>";
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"truncated data", truncated.Xml(), 200},
        {"text outside the optional data", outside.Xml(), 200},
        {"negative text offset", negative.Xml(), 200},
        {"column count disagrees", miscounted.Xml(), 200},
        {"more rows than bytes", manyRows.Xml(), 200},
        {"status Empty", empty.Xml(), 200},
        {"status Failed", failed.Xml(), 200},
        {"unknown type", badType.Xml(), 200},
        {"bad base64", badBase64, 200},
        {"no schema", noMeta, 200},
        {"SOAP fault", fault, 500},
        {"not found", "", 404},
        {"not XML", "junk", 200},
    };
    // One broker serves all the cases, so a failed answer must also leave it able to send the next
    // request.
    auto broker = MakeBroker();
    for (const Case& c : cases) {
        answer = c.body;
        status = c.status;
        const auto before = server.requestCount();
        EXPECT_EQ(broker->GetData("PE", "20101231;1"), nullptr) << c.what;
        // Exactly one more request shows that the null came from the answer, not from a call that
        // was never sent, and that a failure is not tried again.
        EXPECT_EQ(server.requestCount(), before + 1) << c.what;
    }
    // Requests that cannot be made send nothing.
    status = 200;
    answer = TwoCodes().Xml();
    const auto before = server.requestCount();
    for (const char* func : {"MISSING", "ANY"})
        EXPECT_EQ(broker->GetData(func, ""), nullptr) << func;
    // PE declares two parameters. The catalogue has a default for N, yet it does not fill the gap
    // here.
    EXPECT_EQ(broker->GetData("PE", "20101231"), nullptr);  // too few values
    EXPECT_EQ(server.requestCount(), before);
    // The conversion itself throws for a Variant, the result type of ANY, whereas GetData reports
    // its failures as null.
    EXPECT_THROW(FuncTypeToDataType(ftVariant), Exception);
}

TEST_F(MatrixClient, DataClientCachesByKeyList) {
    TJPDataManager client({}, MakeBroker());
    int before = 0, after = 0;
    client.BeforeDownData = [&] { ++before; };
    client.AfterDownData = [&] { ++after; };
    client.SetZelmCodes({"600000.SH", "000001.SZ"});

    const TQEDataTablePtr table = client.JPGetData("PE", "20101231;1");
    ASSERT_NE(table, nullptr);
    // Compares the pointers, so the second call must return the very table that was stored and not
    // an equal one.
    EXPECT_EQ(client.JPGetData("PE", "20101231;1"), table);
    // GetData2 finds the table that JPGetData stored, although it names just one of the two codes.
    EXPECT_EQ(client.GetData2("PE", "20101231;1", "600000.SH"), table);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_NE(LastRequest().find("<ZelmCodes><string>600000.SH,000001.SZ</string></ZelmCodes>"), std::string::npos);
    // The hook has fired twice for one request, so it does not mean that a download takes place.
    // AfterDownData stays silent after a success.
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 0);

    // The clean-all flag empties the list once.
    TJPDataManager::CleanAllDataRequested = true;
    EXPECT_NE(client.JPGetData("PE", "20101231;1"), table);
    EXPECT_FALSE(TJPDataManager::CleanAllDataRequested);
    EXPECT_EQ(server.requestCount(), 2u);

    // GetData2 and LoadData keep nothing; a failure fires AfterDownData.
    EXPECT_NE(client.GetData2("NAME", "", ""), nullptr);
    EXPECT_NE(client.GetData2("NAME", "", ""), nullptr);
    client.LoadData("", "NAME", "");
    // Two requests so far, two GetData2 calls and one LoadData make five.
    EXPECT_EQ(server.requestCount(), 5u);
    status = 404;
    // NAME was fetched before but not kept, so this call has to go out and meets the 404.
    EXPECT_EQ(client.JPGetData("NAME", ""), nullptr);
    EXPECT_EQ(after, 1);

    status = 200;
    const TQEDataTablePtr multi = client.GetMultiFuncData({"PE;20101231;1", "ES.CLOSE"});
    ASSERT_NE(multi, nullptr);
    EXPECT_NE(LastRequest().find("<Name>ES.CLOSE</Name>"), std::string::npos);
}

TEST_F(MatrixClient, ReadersOnAWorkerAndTheScopeOnTheMainThreadShareTheCaches) {
    TJPDataManager client({}, MakeBroker());
    std::atomic<int> missing{0};
    // The worker reads while the main thread changes the code list, clears the data and sets the
    // flag. The two table reads must succeed in every round, since they can fetch again. The value
    // from the cache is ignored, because the main thread may have cleared it a moment earlier.
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i) {
            if (!client.JPGetData("PE", "20101231;1") || !client.GetData2("NAME", "", ""))
                ++missing;
            (void)client.GetDataFromCache("600000.SH", "PE", "20101231;1");
        }
    });
    for (int i = 0; i < 20; ++i) {
        client.SetZelmCodes({"600000.SH"});
        client.ClearData();
        // True in rounds 0, 3 and so on up to 18, so 7 of the 20. The other rounds write false and
        // may take back a wish the worker has not seen yet.
        TJPDataManager::CleanAllDataRequested = (i % 3 == 0);
    }
    worker.join();
    // The flag outlives this test, so it is reset once the worker has ended; left true, it would
    // make a later test drop its cached tables.
    TJPDataManager::CleanAllDataRequested = false;
    EXPECT_EQ(missing, 0);
}

TEST_F(MatrixClient, PreloadSplitsOnePlanRequest) {
    TJPDataManager client({}, MakeBroker());
    TQEPlan plan;
    plan.IsGroup = false;
    plan.SetFunctionManager(catalogue.get());
    // The parameters come in by value, so moving them out is harmless. The second member of each
    // pair, the macro name, stays empty.
    auto add = [&](const char* f, std::vector<std::string> params) {
        TQECondition& c = plan.AddCondition();
        c.FunctionName = f;
        for (std::string& p : params)
            c.FunctionParams.push_back({std::move(p), {}});
    };
    add("PE", {"20101231", "1"});
    add("NAME", {});
    add("PE", {"20101231", "1"});  // the same id: asked once
    add("MISSING", {});            // not in the catalogue: dropped
    const std::string name = platform::text::utf8ToCp936("浦发银行");
    // A single answer carries the columns of both functions next to the code; the preload has to
    // split it.
    answer = Answer{.cols = {{"0", "ptZelmCode"}, {"NAME", "ptText"}, {"PE", "ptDouble"}},
                    .rows = 1,
                    .data = Fixed("600000.SH", 16) + MatrixLE<std::int32_t>(0) +
                            MatrixLE<std::int16_t>(static_cast<std::int16_t>(name.size())) + MatrixLE(7.5),
                    .optional = name}
                 .Xml();
    client.PreloadSystemData(plan);
    ASSERT_EQ(server.requestCount(), 1u);
    const std::string req = LastRequest();
    // NAME comes first although the plan adds PE first, so the request does not keep the order of
    // the plan.
    EXPECT_LT(req.find("<Name>NAME</Name>"), req.find("<Name>PE</Name>"));
    // The first and the last match fall together only if the element does not occur twice.
    EXPECT_EQ(req.find("<Name>PE</Name>"), req.rfind("<Name>PE</Name>"));
    EXPECT_NE(req.find("<Value>20101231</Value>"), std::string::npos);  // the conditions' values go along

    // Each function is stored under its own name and values, just as if it had been asked for
    // alone.
    EXPECT_DOUBLE_EQ(Num(client.GetDataFromCache("600000.SH", "PE", "20101231;1")), 7.5);
    EXPECT_EQ(client.GetDataFromCache("600000.SH", "NAME", "").toUtf8(), "浦发银行");
    client.PreloadSystemData(plan);  // all cached: nothing asked
    EXPECT_EQ(server.requestCount(), 1u);
}

namespace {

// Runs script source that reaches the data through the one shared TJPDataManager, not through a
// client held by the test. Set-up therefore installs a manager with this fixture's broker before
// any script runs.
class MatrixDataRoutines : public screener::libraries::testing::LibraryTest, protected shelltest::VaskoRig {
public:
    static void SetUpTestSuite() { registerStartupEquityLibrary(); }

protected:
    void SetUp() override {
        server.answer("POST", "/MatrixDataService/DataService.asmx",
                      testkit::httpAnswer(200, TwoCodes().Xml(), "text/xml; charset=utf-8"));
        server.start();
        session->servers = {{"MATRIXSERVER", "127.0.0.1:" + std::to_string(server.port())}};
        attach(session);
        catalogue = std::make_unique<TQEFunctionManager>(
            TQECatalogueFiles{{}, dir.write("funcDefine.xml", platform::text::utf8ToCp936(kCatalogue)), {}});
        TJPDataManager::InitInstance(true, {}, std::make_unique<TZrDataServiceBroker>(catalogue.get(), [this] {
                                         return ZrPtr<IZrContext>(ctx.get());
                                     }));
    }
    void TearDown() override {
        // The broker given in SetUp refers to this fixture's catalogue and context, which end with
        // the test, so the shared instance is initialised again while they still exist. The
        // current security is shared as well and is emptied for the next test.
        TJPDataManager::InitInstance(true);
        TQEDataManager::CreateInstance()->SetCurrentEquityID("");
    }
    testkit::TempDir dir;
    testkit::HttpServer server;
    ZrPtr<shelltest::FakeSession> session = zrMake<shelltest::FakeSession>();
    std::unique_ptr<TQEFunctionManager> catalogue;
};

}  // namespace

TEST_F(MatrixDataRoutines, DataValueSysReadsTheCurrentSecurity) {
    TQEDataManager::CreateInstance()->SetCurrentEquityID("600000.SH");
    EXPECT_DOUBLE_EQ(num("Result := DATAVALUESYS('PE', '20101231;1')"), 1.25);
    TQEDataManager::CreateInstance()->SetCurrentEquityID("600036.SH");  // no row
    EXPECT_TRUE(run("Result := DATAVALUESYS('PE', '20101231;1')").isNull());
    EXPECT_EQ(server.requestCount(), 1u);  // the table was kept
    // A function outside the catalogue gives the script a null and does not raise an error.
    EXPECT_TRUE(run("Result := DATAVALUESYS('MISSING', '')").isNull());
}
