#pragma once

// Info mines: short news items of a security (date-time, title, GUID,
// content) served by the info-mine web server as a packed XML list in code
// page 936. Here: the record, the request paths, the reading of an answer
// into plain records (on any thread), and the asynchronous download through
// the communication object whose answer is read on the worker and handed,
// owned, to the receiver's thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class IComm;
}

namespace quotes::charts::addins {

struct tagInfoMine {
    double dtDate = 0;  // days since 1899-12-30, the time as the fraction
    std::string strGUID;
    std::string strTitle;
    std::string strContent;
};

// The settings of the info-mine requests; tests shorten them.
struct TInfoMineSettings {
    // Unpacked answers larger than this are refused.
    std::size_t MaxUnpacked = std::size_t{16} << 20;
    int ListTimeoutSeconds = 5;
    int ContentTimeoutSeconds = 30;
};

// "20240105 093000" as a date-time: a date of eight digits, a blank and a
// time of six; 0 when empty or without a blank; a year that is no number
// reads 1990, a missing month or day 1, missing time parts 0; 0 for a date
// that does not exist.
double ParseMineDateTime(std::string_view text);

// The request paths; the code and the GUID are percent-encoded.
std::string HistoryMinePath(const std::string& code);
std::string RealMinePath(const std::string& code);
std::string MineContentPath(const std::string& guid);

// One star: the mines of one date-time.
struct TInfoMineStar {
    double Date = 0;
    std::string GUID;     // the first mine's in the list order
    std::string Tooltip;  // the titles, one per line
};

// An answer read into plain records.
struct TInfoMineAnswer {
    bool Unpacked = false;           // false: it did not unpack or was too large
    bool HadDocument = false;        // the XML had a document element
    bool ParseError = false;         // the XML was broken; what was read stays
    std::vector<tagInfoMine> Mines;  // from the last "mine" of the document to the first
    std::vector<TInfoMineStar> Stars;
};
TInfoMineAnswer ReadInfoMineAnswer(std::string_view packed, std::size_t maxUnpacked, bool withContent);
// The "content" text of a content answer; false when it does not unpack or
// has not exactly one "content" element.
bool ReadMineContent(std::string_view packed, std::size_t maxUnpacked, std::string& content);

// "host[:port]" of the server alias "infomineserver", and its port (else 80).
struct TMineServer {
    std::string Host;
    int Port = 80;
};
TMineServer ResolveMineServer();

// One asynchronous GET whose answer is read on the communication object's
// worker; `deliver` gets the result there, owned, and posts it to its
// receiver's thread. A forgotten job's answer is dropped unread.
struct TInfoMineJob {
    std::uint32_t Job = 0;  // the communication object's job; 0: not started
    std::uint64_t Token = 0;
};
using TInfoMineReader = std::function<TInfoMineAnswer(bool ok, std::string_view body, const std::string& error)>;
// `token` names the job, so a receiver drops the answer of a job it replaced.
using TInfoMineDeliver = std::function<void(std::uint64_t token, bool ok, TInfoMineAnswer answer, std::string error)>;
TInfoMineJob StartInfoMineDownload(core::IComm& comm, const TMineServer& server, const std::string& path,
                                   int timeoutSeconds, TInfoMineReader read, TInfoMineDeliver deliver);
void ForgetInfoMineDownload(const TInfoMineJob& job);

}  // namespace quotes::charts::addins
