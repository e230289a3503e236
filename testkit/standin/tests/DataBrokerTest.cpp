#include <gtest/gtest.h>

#include <cstring>

#include "screener/broker/PelmoResponse.h"
#include "testkit/standin/DataBroker.h"

namespace testkit::standin {
namespace {

using namespace screener::broker;

std::string Body(const std::string& ACommand) {
    const auto n = static_cast<std::uint32_t>(ACommand.size());
    std::string b(4, '\0');
    std::memcpy(b.data(), &n, 4);
    return b + ACommand;
}

TEST(DataBroker, TheEventsReportComesFromTheUniverseWithMissingValues) {
    const std::vector<Security> universe = makeUniverse(1);
    DataBroker broker(universe, 1);
    const HttpAnswer a = broker.answer(Body("URC_MAEVENTS"));
    TPelmoResponse r;
    r.Deserialize(a.body);
    ASSERT_TRUE(r.ResponseHeader.IsSuccess);
    ASSERT_TRUE(r.Report);
    const TPelmoReport& report = *r.Report;
    EXPECT_EQ(report.Header().Version, 3);
    EXPECT_GE(report.RecCount(), 50);
    ASSERT_EQ(report.Columns.size(), 10u);
    EXPECT_EQ(report.Columns[0]->ColumnName, "ZELMCODE");
    EXPECT_EQ(
        RawValueToAnsiString(report.Columns[0]->DataValues[0], qdtString), universe.empty() ? "" : [&] {
            for (const Security& s : universe)
                if (kindOf(s) == Kind::Share)
                    return s.code;
            return std::string();
        }());
    int missing = 0;
    for (const TPelmoValue& v : report.Columns[4]->DataValues)
        missing += IsNullDouble(PelmoRead<double>(v));
    EXPECT_GT(missing, 0);
    // The same seed, the same bytes.
    EXPECT_EQ(DataBroker(universe, 1).answer(Body("URC_MAEVENTS")).body, a.body);
    EXPECT_EQ(broker.asked(), std::vector<std::string>{"URC_MAEVENTS"});
}

TEST(DataBroker, TheRankingCarriesTheOtherTypesByPosition) {
    DataBroker broker(makeUniverse(1), 1);
    TPelmoResponse r;
    r.Deserialize(broker.answer(Body("URC_RANKING")).body);
    ASSERT_TRUE(r.Report);
    EXPECT_EQ(r.Report->Header().Version, 2);
    std::vector<TPelmoDataType> types;
    for (const auto& c : r.Report->Columns)
        types.push_back(c->DataType);
    EXPECT_EQ(types, (std::vector<TPelmoDataType>{qdtString, qdtSmallInt, qdtWord, qdtInteger, qdtDWord, qdtFloat,
                                                  qdtCustom, qdtMemoURL}));
}

TEST(DataBroker, UnknownCommandsAndBadBodiesGetAnErrorAnswer) {
    DataBroker broker(makeUniverse(1), 1);
    for (const std::string& body : {Body("NOPE"), std::string("xy"), Body("URC_MAEVENTS") + "tail"}) {
        TPelmoResponse r;
        r.Deserialize(broker.answer(body).body);
        EXPECT_FALSE(r.ResponseHeader.IsSuccess);
        EXPECT_EQ(r.Information.rfind("未知的命令", 0), 0u) << r.Information;
    }
}

}  // namespace
}  // namespace testkit::standin
