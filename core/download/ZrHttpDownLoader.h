#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/http/UHttpCommIntf.h"

class IZrCache;
namespace platform {
class MsgTarget;
}

// One asynchronous GET or POST at a time on the shared communication object,
// its progress and result raised as events on the thread that created the
// downloader (through a message target of its own, which that thread pumps
// or hands to its host loop). A new request cancels the outstanding one.
namespace core {

enum TRequestType { rtGET, rtPOST };

class TZrHttpDownLoader {
public:
    using TOnDownLoadEnd =
        std::function<void(bool bRet, const std::string& ocStream, const std::string& osErrInfo, std::uint32_t AData)>;
    using TOnProgressEvent = std::function<void(std::int32_t AProgress, std::uint32_t AData)>;

    // The time-out of every request, in seconds.
    static constexpr std::int32_t kDefaultTimeoutSeconds = 6;

    explicit TZrHttpDownLoader(ZrPtr<IComm> comm);
    // The communication object registered in the cache as "vasko".
    explicit TZrHttpDownLoader(IZrCache* cache);
    ~TZrHttpDownLoader();
    TZrHttpDownLoader(const TZrHttpDownLoader&) = delete;
    TZrHttpDownLoader& operator=(const TZrHttpDownLoader&) = delete;

    void SetParams(const std::string& AHost, std::int32_t APort, const std::string& AUrl, const std::string& APostData);
    void FireRequest(std::uint32_t AData);
    bool Abort();

    TRequestType RequestType = rtGET;
    TOnDownLoadEnd OnDownLoaderEndEvent;
    TOnProgressEvent OnProgressEvent;
    std::int32_t TimeoutSeconds = kDefaultTimeoutSeconds;

    // The hidden window: its owner thread pumps it (or sets its host executor).
    platform::MsgTarget& Window() { return *FWindowHandle; }
    bool HasOutstandingRequest() const { return m_iRequestID != 0; }

    // The body of a POST: 32-bit little-endian byte count, then the text in
    // code page 936.
    static std::string BuildPostStream(const std::string& postData);

private:
    struct Notify;
    struct RequestContext;
    static void CompletionCallback(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream,
                                   bool& bReleaseStream, const std::string& osErrInfo,
                                   const std::string& ovContentInfo);
    void EndStep(std::uint64_t serial, bool bRet, const std::string& stream, const std::string& err,
                 std::uint32_t data);

    std::unique_ptr<platform::MsgTarget> FWindowHandle;
    std::shared_ptr<Notify> notify_;
    std::string m_sUrl;
    std::string m_sHost;
    std::int32_t m_iPort = 0;
    std::string m_sPostData;
    ZrPtr<IComm> m_iComm;
    std::uint32_t m_iRequestID = 0;
    std::uint64_t serial_ = 0;  // of the request fired last
};

}  // namespace core
