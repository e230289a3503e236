// The reply and push decoders against literal bodies.
#include <gtest/gtest.h>

#include <set>

#include "im/protocol/uIMRespProtocol.h"
#include "im/tests/IMTestSupport.h"
#include "platform/text/Text.h"
#include "testkit/Hex.h"

using namespace im;
using namespace imtest;
using imtest::be16;
using imtest::be32;
using imtest::text;
using testkit::fromHex;

namespace {

// The parts of an incoming message that the decoders use. The first three members are usually
// given in braces; the header values stay 0 unless a test sets them.
struct Received {
    std::uint32_t command;
    std::uint8_t version = 16;
    std::string body;
    std::uint32_t sourceUser = 0, srcAddress = 0, dstAddress = 0;
};

// Builds the message in memory and runs the same entry point for replies and pushes, with no
// server or cipher involved. A null result means that the body, the version or the command was
// refused. The class found is handed back through cls, which these tests do not need.
std::unique_ptr<TIMRecordBox> decode(const Received& r) {
    msgframe::TBaseNimraMessage m;
    m.SetCommandTag(r.command);
    m.SetCommandVersion(r.version);
    m.SetMessageProp(msgframe::mpResponse);
    m.SetSourceUserId(r.sourceUser);
    m.SetSrcAddress(r.srcAddress);
    m.SetDstAddress(r.dstAddress);
    m.MessageBody().Assign(r.body);
    const TIMResponseClass* cls = nullptr;
    return DecodeIMMessage(m, cls);
}

template <class T>
T decoded(const Received& r) {
    // Uses EXPECT and falls back to an empty T, since a function that returns a value cannot use
    // ASSERT. A failed decode is therefore reported here, and the caller's own checks fail after
    // it. The record is copied out because the box dies with this call.
    std::unique_ptr<TIMRecordBox> box = decode(r);
    EXPECT_TRUE(box) << std::hex << r.command;
    T* value = box ? RecordOf<T>(*box) : nullptr;
    EXPECT_TRUE(value) << "wrong record type";
    return value ? *value : T{};
}

// A 64-bit id as two halves, high first: msgId(1, 2) is 4,294,967,298.
std::string msgId(std::uint32_t hi, std::uint32_t lo) { return be32(hi) + be32(lo); }

}  // namespace

TEST(ResponseWire, TheTableAnswersSixtyOneCommandsWithFortySixDecoders) {
    std::set<std::uint32_t> commands;
    // A command listed by two decoders would make the lookup ambiguous, so every insert must be
    // new. There are more commands than decoders because one decoder can serve several commands.
    for (const TIMResponseClass& c : IMResponseClasses())
        for (std::uint32_t cmd : c.Commands)
            EXPECT_TRUE(commands.insert(cmd).second) << std::hex << cmd;
    EXPECT_EQ(IMResponseClasses().size(), 46u);
    EXPECT_EQ(commands.size(), 61u);
    // Requests without a reply command are answered by nothing.
    for (std::uint32_t cmd : {kIM + 1522, kIM + 1552, kSTATE + 1651, 0x12345678u})
        EXPECT_EQ(FindResponseClass(cmd), nullptr) << std::hex << cmd;
}

TEST(ResponseWire, AReturnMessageWithAnEmptyTextIsFourBytes) {
    // Two bytes of code, 00 07, and a text length of zero. The same record also serves the event
    // confirmation below, where the two characters take six bytes and the length is 00 06.
    const TReturnMsg r = decoded<TReturnMsg>({kIM + 1508, 16, fromHex("00 07 00 00")});
    EXPECT_EQ(r.RetCode, 7);
    EXPECT_EQ(r.RetMsg, "");
    EXPECT_EQ(decoded<TReturnMsg>({kMQS + 8004, 16, be16(0) + text("完成")}).RetMsg, "完成");
}

