// The requests against literal bytes: whole frames built without the
// messaging client's cipher, and every request kind as the loopback server
// receives it from the real client (deciphered), one row per kind.
#include <gtest/gtest.h>

#include <set>

#include "im/protocol/uIMClient.h"
#include "im/protocol/uIMReqProtocol.h"
#include "im/tests/IMTestSupport.h"
#include "testkit/Hex.h"

using namespace im;
using namespace imtest;
using imtest::be16;
using imtest::be32;
using imtest::text;
using testkit::fromHex;
using testkit::toHex;

namespace {

// The frame of a request as the framework writes it with no cipher.
template <class Reply, class... F>
std::string frameOf(const TIMRequestClass<Reply, F...>& AClass, std::uint16_t ASerial,
                    const std::type_identity_t<F>&... AFields) {
    // The field types are deduced from AClass alone (type_identity_t keeps AFields out of it), so
    // callers can pass plain literals. The caller chooses the serial, which makes the whole frame
    // repeatable byte for byte.
    auto m = TIMRequestMessage::Make(AClass, AFields...);
    m->MakeEmptyRequest();
    m->SetNimraSerialNum(ASerial);
    EXPECT_TRUE(m->Serialize());
    return std::string(m->MessageBuffer().Bytes());
}

}  // namespace

TEST(RequestWire, EmptyBodyRequestIsTheTwoHeaders) {
    // The frame is 48 bytes, which is also the length it carries at bytes 22 to 25 (00 00 00 30).
    // Bytes 3 to 6 are the command, 0x45400000 + 1500 = 0x454005DC, and bytes 28 and 29 the
    // serial, 4096 = 0x1000. The checksum at bytes 26 and 27 equals the sum of bytes 2 to 25, here
    // 0x01E5.
    EXPECT_EQ(toHex(frameOf(TQryUserInfoRequestMessage, 4096)),
              "77 10 35 45 40 05 DC 10 00 00 00 00 00 00 00 00 00 00 00 00 00 0A 00 00 00 30 01 E5 "
              "10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10");
}

TEST(RequestWire, BodiesAndChecksumsOfLiteralFrames) {
    // One 32-bit field makes 48 + 4 = 52 bytes. Against the empty request the length grows by 4
    // and the command by 8, so the checksum goes from 0x01E5 to 0x01F1; the serial and the body
    // lie outside the sum.
    const std::string del = frameOf(TDELFrdRequestMessage, 4097, 12345u);
    ASSERT_EQ(del.size(), 52u);
    EXPECT_EQ(toHex(del.substr(21, 7)), "0A 00 00 00 34 01 F1");
    EXPECT_EQ(toHex(del.substr(28, 2)), "10 01");
    // The slice starts two bytes before the body, so it also covers the end of the headers: 00 11
    // here, 00 10 in the frame without a body. 12345 is 0x3039.
    EXPECT_EQ(toHex(del.substr(46)), "00 11 00 00 30 39");

    // The body is a count of 1, the id 1, a text length of 1 and the character "1": 2 + 2 + 2 + 1
    // = 7 bytes, giving 55 in all. The command is 0x06D00000 + 1651 = 0x06D00673.
    const std::string status = frameOf(TSendStatusChangeRequestMessage, 4096, TStatusChangeList{{1, "1"}});
    ASSERT_EQ(status.size(), 55u);
    EXPECT_EQ(toHex(status.substr(2, 5)), "35 06 D0 06 73");
    EXPECT_EQ(toHex(status.substr(26, 2)), "01 D5");
    EXPECT_EQ(toHex(status.substr(48)), "00 01 00 01 00 01 31");
}

