#include "core/download/ZrHttpDownLoader.h"

#include <cstring>

#include "core/contracts/ICache.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"

namespace core {

// What the fired request carries to the worker: the window's weak address,
// the request's own value and its serial. Freed by the completion callback.
struct TZrHttpDownLoader::RequestContext {
    platform::MsgTarget::Handle window;
    TZrHttpDownLoader* owner;  // touched only through messages run by `window`
    std::uint32_t AData;
    std::uint64_t serial;
};

// Progress notices of the connection, turned into messages to the window.
// The request's value is read on the worker, while its context lives.
struct TZrHttpDownLoader::Notify : ICommNotifyTarget {
    platform::MsgTarget::Handle window;
    TZrHttpDownLoader* owner;
    void PostProgress(void* pUserData, std::int32_t percent) override {
        const std::uint32_t data = static_cast<RequestContext*>(pUserData)->AData;
        window.post(platform::Message([o = owner, percent, data] {
            try {
                if (o->OnProgressEvent)
                    o->OnProgressEvent(percent, data);
            } catch (...) {
                // Errors of the handler are swallowed, as in the window procedure.
            }
        }));
    }
    void PostComplete(RequestNotify) override {}  // the downloader reports through its own message
};

TZrHttpDownLoader::TZrHttpDownLoader(ZrPtr<IComm> comm)
    : FWindowHandle(std::make_unique<platform::MsgTarget>()), m_iComm(std::move(comm)) {
    notify_ = std::make_shared<Notify>();
    notify_->window = FWindowHandle->handle();
    notify_->owner = this;
}

TZrHttpDownLoader::TZrHttpDownLoader(IZrCache* cache) : TZrHttpDownLoader(zrCacheGet<IComm>(cache, "vasko")) {}

TZrHttpDownLoader::~TZrHttpDownLoader() {
    // The window goes first: later completions find it gone and report nothing.
    FWindowHandle.reset();
    notify_.reset();
    if (m_iRequestID != 0 && m_iComm && m_iComm->IsJobBlocked(m_iRequestID))
        m_iComm->Abort(m_iRequestID);
    m_iRequestID = 0;
    m_iComm = nullptr;
}

void TZrHttpDownLoader::SetParams(const std::string& AHost, std::int32_t APort, const std::string& AUrl,
                                  const std::string& APostData) {
    m_sHost = AHost;
    m_iPort = APort;
    m_sUrl = AUrl;
    m_sPostData = APostData;
}

std::string TZrHttpDownLoader::BuildPostStream(const std::string& postData) {
    const std::string ansi = platform::text::utf8ToCp936(postData);
    const auto n = static_cast<std::uint32_t>(ansi.size());
    std::string stream(4, '\0');
    for (int i = 0; i < 4; ++i)
        stream[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return stream + ansi;
}

void TZrHttpDownLoader::FireRequest(std::uint32_t AData) {
    if (!m_iComm)
        return;
    if (m_iRequestID != 0) {
        if (m_iComm->IsJobBlocked(m_iRequestID))
            m_iComm->Abort(m_iRequestID);
        m_iRequestID = 0;
    }
    auto* ctx = new RequestContext{FWindowHandle->handle(), this, AData, ++serial_};
    CommNotifyHandle target = notify_;
    if (RequestType == rtPOST)
        m_iRequestID =
            m_iComm->ExecuteByPostAsync(m_sHost, m_iPort, m_sUrl, TimeoutSeconds, ctx, BuildPostStream(m_sPostData),
                                        CompletionCallback, target, target, false);
    else
        m_iRequestID = m_iComm->ExecuteByGetAsync(m_sHost, m_iPort, m_sUrl, TimeoutSeconds, ctx, CompletionCallback,
                                                  target, target, false);
    if (m_iRequestID == 0)
        delete ctx;  // the communication object no longer runs requests
}

void TZrHttpDownLoader::CompletionCallback(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool&,
                                           const std::string& osErrInfo, const std::string&) {
    std::unique_ptr<RequestContext> ctx(static_cast<RequestContext*>(pUserData));
    // The end step: an owned copy of the answer travels to the window.
    std::string copy = ocStream ? *ocStream : std::string();
    ctx->window.post(
        platform::Message([o = ctx->owner, serial = ctx->serial, bRet, copy = std::move(copy), err = osErrInfo,
                           data = ctx->AData] { o->EndStep(serial, bRet, copy, err, data); }));
}

void TZrHttpDownLoader::EndStep(std::uint64_t serial, bool bRet, const std::string& stream, const std::string& err,
                                std::uint32_t data) {
    if (serial == serial_)
        m_iRequestID = 0;
    try {
        if (OnDownLoaderEndEvent)
            OnDownLoaderEndEvent(bRet, stream, err, data);
    } catch (...) {
        // Errors of the handler are swallowed, as in the window procedure.
    }
}

bool TZrHttpDownLoader::Abort() {
    if (m_iRequestID == 0)
        return false;
    if (!m_iComm || !m_iComm->IsJobBlocked(m_iRequestID)) {
        m_iRequestID = 0;
        return false;
    }
    const bool result = m_iComm->Abort(m_iRequestID);
    m_iRequestID = 0;
    return result;
}

}  // namespace core
