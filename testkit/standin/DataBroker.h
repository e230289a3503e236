#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/Universe.h"

// The stand-in data broker ("pelmodataserver", POST
// "/Pelmo/DataBroker.aspx?groupname=stock"): reports of the report centre,
// the quotes' main futures contract (HQ_MAINCONTRACT) and the quotation
// sequences (QuotationSequence.h) drawn from the universe, in the test kit's
// own encoding. The body is the command's code page 936 bytes after their
// 4-byte length; the fund comparison's index values ("groupname=fund") come
// without the length, ended by a zero byte.
namespace testkit::standin {

inline constexpr const char* kDataBrokerPath = "/Pelmo/DataBroker.aspx";

class DataBroker {
public:
    // ABars gives the calculators' day bars (none when it is empty).
    explicit DataBroker(const std::vector<Security>& AUniverse, uint64_t ASeed, DayBarsOf ABars = {});

    // The answer to one POST body: a report, or an error answer for an
    // unknown command or a body that is no command.
    HttpAnswer answer(const std::string& ABody) const;
    // The report of a command (empty for an unknown one); for tests.
    std::string report(const std::string& ACommand) const;
    // The commands asked so far, newest last.
    std::vector<std::string> asked() const;

private:
    std::string maEvents() const;
    std::string ranking() const;

    std::vector<Security> FShares;
    std::vector<Security> FUniverse;
    uint64_t FSeed;
    DayBarsOf FBars;
    mutable std::mutex FLock;
    mutable std::vector<std::string> FAsked;
};

}  // namespace testkit::standin
