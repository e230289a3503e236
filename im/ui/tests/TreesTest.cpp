// The contact trees: order by state, role and pinyin, what each node paints
// (portrait, state mark, texts and their colours, separators), the mouse,
// keys and hints; and a picture of a friend tree beside a tab strip.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <filesystem>

#include "im/common/IMCommon.h"
#include "im/common/uIMConfiger.h"
#include "im/data/uIMPerson.h"
#include "im/ui/IMDrawing.h"
#include "im/ui/IMTimers.h"
#include "im/ui/uIMDM.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTree.h"
#include "im/ui/uTabGroup.h"
#include "im/user/uIMFriendManager.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/paths/Paths.h"
#include "testkit/Paths.h"
#include "testkit/TempDir.h"

using namespace im;
using namespace im::ui;

namespace treestest {

// A portrait frame of ten pictures, picture i filled (20 i, 100, 200 - 10 i).
class PortraitFixture {
public:
    // Writes p0.bmp to p9.bmp into the temporary folder, then installs a portrait frame over them
    // as the shared one. The pictures come first so that the frame finds them whenever it loads.
    // skin is a local, so the frame can use it no longer than this constructor runs.
    PortraitFixture() {
        std::filesystem::create_directories(FDir.path());
        for (int i = 0; i < 10; ++i) {
            QImage img(40, 40, QImage::Format_RGB32);
            // Each picture is one solid colour, so a single pixel tells which one was painted:
            // picture 3 is (60, 100, 170). For i up to 9 the channels stay between 0 and 255.
            img.fill(QColor(20 * i, 100, 200 - 10 * i));
            // The name must start with the "p" that substr gives in the skin text below.
            img.save(QString::fromStdString((FDir / ("p" + std::to_string(i) + ".bmp")).string()), "BMP");
        }
        TConfigerData skin(R"(<configer><TIMPortrait><imagelist substr="p" col="5" margin="6" imgheight="40" )"
                           R"(imgcount="10"/></TIMPortrait></configer>)");
        TIMPortrait::SetPortraitFrame(std::make_unique<TIMPortrait>(&skin, FDir.path()));
        // The hint window is shared by the whole process; freeing it here keeps a hint queued by
        // an earlier test out of this one.
        TIMHintWindow::FreeHintWindow();
    }
    // Runs before FDir is destroyed, so the frame is gone before its pictures are. Tests declare
    // the fixture first, which makes it outlive their trees and persons.
    ~PortraitFixture() {
        TIMPortrait::SetPortraitFrame(nullptr);
        TIMHintWindow::FreeHintWindow();
    }

private:
    testkit::TempDir FDir{"im-trees"};
};

// Makes a friend whose alias follows from the id, "u1" for id 1, which the detail list's caption
// relies on. The caller owns the result; trees are handed a plain pointer, so the friend has to
// live as long as its node is in use.
std::unique_ptr<TIMFriendMember> Friend(std::uint32_t id, const std::string& name, TIMUserState state,
                                        const std::string& sign = {}, std::uint16_t pic = 0) {
    auto f = std::make_unique<TIMFriendMember>(id, ptFrd);
    f->PersonBaseInfo().IMUserName = name;
    f->PersonBaseInfo().IMUserMailAlias = "u" + std::to_string(id);
    f->PersonStateInfo().Signature = sign;
    f->PersonStateInfo().HeadPicID = pic;
    f->SetState(state);
    return f;
}

// Makes a group member through one TGrpMemberItem, so id, name, state and role arrive together.
// The tests use role 0 for the chair, 1 for an admin and 2 for an ordinary member.
std::unique_ptr<TIMGroupMember> Member(std::uint32_t id, const std::string& name, TIMUserState state, int role) {
    auto m = std::make_unique<TIMGroupMember>(id, ptGrpMember);
    TGrpMemberItem item;
    item.CRMUserID = id;
    item.IMUserName = name;
    item.UserStatus = state;
    item.MemberType = static_cast<std::uint8_t>(role);
    m->SetGrpMemberStateInfo(item);
    return m;
}

// The pixel positions asserted below hold for this pair of sizes; the picture test at the end uses
// its own pair, 24 and 36.
THeadStruct Head() { return THeadStruct{20, 32}; }

// Reads the person names from top to bottom. In a friend tree a node with text "0" carries a team
// and one with "1" a person, so the text is checked before the cast. In the other trees every node
// is taken for a person.
std::vector<std::string> NamesInOrder(const TIMBaseTreeView& t) {
    std::vector<std::string> out;
    for (const TIMTreeNode* n : t.VisibleNodes())
        if (n->Text == "1" || t.FTreeType() != ttFriend)
            out.push_back(static_cast<const TIMPerson*>(n->Data)->PersonBaseInfo().IMUserName);
    return out;
}

}  // namespace treestest

