#include "kovra/ui/ZrKovraExportInfo.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/ZrKovraDataRequest.h"

namespace kovra {

TZrKovraSeriesList KovraExportInfoSeries(const TZrKovraSeriesList& ASeries) {
    TZrKovraSeriesList out;
    for (TZrKovraWorkfileSeries* s : ASeries) {
        TZrKovraWorkfileSeries* root = s;
        // A chain longer than the work file would be a loop.
        for (std::size_t hops = 0; root != nullptr && root->IsDerived && root->RefSeries != nullptr && hops < 10000;
             ++hops)
            root = root->RefSeries;
        if (root != nullptr && std::find(out.begin(), out.end(), root) == out.end())
            out.push_back(root);
    }
    return out;
}

TKovraExportInfoSender::TKovraExportInfoSender(TMakeRequest AMake)
    : FMake(std::move(AMake)), FReceiver(std::make_unique<QObject>()) {}

TKovraExportInfoSender::~TKovraExportInfoSender() {
    if (FWorker.joinable()) {
        FRequest->IsExitting = true;
        FRequest->Stop();
        FWorker.join();
    }
}

void TKovraExportInfoSender::finish() {
    if (FWorker.joinable())
        FWorker.join();
}

void TKovraExportInfoSender::Send(const TZrKovraSeriesList& ASeries, std::function<void(int)> ADone) {
    finish();
    FRequest = FMake();
    FRequest->ActionType = TZrKovraDataRequestAdapter::kActionReportExport;
    FSnapshot.clear();
    FRequest->SeriesList.clear();
    for (TZrKovraWorkfileSeries* s : KovraExportInfoSeries(ASeries)) {
        auto copy = std::make_unique<TZrKovraWorkfileSeries>();
        copy->SeriesInfo() = s->SeriesInfo();
        FRequest->SeriesList.push_back(copy.get());
        FSnapshot.push_back(std::move(copy));
    }
    TZrKovraDataRequestAdapter* request = FRequest.get();
    QObject* receiver = FReceiver.get();
    FWorker = std::thread([request, receiver, done = std::move(ADone)]() mutable {
        request->RequestServerData();
        if (request->IsExitting)
            return;
        const int code = request->Header().Code;
        QMetaObject::invokeMethod(
            receiver, [receiver, code, done = std::move(done)] { core::Guarded(receiver, [&] { done(code); }); },
            Qt::QueuedConnection);
    });
}

}  // namespace kovra