TEST(RequestWire, AHeaderSetterKeepsItsDestinationAndOthersLoseOne) {
    // The chat line keeps its destination through MakeEmptyRequest (mode 2:
    // property byte 0x39); a destination written into the extension header
    // before MakeEmptyRequest is reset.
    auto chat = TIMRequestMessage::Make(TBroadCastMsgRequestMessage, TBroadMsgStruct{"t", "m", 1});
    // SetDestField must survive the MakeEmptyRequest that follows, while SetDestUserId further
    // down is expected not to. Code that addresses a user through the extension header has to do
    // so after MakeEmptyRequest.
    chat->SetDestField(20002);
    chat->MakeEmptyRequest();
    ASSERT_TRUE(chat->Serialize());
    const std::string bytes(chat->MessageBuffer().Bytes());
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x39);
    // The destination sits at bytes 42 to 45, inside the 48 header bytes: 20002 is 0x4E22.
    EXPECT_EQ(toHex(bytes.substr(42, 4)), "00 00 4E 22");

    auto del = TIMRequestMessage::Make(TDELFrdRequestMessage, 1u);
    del->SetDestUserId(20002);
    del->MakeEmptyRequest();
    EXPECT_EQ(del->DestUserId(), 0u);
}

TEST(RequestWire, GatedBodiesFollowTheCommandVersion) {
    // Each case owns its request, so the array is built in place and walked by reference; the
    // requests cannot be copied.
    struct Case {
        std::unique_ptr<TIMRequestMessage> request;
        std::uint8_t version;
        std::string body;
    };
    // The same fields may or may not be written, depending on the version and the kind.
    // TDELFrdRequestMessage writes its id at 16, as the literal frame shows, but nothing at 17 or
    // 18; TQryUserListRequestMessage still writes at 17 and stops at 18; the group member query
    // and the event confirmation write at 18 too.
    Case cases[] = {
        {TIMRequestMessage::Make(TDELFrdRequestMessage, 5u), 18, ""},
        {TIMRequestMessage::Make(TDELFrdRequestMessage, 5u), 17, ""},
        {TIMRequestMessage::Make(TQryGrpMembersRequestMessage, 5u), 18, be32(5)},
        {TIMRequestMessage::Make(TQryUserListRequestMessage, std::string("a"), std::string("b")), 17,
         text("a") + text("b")},
        {TIMRequestMessage::Make(TQryUserListRequestMessage, std::string("a"), std::string("b")), 18, ""},
        {TIMRequestMessage::Make(TMQSEventMsgConfirmMessage, TMQSMsgConfirmStruct{}), 18, be16(0)},
    };
    for (Case& c : cases) {
        c.request->MakeEmptyRequest();
        // The version is changed after Make has taken the fields and before Serialize writes the
        // frame, so it is the serializing step that must look at it.
        c.request->SetCommandVersion(c.version);
        // Serialize must succeed even where the version leaves the body out. The frame then has
        // exactly 48 bytes, and substr(48) at its very end is valid and gives an empty view.
        ASSERT_TRUE(c.request->Serialize());
        EXPECT_EQ(toHex(std::string(c.request->MessageBuffer().Bytes().substr(48))), toHex(c.body))
            << c.request->ClassName() << " at " << int(c.version);
    }
}

TEST(RequestWire, EventQueryWithConditionsKeepsItsFraming) {
    // The conditions are the last member of the struct but stand in the middle of the body, before
    // the 10 and the 1. A byte 01 marks the list as present, then comes its count 2, and each
    // condition starts with an 01 of its own. Condition 3002 has no values and still writes its
    // zero count.
    TMQSEventMsgRequest q{5, 10, 1, {{3001, {"a", "bc"}}, {3002, {}}}};
    auto m = TIMRequestMessage::Make(TMQSQueryEventMsgMessage, q);
    EXPECT_EQ(toHex(m->EncodedBody()),
              toHex("\x01" + be16(5) + "\x01" + be16(1) + "\x01" + be16(2) + "\x01" + be16(3001) + be16(2) + text("a") +
                    text("bc") + "\x01" + be16(3002) + be16(0) + be16(0) + be16(10) + be16(1)));
}