using namespace treestest;

// Sorting is checked through whole trees first, then through CompareNodes directly for ties and
// for nodes without data.
TEST(IMTrees, FriendsSortByStateThenPinyinAndOnlyByNameWhileDisconnected) {
    PortraitFixture portraits;
    std::vector<std::unique_ptr<TIMFriendMember>> people;
    // The list is mixed on purpose: neither the order of adding nor its reverse is the expected
    // one, so a sort that does nothing fails.
    people.push_back(Friend(1, "赵六", STOFFLINE));
    people.push_back(Friend(2, "王五", STAWAY));
    people.push_back(Friend(3, "李四", STBUSY));
    people.push_back(Friend(4, "张三", STONLINE));
    people.push_back(Friend(5, "陈七", STINTERRUPT));
    people.push_back(Friend(6, "安八", STONLINE));
    TIMFriendTree tree(Head(), 1, 2);
    tree.SetBounds(220, 400);
    for (auto& p : people)
        tree.AddANode(nullptr, "1", p.get(), false);
    tree.AlphaSort();
    // 安八 and 张三 are both online, so pinyin decides between them, A before Z. 陈七 would come early
    // by name, but an interrupted state ranks below away and above offline.
    EXPECT_EQ(NamesInOrder(tree), (std::vector<std::string>{"安八", "张三", "李四", "王五", "陈七", "赵六"}));
    // Changing the connection is followed by a new sort, because the order has to be computed
    // again. The states now play no part, and the pinyin initials are compared: 赵六 is ZL and 张三 is
    // ZS. Full spelling would put zhang before zhao and turn the two round.
    tree.SetIsConnect(false);
    tree.AlphaSort();
    EXPECT_EQ(NamesInOrder(tree),
              (std::vector<std::string>{"安八", "陈七", "李四", "王五", "赵六", "张三"}));  // ZL before ZS
    // Two online friends of one name are equal.
    auto a = Friend(7, "同名", STONLINE), b = Friend(8, "同名", STONLINE);
    // These nodes are never added to the tree; CompareNodes needs no more than their Text and
    // Data.
    TIMTreeNode na, nb;
    na.Text = nb.Text = "1";
    na.Data = a.get();
    nb.Data = b.get();
    // Connected again, so that the states take part in the comparison too. The ids 7 and 8 differ,
    // yet the result is 0: the id is no tie-breaker.
    tree.SetIsConnect(true);
    EXPECT_EQ(tree.CompareNodes(&na, &nb), 0);
    // Teams: the special classes first, then my friends, others, the black list.
    TIMFriendTeam mine({0, "我的好友"}, tcMyFriend), other({3, "客户"}, tcNormal), black({256, "黑名单"}, tcBlack),
        online({1000, "在线"}, tcOnline);
    TIMFriendTree teams(Head(), 1, 2);
    // By team id the order would be 0, 3, 256, 1000. The expected list starts with 1000, which
    // shows that the class of a team decides before its id.
    for (TIMFriendTeam* t : {&black, &other, &mine, &online})
        teams.AddANode(nullptr, "0", t, false);
    teams.AlphaSort();
    std::vector<std::string> order;
    for (const TIMTreeNode* n : teams.VisibleNodes())
        order.push_back(static_cast<TIMFriendTeam*>(n->Data)->TeamInfo().TeamName);
    EXPECT_EQ(order, (std::vector<std::string>{"在线", "我的好友", "客户", "黑名单"}));
    // Nodes without data compare equal.
    TIMTreeNode empty;
    empty.Text = "1";
    // One missing Data is enough for a result of 0, although na still has its friend.
    EXPECT_EQ(tree.CompareNodes(&empty, &na), 0);
}

