/*
 * Runs the feed downloads on a detached thread and merges each answer into the channel's stored
 * file. Execute walks the channels, calling FetchDJNChannel for each; that wraps the fetcher with
 * a stop check, saves through DownloadUrlToFile and then parses and merges. The fetcher from
 * ContextFeedFetcher picks the communication pool or the foreign client by host. The handle and
 * the thread share one TRun, whose atomic flags carry the stop request one way and the end of the
 * run the other.
 */
#include "news/uZrDJNDLThread.h"

#include <chrono>
#include <cstring>

#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/ISession.h"
#include "core/xml/XmlHelpers.h"
#include "news/uZrETNDownloader.h"
#include "news/uZrFinaLog.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Text.h"

namespace news {

namespace {

constexpr const char* kNoServer = "网络无法访问，无法连接到服务器！";
constexpr const char* kBadFile = "数据文件被破坏或者格式不符，请检查！";

// The host of an address and what follows it ("/rss/a.xml?x").
std::pair<std::string, std::string> SplitFeedUrl(const std::string& AUrl) {
    std::string rest = AUrl;
    for (const char* scheme : {"http://", "https://"})
        if (rest.size() >= std::strlen(scheme) &&
            platform::text::asciiLower(rest.substr(0, std::strlen(scheme))) == scheme)
            rest.erase(0, std::strlen(scheme));
    // An address without a path still needs one for the request, so "NEWSSERVER" gives the path
    // "/".
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? std::pair{rest, std::string("/")}
                                      : std::pair{rest.substr(0, slash), rest.substr(slash)};
}

}  // namespace

TZrFeedFetcher ContextFeedFetcher(IZrContext* AContext, TZrFeedClientSettings ASettings) {
    ZrPtr<IZrContext> context(AContext);
    // The function runs later and on another thread, so it holds the context and settings itself
    // instead of referring to the parameters.
    return [context, settings = std::move(ASettings)](const std::string& AUrl) {
        TZrFeedFetch out;
        std::vector<std::string> aliases;
        // The session and its aliases are read anew for each fetch. Without a session the list
        // stays empty and the address goes to the foreign client.
        const ZrPtr<IZrSession> session = context ? context->GetSession() : nullptr;
        if (session)
            for (std::int32_t i = 0; i < session->GetServerCount(); ++i)
                if (const TZrServerItem* s = session->GetServer(i))
                    aliases.push_back(s->FServerAlias);
        const std::string alias = FeedOnSessionAlias(AUrl, aliases);
        if (alias.empty()) {
            std::string error;
            out.Bytes = DownloadForeignFeed(AUrl, settings, &error);
            // No answer at all is a connection fault; a refusal only a failed download.
            out.Error = !out.Bytes && error.rfind("status ", 0) != 0;
            out.ErrorText = error;
            return out;
        }
        const ZrPtr<IZrCommPool> pool = context->GetCommPool();
        if (!pool) {
            out.Error = true;
            return out;
        }
        // The session's own server: through the pool, the path as written.
        TZrDataReq req;
        req.FReqID = "NEWS";
        req.FServerAlias = alias;
        req.FAction = SplitFeedUrl(AUrl).second;
        req.FCompressed = false;
        TZrResponseStatus status = rsFailed;
        std::string answer;
        pool->HTTPGet(&req, {}, status, answer, nullptr);
        // Only rsFailed counts as a connection fault. Another unsuccessful status leaves Bytes
        // empty and Error false, which callers read as a refusal.
        if (status == rsSuccess)
            out.Bytes = std::move(answer);
        else
            out.Error = status == rsFailed;
        return out;
    };
}

// The file is touched only once the bytes are there, so an error or a refusal leaves its former
// content in place. Failures to create the folder come out as exceptions, which FetchDJNChannel
// catches.
TZrDownloadResult DownloadUrlToFile(const TZrFeedFetcher& AFetch, const std::string& AUrl,
                                    const std::filesystem::path& AFile) {
    if (AUrl.empty() || !AFetch)
        return TZrDownloadResult::drRefused;
    TZrFeedFetch got = AFetch(AUrl);
    if (got.Error)
        return TZrDownloadResult::drError;
    if (!got.Bytes)
        return TZrDownloadResult::drRefused;
    std::filesystem::create_directories(AFile.parent_path());
    platform::file::writeFileAtomic(AFile, {*got.Bytes}, platform::file::Flush::Lazily);
    return TZrDownloadResult::drSaved;
}

TZrChannelFetch FetchDJNChannel(const std::filesystem::path& ADJNFolder, const TZrDJNInfo& AInfo, bool AIsAll,
                                const TZrFeedFetcher& AFetch, TDateTime ANow, const std::atomic<bool>* AStop) {
    TZrChannelFetch out;
    // A run stopped while it waited drops its answer before it is written.
    bool stopped = false;
    // Dropping the answer makes DownloadUrlToFile return drRefused before it writes. The separate
    // flag is needed because a refusal would otherwise go on to the damaged-file message.
    const TZrFeedFetcher fetch = [&](const std::string& AUrl) {
        TZrFeedFetch got = AFetch(AUrl);
        if (AStop && *AStop) {
            stopped = true;
            got = {};
        }
        return got;
    };
    const std::filesystem::path stored = StoredFeedPath(ADJNFolder, AInfo);
    const std::filesystem::path copy = DownloadCopyPath(ADJNFolder, AInfo);
    std::error_code ec;
    const bool exists = std::filesystem::exists(stored, ec);
    // A first download becomes the stored feed directly; later ones go to the copy, so the stored
    // items survive until the merge.
    const std::filesystem::path target = exists ? copy : stored;
    // The previous run's copy must go first. After a refusal nothing new is written, and loading
    // would otherwise succeed with the old download instead of ending in damaged().
    if (exists)
        std::filesystem::remove(copy, ec);
    TZrFinaLog::CreateLog().AddLog("RSS DownloadNews Begin. URL:" + AInfo.FUrl + " File:" + stored.string());
    // Starting from drError means that an exception during the download is handled like a lost
    // connection.
    TZrDownloadResult got = TZrDownloadResult::drError;
    try {
        got = DownloadUrlToFile(fetch, AInfo.FUrl, target);
    } catch (const std::exception& e) {
        TZrFinaLog::CreateLog().AddLog(std::string("RSS download: ") + e.what());
    }
    if (stopped)
        return out;
    if (got == TZrDownloadResult::drError) {
        std::filesystem::remove(target, ec);
        // In a run over all channels a fault stays silent and does not hold back the final
        // OnChanged; otherwise the user gets a message.
        out.NoUpdate = !AIsAll;
        if (!AIsAll)
            out.Message = kNoServer;
        return out;
    }
    const auto damaged = [&] {
        out.NoUpdate = !AIsAll;
        if (!AIsAll)
            out.Message = kBadFile;
        return out;
    };
    // This also catches a refused first download: no stored file was written, so the load fails.
    pugi::xml_document feed;
    if (!core::loadXmlFile(feed, stored))
        return damaged();
    if (!exists) {
        out.NewItems = static_cast<int>(ParseFeedItems(feed, ANow).size());
        TZrFinaLog::CreateLog().AddLog("RSS Thread save file:" + stored.string());
        SaveFeedDocument(feed, stored);
        return out;
    }
    pugi::xml_document download;
    if (!core::loadXmlFile(download, copy))
        return damaged();
    const std::vector<TZrDJNNewsItem> items = ParseFeedItems(download, ANow);
    out.NewItems = MergeFeedItems(feed, items, ANow);
    // Nothing was added, so the stored file is not rewritten.
    if (out.NewItems == 0) {
        out.NoUpdate = !AIsAll;
        return out;
    }
    TZrFinaLog::CreateLog().AddLog("RSS Thread save file:" + stored.string());
    SaveFeedDocument(feed, stored);
    return out;
}

// What the run's thread owns with the frame's handle to it.
struct TZrDJNDLThread::TRun {
    std::filesystem::path Dirstring;
    std::vector<TZrDJNInfo> Nodes;
    bool IsAll = false;
    TZrFeedFetcher Fetch;
    TZrDJNThreadEvents Events;
    std::atomic<bool> Stop{false};
    std::atomic<bool> Finished{false};

