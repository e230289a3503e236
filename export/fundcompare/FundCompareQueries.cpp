/*
 * Fetches the comparison's data over HTTP: a family's configuration, index values and the bank
 * product answer. The first two go through the communication pool, the bank query through a client
 * that its worker owns. DownloadConfig and PostIndexQuery block; the functions whose names begin
 * with Start run such work on a detached thread and hand the outcome to the caller's poster. A
 * downloaded configuration lands in the path from UserConfigFile and is parsed before it replaces
 * anything there. The threads can't be joined or cancelled, so what they use is moved or copied
 * into them.
 */
#include "export/fundcompare/FundCompareQueries.h"

#include <thread>

#include "core/contracts/ICache.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPublisher.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrExceptions.h"
#include "core/http/UHttpCommIntf.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/log/AppLogs.h"
#include "core/url/ServerAddress.h"
#include "export/fundcompare/FundCompareConfig.h"
#include "outside/tools/Tools.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"

namespace fundcompare {

namespace {

namespace fs = std::filesystem;

// Empty without a context, a session or a server of that alias. The address is copied out while
// the session is still held, as the server item is a bare pointer obtained from it.
std::string ServerAddress(IZrContext* AContext, const char* AAlias) {
    const ZrPtr<IZrSession> session = AContext ? AContext->GetSession() : nullptr;
    const TZrServerItem* server = session ? session->GetServerByAlias(AAlias) : nullptr;
    return server ? server->FServerAddress : std::string();
}

}  // namespace

fs::path ConfigFilePath(TMoudleType AType) {
    // A copy the server pushed is read only when its groups and functions
    // read whole.
    return tools::ResolveEtcFile("fundCompare/" + IndexFileName(AType) + ".xml", [](const fs::path& AFile) {
        // The manager is thrown away: it parses the file just to see whether that throws, and the
        // exception is turned into the yes or no that the resolver asks for.
        try {
            TConfigManager(AFile).Perform();
            return true;
        } catch (const std::exception& e) {
            AppLog::Caught("FundCompare: a pushed configuration refused", e);
            return false;
        }
    });
}

fs::path UserConfigFile(TMoudleType AType) {
    return fs::path(tools::GetUserEtcPath()) / "fundCompare" / (IndexFileName(AType) + ".xml");
}

bool DownloadConfig(IZrCommPool* APool, TMoudleType AType, const fs::path& AUserFile) {
    if (!APool)
        return false;
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "FundCompare";
    req->FServerAlias = kFendralWebAlias;
    req->FMid.clear();
    req->FDataType = dtSnapshot;
    req->FIsPost = false;
    req->FAction = "/fendralweb/CloudConfig/" + IndexFileName(AType) + ".zip";
    // The pool unpacks the zip.
    req->FCompressed = true;
    req->FEncrypted = false;
    // Starting as failed means that a call which returns without setting the status counts as a
    // failure.
    TZrResponseStatus status = rsFailed;
    std::string answer;
    try {
        APool->HTTPGet(req.get(), {}, status, answer, nullptr);
    } catch (const std::exception& e) {
        AppLog::Caught("FundCompare: the configuration download", e);
        return false;
    }
    if (status != rsSuccess || answer.empty())
        return false;
    // The user's copy is replaced only by a configuration that reads.
    try {
        // PerformText doesn't open AUserFile; the path merely fills the constructor's argument.
        // The check has to come before the write below, or a broken answer would replace a file
        // that still reads.
        TConfigManager(AUserFile).PerformText(answer);
    } catch (const std::exception& e) {
        AppLog::Caught("FundCompare: the configuration downloaded does not read, the old one is kept", e);
        return false;
    }
    try {
        fs::create_directories(AUserFile.parent_path());
        platform::file::writeFileAtomic(AUserFile, {answer});
    } catch (const std::exception& e) {
        AppLog::Caught("FundCompare: the configuration not saved", e);
        return false;
    }
    return true;
}

bool DownloadConfig(IZrContext* AContext, TMoudleType AType) {
    const ZrPtr<IZrCommPool> pool = AContext ? AContext->GetCommPool() : nullptr;
    return DownloadConfig(pool.get(), AType, UserConfigFile(AType));
}

// APost and ADone must both be set: calling an empty std::function throws, and an exception that
// leaves the thread's function ends the process. The target path is worked out on the calling
// thread, before the worker starts.
void StartConfigDownload(ZrPtr<IZrCommPool> APool, TMoudleType AType, TPostToMain APost,
                         std::function<void(bool ASaved)> ADone) {
    // The pool may keep the server up to its time-out: never on the main
    // thread. The worker owns its copies.
    std::thread([pool = std::move(APool), AType, file = UserConfigFile(AType), post = std::move(APost),
                 done = std::move(ADone)]() mutable {
        const bool saved = DownloadConfig(pool.get(), AType, file);
        // The worker gives up its hold on the pool before the caller is told, so ADone doesn't run
        // while this thread still keeps the pool alive.
        pool = nullptr;
        post([done = std::move(done), saved] { done(saved); });
    }).detach();
}

// Blocks until the pool returns, so it belongs on a worker. Exceptions thrown by the pool itself
// pass through unchanged.
std::string PostIndexQuery(IZrCommPool* APool, const std::string& ABody) {
    if (!APool)
        throw Exception("no communication pool");
    std::unique_ptr<TZrDataReq> req = NewDataReq();
    req->FReqID = "FundCompare";
    req->FServerAlias = kDataBrokerAlias;
    req->FMid.clear();
    req->FDataType = dtSnapshot;
    req->FIsPost = true;
    req->FAction = kIndexQueryPath;
    req->FCompressed = false;
    req->FLocalFile.clear();
    req->FEncrypted = false;
    req->FPostStream = ABody;
    TZrResponseStatus status = rsFailed;
    std::string answer;
    APool->HTTPPost(req.get(), {}, status, answer, nullptr);
    if (status != rsSuccess)
        throw Exception("the data broker could not be reached (status " + std::to_string(status) + ")");
    return answer;
}

void StartIndexQuery(ZrPtr<IZrCommPool> APool, std::string ABody, TPostToMain APost,
                     std::function<void(std::string AAnswer, std::string AError)> AOnAnswer) {
    // The thread owns its copies; its result reaches the asker only
    // through the poster, addressed by the asker's weak handle.
    std::thread([pool = std::move(APool), body = std::move(ABody), post = std::move(APost),
                 done = std::move(AOnAnswer)]() mutable {
        std::string answer, error;
        // A failure becomes text here because an exception must not leave the thread. The step
        // below is posted either way, so the asker hears back once for each query; a successful
        // but empty answer arrives with both texts empty.
        try {
            answer = PostIndexQuery(pool.get(), body);
        } catch (const std::exception& e) {
            error = e.what();
        }
        pool = nullptr;
        if (!answer.empty())
            AppLog::TryLine("begin Synchronize(FillValue2CheckTree);");
        post([done = std::move(done), answer = std::move(answer), error = std::move(error)]() mutable {
            done(std::move(answer), std::move(error));
        });
    }).detach();
}

std::unique_ptr<core::TZrHTTPClientWrapper> NewBankQueryClient(IZrContext* AContext) {
    return AContext ? core::NewContextHTTPClient(*AContext) : std::make_unique<core::TZrHTTPClientWrapper>();
}

// The empty text for a missing server is what StartBankQuery refuses, so callers may pass the
// result straight on.
std::string BankQueryUrl(IZrContext* AContext) {
    const std::string address = ServerAddress(AContext, kBankQueryAlias);
    return address.empty() ? std::string() : core::url::UrlOnAddress(address, kIndexQueryPath);
}

// The events are posted in the order show, answer, clear. Clear is posted after a failure too, so
// that the label doesn't stay up, while OnDataResponsed is left out then. Any event may be unset.
bool StartBankQuery(std::unique_ptr<core::TZrHTTPClientWrapper> AClient, const std::string& AURL,
                    const std::string& ACommand, TPostToMain APost, TBankQueryEvents AEvents) {
    if (platform::text::trim(AURL).empty() || platform::text::trim(ACommand).empty() || !AClient)
        return false;
    std::thread([client = std::move(AClient), url = AURL, body = LengthPrefixedBody(ACommand), post = std::move(APost),
                 events = std::move(AEvents)]() mutable {
        // OnLog runs directly on the worker and not through the poster, so a handler must not
        // touch anything bound to the main thread.
        const auto log = [&events](const std::string& ALine) {
            if (events.OnLog)
                events.OnLog(ALine);
            else
                AppLog::TryLine(ALine);
        };
        if (events.OnShowQueryLabel)
            post(events.OnShowQueryLabel);
        std::unique_ptr<screener::broker::TPelmoResponse> response;
        try {
            std::string answer;
            client->Post(url, body, answer);
            if (answer.empty())
                throw Exception("no bytes received");
            response = std::make_unique<screener::broker::TPelmoResponse>();
            response->Deserialize(answer);
            response->IsSuccess = true;
            log("数据返回成功");
        } catch (const std::exception& e) {
            // Deserialize may have thrown with the object half filled; dropping it is what keeps
            // OnDataResponsed from being posted below.
            response.reset();
            log(std::string("TID: Request Data failure, Request Zero Stream (") + e.what() + ")");
        }
        client.reset();
        if (response && events.OnDataResponsed) {
            // The poster takes copyable steps: the answer travels in a holder
            // the step empties.
            auto holder = std::make_shared<std::unique_ptr<screener::broker::TPelmoResponse>>(std::move(response));
            // The step moves the answer out of the holder, so it must run once: a second run would
            // hand over a null pointer.
            post([done = events.OnDataResponsed, holder] { done(std::move(*holder)); });
        }
        if (events.OnClearQueryLabel)
            post(events.OnClearQueryLabel);
    }).detach();
    return true;
}

}  // namespace fundcompare