// Being present outranks the role, and the role outranks the kind of presence: the busy admin
// stands above the ordinary members who are online, while the offline admin stands below them.
TEST(IMTrees, MembersSortPresentFirstByRoleThenPinyin) {
    PortraitFixture portraits;
    std::vector<std::unique_ptr<TIMGroupMember>> m;
    m.push_back(Member(1, "普通乙", STONLINE, 2));
    m.push_back(Member(2, "管理甲", STOFFLINE, 1));
    m.push_back(Member(3, "群主", STONLINE, 0));
    m.push_back(Member(4, "普通甲", STOFFLINE, 2));
    m.push_back(Member(5, "管理乙", STBUSY, 1));
    m.push_back(Member(6, "阿普通", STONLINE, 2));
    TIMGroupMemberTree tree(Head(), 3);
    tree.SetBounds(200, 300);
    for (auto& p : m)
        tree.AddANode(nullptr, "", p.get(), false);
    tree.AlphaSort();
    // Within ordinary members who are present, 阿普通 (A) precedes 普通乙 (P). The offline ones repeat
    // the same order by role: 管理甲, then 普通甲.
    EXPECT_EQ(NamesInOrder(tree), (std::vector<std::string>{"群主", "管理乙", "阿普通", "普通乙", "管理甲", "普通甲"}));
    // The role icons: the chair and admins get theirs, others none.
    gfx::RecordingCanvas c(200, 300);
    // Painting also stores the rectangles in each person's PersonUiInfo, so FlatRect can be read
    // after this call and not before.
    tree.Paint(c);
    const std::vector<std::string> texts = c.texts();
    // One text for each of the six members: a role adds an icon and no words.
    EXPECT_EQ(texts.size(), 6u);
    // m[2] is the chair, sorted into the top row. Its icon is 16 by 16, starting three pixels
    // below the row's top edge.
    EXPECT_EQ(m[2]->PersonUiInfo().FlatRect, (gfx::Rect{0, 3, 16, 19}));
}

