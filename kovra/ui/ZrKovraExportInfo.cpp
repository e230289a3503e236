/*
 * Reports exported series to the data service from a worker thread and brings the answer code back
 * through the event loop. Send first joins the previous worker, then builds a request over private
 * copies of the root series, so the worker never reads the work file. The request and copies must
 * outlive the worker, which is why both Send and the destructor join before releasing them.
 */
#include "kovra/ui/ZrKovraExportInfo.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

#include "core/format/ZrFormat.h"
#include "core/ui/ZrQtBoundary.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/core/ZrKovraCommon.h"

namespace kovra {

namespace {

// The request's own word on an answer other than acceptance, before its
// caller hears the code: without it an export the service refused, or
// never heard of, would end with nothing to see.
void reportKovraExportAnswer(int ACode) {
    constexpr const char* kCaptionCn = "经济数据库(Kovra)";
    constexpr const char* kCaptionEn = "Economic Database(Kovra)";
    if (ACode == TZrKovraDataRequestAdapter::kCodeSuccess)
        return;
    // Codes with a text of their own come first; the two branches below take a failed transport
    // and, with its number shown, any other code.
    if (const TKovraAnswerText* m = KovraAnswerText(ACode)) {
        ShowLanguageMessageBoxEx(m->Cn, m->En, kCaptionCn, miInformation, kCaptionEn);
    } else if (ACode == TZrKovraDataRequestAdapter::kCodeTransportFailure) {
        ShowLanguageMessageBoxEx("数据服务没有答复, 未能导出!",
                                 "The data service did not answer; nothing was exported!", kCaptionCn, miWarning,
                                 kCaptionEn);
    } else {
        ShowLanguageMessageBoxEx(core::format::Format("数据服务拒绝了导出 (%d)!", {ACode}),
                                 core::format::Format("The data service refused the export (%d)!", {ACode}), kCaptionCn,
                                 miWarning, kCaptionEn);
    }
}

}  // namespace

// If A derives from B and B from C, the input A, C gives just C, at A's place. Null entries are
// dropped.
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
        // The flag goes up before the stop, so a worker released by it finds the flag set and
        // posts no answer. Destroying a thread that is still joinable would end the program.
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
    // The old request goes before the copies its list points to are cleared.
    FRequest = FMake();
    FRequest->ActionType = TZrKovraDataRequestAdapter::kActionReportExport;
    FSnapshot.clear();
    FRequest->SeriesList.clear();
    for (TZrKovraWorkfileSeries* s : KovraExportInfoSeries(ASeries)) {
        auto copy = std::make_unique<TZrKovraWorkfileSeries>();
        copy->SeriesInfo() = s->SeriesInfo();
        // The request holds plain pointers; FSnapshot owns the copies, and moving a unique_ptr
        // leaves the address unchanged.
        FRequest->SeriesList.push_back(copy.get());
        FSnapshot.push_back(std::move(copy));
    }
    TZrKovraDataRequestAdapter* request = FRequest.get();
    QObject* receiver = FReceiver.get();
    // The lambda is mutable so that the callback can be moved on into the queued call.
    FWorker = std::thread([request, receiver, done = std::move(ADone)]() mutable {
        request->RequestServerData();
        if (request->IsExitting)
            return;
        // The code is taken by value here because a later Send may replace the request before the
        // queued call runs.
        const int code = request->Header().Code;
        // Queued to the receiver, the call runs in the thread that made the sender, and is
        // discarded if the receiver is destroyed first.
        QMetaObject::invokeMethod(
            receiver,
            [receiver, code, done = std::move(done)] {
                core::Guarded(receiver, [&] {
                    reportKovraExportAnswer(code);
                    done(code);
                });
            },
            Qt::QueuedConnection);
    });
}

}  // namespace kovra
