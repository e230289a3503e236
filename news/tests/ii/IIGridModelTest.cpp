/*
 * Drives the grid's model without a window. Rows come in singly through ShowPushed or as a page
 * through ShowPulled, and the tests read back InfoList, CurrentRow and the fade state. Either call
 * carries a number taken from the model earlier, and data with an outdated number is dropped.
 * PageCount caps the rows for both ways in. The last test builds attachment addresses and needs no
 * model.
 */
#include <gtest/gtest.h>

#include "news/ii/uZrIIAttachment.h"
#include "news/ii/uZrIIConfig.h"
#include "news/ii/uZrIIGridModel.h"

namespace news::ii {
namespace {

std::unique_ptr<TZrIINewsInfo> item(const std::string& id) {
    auto i = std::make_unique<TZrIINewsInfo>();
    i->FID = id;
    return i;
}

std::vector<std::string> ids(const TZrIIGridModel& g) {
    std::vector<std::string> r;
    for (const auto& i : g.InfoList())
        r.push_back(i->FID);
    return r;
}

TEST(IIGridModel, PushesKeepTheNewestOnTop) {
    TZrIIGridModel g;
    g.PageCount = 3;
    int rolled = 0;
    g.OnRolling = [&](const TZrIINewsInfo&) { ++rolled; };
    // Five pushes posted before the handler runs.
    for (const char* id : {"1", "2", "3", "4", "5"})
        g.Target().post(g.Ref(), [gen = g.PushGeneration(), it = item(id)](TZrIIGridModel& m) mutable {
            // gen is the generation at the time of posting, not of handling. The lambda is mutable
            // because the item has to be moved out of its capture.
            m.ShowPushed(gen, std::move(it));
        });
    g.Messages().pump();
    EXPECT_EQ(ids(g), (std::vector<std::string>{"5", "4", "3"}));
    // OnRolling fires for each push, also for "1" and "2", whose rows have already been pushed
    // out.
    EXPECT_EQ(rolled, 5);
}

TEST(IIGridModel, SelectionSurvivesPushesUntilPushedOut) {
    TZrIIGridModel g;
    g.PageCount = 3;
    TZrIINewsList page;
    for (const char* id : {"a", "b", "c"})
        page.push_back(item(id));
    g.ShowPulled(g.NewPullToken(), std::move(page));
    g.CurrentRow = 1;  // "b"
    // The rows go from a, b, c to p, a, b: "c" drops off and the selection follows "b" from row 1
    // to row 2. The next push gives q, p, a.
    g.ShowPushed(g.PushGeneration(), item("p"));
    EXPECT_EQ(g.CurrentRow, 2);
    EXPECT_EQ(g.InfoList()[2]->FID, "b");
    g.ShowPushed(g.PushGeneration(), item("q"));
    EXPECT_EQ(g.CurrentRow, -1);  // "b" left the page
}

TEST(IIGridModel, PageCountZeroDropsPushesUnused) {
    TZrIIGridModel g;
    g.PageCount = 0;
    bool rolled = false;
    g.OnRolling = [&](const TZrIINewsInfo&) { rolled = true; };
    g.ShowPushed(g.PushGeneration(), item("x"));
    EXPECT_TRUE(g.InfoList().empty());
    EXPECT_FALSE(rolled);
    TZrIINewsList page;
    page.push_back(item("y"));
    g.ShowPulled(g.NewPullToken(), std::move(page));
    EXPECT_TRUE(g.InfoList().empty());
}

TEST(IIGridModel, StaleTokensAndGenerationsAreDropped) {
    TZrIIGridModel g;
    g.PageCount = 5;
    const std::uint64_t old = g.NewPullToken();
    // Taking a new token is enough to make the earlier one stale; no answer has to arrive for it.
    g.NewPullToken();
    TZrIINewsList page;
    page.push_back(item("old"));
    g.ShowPulled(old, std::move(page));
    EXPECT_TRUE(g.InfoList().empty());
    const std::uint64_t gen = g.PushGeneration();
    g.NextPushGeneration();
    g.ShowPushed(gen, item("late"));
    EXPECT_TRUE(g.InfoList().empty());
}

TEST(IIGridModel, PushedRowsFadeInFourSteps) {
    TZrIIGridModel g;
    g.PageCount = 5;
    g.ShowPushed(g.PushGeneration(), item("p"));
    // A fresh push starts at 10. Four ticks return true and leave 9, 8, 7 and 6; the fifth returns
    // false and ends the loop.
    std::vector<int> states{g.InfoList()[0]->FRollingState};
    while (g.RollingTick())
        states.push_back(g.InfoList()[0]->FRollingState);
    EXPECT_EQ(states, (std::vector<int>{10, 9, 8, 7, 6}));
    TZrIINewsList page;
    page.push_back(item("q"));
    g.ShowPulled(g.NewPullToken(), std::move(page));
    EXPECT_EQ(g.InfoList()[0]->FRollingState, 0);
    EXPECT_FALSE(g.RollingTick());
}

TEST(IIGridModel, ConditionsFromTheConfiguration) {
    TZrIIConfigManager c;
    c.LoadFromText(R"(<c><columnids><i name="2003" value="section"/><i name="2007" value="title"/></columnids></c>)");
    TZrIIGridModel g;
    g.InitIndicator(c);
    g.SetConditionValue(2003, "S");
    // 2999 is not among the configured columnids, so the value is ignored and no condition is
    // added.
    g.SetConditionValue(2999, "none");
    EXPECT_EQ(g.GetConditionValue(2003), "S");
    EXPECT_EQ(g.GetConditionValue(2999), "");
    // A second InitIndicator clears the values and rebuilds the list: still two conditions, not
    // four.
    g.InitIndicator(c);
    EXPECT_EQ(g.GetConditionValue(2003), "");
    EXPECT_EQ(g.SubscribeList.size(), 2u);
}

TEST(IIAttachment, Addresses) {
    EXPECT_EQ(AttachmentItemToURL("x.doc?attechid=12", "I", "srv"), "http://srv//ns/getatt.php?id=I&zip=0&att_id=12");
    // The parameter name is found in any letter case and anywhere in the query, and its value ends
    // at the next "&".
    EXPECT_EQ(AttachmentItemToURL("X.DOC?a=1&AttechID=5&b=2", "I", "srv"),
              "http://srv//ns/getatt.php?id=I&zip=0&att_id=5");
    EXPECT_EQ(AttachmentItemToURL("x.doc", "I", "srv"), "http://srv//ns/getatt.php?id=I&zip=0");
    EXPECT_EQ(AttachmentItemToURL("  ", "I", "srv"), "");
    TZrIINewsInfo i;
    i.FID = "9";
    i.FAttechmentURL = "a?attechid=1,b?attechid=2,c";
    BuildAttachmentURLs(i, "s");
    EXPECT_EQ(i.FAttechmentURL,
              "http://s//ns/getatt.php?id=9&zip=0&att_id=1,http://s//ns/getatt.php?id=9&zip=0&att_id=2,"
              "http://s//ns/getatt.php?id=9&zip=0");
    // Positions count from 1, so 2 is the second address; 0 and 4 lie outside the three and give
    // an empty string.
    EXPECT_EQ(AttachmentAt(i, 2), "http://s//ns/getatt.php?id=9&zip=0&att_id=2");
    EXPECT_EQ(AttachmentAt(i, 4), "");
    EXPECT_EQ(AttachmentAt(i, 0), "");
}

}  // namespace
}  // namespace news::ii
