/*
 * Keeps the process-wide ring that holds auto-destroy objects, and hands out raw memory blocks.
 * PutInRing and ClearRing both move the old holders out under the lock and release them after it.
 */
#include "core/containers/UAutoObject.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {
struct Ring {
    std::mutex lock;
    std::array<std::shared_ptr<TAutoObject>, TAutoObject::kRingSize> slots;
    int next = 0;
};
Ring& ring() {
    static Ring r;
    return r;
}
}  // namespace

void TAutoObject::PutInRing(std::shared_ptr<TAutoObject> AObject) {
    std::shared_ptr<TAutoObject> old;
    {
        Ring& r = ring();
        std::lock_guard<std::mutex> g(r.lock);
        // After 50 puts next is 50, so the 51st wraps to slot 0.
        if (r.next > kRingSize - 1)
            r.next = 0;
        old = std::move(r.slots[r.next]);
        r.slots[r.next++] = std::move(AObject);
    }
    // `old` goes here, outside the lock: its destructor may make objects too.
}

void TAutoObject::ClearRing() {
    std::array<std::shared_ptr<TAutoObject>, kRingSize> old;
    {
        Ring& r = ring();
        std::lock_guard<std::mutex> g(r.lock);
        old.swap(r.slots);
        r.next = 0;
    }
}

void TAutoObject::AllocTo(void*& P, std::size_t ASize) {
    // malloc(0) may return null, which would be taken for a failure.
    P = std::malloc(ASize ? ASize : 1);
    if (!P)
        throw std::bad_alloc();
}

void TAutoObject::FreeBlockAt(void*& P) { std::free(P); }
