#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/CalculatorService.h"
#include "testkit/standin/Universe.h"

// The stand-in file server (GET "/FileServer/DataFile.aspx", alias
// "BaseFile"): the institutions' stock ratings
// (SECTORANALYSIS\STOCKRATING_ALL.DAT) of the universe's shares, fixed by
// the seed, and the sector-analysis tables (SECTORANALYSIS\SA*.xml) of the
// last closed trading day: the shares' and indices' recent performance from
// the market's day bars, the shares' latest report and share structure as
// their information pages give them. It answers the digest list of the files asked for ("&files=a;b") and their
// contents ("&type=1&files=..."), each zip-packed, in the server's framing
// ("888888", little-endian lengths), with its own encoder.
namespace testkit::standin {

inline constexpr const char* kFileServerPath = "/FileServer/DataFile.aspx";
inline constexpr const char* kStockRatingFile = "SECTORANALYSIS\\STOCKRATING_ALL.DAT";

// One share's rating as the file holds it.
struct StockRating {
    std::string code;
    int shortRank = 0, longRank = 0;  // 1 = best
    float average = 0;                // 1 (buy) to 5 (sell)
    float change5 = 0, change10 = 0, change30 = 0;
    int credibility = 0;
    std::string shortSince, longSince;  // yyyy-mm-dd
    std::string shortWord, longWord;    // 买入, 增持 ...
};

inline constexpr const char* kSharePerformanceFile = "SECTORANALYSIS\\SA11.xml";
inline constexpr const char* kIndexPerformanceFile = "SECTORANALYSIS\\SA12.xml";
inline constexpr const char* kShareFinanceFile = "SECTORANALYSIS\\SA01.xml";
inline constexpr const char* kShareCapitalFile = "SECTORANALYSIS\\SA26.xml";

// Where the tables' figures come from: a security's day bars up to today
// (prices in hundredths) and today's date (yyyymmdd).
struct FileServerMarket {
    DayBarsOf Bars;
    std::function<int32_t()> Today;
};

class FileServer {
public:
    // AWork: a folder of the stand-in's own for the packed files. The
    // tables are made from AMarket on the first request, as the market may
    // start after the server; without it only the ratings are served.
    FileServer(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::filesystem::path& AWork,
               FileServerMarket AMarket = {});

    HttpAnswer answer(const HttpRequest& ARequest) const;

    const std::vector<StockRating>& ratings() const { return FRatings; }
    // The files it serves by their upper-cased names (backslashes), as their bytes.
    const std::map<std::string, std::string>& files() const;

private:
    void makeFiles() const;

    std::vector<Security> FUniverse;
    uint64_t FSeed = 0;
    std::filesystem::path FWork;
    FileServerMarket FMarket;
    std::vector<StockRating> FRatings;
    mutable std::once_flag FMade;
    mutable std::map<std::string, std::string> FFiles;   // name -> bytes
    mutable std::map<std::string, std::string> FPacked;  // name -> zip archive
};

// A security's row of the recent-performance table (SA11.xml, SA12.xml):
// the last close before `today`, its run of days up or down, the year's
// high and low and its changes over 5 to 250 trading days, the columns in
// the file's order; empty without a closed day.
std::vector<std::pair<std::string, std::string>> performanceRow(const std::string& ACode,
                                                                const std::vector<quote::Bar>& ADays, int32_t AToday);

// The rating file's bytes: three sections of little-endian counted records,
// texts as a length byte and code page 936 bytes.
std::string stockRatingFile(const std::vector<StockRating>& ARatings);

}  // namespace testkit::standin
