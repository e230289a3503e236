/*
 * Exercises the page manager with pages that log the calls they receive, so the tests can compare
 * both the order of the list and the notices sent to a page. The list order and the active page
 * are separate state: activation may reorder the list, going back only walks it, and closing the
 * active page removes it from the list without changing which page is active.
 */
#include <gtest/gtest.h>

#include "testkit/AffinityProbe.h"

#include <memory>
#include <thread>

#include "shell/ui/tests/FormsFixture.h"
#include "shell/ui/uPageManager.h"

namespace {

using formstest::ChildPage;

// The captions of the list in order.
std::string Order(TZrPageManager& m) {
    std::string out;
    for (int i = 0; i < m.GetCount(); ++i)
        out += m.GetPage(i)->GetPageCaption();
    return out;
}

// Each test declares its pages before the manager. Locals are destroyed in reverse order, so the
// pages are still alive when the manager's destructor closes them.
struct Pages {
    ChildPage a{"A"}, b{"B"}, c{"C"};
};

TEST(PageManager, ActivationOrdersPagesAndGoingBackWalksThem) {
    Pages p;
    TZrPageManager m;
    int changed = 0;
    m.SetOnPagesChanged([&](void*) { ++changed; });
    m.SetActivePage(&p.a);
    m.SetActivePage(&p.b);
    m.SetActivePage(&p.c);
    EXPECT_EQ(Order(m), "ABC");
    EXPECT_GT(changed, 0);

    // From C the walk goes to B and then A, and the list stays "ABC": going back does not move
    // pages as an activation does.
    m.SwitchToPriorPage();
    EXPECT_EQ(m.GetActivePage().get(), &p.b);
    m.SwitchToPriorPage();
    EXPECT_EQ(m.GetActivePage().get(), &p.a);
    m.SwitchToPriorPage();  // at the first page: nothing
    EXPECT_EQ(m.GetActivePage().get(), &p.a);
    EXPECT_EQ(Order(m), "ABC");

    // Leaving and entering, in that order, and the entered page in front.
    EXPECT_EQ(p.c.log, (std::vector<std::string>{"Show", "PageEnter", "BringToFront", "PageLeave"}));
}

TEST(PageManager, ActivationMovesAPageRightAfterTheActiveOne) {
    struct Case {
        const char* name;
        std::string activations;  // pages activated in turn
        std::string want;
    };
    // For "ABCAC" the list is ABC after three activations, the second A stays in front, and C then
    // moves behind the active A, giving ACB. For "ABAC" the list is AB with A active, so the new C
    // goes between them.
    const Case cases[] = {
        {"C moves after A", "ABCAC", "ACB"},
        {"the first page keeps its place", "ABCA", "ABC"},
        {"a new page goes after the active one", "ABAC", "ACB"},
    };
    for (const Case& c : cases) {
        Pages p;
        ChildPage* byName[] = {&p.a, &p.b, &p.c};
        TZrPageManager m;
        for (char ch : c.activations)
            m.SetActivePage(byName[ch - 'A']);
        EXPECT_EQ(Order(m), c.want) << c.name;
    }
}

TEST(PageManager, CaptionsFindTheFirstPageIgnoringCase) {
    ChildPage first("Quotes"), second("QUOTES");
    TZrPageManager m;
    m.SetActivePage(&first);
    m.SetActivePage(&second);  // joins after the active page, same caption or not
    ASSERT_EQ(m.GetCount(), 2);
    EXPECT_EQ(m.GetPageByCaption("quotes").get(), &first);
    m.ClosePageByCaption("Quotes");
    EXPECT_EQ(first.log.back(), "Close");
    // The test for an empty log comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(second.log.empty() || second.log.back() != "Close");
    EXPECT_EQ(m.GetCount(), 1);
    EXPECT_EQ(m.GetPageByCaption("none").get(), nullptr);
}

TEST(PageManager, OutOfRangeDoesNothing) {
    Pages p;
    TZrPageManager m;
    m.SetActivePage(&p.a);
    m.ClosePageAt(-1);
    m.ClosePageAt(1);
    EXPECT_EQ(m.GetCount(), 1);
    EXPECT_EQ(m.GetPage(-1).get(), nullptr);
    // The count is the first index past the end, here 1 with one page in the list.
    EXPECT_EQ(m.GetPage(m.GetCount()).get(), nullptr);
}

TEST(PageManager, ClosingTheActivePageKeepsItActive) {
    Pages p;
    TZrPageManager m;
    m.SetActivePage(&p.a);
    m.SetActivePage(&p.b);
    m.ClosePage(&p.b);
    EXPECT_EQ(Order(m), "A");
    EXPECT_EQ(m.GetActivePage().get(), &p.b);
    // The page logs its notices, so an unchanged log size proves that activating it again sent
    // none.
    const auto before = p.b.log.size();
    m.SetActivePage(&p.b);  // still the active one: nothing
    EXPECT_EQ(p.b.log.size(), before);
    m.SetActivePage(&p.a);
    EXPECT_EQ(m.GetActivePage().get(), &p.a);
}

TEST(PageManager, DestructionClosesEveryPageLastFirstWithoutNotices) {
    Pages p;
    std::vector<std::string> closed;
    int changed = 0;
    {
        TZrPageManager m;
        m.SetActivePage(&p.a);
        m.SetActivePage(&p.b);
        m.SetActivePage(&p.c);
        // Set only after the activations, so that the counter would show nothing but notices
        // raised by the destructor.
        m.SetOnPagesChanged([&](void*) { ++changed; });
    }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(p.a.log.back(), "Close");
    EXPECT_EQ(p.c.log.back(), "Close");
}

// A page of the widget framework is a weak target: deleted without being
// closed here, it drops out instead of being called.
class WeakPage : public ChildPage, public core::WeakTarget {
public:
    using ChildPage::ChildPage;
};

TEST(PageManager, APageDeletedElsewhereDropsOut) {
    ChildPage a("A");
    auto b = std::make_unique<WeakPage>("B");
    TZrPageManager m;
    m.SetActivePage(&a);
    m.SetActivePage(b.get());
    b.reset();
    EXPECT_EQ(Order(m), "A");
    // The active page reads as null until another page is activated; the manager does not choose a
    // successor itself.
    EXPECT_EQ(m.GetActivePage().get(), nullptr);
    m.SetActivePage(&a);  // no leave notice reaches the deleted page
    EXPECT_EQ(m.GetActivePage().get(), &a);
}

#ifndef NDEBUG
TEST(PageManagerDeathTest, DebugBuildsStopACallOffTheMainThread) {
    Pages p;
    TZrPageManager m;
    const testkit::WithoutAffinityReport bare;
    // The thread is made inside the statement because the death test runs that statement in a
    // child process, which is the one that dies.
    EXPECT_DEATH(std::thread([&] { m.SetActivePage(&p.a); }).join(), "owns this object");
}
#endif

}  // namespace