TEST(ResponseWire, SystemMessagesReadTheirRemarksOnlyAtVersion17) {
    // The body is the same bare zero count both times, so it is the version alone that gets the
    // second one refused.
    EXPECT_TRUE(decoded<TSysInfoItemList>({kIM + 1501, 17, fromHex("00 00")}).empty());
    EXPECT_FALSE(decode({kIM + 1501, 18, fromHex("00 00")}));

    // The part of an item that both versions share; version 17 appends a remark id and a remark
    // text to each item, not to the list as a whole.
    const std::string item = be32(9) + text("s") + text("r") + be32(1) + text("n1") + text("a1") + be32(2) +
                             text("n2") + text("a2") + "\x03" + text("info") + text("resp") + "\x01\x01";
    const TSysInfoItemList v16 = decoded<TSysInfoItemList>({kIM + 1501, 16, be16(1) + item});
    ASSERT_EQ(v16.size(), 1u);
    EXPECT_EQ(v16[0].SysInfo, "info");
    // A field the version does not carry keeps the record's empty value.
    EXPECT_EQ(v16[0].RemarkId, 0u);
    const TSysInfoItemList v17 = decoded<TSysInfoItemList>({kIM + 1501, 17, be16(1) + item + be32(77) + text("note")});
    ASSERT_EQ(v17.size(), 1u);
    EXPECT_EQ(v17[0].RemarkId, 77u);
    EXPECT_EQ(v17[0].Remark, "note");
    // The version-16 body is a cut version-17 body.
    EXPECT_FALSE(decode({kIM + 1501, 17, be16(1) + item}));
}

TEST(ResponseWire, GroupMembersAtVersion16LeaveTheLaterFieldsEmpty) {
    // The fields common to both versions. Version 17 adds four more after the level byte of each
    // member: group id, member type, display name and join time.
    const std::string member = be32(5) + text("name") + text("alias") + "\x01" + be16(3) + text("sign") + "\x02";
    const TGrpMemberItemList v16 = decoded<TGrpMemberItemList>({kIM + 1503, 16, be32(88) + be16(1) + member});
    // The 88 in front of the count is the list's own group id; the members' GroupId is a separate
    // field that version 16 leaves at 0.
    EXPECT_EQ(v16.GrpId, 88u);
    ASSERT_EQ(v16.MemberList.size(), 1u);
    EXPECT_EQ(v16.MemberList[0].UserLevel, 2);
    EXPECT_EQ(v16.MemberList[0].GroupId, 0u);
    EXPECT_EQ(v16.MemberList[0].MemberType, 0);
    EXPECT_EQ(v16.MemberList[0].DisplayName, "");
    EXPECT_EQ(v16.MemberList[0].JoinTime, "");
    const TGrpMemberItemList v17 = decoded<TGrpMemberItemList>(
        {kIM + 1503, 17, be32(88) + be16(1) + member + be32(88) + "\x01" + text("显示") + text("20240105 093007")});
    ASSERT_EQ(v17.MemberList.size(), 1u);
    EXPECT_EQ(v17.MemberList[0].GroupId, 88u);
    EXPECT_EQ(v17.MemberList[0].MemberType, 1);
    EXPECT_EQ(v17.MemberList[0].DisplayName, "显示");
}

TEST(ResponseWire, FormalGroupVersion17InsertsTheCreatorAndAdminCount) {
    // Both versions end alike, but version 17 puts new fields in the middle: the creator's id
    // before the name and the admin count before this tail. Reading one layout as the other would
    // shift everything behind the group name.
    const std::string tail = text("time") + text("desc") + be16(4) + text("bull") + "\x01";
    const TFormalGrpInfo v16 =
        decoded<TFormalGrpInfo>({kIM + 1519, 16, be32(3) + text("grp") + text("boss") + text("b@x") + tail});
    EXPECT_EQ(v16.CreateUserName, "boss");
    EXPECT_EQ(v16.CreateUserId, 0u);
    EXPECT_EQ(v16.AdminCount, 0u);
    // The state is the last byte of the body, so a correct value also shows that the fields before
    // it were read at their right widths.
    EXPECT_EQ(v16.GrpState, 1);
    const TFormalGrpInfo v17 = decoded<TFormalGrpInfo>(
        {kIM + 1519, 17, be32(3) + text("grp") + be32(42) + text("boss") + text("b@x") + be32(2) + tail});
    EXPECT_EQ(v17.CreateUserId, 42u);
    EXPECT_EQ(v17.AdminCount, 2u);
    EXPECT_EQ(v17.GrpBulletin, "bull");
}

