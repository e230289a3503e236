/*
 * Checks how chart add-ins are created from a comma-separated attribute, held in a list under
 * their names, given keys and connected to a pane. Host joins a factory table to a list and counts
 * the InitAddinData calls, LoggingAddin writes its hooks to a shared log, and FakePane plays the
 * pane. Factories have to be registered before SetAddins looks them up, and an add-in counts as
 * having data only once it has a price pane and SetHasData was called.
 */
#include "quotes/charts/KLineAddin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quotes::charts {
namespace {

struct FakePane : IKLineAddinHost {
    double high = 12, low = 3;
    // A real lock rather than a stub, so calls made through an add-in exercise its actual
    // counting.
    TVirtualControlListLock lock;
    widgets::KDataArray bars = widgets::KDataArray(4);
    std::vector<bool> refreshes;

    double HighestValue() const override { return high; }
    double LowestValue() const override { return low; }
    void SetLockVirtualControlList(bool b) override { lock.Set(b); }
    const widgets::KDataArray& KLineData() const override { return bars; }
    void PostAddinRefresh(bool bNoRecalc) override { refreshes.push_back(bNoRecalc); }
};

// Records its hooks into a shared log under its name.
class LoggingAddin : public TKLineAddin {
public:
    // The log and the freed flag are borrowed and must outlive the add-in; the destructor writes
    // to the flag when there is one.
    LoggingAddin(std::string name, std::vector<std::string>* log, bool* freed = nullptr)
        : m_name(std::move(name)), m_log(log), m_freed(freed) {}
    ~LoggingAddin() override {
        if (m_freed)
            *m_freed = true;
    }
    std::string Name() const override { return m_name; }
    void RecalcAllDrawData() override { m_log->push_back(m_name + ".Recalc"); }
    // Returning false passes the key on to the next add-in, which is how both names get into the
    // log.
    bool OnKeyDown(std::uint16_t, int) override {
        m_log->push_back(m_name + ".Key");
        return false;
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool* m_freed;
};

// The factories and InitAddinData capture this, so a Host has to stay where it was built; a copy
// would still log and count into the first one.
struct Host {
    std::vector<std::string> log;
    int inits = 0;
    TKLineAddinFactories factories;
    TKLineAddinList list;

