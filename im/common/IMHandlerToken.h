#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A handler registered on an object that outlives its registrant (the
// protocol client, the subscriptions) is held by a token: when the token
// goes (with its owner), the handler is withdrawn, unless a later
// registration has taken its place meanwhile. The registry may go first; the
// token then withdraws nothing. Tokens are made and dropped on the thread
// their registry lives on.
namespace im {

class [[nodiscard]] TIMHandlerToken {
public:
    TIMHandlerToken() = default;
    explicit TIMHandlerToken(std::function<void()> AWithdraw) : FWithdraw(std::move(AWithdraw)) {}
    TIMHandlerToken(TIMHandlerToken&& AOther) noexcept : FWithdraw(std::exchange(AOther.FWithdraw, nullptr)) {}
    TIMHandlerToken& operator=(TIMHandlerToken&& AOther) noexcept {
        if (this != &AOther) {
            Reset();
            FWithdraw = std::exchange(AOther.FWithdraw, nullptr);
        }
        return *this;
    }
    TIMHandlerToken(const TIMHandlerToken&) = delete;
    TIMHandlerToken& operator=(const TIMHandlerToken&) = delete;
    ~TIMHandlerToken() { Reset(); }

    // Withdraws the handler now (once).
    void Reset() {
        if (std::function<void()> withdraw = std::exchange(FWithdraw, nullptr))
            withdraw();
    }

private:
    std::function<void()> FWithdraw;
};

// The tokens of an owner that registers several handlers.
using TIMHandlerTokens = std::vector<TIMHandlerToken>;

// One handler place where the last registration wins, handing each
// registration its token. Fn is a std::function type.
template <class Fn>
class TIMHandlerSlot {
public:
    TIMHandlerToken Set(Fn AHandler) {
        const std::uint64_t serial = ++FState->Serial;
        FState->Handler = std::move(AHandler);
        return TIMHandlerToken([state = std::weak_ptr<TState>(FState), serial] {
            if (const std::shared_ptr<TState> s = state.lock(); s && s->Serial == serial)
                s->Handler = nullptr;
        });
    }
    explicit operator bool() const { return static_cast<bool>(FState->Handler); }
    // Calls a copy: the handler may withdraw itself or set another meanwhile.
    template <class... A>
    void operator()(A&&... AArgs) const {
        if (Fn handler = FState->Handler)
            handler(std::forward<A>(AArgs)...);
    }

private:
    struct TState {
        Fn Handler;
        std::uint64_t Serial = 0;
    };
    std::shared_ptr<TState> FState = std::make_shared<TState>();
};

}  // namespace im