TEST(ResponseWire, MemberListsDifferInWhatAMemberHolds) {
    // A friend carries its level; contacts and black-listed users do not.
    const TArrayGrpInfo friends =
        decoded<TArrayGrpInfo>({kIM + 1504, 16,
                                be16(2) + "\x01" + text("朋友") + be16(0) + "\x02" + text("t2") + be16(1) + be32(7) +
                                    text("n") + text("a") + "\x05"});
    // The first group has no members, and its zero count must be followed at once by the second
    // group.
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_TRUE(friends[0].GrpMemberlist.empty());
    EXPECT_EQ(friends[0].GrpName, "朋友");
    ASSERT_EQ(friends[1].GrpMemberlist.size(), 1u);
    EXPECT_EQ(friends[1].GrpMemberlist[0].UserLevel, 5);
    const TArrayGrpInfo contacts = decoded<TArrayGrpInfo>(
        {kIM + 1531, 16, be16(1) + "\x01" + text("c") + be16(1) + be32(7) + text("n") + text("a")});
    ASSERT_EQ(contacts.size(), 1u);
    // No level byte was sent, so the level stays 0; had the decoder expected one, the body would
    // have been a byte too short.
    EXPECT_EQ(contacts[0].GrpMemberlist[0].UserLevel, 0);
    const TArrayGrpMembers black =
        decoded<TArrayGrpMembers>({kIM + 1510, 16, be16(1) + be32(9) + text("b") + text("x")});
    ASSERT_EQ(black.size(), 1u);
    EXPECT_EQ(black[0].CRMUserID, 9u);
}

TEST(ResponseWire, AnEventListEntryWithoutPresenceStaysEmpty) {
    // Two entries. The first is a single 00 and nothing else; the second is 01, application 5, the
    // message id and two indicators, the first of them again a lone 00 and the other one 3001 with
    // the value "a".
    const std::string body = be16(2) + std::string(1, '\0') + "\x01" + be16(5) + msgId(1, 2) + be16(2) +
                             std::string(1, '\0') + "\x01" + be16(3001) + be16(1) + text("a");
    const TMQSEventMsgReturn list = decoded<TMQSEventMsgReturn>({kMQS + 8001, 16, body});
    // An absent entry still takes its place in the list, so the positions match what was sent.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].AppId, 0);
    EXPECT_EQ(list[0].MsgId, 0u);
    EXPECT_TRUE(list[0].IndicaList.empty());
    EXPECT_EQ(list[1].AppId, 5);
    EXPECT_EQ(list[1].MsgId, std::uint64_t{1} << 32 | 2);
    ASSERT_EQ(list[1].IndicaList.size(), 2u);
    EXPECT_TRUE(list[1].IndicaList[0].IndicaValue.empty());
    EXPECT_EQ(list[1].IndicaList[1].IndicaId, 3001);
    EXPECT_EQ(list[1].IndicaList[1].IndicaValue, std::vector<std::string>{"a"});
}

TEST(ResponseWire, ACutBodyIsRejectedWhole) {
    // Two members, so that some cuts fall just after a complete one. A decoder that kept what it
    // had read so far would pass there and hide the loss.
    const std::string team = "\x01" + text("t") + be16(2) + be32(7) + text("n") + text("a") + "\x05" + be32(8) +
                             text("m") + text("b") + "\x06";
    const std::string whole = be16(1) + team;
    ASSERT_TRUE(decode({kIM + 1504, 16, whole}));
    // The whole is 30 bytes, and its 30 shorter beginnings, the empty one included, must be
    // refused.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(decode({kIM + 1504, 16, whole.substr(0, cut)})) << "cut at " << cut;
    // Bytes after the last field are ignored.
    EXPECT_TRUE(decode({kIM + 1504, 16, whole + "more"}));
}

TEST(ResponseWire, ACountBeyondTheBytesLeftIsRejected) {
    // A count of 65,535 with four bytes behind it cannot be met, so the decoder must refuse it.
    // Below, the group id comes first and the count is the last thing in the body.
    for (std::uint32_t cmd : {kIM + 1504, kIM + 1505, kIM + 1510, kMQS + 8001})
        EXPECT_FALSE(decode({cmd, 16, fromHex("FF FF 00 00 00 00")})) << std::hex << cmd;
    EXPECT_FALSE(decode({kIM + 1503, 16, be32(1) + fromHex("FF FF")}));
}

