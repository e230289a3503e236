/*
 * Implements a byte stream over a std::string in which reads and writes start at the position and
 * move it on. Cutting the content pulls the position back to the new end, while replacing or
 * clearing it resets the position to 0.
 */
#include "msgframe/MemoryStream.h"

#include <cstring>

namespace msgframe {

void TMemoryStream::SetSize(int64_t size) {
    if (size < 0)
        size = 0;
    data_.resize(static_cast<std::size_t>(size), '\0');
    if (position_ > size)
        position_ = size;
}

int64_t TMemoryStream::Read(void* out, int64_t count) {
    int64_t n = Remaining();
    if (count < n)
        n = count;
    // n is 0 at or beyond the end and negative for a negative count.
    if (n <= 0)
        return 0;
    std::memcpy(out, data_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    return n;
}

void TMemoryStream::Write(const void* bytes, int64_t count) {
    if (count <= 0)
        return;
    const char* src = static_cast<const char*>(bytes);
    if (src >= data_.data() && src < data_.data() + data_.size()) {
        // Writing part of our own content: copy it first, growth may move it.
        std::string copy(src, static_cast<std::size_t>(count));
        Write(copy.data(), count);
        return;
    }
    int64_t end = position_ + count;
    // With 2 bytes stored and position 5, writing 3 bytes gives end 8, and bytes 2 to 4 become
    // zero.
    if (end > Size())
        data_.resize(static_cast<std::size_t>(end), '\0');
    std::memcpy(data_.data() + position_, src, static_cast<std::size_t>(count));
    position_ = end;
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::Assign(std::string_view bytes) {
    data_.assign(bytes);
    position_ = 0;
}

void TMemoryStream::Erase(int64_t index, int64_t count) {
    data_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    if (position_ > Size())
        position_ = Size();
}

}  // namespace msgframe
