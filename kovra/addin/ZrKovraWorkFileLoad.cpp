#include "kovra/addin/ZrKovraWorkFileLoad.h"

#include <QPointer>

#include <algorithm>
#include <thread>
#include <utility>

#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraTree.h"

namespace kovra {

namespace {
std::atomic<int> gDataRequests{0};
}

struct TKovraWorkFileLoad::TJob {
    std::unique_ptr<TZrKovraSeriesShadow> Shadow;
    std::unique_ptr<TZrKovraDataRequestAdapter> Request;  // its lists point into Shadow
};

TKovraWorkFileLoad::TKovraWorkFileLoad(QObject* AParent) : QObject(AParent) {}

TKovraWorkFileLoad::~TKovraWorkFileLoad() { Stop(); }

int TKovraWorkFileLoad::RunningRequests() { return gDataRequests.load(); }

bool TKovraWorkFileLoad::Reads(const TZrKovraWorkfileSeries* ASeries) const {
    return Running() && std::find(FReadSeries.begin(), FReadSeries.end(), ASeries) != FReadSeries.end();
}

bool TKovraWorkFileLoad::Stop() {
    FThread.check();
    if (!FJob)
        return false;
    // The POST is cut short; a wait on the user-data store is not, and the
    // thread finishes it with its own share of the job, unwaited.
    FJob->Request->Stop();
    FJob.reset();
    FReadSeries.clear();
    // Its result, posted already or still to come, is dropped.
    ++FToken;
    return true;
}

void TKovraWorkFileLoad::Start(IZrContext& AContext, const TZrKovraSeriesList& AWorkFile,
                               const TZrKovraSeriesList& AVisible, std::shared_ptr<TKovraTree> ATree) {
    FThread.check();
    Stop();
    auto job = std::make_shared<TJob>();
    job->Request = std::make_unique<TZrKovraDataRequestAdapter>(AContext);
    TZrKovraDataRequestAdapter* request = job->Request.get();
    FReadSeries = AWorkFile;
    job->Shadow = std::make_unique<TZrKovraSeriesShadow>(FReadSeries);
    TZrKovraSeriesShadow& shadow = *job->Shadow;
    request->WorkFileSeriesList = &shadow.Copies();
    request->SeriesList = shadow.CopiesOf(AVisible);
    request->VisibleSeriesList = request->SeriesList;
    // The hidden series the shown ones depend on come along.
    for (TZrKovraWorkfileSeries* h : shadow.Copies()) {
        if (!h->POrigSeriesInfo || h->IsBlankSeries() || request->IsInThreadSeriesList(h))
            continue;
        if ((h->IsDelReserved && !h->POrigSeriesInfo->IsFolder) || request->IsDependencySeries(h))
            request->SeriesList.push_back(h);
    }
    // The tree's nodes are painted too: the hand-over gives them the new ranges.
    request->Tree = nullptr;
    FJob = job;
    const int token = ++FToken;
    // The tree the request marks stays until its result is handed over.
    ++gDataRequests;
    std::thread([self = QPointer<TKovraWorkFileLoad>(this), job = std::move(job), token,
                 tree = std::move(ATree)]() mutable {
        job->Request->RequestServerData();
        core::PostToQtLoop([self = std::move(self), job, token, tree = std::move(tree)] {
            if (self)
                core::Guarded(self.data(), [&] { self->arrived(*job, token, tree.get()); });
        });
        job.reset();
        --gDataRequests;
    }).detach();
}

void TKovraWorkFileLoad::arrived(TJob& AJob, int AToken, TKovraTree* ATree) {
    FThread.check();
    if (AToken != FToken || FJob.get() != &AJob)
        return;
    const std::shared_ptr<TJob> job = std::exchange(FJob, nullptr);
    const TZrKovraDataRequestAdapter& request = *job->Request;
    job->Shadow->HandOver(request.SeriesList, request.ServerSeries(), !MarksTree || MarksTree() ? ATree : nullptr);
    if (OnLoaded)
        OnLoaded(request.Header().Code, job->Shadow->ShownOf(request.VisibleSeriesList));
}

}  // namespace kovra
