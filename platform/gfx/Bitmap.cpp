#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace gfx {

namespace {

// Each library that links the drawing layer has its own copy of this flag,
// so every copy starts from the same switch in the environment.
std::atomic<bool>& TextLayerFlag() {
    static std::atomic<bool> flag{[] {
        const char* dump = std::getenv("TARSK_SCREEN_DUMP");
        return dump != nullptr && *dump != '\0';
    }()};
    return flag;
}

Point CentreOf(const Rect& r) { return {r.left + r.width() / 2, r.top + r.height() / 2}; }

}  // namespace

bool Bitmap::textLayerEnabled() { return TextLayerFlag().load(std::memory_order_relaxed); }

void Bitmap::setTextLayerEnabled(bool AOn) { TextLayerFlag().store(AOn, std::memory_order_relaxed); }

void Bitmap::recordText(const Rect& ARect, std::string_view AText) {
    if (!textLayerEnabled() || AText.empty() || !rect().contains(CentreOf(ARect)))
        return;
    // A text drawn again in the same cell replaces the one before.
    std::erase_if(texts_, [&](const PaintedText& t) { return t.rect == ARect; });
    texts_.push_back({ARect, std::string(AText)});
}

void Bitmap::eraseTexts(const Rect& ARect) {
    if (texts_.empty() || ARect.isEmpty())
        return;
    std::erase_if(texts_, [&](const PaintedText& t) { return ARect.contains(CentreOf(t.rect)); });
}

Bitmap::Bitmap(int width, int height, Color fill) { resize(width, height, fill); }

Color Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kInvalidColor;
    return fromNative(pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
}

void Bitmap::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = toNative(c);
}

void Bitmap::fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), toNative(c));
    texts_.clear();
}

void Bitmap::resize(int width, int height, Color fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<std::uint32_t> next(std::size_t(width) * std::size_t(height), toNative(fill));
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::memcpy(&next[std::size_t(y) * std::size_t(width)], &pixels_[std::size_t(y) * std::size_t(width_)],
                    std::size_t(w) * 4);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
    std::erase_if(texts_, [&](const PaintedText& t) { return !rect().contains(CentreOf(t.rect)); });
}

namespace {

std::uint32_t combine(std::uint32_t s, std::uint32_t d, Rop3 rop) {
    switch (rop) {
        case Rop3::SrcCopy:
            return s;
        case Rop3::SrcInvert:
            return s ^ d;
        case Rop3::SrcAnd:
            return s & d;
        case Rop3::SrcPaint:
            return s | d;
        case Rop3::NotSrcCopy:
            return ~s;
        case Rop3::DstInvert:
            return ~d;
    }
    return s;
}

}  // namespace

void Bitmap::blit(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop3 rop) {
    // Clip against the source, then the destination, moving both origins.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, src.width_ - sx, width_ - dx});
    h = std::min({h, src.height_ - sy, height_ - dy});
    if (w <= 0 || h <= 0)
        return;
    copyTexts(src, {sx, sy, sx + w, sy + h}, {dx, dy}, rop);
    // Rows go in the order that keeps an overlapping copy inside one bitmap
    // correct; a plain copy moves each row at once (memmove handles a row
    // that overlaps itself), other operations read the row through a buffer.
    const bool upward = (&src == this) && dy > sy;
    std::vector<std::uint32_t> row(rop == Rop3::SrcCopy ? 0 : std::size_t(w), 0);
    for (int i = 0; i < h; ++i) {
        const int r = upward ? h - 1 - i : i;
        const std::uint32_t* s = &src.pixels_[std::size_t(sy + r) * std::size_t(src.width_) + std::size_t(sx)];
        std::uint32_t* d = &pixels_[std::size_t(dy + r) * std::size_t(width_) + std::size_t(dx)];
        if (rop == Rop3::SrcCopy) {
            std::memmove(d, s, std::size_t(w) * 4);
        } else {
            std::memcpy(row.data(), s, std::size_t(w) * 4);
            for (int x = 0; x < w; ++x)
                d[x] = combine(row[std::size_t(x)], d[x], rop) | 0xFF000000u;
        }
    }
}

void Bitmap::copyTexts(const Bitmap& src, const Rect& from, Point to, Rop3 rop) {
    if (!textLayerEnabled())
        return;
    // Only a plain copy replaces what was there; the other operations mix
    // the pixels, and an inverted text is no new text.
    if (rop != Rop3::SrcCopy)
        return;
    const Rect into = from.offset(to.x - from.left, to.y - from.top);
    std::vector<PaintedText> moved;
    for (const PaintedText& t : src.texts_)
        if (from.contains(CentreOf(t.rect)))
            moved.push_back({t.rect.offset(to.x - from.left, to.y - from.top), t.text});
    eraseTexts(into);
    for (PaintedText& t : moved)
        texts_.push_back(std::move(t));
}

}  // namespace gfx
