// The loopback quote server's own encoder against literal bytes.
#include "testkit/QuoteServer.h"

#include <gtest/gtest.h>

namespace {

namespace q = testkit::quote;

TEST(QuoteServerEncoder, MatchesTheWorkedExamples) {
    EXPECT_EQ(q::packedUInt(0), std::string("\x80", 1));
    EXPECT_EQ(q::packedUInt(127), "\xFF");
    EXPECT_EQ(q::packedUInt(128), std::string("\x01\x80", 2));
    EXPECT_EQ(q::packedUInt(300), "\x02\xAC");
    EXPECT_EQ(q::packedInt64(-1), "\xFF");
    EXPECT_EQ(q::packedInt64(63), "\xBF");
    EXPECT_EQ(q::packedInt64(64), std::string("\x00\xC0", 2));
    EXPECT_EQ(q::packedInt64(-65), "\x7F\xBF");
    // The worked login: client type 80, id 5, user "u", request id 1.
    const std::string login = q::frame(std::string("\xD0\x83\xD0\x81\x85\x81u\x01\x01\x00\x00\x00", 12));
    EXPECT_EQ(login.substr(0, 9), "\x8C\xD0\x83\xD0\x81\x85\x81\x75\x01");
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < login.size(); ++i)
        sum += static_cast<uint8_t>(login[i]);
    EXPECT_EQ(static_cast<uint8_t>(login.back()), (sum & 0xFF) | 0x80);
    EXPECT_EQ(q::frameType(login), 80);
    EXPECT_EQ(q::requestId(login), 1u);
}

}  // namespace