TEST(RequestWire, TooLongTextOrListIsNotEncoded) {
    // Texts and lists carry a 16-bit count, so 65,535 is the longest that fits; 65,536 would wrap
    // to 0 and the receiver would misread whatever follows. BodyOk already gives the verdict after
    // Make, before any serializing.
    EXPECT_TRUE(TIMRequestMessage::Make(TQryOffLineMsgRequestMessage, std::string(65535, 'x'))->BodyOk());
    EXPECT_FALSE(TIMRequestMessage::Make(TQryOffLineMsgRequestMessage, std::string(65536, 'x'))->BodyOk());
    EXPECT_FALSE(
        TIMRequestMessage::Make(TInviteJoinTmpGrpRequestMessage, TJoinTmpGrpInfo{std::vector<std::uint32_t>(65536), 1})
            ->BodyOk());
}

namespace {

constexpr std::uint32_t kAway = imtest::kUserAway;

// One request kind: how to provoke it through the public client and what the server must then see.
// The address and destination fields default to 0, so a row that leaves them out asserts that the
// header carries none.
struct Row {
    const char* name;
    std::uint32_t command;
    std::uint8_t mode;
    std::uint8_t version;
    // Must post exactly one request, because the table is matched with the arrivals by position.
    std::function<void(TIMClient&)> call;
    // The deciphered body without the headers.
    std::string body;
    std::uint32_t destUserId = 0;
    std::uint32_t srcAddress = 0, dstAddress = 0;
};

// Yields "c1" to "c13", each with its length in front, in the order in which profile() hands the
// same values to its fields.
std::string texts13() {
    std::string s;
    for (int i = 1; i <= 13; ++i)
        s += text("c" + std::to_string(i));
    return s;
}

// Sex 1 and age 30 are single bytes on the wire, which is the 01 1E in the row that sends this
// profile.
TUserInfoDetail profile() {
    TUserInfoDetail d;
    d.CUserID = 25;
    d.Signature = "s";
    d.HeadPotraitId = 6;
    d.HeadPortrait = "p";
    d.Sex = 1;
    d.Age = 30;
    // The pointers are listed in wire order, not in an order the struct dictates. Since every
    // field gets a text of its own, two fields swapped by the encoder show up as numbers out of
    // sequence; a new text field needs a place here and a higher count in both loops.
    std::string* fields[] = {&d.Country,  &d.province,   &d.Education,   &d.Scholl,   &d.profession,
                             &d.Interest, &d.Company,    &d.Department,  &d.position, &d.Telephone,
                             &d.MSN,      &d.WorkRegion, &d.WorkProvince};
    for (int i = 0; i < 13; ++i)
        *fields[i] = "c" + std::to_string(i + 1);
    return d;
}

// The rows are sent in this order and compared in this order. Numbers mostly differ from row to
// row, so a field put in the wrong place is easy to trace. A zero byte is spelled std::string(1,
// '\0') because a literal "\0" added to a string would end at once and contribute nothing.
std::vector<Row> rows() {
    return {
        {"TQryUserInfoRequestMessage", kIM + 1500, 1, 16, [](TIMClient& c) { c.QryUserInfo({}); }, ""},
        {"TQrySysInfoRequestMessage", kIM + 1501, 1, 17, [](TIMClient& c) { c.QrySysInfoList({}); }, ""},
        {"TQryGrpInfoListRequestMessage", kIM + 1502, 1, 16, [](TIMClient& c) { c.QryGrpInfoList({}); }, ""},
        {"TQryGrpMembersRequestMessage", kIM + 1503, 1, 17, [](TIMClient& c) { c.QryGrpMembers(7, {}); }, be32(7)},
        {"TQryFrdInfoListRequestMessage", kIM + 1504, 1, 16, [](TIMClient& c) { c.QryFrdInfoList({}); }, ""},
        {"TQryFRDStatusLISTRequestMessage", kIM + 1505, 1, 16, [](TIMClient& c) { c.QryFRDStatusList({}); }, ""},
        {"TQryFRDDetailRequestMessage", kIM + 1506, 1, 16, [](TIMClient& c) { c.QryFRDDetailInfo(8, {}); }, be32(8)},
        {"TADDFrdRequestMessage", kIM + 1507, 1, 16,
         [](TIMClient& c) {
             c.ADDFrdContact({"a@b", 2, "hi"}, {});
         },
         text("a@b") + "\x02" + text("hi")},
        {"TDELFrdRequestMessage", kIM + 1508, 1, 16, [](TIMClient& c) { c.DELFrdContact(12345, {}); },
         fromHex("00 00 30 39")},
        {"TComfirmInfoRequestMessage", kIM + 1509, 1, 16,
         [](TIMClient& c) {
             // The 555 is a separate argument that goes into the header as destination; the body
             // holds just the four struct fields.
             c.AddFrdComfirmInfo({9, 10, 1, "ok"}, 555, {});
         },
         be32(9) + be32(10) + "\x01" + text("ok"), 555},
        {"TQryBlackInfoListRequestMessage", kIM + 1510, 1, 16, [](TIMClient& c) { c.QryBlackMemberList({}); }, ""},
        {"TAddBlackRequestMessage", kIM + 1511, 1, 16, [](TIMClient& c) { c.AddBlackMember(11, {}); }, be32(11)},
        {"TDelBlackRequestMessage", kIM + 1512, 1, 16, [](TIMClient& c) { c.DelBlackMember(12, {}); }, be32(12)},
        {"TCreateGrpRequestMessage", kIM + 1513, 1, 16,
         [](TIMClient& c) {
             c.CreateTeam({3, "team", 1}, {});
         },
         "\x03" + text("team") + "\x01"},
        {"TReNameGrpRequestMessage", kIM + 1514, 1, 16,
         [](TIMClient& c) {
             c.ReNameTeam({4, "new", 0}, {});
         },
         "\x04" + text("new") + std::string(1, '\0')},
        {"TDELGrpRequestMessage", kIM + 1515, 1, 16, [](TIMClient& c) { c.DeleteTeam(5, 1, {}); }, "\x05\x01"},
        {"TADDDELMemGrpRequestMessage", kIM + 1516, 1, 16,
         [](TIMClient& c) {
             // An empty member list is not left out: its count 00 00 still precedes the two bytes.
             c.ADDDELMemGrp({{}, 1, 2}, {});
         },
         be16(0) + "\x01\x02"},
        {"TQryFormalGrpInfoRequestMessage", kIM + 1519, 1, 17, [](TIMClient& c) { c.QryFormalGrpInfo(13, {}); },
         be32(13)},
        {"TApprovalJoinGrpRequestMessage", kIM + 1520, 1, 16,
         [](TIMClient& c) {
             // The user id 15 travels twice, in the body after the approval byte and in the header
             // as destination.
             c.ApprovalJoinGrp({14, 1, 15, "m", "n", "t", 16, "g", "i"}, {});
         },
         be32(14) + "\x01" + be32(15) + text("m") + text("n") + text("t") + be32(16) + text("g") + text("i"), 15},
        {"TSendAddFrdRetMessage", kIM + 1522, 1, 16, [](TIMClient& c) { c.SendAddFrdRetResp(17); }, be32(17)},
        {"TAskForJoinGrpRequestMessage", kIM + 1524, 1, 16, [](TIMClient& c) { c.AskForJoinGrp(18, "please", {}); },
         be32(18) + text("please")},
        {"TCreateFormalGrpRequestMessage", kIM + 1525, 1, 16,
         [](TIMClient& c) {
             c.CreateFormalGrp({19, "g", "d", 3, "b"}, {});
         },
         be32(19) + text("g") + text("d") + be16(3) + text("b")},
        {"TSendApplyJoinGrpRetMessage", kIM + 1526, 1, 16, [](TIMClient& c) { c.SendJoinGrpRetResp(20); }, be32(20)},
        {"TSetMailAliasRequestMessage", kIM + 1529, 1, 16, [](TIMClient& c) { c.SetMailAlias(21, "alias", {}); },
         be32(21) + text("alias")},
        {"TQryIMUserIDRequestMessage", kIM + 1530, 1, 16, [](TIMClient& c) { c.QryIMUserID(22, {}); }, be32(22)},
        {"TQryContactInfoListRequestMessage", kIM + 1531, 1, 16, [](TIMClient& c) { c.QryContactInfoList({}); }, ""},
        // A Chinese text of n characters takes 3n bytes after its count.
        {"TQryUserListRequestMessage", kIM + 1533, 1, 17, [](TIMClient& c) { c.QryUserList("张三", "", {}); },
         fromHex("00 06 E5 BC A0 E4 B8 89 00 00")},
        {"TQryGrpListRequestMessage", kIM + 1534, 1, 16, [](TIMClient& c) { c.QryGrpList(23, "g", {}); },
         be32(23) + text("g")},
        {"TModifyGroupInfoRequestMessage", kIM + 1535, 1, 16,
         [](TIMClient& c) {
             c.ModifyGroupInfo({24, "n", "e", 5, "b"}, {});
         },
         be32(24) + text("n") + text("e") + be16(5) + text("b")},
        {"TEditUserInfoRequestMessage", kIM + 1536, 1, 16, [](TIMClient& c) { c.EditUserInfo(profile(), {}); },
         be32(25) + text("s") + be16(6) + text("p") + "\x01\x1E" + texts13()},
        {"TFireGrpMemberRequestMessage", kIM + 1539, 1, 16, [](TIMClient& c) { c.FireGroupMember(26, 27, {}); },
         be32(26) + be32(27)},
        {"THandGroupAdminRequestMessage", kIM + 1552, 1, 16,
         [](TIMClient& c) {
             c.HandGroupAdmin({28, 29, 1});
         },
         be32(28) + be32(29) + "\x01"},
        {"THandGroupChairmanRequestMessage", kIM + 1553, 1, 16, [](TIMClient& c) { c.HandNewChairMan(30, 31); },
         be32(30) + be32(31)},
        {"TInvitJoinFormalGroupRequestMessage", kIM + 1554, 1, 16,
         [](TIMClient& c) {
             // The list is written as its count and then its ids, between the group id and the
             // text: 32, 00 02, 33, 34, "join".
             c.InivitNewGroupMember({32, {33, 34}, "join"});
         },
         be32(32) + be16(2) + be32(33) + be32(34) + text("join")},
        {"TDealInvitFormalGroupSendMessage", kIM + 1555, 1, 16,
         [](TIMClient& c) {
             // Almost the same layout as the join approval above, but the user id 36 stays in the
             // body and the header's destination is 0.
             c.ApprovalGrpInvit({35, 1, 36, "e", "n", "t", 37, "g", "i"});
         },
         be32(35) + "\x01" + be32(36) + text("e") + text("n") + text("t") + be32(37) + text("g") + text("i")},
        {"TRevInvitFormalGroupResultMsg", kIM + 1556, 1, 16, [](TIMClient& c) { c.SendRecvGrpInvitResultConfirm(38); },
         be32(38)},
        {"TiZelmLoginRequestMessage", kIM + 1570, 1, 16,
         [](TIMClient& c) {
             // The last number takes four bytes here, whereas small values in many other rows take
             // one.
             c.iZelmLogin({"alias", "digest", 2}, {});
         },
         text("alias") + text("digest") + be32(2)},
        {"TQryiZelmMailRequestMessage", kIM + 1571, 1, 16, [](TIMClient& c) { c.QryiZelmMail(3, {}); }, be32(3)},
        {"TSendInfoToLogRequestMessage", kLOG + 1800, 1, 16, [](TIMClient& c) { c.SendInfoToLog(39, "t", "m", {}); },
         be32(39) + text("t") + text("m")},
        {"TQryOffLineMsgRequestMessage", kLOG + 1801, 1, 16,
         [](TIMClient& c) { c.QryOffLineMsg("20240105 093007", {}); }, text("20240105 093007")},
        {"THistoryMsgRequestMessage", kLOG + 1804, 1, 16,
         [](TIMClient& c) {
             c.QryHistoryMsg({40, "b", "e", 1}, {});
         },
         be32(40) + text("b") + text("e") + "\x01"},
        {"TSendSysStatusChgRequestMessage", kLOG + 1805, 1, 16,
         [](TIMClient& c) {
             c.SendSysStatusChg({1, 41, 42, 2, "d", "t"});
         },
         "\x01" + be32(41) + be32(42) + "\x02" + text("d") + text("t")},
        {"TSendRecentRequestMessage", kLOG + 1806, 1, 16, [](TIMClient& c) { c.QryRecentInfo({}); }, ""},
        {"TSendGrpMsgRequestMessage", kSTATE + 1650, 1, 16,
         [](TIMClient& c) {
             c.SendGrpMsg({43, "t", "m"}, {});
         },
         be32(43) + text("t") + text("m")},
        {"TSendStatusChangeRequestMessage", kSTATE + 1651, 1, 16,
         [](TIMClient& c) {
             // The same status list as in the literal frame test, so the body is known both from
             // the serializer and through the real client.
             c.SendStatusChange({{1, "1"}});
         },
         fromHex("00 01 00 01 00 01 31")},
        {"TSendGrpStatusChangeRequestMessage", kSTATE + 1652, 1, 16,
         [](TIMClient& c) {
             // A list inside a record: group 44, one byte 2, a count of 1, then id 3 with its
             // text.
             c.SendGrpStatusChange({44, 2, {{3, "x"}}});
         },
         be32(44) + "\x02" + be16(1) + be16(3) + text("x")},
        {"TCreateTmpGrpRequestMessage", kSTATE + 1654, 2, 16, [](TIMClient& c) { c.CreateTmpGrp({}); }, ""},
        {"TInviteJoinTmpGrpRequestMessage", kSTATE + 1655, 1, 16,
         [](TIMClient& c) {
             // The list comes first and the group id after it, so the empty list still needs its
             // count to keep the id in place.
             c.InviteJoinTmpGrp({{}, 45}, {});
         },
         be16(0) + be32(45)},
        {"TExitGrpRequestMessage", kSTATE + 1656, 1, 16, [](TIMClient& c) { c.ExitGrp(46, 1, {}); }, be32(46) + "\x01"},
        {"TDismissGrpRequestMessage", kSTATE + 1661, 1, 16, [](TIMClient& c) { c.DismissGrp(47, {}); }, be32(47)},
        {"TBroadCastMsgRequestMessage", kNIMRA + 1517, 2, 16,
         [](TIMClient& c) {
             // The recipient is known to the server but not logged in, so the chat line has no
             // client to be passed on to. The recipient appears in the header and not in the body.
             c.BroadCastMsg(kAway, {"t", "m", 48});
         },
         text("t") + text("m") + be32(48), kAway},
        {"TSendInputRequestMessage", kNIMRA + 1538, 2, 16, [](TIMClient& c) { c.SendInputHint(kAway, 1); }, "\x01",
         kAway},
        {"TSendFileNotifyRequestMessage", kNIMRA + 1900, 2, 16,
         [](TIMClient& c) { c.SendFileNotify(kAway, "tag", "f.txt", 100, 0); },
         text("tag") + text("f.txt") + be32(100) + std::string(1, '\0'), kAway},
        {"TNotifyFileServerAddRequestMessage", kNIMRA + 1902, 2, 16,
         [](TIMClient& c) { c.NotifyFileServerAdd(kAway, "tag", "1.2.3.4", 80); },
         text("tag") + text("1.2.3.4") + be16(80), kAway},
        {"TNotifyEndSendRequestMessage", kNIMRA + 1904, 2, 16, [](TIMClient& c) { c.NotifyEndSend("tag", "f", 101); },
         text("tag") + text("f") + be32(101)},
        {"TReceiveFileNotifyRequestMessage", kNIMRA + 1910, 1, 16,
         [](TIMClient& c) { c.SendReceiveFileNotify(kAway, "tag", 1, 777); }, text("tag") + "\x01", kAway, 0, 777},
        {"TCancelFileNotifyRequestMessage", kNIMRA + 1910, 2, 16,
         [](TIMClient& c) { c.SendCancelToReveiver(kAway, "tag", 0); }, text("tag") + std::string(1, '\0'), kAway},
        {"TReturnNotifyFileServerAddressRequestMessage", kNIMRA + 1912, 1, 16,
         [](TIMClient& c) { c.SendReturnFileServerAddress(778, kAway, "tag", "addr"); }, text("tag") + text("addr"),
         kAway, 0, 778},
        {"TSendNimraTestMsgRequestMessage", kNIMRA + 9990, 2, 16,
         [](TIMClient& c) {
             c.SendNimraTestMsg(kAway, {7, "x"});
         },
         be32(7) + text("x"), kAway},
        {"TQryFileServerAddRequestMessage", kFILE + 1901, 1, 16, [](TIMClient& c) { c.QryFileServerAdd("tag"); },
         text("tag")},
        {"TNotifySendFileInfoRequestMessage", kFILE + 1903, 1, 16,
         [](TIMClient& c) {
             // The server side of this layout is read by answerFileServer, which skips to the size
             // and the two identities by position; a change in the field order has to be made
             // there as well.
             c.NotifySendFileInfo({"tag", 1, 2, "f", 3, "t", "si", "ri", 1, "d"});
         },
         text("tag") + be32(1) + be32(2) + text("f") + be32(3) + text("t") + text("si") + text("ri") + "\x01" +
             text("d")},
        {"TNotifyServRETRequestMessage", kFILE + 1905, 1, 16, [](TIMClient& c) { c.NotifyServRET("tag", 1); },
         text("tag") + "\x01"},
        // An event query without conditions is 8 bytes.
        {"TMQSQueryEventMsgMessage", kMQS + 8001, 1, 16,
         [](TIMClient& c) {
             // With no conditions a single 00 stands where the list would be: 01, 00 05, 00, 00
             // 0A, 00 01.
             c.QryEventHintMsg({5, 10, 1, {}}, {});
         },
         fromHex("01 00 05 00 00 0A 00 01")},
        // MsgId (1, 2): the high half first.
        {"TMQSEventMsgConfirmMessage", kMQS + 8004, 1, 16,
         [](TIMClient& c) {
             // The body is a count of 1, a presence byte, the application id 1 and the 64-bit
             // message id as two 32-bit halves, 13 bytes in all.
             c.ConfirmEventMsg({{1, std::uint64_t{1} << 32 | 2}}, {});
         },
         fromHex("00 01 01 00 01 00 00 00 01 00 00 00 02")},
        {"TOEMRecommandStockRequestMsg", kOEM + 9200, 1, 16,
         [](TIMClient& c) {
             c.ConfirmRecommandStock({"u", "r"}, {});
         },
         text("u") + text("r")},
    };
}

}  // namespace

