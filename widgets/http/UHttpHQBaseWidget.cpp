#include "widgets/http/UHttpHQBaseWidget.h"

#include "core/http/UHttpCommIntf.h"
#include "platform/msgwin/MsgTarget.h"
#include "platform/text/Text.h"
#include "widgets/frame/GraphicsFrame.h"

namespace widgets {

namespace {

// What travels with a request to the worker and back.
struct RequestContext {
    std::uint32_t widgetID = 0;
    void* userData = nullptr;
    platform::MsgTarget::Handle frame;
    TGraphicsFrame* frameObject = nullptr;  // used only on the owning thread
    std::thread::id owner;
};

void PutLE(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Runs on a worker, or on the main thread for a request aborted while queued.
void Completed(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
               const std::string& osErrInfo, const std::string& ovContentInfo) {
    std::unique_ptr<RequestContext> ctx(static_cast<RequestContext*>(pUserData));
    if (!ctx)
        return;
    try {
        auto done = std::make_unique<THttpCompletion>();
        done->WidgetID = ctx->widgetID;
        done->UserData = ctx->userData;
        done->Ret = bRet;
        done->Stream = std::move(ocStream);
        done->ErrInfo = osErrInfo;
        done->ContentInfo = ovContentInfo;
        bReleaseStream = true;
        if (std::this_thread::get_id() == ctx->owner && ctx->frameObject) {
            // An abort on the main thread: the widget sees it before its next request.
            WMHttpCommEnd(*ctx->frameObject, *done);
            return;
        }
        TGraphicsFrame* frame = ctx->frameObject;
        // A frame that is gone drops the message, and the answer with it.
        ctx->frame.post(platform::Message([frame, done = std::move(done)]() mutable { WMHttpCommEnd(*frame, *done); }));
    } catch (...) {
        // A completion never throws into the communication object.
    }
}

}  // namespace

std::string HttpWidgetPostBody(const std::string& APost) {
    std::string body(33, '\0');
    PutLE(body, 0, 1, 2);
    PutLE(body, 2, 5, 4);
    const std::string ansi = platform::text::utf8ToCp936(platform::text::truncateCp936(APost, 5));
    body.replace(6, ansi.size(), ansi);
    PutLE(body, 13, 1, 4);
    return body;
}

void WMHttpCommEnd(TGraphicsFrame& AFrame, THttpCompletion& ACompletion) {
    bool release = true;
    auto* w = dynamic_cast<THttpHQBaseWidget*>(AFrame.FindWidget(ACompletion.WidgetID));
    if (w && !w->Destroying()) {
        try {
            w->OnDownloadEnd(ACompletion.Ret, ACompletion.UserData, ACompletion.Stream, release, ACompletion.ErrInfo,
                             ACompletion.ContentInfo);
        } catch (...) {
            // Errors while handling an answer are dropped with the answer.
        }
    }
    if (release)
        ACompletion.Stream.reset();
}

THttpHQBaseWidget::THttpHQBaseWidget() = default;

THttpHQBaseWidget::~THttpHQBaseWidget() {
    // A completion delivered by the abort below finds the widget going and
    // only releases its stream.
    m_bDestroying = true;
    AbortRequest();
}

void THttpHQBaseWidget::AbortRequest() {
    if (m_dwRequestID != 0 && m_comm && m_comm->IsJobBlocked(m_dwRequestID))
        m_comm->Abort(m_dwRequestID);
    m_dwRequestID = 0;
}

void THttpHQBaseWidget::FireRequest() {
    m_bHadLoadedData = false;
    TGraphicsFrame* frame = ParentFrame();
    auto* source = dynamic_cast<IHttpCommSource*>(frame);
    ZrPtr<core::IComm> comm = source ? source->GetHttpComm() : nullptr;
    if (!comm)
        return;
    AbortRequest();
    m_comm = comm;
    std::string host, url, post;
    std::int32_t port = 0, timeout = 0;
    void* userData = nullptr;
    if (!OnRequest(host, port, url, post, timeout, userData))
        return;
    auto ctx = std::make_unique<RequestContext>();
    ctx->widgetID = ID();
    ctx->userData = userData;
    ctx->frame = frame->Messages().handle();
    ctx->frameObject = frame;
    ctx->owner = std::this_thread::get_id();
    RequestContext* raw = ctx.release();
    if (post.empty())
        m_dwRequestID = comm->ExecuteByGetAsync(host, port, url, timeout, raw, Completed, {}, {}, false);
    else
        m_dwRequestID =
            comm->ExecuteByPostAsync(host, port, url, timeout, raw, HttpWidgetPostBody(post), Completed, {}, {}, false);
}

bool THttpHQBaseWidget::OnRequest(std::string&, std::int32_t&, std::string&, std::string&, std::int32_t&, void*&) {
    return false;
}

void THttpHQBaseWidget::OnDownloadEnd(bool, void*, std::unique_ptr<std::string>&, bool&, const std::string&,
                                      const std::string&) {}

}  // namespace widgets