TEST(IMTrees, OfflineAndDisconnectedFriendsPaintGrayWithoutStateMarks) {
    PortraitFixture portraits;
    // Both friends use picture 3, so a difference between their portraits can come from nothing
    // but the state.
    auto on = Friend(1, "张三", STONLINE, "今天看好银行", 3);
    auto off = Friend(2, "李四", STOFFLINE, "", 3);
    TIMFriendTree tree(Head(), 1, 2);
    tree.SetBounds(220, 200);
    // The last argument false puts a new node in front of its siblings. onNode is added second and
    // therefore stands first, without a sort.
    TIMTreeNode* offNode = tree.AddANode(nullptr, "1", off.get(), false);
    TIMTreeNode* onNode = tree.AddANode(nullptr, "1", on.get(), false);
    ASSERT_EQ(tree.VisibleNodes().front(), onNode);
    // Paints the same tree twice: into a bitmap, to read the resulting pixels, and into a
    // recorder, to read texts, colours and the kinds of drawing calls.
    const auto paint = [&](gfx::Bitmap& b, gfx::RecordingCanvas& r) {
        gfx::ImageCanvas c(b);
        tree.Paint(c);
        tree.Paint(r);
    };
    // Takes the middle of the portrait, well away from the state mark in its lower right corner.
    // The picture is one solid colour, so scaling does not change the value.
    const auto colourAt = [](const gfx::Bitmap& b, const gfx::Rect& head) {
        return b.pixel(head.left + head.width() / 2, head.top + head.height() / 2);
    };
    const gfx::Bitmap& colour3 = *TIMPortrait::CreatePortraitFrame().GetPortrait(3);
    // The expected gray is made from the same source picture, so the test holds no gray value of
    // its own.
    gfx::Bitmap gray3;
    MakeGrayBitmap(colour3, gray3);
    {
        gfx::Bitmap b(220, 200);
        gfx::RecordingCanvas r(220, 200);
        paint(b, r);
        EXPECT_EQ(colourAt(b, on->PersonUiInfo().HeadRect), colour3.pixel(5, 5));
        EXPECT_EQ(colourAt(b, off->PersonUiInfo().HeadRect), gray3.pixel(5, 5));
        // Black name and gray signature online; gray name offline; one state mark.
        const auto texts = r.opsOf(gfx::OpKind::TextOut);
        // Three texts, not four: 李四 has an empty signature, and an empty signature paints nothing.
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, "张三");
        EXPECT_EQ(texts[0].state.textColor, 0u);
        EXPECT_EQ(texts[1].text, "今天看好银行");
        EXPECT_EQ(texts[1].state.textColor, 0x808080u);
        EXPECT_EQ(texts[2].text, "李四");
        EXPECT_EQ(texts[2].state.textColor, 0x808080u);
        const gfx::Rect head = on->PersonUiInfo().HeadRect;
        const gfx::Bitmap& mark = *TIMDM::GetIMDM().ImageListState9().image(STONLINE);
        // The mark is placed with its upper left corner nine pixels left of and above the
        // portrait's lower right corner; (4, 4) is a point near the middle of the mark.
        EXPECT_EQ(b.pixel(head.right - 9 + 4, head.bottom - 9 + 4), mark.pixel(4, 4));
        // The mark is recorded as single pixels. The offline friend has the lower row, so any such
        // pixel at or below that row's top would belong to it.
        int marks = 0;
        for (const auto& op : r.opsOf(gfx::OpKind::SetPixel))
            marks += op.points[0].y >= off->PersonUiInfo().NodeRect.top;
        EXPECT_EQ(marks, 0);
        // Without this check the zero above would also hold if no mark were painted at all.
        EXPECT_FALSE(r.opsOf(gfx::OpKind::SetPixel).empty());
    }
    // Disconnected: black text kept, gray portrait, no mark.
    tree.SetIsConnect(false);
    {
        gfx::Bitmap b(220, 200);
        gfx::RecordingCanvas r(220, 200);
        paint(b, r);
        EXPECT_EQ(colourAt(b, on->PersonUiInfo().HeadRect), gray3.pixel(5, 5));
        // Text 0 is still 张三. The friend's own state stays online while the tree is disconnected,
        // and the name's colour follows the friend, whereas portrait and mark follow the
        // connection as well.
        EXPECT_EQ(r.opsOf(gfx::OpKind::TextOut)[0].state.textColor, 0u);
        EXPECT_TRUE(r.opsOf(gfx::OpKind::SetPixel).empty());
    }
    // The current node's name is red.
    tree.SetIsConnect(true);
    tree.SetCurrentNode(offNode);
    gfx::RecordingCanvas r(220, 200);
    tree.Paint(r);
    // Colours keep red in the low byte, so 0x0000FF is red. Text 2 is 李四's name, which was gray
    // above because the friend is offline: being current overrides that gray.
    EXPECT_EQ(r.opsOf(gfx::OpKind::TextOut)[2].state.textColor, 0x0000FFu);
    EXPECT_EQ(r.opsOf(gfx::OpKind::FillRect)[2].brush.color, kIMSelectedNodeColor);
}

