#pragma once

// The text of an information item's server page, for the item's text and
// Word files: fetched on a thread of its own (nothing waits for it, nothing
// joins it) and read as plain text. The request is built on the caller's
// thread and the worker keeps only copies.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/http/WininetConnection.h"

namespace news {

struct TZrPageTextRequest {
    std::string Url;
    // Own hosts, authorities and the answer cap of the shell's communication.
    core::THttpSettings Http;
    // Sent as the session header, to the system's own hosts only.
    std::string SessionId;
    std::size_t MaxPageBytes = 4 * 1024 * 1024;
    std::size_t MaxTextBytes = 1024 * 1024;
    std::chrono::milliseconds Timeout{30000};
};

struct TZrPageText {
    bool Ok = false;
    std::string Text;   // UTF-8 plain text
    std::string Error;  // why there is none
};

// The page's text, on the calling thread (the worker's body).
TZrPageText FetchPageText(const TZrPageTextRequest& ARequest, const std::atomic<bool>* AAbort = nullptr);

// Starts the fetch on a detached thread; ADone runs on that thread with the
// result (post it on to the receiver). Setting the returned flag stops the
// transfer; ADone then still runs, with an error.
std::shared_ptr<std::atomic<bool>> StartPageTextFetch(TZrPageTextRequest ARequest,
                                                      std::function<void(TZrPageText)> ADone);

}  // namespace news
