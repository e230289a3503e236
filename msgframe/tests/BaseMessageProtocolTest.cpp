/*
 * Checks the message classes against frames worked out by hand and against each other. A frame is
 * a 28-byte header, a 20-byte extension when the header's tag announces one, and the body, with
 * numbers stored high byte first. On sending, Serialize transforms the body and writes length and
 * checksums; on receiving, the headers are read and verified, ReadBody takes the raw body, and
 * Deserialize or ExtractRetCodeAndMsg undoes the transforms. Keys and transform functions are not
 * part of the frame, so each receiver must be given them before that last step.
 */
#include "msgframe/uBaseMessageProtocol.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "msgframe/tests/StandInCoders.h"
#include "testkit/Hex.h"

using namespace msgframe;
using testkit::fromHex;
using testkit::toHex;

namespace {

// A request class as the client's callers write them: the command version in
// the constructor, property, mode, bound and command in DoMakeEmptyRequest.
class TLoginRequest : public TBaseNimraRequestMessage {
public:
    // The version has to survive MakeEmptyRequest; it shows as 10 hex in the expected frame.
    TLoginRequest() { SetCommandVersion(16); }

protected:
    void DoMakeEmptyRequest() override {
        // The base runs first, so that what it fills in cannot overwrite the values set below.
        TBaseNimraRequestMessage::DoMakeEmptyRequest();
        SetMessageProp(mpRequest);
        SetTransmissionMode(tmTransmit);
        SetMessageBound(mbBus);
        SetCommandTag(0x00A00001);
    }
};

// Runs the client's receive steps 1-4 over `frame`.
bool receive(TBaseNimraMessage& m, std::string_view frame) {
    // The order matters: the header yields the tag that decides about the extension and the length
    // that ReadBody needs. The body is still compressed and enciphered when this returns true,
    // since no step here undoes the transforms.
    m.MessageBuffer().Assign(frame);
    if (!m.DeserializeHeader() || !m.VerifyHeader())
        return false;
    // A frame without the extension tag goes straight to its body.
    if (m.ExtHeaderTag() == kNimraExtHeaderTag && (!m.DeserializeNimraExtHeader() || !m.VerifyNimraExtHeader()))
        return false;
    return m.ReadBody();
}

// Returns a copy, so the frame stays valid when the message is serialized again.
std::string frameOf(const TBaseMessage& m) { return std::string(m.MessageBuffer().Bytes()); }

using msgframetest::markCompress;
using msgframetest::xorEncode;

// 77 10 | prop 35 | cmd 00 A0 00 01 | ver 10 | serial 00000000 | coder 00 |
// src 00000000 | dst 00000000 | ext 0A | len 00000030 | crc 0120, where
// 0x35 + 0xA0 + 0x01 + 0x10 + 0x0A + 0x30 = 0x0120; then 20 zero bytes.
const char* const kEmptyLoginFrame =
    "77 10 35 00 A0 00 01 10 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 30 01 20"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST(BaseMessage, EmptyRequestIsTheKnown48Bytes) {
    TLoginRequest r;
    r.MakeEmptyRequest();
    ASSERT_TRUE(r.Serialize());
    // Both sides pass through toHex, so the spacing of the handwritten frame does not matter and a
    // mismatch prints readable bytes.
    EXPECT_EQ(toHex(frameOf(r)), toHex(fromHex(kEmptyLoginFrame)));
    EXPECT_EQ(r.MessageLength(), 48u);
    EXPECT_EQ(r.HeaderCrc(), 0x0120);
    // All extension fields are zero in an empty request, so their sum is zero too.
    EXPECT_EQ(r.NimraHeaderCrc(), 0);
}

// A response with every field set. Header checksum: prop 02 + cmd A0+12 +
// ver 10 + serial 05 + coder 00 + src 0A+01 + ext 0A + len 36 = 0x0114.
// Extension: serial 10+01 + socket 01+02+03+04 + user 07 + user 09 = 0x2B.
const char* const kResponseFrame =
    "77 10 02 00 A0 00 12 10 00 00 00 05 00 0A 00 00 01 00 00 00 00 0A 00 00 00 36 01 14"
    "10 01 01 02 03 04 00 00 00 07 00 00 00 00 00 00 00 09 00 2B"
    "01 02 00 02 6F 6B";

// MakeEmptyRequest is not called here, so start mark, version and extension tag must be set by
// hand. The body comes from code and text: 01 02, then the text length 00 02, then 6F 6B. That is
// 6 bytes, and 28 + 20 + 6 = 54, or 36 hex, as the frame's length field says.
void fillResponse(TCommonResponseMessage& m) {
    m.SetStartTag(kStartTag);
    m.SetMessageVersion(kMessageVersion);
    m.SetMessageProp(mpResponse);
    m.SetCommandTag(0x00A00012);
    m.SetCommandVersion(16);
    m.SetSerialNum(5);
    m.SetSrcAddress(0x0A000001);
    m.SetExtHeaderTag(kNimraExtHeaderTag);
    m.SetNimraSerialNum(0x1001);
    m.SetSourceSocketHandle(0x01020304);
    m.SetSourceUserId(7);
    m.SetDestUserId(9);
    m.SetRetCode(0x0102);
    m.SetRetMsg("ok");
}

TEST(BaseMessage, CommonResponseFrameByteForByte) {
    TCommonResponseMessage m;
    fillResponse(m);
    ASSERT_TRUE(m.Serialize());
    EXPECT_EQ(toHex(frameOf(m)), toHex(fromHex(kResponseFrame)));

    // Reads the handwritten frame and not the one just produced, so a mistake shared by writer and
    // reader cannot cancel itself out.
    TCommonResponseMessage in;
    ASSERT_TRUE(receive(in, fromHex(kResponseFrame)));
    ASSERT_TRUE(in.ExtractRetCodeAndMsg());
    EXPECT_EQ(in.RetCode(), 0x0102);
    EXPECT_EQ(in.RetMsg(), "ok");
    EXPECT_EQ(in.MessageProp(), mpResponse);
    EXPECT_EQ(in.CommandTag(), 0x00A00012u);
    EXPECT_EQ(in.SerialNum(), 5u);
    EXPECT_EQ(in.SrcAddress(), 0x0A000001u);
    EXPECT_EQ(in.MessageBodyLength(), 6u);
    EXPECT_EQ(in.NimraSerialNum(), 0x1001);
    EXPECT_EQ(in.SourceSocketHandle(), 0x01020304u);
    EXPECT_EQ(in.SourceUserId(), 7u);
    EXPECT_EQ(in.DestUserId(), 9u);
    EXPECT_EQ(in.NimraHeaderCrc(), 0x2B);
}

TEST(BaseMessage, PropertyAndCoderBytesPackAndUnpack) {
    struct Case {
        TMessageProperty prop;
        TTransmissionMode mode;
        TMessageBound bound;
        uint8_t encoderId, compressorId;
        bool encodeInMB, compressInMB;
        uint8_t propByte, coderByte;
    };
    // The property byte holds the property in bits 0 and 1, the mode in bits 2 and 3 and the bound
    // from bit 4 on: 0x35 is 3 << 4 | 1 << 2 | 1. The coder byte holds the compressor id in bits 0
    // to 2, its flag in bit 3, the encoder id in bits 4 to 6 and its flag in bit 7: ids 2 and 1
    // with the encoder flag give 0x80 + 0x20 + 0x01 = 0xA1. An id can therefore be 7 at most.
    const Case cases[] = {
        {mpRequest, tmTransmit, mbBus, 2, 1, true, false, 0x35, 0xA1},
        {mpError, tmBroadcast, mbGroup, 0, 0, false, true, 0x2F, 0x08},
        {mpResponse, tmMulticast, mbBroker, 7, 7, true, true, 0x1A, 0xFF},
        {mpNull, tmNull, mbNull, 1, 0, false, false, 0x00, 0x10},
    };
    for (const Case& c : cases) {
        TBaseNimraMessage m;
        m.SetExtHeaderTag(kNimraExtHeaderTag);
        m.SetMessageProp(c.prop);
        m.SetTransmissionMode(c.mode);
        m.SetMessageBound(c.bound);
        m.SetEncoderId(c.encoderId);
        m.SetCompressorId(c.compressorId);
        m.SetEncodeInMB(c.encodeInMB);
        m.SetCompressInMB(c.compressInMB);
        // The functions change nothing, but they must be there: a nonzero id without a function
        // makes Serialize fail.
        m.SetCompressFunc([](bool, TMemoryStream&) { return true; });
        m.SetEncodeFunc([](bool, const TEncoderKey&, TMemoryStream&) { return true; });
        ASSERT_TRUE(m.Serialize());
        const std::string frame = frameOf(m);
        EXPECT_EQ(static_cast<uint8_t>(frame[2]), c.propByte);
        EXPECT_EQ(static_cast<uint8_t>(frame[12]), c.coderByte);

        TBaseNimraMessage in;
        ASSERT_TRUE(receive(in, frame));
        EXPECT_EQ(in.MessageProp(), c.prop);
        EXPECT_EQ(in.TransmissionMode(), c.mode);
        EXPECT_EQ(in.MessageBound(), c.bound);
        EXPECT_EQ(in.EncoderId(), c.encoderId);
        EXPECT_EQ(in.CompressorId(), c.compressorId);
        EXPECT_EQ(in.EncodeInMB(), c.encodeInMB);
        EXPECT_EQ(in.CompressInMB(), c.compressInMB);
    }
}

TEST(BaseMessage, ChecksumsCoverExactlyTheirBytes) {
    const std::string good = fromHex(kResponseFrame);
    // Flips the lowest bit of each header and extension byte in turn. That changes a sum by
    // exactly one, so a covered byte can't go unnoticed, and the stored checksums are tried as
    // well.
    for (std::size_t i = 0; i < 48; ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        TBaseNimraMessage m;
        m.MessageBuffer().Assign(bad);
        // Reading the headers does not judge them, so it succeeds for each damaged frame; only the
        // Verify calls tell.
        ASSERT_TRUE(m.DeserializeHeader());
        ASSERT_TRUE(m.DeserializeNimraExtHeader());
        // Start mark and version are neither summed nor tested.
        EXPECT_EQ(m.VerifyHeader(), i < 2 || i >= 28) << "byte " << i;
        // The two sums are separate: damage in the first 28 bytes leaves the extension valid, and
        // the reverse.
        EXPECT_EQ(m.VerifyNimraExtHeader(), i < 28) << "byte " << i;
    }
}

TEST(BaseMessage, BadFramesFailWithoutReadingPastTheBuffer) {
    const std::string good = fromHex(kResponseFrame);
    // Bytes 22 to 25 hold the length, high byte first. The header checksum is not recomputed,
    // which is why the cases below call ReadBody without VerifyHeader.
    auto withLength = [&](uint32_t length) {
        std::string f = good;
        f[22] = static_cast<char>(length >> 24);
        f[23] = static_cast<char>(length >> 16);
        f[24] = static_cast<char>(length >> 8);
        f[25] = static_cast<char>(length);
        return f;
    };
    TCommonResponseMessage m;
    // 27 is one byte short of the header, and 47 further down is one short of header plus
    // extension, so there the first part still reads.
    m.MessageBuffer().Assign(good.substr(0, 27));
    EXPECT_FALSE(m.DeserializeHeader());
    m.MessageBuffer().Assign("");
    EXPECT_FALSE(m.DeserializeHeader());
    m.MessageBuffer().Assign(good.substr(0, 47));
    EXPECT_TRUE(m.DeserializeHeader());
    EXPECT_FALSE(m.DeserializeNimraExtHeader());

    struct Case {
        const char* name;
        std::string frame;
    };
    // The intact frame has 54 bytes, so 55 is the smallest length that runs past it. With length
    // 10, subtracting the 48 header bytes in unsigned arithmetic gives a huge body size, which
    // must be caught before it is used.
    const Case cases[] = {
        {"length below the headers wraps", withLength(10)},
        {"length one past the buffer", withLength(55)},
        {"length far past the buffer", withLength(0x7FFFFFFF)},
        {"length above the maximum", withLength(kMaxMessageLength + 1)},
        {"truncated body", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        TCommonResponseMessage in;
        in.MessageBuffer().Assign(c.frame);
        ASSERT_TRUE(in.DeserializeHeader()) << c.name;
        EXPECT_FALSE(in.ReadBody()) << c.name;
    }
    // Extra bytes after the announced length are not part of the body.
    TCommonResponseMessage in;
    // The buffer holds 57 bytes, but the announced 54 decide, which leaves a body of 6.
    ASSERT_TRUE(receive(in, good + "xyz"));
    EXPECT_EQ(in.MessageBody().Size(), 6);
}

TEST(BaseMessage, SendingAgainRecomputesLengthAndChecksums) {
    TCommonResponseMessage m;
    fillResponse(m);
    ASSERT_TRUE(m.Serialize());
    m.SetRetMsg("a longer text");
    m.SetNimraSerialNum(0x2002);
    ASSERT_TRUE(m.Serialize());
    // Headers, code, text length and the 13 bytes of text make 65; the old frame had 54.
    EXPECT_EQ(m.MessageLength(), 48u + 2 + 2 + 13);
    // The second frame replaces the first in the buffer and is not appended to it.
    EXPECT_EQ(static_cast<uint64_t>(m.MessageBuffer().Size()), m.MessageLength());

    TCommonResponseMessage in;
    ASSERT_TRUE(receive(in, frameOf(m)));
    ASSERT_TRUE(in.ExtractRetCodeAndMsg());
    EXPECT_EQ(in.RetMsg(), "a longer text");
    EXPECT_EQ(in.NimraSerialNum(), 0x2002);
}

TEST(BaseMessage, CompressesThenEnciphersAndReadsBackInReverse) {
    TCommonResponseMessage m;
    fillResponse(m);
    m.SetCompressorId(1);
    m.SetEncoderId(2);
    m.SetEncoderKey(std::string("\x5A"));
    m.SetCompressFunc(markCompress);
    m.SetEncodeFunc(xorEncode);
    ASSERT_TRUE(m.Serialize());
    const std::string frame = frameOf(m);
    // 'Z' 01 02 00 02 'o' 'k', each XOR 0x5A.
    EXPECT_EQ(toHex(frame.substr(48)), "00 5B 58 5A 58 35 31");
    // The length counts the transformed body: 48 + 7, not 48 + 6.
    EXPECT_EQ(m.MessageLength(), 55u);
    // The message keeps its plain body.
    EXPECT_EQ(toHex(m.MessageBody().Bytes()), "01 02 00 02 6F 6B");

    TCommonResponseMessage in;
    ASSERT_TRUE(receive(in, frame));
    // The ids travel in the header and are known at once; key and functions are supplied
    // afterwards and are used only when the body is extracted.
    EXPECT_EQ(in.CompressorId(), 1);
    EXPECT_EQ(in.EncoderId(), 2);
    in.SetEncoderKey(std::string("\x5A"));
    in.SetCompressFunc(markCompress);
    in.SetEncodeFunc(xorEncode);
    ASSERT_TRUE(in.ExtractRetCodeAndMsg());
    EXPECT_EQ(in.RetCode(), 0x0102);
    EXPECT_EQ(in.RetMsg(), "ok");
    // A second pass does not decipher the plain body again.
    ASSERT_TRUE(in.Deserialize());
    // XOR undoes itself, so deciphering the body once more would garble it and show here.
    EXPECT_EQ(toHex(in.MessageBody().Bytes()), "01 02 00 02 6F 6B");
}

TEST(BaseMessage, FailedOrMissingTransformFailsTheSend) {
    auto fails = [](bool, TMemoryStream&) { return false; };
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    auto throws = [](bool, TMemoryStream&) -> bool { throw std::runtime_error("zlib"); };
    auto encFails = [](bool, const TEncoderKey&, TMemoryStream&) { return false; };
    struct Case {
        const char* name;
        uint8_t compressorId, encoderId;
        TCompressFunction compress;
        TEncodeFunction encode;
    };
    const Case cases[] = {
        {"compression fails", 1, 0, fails, nullptr},
        {"compression throws", 1, 0, throws, nullptr},
        {"enciphering fails", 0, 1, nullptr, encFails},
        {"compressor id without function", 1, 0, nullptr, nullptr},
        {"encoder id without function", 0, 3, nullptr, nullptr},
        {"enciphering fails after compression", 1, 1, markCompress, encFails},
    };
    for (const Case& c : cases) {
        TCommonResponseMessage m;
        fillResponse(m);
        ASSERT_TRUE(m.Serialize());  // a previous frame must not survive
        m.SetCompressorId(c.compressorId);
        m.SetEncoderId(c.encoderId);
        m.SetCompressFunc(c.compress);
        m.SetEncodeFunc(c.encode);
        m.SetEncoderKey("k");
        // An exception from the compress function also ends as false and does not reach the caller
        // of Serialize.
        EXPECT_FALSE(m.Serialize()) << c.name;
        // The buffer is emptied, so the earlier 54-byte frame cannot go out in place of the failed
        // one.
        EXPECT_EQ(m.MessageBuffer().Size(), 0) << c.name;
        // The message keeps its plain body even in the last case, where compression had already
        // succeeded, so sending can be tried again.
        EXPECT_EQ(toHex(m.MessageBody().Bytes()), "01 02 00 02 6F 6B") << c.name;
    }
}

TEST(BaseMessage, ReceiveSideTransforms) {
    // The body 'Z' 00 07 00 00 XOR 0x11: a compressed, enciphered code 7.
    TCommonResponseMessage sent;
    fillResponse(sent);
    sent.SetRetCode(7);
    sent.SetRetMsg("");
    sent.SetCompressorId(1);
    sent.SetEncoderId(1);
    sent.SetEncoderKey(std::string("\x11"));
    sent.SetCompressFunc(markCompress);
    sent.SetEncodeFunc(xorEncode);
    ASSERT_TRUE(sent.Serialize());
    const std::string frame = frameOf(sent);

    {  // Deciphering fails: both readers report it.
        TCommonResponseMessage in;
        ASSERT_TRUE(receive(in, frame));
        // No compress function is set here; the failed deciphering alone must end both calls.
        in.SetEncodeFunc([](bool, const TEncoderKey&, TMemoryStream&) { return false; });
        EXPECT_FALSE(in.Deserialize());
        EXPECT_FALSE(in.ExtractRetCodeAndMsg());
    }
    {  // Wrong key: the body does not expand.
        TCommonResponseMessage in;
        ASSERT_TRUE(receive(in, frame));
        // 'Z' is 5A; under key 11 it was sent as 4B, and key 12 turns that into 59, which is not
        // the mark.
        in.SetEncoderKey(std::string("\x12"));
        in.SetEncodeFunc(xorEncode);
        in.SetCompressFunc(markCompress);
        EXPECT_FALSE(in.Deserialize());
    }
    {  // Without functions the body is read as it came.
        TCommonResponseMessage in;
        ASSERT_TRUE(receive(in, frame));
        ASSERT_TRUE(in.Deserialize());
        // The ids in the header are nonzero, yet missing functions do not fail the receiver,
        // whereas a sender in the same state fails.
        EXPECT_EQ(toHex(in.MessageBody().Bytes()), "4B 11 16 11 11");
    }
    {  // An empty body still goes through the compress function, both ways.
        int calls = 0;
        // Reports success and leaves the bytes alone, so only the number of calls is measured.
        auto counting = [&calls](bool, TMemoryStream&) {
            ++calls;
            return true;
        };
        TBaseNimraRequestMessage r;
        r.MakeEmptyRequest();
        r.SetCompressorId(1);
        r.SetCompressFunc(counting);
        ASSERT_TRUE(r.Serialize());
        TBaseNimraMessage in;
        ASSERT_TRUE(receive(in, frameOf(r)));
        in.SetCompressFunc(counting);
        ASSERT_TRUE(in.Deserialize());
        // One call for the send and one for the receive, although there was no byte to work on.
        EXPECT_EQ(calls, 2);
    }
}

TEST(BaseMessage, ExtractRetCodeNeedsCodeAndText) {
    TCommonResponseMessage in;
    // Only the code is there; the text length that must follow is missing. LoadBody hands over a
    // body without a frame, so the headers play no part in this test.
    TMemoryStream body(fromHex("00 05"));
    in.LoadBody(body);
    EXPECT_FALSE(in.ExtractRetCodeAndMsg());
    EXPECT_EQ(in.RetCode(), 5);  // the code was read
    // The text length says 3, but only two bytes follow.
    body.Assign(fromHex("00 05 00 03 61 62"));
    in.LoadBody(body);
    EXPECT_FALSE(in.ExtractRetCodeAndMsg());
    // The text length counts bytes, not characters: the three bytes are one character in UTF-8.
    // The code 01 00 is 256, high byte first.
    body.Assign(fromHex("01 00 00 03 E9 94 99"));
    in.LoadBody(body);
    ASSERT_TRUE(in.ExtractRetCodeAndMsg());
    EXPECT_EQ(in.RetCode(), 256);
    EXPECT_EQ(in.RetMsg(), "错");
}

TEST(BaseMessage, ResponseIsAddressedBackToTheRequester) {
    TLoginRequest r;
    r.MakeEmptyRequest();
    // The addresses, handles and user ids all differ, so a response that copied the wrong one
    // would show.
    r.SetSerialNum(77);
    r.SetEncoderId(2);
    r.SetCompressorId(1);
    r.SetSrcAddress(0x11);
    r.SetDstAddress(0x22);
    r.SetNimraSerialNum(300);
    r.SetSourceSocketHandle(3);
    r.SetSourceUserId(7);
    r.SetDestSocketHandle(4);
    r.SetDestUserId(9);

    TCommonResponseMessage resp;
    resp.SetStartTag(0x01);  // untouched by MakeResponse
    resp.SetEncodeInMB(true);
    resp.MakeResponse(r);
    EXPECT_EQ(resp.MessageProp(), mpResponse);
    EXPECT_EQ(resp.TransmissionMode(), tmTransmit);
    EXPECT_EQ(resp.MessageBound(), mbBus);
    EXPECT_EQ(resp.CommandTag(), 0x00A00001u);
    EXPECT_EQ(resp.CommandVersion(), 16);
    EXPECT_EQ(resp.SerialNum(), 77u);
    EXPECT_EQ(resp.EncoderId(), 2);
    EXPECT_EQ(resp.CompressorId(), 1);
    EXPECT_EQ(resp.ExtHeaderTag(), kNimraExtHeaderTag);
    // The response gets no source of its own, and its destination address is the request's source,
    // 0x11.
    EXPECT_EQ(resp.SrcAddress(), 0u);
    EXPECT_EQ(resp.DstAddress(), 0x11u);
    // MakeResponse leaves the start mark and the in-MB flag as preset above, so whoever builds a
    // response has to set them.
    EXPECT_EQ(resp.StartTag(), 0x01);
    EXPECT_TRUE(resp.EncodeInMB());
    EXPECT_EQ(resp.NimraSerialNum(), 300);
    EXPECT_EQ(resp.SourceSocketHandle(), 0u);
    EXPECT_EQ(resp.SourceUserId(), 0u);
    // The socket handle is turned round like the address: the request's source 3 becomes the
    // destination.
    EXPECT_EQ(resp.DestSocketHandle(), 3u);
    EXPECT_EQ(resp.DestUserId(), 9u);  // the request's destination, not its source
}

TEST(BaseMessage, CloneCopiesHeadersAndRawBody) {
    TCommonResponseMessage sent;
    fillResponse(sent);
    sent.SetEncoderId(1);
    sent.SetEncoderKey(std::string("\x20"));
    sent.SetEncodeFunc(xorEncode);
    // This flag travels in the coder byte, so the received message has it set; that makes it
    // visible that Clone leaves it out.
    sent.SetCompressInMB(true);
    ASSERT_TRUE(sent.Serialize());

    TBaseNimraMessage received;
    ASSERT_TRUE(receive(received, frameOf(sent)));
    EXPECT_TRUE(received.CompressInMB());

    TCommonResponseMessage copy;
    copy.Clone(received);
    EXPECT_EQ(copy.CommandTag(), 0x00A00012u);
    EXPECT_EQ(copy.MessageLength(), received.MessageLength());
    EXPECT_EQ(copy.DestUserId(), 9u);
    EXPECT_EQ(copy.NimraHeaderCrc(), received.NimraHeaderCrc());
    EXPECT_FALSE(copy.CompressInMB());  // the two flags keep their values
    // The cloned body is still enciphered, which is why the copy needs key and function before its
    // code and text can be read.
    EXPECT_EQ(copy.MessageBody().Bytes(), received.MessageBody().Bytes());
    EXPECT_FALSE(copy.EncodeFunc());  // functions and key stay the client's job
    copy.SetEncoderKey(std::string("\x20"));
    copy.SetEncodeFunc(xorEncode);
    ASSERT_TRUE(copy.ExtractRetCodeAndMsg());
    EXPECT_EQ(copy.RetMsg(), "ok");
}

TEST(BaseMessage, EveryClassRoundTrips) {
    const std::string body = fromHex("00 01 02 FF");
    // The large values have their top bit set and unequal bytes, so sign extension or a wrong byte
    // order would not go unseen.
    auto fill = [&](TBaseMessage& m, uint8_t ext) {
        m.SetStartTag(kStartTag);
        m.SetMessageVersion(kMessageVersion);
        m.SetMessageProp(mpRequest);
        m.SetCommandTag(0xFEDCBA98);
        m.SetCommandVersion(17);
        m.SetSerialNum(0x80000001);
        m.SetSrcAddress(0xFFFFFFFF);
        m.SetDstAddress(0x01);
        m.SetExtHeaderTag(ext);
        m.MessageBody().Assign(body);
    };
    {
        // With tag 0 the plain base class writes no extension, and the body follows the 28-byte
        // header directly.
        TBaseMessage m, in;
        fill(m, 0);
        ASSERT_TRUE(m.Serialize());
        EXPECT_EQ(m.MessageBuffer().Size(), 28 + 4);
        in.MessageBuffer().Assign(frameOf(m));
        ASSERT_TRUE(in.DeserializeHeader());
        ASSERT_TRUE(in.VerifyHeader());
        ASSERT_TRUE(in.ReadBody());
        ASSERT_TRUE(in.Deserialize());
        EXPECT_EQ(in.MessageBody().Bytes(), body);
        EXPECT_EQ(in.SerialNum(), 0x80000001u);
    }
    auto nimra = [&](TBaseNimraMessage& m, TBaseNimraMessage& in) {
        fill(m, kNimraExtHeaderTag);
        m.SetNimraSerialNum(0xFFFF);
        m.SetDestSocketHandle(0xA0B0C0D0);
        ASSERT_TRUE(m.Serialize());
        ASSERT_TRUE(receive(in, frameOf(m)));
        ASSERT_TRUE(in.Deserialize());
        // Code and text are filled in by this call, and the second Serialize below needs them to
        // build the same body. It also shows that the body set by fill was replaced on sending:
        // read as code and text, 00 01 02 FF would announce 767 bytes of text and fail.
        if (auto* common = dynamic_cast<TCommonResponseMessage*>(&in)) {
            ASSERT_TRUE(common->ExtractRetCodeAndMsg());
        }
        EXPECT_EQ(in.MessageBody().Bytes(), m.MessageBody().Bytes());
        EXPECT_EQ(in.CommandTag(), 0xFEDCBA98u);
        EXPECT_EQ(in.NimraSerialNum(), 0xFFFF);
        EXPECT_EQ(in.DestSocketHandle(), 0xA0B0C0D0u);
        // Sending the received message again must give the same bytes, so no header field may get
        // lost on the way in.
        ASSERT_TRUE(in.Serialize());
        EXPECT_EQ(frameOf(in), frameOf(m));
    };
    {
        TBaseNimraMessage m, in;
        nimra(m, in);
    }
    {
        TBaseNimraRequestMessage m, in;
        nimra(m, in);
    }
    {
        TBaseNimraResponseMessage m, in;
        nimra(m, in);
    }
    {
        TCommonResponseMessage m, in;
        // The largest code that fits the two bytes of the field.
        m.SetRetCode(65535);
        m.SetRetMsg("返回");
        nimra(m, in);
        EXPECT_EQ(in.RetCode(), 65535);
        EXPECT_EQ(in.RetMsg(), "返回");
    }
}

}  // namespace
