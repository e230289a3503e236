#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/text/Base64.h"
#include "testkit/standin/MatrixService.h"

namespace testkit::standin {
namespace {

std::string Request(const std::string& AItems, const std::string& ACodes) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<GetMarketData xmlns=\"http://tarsk.example/MatrixDataService/\"><request><Type>TimePoint</Type><Code/>"
           "<Items>" +
           AItems + "</Items>" + ACodes + "</request></GetMarketData></soap:Body></soap:Envelope>";
}

std::string Item(const char* AName) {
    return std::string("<DataItemDef><qeName/><ID>0</ID><Name>") + AName +
           "</Name><FieldName/><NameCN/><DataType>ptDouble</DataType><Cachable>false</Cachable><Params/></DataItemDef>";
}

std::string Between(const std::string& AText, const std::string& AOpen, const std::string& AClose) {
    const auto from = AText.find(AOpen);
    if (from == std::string::npos)
        return {};
    const auto start = from + AOpen.size();
    return AText.substr(start, AText.find(AClose, start) - start);
}

std::string FirstShare(const std::vector<Security>& AUniverse) {
    for (const Security& s : AUniverse)
        if (kindOf(s) == Kind::Share)
            return s.code;
    return {};
}

TEST(MatrixService, AnswersTheAskedSharesRowByRow) {
    const std::vector<Security> universe = makeUniverse(3);
    const MatrixService matrix(universe, 3);
    const std::string share = FirstShare(universe);
    // An index and an unknown code have no row.
    const HttpAnswer a = matrix.answer(Request(
        Item("PE") + Item("VOLRATIO5"), "<ZelmCodes><string>000001.SH," + share + ",999999.XX</string></ZelmCodes>"));
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(Between(a.body, "<Status>", "</Status>"), "Success");
    EXPECT_EQ(Between(a.body, "<ColumnCount>", "</ColumnCount>"), "3");
    EXPECT_EQ(Between(a.body, "<RowCount>", "</RowCount>"), "1");
    EXPECT_NE(a.body.find("<DataColumn><Name>0</Name><Type>ptZelmCode</Type>"), std::string::npos);
    EXPECT_NE(a.body.find("<DataColumn><Name>VOLRATIO5</Name><Type>ptDouble</Type>"), std::string::npos);
    const std::optional<std::string> data = platform::text::base64DecodeStrict(Between(a.body, "<Data>", "</Data>"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 16u + 8u + 8u);  // the code in 16 bytes, two doubles
    EXPECT_EQ(std::string(data->c_str()), share);
    double pe = 0, ratio = 0;
    std::memcpy(&pe, data->data() + 16, 8);
    std::memcpy(&ratio, data->data() + 24, 8);
    EXPECT_EQ(pe, matrix.value("PE", share));
    EXPECT_EQ(ratio, matrix.value("VOLRATIO5", share));
    EXPECT_TRUE(ratio >= 0.3 && ratio <= 4.0) << ratio;
    EXPECT_TRUE(std::isnan(matrix.value("PE", "000001.SH")));
}

TEST(MatrixService, WithoutCodesEveryShareAndBadRequestsFault) {
    const std::vector<Security> universe = makeUniverse(3);
    const MatrixService matrix(universe, 3);
    std::size_t shares = 0;
    for (const Security& s : universe)
        shares += kindOf(s) == Kind::Share;
    const HttpAnswer all = matrix.answer(Request(Item("PB"), ""));
    EXPECT_EQ(Between(all.body, "<RowCount>", "</RowCount>"), std::to_string(shares));
    EXPECT_GT(shares, 1000u);
    for (const std::string& body :
         {Request(Item("NOSUCH"), ""), Request("", ""), std::string("<not xml"), std::string("<a/>")}) {
        const HttpAnswer a = matrix.answer(body);
        EXPECT_EQ(a.status, 500) << body;
        EXPECT_NE(a.body.find("<faultstring>"), std::string::npos) << body;
    }
}

}  // namespace
}  // namespace testkit::standin
