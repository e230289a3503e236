#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/QuoteWire.h"
#include "testkit/standin/Universe.h"

// The stand-in research and info-mine servers, on the online server
// (aliases "orvane" and "infomineserver"). For every A share, fixed by the
// seed and the share's own bars: the analysts' rating changes and target
// prices, their assessments, summaries and selections, and the research
// reports of the day as the opinion radar's views, all on the research
// service's wire (a query enciphered by the info encoder, replies zipped and
// enciphered with the query's key); and the info mines, the share's news
// items (a packed XML list in code page 936, packed with zlib by its own
// encoder).
namespace testkit::standin {

inline constexpr const char* kHistoryMinePath = "/zelmmine/historymine.aspx";
inline constexpr const char* kRealMinePath = "/zelmmine/realmine.aspx";
// The recommendation page server's list of the recommended shares (alias
// "RECOMMENDSERVER", the same online server).
inline constexpr const char* kRecommendListPath = "/Recommend/StockList.aspx";

struct RatingChange {
    int32_t date = 0;  // yyyymmdd, a trading day of the share
    std::string title;
    int flag = 0;  // 1 upgrade, -1 downgrade, 0 kept
};

struct TargetPrices {
    double high = 0, average = 0, low = 0;  // yuan; all 0: none
};

struct DayReport {
    std::string code;
    std::string time;  // "HHMM", in the trading hours
    std::string writer, title;
    int change = 0;  // 1 up, -1 down, 0 kept, 3 first coverage
};

struct InfoMine {
    int32_t date = 0, time = 0;  // yyyymmdd, hhmmss
    std::string title, guid, content;
};

class ResearchService {
public:
    // ABars: the day bars of a code, today's last among them.
    using BarsOf = std::function<std::vector<quote::Bar>(const std::string& code)>;
    ResearchService(const std::vector<Security>& AUniverse, uint64_t ASeed, BarsOf ABars);

    // None for a code that is not an A share.
    std::vector<RatingChange> ratings(const std::string& code) const;
    // None for a share whose code ends in 9 ("600009.SH").
    TargetPrices targetPrices(const std::string& code) const;
    // The target price of each of the share's views, in the ratings' order
    // (none for a share without targets); the band above is made of the
    // newest view of each institution of the last ninety days.
    std::vector<double> viewTargets(const std::string& code) const;
    // A view's id: its share, its day and its place among the share's views.
    static std::string viewId(const std::string& code, const RatingChange& view, std::size_t index);
    // Today's research reports of a share, by time: none to three, at least
    // one for a share whose code ends in 0 ("600000.SH").
    std::vector<DayReport> dayReports(const std::string& code) const;
    // Of every A share, in the universe's order.
    std::vector<DayReport> dayReports() const;
    // The recommendation list: twenty A shares, 600000.SH first, each with
    // its recommendation and customer pages on the same server ("StockItem"
    // elements of "ZelmCode", "RecommendStock", "CustomerList"), Base64 of
    // a document in code page 936.
    std::string recommendedShares() const;
    // The mines of the days before today (with `today` false) or of today.
    std::vector<InfoMine> mines(const std::string& code, bool today) const;

    // The reply text of a research query (deciphered): by its type, the
    // share's rating changes (46), target prices (48), assessments (42),
    // a view's summary (43), the day's selection and its detail (44, 45),
    // the SMS lists (41) and the radar's views (47: with "time=notime" the
    // whole day's, else those after the time given); other types an empty
    // list. Views carry their prices ("u=1").
    std::string orvaneText(const std::string& AQuery) const;
    // The research home page's files of a trading day (the last 20 of the
    // share 600000.SH's days): "FileList_6004.xml", the day's picks, and
    // "Filedetail_6004.xml", its views, UTF-8 XML; none for another day.
    std::vector<std::pair<std::string, std::string>> homeFiles(int32_t ADay) const;
    // The research update service (alias "updorvanedomain"): the digests of
    // the files asked for ("&files=day\name;...") and with "&type=1" their
    // bundle, each zip-packed, in the file servers' framing.
    HttpAnswer filesAnswer(const HttpRequest& ARequest) const;
    // Every research query from now on, deciphered, one a line.
    void logQueriesTo(const std::filesystem::path& AFile);
    // The daily K-line picture of a share (a PNG of its last bars); empty
    // for a code that is not one; served under kKLinePicturePrefix.
    std::string klinePicture(const std::string& code) const;
    HttpAnswer klineAnswer(const HttpRequest& ARequest) const;
    // The answers of the research path and of the two mine paths: the mine
    // lists by "StockCode", a mine's content by "guid".
    void serveOn(HttpServer& AServer) const;
    HttpAnswer answer(const HttpRequest& ARequest) const;

private:
    const Security* share(const std::string& code) const;
    // A page of the views of every share (42 with "w"), by institutions,
    // period and rating levels.
    std::string browsedViews(const std::string& AQuery) const;
    // The selection of 44 over the shares' bars and ratings.
    std::string selection(const std::string& AQuery) const;
    std::vector<DayReport> dayReportsOf(const Security& AShare) const;
    uint64_t FSeed;
    std::vector<Security> FShares;
    BarsOf FBars;
    std::filesystem::path FQueryLog;
    mutable std::mutex FQueryLogLock;
    mutable std::mutex FSmsLock;
    // The stand-in user's SMS monitoring list.
    mutable std::vector<std::string> FSms{"600000.SH", "600036.SH", "000001.SZ"};
};

// The research service's wire ("/OrvaneWebServer/Orvane.aspx?" + the query
// enciphered by the info encoder): the query a request sent (empty when it
// does not decipher), its time key, and a reply: the marker, its LE32
// length and a zip archive whose one entry is the text (code page 936)
// enciphered with the key.
inline constexpr const char* kOrvaneWirePath = "/OrvaneWebServer/Orvane.aspx";
inline constexpr const char* kOrvaneFilesPath = "/OrvaneWebServer/FileList.aspx";
// The K-line pictures (alias "KLineChart"): the prefix, then "<code>.jpg".
inline constexpr const char* kKLinePicturePrefix = "/HQchart/kline/10000000/d/";
// The phone the research service holds for the stand-in user (the login's).
inline constexpr const char* kResearchPhone = "12345";
std::string orvaneQuery(const HttpRequest& ARequest);
std::string orvaneQueryValue(const std::string& AQuery, const std::string& AName);
std::string orvaneReply(const std::string& AText, const std::string& AKey);

// The packed mine lists, as the servers send them.
std::string packedMines(const std::vector<InfoMine>& mines, bool withContent);
std::string packedMineContent(const std::string& content);

}  // namespace testkit::standin