TEST(IMTrees, SeparatorsStayAwayFromTeamHeaders) {
    PortraitFixture portraits;
    TIMFriendTeam t1({0, "我的好友"}, tcMyFriend), t2({3, "同事"}, tcNormal);
    auto a = Friend(1, "甲", STONLINE), b = Friend(2, "乙", STONLINE), c = Friend(3, "丙", STONLINE);
    // An empty configuration gives the tree no picture for the team headers and so brings out the
    // gradient checked below. It is declared before the tree and outlives it.
    const TConfigerData noSkin("<configer/>");
    TIMFriendTree tree(Head(), 1, 2, &noSkin);
    tree.SetBounds(200, 400);
    // The last argument true appends, so the rows stand in the order of these calls: header 0 to
    // 20, 甲 20 to 60, 乙 60 to 100, header 100 to 120, 丙 120 to 160.
    TIMTreeNode* h1 = tree.AddANode(nullptr, "0", &t1, true);
    tree.AddANode(h1, "1", a.get(), true);
    tree.AddANode(h1, "1", b.get(), true);
    TIMTreeNode* h2 = tree.AddANode(nullptr, "0", &t2, true);
    tree.AddANode(h2, "1", c.get(), true);
    // Rows: header 20, persons 40.
    EXPECT_EQ(tree.GetNodeRect(h2), (gfx::Rect{0, 100, 200, 120}));
    gfx::RecordingCanvas r(200, 400);
    tree.Paint(r);
    // Lines are picked out by the separator's pen colour, so other polylines do not count. 甲's row
    // ends at 60 and its line lies two pixels higher, at 58. 乙 is followed by a header and 丙 by
    // nothing, so neither gets one.
    std::vector<int> lines;
    for (const auto& op : r.opsOf(gfx::OpKind::Polyline))
        if (op.state.pen.color == kIMSeparatorColor)
            lines.push_back(op.points[0].y);
    // Only between the two persons of the first team (under 甲's row).
    EXPECT_EQ(lines, std::vector<int>{58});
    // Team headers: the gradient without a skin picture, the caption at 26.
    const auto grads = r.opsOf(gfx::OpKind::GradientFill);
    // One gradient for each of the two headers; person rows have none.
    ASSERT_EQ(grads.size(), 2u);
    EXPECT_EQ(grads[0].color, 0x00DDD3C9u);
    EXPECT_EQ(grads[0].color2, 0x00C5BCAFu);
    EXPECT_EQ(r.opsOf(gfx::OpKind::TextOut)[0].points[0], (gfx::Point{26, 5}));
    // Left of it the arrow by the state index: down while open, right while closed.
    tree.SetExpanded(h1, true);
    // A fresh recorder for each state, because operations pile up in a recorder and index 0 would
    // still be the earlier arrow.
    gfx::RecordingCanvas open(200, 400);
    tree.Paint(open);
    ASSERT_FALSE(open.opsOf(gfx::OpKind::Polygon).empty());
    EXPECT_EQ(open.opsOf(gfx::OpKind::Polygon)[0].points[2], (gfx::Point{13, 12}));
    // A collapsed team hides its members.
    tree.SetExpanded(h1, false);
    // What remains is the first header, the second header and 丙; the second team stays open.
    EXPECT_EQ(tree.VisibleNodes().size(), 3u);
    // The state index changes with SetExpanded itself, before the next paint uses it to choose the
    // arrow.
    EXPECT_EQ(h1->StateIndex, 0);
    gfx::RecordingCanvas closed(200, 400);
    tree.Paint(closed);
    EXPECT_EQ(closed.opsOf(gfx::OpKind::Polygon)[0].points[1], (gfx::Point{15, 10}));
}

// Both views have to keep a signature inside the row, and the recorded texts show how each
// shortens it.
TEST(IMTrees, SignaturesAreCutPlainInTheFriendTreeAndWithDotsInTheDetailList) {
    PortraitFixture portraits;
    const std::string longSign = "这是一条很长很长很长很长很长很长的个性签名";
    const std::string markup = "<img src=\"x.png\">";
    auto f = Friend(1, "张三", STONLINE, longSign);
    auto g = Friend(2, "李四", STONLINE, markup);
    TIMFriendTree tree(Head(), 1, 2);
    tree.SetBounds(200, 100);
    // New nodes go to the front, so 张三, added last, has the top row: texts 0 and 1 are his name
    // and signature, 2 and 3 are those of 李四.
    tree.AddANode(nullptr, "1", g.get(), false);
    tree.AddANode(nullptr, "1", f.get(), false);
    gfx::RecordingCanvas r(200, 100);
    tree.Paint(r);
    const auto texts = r.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    const std::string cut = texts[1].text;
    EXPECT_LT(cut.size(), longSign.size());
    // The cut text has to be a plain beginning of the signature, which rules out added dots.
    EXPECT_EQ(longSign.compare(0, cut.size(), cut), 0);
    EXPECT_LT(texts[1].points[0].x + r.textExtent(cut).cx, 200);
    EXPECT_EQ(texts[3].text, markup);  // markup from others is plain text
    // The rectangle is as wide as the text really painted, not as the whole signature, so the hint
    // answers to what is visible. Rectangles are kept with the person, and the detail list below
    // shows the same person, so this is read straight after the tree's paint.
    EXPECT_EQ(f->PersonUiInfo().SignRect.width(), r.textExtent(cut).cx);

    TIMDetailList list(Head());
    list.SetBounds(200, 100);
    list.AddANode(nullptr, "", f.get(), false);
    gfx::RecordingCanvas d(200, 100);
    list.Paint(d);
    const auto dt = d.opsOf(gfx::OpKind::TextOut);
    ASSERT_EQ(dt.size(), 2u);
    EXPECT_EQ(dt[0].text, "张三(u1)");
    // There must be text before the dots. The check also guards the next line, where size() - 3
    // would wrap round for a shorter string.
    ASSERT_GT(dt[1].text.size(), 3u);
    EXPECT_EQ(dt[1].text.substr(dt[1].text.size() - 3), "...");
    EXPECT_LT(dt[1].points[0].x + d.textExtent(dt[1].text).cx, 200);
    // A name and alias wider than the row are cut with dots too.
    auto wide = Friend(3, "王五王五王五王五王五王五王五王五王五王五", STONLINE);
    wide->PersonBaseInfo().IMUserMailAlias = std::string(30, 'w');
    TIMDetailList wideList(Head());
    wideList.SetBounds(200, 100);
    wideList.AddANode(nullptr, "", wide.get(), false);
    gfx::RecordingCanvas w(200, 100);
    wideList.Paint(w);
    const auto wt = w.opsOf(gfx::OpKind::TextOut);
    // This friend has no signature, so name and alias, joined in one string, are the single text.
    ASSERT_EQ(wt.size(), 1u);
    EXPECT_EQ(wt[0].text.substr(wt[0].text.size() - 3), "...");
    EXPECT_LT(wt[0].points[0].x + w.textExtent(wt[0].text).cx, 200);
    // Fits: whole; nothing fits: only the dots.
    gfx::RecordingCanvas m;
    // Widths depend on the canvas's current font, so it is set before anything is measured.
    m.setFont(IMUIFont(8));
    EXPECT_EQ(CutWithDots(m, "短", 0, 100), "短");
    // From 90 to 100 there are ten pixels, too few even for one character. The dots are given all
    // the same, while CutToWidth gives an empty string.
    EXPECT_EQ(CutWithDots(m, "很长的签名", 90, 100), "...");
    EXPECT_EQ(CutToWidth(m, "很长的签名", 90, 100), "");
}

