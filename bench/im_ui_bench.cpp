// The friend tree under a full list: 1,000 friends in 20 teams with
// portraits, states and signatures, sorted and a 250 x 600 window painted
// (target under 15 ms), and the repaint of the two rows a hover changes
// (target under 1 ms). Baseline of the same run: a plain fill of the
// window. Before timing, the work is checked once: the order must be the
// tree's, and the painted texts must hold the first team and friend.
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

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

constexpr int kTeams = 20, kPerTeam = 50, kWidth = 250, kHeight = 600;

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
    if (static_cast<TIMFriendTeam*>(rows[0]->Data)->TeamClass() != tcMyFriend)
        fail("the teams are not sorted");
    for (std::size_t i = 2; i <= std::size_t(kPerTeam); ++i)
        if (tree->CompareNodes(rows[i - 1], rows[i]) > 0)
            fail("the friends are not sorted");
    gfx::Bitmap::setTextLayerEnabled(true);
    gfx::Bitmap b(kWidth, kHeight);
    {
        gfx::ImageCanvas c(b);
        tree->Paint(c);
    }
    bool team = false, person = false;
    const std::string first = static_cast<TIMPerson*>(rows[1]->Data)->PersonBaseInfo().IMUserName;
    for (const gfx::PaintedText& t : b.paintedTexts()) {
        team = team || t.text == "分组0";
        person = person || t.text == first;
    }
    gfx::Bitmap::setTextLayerEnabled(false);
    if (!team || !person)
        fail("the window did not paint its first team and friend");
}

void BM_FriendTreeSortedAndPainted(benchmark::State& state) {
    Fixture& f = fixture();
    CheckOnce(f);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TIMFriendTree> tree = f.Build();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        tree->AlphaSort();
        gfx::ImageCanvas c(f.window);
        tree->Paint(c);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["ratio_to_15ms"] = total / runs / 0.015;
}
BENCHMARK(BM_FriendTreeSortedAndPainted)->Unit(benchmark::kMillisecond);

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
    state.counters["ratio_to_1ms"] = total / runs / 0.001;
}
BENCHMARK(BM_FriendTreeHoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_BaselineFillWindow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        gfx::ImageCanvas c(f.window);
        c.fillSolid(f.window.rect(), 0xFFFFFF);
        benchmark::DoNotOptimize(f.window.bits());
    }
}
BENCHMARK(BM_BaselineFillWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