    void Execute();
};

TZrDJNDLThread::TZrDJNDLThread(std::filesystem::path ADirstring, std::vector<TZrDJNInfo> ANodes, bool AIsAll,
                               TZrFeedFetcher AFetch, TZrDJNThreadEvents AEvents)
    : FRun(std::make_shared<TRun>()) {
    FRun->Dirstring = std::move(ADirstring);
    FRun->Nodes = std::move(ANodes);
    FRun->IsAll = AIsAll;
    FRun->Fetch = std::move(AFetch);
    FRun->Events = std::move(AEvents);
    // The thread holds its own reference to the run, so the data stays alive when the handle is
    // destroyed during a fetch.
    std::thread([run = FRun] { run->Execute(); }).detach();
}

TZrDJNDLThread::~TZrDJNDLThread() { FRun->Stop = true; }

bool TZrDJNDLThread::Finished() const { return FRun->Finished.load(); }

void TZrDJNDLThread::TRun::Execute() {
    if (Events.OnRunState)
        Events.OnRunState();
    bool noUpdate = false;
    // Stop is tested between channels here and after each fetch in FetchDJNChannel; a request
    // already under way is not interrupted.
    for (std::size_t i = 0; i < Nodes.size() && !Stop; ++i) {
        TZrChannelFetch got;
        try {
            got = FetchDJNChannel(Dirstring, Nodes[i], IsAll, Fetch, ServerNow(), &Stop);
        } catch (const std::exception& e) {
            // A channel that cannot be saved costs that channel only.
            TZrFinaLog::CreateLog().AddLog(std::string("RSS Thread: ") + e.what());
            got.NoUpdate = !IsAll;
        }
        // One channel with NoUpdate suppresses OnChanged for the whole run, even if another
        // channel got new items.
        noUpdate = noUpdate || got.NoUpdate;
        if (!got.Message.empty() && Events.OnMessage)
            Events.OnMessage(got.Message);
        // The next caption is worked out before reporting: for channels A and B the calls carry
        // (A, B) and then (B, empty).
        const std::string next = i + 1 < Nodes.size() ? Nodes[i + 1].FCaption : std::string();
        if (Events.OnChannel)
            Events.OnChannel(Nodes[i].FCaption, next, got.NewItems);
    }
    if (!noUpdate && Events.OnChanged)
        Events.OnChanged();
    if (Events.OnRunState)
        Events.OnRunState();
    // Set last, so a true Finished() means that no more events follow.
    Finished = true;
}

}  // namespace news