// The person rows are 40 high, so y 10 lies on 张三, y 50 on 李四, and y 150 on the blank part below
// both.
TEST(IMTrees, MouseKeysAndHints) {
    PortraitFixture portraits;
    auto a = Friend(1, "张三", STONLINE, "签名甲"), b = Friend(2, "李四", STONLINE, "签名乙");
    TIMFriendTree tree(Head(), 1, 2);
    tree.SetBounds(200, 200);
    std::vector<std::string> events;
    tree.OnPopUpMenuEvent = [&](TIMBaseTreeView*) { events.push_back("menu"); };
    tree.OnPopUpBlankMenuEvent = [&](TIMBaseTreeView*) { events.push_back("blank"); };
    tree.OnNodeDblClick = [&](TIMBaseTreeView*, TIMTreeNode*) { events.push_back("open"); };
    TIMTreeNode* nb = tree.AddANode(nullptr, "1", b.get(), false);
    TIMTreeNode* na = tree.AddANode(nullptr, "1", a.get(), false);
    // Down with no current node and a single... two nodes: the second.
    tree.KeyDown(Qt::Key_Down);
    EXPECT_EQ(tree.CurrentNode(), nb);
    tree.KeyDown(Qt::Key_Up);
    EXPECT_EQ(tree.CurrentNode(), na);
    // Return runs the same handler as a double click.
    tree.KeyDown(Qt::Key_Return);
    EXPECT_EQ(events, std::vector<std::string>{"open"});
    // A right press on the current node keeps the hot node.
    tree.MouseMove({50, 50});
    EXPECT_EQ(tree.PreMouseNode(), nb);
    tree.MouseDown(TIMMouseButton::Right, {50, 10}, false);
    EXPECT_EQ(tree.PreMouseNode(), nb);
    EXPECT_EQ(tree.CurrentNode(), na);
    // On another node: it becomes hot and current.
    tree.MouseDown(TIMMouseButton::Right, {50, 50}, false);
    EXPECT_EQ(tree.CurrentNode(), nb);
    // A press below the last row goes to the blank menu, not to the node menu.
    tree.MouseDown(TIMMouseButton::Right, {50, 150}, false);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "menu", "menu", "blank"}));
    // A double click opens.
    tree.MouseDown(TIMMouseButton::Left, {50, 10}, true);
    EXPECT_EQ(events.back(), "open");

    // The signature's hint: over the signature at the next tick; gone when
    // the mouse leaves it.
    gfx::RecordingCanvas r(200, 200);
    // Gives a's SignRect its place; the mouse positions below are taken from it.
    tree.Paint(r);
    const gfx::Rect sign = a->PersonUiInfo().SignRect;
    TIMHintWindow& hint = TIMHintWindow::CreateHintWindow();
    // A surface that shows nothing and measures six pixels for each byte, so the hint's logic runs
    // without a window or a real timer.
    struct Quiet : IIMHintSurface {
        void ShowLines(const std::vector<std::string>&, int, int) override {}
        void HideHint() override {}
        void SetTimerEnabled(bool) override {}
        int TextWidth(std::string_view s) const override { return int(s.size()) * 6; }
        int TextHeight() const override { return 12; }
    };
    // The hint window takes over the surface, and the fixture's destructor frees both.
    hint.SetSurface(std::make_unique<Quiet>());
    tree.MouseMove({sign.left + 1, sign.top + 1});
    // Moving the mouse just queues the hint. SetTimerEnabled does nothing here, so the tick has to
    // be given by hand.
    hint.CheckTick();
    EXPECT_EQ(hint.CurrentHint(), "个性签名：签名甲");
    tree.MouseMove({sign.left + 1, sign.top + 15});
    hint.CheckTick();
    EXPECT_EQ(hint.CurrentHint(), "");
    // Deleting a node closes the tree's hint and forgets it.
    tree.MouseMove({sign.left + 2, sign.top + 1});
    // Removes the node and not the friend, which a still owns. The node was hot, so the tree must
    // drop its pointer to it as well.
    tree.DeleteANode(na);
    EXPECT_EQ(hint.QueuedCount(), 0u);
    EXPECT_EQ(tree.PreMouseNode(), nullptr);
    EXPECT_EQ(tree.VisibleNodes().size(), 1u);
    // An empty tree paints only its background.
    TIMRecentTree empty(Head());
    empty.SetBounds(100, 100);
    gfx::RecordingCanvas e(100, 100);
    empty.Paint(e);
    EXPECT_EQ(e.ops().size(), 1u);
    // With no rows there is nothing to move to, and the current node stays null.
    empty.KeyDown(Qt::Key_Down);
    EXPECT_EQ(empty.CurrentNode(), nullptr);
}

