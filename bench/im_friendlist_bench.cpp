// The friend list as the friend page builds it: 2,000 friends in 20 teams
// from the friend manager, by team (each team's node, its friends, the
// captions' counts, the sort, team 0 opened) with a 250 x 600 window
// painted (target under 100 ms); a switch to the availability mode or back
// (the whole list rebuilt and painted, under 150 ms). Baseline of the same
// run: the bare tree filled with the same friends, sorted and painted.
// Before timing, the work is checked once: every friend under its team,
// the captions' counts, the two state teams holding everyone, and the
// painted captions.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchApp.h"
#include "bench/BenchFolder.h"
#include "bench/BenchTargets.h"
#include "im/common/IMGlobals.h"
#include "im/common/uIMConfiger.h"
#include "im/data/IMLocalData.h"
#include "im/ui/uIMFriendListFrame.h"
#include "im/ui/uIMTree.h"
#include "im/user/uIMFriendManager.h"
#include "platform/gfx/ImageCanvas.h"
#include "platform/paths/Paths.h"

using namespace im;
using namespace im::ui;

namespace {

// A friend's id leaves a stride of 1000 per team, so kPerTeam must not exceed 1000. CheckOnce also
// looks for the literal "/100)" in a caption, so a change of kPerTeam has to be made there too.
constexpr int kTeams = 20, kPerTeam = 100, kWidth = 250, kHeight = 600;

// Ends the whole process with status 1, so no timing is reported for a list that came out wrong.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_im_friendlist: %s\n", what);
    std::exit(1);
}

// The data shared by the three benchmarks. Trees and managers made from it keep pointers into it
// (noSkin, and this in Env's callbacks), so it must outlive them.
struct Fixture {
    std::unique_ptr<TIMFriendManager> friends;
    TConfigerData noSkin{"<configer/>"};
    gfx::Bitmap window{kWidth, kHeight};
    int online = 0;

    Fixture() {
        bench::EnsureApp<QGuiApplication>();
        platform::paths::setUserDir(bench::RunFolder("bench-im-friendlist"));
        SetIMUserName("bench");
        TIMLocalData& local = TIMLocalData::CreateInstance();
        // Emptied first, so that the counts checked later rest on the teams added here alone.
        local.FrdListInfo().clear();
        for (int t = 0; t < kTeams; ++t) {
            TGrpInfo g;
            g.GrpID = std::uint8_t(t);
            g.GrpName = t == 0 ? "我的好友" : "分组" + std::to_string(t);
            for (int i = 0; i < kPerTeam; ++i) {
                // Team 3, friend 7 gets id 103007 and the name number 103007 % 977 = 422. Ids are
                // unique, but 2,000 friends share at most 977 names, so the sort also meets equal
                // names.
                const std::uint32_t id = 100000 + std::uint32_t(t * 1000 + i);
                g.GrpMemberlist.push_back({id, "用户" + std::to_string(id % 977), "u" + std::to_string(id), 1});
            }
            local.FrdListInfo().push_back(g);
        }
        // One blacklisted person, with an id just below the friends' range so that it matches none
        // of them. It is the extra one in CheckOnce's team and friend totals.
        local.BlackListInfo() = {{99999, "推销员", "u99999", 1}};
        friends = std::make_unique<TIMFriendManager>(TIMWindowSink{});
        friends->GetFriendList(true);
        friends->GetBlackList(true);
        static const TIMUserState states[] = {STONLINE, STOFFLINE, STBUSY, STOFFLINE, STAWAY, STINTERRUPT};
        for (const auto& [key, team] : friends->Teams())
            for (const auto& [id, m] : team->UserList()) {
                // The state follows from the id, so it is the same in each run: 100000 % 6 = 4
                // gives STAWAY.
                m->SetState(states[id % 6]);
                m->PersonStateInfo().Signature = "今天的个性签名第" + std::to_string(id % 100) + "条";
                // Adds 0 or 1. The black list is left out, because CheckOnce compares this count
                // with the on-line team, which is expected to hold friends only.
                online += key != kBlackTeam && m->IsPersonAvailable();
            }
    }

    // The manager is reached through a callback that captures this; the chat manager's callback
    // yields null, so the list runs here without one.
    TIMFrdListEnv Env() {
        return {[this] { return friends.get(); }, [] { return static_cast<TIMChatManager*>(nullptr); }, {}};
    }
    // A new, empty tree for each caller, with the bounds of the window bitmap it is painted into.
    std::unique_ptr<TIMFriendTree> Tree() {
        auto tree = std::make_unique<TIMFriendTree>(THeadStruct{24, 36}, 1, 2, &noSkin);
        tree->SetBounds(kWidth, kHeight);
        return tree;
    }
    void Paint(TIMFriendTree& ATree) {
        gfx::ImageCanvas c(window);
        ATree.Paint(c);
    }
};

// Built on first use and then kept, so the cost of filling the friend manager stays out of the
// timed sections.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The cast is unchecked: pass only a team's node, never a friend's.
std::string CaptionOf(const TIMFriendTree& ATree, const TIMTreeNode& ANode) {
    return ATree.TeamCaption(*static_cast<const TIMFriendTeam*>(ANode.Data));
}

