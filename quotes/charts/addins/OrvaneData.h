#pragma once

// The research data of the chart markers: the analysts' rating changes and
// target prices of a security, from the research server (alias
// "OrvaneServer") in the JSON of research-data.md beside this file. Here:
// the reading of the answers (any thread), the research items and their
// manager over the HTTP communication object, and the program's one manager,
// kept in the shared cache.

#include "core/contracts/ZrInterface.h"
#include "quotes/charts/addins/OrvaneIntf.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class IComm;
}

namespace quotes::charts::addins {

// The request paths; the code is percent-encoded.
std::string OrvaneRatingsPath(const std::string& code);
std::string OrvaneTargetPricePath(const std::string& code);

// The answers read into records; nullopt for a body that is no such answer
// (broken JSON, a missing list, a value of the wrong kind). Ratings whose
// date is no yyyymmdd are dropped.
std::optional<std::vector<TZrOrvaneLightDataItem>> ReadOrvaneRatings(std::string_view json);
struct TOrvaneTargetPrices {
    double High = 0, Average = 0, Low = 0;
};
std::optional<TOrvaneTargetPrices> ReadOrvaneTargetPrices(std::string_view json);

// The research server: host and port.
struct TOrvaneServer {
    std::string Host;
    int Port = 80;
};

// A security's research item: what the last answers brought. Thread-safe:
// answers arrive on the communication object's workers.
class TZrOrvaneItem : public IOrvaneItem, public std::enable_shared_from_this<TZrOrvaneItem> {
public:
    TZrOrvaneItem(std::string code, ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds);
    ~TZrOrvaneItem() override;

    std::vector<TZrOrvaneLightDataItem> GetOrvaneLightList() override;
    std::vector<TZrOrvaneReportItem> GetOrvaneReportList() override;
    double GetOrvaneTrigetPriceData(int valueID) override;
    // Types 500 and 501; any other type starts nothing. `done` runs on the
    // worker once the answer is stored (also when it was refused: the item
    // then keeps what it had).
    void RequestData(int dataType, const std::vector<std::string>& params, std::function<void(int)> done) override;
    void CancelLastRequest() override;

    // Called by the download's completion with the answer's body.
    void Arrived(int dataType, bool ok, std::string_view body);

private:
    const std::string FCode;
    const ZrPtr<core::IComm> FComm;
    const TOrvaneServer FServer;
    const int FTimeout;
    std::mutex FLock;
    std::vector<TZrOrvaneLightDataItem> FRatings;
    TOrvaneTargetPrices FTargets;
    std::uint64_t FLastToken = 0;
};

class TZrOrvaneManager : public IOrvaneManager {
public:
    TZrOrvaneManager(ZrPtr<core::IComm> comm, TOrvaneServer server, int timeoutSeconds = 10);
    // One item per code (upper case), kept for the manager's life.
    std::shared_ptr<IOrvaneItem> GetOrvane(const std::string& code) override;
    // No assessment view is part of this terminal: nothing opens.
    void GetStockAssess(const std::string& code, int date, int kind, const std::string& text) override;

private:
    const ZrPtr<core::IComm> FComm;
    const TOrvaneServer FServer;
    const int FTimeout;
    std::mutex FLock;
    std::map<std::string, std::shared_ptr<TZrOrvaneItem>> FItems;
};

// The program's manager: the one the shared cache holds under
// "IOrvaneManager", made over `comm` on first use when the session knows the
// research server; null without one.
std::shared_ptr<IOrvaneManager> SharedOrvaneManager(const ZrPtr<core::IComm>& comm);

}  // namespace quotes::charts::addins