TEST(RequestWire, EveryRequestKindArrivesAsItsTableSays) {
    // Comparing the two name sets fails in both directions: for a request class without a row and
    // for a row whose class is gone. The fixed count makes adding or removing a class a deliberate
    // change here too.
    const std::vector<Row> table = rows();
    std::set<std::string> names;
    for (const Row& r : table)
        names.insert(r.name);
    std::set<std::string> classes;
    for (const TIMRequestInfo* c : kIMRequestClasses)
        classes.insert(c->Name);
    ASSERT_EQ(classes.size(), 65u);
    EXPECT_EQ(names, classes);

    // Declared first so that it is destroyed last: the client and the server are gone before the
    // log settings are undone.
    imtest::IMFolder folder;
    imtest::IMServer server;
    ZrPtr<IBaseNimraClient> a = server.connect("A");
    ASSERT_TRUE(a);
    // Must outlive the client, which holds its handle. It is not pumped here, as the test looks at
    // what the server received and not at replies.
    platform::MsgTarget main;
    TIMClient client(a, main.handle());
    // The calls are made one after another on one connection, and the index-by-index comparison
    // below rests on their arriving in that order.
    for (const Row& r : table)
        r.call(client);
    // Waits for the last row's arrival; a request that was not sent makes this time out instead of
    // shifting the rows silently.
    ASSERT_TRUE(server.waitRequest(table.size()));
    const std::vector<testkit::NimraRequest> got = server.requests();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Row& r = table[i];
        const testkit::NimraRequest& q = got[i];
        // The checks share their lines across all rows, so the trace is what tells which kind
        // failed.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(q.commandTag, r.command);
        EXPECT_EQ(q.prop, 1);
        EXPECT_EQ(q.mode, r.mode);
        EXPECT_EQ(q.version, r.version);
        EXPECT_EQ(q.destUserId, r.destUserId);
        EXPECT_EQ(q.srcAddress, r.srcAddress);
        EXPECT_EQ(q.dstAddress, r.dstAddress);
        EXPECT_EQ(toHex(q.body), toHex(r.body));
    }
}

