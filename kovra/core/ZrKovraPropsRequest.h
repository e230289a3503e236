#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace core::log {
class TZrBaseLog;
}

// The answer handling that the tree server's property requests share: an
// empty answer is only logged; otherwise the first entry of the zip archive
// holds a 32-bit count and that many items, which the derived request
// decodes one by one on its worker; unless the request is exiting, its
// result is then applied on the main thread. Failures are logged, never
// thrown. The request is held by a shared pointer so that the main thread's
// step finds it alive.
namespace kovra {

class TKovraLeReader;

class TZrKovraPropsRequestThread : public std::enable_shared_from_this<TZrKovraPropsRequestThread> {
public:
    // Hands a step to the main thread (the page's or dialog's queued call).
    using TSynchronize = std::function<void(std::function<void()>)>;

    virtual ~TZrKovraPropsRequestThread() = default;

    TSynchronize Synchronize;
    // Set by the owner to drop the answer (the form closed, the page left).
    std::atomic<bool> IsExitting{false};
    // Where failures go; the economic database's log when null.
    core::log::TZrBaseLog* Log = nullptr;

    // Worker thread. True when the items were decoded (and the apply step
    // handed over unless exiting).
    bool HandleResponseStream(std::string_view AStream);

protected:
    // One item of the answer; throws on damaged bytes.
    virtual void DecodeProps(TKovraLeReader& AReader) = 0;
    // Main thread.
    virtual void ApplyProps() = 0;
    void log(const std::string& AText) const;
};

}  // namespace kovra
