// The page history against a frame double that shows pages by ID.

#include "widgets/pageframe/PageHistory.h"

#include <gtest/gtest.h>

namespace widgets::test {
namespace {

// Pages are IDs; a page's code is "C<id>" unless a test sets another.
class Host : public IPageHistoryHost {
public:
    // Empty means that no page is shown; SaveCurrentPage then returns null, which the history
    // declines to record. 0 is an ordinary page ID.
    std::optional<std::int32_t> current;
    std::string code;
    std::vector<std::int32_t> loads;
    std::vector<std::int32_t> failing;
    int restored = 0, backSteps = 0, requests = 0;
    TPageHistory* history = nullptr;

    std::unique_ptr<TPageUndoData> SaveCurrentPage() override {
        if (!current)
            return nullptr;
        auto e = std::make_unique<TPageUndoData>();
        e->m_strPageGroup = "A.SH";
        e->m_nPageID = *current;
        e->m_code.t = 1;
        e->m_code.SetZelmCode(code.empty() ? "C" + std::to_string(*current) : code);
        return e;
    }
    std::optional<std::int32_t> CurrentPageID() override { return current; }
    bool LoadPage(const std::string&, std::int32_t id) override {
        // The attempt is noted before the failure check, so a refused load still shows up here. It
        // leaves current untouched and records nothing.
        loads.push_back(id);
        if (std::find(failing.begin(), failing.end(), id) != failing.end())
            return false;
        // Leaving a page records it unless the history switched recording off.
        history->SavePageUndoData(SaveCurrentPage());
        current = id;
        code.clear();
        return true;
    }
    void RestorePage(TPageUndoData&) override { ++restored; }
    void AfterBackStep() override { ++backSteps; }
    void FireRequests() override { ++requests; }
};

struct PageHistory : ::testing::Test {
    Host host;
    TPageHistory h{host};
    void SetUp() override { host.history = &h; }
    // The user leaves the current page for `id`.
    void visit(std::int32_t id) {
        // Recorded before current changes, since SaveCurrentPage reads current. Unlike LoadPage, a
        // visit leaves code as it was.
        h.SavePageUndoData(host.SaveCurrentPage());
        host.current = id;
    }
    std::vector<std::int32_t> ids() const {
        std::vector<std::int32_t> out;
        for (const auto& e : h.Entries())
            out.push_back(e->m_nPageID);
        return out;
    }
};

TEST_F(PageHistory, BackAtTheEndRecordsTheCurrentPageSoForwardReturns) {
    host.current = 1;
    visit(2);
    visit(3);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2}));
    ASSERT_TRUE(h.UndoPageByID());
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(host.current, 2);
    // The index points to the entry before the page shown. Page 2 is at position 1 of 1, 2, 3, so
    // the index is 0; after the forward step, page 3 at position 2 gives 1.
    EXPECT_EQ(h.CurPageIndex(), 0);
    EXPECT_EQ(host.backSteps, 1);
    EXPECT_EQ(host.requests, 1);

    ASSERT_TRUE(h.RedoPage());
    EXPECT_EQ(host.current, 3);
    EXPECT_EQ(h.CurPageIndex(), 1);
    EXPECT_FALSE(h.RedoPage());
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));  // nothing recorded while stepping
}

TEST_F(PageHistory, BackPassesOverEntriesOfTheCurrentPage) {
    host.current = 1;
    visit(2);
    host.code = "other";
    visit(2);  // the same page with another code
    visit(3);
    ASSERT_TRUE(h.UndoPageByID());
    EXPECT_EQ(host.current, 2);
    ASSERT_TRUE(h.UndoPageByID());
    EXPECT_EQ(host.current, 1);
    // -1 means that the first entry is shown and nothing lies before it, so both back methods
    // answer false.
    EXPECT_EQ(h.CurPageIndex(), -1);
    EXPECT_FALSE(h.UndoPageByID());
    EXPECT_FALSE(h.UndoPage());
}

TEST_F(PageHistory, BackWithOnlyEntriesOfTheCurrentPageAnswersFalse) {
    host.current = 4;
    host.code = "a";
    visit(4);
    // The two records share ID 4 but differ in code, "a" and "b", so the second is not dropped as
    // a repeat.
    host.code = "b";
    EXPECT_FALSE(h.UndoPageByID());
    // The current page was recorded for a forward step; nothing was loaded.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(h.CurPageIndex(), 0);
    EXPECT_TRUE(host.loads.empty());
}

TEST_F(PageHistory, AFailedLoadStillMovesTheIndex) {
    host.current = 1;
    visit(2);
    visit(3);
    host.failing = {2};
    EXPECT_FALSE(h.UndoPageByID());
    EXPECT_EQ(host.current, 3);
    // The same index as after a successful step to page 2, although page 3 is still shown. The
    // flag below must be off again, or pages left later would go unrecorded.
    EXPECT_EQ(h.CurPageIndex(), 0);
    EXPECT_FALSE(h.DisableSavePageUndoData);
}

TEST_F(PageHistory, LeavingFromTheMiddleDropsTheForwardEntries) {
    host.current = 1;
    visit(2);
    visit(3);
    visit(4);
    ASSERT_TRUE(h.UndoPageByID());  // shows 3, index at the second-last entry
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Page 3 is the one being left, so it ends the list and entry 4 behind it is cut off. 9 is now
    // current and not recorded yet.
    visit(9);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2, 3}));
    // The entry equal to the last one is dropped; the index moves to the end.
    EXPECT_EQ(h.CurPageIndex(), 2);
}

TEST_F(PageHistory, TheFiftyFirstEntryPushesOutTheOldest) {
    host.current = 0;
    // A visit records the page being left, so these 50 visits store 0 to 49. visit(51) stores 50
    // and pushes out 0, leaving 1 to 50 with the index at 49.
    for (int i = 1; i <= 50; ++i)
        visit(i);
    EXPECT_EQ(h.Entries().size(), 50u);
    EXPECT_EQ(h.Entries().front()->m_nPageID, 0);
    visit(51);
    EXPECT_EQ(h.Entries().size(), 50u);
    EXPECT_EQ(h.Entries().front()->m_nPageID, 1);
    EXPECT_EQ(h.Entries().back()->m_nPageID, 50);
    EXPECT_EQ(h.CurPageIndex(), 49);
}

TEST_F(PageHistory, DisabledOrEmptyRecordsNothingAndCleanEmpties) {
    EXPECT_FALSE(h.SavePageUndoData(nullptr));
    host.current = 1;
    h.DisableSavePageUndoData = true;
    EXPECT_FALSE(h.SavePageUndoData(host.SaveCurrentPage()));
    h.DisableSavePageUndoData = false;
    EXPECT_TRUE(h.SavePageUndoData(host.SaveCurrentPage()));
    // Recording is on again here, so false means that the record repeats the last entry, with the
    // same page and code.
    EXPECT_FALSE(h.SavePageUndoData(host.SaveCurrentPage()));
    h.CleanUndoHis();
    EXPECT_TRUE(h.Entries().empty());
    EXPECT_EQ(h.CurPageIndex(), -1);
}

}  // namespace
}  // namespace widgets::test
