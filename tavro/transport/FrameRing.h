#pragma once

#include "tavro/PacketBuffer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The ring of received frames between the receive thread and the dispatch
// thread, and the framing of the receive thread's byte stream.
namespace tavro {

// Ring of 5000 slots. A slot is the receive side's while empty and the
// dispatch side's from the moment a frame is stored in it until take()
// moves the frame out. Thread-safe.
class FrameRing {
public:
    static constexpr int kSlots = 5000;

    FrameRing();
    ~FrameRing();
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    // Stores a copy of the frame in `slot`, waiting while the slot still
    // holds an earlier frame: a frame is never dropped nor overwritten.
    // False (nothing stored) when `stop` is set while waiting.
    bool store(int slot, const uint8_t* bytes, size_t size, const std::atomic<bool>& stop);
    // Moves the slot's frame out and frees the slot (empty when none).
    std::vector<uint8_t> take(int slot);
    bool occupied(int slot) const;
    int occupiedCount() const;
    // Frees every slot (the feeding transport going away).
    void clear();
    // Wakes a store() that waits, so it can see its stop flag.
    void wakeWaiters();

private:
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::vector<uint8_t>> slots_;
    std::vector<bool> used_;
};

// Cuts a byte stream into whole frames the way the receive thread does:
// - pending bytes are dropped only when the new bytes would overflow the
//   327,680-byte buffer (a frame that long can never be received whole);
// - the heartbeat (0x81 0xBA 0xBA) is reported apart and stored nowhere;
// - the ring cursor moves on by one for every frame, heartbeat included,
//   wrapping after slot 4999.
class FrameAssembler {
public:
    static constexpr size_t kBufferSize = kMaxFrameSize;

    struct Sink {
        std::function<void()> heartbeat;
        // A whole frame for ring slot `slot`; false stops the feeding.
        std::function<bool(int slot, const uint8_t* bytes, size_t size)> frame;
    };

    FrameAssembler();
    // False when the frame sink asked to stop.
    bool feed(const uint8_t* bytes, size_t n, const Sink& sink);
    size_t pending() const { return fill_; }
    int cursor() const { return cursor_; }
    void reset();
    void dropPending() { fill_ = 0; }

private:
    std::unique_ptr<uint8_t[]> buffer_;
    size_t fill_ = 0;
    int cursor_ = 0;
};

}  // namespace tavro
