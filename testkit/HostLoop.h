#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace testkit {

// The host's main loop that the interface libraries post into from any
// thread; the test drains it on its own thread, running what was posted
// meanwhile too, until nothing is left.
struct HostLoop {
    std::mutex m;
    std::deque<std::pair<void (*)(void*), void*>> queue;

    static void post(void* context, void (*run)(void*), void* arg) {
        auto* self = static_cast<HostLoop*>(context);
        std::lock_guard lock(self->m);
        self->queue.emplace_back(run, arg);
    }
    void pump() {
        for (;;) {
            std::pair<void (*)(void*), void*> item;
            {
                std::lock_guard lock(m);
                if (queue.empty())
                    return;
                item = queue.front();
                queue.pop_front();
            }
            item.first(item.second);
        }
    }
};

}  // namespace testkit
