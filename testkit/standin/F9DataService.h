#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/Universe.h"

// The stand-in data service of the deep-information pages (alias
// "pelmodataserver", on the online server): GET
// "/pelmo/getf9file.aspx?mid=<subject path>&w=<code>" answers the data XML
// of that subject for that security, declared gb2312 and in code page 936,
// zipped (one entry) and enciphered with AES-128-CBC, a random IV first,
// under the session key the stand-in login hands out. Every leaf data
// subject of the shipped etc/F9 files has its generator; figures are seeded
// by the code and consistent (revenue less costs is the profit, assets are
// liabilities and equity, shares come from the universe's free float).
// The Hong Kong kinds' subjects ("hk/...") answer the Hong Kong variant. An
// unknown path or code gets an empty data set. Each request is a line of
// the journal. An index's constituents link their codes to their own pages.
// Also the fact-sheet page the fund subjects link to, and the
// announcements' full texts (PDF) for the news server.
namespace testkit::standin {

inline constexpr const char* kF9DataPath = "/pelmo/getf9file.aspx";
inline constexpr const char* kF9FactSheetPath = "/F9/FactSheet.aspx";
// Where the announcements' full texts lie on the news server.
inline constexpr const char* kF9AttachmentPath = "/ZelmNET/";

class F9DataService {
public:
    // AWork: a folder of the stand-in's own for the zip files; AToday: the
    // servers' date (yyyymmdd) the report periods count back from.
    F9DataService(const std::vector<Security>& AUniverse, uint64_t ASeed, std::filesystem::path AWork,
                  std::filesystem::path AJournal, std::array<uint8_t, 16> AKey, int32_t AToday);

    // Every subject path the service has a generator for.
    static const std::vector<std::string>& paths();
    // The data XML of a subject of a security before zipping (code page
    // 936 bytes); an empty data set for an unknown path or code.
    std::string document(const std::string& APath, const std::string& ACode) const;
    // The answer to a request of the data path, as sent.
    HttpAnswer answer(const HttpRequest& ARequest);
    // The data path in the letter cases the terminal may send, and the
    // fact-sheet page.
    void serveOn(HttpServer& AServer);
    // The announcements' full texts: a PDF document, zipped, for
    // "/ZelmNET/F9Notice/<code>/<day>-<n>.pdf.zip" (a journal line each).
    HttpAnswer attachment(const HttpRequest& ARequest);
    void serveAttachmentsOn(HttpServer& AServer);

private:
    std::string packed(const std::string& ABytes);

    std::map<std::string, Security> FByCode;
    std::vector<Security> FShares;  // the universe's A shares, for holdings and constituents
    uint64_t FSeed;
    std::filesystem::path FWork, FJournal;
    std::array<uint8_t, 16> FKey;
    int32_t FToday;
    std::mutex FLock;
    int FAnswers = 0;
};

}  // namespace testkit::standin
