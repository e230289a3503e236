/*
 * Compares the client's messages with byte strings worked out by hand, in both directions:
 * requests are filled, serialized and checked as bytes, and answers are parsed from bytes, cut
 * short or whole. The cipher test seals one frame and opens it again as a receiver would, with a
 * link state that remembers what it has already accepted. Only the last test uses a connection, a
 * raw socket to the test server, to see the login rule without the client in between.
 */
#include <gtest/gtest.h>

#include "msgframe/uSerialize.h"
#include "nimraclient/NimraCipher.h"
#include "nimraclient/NimraProtocol.h"
#include "nimraclient/tests/NimraTestSupport.h"
#include "outside/NimraAlgorithm/NimraAlgorithm.h"
#include "platform/net/TcpSocket.h"
#include "testkit/Hex.h"

using testkit::fromHex;

// Frames of the client's own commands, byte for byte (PROTOCOL.md).
TEST(NimraProtocol, KeyAgreementRequestFrame) {
    nimra::TKeyAgreementRequest req;
    req.MakeEmptyRequest();
    req.ClientPublic = std::string(32, '\x11');
    req.ClientNonce = std::string(32, '\x22');
    req.SetNimraSerialNum(3);
    ASSERT_TRUE(req.Serialize());
    const std::string frame(req.MessageBuffer().Bytes());
    // Length 48 + 1 + 34 + 34 = 117 (0x75). Header sum: property 0x35 (request,
    // transmit, bus), command 0xA0 + 0x04, version 0x10, ext tag 0x0A,
    // length 0x75: 0x35+0xA0+0x04+0x10+0x0A+0x75 = 0x168.
    const std::string head = fromHex("77 10 35 00A00004 10 00000000 00 00000000 00000000 0A 00000075 0168");
    EXPECT_EQ(frame.substr(0, 28), head);
    // The extension header holds serial 3 and four fields of zero. Its checksum adds up the bytes,
    // so it is 3 as well.
    EXPECT_EQ(frame.substr(28, 20), fromHex("0003 00000000 00000000 00000000 00000000 0003"));
    EXPECT_EQ(frame.substr(48),
              fromHex("02 0020") + std::string(32, '\x11') + fromHex("0020") + std::string(32, '\x22'));
}

TEST(NimraProtocol, SubscribeCancelPublishAndLoginBodies) {
    nimra::TSubscribeRequest sub;
    sub.MakeEmptyRequest();
    sub.Items.push_back({7, 2, {{1, {"a", "bc"}}}, {1, 2}});
    ASSERT_TRUE(sub.Serialize());
    // Read in order: one item, number 7, kind 2; one topic entry with id 1 and two values, "a" and
    // "bc", each behind its length; then two content ids, 1 and 2.
    EXPECT_EQ(sub.MessageBody().Bytes(), fromHex("0001 0007 02 0001 0001 0002 000161 00026263 0002 0001 0002"));

    nimra::TCancelSubscribeRequest cancel;
    cancel.MakeEmptyRequest();
    cancel.SubscriptionNo = 7;
    cancel.What = 2;
    ASSERT_TRUE(cancel.Serialize());
    EXPECT_EQ(cancel.MessageBody().Bytes(), fromHex("0007 02"));
    EXPECT_EQ(cancel.CommandTag(), 0x00A00011u);

    nimra::TPublishRequest pub;
    pub.MakeEmptyRequest();
    pub.Kind = 3;
    pub.Topic = {{5, {"x"}}};
    // The record follows the topic without a length of its own, so it simply runs to the end of
    // the body. Its indicator 42 appears as 002A.
    pub.Record = nimra::BuildPublishRecord({{42, {"a", "bc"}}});
    ASSERT_TRUE(pub.Serialize());
    // The record is the worked example of the publish layout.
    EXPECT_EQ(pub.MessageBody().Bytes(),
              fromHex("03 0001 0005 0001 000178") + fromHex("0001 002A 0002 000161 00026263"));

    nimra::TLoginRequest login(true);
    login.MakeEmptyRequest();
    login.UserName = "W08";
    login.SessionId = "k";
    ASSERT_TRUE(login.Serialize());
    EXPECT_EQ(login.CommandTag(), 0x00A00001u);
    EXPECT_EQ(login.MessageBody().Bytes(), fromHex("0003 573038 0001 6B"));
}

