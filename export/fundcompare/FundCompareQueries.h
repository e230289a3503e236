#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "export/fundcompare/FundCompareRules.h"

class IZrCommPool;
class IZrContext;
namespace core {
class TZrHTTPClientWrapper;
}
namespace screener::broker {
class TPelmoResponse;
}

// What the comparison asks of servers: the configuration of a family, the
// index values of one product (the data broker through the communication
// pool) and the bank wealth-product query (a client of its own). Workers
// take copies of what they need and hand their results to a main-thread
// poster, which addresses them to a weak handle of the asker. Qt-free.
namespace fundcompare {

// Hands a step to the main thread (core::PostToQtLoop in the program).
using TPostToMain = std::function<void(std::function<void()>)>;

// "fundCompare/<name>.xml" under etc: the user's copy, else the
// installation's.
std::filesystem::path ConfigFilePath(TMoudleType AType);
// "fundCompare/<name>.xml" in the user's etc, where a download goes (the
// installation's etc is read-only).
std::filesystem::path UserConfigFile(TMoudleType AType);
// Downloads the family's configuration from the comparison server and,
// when it reads as one, saves it as AUserFile (aside, then renamed); false,
// the old file kept, for a failed, empty or unreadable answer. Waits for
// the server: workers only.
bool DownloadConfig(IZrCommPool* APool, TMoudleType AType, const std::filesystem::path& AUserFile);
// The same with the context's pool, into UserConfigFile.
bool DownloadConfig(IZrContext* AContext, TMoudleType AType);
// Downloads on a worker; ADone learns on the main thread whether a new
// file was saved.
void StartConfigDownload(ZrPtr<IZrCommPool> APool, TMoudleType AType, TPostToMain APost,
                         std::function<void(bool ASaved)> ADone);

// The answer of one index-value query; throws Exception on a failed post.
std::string PostIndexQuery(IZrCommPool* APool, const std::string& ABody);
// Posts on a worker; AOnAnswer gets the answer (empty on failure) and the
// failure's text (empty on success) on the main thread.
void StartIndexQuery(ZrPtr<IZrCommPool> APool, std::string ABody, TPostToMain APost,
                     std::function<void(std::string AAnswer, std::string AError)> AOnAnswer);

// The bank query's client: the login's ids, the communication object's own
// hosts, CA file and answer cap (the ids go to the program's own hosts
// only), and the configured proxy.
std::unique_ptr<core::TZrHTTPClientWrapper> NewBankQueryClient(IZrContext* AContext);
// "http://" + the "PelmoDataServer" address + the broker's fund path;
// empty without that server.
std::string BankQueryUrl(IZrContext* AContext);

struct TBankQueryEvents {
    std::function<void()> OnShowQueryLabel;
    std::function<void(std::unique_ptr<screener::broker::TPelmoResponse>)> OnDataResponsed;
    std::function<void()> OnClearQueryLabel;
    std::function<void(const std::string&)> OnLog;
};
// Posts the command's length-prefixed body to the URL on a worker with
// the client; the events run on the main thread. False, nothing started,
// when the URL or the command is blank.
bool StartBankQuery(std::unique_ptr<core::TZrHTTPClientWrapper> AClient, const std::string& AURL,
                    const std::string& ACommand, TPostToMain APost, TBankQueryEvents AEvents);

}  // namespace fundcompare
