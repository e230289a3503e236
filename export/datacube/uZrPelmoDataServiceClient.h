#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/contracts/ZrInterface.h"
#include "screener/broker/PelmoResponse.h"

class IZrCommPool;

// The data-broker transport of the quotation-sequence export: a client
// that frames a command, posts it through the communication pool under the
// broker's alias and decodes the answer into a result code, and a thread
// that runs one such post off the main thread. Qt-free.
namespace datacube {

// Result codes of a post.
enum TPelmoResultCode : int {
    kPelmoOk = 20,
    kPelmoPostError = 11,
    kPelmoEmptyAnswer = 31,
    kPelmoDecodeError = 32,
    kPelmoBrokerError = 40,
    kPelmoNoReport = 41,
    kPelmoTooLarge = 42,
    kPelmoCancelled = 50,
};
// The most rows an answer may carry.
inline constexpr int kPelmoMaxRows = 165535;
inline constexpr const char* kPelmoServerAlias = "PelmoDATASERVER";

// The action a URL is posted to: its path part upper-cased as the pool
// posts it, with blanks escaped so the request line stays valid.
std::string E2RequestAction(std::string_view AUrl);

class TZrHTTPClientHelper {
public:
    // Posts the body to the URL's path under the broker's alias; the answer
    // lands in AResponse. A failure (a refused status too) throws Exception
    // "Error Message" + the reason.
    static void Post(IZrCommPool* APool, std::string_view AUrl, const std::string& ABody, std::string& AResponse);
};

// Any thread; one post at a time.
class TZrPelmoDataServiceClient {
public:
    // Told "ID:<id> " + each log line, on the posting thread.
    std::function<void(const std::string&)> OnSendMessage;
    std::atomic<bool> IsExitting{false};

    // Never throws: every failure is logged and answered with its code.
    int Post(IZrCommPool* APool, const std::string& AUrl, const std::string& ACommand, std::int64_t AID,
             bool AIsAutoDecode);
    // The decoded answer of the last post (null when it had none).
    std::unique_ptr<screener::broker::TPelmoResponse> TakeResponse() { return std::move(FResponse); }
    const std::string& ResponseStream() const { return FResponseStream; }

private:
    int Decode();
    void SendMessage(const std::string& AText);

    std::string FID;
    std::string FResponseStream;
    std::unique_ptr<screener::broker::TPelmoResponse> FResponse;
};

// One post on a thread of its own, which ends by itself. The owner keeps
// the shared handle to tell answers apart and to tell it to exit; the
// answer reaches the owner through ADeliver, called on the thread, which
// posts it on (to a weak handle of the owner's message target) and must not
// block.
class TZrPelmoDataServiceThread : public std::enable_shared_from_this<TZrPelmoDataServiceThread> {
public:
    struct TResult {
        int ReturnCode = 0;
        bool Failed = false;  // an exception ended the thread
        std::string FailText;
        std::unique_ptr<screener::broker::TPelmoResponse> Response;
    };
    using TDeliver = std::function<void(std::shared_ptr<TZrPelmoDataServiceThread> AThread, TResult AResult)>;

    // An empty URL or command starts nothing and answers null.
    static std::shared_ptr<TZrPelmoDataServiceThread> Start(ZrPtr<IZrCommPool> APool, std::string AUrl,
                                                            std::string ACommand,
                                                            std::function<void(const std::string&)> AOnSendMessage,
                                                            TDeliver ADeliver);

    // From any thread: no answer is delivered after this, and a post under
    // way answers 50.
    void SetExitting();
    bool IsExitting() const { return FExitting; }
    // Posts the command again once the post under way has answered; only
    // the last answer is delivered.
    void SetReload() { FReload = true; }
    bool IsPostData() const { return FPostData; }
    const std::string& RequestCommand() const { return FCommand; }
    const std::string& RequestURL() const { return FUrl; }
    // How many posts were made; for tests.
    int PostCount() const { return FPosts; }

private:
    TZrPelmoDataServiceThread() = default;
    void Execute();
    void Forward(const std::string& AText);

    ZrPtr<IZrCommPool> FPool;
    std::string FUrl;
    std::string FCommand;
    std::function<void(const std::string&)> FOnSendMessage;
    TDeliver FDeliver;
    TZrPelmoDataServiceClient FClient;
    std::atomic<bool> FExitting{false};
    std::atomic<bool> FReload{false};
    std::atomic<bool> FPostData{false};
    std::atomic<int> FPosts{0};
    std::int64_t FID = 0;
};

}  // namespace datacube
