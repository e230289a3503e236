#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "kovra/calc/uZrKovraSeriesCalc.h"

class QObject;

// The report of an export to the data service: the series a grid exports,
// each traced back to the series it derives from and sent once, in one
// request of the export action on a worker; the answer code reaches the
// caller on the main thread, after a box that tells the user of any answer
// but acceptance (a refusal, or no answer at all). One request at a time: a
// new one waits for the last. Made and used on the main thread.
namespace kovra {

class TZrKovraDataRequestAdapter;

// The series the service is told of: each series' root (following the
// series it derives from), each once, in order.
TZrKovraSeriesList KovraExportInfoSeries(const TZrKovraSeriesList& ASeries);

class TKovraExportInfoSender {
public:
    // Makes the request (on the main thread: the client reads the context).
    using TMakeRequest = std::function<std::unique_ptr<TZrKovraDataRequestAdapter>()>;
    explicit TKovraExportInfoSender(TMakeRequest AMake);
    // Stops a request in flight and joins its worker; its answer is dropped.
    ~TKovraExportInfoSender();
    TKovraExportInfoSender(const TKovraExportInfoSender&) = delete;
    TKovraExportInfoSender& operator=(const TKovraExportInfoSender&) = delete;

    void Send(const TZrKovraSeriesList& ASeries, std::function<void(int AAnswerCode)> ADone);

private:
    void finish();

    TMakeRequest FMake;
    // What the worker sends: copies of the series' information, so that the
    // work file may change its series while the report is out.
    std::vector<std::unique_ptr<TZrKovraWorkfileSeries>> FSnapshot;
    std::unique_ptr<TZrKovraDataRequestAdapter> FRequest;
    std::thread FWorker;
    // The address of the answer: queued calls to it go with it.
    std::unique_ptr<QObject> FReceiver;
};

}  // namespace kovra
