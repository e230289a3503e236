#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace msgframe {

// A growable in-memory byte buffer with a size and a current position, the
// stream every message frame, body and published content lives in.
// The position may stand beyond the end: reading there gives nothing, and
// writing there first fills the gap with zero bytes.
class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string_view bytes) : data_(bytes) {}

    int64_t Size() const { return static_cast<int64_t>(data_.size()); }
    // Grows with zero bytes or cuts; a position beyond the new end moves to it.
    void SetSize(int64_t size);
    int64_t Position() const { return position_; }
    // Negative positions are taken as 0.
    void SetPosition(int64_t position) { position_ = position < 0 ? 0 : position; }
    void Seek(int64_t position) { SetPosition(position); }
    int64_t Remaining() const { return position_ < Size() ? Size() - position_ : 0; }

    // Copies up to `count` bytes from the position; returns the number copied.
    int64_t Read(void* out, int64_t count);
    // Writes at the position, extending the stream as needed.
    void Write(const void* bytes, int64_t count);
    void Write(std::string_view bytes) { Write(bytes.data(), static_cast<int64_t>(bytes.size())); }

    // Empties the stream and sets the position to 0.
    void Clear();
    // Replaces the content with `bytes`; the position goes to 0.
    void Assign(std::string_view bytes);

    const char* Memory() const { return data_.data(); }
    std::string_view Bytes() const { return data_; }
    // Removes bytes [index, index + count) in place; both are in range.
    void Erase(int64_t index, int64_t count);

private:
    std::string data_;
    int64_t position_ = 0;
};

}  // namespace msgframe
