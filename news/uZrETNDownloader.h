#pragma once

// The Hong Kong news feed's update: TZrETNDownloader asks the handler of the
// "etnnewsserver" for everything after an order number and unpacks the
// zipped `NewDataSet`; TZrETNNetNewsThread runs one update on a worker of
// its own: the new rows go to the head of "ETNALL.xml" and of the files of
// their menu categories (each written whole, so a reader sees the old file
// or the new one), and the page hears of it once the files are saved. At
// most one update runs at a time. Qt-free.

#include <pugixml.hpp>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IZrContext;

namespace news {

inline constexpr const char* kETNServerAlias = "etnnewsserver";
inline constexpr const char* kETNAction = "/ZelmHkBulletinNews/topicsurveyzip.aspx?";
// The most bytes an unpacked answer may have.
inline constexpr std::size_t kMaxETNAnswerBytes = std::size_t{32} << 20;

// Fetches an action of a server alias; nullopt when the request failed.
using TZrETNFetch = std::function<std::optional<std::string>(const std::string& AAlias, const std::string& AAction)>;
// Through the context's communication pool with the request id "NEWS".
TZrETNFetch PoolFetch(IZrContext* AContext);

class TZrETNDownloader {
public:
    TZrETNDownloader(TZrETNFetch AFetch, std::string AServerAddress);
    // 1 when an answer was decoded into AAnswer in this call; an empty or
    // bad answer sets FStop.
    int DownLoad(pugi::xml_document& AAnswer);

    bool FStop = false;
    bool FReceived = false;
    std::string FQueryString;

private:
    TZrETNFetch FFetch;
    std::string FServerAddress;
};

struct TZrETNUpdateResult {
    enum TKind { ukFailed, ukNoNews, ukUpdated };
    TKind Kind = ukFailed;
    std::string Order;  // the latest known order number after the run
    int NewRows = 0;
};

class TZrETNNetNewsThread {
public:
    using TDone = std::function<void(const TZrETNUpdateResult&)>;

    // Starts at once on a worker; ADone runs on the worker once the files
    // are saved (the caller posts it on). Sets the running flag.
    TZrETNNetNewsThread(std::filesystem::path AFolder, std::vector<std::string> ACategoryCodes, std::string AOrder,
                        TZrETNDownloader ADownloader, TDone ADone);
    // Leaves the run to end on its own, unwaited: its one request may hang
    // on a stalled server until the pool's time-outs. ADone still runs.
    ~TZrETNNetNewsThread();
    TZrETNNetNewsThread(const TZrETNNetNewsThread&) = delete;
    TZrETNNetNewsThread& operator=(const TZrETNNetNewsThread&) = delete;

    // True while an update runs in the process.
    static bool IsRunning();
    bool Finished() const { return FFinished->load(); }

    // One whole update on the calling thread (what the worker runs).
    static TZrETNUpdateResult Run(const std::filesystem::path& AFolder, const std::vector<std::string>& ACategoryCodes,
                                  const std::string& AOrder, TZrETNDownloader& ADownloader);

private:
    std::shared_ptr<std::atomic<bool>> FFinished = std::make_shared<std::atomic<bool>>(false);
};

// The order number the page starts from: the first row's F9_4048 of the
// all-news file, "0" when it has no row or cannot be read.
std::string InitialETNOrder(const std::filesystem::path& AAllNewsFile);
// Writes a feed document whole (UTF-8, declared so).
void SaveFeedDocument(const pugi::xml_document& ADoc, const std::filesystem::path& AFile);

}  // namespace news