TEST(IMTrees, TheViewsScrollBarFollowsTheRows) {
    PortraitFixture portraits;
    std::vector<std::unique_ptr<TIMFriendMember>> people;
    TIMRecentTree tree(Head());
    for (int i = 0; i < 30; ++i) {
        people.push_back(Friend(std::uint32_t(i + 1), "联系人" + std::to_string(i), STONLINE));
        // Appending keeps row i equal to contact i. The vector may grow and move its pointers, but
        // the friends they point to stay where they are.
        tree.AddANode(nullptr, "", people.back().get(), true);
    }
    // Declared after the tree it shows, so it is destroyed first.
    TIMTreeView view(tree);
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The range of the scroll bar is brought up to date by painting, so a paint is forced before
    // it is read: 30 rows of 20 make 600, less the 200 visible.
    view.Host().PaintNow();
    EXPECT_EQ(view.ScrollBar().maximum(), 30 * 20 - 200);
    EXPECT_TRUE(view.ScrollBar().isVisible());
    view.ScrollBar().setValue(100);
    EXPECT_EQ(tree.TopY(), 100);
    // With the top at 100, y 5 in the view is 105 in the list, and 105 / 20 gives row 5.
    EXPECT_EQ(tree.NodeAt({10, 5}), tree.VisibleNodes()[5]);
    tree.Wheel(-120);  // a tenth of the range down
    view.Host().PaintNow();
    // The range is 400 and a tenth of it is 40, so the top moves from 100 to 140.
    EXPECT_EQ(tree.TopY(), 140);
    EXPECT_EQ(view.ScrollBar().value(), 140);
    // A key that moves the current node keeps it in view.
    tree.KeyDown(Qt::Key_Down);
    view.Host().PaintNow();
    // With no current node the key selects the second row, at 20 to 40. That lies above the
    // visible part, which starts at 140, so the tree scrolls up just far enough to put the row's
    // top at 20.
    EXPECT_EQ(tree.TopY(), 20);
    EXPECT_EQ(view.ScrollBar().value(), 20);
}

