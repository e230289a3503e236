#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/KovraService.h"
#include "testkit/standin/Universe.h"

// The time-series page's data service ("pelmodataserver"): the financial
// indicator tree in both languages (zipped tree files), the indicators'
// property lists, the data broker's answers to "timeseries" commands drawn
// from seeded report-period figures of the universe's shares, and the
// templates with the old function list. Its wire comes from the test kit's
// own encoders.
namespace testkit::standin {

struct TimeSeriesIndicator {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    std::string chinese, english;  // UTF-8
    std::string func;              // the broker's function, "$rt" for the report type
    std::string cnUnit, enUnit;
    bool help = false;
    bool folder = false;
};

class TimeSeriesService {
public:
    static constexpr const char* kTreePath = "/Pelmo/TreeAccess.aspx";
    static constexpr const char* kPropsPath = "/Pelmo/TreeNodeAccess.aspx";
    static constexpr const char* kBrokerPath = "/pelmo/DataBroker.aspx";
    static constexpr const char* kTemplateFolder = "/PelmoUIService/Template/TimeSeries/";
    static constexpr const char* kHelpPath = "/PelmoUIService/TreeNodeHelp.aspx";
    // The tree files' stamp (days since 1899-12-30).
    static constexpr double kStamp = 45000.5;

    // AWork is a folder of its own.
    TimeSeriesService(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::filesystem::path& AWork);
    // Serves the routes on AServer (before it starts).
    void serveOn(HttpServer& AServer);

    // The catalogue in tree order: the root, folders, indicators.
    static const std::vector<TimeSeriesIndicator>& catalogue();
    // The zipped tree file of a language.
    const std::string& treeArchive(bool AChinese) const { return AChinese ? chinese_ : english_; }
    // The answer to a property request body (count, then 32-bit ids).
    std::string propsAnswer(const std::string& ABody) const;
    // The broker's answer to a body (32-bit length, code page 936 command).
    std::string brokerAnswer(const std::string& ABody) const;
    // A share's figure of an indicator function for a report period (year,
    // quarter 1..4) and report type (1 consolidated, 2 parent); nullopt
    // where the stand-in has none (an unknown code or function).
    std::optional<double> figure(const std::string& ACode, const std::string& AFunc, int AYear, int AQuarter,
                                 int AReportType) const;
    // The old function list (UTF-16LE) and a data template (".qdt" bytes).
    static std::string oldFuncList();
    // The help page's answer for a node: a 32-bit length in UTF-16 units,
    // then the note as UTF-16LE; length 0 for a node without a note.
    static std::string helpAnswer(std::uint32_t ANodeId, bool AChinese);

private:
    std::map<std::string, const Security*> byCode_;
    std::vector<Security> shares_;
    uint64_t seed_;
    std::string chinese_, english_;
};

}  // namespace testkit::standin
