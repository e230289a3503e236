// The friend tree under a full list, as a user goes through it: 2,000
// friends in 20 teams with portraits, states and signatures (80,400 pixels
// of rows: 40 a friend, 20 a team), sorted, its 250 x 600 window painted,
// then scrolled through to its end a window at a time, each painted
// (target under 150 ms for the whole path); and the repaint of the two rows
// a hover changes (target under 1 ms). Baseline of the same run: the
// window filled as many times as the path paints it. Before timing, the
// work is checked once: the order must be the tree's, the rows' height the
// list's, the first window must show the first team and friend and the
// last the last friend.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "im/common/uIMConfiger.h"
#include "im/data/uIMPerson.h"
#include "im/ui/uIMHint.h"
#include "im/ui/uIMPortrait.h"
#include "im/ui/uIMTree.h"
#include "im/user/uIMFriendManager.h"
#include "platform/gfx/ImageCanvas.h"
#include "testkit/TempDir.h"

using namespace im;
using namespace im::ui;

namespace {

constexpr int kTeams = 20, kPerTeam = 100, kWidth = 250, kHeight = 600;
// Rows: a friend 40 pixels, a team 20.
constexpr int kListHeight = kTeams * (kPerTeam * 40 + 20);
// The windows a scroll to the end shows, the first included.
constexpr int kPages = 1 + (kListHeight - kHeight + kHeight - 1) / kHeight;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_im_ui: %s\n", what);
    std::exit(1);
}

struct Fixture {
    testkit::TempDir dir{"bench-im-ui"};
    std::vector<std::unique_ptr<TIMFriendTeam>> teams;
    std::vector<std::unique_ptr<TIMFriendMember>> people;
    TConfigerData noSkin{"<configer/>"};
    gfx::Bitmap window{kWidth, kHeight};

    Fixture() {
        bench::EnsureApp<QGuiApplication>();
        for (int i = 0; i < 24; ++i) {
            QImage img(40, 40, QImage::Format_RGB32);
            img.fill(QColor(10 * i, 120, 200 - 5 * i));
            img.save(QString::fromStdString((dir.path() / ("p" + std::to_string(i) + ".bmp")).string()), "BMP");
        }
        TConfigerData skin(R"(<configer><TIMPortrait><imagelist substr="p" col="6" margin="6" imgheight="40" )"
                           R"(imgcount="24"/></TIMPortrait></configer>)");
        TIMPortrait::SetPortraitFrame(std::make_unique<TIMPortrait>(&skin, dir.path()));
        static const TIMUserState states[] = {STONLINE, STOFFLINE, STBUSY, STOFFLINE, STAWAY, STINTERRUPT};
        for (int t = 0; t < kTeams; ++t) {
            teams.push_back(std::make_unique<TIMFriendTeam>(TTeamInfo{std::uint16_t(t), "分组" + std::to_string(t)},
                                                            t == 0 ? tcMyFriend : tcNormal));
            for (int i = 0; i < kPerTeam; ++i) {
                const std::uint32_t id = 100000 + std::uint32_t(t * 1000 + i);
                auto f = std::make_unique<TIMFriendMember>(id, ptFrd);
                f->PersonBaseInfo().IMUserName = "用户" + std::to_string(id % 977);
                f->PersonStateInfo().Signature = "今天的个性签名第" + std::to_string(i) + "条";
                f->PersonStateInfo().HeadPicID = std::uint16_t(i % 24);
                f->SetState(states[i % 6]);
                people.push_back(std::move(f));
            }
        }
    }
    ~Fixture() { TIMPortrait::SetPortraitFrame(nullptr); }

