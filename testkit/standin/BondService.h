#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/HttpServer.h"
#include "testkit/standin/BondWorld.h"
#include "testkit/standin/Universe.h"

// The stand-in bond service ("urcserver", POST "/b1/b1.aspx" in either
// letter case): it reads the bond client's envelopes (module, request ID,
// flags, data source, command), journals each request, and answers zip
// archives of the 8-byte header, the column names and a data-broker
// response (the test kit's own encoders). Grid configurations are the
// stand-in's own XML (testkit/standin/bond/), zipped and checked by their
// MD5; reports come from the universe and the seed. It shares no code with
// the bond client it answers.
namespace testkit::standin {

// One request as the service read it; texts UTF-8.
struct BondRequest {
    std::string module;
    std::int32_t id = 0;
    std::uint8_t isData = 0;
    std::uint8_t kind = 0;  // 1 command, 2 command and content
    std::uint8_t dataSource = 0;
    std::string command;
    std::string content;
};

// Reads an envelope; nullopt when the bytes are not one (a length past the
// end, a wrong mark, a body length that disagrees).
std::optional<BondRequest> parseBondEnvelope(std::string_view ABody);
// The command's report name and its key=value pairs ("report name=X a=1").
struct BondCommand {
    std::string verb;  // "report", "report2", "ui"
    std::string name;
    std::map<std::string, std::string> params;
    // The bracketed requests a calculator's command carries behind its own
    // keys ("[report name=B ...]"), in order, without their brackets.
    std::vector<std::string> nested;
};
BondCommand parseBondCommand(const std::string& ACommand);

// A data answer, zipped: success, echo, update flag, the column names
// (code page 936 comma text) and the data-broker response bytes.
std::string bondDataAnswer(bool ASuccess, std::int32_t AEcho, bool AUpdate, const std::vector<std::string>& ANames,
                           const std::string& AResponse);
// A file answer, zipped: the header, the content's length and the content.
std::string bondFileAnswer(bool ASuccess, std::int32_t AEcho, bool AUpdate, const std::string& AContent);
// A request's "yyyymmdd" as the day number the bond reports carry (days
// since 1899-12-30); AFallback when the text is no such date.
int bondDayNumberOf(const std::string& AText, int AFallback);

// The fee of a trade of AAmount yuan by the fee keys a calculator's command
// carries from the user's fee rules (none: no fee): an inter-bank bond's
// front-stage fee per 100,000,000 (FB) and back-stage fee a trade (BB); an
// inter-bank repo's front-stage fee per 10,000,000 (FR) and back-stage fee
// for one collateral bond (BRS) or several (BRM); an exchange's commission
// and handling fee in percent of the amount, each with its minimum (Co and
// CoSP, HF and HFSP).
double bondTradeFee(const std::map<std::string, std::string>& AKeys, double AAmount);

class BondService {
public:
    static constexpr const char* kPath = "/b1/b1.aspx";
    // The international broker's page, opened from its frame.
    static constexpr const char* kBrokerPagePath = "/B1/ICAP.htm";

    // A report of a request: the response's column names and the
    // data-broker response; nullopt for a request it does not know.
    struct Report {
        std::vector<std::string> names;
        std::string response;
    };
    using ReportMaker = std::function<std::optional<Report>(const BondCommand&)>;

    // AJournal receives one line per request ("module id isData source
    // command"); none when empty.
    BondService(const std::vector<Security>& AUniverse, std::uint64_t ASeed, std::filesystem::path AJournal);

    // Routes the path in both cases on AServer (before it starts).
    void serveOn(HttpServer& AServer);
    // The answer to one POST body.
    HttpAnswer answer(const std::string& ABody);

    // A grid configuration ("CBAUI.CBAProgress") and its XML; the shipped
    // ones are there from the start.
    void addGridConfig(const std::string& AName, const std::string& AXml);
    // The zip the service sends for a configuration (empty when unknown).
    std::string gridConfigZip(const std::string& AName) const;
    void addReport(const std::string& AName, ReportMaker AMaker);

    // --- yield curves (testkit/standin/BondCurves) ---
    // A file the service sends whole when the client's MD5 differs ("YC.CurveTree").
    void addConfigFile(const std::string& AName, std::string AZip);
    // --- end yield curves ---
    // --- bond quotes: answers of the file form (header, length, content),
    // such as the layouts of "ui name=GetGridInfo"; nullopt: unknown.
    using RawMaker = std::function<std::optional<std::string>(const BondRequest&, const BondCommand&)>;
    void addRawAnswer(const std::string& AName, RawMaker AMaker);
    // --- end of bond quotes

    // The requests so far, oldest first.
    std::vector<BondRequest> requests() const;
    // The one record of each bond every report reads.
    std::shared_ptr<const BondWorld> world() const { return FWorld; }

private:
    std::optional<Report> hint(const BondCommand& ACommand) const;

    std::map<std::string, const Security*> FByCode;
    std::vector<Security> FUniverse;
    std::uint64_t FSeed;
    std::shared_ptr<const BondWorld> FWorld;
    std::filesystem::path FJournal;
    mutable std::mutex FLock;
    std::map<std::string, std::string> FConfigs;  // name -> zip
    std::map<std::string, ReportMaker> FReports;
    std::map<std::string, RawMaker> FRawAnswers;  // bond quotes
    std::vector<BondRequest> FRequests;
};

// The grid configurations the stand-in ships: name and XML text.
const std::vector<std::pair<std::string, std::string>>& BondGridConfigs();

}  // namespace testkit::standin
