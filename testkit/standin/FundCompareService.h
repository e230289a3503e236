#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/Universe.h"

// The stand-in comparison server ("FENDRALWEB"): the families' index
// configurations zipped ("/fendralweb/CloudConfig/<name>.zip", the files the
// installation ships under etc/fundCompare), the comparison pages, titled
// with the products and indexes asked, and the stock-recommendation page;
// their rows of products or shares are tinted #dfe8f4. A comparison asked
// with no products compares the server's own first three products of the
// family, as a user who has chosen none yet sees.
// Each page request is a line of standin/fundcompare-requests.txt. The data
// broker answers the index values through fundIndexReport.
namespace testkit::standin {

inline constexpr const char* kFundCompareWebPath = "/fendralweb/";
inline constexpr const char* kRecommendPagePath = "/BrokerPlatformWeb/RecommendStock/RecommendMain.aspx";

class FundCompareService {
public:
    // AEtc: the folder of the shipped configurations.
    FundCompareService(const std::vector<Security>& AUniverse, uint64_t ASeed, std::filesystem::path AEtc,
                       std::filesystem::path AJournal);
    void serveOn(HttpServer& AServer);

    HttpAnswer answer(const HttpRequest& ARequest) const;
    // The title of the comparison page for a request's page and query.
    std::string pageTitle(const std::string& APage, const std::string& AIndexList, const std::string& AProducts) const;
    // The folder of the shipped configurations an installation or the
    // source tree holds.
    static std::filesystem::path shippedConfigFolder();

private:
    std::string configZip(const std::string& AName) const;
    std::string indexName(const std::string& AId) const;

    std::map<std::string, std::string> FNames;  // code -> name
    std::vector<std::string> FShares;           // recommended shares
    // page -> the products it compares when none are asked
    std::map<std::string, std::string> FDefaultProducts;
    uint64_t FSeed;
    std::filesystem::path FEtc;
    std::filesystem::path FJournal;
    mutable std::mutex FLock;
    mutable std::map<std::string, std::string> FIndexNames;  // id -> name, read on first use
};

// The index values of an index-value body ("x", a tab,
// "..matrix2 functions=[F(a,b);G(c)] zelmcode=[code]" and a zero byte): a
// report of the code, its name and one number per function; empty for a
// body of another kind.
std::string fundIndexReport(const std::vector<Security>& AUniverse, uint64_t ASeed, const std::string& ABody);

}  // namespace testkit::standin