    // The tree an owner builds from the lists.
    std::unique_ptr<TIMFriendTree> Build() {
        auto tree = std::make_unique<TIMFriendTree>(THeadStruct{20, 32}, 1, 2, &noSkin);
        tree->SetBounds(kWidth, kHeight);
        for (int t = 0; t < kTeams; ++t) {
            TIMTreeNode* h = tree->AddANode(nullptr, "0", teams[std::size_t(t)].get(), false);
            for (int i = 0; i < kPerTeam; ++i)
                tree->AddANode(h, "1", people[std::size_t(t * kPerTeam + i)].get(), false);
        }
        return tree;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The texts painted into a window of the tree.
std::vector<std::string> PaintedTexts(TIMFriendTree& ATree) {
    gfx::Bitmap::setTextLayerEnabled(true);
    gfx::Bitmap b(kWidth, kHeight);
    {
        gfx::ImageCanvas c(b);
        ATree.Paint(c);
    }
    std::vector<std::string> out;
    for (const gfx::PaintedText& t : b.paintedTexts())
        out.push_back(t.text);
    gfx::Bitmap::setTextLayerEnabled(false);
    return out;
}

bool Holds(const std::vector<std::string>& ATexts, const std::string& AText) {
    return std::find(ATexts.begin(), ATexts.end(), AText) != ATexts.end();
}

// Sorted, the first window painted, then a window further down each time
// until the end, each painted; the windows painted.
int SortPaintAndScrollThrough(TIMFriendTree& ATree, gfx::Bitmap& AWindow) {
    ATree.AlphaSort();
    int pages = 0;
    for (int top = 0;; top += kHeight) {
        ATree.ScrollTo(top);
        gfx::ImageCanvas c(AWindow);
        ATree.Paint(c);
        ++pages;
        if (ATree.TopY() + kHeight >= ATree.ContentHeight())
            return pages;
    }
}

void CheckOnce(Fixture& f) {
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    std::unique_ptr<TIMFriendTree> tree = f.Build();
    tree->AlphaSort();
    const std::vector<TIMTreeNode*> rows = tree->VisibleNodes();
    if (rows.size() != std::size_t(kTeams * (kPerTeam + 1)))
        fail("the tree does not hold every friend");
    if (tree->ContentHeight() != kListHeight)
        fail("the rows are not the list's height");
    if (static_cast<TIMFriendTeam*>(rows[0]->Data)->TeamClass() != tcMyFriend)
        fail("the teams are not sorted");
    for (std::size_t i = 2; i <= std::size_t(kPerTeam); ++i)
        if (tree->CompareNodes(rows[i - 1], rows[i]) > 0)
            fail("the friends are not sorted");
    const std::vector<std::string> first = PaintedTexts(*tree);
    if (!Holds(first, "分组0") || !Holds(first, static_cast<TIMPerson*>(rows[1]->Data)->PersonBaseInfo().IMUserName))
        fail("the window did not paint its first team and friend");
    gfx::Bitmap window(kWidth, kHeight);
    if (SortPaintAndScrollThrough(*tree, window) != kPages)
        fail("the scroll did not go through the list a window at a time");
    if (!Holds(PaintedTexts(*tree), static_cast<TIMPerson*>(rows.back()->Data)->PersonBaseInfo().IMUserName))
        fail("the last window did not paint the last friend");
}

void BM_FriendTreeSortedPaintedAndScrolledThrough(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TIMFriendTree> tree = f.Build();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SortPaintAndScrollThrough(*tree, f.window));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = kPages;
    state.counters["x_target_150ms"] = total / runs / 0.150;
}
BENCHMARK(BM_FriendTreeSortedPaintedAndScrolledThrough)->Unit(benchmark::kMillisecond);

void BM_FriendTreeHoverRepaint(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    std::unique_ptr<TIMFriendTree> tree = f.Build();
    tree->AlphaSort();
    {
        gfx::ImageCanvas c(f.window);
        tree->Paint(c);
    }
    gfx::Rect dirty;
    tree->OnInvalidate = [&](const gfx::Rect& r) { gfx::unionRect(dirty, dirty, r); };
    double total = 0;
    int runs = 0, y = 30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        dirty = {};
        tree->MouseMove({100, y});
        y = y == 30 ? 70 : 30;
        gfx::ImageCanvas c(f.window);
        c.intersectClipRect(dirty);
        tree->Paint(c);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (dirty.height() < 40)
            fail("a hover repainted less than its two rows");
    }
    state.counters["x_target_1ms"] = total / runs / 0.001;
}
BENCHMARK(BM_FriendTreeHoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_BaselineFillWindow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        for (int page = 0; page < kPages; ++page) {
            gfx::ImageCanvas c(f.window);
            c.fillSolid(f.window.rect(), 0xFFFFFF);
            benchmark::DoNotOptimize(f.window.bits());
        }
    state.counters["pages"] = kPages;
}
BENCHMARK(BM_BaselineFillWindow)->Unit(benchmark::kMillisecond);

}  // namespace
