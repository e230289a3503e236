#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/Universe.h"

// The stand-in file server (GET "/FileServer/DataFile.aspx", alias
// "BaseFile"): the institutions' stock ratings
// (SECTORANALYSIS\STOCKRATING_ALL.DAT) of the universe's shares, fixed by the seed. It
// answers the digest list of the files asked for ("&files=a;b") and their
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

class FileServer {
public:
    // AWork: a folder of the stand-in's own for the packed files.
    FileServer(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::filesystem::path& AWork);

    HttpAnswer answer(const HttpRequest& ARequest) const;

    const std::vector<StockRating>& ratings() const { return FRatings; }
    // The files it serves by their names (backslashes), as their bytes.
    const std::map<std::string, std::string>& files() const { return FFiles; }

private:
    std::vector<StockRating> FRatings;
    std::map<std::string, std::string> FFiles;   // name -> bytes
    std::map<std::string, std::string> FPacked;  // name -> zip archive
};

// The rating file's bytes: three sections of little-endian counted records,
// texts as a length byte and code page 936 bytes.
std::string stockRatingFile(const std::vector<StockRating>& ARatings);

}  // namespace testkit::standin
