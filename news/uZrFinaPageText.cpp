/*
 * Fetches one page over HTTP and reduces it to plain text, with the reason in Error when that
 * fails. StartPageTextFetch runs FetchPageText on a detached thread; the two sides share one
 * atomic flag, which is handed to the transfer so that the caller can stop it.
 */
#include "news/uZrFinaPageText.h"

#include <algorithm>
#include <thread>

#include "core/http/SessionHeader.h"
#include "news/uZrFeedHtml.h"
#include "platform/http/Http.h"

namespace news {

TZrPageText FetchPageText(const TZrPageTextRequest& ARequest, const std::atomic<bool>* AAbort) {
    TZrPageText out;
    platform::http::Request request;
    request.url = ARequest.Url;
    core::ApplyHttpSettings(ARequest.Http, request);
    // The smaller cap wins, and 0 from the settings counts as unset: with MaxPageBytes at 4 MiB, 0
    // gives 4 MiB, 1 MiB stays and 8 MiB becomes 4 MiB.
    request.maxBodyBytes =
        std::min(request.maxBodyBytes ? request.maxBodyBytes : ARequest.MaxPageBytes, ARequest.MaxPageBytes);
    if (const std::string header = core::SessionHeaderLine(ARequest.SessionId); !header.empty())
        request.ownHostHeaderLines.push_back(header);
    request.maxRedirects = 3;
    request.connectTimeout = ARequest.Timeout;
    request.idleTimeout = ARequest.Timeout;
    request.totalTimeout = ARequest.Timeout;
    request.abort = AAbort;
    const platform::http::Response response = platform::http::perform(request);
    if (!response.completed()) {
        out.Error = response.errorText.empty() ? "the page could not be read" : response.errorText;
        return out;
    }
    if (response.status != 200) {
        out.Error = "HTTP " + std::to_string(response.status);
        return out;
    }
    out.Text = HtmlToPlainText(PageBytesToUtf8(response.body, response.contentType), ARequest.MaxTextBytes);
    out.Ok = true;
    return out;
}

std::shared_ptr<std::atomic<bool>> StartPageTextFetch(TZrPageTextRequest ARequest,
                                                      std::function<void(TZrPageText)> ADone) {
    auto abort = std::make_shared<std::atomic<bool>>(false);
    // The worker holds its own reference to the flag, so the flag outlives a caller that drops the
    // returned pointer.
    std::thread([request = std::move(ARequest), done = std::move(ADone), abort] {
        TZrPageText text;
        // An exception leaving a thread's function would end the process, so it becomes an error
        // text. ADone runs after the try and must not throw.
        try {
            text = FetchPageText(request, abort.get());
        } catch (const std::exception& e) {
            text.Error = e.what();
        }
        if (done)
            done(std::move(text));
    }).detach();
    return abort;
}

}  // namespace news