    Host() {
        // The class name and the registered name differ for the adjustment add-in.
        factories.Register("TKLineAttachAddin",
                           [this] { return std::make_unique<LoggingAddin>("TKLineAttachAddin", &log); });
        factories.Register("TKLineFQuanAddin",
                           [this] { return std::make_unique<LoggingAddin>("KLineFQuanAddin", &log); });
        list.InitAddinData = [this] { ++inits; };
    }
};

TEST(KLineAddin, AddinsAttributeCreatesInNameOrderOnce) {
    Host h;
    // The attribute names TKLineAttachAddin first, but the log below starts with KLineFQuanAddin:
    // calls follow name order, not attribute order.
    h.list.SetAddins("TKLineAttachAddin,TKLineFQuanAddin", &h.factories);
    ASSERT_EQ(h.list.Count(), 2);
    EXPECT_EQ(h.inits, 3);  // after each registration and once more
    EXPECT_TRUE(h.list.IsAddinExist("klinefquanaddin"));
    EXPECT_TRUE(h.list.IsAddinExist("TKLineAttachAddin"));

    FakePane pane;
    // ForEachReady would pass over add-ins without a pane and data, so both are set first.
    h.list.ForEach([&](TKLineAddin& a) {
        a.SetGPKLine(&pane);
        a.SetHasData(true);
    });
    h.list.ForEachReady([](TKLineAddin& a) { a.RecalcAllDrawData(); });
    EXPECT_FALSE(h.list.KeyDown(32, 0));
    EXPECT_EQ(h.log, (std::vector<std::string>{"KLineFQuanAddin.Recalc", "TKLineAttachAddin.Recalc",
                                               "KLineFQuanAddin.Key", "TKLineAttachAddin.Key"}));

    // The attribute takes effect once: neither another name nor an empty string replaces the first
    // value, creates or removes add-ins, or runs InitAddinData again.
    h.list.SetAddins("TKLineInfoMineAddin", &h.factories);
    h.list.SetAddins("", &h.factories);
    EXPECT_EQ(h.list.Addins(), "TKLineAttachAddin,TKLineFQuanAddin");
    EXPECT_EQ(h.list.Count(), 2);
    EXPECT_EQ(h.inits, 3);
}

TEST(KLineAddin, AddinsAttributeSkipsUnknownAndUnregisteredNames) {
    struct Case {
        const char* value;
        int count;
    } cases[] = {
        {"TNoSuchAddin", 0},
        {"TKLineInfoMineAddin", 0},  // known, but no factory yet
        {" TKLineAttachAddin", 1},
        {"\"TKLineAttachAddin\",tklinefquanaddin", 2},
    };
    // Each value needs a new Host, because a list that already has its attribute ignores the next
    // one.
    for (const Case& c : cases) {
        Host h;
        h.list.SetAddins(c.value, &h.factories);
        EXPECT_EQ(h.list.Count(), c.count) << c.value;
    }
    Host h;
    h.list.SetAddins("TKLineAttachAddin", nullptr);
    EXPECT_EQ(h.list.Count(), 0);
}

TEST(KLineAddin, RegistryFreesRefusedAndRemovedAddins) {
    Host h;
    std::vector<std::string> log;
    bool firstFreed = false, secondFreed = false;
    EXPECT_TRUE(h.list.RegisterAddin("Overlay", std::make_unique<LoggingAddin>("Overlay", &log, &firstFreed)));
    // Names clash regardless of case. The list takes ownership even when it refuses, so the second
    // add-in is destroyed at once and the first stays.
    EXPECT_FALSE(h.list.RegisterAddin("OVERLAY", std::make_unique<LoggingAddin>("Overlay", &log, &secondFreed)));
    EXPECT_TRUE(secondFreed);
    EXPECT_FALSE(firstFreed);
    // The refused registration ran InitAddinData too: two calls for one add-in kept. Removing it
    // later adds none.
    EXPECT_EQ(h.inits, 2);
    EXPECT_EQ(h.list.Count(), 1);

    EXPECT_FALSE(h.list.UnRegisterAddin("Other"));
    EXPECT_TRUE(h.list.UnRegisterAddin("overlay"));
    EXPECT_TRUE(firstFreed);
    EXPECT_EQ(h.list.GetAddinByName("Overlay"), nullptr);
    EXPECT_EQ(h.inits, 2);
}

TEST(KLineAddin, BaseDefaultsAndContext) {
    TKLineAddin a;
    FakePane price, index;
    EXPECT_TRUE(a.Enabled());
    EXPECT_FALSE(a.HadSetData());
    a.SetGPKLineIndex(&index);
    a.SetHasData(true);
    EXPECT_FALSE(a.HadSetData());  // an indicator pane without a container: no price pane
    a.SetGPKLine(&price);
    EXPECT_TRUE(a.HadSetData());

    // The inherited range is the hosting pane's, so it never widens it.
    index.high = 40;
    index.low = -2;
    EXPECT_EQ(a.HighestValue(), 40);
    EXPECT_EQ(a.LowestValue(), -2);
    EXPECT_EQ(a.KLineData().size(), 4u);

    // The base consumes keys: the add-ins after it and the pane get none.
    TKLineAddinList list;
    list.RegisterAddin("A", std::make_unique<TKLineAddin>());
    EXPECT_TRUE(list.KeyDown(13, 0));

    // Refreshes go to the indicator pane alone, with the flag passed through unchanged and in call
    // order.
    a.Refresh(false);
    a.Refresh(true);
    EXPECT_EQ(index.refreshes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(price.refreshes.empty());
}

TEST(KLineAddin, ControlListLockIsCountedAndNeverBlocks) {
    FakePane pane;
    int repaints = 0;
    pane.lock.OnRepaint = [&] { ++repaints; };
    TKLineAddin a;
    a.SetGPKLine(&pane);

    // If this release took the count to -1, the next lock would only bring it back to 0 and hold
    // nothing.
    a.SetLockVirtualControlList(false);  // never taken: ignored
    EXPECT_FALSE(pane.lock.Locked());
    pane.lock.Repaint();
    EXPECT_EQ(repaints, 1);

    // Two locks need two releases. Both repaints are held back, the first release leaves the count
    // at 1, and the second brings it to 0 and runs one repaint, taking the total from 1 to 2.
    a.SetLockVirtualControlList(true);
    a.SetLockVirtualControlList(true);
    pane.lock.Repaint();
    pane.lock.Repaint();
    a.SetLockVirtualControlList(false);
    EXPECT_TRUE(pane.lock.Locked());
    EXPECT_EQ(repaints, 1);
    a.SetLockVirtualControlList(false);
    EXPECT_FALSE(pane.lock.Locked());
    EXPECT_EQ(repaints, 2);  // the deferred repaints run once
    // A surplus release at zero must not repaint again, as nothing is pending any more.
    a.SetLockVirtualControlList(false);
    EXPECT_EQ(repaints, 2);
}

}  // namespace
}  // namespace quotes::charts
