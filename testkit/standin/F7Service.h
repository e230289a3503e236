#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/standin/Universe.h"

// The stand-in F7 page server (alias "f7Server", on the online server): the
// list of the F7 sectors, the institutions' stock picks grouped by theme,
// and each sector's members with the date and institution of the pick, a
// target price and the pick's pages. Both answers are Base64 of a UTF-8
// document, in the element names etc/HQ/F7SectorConfig.xml maps.
namespace testkit::standin {

inline constexpr const char* kF7SectorListPath = "/F7/SectorList.aspx";
inline constexpr const char* kF7StockListPath = "/F7/StockList.aspx";
// The pages the F7 list opens: the newest picks and the customers' holdings
// (the user's role in "role"), a pick's target-price note and its holders.
inline constexpr const char* kF7NewRecommendPath = "/F7/NewRecommend.aspx";
inline constexpr const char* kF7CustomHoldPath = "/F7/CustomHold.aspx";
inline constexpr const char* kF7TargetPricePath = "/F7/TargetPrice.aspx";
inline constexpr const char* kF7HoldersPath = "/F7/Holders.aspx";
// The server's type of every F7 sector.
inline constexpr int32_t kF7SectorType = 1;

struct F7Member {
    std::string code;
    std::string date;         // "yyyy-mm-dd": a trading day of the share
    std::string institution;  // who picked it
    std::string targetPrice;  // yuan, two decimals
};

struct F7Sector {
    std::string id;  // decimal digits
    std::string name;
    std::vector<std::string> codes;  // the universe's A shares only
};

class F7Service {
public:
    using BarsOf = std::function<std::vector<quote::Bar>(const std::string& code)>;
    // APageBase: "http://host:port" of the server the members' pages are on.
    F7Service(const std::vector<Security>& AUniverse, BarsOf ABars, std::function<std::string()> APageBase);

    const std::vector<F7Sector>& sectors() const { return FSectors; }
    // None for an unknown sector id.
    std::vector<F7Member> members(const std::string& sectorId) const;
    // The answers as sent: Base64 of UTF-8 XML.
    std::string sectorList() const;
    std::string stockList(const std::string& sectorId) const;
    // Every path above: the lists by "sectorid", the pages as small HTML.
    HttpAnswer answer(const HttpRequest& r) const;

private:
    std::vector<F7Sector> FSectors;
    BarsOf FBars;
    std::function<std::string()> FPageBase;
};

}  // namespace testkit::standin
