/*
 * Checks three rules for index panes: the security code a kind leaves attached, whether a locked
 * pane may close, and when a view asks for history. The first two depend on their arguments alone,
 * while the tracker remembers earlier calls, so its steps have to run in the order listed.
 */
#include "quotes/charts/IndexPaneRules.h"

#include <gtest/gtest.h>

namespace quotes::charts {
namespace {

// Kind 7 clears 000300.SH but keeps 600000.SH, so detaching must not wipe out a code that no kind
// attached.
TEST(IndexPaneRules, KindsAttachAndDetachTheirSecurities) {
    struct Case {
        int kind;
        const char* current;
        const char* attach;
    } cases[] = {
        {35, "", "HSAHP.HI"}, {2, "HSAHP.HI", ""},           {38, "HSAHP.HI", "000300.SH"},
        {7, "000300.SH", ""}, {7, "600000.SH", "600000.SH"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexAttachCode(c.kind, c.current), c.attach) << c.kind << " " << c.current;
}

TEST(IndexPaneRules, LockedPanesCloseOnlyForKindOne) {
    EXPECT_TRUE(CanCloseIndexPane(true, 1));
    EXPECT_FALSE(CanCloseIndexPane(true, 2));
    EXPECT_TRUE(CanCloseIndexPane(false, 2));
}

TEST(IndexPaneRules, OnlyUnseenBarsOrOlderBarsRequestHistory) {
    TIndexRequestTracker t;
    struct Step {
        int start;
        std::int64_t oldest;
        int viewed;
        bool request;
    } steps[] = {
        {400, 20250102, 100, true},   // first view
        {400, 20250102, 100, false},  // nothing new
        {390, 20250102, 100, true},   // earlier bars come into view
        {395, 20250102, 100, false},  // back to bars seen
        {396, 20250102, 100, false},  // a live bar after the newest
        {415, 20241201, 100, true},   // older bars arrived
        {300, 20241101, 0, false},    // nothing in view
    };
    // One tracker serves the whole table. A later start alone asks for nothing (395, 396), so at
    // 415 it is the earlier oldest date that triggers the request.
    for (const Step& s : steps)
        EXPECT_EQ(t.NeedRequest(s.start, s.oldest, s.viewed), s.request) << s.start << " " << s.oldest;
    t.Reset();
    EXPECT_TRUE(t.NeedRequest(395, 20241201, 100));
}

}  // namespace
}  // namespace quotes::charts