TEST(RequestWire, EachKindWaitsForTheRecordItsReplyDecodesInto) {
    // Needs no connection: it holds the request table against the response table by command.
    for (const TIMRequestInfo* c : kIMRequestClasses) {
        SCOPED_TRACE(c->Name);
        const TIMResponseClass* reply = FindResponseClass(c->Command());
        if (*c->ReplyType == typeid(TIMNoReply)) {
            // A request without a reply may still share its command with a decoder, provided that
            // one handles pushes. kNIMRA + 1517, for instance, is sent as a chat line and also
            // decoded as an incoming one.
            EXPECT_TRUE(!reply || reply->Delivery == TIMDelivery::Event);
        } else {
            // An assertion, because the next two lines dereference reply.
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->Delivery, TIMDelivery::Reply);
            EXPECT_EQ(*reply->RecordType, *c->ReplyType);
        }
    }
}

TEST(RequestWire, ARequestTooLongForItsCountIsNotPostedButLogged) {
    imtest::IMFolder folder;
    imtest::IMServer server;
    ZrPtr<IBaseNimraClient> a = server.connect("A");
    ASSERT_TRUE(a);
    platform::MsgTarget main;
    TIMClient client(a, main.handle());
    // One byte more than the 16-bit count can express, so the body cannot be encoded. The callback
    // is a real one, which makes this a request that would have been waited for.
    client.QryOffLineMsg(std::string(65536, 'x'), [](std::uint32_t, std::unique_ptr<TOffLineMsgList>) {});
    // A valid request sent afterwards shows that the first one stayed behind: if this is the first
    // to arrive, nothing went out before it, and no fixed delay is needed to prove an absence.
    client.QryRecentInfo({});
    const auto first = server.waitRequest(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->commandTag, kLOG + 1806);
    EXPECT_TRUE(folder.logHas("----TQryOffLineMsgRequestMessage发送失败。"));
    // Nothing waits for the request that never went out.
    client.StopWork();
    // The server has no rule in this test, so no reply can have brought the count down; zero means
    // the failed request was not kept as waiting.
    EXPECT_TRUE(folder.logHas("Clear cache Msg Count:-------------------UnDeal:0 Deal:0"));
}