TEST(NimraProtocol, AnswersAreParsedWithoutReadingPastTheBody) {
    msgframe::TMemoryStream ok(fromHex("0000 0000 00000011 00000022"));
    nimra::TLoginAnswer login;
    ASSERT_TRUE(login.Parse(ok));
    EXPECT_EQ(login.UserId, 0x11u);
    EXPECT_EQ(login.SocketHandle, 0x22u);
    const std::string full = fromHex("0000 0000 01 0020") + std::string(32, 'p') + fromHex("0020") +
                             std::string(32, 'n') + fromHex("0040") + std::string(64, 's');
    // Tries every shorter length, so a cut inside a length field, inside a value or between two
    // fields must each make Parse fail.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        msgframe::TMemoryStream s(full.substr(0, cut));
        nimra::TKeyAgreementAnswer a;
        EXPECT_FALSE(a.Parse(s)) << cut;
    }
    msgframe::TMemoryStream s(full);
    nimra::TKeyAgreementAnswer a;
    ASSERT_TRUE(a.Parse(s));
    EXPECT_EQ(a.Signature, std::string(64, 's'));
    // A key of another length is refused.
    msgframe::TMemoryStream wrong(fromHex("0000 0000 01 0001 70"));
    EXPECT_FALSE(a.Parse(wrong));

    uint16_t subNo = 0;
    msgframe::TMemoryStream content;
    // One byte cannot hold the two-byte subscription number.
    EXPECT_FALSE(nimra::ParseSubInfo(msgframe::TMemoryStream(fromHex("00")), subNo, content));
    // 0x2711 is 10001; whatever follows the number is handed over as the content.
    ASSERT_TRUE(nimra::ParseSubInfo(msgframe::TMemoryStream(fromHex("2711 0000")), subNo, content));
    EXPECT_EQ(subNo, 10001);
    EXPECT_EQ(content.Bytes(), fromHex("0000"));
}

// The enciphered body: counter, ciphertext, tag. Every header field the
// receiver reads is bound in as the frame carries it, so a receiver that
// knows only the wire bytes opens it, once.
TEST(NimraProtocol, EncipheredBodyBindsTheWholeHeaderAndRefusesReplays) {
    const std::string key = fromHex("000102030405060708090a0b0c0d0e0f");
    nimra::TNimraRequest msg(0x3EF00001);
    msg.MakeEmptyRequest();
    // Every field a value of its own.
    msg.SetCommandVersion(0x21);
    msg.SetSerialNum(0x31323334);
    msg.SetEncoderId(1);
    msg.SetSrcAddress(0x41424344);
    msg.SetDstAddress(0x51525354);
    msg.SetNimraSerialNum(0x1234);
    msg.SetSourceSocketHandle(0x61626364);
    msg.SetSourceUserId(0x71727374);
    msg.SetDestSocketHandle(0x81828384);
    msg.SetDestUserId(0x91929394);
    msg.MessageBody().Assign(std::string("plain"));
    // The function is given a pointer to msg to bind its header, so the header fields are set
    // before Serialize and msg must outlive the function's use.
    msg.SetEncodeFunc(
        nimra::GcmEncodeFunction(std::make_shared<nimra::TLinkCipherState>(), &msg, nimra::kDirClientToServer));
    msg.SetEncoderKey(key);
    ASSERT_TRUE(msg.Serialize());
    const std::string frame(msg.MessageBuffer().Bytes());
    // Headers of 28 + 20 bytes, the counter of 8, "plain" with 5 and the tag of 16: 77 bytes.
    ASSERT_EQ(frame.size(), 48u + 8 + 5 + 16);
    // Header bytes 0-21 and 28-45: property 0x35 (request, transmit, bus),
    // coder 0x10 (encoder 1), extension tag 0x0A.
    const std::string aad = fromHex(
        "77 10 35 3EF00001 21 31323334 10 41424344 51525354 0A"
        " 1234 61626364 71727374 81828384 91929394");
    // Bytes 22 to 27, the length and the header checksum, are left out, and so is the extension
    // header's checksum at 46 and 47.
    EXPECT_EQ(frame.substr(0, 22) + frame.substr(28, 18), aad);
    EXPECT_EQ(nimra::GcmAad(msg), aad);
    // A fresh link state numbers its first message 1.
    EXPECT_EQ(frame.substr(48, 8), fromHex("0000000000000001"));
    std::string expected;
    // The 12-byte nonce is four fixed bytes followed by the same counter that the frame carries,
    // so a receiver can rebuild it. The sealed result is 5 + 16 = 21 bytes.
    ASSERT_TRUE(NimraAlgorithm::aes128GcmSeal(key, fromHex("00000001 0000000000000001"), aad, "plain", expected));
    EXPECT_EQ(frame.substr(56), expected);

    // The server's side reads the frame and opens the body.
    auto open = [&](const std::string& bytes, const std::shared_ptr<nimra::TLinkCipherState>& state) {
        msgframe::TBaseNimraMessage in;
        uint32_t total = 0;
        int32_t error = 0;
        if (!nimra::CheckFrameHeader(in, std::string_view(bytes).substr(0, 28), total, error) ||
            !nimra::ReadFrameRest(in, bytes, error))
            return std::string("unread");
        // The direction names the side that holds the function, not the frame: the server's end
        // passes server-to-client and still opens what the client sealed.
        in.SetEncodeFunc(nimra::GcmEncodeFunction(state, &in, nimra::kDirServerToClient));
        in.SetEncoderKey(key);
        // The outcome is a text, so a check can tell a frame that could not be read from a body
        // that was refused.
        return in.Deserialize() ? std::string(in.MessageBody().Bytes()) : std::string("refused");
    };
    // Shared by the next two calls, so the second meets a counter that was already used.
    auto receiver = std::make_shared<nimra::TLinkCipherState>();
    EXPECT_EQ(open(frame, receiver), "plain");
    EXPECT_EQ(open(frame, receiver), "refused");  // a replay
    // Any bound byte changed on the way, checksums made right again.
    for (size_t offset = 0; offset < 46; ++offset) {
        if (offset >= 22 && offset < 28)
            continue;  // length and header checksum
        // A new copy for each offset, so exactly one byte differs from the sound frame.
        std::string altered = frame;
        testkit::NimraServer::alterHeader(altered, {offset, 0x01});
        // A fresh state each time, so a failure cannot come from the replay check. Both "unread"
        // and "refused" count as passing.
        EXPECT_NE(open(altered, std::make_shared<nimra::TLinkCipherState>()), "plain") << offset;
    }
}

