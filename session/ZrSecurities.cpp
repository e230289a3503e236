/*
 * Fetches the code file, turns its rows into records and hands them out as securities and
 * commands. Load fills FRecords through LoadServiceFile and ParseCodeFile, and Publish then walks
 * whatever FRecords holds, so Load has to run first. The published securities share the record
 * vector, while the command manager is given plain pointers into FCommands, which is why Unpublish
 * must run before those commands go. Execute is the way back in, when one of the commands is run.
 */
#include "session/ZrSecurities.h"

#include <charconv>
#include <fstream>
#include <optional>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ISessionServices.h"
#include "core/contracts/ZrExceptions.h"
#include "core/log/AppLogs.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "session/WebFormat.h"
#include "session/ZrSessionServices.h"

namespace session {

// The payload is taken whole or not at all: one bad row throws and the rows already read are
// dropped with the local vector. Flag 1 with no rows is an accepted, empty list.
std::vector<TZrSecurityRecord> ParseCodeFile(const std::string& APayload) {
    const TNameValueText text = TNameValueText::Parse(APayload);
    if (text.Value("flag") != "1")
        throw EReadError("code file: the service refused it: " + text.Value("error"));
    const std::vector<std::string> rows = text.Values("security");
    // Sized once: the records stay for the session, and a vector grown by
    // doubling would keep up to half of itself unused.
    std::vector<TZrSecurityRecord> records;
    records.reserve(rows.size());
    for (const std::string& row : rows) {
        std::vector<std::string> f = SplitRow(row);
        // Short rows are padded with empty fields, so the indexes 0 to 6 below exist; a row
        // holding just a code gives a record with empty names, no date and price 0.
        f.resize(7);
        if (f[0].empty())
            throw EReadError("code file: a security without a code");
        // Listing facts that do not read are left unknown, not guessed.
        const std::string date = platform::text::parseInt32(f[5]).has_value() ? f[5] : std::string();
        // "12.50" gives 12.5; an empty field or "abc" fails to read, and "-3" reads but is not
        // above 0, so these give 0, the value for not known.
        double issue = 0;
        const std::string_view price = platform::text::trim(f[6]);
        if (std::from_chars(price.data(), price.data() + price.size(), issue).ec != std::errc() || !(issue > 0))
            issue = 0;
        // Filled by position: the columns of a row follow the member order of TZrSecurityRecord,
        // so the two change together.
        records.push_back({f[0], f[1], f[2], f[3], f[4], date, issue});
    }
    return records;
}

TZrSecurityStore::TZrSecurityStore(std::string AUserID, TZrSessionSettings ASettings, std::string AServerAddress,
                                   std::string ASessionHeader)
    : FUserID(std::move(AUserID)),
      FSettings(std::move(ASettings)),
      FServerAddress(std::move(AServerAddress)),
      FSessionHeader(std::move(ASessionHeader)) {}

// The command manager may still hold pointers into FCommands, so they are withdrawn before the
// members are destroyed.
TZrSecurityStore::~TZrSecurityStore() { Unpublish(); }

std::filesystem::path TZrSecurityStore::LocalFile() const { return platform::paths::userDir() / "CodeFile.txt"; }

// APayload may run twice, first on the service's payload and then on the local copy, so it must
// leave its target usable when it throws. Only EReadError leads to the fallback; other exceptions
// from it reach the caller. An empty AServer goes straight to the local copy.
std::string LoadServiceFile(const std::string& AServer, const std::string& AFile, const TZrSessionSettings& ASettings,
                            const std::string& ASessionHeader, const std::filesystem::path& ALocal,
                            const std::function<void(const std::string&)>& APayload) {
    if (!AServer.empty()) {
        std::string answer, error;
        const std::string script = std::string(kCodeFileAction) + "file=" + PercentEncode(AFile);
        if (GetFrom(AServer, script, ASettings, ASessionHeader, answer, error)) {
            try {
                const std::optional<std::string> payload = ReadMarkedAnswer(answer);
                if (!payload)
                    throw EReadError(AFile + ": not a marked answer");
                // Comes before the write, so a rejected payload does not replace a good local
                // copy.
                APayload(*payload);
                // The local copy serves when the service cannot; a copy that
                // cannot be written only costs that fallback.
                try {
                    std::filesystem::create_directories(ALocal.parent_path());
                    const auto tmp = ALocal.string() + ".tmp";
                    {
                        // The inner block closes the stream before the rename, since Windows does
                        // not rename a file that is open this way.
                        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                        out << *payload;
                        // Buffered bytes go out here, so a full disk shows in the stream state
                        // tested next.
                        out.flush();
                        if (!out)
                            throw EWriteError("cannot write " + tmp);
                    }
                    std::filesystem::rename(tmp, ALocal);
                } catch (const std::exception& e) {
                    AppLog::Caught("securities: " + ALocal.string(), e);
                }
                return "server";
            } catch (const EReadError&) {
                // A bad answer: the local copy below.
            }
        }
    }
    std::ifstream in(ALocal, std::ios::binary);
    if (in) {
        const std::string local((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            APayload(local);
            return "local";
        } catch (const EReadError&) {}
    }
    return "none";
}

// Starts from a new empty vector, so old records do not survive when both sources fail. The old
// vector is replaced and not cleared, because securities handed out earlier still read from it.
std::string TZrSecurityStore::Load() {
    FRecords = std::make_shared<const std::vector<TZrSecurityRecord>>();
    return LoadServiceFile(
        FServerAddress, "securities", FSettings, FSessionHeader, LocalFile(), [this](const std::string& APayload) {
            FRecords = std::make_shared<const std::vector<TZrSecurityRecord>>(ParseCodeFile(APayload));
        });
}

void TZrSecurityStore::Publish(IZrContext* AContext, TZrSecurityInfoManager* AInfo) {
    Unpublish();
    // Kept so that Unpublish reaches the same cache and command manager. With a null context only
    // AInfo receives the records.
    FContext = AContext;
    ZrPtr<IZrCacheSessionData> data =
        AContext ? zrQuery<IZrCacheSessionData>(AContext->GetCache()) : ZrPtr<IZrCacheSessionData>();
    ZrPtr<IZrCommand> commands = AContext ? AContext->GetCommands() : nullptr;
    if (data)
        FPublished.reserve(FRecords->size());
    if (AInfo)
        AInfo->SetSecurityRecords(FRecords);
    for (std::size_t i = 0; i < FRecords->size(); ++i) {
        const TZrSecurityRecord& r = (*FRecords)[i];
        if (data) {
            ZrPtr<IZrSecurity> security = zrMake<TZrSecurity>(FRecords, i);
            data->AddSecurity(security);
            FPublished.push_back(std::move(security));
        }
        if (commands) {
            // A std::set never moves its elements, so the command can keep this reference; a
            // repeated type yields the string already stored.
            const std::string& stockType = *FStockTypes.insert(r.StockType).first;
            // The index is the count before the insertion, so ids run 30000, 30001 and on, and
            // start again at 30000 after Unpublish.
            FCommands.emplace_back(static_cast<std::uint32_t>(FCommands.size()), r.ZelmCode, stockType, AContext);
            // What the smart input lists for the security (its entries show
            // the description alone): the code and the name.
            FCommands.back().SetCommandDesc(r.ZelmCode + "  " + r.StockName);
            commands->RegisterCommand(&FCommands.back());
        }
    }
}

// Clearing FContext at the end makes a second call do nothing. The information service is not
// touched here; its owner clears it.
void TZrSecurityStore::Unpublish() {
    if (!FContext)
        return;
    if (ZrPtr<IZrCacheSessionData> data = zrQuery<IZrCacheSessionData>(FContext->GetCache()))
        data->RemoveSecurities(FPublished);
    FPublished.clear();
    // Each command is deregistered before the deque is cleared, as the manager was given its
    // address.
    if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
        for (TZrSecurityCommand& c : FCommands)
            commands->RemoveCommand(&c);
    FCommands.clear();
    FContext = nullptr;
}

void TZrSecurityCommand::Execute(TZrParamInfo* AParamInfo) {
    TZrContextCommand::Execute(AParamInfo);
    IZrContext* context = Context();
    if (!context)
        return;
    const std::string code = CommandName();
    if (ZrPtr<IZrPage> pages = context->GetPages())
        if (ZrPtr<IZrChildPage> page = pages->GetActivePage())
            if (page->DoSecurityCommand(code))
                return;
    // Set before "KLINE" runs, because the command gets no parameter that would carry the code.
    context->SetCurrentZelmCode(code);
    if (ZrPtr<IZrCommand> commands = context->GetCommands())
        commands->DoCommand("KLINE", nullptr);
}

}  // namespace session
