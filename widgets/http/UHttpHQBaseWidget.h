#pragma once

// THttpHQBaseWidget: the base of widgets that fetch their content over HTTP
// through the frame's communication object, one request at a time.
//
// The answer is taken on the communication object's worker and handed, as an
// owned payload, to the frame's message target (message 2734); there, on the
// main thread, the widget is found by its ID, so an answer for a widget that
// is gone (or being destroyed) only releases its stream. Firing again aborts
// the outstanding request, whose "Canceled" completion reaches the widget
// first. A widget going away aborts its request.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/contracts/ZrInterface.h"
#include "widgets/frame/HQBaseWidget.h"

namespace core {
class IComm;
}

namespace widgets {

// The frame service the widgets need (the page frame implements it).
class IHttpCommSource {
public:
    // Null while the frame has none.
    virtual ZrPtr<core::IComm> GetHttpComm() = 0;

protected:
    ~IHttpCommSource() = default;
};

inline constexpr std::uint32_t WM_HTTPCOMMEND = 2734;

// The POST body: 2 bytes 1, 4 bytes 5, the first five bytes of the text in
// code page 936 (never half a character; unused bytes 0), 2 bytes 0, 4 bytes
// 1, 16 zero bytes; little-endian, 33 bytes.
std::string HttpWidgetPostBody(const std::string& APost);

// One answer, owned by whoever holds it.
struct THttpCompletion {
    std::uint32_t WidgetID = 0;
    void* UserData = nullptr;
    bool Ret = false;
    std::unique_ptr<std::string> Stream;
    std::string ErrInfo;
    std::string ContentInfo;
};

// The frame's handler of message 2734: the widget with the ID gets the
// answer; otherwise the stream is released. Main thread.
void WMHttpCommEnd(TGraphicsFrame& AFrame, THttpCompletion& ACompletion);

class THttpHQBaseWidget : public THQBaseWidget {
public:
    THttpHQBaseWidget();
    ~THttpHQBaseWidget() override;
    std::string_view ClassName() const override { return "THttpHQBaseWidget"; }

    void FireRequest() override;

    // A subclass fills the request and answers true to send it.
    virtual bool OnRequest(std::string& strHost, std::int32_t& nPort, std::string& strUrl, std::string& strPost,
                           std::int32_t& nTimeOut, void*& pUserData);
    // The answer, on the main thread. Clearing bReleaseStream keeps the
    // stream (moved out of ocStream).
    virtual void OnDownloadEnd(bool bRet, void* pUserData, std::unique_ptr<std::string>& ocStream, bool& bReleaseStream,
                               const std::string& osErrInfo, const std::string& ovContentInfo);

    std::uint32_t RequestID() const { return m_dwRequestID; }
    bool Destroying() const { return m_bDestroying; }

private:
    void AbortRequest();

    std::uint32_t m_dwRequestID = 0;
    ZrPtr<core::IComm> m_comm;
    bool m_bDestroying = false;
};

}  // namespace widgets