// The benchmark library may enter a benchmark function several times while it settles the
// iteration count, and two benchmarks call this; the static flag keeps the check to one run.
void CheckOnce(Fixture& f) {
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    auto tree = f.Tree();
    TIMFrdListManager list(sortTeam, nullptr, tree.get(), f.Env());
    list.InitFrdList();
    list.InitBlackList();
    // 20 teams and the black list: 21 top nodes, and as many entries in the team dictionary.
    if (tree->Items().size() != std::size_t(kTeams + 1) || list.GetTeamDic().size() != std::size_t(kTeams + 1))
        fail("the list does not hold every team and the black list");
    int shown = 0;
    for (const auto& n : tree->Items())
        shown += int(n->Children.size());
    if (shown != kTeams * kPerTeam + 1)
        fail("the list does not hold every friend");
    const TIMTreeNode& zero = *tree->Items().front();
    // rfind with position 0 matches only at the start of the caption, so this is a prefix test.
    if (CaptionOf(*tree, zero).rfind("我的好友 (", 0) != 0 || !zero.Expanded)
        fail("team 0 is not first and open");
    if (CaptionOf(*tree, zero).find("/100)") == std::string::npos)
        fail("the caption does not count the team's friends");
    // The switch is static, so it affects more than this bitmap; it is turned off again below,
    // before anything is timed.
    gfx::Bitmap::setTextLayerEnabled(true);
    gfx::Bitmap b(kWidth, kHeight);
    {
        gfx::ImageCanvas c(b);
        tree->Paint(c);
    }
    bool painted = false;
    for (const gfx::PaintedText& t : b.paintedTexts())
        painted = painted || t.text == CaptionOf(*tree, zero);
    if (!painted)
        fail("the window did not paint team 0's caption");
    list.ChangeMode(sortState);
    const TIMTeam* on = list.TeamOf(kOnlineTeam);
    const TIMTeam* off = list.TeamOf(kOfflineTeam);
    // The null tests come first because the counts dereference both teams. On-line and off-line
    // together must give 2,000, without the blacklisted person.
    if (!on || !off || on->NodeCount() != f.online || on->NodeCount() + off->NodeCount() != kTeams * kPerTeam)
        fail("the availability mode does not spread every friend");
    // Both numbers are the same, since each member of this team is available.
    if (on->Caption() != "在线联系人 (" + std::to_string(f.online) + "/" + std::to_string(f.online) + ")")
        fail("the on-line team's caption is wrong");
    {
        gfx::ImageCanvas c(b);
        tree->Paint(c);
    }
    // Still true from the by-team paint, so it must be cleared or the second check could not fail.
    painted = false;
    for (const gfx::PaintedText& t : b.paintedTexts())
        painted = painted || t.text == on->Caption();
    gfx::Bitmap::setTextLayerEnabled(false);
    if (!painted)
        fail("the window did not paint the on-line team's caption");
}

void BM_InitFrdListByTeam(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    bench::Timed timed;
    for (auto _ : state) {
        // Making the empty tree and its manager is left out of the time; only filling and painting
        // count.
        state.PauseTiming();
        auto tree = f.Tree();
        auto list = std::make_unique<TIMFrdListManager>(sortTeam, nullptr, tree.get(), f.Env());
        state.ResumeTiming();
        timed([&] {
            list->InitFrdList();
            list->InitBlackList();
            f.Paint(*tree);
        });
        state.PauseTiming();
        // The manager goes before the tree, because it was given a raw pointer to it.
        list.reset();
        tree.reset();
        state.ResumeTiming();
    }
    bench::ReportTarget(state, timed, 100);
}
BENCHMARK(BM_InitFrdListByTeam)->Unit(benchmark::kMillisecond);

void BM_ModeSwitch(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    auto tree = f.Tree();
    TIMFrdListManager list(sortTeam, nullptr, tree.get(), f.Env());
    list.InitFrdList();
    list.InitBlackList();
    bench::Timed timed;
    for (auto _ : state)
        timed([&] {
            // One list serves all iterations and flips each time: the first goes to availability,
            // the second back to teams, so both directions enter the result.
            list.ChangeMode(list.SortMode() == sortTeam ? sortState : sortTeam);
            f.Paint(*tree);
        });
    bench::ReportTarget(state, timed, 150);
}
BENCHMARK(BM_ModeSwitch)->Unit(benchmark::kMillisecond);

// The same friends straight into the bare tree: nodes, one sort, a paint.
void BM_BaselineBareTree(benchmark::State& state) {
    // Works on the fixture's own teams and members, so the gap to the timed list is the manager's
    // work, not different data.
    Fixture& f = fixture();
    bench::Timed timed;
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = f.Tree();
        state.ResumeTiming();
        timed([&] {
            for (const auto& [key, team] : f.friends->Teams()) {
                TIMTreeNode* h = tree->AddANode(nullptr, "0", team.get(), false);
                for (const auto& [id, m] : team->UserList())
                    tree->AddANode(h, "1", static_cast<TIMPerson*>(m.get()), false);
            }
            tree->AlphaSort();
            f.Paint(*tree);
        });
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    // Mean milliseconds per iteration: 300 ms over 10 iterations gives 30. The max with 1 keeps
    // the divisor from being zero.
    state.counters["baseline_ms"] = std::chrono::duration<double, std::milli>(timed.Total).count() /
                                    double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_BaselineBareTree)->Unit(benchmark::kMillisecond);

}  // namespace
