// The smart search: the score as a table, the rows and their order, the
// history, the notices of a choice and the keys of the result list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <vector>

#include "im/ui/ufrmSearchSmart.h"

using namespace im;
using namespace im::ui;

namespace {

struct ListSource : ISearchSource {
    std::vector<TSearchCandidate> items;
    void ForEachCandidate(const std::function<void(const TSearchCandidate&)>& AVisit) const override {
        for (const auto& c : items)
            AVisit(c);
    }
    bool Exists(TIMChatType AKind, std::uint32_t AId) const override {
        for (const auto& c : items)
            if (c.Kind == AKind && c.Id == AId)
                return true;
        return false;
    }
};

ListSource People() {
    ListSource s;
    s.items = {
        {ctPerson, 10001, "张三", "今天看盘"}, {ctPerson, 10002, "李静", ""},
        {ctPerson, 10003, "zs_trader", ""},    {ctPerson, 10004, "！三", ""},  // a full-width sign has no initial
        {ctGroup, 501, "价值投资交流群", ""},  {ctGroup, 502, "赵四组", ""},
    };
    return s;
}

}  // namespace

TEST(SearchSmart, ScoresAsATable) {
    struct Case {
        const char* filter;
        const char* name;
        int score;
    };
    for (const Case& c : {
             Case{"ZS", "张三", 1}, Case{"zs", "张三", 1},         // the filter is upper-cased
             Case{"S", "张三", 2},                                 // by initials, in characters
             Case{"三", "张三", 2},                                // literally, in characters
             Case{"ZS", "！三", 11},                               // "*" for Z at position 1 costs 10
             Case{"AS", "！！三", 31},                             // "**S": "*" for A (10) and for S (20) at start 1
             Case{"QS", "张！三", 12},                             // "Z*S": start 2, "*" for Q (10), then S
             Case{"QQ", "张三", 0},                                // no start fits
             Case{"TRA", "zs_trader", 4}, Case{"ZSX", "张三", 0},  // longer than the initials
             Case{"", "张三", 0}, Case{"LJ", "李静", 1}, Case{"a", "xAb", 2},  // upper case is ASCII
         })
        EXPECT_EQ(SearchMatchScore(c.filter, c.name), c.score) << c.filter << " in " << c.name;
}

TEST(SearchSmart, RowsCarrySignaturesAndSortByScoreThenText) {
    const ListSource s = People();
    const auto rows = SearchRows("zs", s);
    ASSERT_EQ(rows.size(), 4u);
    // Three at 1 by text (ordinal: ASCII first), then "！三" at 11.
    EXPECT_EQ(rows[0].Text, "zs_trader");
    EXPECT_EQ(rows[1].Text, "张三  (今天看盘)");
    EXPECT_EQ(rows[2].Text, "赵四组");
    EXPECT_EQ(rows[2].Kind, ctGroup);
    EXPECT_EQ(rows[3].Text, "！三");
    EXPECT_EQ(rows[3].State, 11);
}

TEST(SearchSmart, HistoryKeepsEachChatOnceDropsTheGoneAndCaps) {
    ListSource s = People();
    TSearchHistoryManager h;
    h.AddARecord({"张三", 1, ctPerson, 10001});
    h.AddARecord({"张三", 1, ctPerson, 10001});
    h.AddARecord({"价值投资交流群", 1, ctGroup, 501});
    EXPECT_EQ(h.Items().size(), 2u);
    EXPECT_FALSE(h.Contains(ctGroup, 10001));  // compared by kind and id
    s.items.erase(s.items.begin());
    h.CheckHistory(s);
    ASSERT_EQ(h.Items().size(), 1u);
    EXPECT_EQ(h.Items()[0].Kind, ctGroup);
    for (std::uint32_t i = 0; i < 150; ++i)
        h.AddARecord({"x", 1, ctPerson, 20000 + i});
    ASSERT_EQ(h.Items().size(), TSearchHistoryManager::kMaxItems);
    EXPECT_EQ(h.Items().front().Id, 20050u);  // the oldest went first
}

