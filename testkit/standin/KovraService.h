#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testkit {
class HttpServer;
}

// The economic database's tree server: the catalogues of databases 0 to 2
// (China macro, China industry, overseas macro) in Chinese and English, each
// a zip archive of one indicator tree file written by the minimal writer
// below, which shares no code with the terminal's reader.
namespace testkit::standin {

struct KovraNode {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;  // 0: the root
    bool folder = false;
    std::string chinese, english;  // UTF-8
};

// The catalogue of a database in tree order: the root, then depth first
// each folder with its indicators before its subfolders.
std::vector<KovraNode> kovraCatalogue(int ADatabase);

// A tree file of the nodes' names in one language. Each group of 5000 nodes
// gets a fixed-length code over the characters its names use (every code
// of one length is a prefix code), which any reader of the format decodes.
std::string kovraTreeFile(const std::vector<KovraNode>& ANodes, bool AChinese, double ATimeStamp);

// One observation of a history: the date as yyyymmdd and the value.
struct KovraObservation {
    int32_t date = 0;
    double value = 0;
};
// The history of an indicator of the catalogues from January 2000 to the
// month before AToday's (yyyymmdd): monthly, or quarterly for a quarterly
// measure, each value the same on every call. Empty for a folder or an id
// no catalogue holds.
std::vector<KovraObservation> kovraHistory(uint32_t AId, int32_t AToday);
// The tree server's node properties of a folder's indicators (before
// zipping): a count, then per indicator its id, identity, first and last
// month, update day, frequency code, country, source, currency, unit,
// name, decimals and note flag.
std::string kovraPropsAnswer(int ADatabase, uint32_t AFolder, bool AChinese, int32_t AToday);
// A zip archive holding ABytes as its one entry AEntry, written to AFile (a
// file of the stand-in's own) and read back; throws std::runtime_error when
// it cannot be written.
std::string zipOfOne(const std::filesystem::path& AFile, const std::string& AEntry, const std::string& ABytes);

// The tree server's search (before zipping): the catalogue nodes of the
// databases listed in the request whose names in the request's language
// hold every blank-separated word (ASCII letters ignoring case unless the
// request's first option byte asks otherwise), tables and indicators as its
// third and fourth option bytes allow, at most 500, in catalogue order:
// a count, then per node its id, identity, first and last month, frequency
// code, country, source, currency, unit, name, decimals, note flag,
// database, language, parent and table flag. A request that does not read
// throws std::runtime_error.
std::string kovraSearchAnswer(const std::string& ABody, int32_t AToday);
// The note of a catalogue indicator (every GDP indicator of the first
// database has one), empty for the others.
std::string kovraNote(uint32_t AId, bool AChinese);

class KovraService {
public:
    static constexpr const char* kSearchPath = "/KovraTreeServerWeb/KovraTreeItemSearchHandler2.aspx";
    static constexpr const char* kNotePath = "/KovraTreeServerWeb/KovraItemHelpHandler.aspx";
    static constexpr const char* kTreePath = "/KovraTreeServerWeb/KovraTreeHandler2.aspx";
    static constexpr const char* kTemplatePath = "/KovraTreeServerWeb/template/";
    static constexpr const char* kPropsPath = "/KovraTreeServerWeb/KovraTreeItemHandler3.aspx";
    static constexpr const char* kDataPath = "/KovraDataService/KovraGlobalDataHandler.aspx";
    // Serves the six catalogues (each archive made in AWork, a folder of the
    // stand-in's own, on its day's first request) and the data service on
    // AServer (before it starts).
    KovraService(HttpServer& AServer, const std::filesystem::path& AWork);

    // The data service's answer to a zipped request body: action 1 the
    // histories of the requested series, action 2 only the header.
    std::string dataAnswer(const std::string& AZippedBody, int AAction);

private:
    std::filesystem::path work_;
    // (database, 'c' | 'e'): the stamp of the archive made last, and the archive.
    std::map<std::pair<int, char>, std::pair<double, std::string>> archives_;
    std::mutex mutex_;  // the archives and the work folder's scratch files
    int scratch_ = 0;
};

}  // namespace testkit::standin