// The picture a person looks at: a friend tree with its teams, online and
// offline friends and signatures, beside a tab strip with a badge, drawn
// with the shipped portraits; written into the build folder.
TEST(IMTrees, APictureOfTheFriendTreeBesideTheTabStrip) {
    // The root is set first and the shared objects are dropped after it, so that they are built
    // again from the shipped files on their next use.
    platform::paths::setInstallRoot(testkit::binDir().parent_path());
    TConfigerData::FreeConfigData();
    TIMPortrait::SetPortraitFrame(nullptr);
    TIMHintWindow::FreeHintWindow();
    TIMFriendTeam t1({0, "我的好友"}, tcMyFriend), t2({1, "同事"}, tcNormal);
    std::vector<std::unique_ptr<TIMFriendMember>> people;
    people.push_back(Friend(1, "李静", STONLINE, "专注价值投资，长期持有", 1));
    people.push_back(Friend(2, "张伟", STBUSY, "开会中，稍后回复", 4));
    people.push_back(Friend(3, "王芳", STOFFLINE, "<img src=\"x.png\">", 7));
    people.push_back(Friend(4, "刘洋", STAWAY, "", 10));
    people.push_back(Friend(5, "陈晨", STONLINE, "今天看好银行板块", 13));
    // Unlike the separator test this passes no skin, so the shared configuration applies and the
    // headers get their picture, as HasTeamBackground confirms below.
    TIMFriendTree tree(THeadStruct{24, 36}, 1, 2);
    tree.SetBounds(230, 330);
    TIMTreeNode* h1 = tree.AddANode(nullptr, "0", &t1, true);
    TIMTreeNode* h2 = tree.AddANode(nullptr, "0", &t2, true);
    for (int i = 0; i < 5; ++i)
        tree.AddANode(i < 3 ? h1 : h2, "1", people[std::size_t(i)].get(), false);
    tree.AlphaSort();
    tree.MouseMove({100, 80});
    EXPECT_TRUE(tree.HasTeamBackground());
    TZTabPanelGroup tabs;
    tabs.SetBounds(120, 330);
    tabs.AddATab("李静", 1);
    tabs.AddATab("张伟", 2);
    tabs.AddATab("价值投资交流", 3);
    tabs.ActiveATab(1);
    // Two flashes of a tab that is not active make its badge read "2", which is looked for among
    // the painted texts.
    tabs.FlashATab(2);
    tabs.FlashATab(2);
    // A setting for all bitmaps: it is switched on before the picture is made, so that painted
    // texts are kept, and off again once they have been read.
    gfx::Bitmap::setTextLayerEnabled(true);
    gfx::Bitmap picture(360, 330, 0xFFFFFF);
    {
        gfx::ImageCanvas c(picture);
        tree.Paint(c);
        // Shifts the strip right of the tree: the tree ends at 230, the strip covers 235 to 355,
        // and the picture is 360 wide.
        c.setViewportOrg({235, 0});
        tabs.Paint(c);
    }
    std::vector<std::string> painted;
    for (const gfx::PaintedText& t : picture.paintedTexts())
        painted.push_back(t.text);
    gfx::Bitmap::setTextLayerEnabled(false);
    // Each text is matched whole. Long signatures may be cut to the width, so the short one with
    // markup stands for them all.
    for (const char* t : {"我的好友", "同事", "李静", "张伟", "王芳", "<img src=\"x.png\">", "2"})
        EXPECT_NE(std::find(painted.begin(), painted.end(), t), painted.end()) << t;
    const std::filesystem::path out = testkit::binDir().parent_path() / "im" / "friend-tree-and-tabs.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(ToQImage(picture).save(QString::fromStdString(out.string())));
    // Puts the shared objects and the install root back, so that later tests in this process do
    // not see the shipped skin.
    TIMPortrait::SetPortraitFrame(nullptr);
    TIMPortraitGray::FreePortraitGrayFrame();
    TConfigerData::FreeConfigData();
    platform::paths::setInstallRoot({});
    TIMHintWindow::FreeHintWindow();
}