TEST(SearchSmart, ChoosingPostsLocateThenChatAndRemembersOnce) {
    const ListSource s = People();
    std::vector<TIMWindowMessage> posted;
    TSearchHistoryManager h;
    TfrmSearchSmart w(s, [&](TIMWindowMessage m) { posted.push_back(std::move(m)); });
    w.SetHistoryManager(&h);
    w.SetFilter("lj");
    ASSERT_EQ(w.RowTexts(), std::vector<std::string>{"李静"});
    EXPECT_FALSE(w.pnlNonResult()->isVisibleTo(&w));
    w.TryDoChatEvent();
    w.TryDoChatEvent();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].Msg, 2058u);
    EXPECT_EQ(posted[0].WParam, 10002);
    EXPECT_EQ(posted[1].Msg, 2059u);
    EXPECT_EQ(posted[1].WParam, 1);
    EXPECT_EQ(posted[1].LParam, 10002);
    EXPECT_EQ(h.Items().size(), 1u);

    w.SetFilter("价值");
    w.TryDoChatEvent();
    EXPECT_EQ(posted.back().WParam, 0);  // a group chat
    EXPECT_EQ(posted.back().LParam, 501);

    w.ShowHistorySearch();
    EXPECT_EQ(w.RowTexts(), (std::vector<std::string>{"李静", "价值投资交流群"}));
}

TEST(SearchSmart, EmptyListsSayWhyCentred) {
    const ListSource s = People();
    TSearchHistoryManager h;
    TfrmSearchSmart w(s, nullptr);
    w.SetHistoryManager(&h);
    w.SetFilter("qqq");
    EXPECT_FALSE(w.HasSearched());
    w.ShowSearch();
    EXPECT_TRUE(w.pnlNonResult()->isVisible());
    EXPECT_EQ(w.lblNonResult()->text().toStdString(), "无搜索结果......");
    const QRect p = w.pnlNonResult()->geometry();
    EXPECT_EQ(p.left(), 298 / 2 - 97 / 2);
    EXPECT_EQ(p.top(), 120 / 2 - 17 / 2);
    w.ShowHistorySearch();
    EXPECT_EQ(w.lblNonResult()->text().toStdString(), "无历史记录......");
    w.TryDoChatEvent();  // nothing selected: nothing happens
    EXPECT_TRUE(h.Items().empty());
    w.hide();
}

TEST(SearchSmart, KeysHideOrReturnTheFocusAndEnterChooses) {
    const ListSource s = People();
    std::vector<TIMWindowMessage> posted;
    QWidget owner;
    auto* box = new QLineEdit(&owner);
    owner.show();
    TfrmSearchSmart w(s, [&](TIMWindowMessage m) { posted.push_back(std::move(m)); });
    int returned = 0;
    w.SetOnReturnFocus([&] {
        ++returned;
        box->setFocus();
    });
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    EXPECT_NEAR(w.windowOpacity(), 191 / 255.0, 0.01);

    w.SetFilter("zs");
    w.ShowSearch();
    QTreeWidget* t = w.tvSearch();
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Up);  // back on the first node: still in the list
    EXPECT_EQ(returned, 0);
    QTest::keyClick(t, Qt::Key_Up);  // up from the first node
    EXPECT_EQ(returned, 1);
    QTest::keyClick(t, Qt::Key_Left);
    QTest::keyClick(t, Qt::Key_Backspace);
    EXPECT_EQ(returned, 3);
    QTest::keyClick(t, Qt::Key_Return);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].LParam, 10003);
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(returned, 4);
}

// Once clicked into, the list closes when the activation leaves it, unless
// it goes to the event and notice panel it drops down over.
TEST(SearchSmart, TheListStaysOpenForThePanelAndClosesForAnyOtherWindow) {
    const ListSource s = People();
    QWidget panel;
    QWidget other;
    panel.show();
    other.show();
    SetLumoPanelWindow(&panel);
    TfrmSearchSmart w(s, nullptr);
    w.SetFilter("zs");
    const auto activate = [](QWidget& AWindow) {
        AWindow.activateWindow();
        return QTest::qWaitForWindowActive(&AWindow);
    };
    w.ShowSearch();
    ASSERT_TRUE(activate(w));
    ASSERT_TRUE(activate(panel));
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(activate(w));
    ASSERT_TRUE(activate(other));
    EXPECT_FALSE(w.isVisible());
    // Without a panel any window closes it.
    SetLumoPanelWindow(nullptr);
    w.ShowSearch();
    ASSERT_TRUE(activate(w));
    ASSERT_TRUE(activate(panel));
    EXPECT_FALSE(w.isVisible());
}