// Every decoder: its smallest body (every count and text empty) decodes,
// one byte less does not, and the versions it has no layout for are
// rejected.
TEST(ResponseWire, EveryDecoderRejectsAnyBodyShorterThanItsLayout) {
    for (const TIMResponseClass& c : IMResponseClasses()) {
        SCOPED_TRACE(c.Name);
        for (std::uint8_t version : {std::uint8_t{16}, std::uint8_t{17}}) {
            if (version == 17 && !c.HasVersion17) {
                // 200 zero bytes are ample for the layouts measured below, so the refusal has to
                // come from the version and not from a lack of bytes.
                EXPECT_FALSE(decode({c.Commands[0], 17, std::string(200, '\0')}));
                continue;
            }
            // Zero bytes read as zero counts and empty texts, so growing such a body one byte at a
            // time finds the shortest layout without a table of sizes. The limit of 200 ends the
            // search if a decoder accepts nothing.
            std::size_t smallest = 0;
            while (smallest <= 200 && !decode({c.Commands[0], version, std::string(smallest, '\0')}))
                ++smallest;
            ASSERT_LE(smallest, 200u);
            // Checked before smallest - 1 is formed, which would wrap around at 0. It also means
            // that no decoder may accept an empty body.
            ASSERT_GT(smallest, 0u);
            EXPECT_FALSE(decode({c.Commands[0], version, std::string(smallest - 1, '\0')}));
        }
        EXPECT_FALSE(decode({c.Commands[0], 15, std::string(200, '\0')}));
    }
}

TEST(ResponseWire, PushesTakeTheSenderAndAddressesFromTheHeaders) {
    // The body holds the time, the text and the tag; the sender is not in it and has to come from
    // the message header.
    Received chat{kNIMRA + 1517, 16, text("20240105 093007") + text("你好") + be32(1)};
    chat.sourceUser = 20001;
    const TIMRecvBroadCastChat c = decoded<TIMRecvBroadCastChat>(chat);
    EXPECT_EQ(c.SendUserID, 20001u);
    EXPECT_EQ(c.MsgInfo, "你好");
    EXPECT_EQ(c.MsgTag, 1u);

    Received offer{kNIMRA + 1900, 16, text("tag") + text("a.txt") + be32(100) + "\x02"};
    offer.sourceUser = 20001;
    // Two different addresses, so that source and destination taken the wrong way round would
    // show.
    offer.srcAddress = 11;
    offer.dstAddress = 12;
    const TIMRecvNotifySendFile f = decoded<TIMRecvNotifySendFile>(offer);
    EXPECT_EQ(f.SendUserID, 20001u);
    EXPECT_EQ(f.FileSize, 100u);
    EXPECT_EQ(f.FileType, 2);
    EXPECT_EQ(f.SourceAdd, 11u);
    EXPECT_EQ(f.DestAdd, 12u);

    Received answer{kNIMRA + 1910, 16, text("tag") + "\x01"};
    answer.srcAddress = 13;
    const TIMSendFileNotifyResult r = decoded<TIMSendFileNotifyResult>(answer);
    EXPECT_EQ(r.Approval, 1);
    EXPECT_EQ(r.SourceAdd, 13u);
}

