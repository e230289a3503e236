#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/commands/ZrFormCommands.h"
#include "core/contracts/ISession.h"
#include "session/ZrLoginClient.h"

// The securities of the code file (PROTOCOL.md): downloaded after login, kept
// as the user's local copy, and handed to the shared cache, the security
// information service and the command manager. Main thread.
namespace session {

class TZrSecurityInfoManager;

struct TZrSecurityRecord {
    std::string ZelmCode, StockCode, StockName, StockType, ENName;
    // A new listing's facts: yyyymmdd (empty when not known) and the issue
    // price (0 when not known).
    std::string ListDate;
    double IssuePrice = 0;
};

// The records of a code file, shared by the store and the securities it
// hands out (each security reads its record where the store keeps it).
using TZrSecurityRecords = std::shared_ptr<const std::vector<TZrSecurityRecord>>;

class TZrSecurity : public TZrRefCounted, public IZrSecurity {
public:
    explicit TZrSecurity(TZrSecurityRecord ARecord)
        : TZrSecurity(std::make_shared<const std::vector<TZrSecurityRecord>>(1, std::move(ARecord)), 0) {}
    // Record AIndex of ARecords.
    TZrSecurity(const TZrSecurityRecords& ARecords, std::size_t AIndex) : FRecord(ARecords, &ARecords->at(AIndex)) {}
    std::string GetZelmCode() override { return Record().ZelmCode; }
    std::string GetStockCode() override { return Record().StockCode; }
    std::string GetStockName() override { return Record().StockName; }
    std::string GetStockType() override { return Record().StockType; }

private:
    const TZrSecurityRecord& Record() const { return *FRecord; }

    // The record, holding all the records: thousands of securities share
    // them.
    std::shared_ptr<const TZrSecurityRecord> FRecord;
};

// One command per security, named by its code; the shell tells it from other
// commands through IZrSecurityCommand and reads its stock type.
// Ids are AIndex above kSecurityCommandIdBase: each distinct (the command
// manager indexes by id), clear of the ids that need rights, and within
// 30000 to 99999, where the smart input indexes a code that begins with a
// letter ("IC00.CFE") by its name (up to 70000 securities).
class TZrSecurityCommand : public TZrContextCommand, public IZrSecurityCommand {
public:
    static constexpr std::uint32_t kSecurityCommandIdBase = 30000;

    // AStockType is the caller's and outlives the command: the few stock
    // types are shared by thousands of commands.
    TZrSecurityCommand(std::uint32_t AIndex, const std::string& AZelmCode, const std::string& AStockType,
                       IZrContext* AContext)
        : TZrContextCommand(kSecurityCommandIdBase + AIndex, AZelmCode, "", AContext), FStockType(&AStockType) {}
    std::string GetStockType() const override { return *FStockType; }
    std::string StockType() const { return *FStockType; }
    // The code goes to the active child page when it takes it; otherwise it
    // becomes the current security and "KLINE" shows it.
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    const std::string* FStockType;
};

// One file of the code-file service (PROTOCOL.md, "Code file" and "System
// sectors"): `GET <AServer>/AuthServer/CodeFile.aspx?file=<AFile>` with the
// session header, within the session's bounds. APayload reads a payload and
// throws EReadError when it rejects it. The last payload it took is kept as
// ALocal (a temporary file renamed into place) and serves when the service
// fails or sends a rejected payload. Returns "server", "local" or "none" (no
// payload it took: APayload never returned).
std::string LoadServiceFile(const std::string& AServer, const std::string& AFile, const TZrSessionSettings& ASettings,
                            const std::string& ASessionHeader, const std::filesystem::path& ALocal,
                            const std::function<void(const std::string&)>& APayload);

// The payload of a code-file answer -> its records. Throws
// EReadError for a bad text, a flag other than 1, or a row
// without a code.
std::vector<TZrSecurityRecord> ParseCodeFile(const std::string& APayload);

class TZrSecurityStore {
public:
    TZrSecurityStore(std::string AUserID, TZrSessionSettings ASettings, std::string AServerAddress,
                     std::string ASessionHeader);
    ~TZrSecurityStore();
    TZrSecurityStore(const TZrSecurityStore&) = delete;
    TZrSecurityStore& operator=(const TZrSecurityStore&) = delete;

    // The service's code file, else the local copy; "server", "local" or
    // "none" (nothing usable: no securities).
    std::string Load();
    const std::vector<TZrSecurityRecord>& Records() const { return *FRecords; }
    std::filesystem::path LocalFile() const;

    // Hands the securities to the cache (when it takes them), the information
    // service and the command manager; Unpublish takes back what was handed.
    void Publish(IZrContext* AContext, TZrSecurityInfoManager* AInfo);
    void Unpublish();

private:
    std::string FUserID;
    TZrSessionSettings FSettings;
    std::string FServerAddress;
    std::string FSessionHeader;
    TZrSecurityRecords FRecords = std::make_shared<const std::vector<TZrSecurityRecord>>();
    ZrPtr<IZrContext> FContext;
    // The stock types the commands name; they go after the commands.
    std::set<std::string, std::less<>> FStockTypes;
    // In blocks of a few rather than a heap block each (a deque never moves
    // them: the command manager keeps their handles).
    std::deque<TZrSecurityCommand> FCommands;
    std::vector<ZrPtr<IZrSecurity>> FPublished;
};

}  // namespace session
