#include "tavro/transport/FrameRing.h"

#include "tavro/FrameReader.h"
#include "tavro/PacketBuffer.h"
#include "tavro/Support.h"

#include <cstring>

namespace tavro {

FrameRing::FrameRing() : slots_(kSlots), used_(kSlots, false) {}

FrameRing::~FrameRing() = default;

bool FrameRing::store(int slot, const uint8_t* bytes, size_t size, const std::atomic<bool>& stop) {
    if (slot < 0 || slot >= kSlots)
        return false;
    std::vector<uint8_t> copy(bytes, bytes + size);
    std::unique_lock lock(mutex_);
    // The dispatch thread is a whole ring behind: wait for it rather than
    // freeing a frame it may be decoding or dropping one of the stream.
    freed_.wait(lock, [&] { return !used_[slot] || stop.load(); });
    if (used_[slot])
        return false;
    slots_[slot] = std::move(copy);
    used_[slot] = true;
    return true;
}

std::vector<uint8_t> FrameRing::take(int slot) {
    std::vector<uint8_t> frame;
    if (slot < 0 || slot >= kSlots)
        return frame;
    {
        std::lock_guard lock(mutex_);
        if (!used_[slot])
            return frame;
        frame.swap(slots_[slot]);
        used_[slot] = false;
    }
    freed_.notify_all();
    return frame;
}

bool FrameRing::occupied(int slot) const {
    std::lock_guard lock(mutex_);
    return slot >= 0 && slot < kSlots && used_[slot];
}

int FrameRing::occupiedCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (bool u : used_)
        n += u ? 1 : 0;
    return n;
}

void FrameRing::clear() {
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < kSlots; ++i) {
            std::vector<uint8_t>().swap(slots_[i]);
            used_[i] = false;
        }
    }
    freed_.notify_all();
}

void FrameRing::wakeWaiters() {
    // Taking the lock orders the waiter's stop check before this notify.
    { std::lock_guard lock(mutex_); }
    freed_.notify_all();
}

FrameAssembler::FrameAssembler() : buffer_(new uint8_t[kBufferSize]) {}

void FrameAssembler::reset() {
    fill_ = 0;
    cursor_ = 0;
}

bool FrameAssembler::feed(const uint8_t* bytes, size_t n, const Sink& sink) {
    if (n == 0)
        return true;
    if (n > kBufferSize) {
        // More than the buffer holds can never complete a frame here.
        fill_ = 0;
        return true;
    }
    // The stream is reliable: pending bytes are the start of a frame and are
    // kept even when a read happens to look like a whole frame by itself.
    if (fill_ + n > kBufferSize)
        fill_ = 0;
    std::memcpy(buffer_.get() + fill_, bytes, n);
    fill_ += n;

    size_t start = 0;
    bool go = true;
    while (go && fill_ - start > 0) {
        const uint8_t* p = buffer_.get() + start;
        const size_t len = FrameLength(p, fill_ - start);
        if (len == 0 && fill_ - start > 1) {
            // A finished prefix of 0 describes no frame: nothing that follows
            // can be framed, so drop it instead of waiting for an overflow.
            PackedLength prefix = DecodePackedUInt(p, fill_ - start);
            if (prefix.value == 0 && prefix.size >= 1 && prefix.size <= 5 && (p[prefix.size - 1] & 0x80)) {
                start = fill_;
                break;
            }
        }
        if (len == 0 || len > fill_ - start)
            break;
        if (len == 3 && IsHeartbeat(p, 3)) {
            if (sink.heartbeat)
                sink.heartbeat();
        } else if (sink.frame && !sink.frame(cursor_, p, len)) {
            go = false;
        }
        start += len;
        cursor_ = cursor_ + 1 == FrameRing::kSlots ? 0 : cursor_ + 1;
    }
    if (start > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start, fill_ - start);
        fill_ -= start;
    }
    return go;
}

}  // namespace tavro