// What others send is held to the lengths the editors give: a name 30, a
// group's description 30, a signature 100, a bulletin 200 UTF-16 units,
// cut between characters; a wire text may otherwise be 65,535 bytes.
TEST(ResponseWire, NamesSignaturesAndBulletinsAreHeldToTheirEditorsLengths) {
    // 65,535 divides by 3 without a remainder, so the loop fills the text to the last byte its
    // count allows.
    std::string longest;  // 21,845 characters of three bytes: the most a text carries
    while (longest.size() + 3 <= 65535)
        longest += "签";
    // 101 units in 301 bytes. The ASCII letter in front moves the characters off multiples of
    // three, so a cut made by bytes would land inside one.
    const std::string name = "a" + longest.substr(0, 3 * 100);  // one ASCII, then 100 characters
    const auto units = [](const std::string& s) { return platform::text::utf16Length(s); };

    const TFrdStatusList status =
        decoded<TFrdStatusList>({kIM + 1505, 16, be16(1) + be32(7) + "\x01" + be16(3) + text(longest)});
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(units(status[0].Signature), 100u);
    // 100 characters of one unit and three bytes each make 300 bytes.
    EXPECT_EQ(status[0].Signature, longest.substr(0, 300));

    const std::string member = be32(5) + text(name) + text("alias") + "\x01" + be16(3) + text(longest) + "\x02";
    const TGrpMemberItemList members = decoded<TGrpMemberItemList>(
        {kIM + 1503, 17, be32(88) + be16(1) + member + be32(88) + "\x01" + text(name) + text("20240105 093007")});
    ASSERT_EQ(members.MemberList.size(), 1u);
    // 30 units are the letter and 29 characters: 1 + 3 * 29 = 88 bytes.
    EXPECT_EQ(members.MemberList[0].IMUserName, name.substr(0, 1 + 3 * 29));
    EXPECT_EQ(units(members.MemberList[0].Signature), 100u);
    EXPECT_EQ(units(members.MemberList[0].DisplayName), 30u);
    EXPECT_EQ(members.MemberList[0].IMUserMailAlias, "alias");

    const TArrayGrpInfo friends = decoded<TArrayGrpInfo>(
        {kIM + 1504, 16, be16(1) + "\x01" + text(name) + be16(1) + be32(7) + text(name) + text("a") + "\x05"});
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(units(friends[0].GrpName), 30u);
    ASSERT_EQ(friends[0].GrpMemberlist.size(), 1u);
    EXPECT_EQ(units(friends[0].GrpMemberlist[0].IMUserName), 30u);

    // The address "b@x" and the time are short here because this test sets no limit for them; the
    // four long texts are each cut to a limit of their own.
    const TFormalGrpInfo group =
        decoded<TFormalGrpInfo>({kIM + 1519, 16,
                                 be32(3) + text(longest) + text(longest) + text("b@x") + text("time") + text(longest) +
                                     be16(4) + text(longest) + "\x01"});
    EXPECT_EQ(units(group.GrpName), 30u);
    EXPECT_EQ(units(group.CreateUserName), 30u);
    EXPECT_EQ(units(group.GrpDesc), 30u);
    EXPECT_EQ(units(group.GrpBulletin), 200u);

    const TRecentPersonList recent = decoded<TRecentPersonList>(
        {kLOG + 1806, 16,
         be16(1) + be32(9) + text(longest) + be16(1) + "\x01" + text("20240105 093007") + text(longest)});
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(units(recent[0].PersonName), 30u);
    EXPECT_EQ(units(recent[0].Sign), 100u);

    // Mail aliases 30, a system message's group name (its remark) 30, the
    // texts attached to requests and invitations 100.
    const TArrayGrpInfo aliased = decoded<TArrayGrpInfo>(
        {kIM + 1504, 16, be16(1) + "\x01" + text("g") + be16(1) + be32(7) + text("n") + text(longest) + "\x05"});
    EXPECT_EQ(units(aliased[0].GrpMemberlist[0].IMUserMailAlias), 30u);
    // The long text goes into both aliases, both message texts and, at version 17, the remark, so
    // one item covers five cuts with two different limits.
    const std::string item = be32(9) + text("s") + text("r") + be32(1) + text("n1") + text(longest) + be32(2) +
                             text("n2") + text(longest) + "\x03" + text(longest) + text(longest) + "\x01\x01";
    const TSysInfoItemList sys = decoded<TSysInfoItemList>({kIM + 1501, 17, be16(1) + item + be32(77) + text(longest)});
    ASSERT_EQ(sys.size(), 1u);
    for (const std::string* alias : {&sys[0].SendIMUserMailAlias, &sys[0].RecvIMUserMailAlias})
        EXPECT_EQ(units(*alias), 30u);
    EXPECT_EQ(units(sys[0].Remark), 30u);
    EXPECT_EQ(units(sys[0].SysInfo), 100u);
    EXPECT_EQ(units(sys[0].RespSysInfo), 100u);
    const TRecvGroupInvitInfo invit = decoded<TRecvGroupInvitInfo>(
        {kNIMRA + 1557, 16,
         be32(1) + text("t") + be32(2) + text("p") + text("p@x") + be32(3) + text("g") + text(longest)});
    EXPECT_EQ(units(invit.InvitMessage), 100u);
    // A short text must come through unchanged next to one that was cut.
    EXPECT_EQ(invit.InvitPersonEmail, "p@x") << "other texts as they came";

    // A character outside the basic plane takes two units and is never split.
    std::string wide;
    // Each of these characters is four bytes in UTF-8 and a surrogate pair in UTF-16.
    for (int i = 0; i < 60; ++i)
        wide += "\xF0\x9F\x98\x80";
    const TFrdStatusList emoji =
        decoded<TFrdStatusList>({kIM + 1505, 16, be16(1) + be32(7) + "\x01" + be16(3) + text("x" + wide)});
    // The "x" takes one of the 100 units, and 49 pairs take 98 more. One unit is left over, too
    // little for another pair, so the result has 99 units instead of half a character at the end.
    EXPECT_EQ(emoji[0].Signature, "x" + wide.substr(0, 4 * 49));
}
