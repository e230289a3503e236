#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/BenchFolder.h"
#include "pad/CompositeWidgetsMgr.h"
#include "pad/FreePadModel.h"

namespace {

constexpr int kPages = 9;
constexpr int kComponents = 12;

pad::TMultipleMonitorInfo Monitors() {
    return {{gfx::rectXYWH(0, 0, 1920, 1080), gfx::rectXYWH(0, 0, 1920, 1040)},
            {gfx::rectXYWH(1920, 0, 1280, 1024), gfx::rectXYWH(1920, 0, 1280, 984)}};
}

// A user set with one view "V" of 9 pages x 12 components, saved once into
// a folder of its own (the harness calls each benchmark more than once).
// Each component's folder holds the settings its frame writes (a layout
// and the visited sectors), which every backup of the view carries.
std::string MakeViews(pad::TCompositeWidgetsMgr& AMgr) {
    static int made = 0;
    const std::string dir = (bench::RunFolder("tarsk-bench-pad") / ("Views" + std::to_string(++made))).string();
    ZrPtr<pad::TFreePadViews> set = zrMake<pad::TFreePadViews>();
    set->SetMgr(&AMgr);
    std::string err;
    set->LoadViewsDir(dir, err);
    ZrPtr<pad::TFreePadView> view = zrMake<pad::TFreePadView>();
    view->SetMgr(&AMgr);
    view->SetName("V");
    view->SetDir(dir + "/V");
    view->SetSelfIsDirty(true);
    for (int p = 1; p <= kPages; ++p) {
        ZrPtr<pad::TFreePadPage> page = zrMake<pad::TFreePadPage>();
        page->SetMgr(&AMgr);
        page->SetName("P" + std::to_string(p));
        page->SetSelfIsDirty(true);
        for (int c = 1; c <= kComponents; ++c) {
            ZrPtr<quotedata::TComponentsLayoutInfo> info = zrMake<quotedata::TComponentsLayoutInfo>();
            info->SetComponentName("FP000" + std::to_string(c % 9 + 1));
            info->SetGUID(std::to_string(c));
            info->SetRelateX(c * 20);
            info->SetWidth(300);
            info->SetHeight(200);
            page->AddComponentLayoutInfo(info.get());
            page->GetGroups()->GetGroupByIndex(c % 9)->AddComponentName(info->GetComponentName() + "_" +
                                                                        info->GetGUID());
        }
        view->AddPage(page.get());
    }
    set->AddView(view.get());
    set->Save();
    for (int p = 1; p <= kPages; ++p)
        for (int c = 1; c <= kComponents; ++c) {
            const std::filesystem::path folder = std::filesystem::path(dir) / "V" / ("P" + std::to_string(p)) /
                                                 ("FP000" + std::to_string(c % 9 + 1) + "_" + std::to_string(c));
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "Layout.xml") << std::string(1500, 'L');
            std::ofstream(folder / "HistorySectors.dat") << std::string(200, 'H');
        }
    return dir;
}

std::string Read(const std::string& AFile) {
    std::ifstream in(AFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountComponents(pad::IFreePadViews& ASet) {
    int n = 0;
    for (int v = 0; v < ASet.GetViewCount(); ++v)
        for (int p = 0; p < ASet.GetViewByIndex(v)->GetPageCount(); ++p)
            n += ASet.GetViewByIndex(v)->GetPageByIndex(p)->GetComponentCount();
    return n;
}

void BM_LoadView9x12(benchmark::State& state) {
    ZrPtr<pad::TCompositeWidgetsMgr> mgr = zrMake<pad::TCompositeWidgetsMgr>(Monitors());
    const std::string dir = MakeViews(*mgr);
    for (auto _ : state) {
        ZrPtr<pad::TFreePadViews> set = zrMake<pad::TFreePadViews>();
        set->SetMgr(mgr.get());
        std::string err;
        if (set->LoadViewsDir(dir, err) != pad::flrOK || CountComponents(*set) != kPages * kComponents) {
            state.SkipWithError("the view did not load whole");
            return;
        }
        benchmark::DoNotOptimize(set.get());
    }
}
BENCHMARK(BM_LoadView9x12)->Unit(benchmark::kMillisecond);

void BM_SaveView9x12(benchmark::State& state) {
    ZrPtr<pad::TCompositeWidgetsMgr> mgr = zrMake<pad::TCompositeWidgetsMgr>(Monitors());
    const std::string dir = MakeViews(*mgr);
    ZrPtr<pad::TFreePadViews> set = zrMake<pad::TFreePadViews>();
    set->SetMgr(mgr.get());
    std::string err;
    set->LoadViewsDir(dir, err);
    if (CountComponents(*set) != kPages * kComponents) {
        state.SkipWithError("the view did not load whole");
        return;
    }
    ZrPtr<pad::IFreePadView> view = set->GetViewByIndex(0);
    int saves = 0;
    for (auto _ : state) {
        // Every page really changes (one window moves), as does the view's
        // description: each of the view's XML files is written and differs
        // from its backup; the frames' settings stay as they were.
        state.PauseTiming();
        ++saves;
        view->SetDesc(std::to_string(saves));
        view->SetSelfIsDirty(true);
        for (int p = 0; p < view->GetPageCount(); ++p) {
            view->GetPageByIndex(p)->GetComponentInfoByIndex(0)->SetRelateX(100000 + saves);
            view->GetPageByIndex(p)->SetSelfIsDirty(true);
        }
        const std::string moved = "relatex=\"" + std::to_string(100000 + saves) + "\"";
        state.ResumeTiming();
        if (!set->Save() || Read(dir + "/V/P9/PageConfig.xml").find(moved) == std::string::npos ||
            Read(dir + "/V_bak/P9/PageConfig.xml").find(moved) == std::string::npos) {
            state.SkipWithError("the view or its backup was not saved");
            return;
        }
    }
}
BENCHMARK(BM_SaveView9x12)->Unit(benchmark::kMillisecond);

// Baseline of the same run: one plain recursive copy of the view's folder
// (the backup that every successful save refreshes), to tell the machine's
// file system cost from the pad's own work.
void BM_BaselineCopyViewFolder(benchmark::State& state) {
    ZrPtr<pad::TCompositeWidgetsMgr> mgr = zrMake<pad::TCompositeWidgetsMgr>(Monitors());
    const std::string dir = MakeViews(*mgr);
    for (auto _ : state) {
        std::filesystem::remove_all(dir + "/copy");
        std::filesystem::copy(dir + "/V", dir + "/copy", std::filesystem::copy_options::recursive);
        if (!std::filesystem::exists(dir + "/copy/P9/PageConfig.xml")) {
            state.SkipWithError("nothing was copied");
            return;
        }
    }
}
BENCHMARK(BM_BaselineCopyViewFolder)->Unit(benchmark::kMillisecond);

}  // namespace