// The server side of the login rule, seen on a raw connection: before a
// login only the login-phase commands are served.
TEST(NimraProtocol, ServerRefusesCommandsBeforeLogin) {
    NimraFixture f;
    platform::net::TcpSocket s;
    ASSERT_EQ(s.connect("127.0.0.1", f.server->port(), std::chrono::milliseconds(2000)), 0);
    nimra::TNimraRequest req(nimra::kCmdSubscribe);
    req.MakeEmptyRequest();
    req.SetNimraSerialNum(9);
    ASSERT_TRUE(req.Serialize());
    ASSERT_EQ(s.sendAll(req.MessageBuffer().Bytes()), 0);
    std::string frame;
    char buf[256];
    // TCP may deliver a frame in pieces, so bytes are gathered until the 28-byte header is
    // complete and then until the length it states is reached.
    for (;;) {
        ASSERT_EQ(s.waitReadable(std::chrono::milliseconds(2000)), 0);
        const auto r = s.receive(buf, sizeof buf);
        // Nothing received means the connection ended; without this stop the loop would go on
        // waiting for the rest.
        ASSERT_GT(r.bytes, 0u);
        frame.append(buf, r.bytes);
        if (frame.size() >= 28) {
            // Each char goes through uint8_t first, since a signed char of 0x80 or more would fill
            // the upper bits with ones. The bytes 00 00 00 75 give 117.
            const uint32_t len = uint32_t(uint8_t(frame[22])) << 24 | uint32_t(uint8_t(frame[23])) << 16 |
                                 uint32_t(uint8_t(frame[24])) << 8 | uint8_t(frame[25]);
            if (frame.size() >= len)
                break;
        }
    }
    msgframe::TCommonResponseMessage answer;
    answer.MessageBuffer().Assign(frame);
    // The order counts: each part is read before it is verified, and && stops at the first step
    // that fails.
    ASSERT_TRUE(answer.DeserializeHeader() && answer.VerifyHeader());
    ASSERT_TRUE(answer.DeserializeNimraExtHeader() && answer.VerifyNimraExtHeader() && answer.ReadBody());
    EXPECT_EQ(answer.MessageProp(), msgframe::mpError);
    EXPECT_EQ(answer.CommandTag(), nimra::kCmdSubscribe);
    // The refusal carries the request's own serial, which is how a sender matches it to what it
    // asked.
    EXPECT_EQ(answer.NimraSerialNum(), 9);
    ASSERT_TRUE(answer.ExtractRetCodeAndMsg());
    EXPECT_EQ(answer.RetCode(), 401);
}
