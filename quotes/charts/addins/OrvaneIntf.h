#pragma once

// What the chart markers call of the research view: its data centre
// (quotedata/IOrvaneManager.h). Its frame hands the manager out; until it
// exists there is none and the markers show nothing.

#include "quotedata/IOrvaneManager.h"

#include <memory>

namespace quotes::charts::addins {

using quotedata::IOrvaneItem;
using quotedata::IOrvaneManager;
using quotedata::kOrvaneQuoteTimeReports;
using quotedata::kOrvaneRatings;
using quotedata::kOrvaneTargetAverage;
using quotedata::kOrvaneTargetHigh;
using quotedata::kOrvaneTargetLow;
using quotedata::kOrvaneTargetPrices;
using quotedata::TZrOrvaneLightDataItem;
// A report of the day at a quote time.
using TZrOrvaneReportItem = quotedata::TZrReportItem;

// A page frame that holds the research view's manager.
class IOrvaneManagerSource {
public:
    virtual std::shared_ptr<IOrvaneManager> OrvaneManager() const = 0;

protected:
    ~IOrvaneManagerSource() = default;
};

}  // namespace quotes::charts::addins
