#include "platform/gfx/ImageCanvas.h"

#include "platform/gfx/LineRaster.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gfx {

namespace {

QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QPainter::CompositionMode modeOf(Rop2 r) {
    switch (r) {
        case Rop2::Copy:
            return QPainter::CompositionMode_SourceOver;
        case Rop2::Xor:
            return QPainter::RasterOp_SourceXorDestination;
        case Rop2::NotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        case Rop2::And:
            return QPainter::RasterOp_SourceAndDestination;
        case Rop2::Not:
            return QPainter::RasterOp_NotDestination;
    }
    return QPainter::CompositionMode_SourceOver;
}

QPainter::CompositionMode modeOf(Rop3 r) {
    switch (r) {
        case Rop3::SrcCopy:
            return QPainter::CompositionMode_Source;
        case Rop3::SrcInvert:
            return QPainter::RasterOp_SourceXorDestination;
        case Rop3::SrcAnd:
            return QPainter::RasterOp_SourceAndDestination;
        case Rop3::SrcPaint:
            return QPainter::RasterOp_SourceOrDestination;
        case Rop3::NotSrcCopy:
            return QPainter::RasterOp_NotSource;
        case Rop3::DstInvert:
            return QPainter::RasterOp_NotDestination;
    }
    return QPainter::CompositionMode_Source;
}

QPen toQPen(const Pen& p) {
    if (p.style == PenStyle::Null)
        return QPen(Qt::NoPen);
    QPen q(toQColor(p.color));
    if (p.width > 1) {
        // Wide pens draw solid with round ends and joins.
        q.setWidth(p.width);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
        return q;
    }
    // Cosmetic one-pixel pen; a flat cap leaves out a line's last pixel.
    q.setWidth(0);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    switch (p.style) {
        case PenStyle::Dash:
            q.setDashPattern({18, 6});
            break;
        case PenStyle::Dot:
            q.setDashPattern({3, 3});
            break;
        case PenStyle::DashDot:
            q.setDashPattern({9, 6, 3, 6});
            break;
        case PenStyle::DashDotDot:
            q.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        case PenStyle::Alternate:
            q.setDashPattern({1, 1});
            break;
        default:
            break;
    }
    return q;
}

QBrush toQBrush(const Brush& b) {
    switch (b.style) {
        case BrushStyle::Null:
            return QBrush(Qt::NoBrush);
        case BrushStyle::Solid:
            return QBrush(toQColor(b.color));
        case BrushStyle::Hatched: {
            Qt::BrushStyle s = Qt::HorPattern;
            switch (b.hatch) {
                case Hatch::Horizontal:
                    s = Qt::HorPattern;
                    break;
                case Hatch::Vertical:
                    s = Qt::VerPattern;
                    break;
                case Hatch::FDiagonal:
                    s = Qt::FDiagPattern;
                    break;
                case Hatch::BDiagonal:
                    s = Qt::BDiagPattern;
                    break;
                case Hatch::Cross:
                    s = Qt::CrossPattern;
                    break;
                case Hatch::DiagCross:
                    s = Qt::DiagCrossPattern;
                    break;
            }
            return QBrush(toQColor(b.color), s);
        }
    }
    return QBrush(Qt::NoBrush);
}

std::string fontKey(const Font& f) {
    std::string k = f.face;
    k += '|';
    for (int v : {f.height, f.width, f.weight, int(f.italic), int(f.underline), int(f.strikeOut), int(f.charset)}) {
        k += std::to_string(v);
        k += ',';
    }
    return k;
}

// The pixels one text left, drawn in `ink` over a background all `paper`
// (native pixels), copied back when it comes again so: only the pieces of
// its reach's rows where they differ from the paper (the rest of the reach
// is the paper, before and after). Each piece is a word of where it lies in
// the reach (row, column and length: piecePlace), then its pixels.
struct KeptText {
    std::uint32_t ink = 0;
    std::uint32_t paper = 0;
    std::vector<std::uint32_t> pieces;
};

// The largest reach looked for (findReach); a piece longer than the length
// bits hold is kept as several.
constexpr int kMaxReachWidth = 4096, kMaxReachHeight = 1024;
constexpr unsigned kPieceColumnBits = 12, kPieceLengthBits = 10;
static_assert(kMaxReachWidth <= (1 << kPieceColumnBits) &&
              kMaxReachHeight <= (1 << (32 - kPieceColumnBits - kPieceLengthBits)));
constexpr std::uint32_t kPieceMaxLength = (1u << kPieceLengthBits) - 1;

constexpr std::uint32_t piecePlace(std::uint32_t row, std::uint32_t column, std::uint32_t length) {
    return (row << (kPieceColumnBits + kPieceLengthBits)) | (column << kPieceLengthBits) | length;
}

// What is known of a text in one font: grids measure each cell's text to
// align it before drawing it, and draw the same captions, codes and prices
// on every repaint; shaping costs more than drawing the glyphs, and drawing
// them more than copying what they left.
struct TextEntry {
    int advance = 0;
    // The runs land on the very pixels the plain text call gives, except
    // for underlines and strike-outs, which the caller draws through that call.
    bool shaped = false;
    QList<QGlyphRun> runs;
    qreal ascent = 0;
    // Every pixel the runs can touch, relative to the text's cell corner
    // (empty when they touch none); Unbounded when that was not found.
    enum class Reach : std::uint8_t { Unknown, Bounded, Unbounded };
    Reach reach = Reach::Unknown;
    Rect box;
    // Kept from the second time on: a text drawn once (a new price) is not
    // worth finding the reach of.
    bool drawn = false;
    std::vector<KeptText> kept;  // the latest few colour pairs
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct FontEntry {
    explicit FontEntry(const QFont& f)
        : font(f),
          metrics(font),
          height(metrics.height()),
          ascent(metrics.ascent()),
          descent(metrics.descent()),
          aveCharWidth(metrics.averageCharWidth()) {}
    QFont font;
    QFontMetrics metrics;
    // The metrics every text call reads, taken once.
    int height, ascent, descent, aveCharWidth;
    std::unordered_map<std::string, TextEntry, TextHash, std::equal_to<>> texts;
};

// Fonts are built once per description and thread (canvases over images may
// paint on worker threads too); their entries live as long as the thread.
std::unordered_map<std::string, FontEntry>& fontCache() {
    thread_local std::unordered_map<std::string, FontEntry> cache;
    return cache;
}

FontEntry& cachedFont(const Font& f) {
    auto& cache = fontCache();
    const std::string key = fontKey(f);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    QFont q(QString::fromStdString(resolvedFamily(f)));
    q.setStyleStrategy(QFont::PreferDefault);
    const int h = f.height;
    if (h < 0) {
        q.setPixelSize(-h);
    } else if (h > 0) {
        // A positive height is the cell height (ascent + descent).
        q.setPixelSize(h);
        const int cell = QFontMetrics(q).height();
        if (cell > 0 && cell != h)
            q.setPixelSize(std::max(1, int(std::lround(double(h) * h / cell))));
    } else {
        q.setPixelSize(12);
    }
    const int w = f.weight == 0 ? 400 : std::clamp(f.weight, 100, 900);
    q.setWeight(static_cast<QFont::Weight>(w));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    if (f.width > 0) {
        const int ave = QFontMetrics(q).averageCharWidth();
        if (ave > 0)
            q.setStretch(std::clamp(int(std::lround(100.0 * f.width / ave)), 1, 4000));
    }
    return cache.emplace(key, q).first->second;
}

// What the text caches of a thread hold, bounded: past either limit they
// start again.
struct TextBudget {
    std::size_t texts = 0;
    std::size_t keptWords = 0;   // what KeptText::pieces hold
    std::size_t generation = 0;  // counts the times the texts were let go
    bool keep = true;            // whether drawn texts are kept (keepDrawnTexts)
};

TextBudget& textBudget() {
    thread_local TextBudget budget;
    return budget;
}

constexpr std::size_t kMaxTexts = 16384;
constexpr std::size_t kMaxKeptWords = std::size_t(1) << 21;  // 8 MiB
constexpr std::size_t kKeptPerText = 4;

void dropKeptTexts() {
    for (auto& [key, font] : fontCache())
        for (auto& [text, entry] : font.texts)
            entry.kept.clear();
    textBudget().keptWords = 0;
}

TextEntry& cachedText(FontEntry& font, std::string_view utf8) {
    if (auto it = font.texts.find(utf8); it != font.texts.end())
        return it->second;
    TextBudget& budget = textBudget();
    if (budget.texts >= kMaxTexts) {
        for (auto& [key, f] : fontCache())
            f.texts.clear();
        budget.texts = 0;
        budget.keptWords = 0;
        ++budget.generation;
    }
    TextEntry entry;
    entry.advance = font.metrics.horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    ++budget.texts;
    return font.texts.emplace(std::string(utf8), std::move(entry)).first->second;
}

void shapeText(const FontEntry& font, TextEntry& entry, std::string_view utf8) {
    QTextLayout layout(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), font.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    entry.runs = layout.glyphRuns();
    entry.ascent = line.ascent();
    entry.shaped = true;
}

// A painter on an image of its own, where texts are drawn to find their
// reach; one kept per thread, as starting a painter costs more than drawing.
struct Scratch {
    QImage image;
    QPainter painter;
};

// The thread's scratch grows no larger: a text that needs more is drawn on
// a scratch of its own.
constexpr int kMaxKeptScratchPixels = 256 * 256;

Scratch& threadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// The runs' reach: drawn white on black as the canvas draws them (whole
// pixels away from where a cell puts them, so each glyph keeps its
// sub-pixel place), every pixel any coverage reached, and one more each way.
void findReach(const FontEntry& font, TextEntry& entry) {
    entry.reach = TextEntry::Reach::Unbounded;
    const int pad = font.height / 2 + 4;
    const int w = entry.advance + 2 * pad, h = font.height + 2 * pad;
    if (entry.advance < 0 || w > kMaxReachWidth || h > kMaxReachHeight)
        return;
    std::optional<Scratch> once;
    Scratch& scratch = w * h <= kMaxKeptScratchPixels ? threadScratch() : once.emplace();
    if (scratch.image.width() < w || scratch.image.height() < h) {
        if (scratch.painter.isActive())
            scratch.painter.end();
        int grownW = std::max(w, scratch.image.width()), grownH = std::max(h, scratch.image.height());
        if (grownW * grownH > kMaxKeptScratchPixels) {
            grownW = w;
            grownH = h;
        }
        scratch.image = QImage(grownW, grownH, QImage::Format_RGB32);
    }
    QPainter& p = scratch.painter;
    if (!p.isActive()) {
        p.begin(&scratch.image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(QColor(Qt::white));
    }
    const QRgb black = qRgb(0, 0, 0);
    p.fillRect(QRect(0, 0, w, h), QColor(black));
    const QPointF origin(pad, pad + font.ascent - entry.ascent);
    for (const QGlyphRun& run : entry.runs)
        p.drawGlyphRun(origin, run);
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.image.constScanLine(y));
        QRgb any = 0;
        for (int x = 0; x < w; ++x)
            any |= row[x] ^ black;
        if (!any)
            continue;
        int from = 0, to = w - 1;
        while (row[from] == black)
            ++from;
        while (row[to] == black)
            --to;
        left = std::min(left, from);
        right = std::max(right, to);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) {
        entry.box = {};
    } else {
        if (left == 0 || top == 0 || right == w - 1 || bottom == h - 1)
            return;  // it may reach further than the scratch shows
        entry.box = {left - 1 - pad, top - 1 - pad, right + 2 - pad, bottom + 2 - pad};
    }
    entry.reach = TextEntry::Reach::Bounded;
}

// Whether the text's reach, drawn at `at`, lies wholly inside the target
// and the clip over pixels all of one colour (then `device` is the reach in
// device pixels and `paper` that colour): nothing of it is clipped, so the
// pixels the glyphs leave there depend only on the paper's.
bool plainUnder(const Bitmap& target, const CanvasState& state, const FontEntry& font, TextEntry& text, Point at,
                Rect& device, std::uint32_t& paper) {
    if (text.reach == TextEntry::Reach::Unknown)
        findReach(font, text);
    if (text.reach != TextEntry::Reach::Bounded)
        return false;
    device = text.box.offset(at.x + state.viewportOrg.x, at.y + state.viewportOrg.y);
    const Rect all = target.rect();
    if (device.left < all.left || device.top < all.top || device.right > all.right || device.bottom > all.bottom)
        return false;
    if (state.hasClip) {
        // The clip's pieces do not overlap: they cover the reach whole when
        // their parts in it add up to it.
        std::int64_t covered = 0;
        for (const Rect& piece : state.clip.rects()) {
            Rect k;
            if (intersectRect(k, device, piece))
                covered += std::int64_t(k.width()) * k.height();
        }
        if (covered != std::int64_t(device.width()) * device.height())
            return false;
    }
    if (device.isEmpty())
        return true;
    const std::uint32_t* bits = target.bits();
    const std::ptrdiff_t stride = target.width();
    paper = bits[device.top * stride + device.left];
    for (int row = device.top; row < device.bottom; ++row) {
        const std::uint32_t* at = bits + row * stride;
        std::uint32_t differ = 0;
        for (int col = device.left; col < device.right; ++col)
            differ |= at[col] ^ paper;
        if (differ)
            return false;
    }
    return true;
}

// The pixels the text left before in these colours, copied back; false
// when none are kept.
bool drawKept(Bitmap& target, const TextEntry& text, const Rect& device, std::uint32_t ink, std::uint32_t paper) {
    if (device.isEmpty())
        return true;  // glyphs that touch no pixel
    const auto it = std::find_if(text.kept.begin(), text.kept.end(),
                                 [&](const KeptText& k) { return k.ink == ink && k.paper == paper; });
    if (it == text.kept.end())
        return false;
    std::uint32_t* bits = target.bits();
    const std::ptrdiff_t stride = target.width();
    const std::uint32_t* from = it->pieces.data();
    const std::uint32_t* const end = from + it->pieces.size();
    while (from < end) {
        const std::uint32_t place = *from++;
        const std::uint32_t row = place >> (kPieceColumnBits + kPieceLengthBits);
        const std::uint32_t column = (place >> kPieceLengthBits) & ((1u << kPieceColumnBits) - 1);
        const std::uint32_t length = place & kPieceMaxLength;
        std::memcpy(bits + (device.top + std::ptrdiff_t(row)) * stride + device.left + column, from,
                    length * sizeof(std::uint32_t));
        from += length;
    }
    return true;
}

// Calls `piece(row, column, length, pixels)` for the piece of each of the
// reach's rows from its first pixel that differs from the paper to its last
// (split where the length bits fall short): one copy a row, as wide rows
// copy faster than many short pieces.
template <class Piece>
void forEachPiece(const Bitmap& target, const Rect& device, std::uint32_t paper, Piece piece) {
    const std::uint32_t* bits = target.bits();
    const std::ptrdiff_t stride = target.width();
    const int w = device.width();
    for (int row = 0; row < device.height(); ++row) {
        const std::uint32_t* line = bits + (device.top + row) * stride + device.left;
        int first = 0, end = w;
        while (first < w && line[first] == paper)
            ++first;
        while (end > first && line[end - 1] == paper)
            --end;
        for (int col = first; col < end; col += int(kPieceMaxLength))
            piece(row, col, std::min(end - col, int(kPieceMaxLength)), line + col);
    }
}

// What the text just left over its plain background, kept for next time.
void keepDrawn(const Bitmap& target, TextEntry& text, const Rect& device, std::uint32_t ink, std::uint32_t paper) {
    if (device.isEmpty())
        return;
    // Measured first, so that each text holds just what it needs.
    std::size_t n = 0;
    forEachPiece(target, device, paper, [&](int, int, int length, const std::uint32_t*) { n += 1 + length; });
    TextBudget& budget = textBudget();
    if (budget.keptWords + n > kMaxKeptWords)
        dropKeptTexts();
    if (text.kept.size() >= kKeptPerText) {
        budget.keptWords -= text.kept.front().pieces.size();
        text.kept.erase(text.kept.begin());
    }
    KeptText kept{ink, paper, {}};
    kept.pieces.reserve(n);
    forEachPiece(target, device, paper, [&](int row, int col, int length, const std::uint32_t* from) {
        kept.pieces.push_back(piecePlace(std::uint32_t(row), std::uint32_t(col), std::uint32_t(length)));
        kept.pieces.insert(kept.pieces.end(), from, from + length);
    });
    budget.keptWords += n;
    text.kept.push_back(std::move(kept));
}

}  // namespace

std::string resolvedFamily(const Font& f) {
    static std::unordered_map<std::string, std::string> cache;
    const std::string key = f.face + '|' + std::to_string(f.charset);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::string family = f.face;
    if (!QFontDatabase::hasFamily(QString::fromStdString(f.face))) {
        std::string sub = substituteFace(f.face, f.charset);
        if (!sub.empty())
            family = std::move(sub);
    }
    return cache.emplace(key, family).first->second;
}

bool faceAvailable(const std::string& face) {
    return QFontDatabase::hasFamily(QString::fromStdString(face)) || !substituteFace(face, DEFAULT_CHARSET).empty();
}

struct ImageCanvas::Impl {
    QImage image;
    QPainter painter;
    // The font cache's entry for `fontOf` (the description last looked up),
    // and the one the painter holds.
    FontEntry* font = nullptr;
    Font fontOf;
    const FontEntry* painterFont = nullptr;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // What the painter was last given, so that unchanged state is not
    // pushed again (cells set the background colour and mode each time).
    bool modeKnown = false;
    bool antialias = false;
    Color bkColor = 0;
    Qt::BGMode bkMode = Qt::TransparentMode;
    bool penIsText = false;  // the pen is the text pen of `textPen`
    Color textPen = 0;
    // The text looked up last: a cell's text is measured, aligned and drawn
    // in turn.
    const FontEntry* lastFont = nullptr;
    TextEntry* lastText = nullptr;
    std::string lastKey;
    std::size_t lastGeneration = 0;

    TextEntry& textFor(FontEntry& f, std::string_view utf8) {
        const std::size_t generation = textBudget().generation;
        if (lastText && lastFont == &f && lastGeneration == generation && lastKey == utf8)
            return *lastText;
        lastText = &cachedText(f, utf8);
        lastFont = &f;
        lastKey.assign(utf8);
        lastGeneration = textBudget().generation;
        return *lastText;
    }

    // The cache's entry for `f`, looked up again only when the description
    // changed (cells set their font and restore the previous one).
    FontEntry& fontFor(const Font& f) {
        if (!font || !(f == fontOf)) {
            font = &cachedFont(f);
            fontOf = f;
        }
        return *font;
    }

    void setBackgroundMode(Qt::BGMode m) {
        if (m != bkMode) {
            painter.setBackgroundMode(m);
            bkMode = m;
        }
    }

    void setMode(QPainter::CompositionMode m) {
        if (m != mode) {
            painter.setCompositionMode(m);
            mode = m;
        }
    }
};

ImageCanvas::ImageCanvas(Bitmap& target) : target_(target), d_(std::make_unique<Impl>()) {
    if (!target_.isNull()) {
        d_->image = QImage(reinterpret_cast<uchar*>(target_.bits()), target_.width(), target_.height(),
                           target_.bytesPerLine(), QImage::Format_RGB32);
        d_->painter.begin(&d_->image);
    }
    dirty_ = DirtyAll;
}

ImageCanvas::~ImageCanvas() {
    if (d_->painter.isActive())
        d_->painter.end();
}

void ImageCanvas::sync(bool shapes) {
    thread_.check();
    QPainter& p = d_->painter;
    if (dirty_ & (DirtyClip | DirtyTransform)) {
        // The clip is kept in device coordinates, so it is set before the
        // viewport translation.
        p.resetTransform();
        if (state_.hasClip) {
            QRegion region;
            for (const Rect& r : state_.clip.rects())
                region += toQRect(r);
            p.setClipRegion(region);
        } else {
            p.setClipping(false);
        }
        p.setTransform(QTransform::fromTranslate(state_.viewportOrg.x, state_.viewportOrg.y));
    }
    if (dirty_ & DirtyMode) {
        if (!d_->modeKnown) {
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setRenderHint(QPainter::Antialiasing, state_.antialias);
            p.setBackground(QBrush(toQColor(state_.bkColor)));
            d_->antialias = state_.antialias;
            d_->bkColor = state_.bkColor;
            d_->bkMode = p.backgroundMode();
            d_->modeKnown = true;
        }
        if (state_.antialias != d_->antialias) {
            p.setRenderHint(QPainter::Antialiasing, state_.antialias);
            d_->antialias = state_.antialias;
        }
        if (state_.bkColor != d_->bkColor) {
            p.setBackground(QBrush(toQColor(state_.bkColor)));
            d_->bkColor = state_.bkColor;
        }
        d_->setBackgroundMode(state_.bkMode == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    }
    if (dirty_ & DirtyFont) {
        const FontEntry& f = d_->fontFor(state_.font);
        if (&f != d_->painterFont) {
            d_->painterFont = &f;
            p.setFont(f.font);
        }
    }
    dirty_ &= ~unsigned(DirtyClip | DirtyTransform | DirtyMode | DirtyFont);
    if (shapes) {
        p.setPen(toQPen(state_.pen));
        d_->penIsText = false;
        p.setBrush(toQBrush(state_.brush));
        d_->setMode(modeOf(state_.rop));
        dirty_ |= DirtyPen | DirtyBrush;  // text and fills change them
    }
}

namespace {

// One colour over [from, to) of a row. A run wider than a pane's bar (a
// background, a grid row, a wide fill) is one string store, several times
// faster than vector stores over a window's width; narrow runs (bodies,
// volume bars) keep plain stores, which start sooner.
inline void fillInkRun(std::uint32_t* from, std::uint32_t* to, std::uint32_t ink) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    constexpr std::ptrdiff_t kStringStoreFrom = 128;
    if (to - from >= kStringStoreFrom) {
        std::size_t n = static_cast<std::size_t>(to - from);
        asm volatile("rep stosl" : "+D"(from), "+c"(n) : "a"(ink) : "memory");
        return;
    }
#endif
    std::fill(from, to, ink);
}

// Rows lo..hi-1 of `width` neighbouring columns from `row` on: a pixel
// takes `ink` where its row lies in its column's [top, bottom) and keeps
// what it shows elsewhere. A row at a time, so the stores are contiguous and
// the compiler makes them vector ones.
inline void blendColumnRowsOf(std::uint32_t* __restrict row, std::ptrdiff_t stride, const int* __restrict top,
                              const int* __restrict bottom, int width, int lo, int hi, std::uint32_t ink) {
    for (int y = lo; y < hi; ++y, row += stride)
        for (int dx = 0; dx < width; ++dx)
            row[dx] = (top[dx] <= y) & (y < bottom[dx]) ? ink : row[dx];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop with 256-bit vectors; only called where the processor has them.
[[gnu::target("avx2")]] void blendColumnRowsAvx2(std::uint32_t* row, std::ptrdiff_t stride, const int* top,
                                                 const int* bottom, int width, int lo, int hi, std::uint32_t ink) {
    blendColumnRowsOf(row, stride, top, bottom, width, lo, hi, ink);
}
#endif

void blendColumnRows(std::uint32_t* row, std::ptrdiff_t stride, const int* top, const int* bottom, int width, int lo,
                     int hi, std::uint32_t ink) {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        blendColumnRowsAvx2(row, stride, top, bottom, width, lo, hi, ink);
        return;
    }
#endif
    blendColumnRowsOf(row, stride, top, bottom, width, lo, hi, ink);
}

// `n` rows from `row` on, each the W pixels of `pattern`: a fixed count of
// stores a row (the rows of a narrow body).
template <int W>
void copyRows(std::uint32_t* row, std::ptrdiff_t stride, int n, const std::uint32_t* pattern) {
    for (int y = 0; y < n; ++y, row += stride)
        std::memcpy(row, pattern, W * sizeof(std::uint32_t));
}
constexpr void (*kCopyRows[])(std::uint32_t*, std::ptrdiff_t, int, const std::uint32_t*) = {
    nullptr,     copyRows<1>, copyRows<2>, copyRows<3>, copyRows<4>, copyRows<5>,
    copyRows<6>, copyRows<7>, copyRows<8>, copyRows<9>, copyRows<10>};

// A rectangle (device pixels, wider and taller than two) outlined in `pen`
// and filled with `inside`, row by row in one pass: the outline is the
// pixels the closed one-pixel outline covers, the rest those of the fill
// inside it.
void writeFramedBody(std::uint32_t* bits, std::ptrdiff_t stride, const Rect& r, std::span<const Rect> clips,
                     std::uint32_t pen, std::uint32_t inside) {
    for (const Rect& c : clips) {
        Rect k;
        if (!intersectRect(k, r, c))
            continue;
        int top = k.top, bottom = k.bottom;
        if (top == r.top) {
            std::uint32_t* row = bits + top * stride;
            fillInkRun(row + k.left, row + k.right, pen);
            ++top;
        }
        if (bottom == r.bottom && bottom - 1 >= top) {
            std::uint32_t* row = bits + (bottom - 1) * stride;
            fillInkRun(row + k.left, row + k.right, pen);
            --bottom;
        }
        // The rows between: what lies on each is the same, so the edges and
        // the run are settled once (a narrow body, a volume bar, is mostly
        // such rows).
        const bool left = k.left == r.left, right = k.right == r.right;
        const int from = k.left + (left ? 1 : 0), to = k.right - (right ? 1 : 0);
        std::uint32_t* row = bits + top * stride;
        if (to - from <= 8) {
            // Each row whole from a pattern of its pixels.
            std::uint32_t pattern[10];
            const int width = k.right - k.left;
            for (int x = 0; x < width; ++x)
                pattern[x] = inside;
            if (left)
                pattern[0] = pen;
            if (right)
                pattern[width - 1] = pen;
            kCopyRows[width](row + k.left, stride, bottom - top, pattern);
            continue;
        }
        for (int y = top; y < bottom; ++y, row += stride) {
            if (left)
                row[k.left] = pen;
            fillInkRun(row + from, row + to, inside);
            if (right)
                row[k.right - 1] = pen;
        }
    }
}

QPolygon toQPolygon(std::span<const Point> pts) {
    QPolygon poly(int(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i)
        poly.setPoint(int(i), pts[i].x, pts[i].y);
    return poly;
}

bool countsFit(std::span<const Point> pts, std::span<const int> counts) {
    std::size_t total = 0;
    for (int c : counts) {
        if (c < 0)
            return false;
        total += std::size_t(c);
    }
    return total <= pts.size();
}

}  // namespace

namespace {

// The points within r of the segment a-b: two end discs and the band
// between them. What depends only on the segment is worked out once, so a
// row costs a few multiplications; the arithmetic is the same as a row-by-row
// derivation, so the pixels are too.
class Capsule {
public:
    Capsule(QPointF a, QPointF b, double r) : a_(a), b_(b), r_(r) {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double len = std::hypot(dx, dy);
        band_ = len > 0;
        if (band_) {
            const double nx = -dy / len * r, ny = dx / len * r;
            q_[0] = {a.x() + nx, a.y() + ny};
            q_[1] = {b.x() + nx, b.y() + ny};
            q_[2] = {b.x() - nx, b.y() - ny};
            q_[3] = {a.x() - nx, a.y() - ny};
        }
    }

    // The x extent, in pixel-centre coordinates, on the row whose centre is
    // cy: the union of the row's cuts through the discs and the band.
    bool row(double cy, double& lo, double& hi) const {
        lo = std::numeric_limits<double>::infinity();
        hi = -lo;
        disc(a_, cy, lo, hi);
        disc(b_, cy, lo, hi);
        if (band_) {
            for (int i = 0; i < 4; ++i) {
                const QPointF e0 = q_[i], e1 = q_[(i + 1) % 4];
                if (e0.y() == e1.y() || cy < std::min(e0.y(), e1.y()) || cy > std::max(e0.y(), e1.y()))
                    continue;
                const double x = e0.x() + (cy - e0.y()) * (e1.x() - e0.x()) / (e1.y() - e0.y());
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        return lo <= hi;
    }

private:
    void disc(QPointF c, double cy, double& lo, double& hi) const {
        const double dy = cy - c.y();
        const double h2 = r_ * r_ - dy * dy;
        if (h2 < 0)
            return;
        const double h = std::sqrt(h2);
        lo = std::min(lo, c.x() - h);
        hi = std::max(hi, c.x() + h);
    }

    QPointF a_, b_;
    double r_;
    bool band_ = false;
    QPointF q_[4];
};

}  // namespace

bool ImageCanvas::wideLine(std::span<const Point> pts) {
    // Solid even widths in copy mode only: there no pixel centre lies on the
    // pen's edge, so the pixels are exactly those whose centre is within half
    // the width of the line, as the round-capped stroke covers them. Other
    // pens keep the general stroker.
    const Pen& pen = state_.pen;
    if (pen.width % 2 != 0 || state_.rop != Rop2::Copy || state_.antialias || target_.isNull())
        return false;
    const double r = pen.width / 2.0;
    const int ox = state_.viewportOrg.x, oy = state_.viewportOrg.y;
    std::vector<Rect> clips;
    const Rect all = target_.rect();
    Rect bounds;  // of the clip rectangles, to pass over what none can show
    if (state_.hasClip) {
        for (const Rect& c : state_.clip.rects()) {
            Rect k;
            if (intersectRect(k, c, all)) {
                clips.push_back(k);
                unionRect(bounds, bounds, k);
            }
        }
    } else {
        clips.push_back(all);
        bounds = all;
    }
    if (clips.empty())
        return true;
    const std::uint32_t ink = Bitmap::toNative(pen.color);
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // Device coordinates; pixel (x, y) has its centre at (x + 0.5, y + 0.5).
        // A segment of no length draws nothing, as with the stroker; its
        // neighbours' round ends cover the joint.
        if (pts[i] == pts[i + 1])
            continue;
        const QPointF a(pts[i].x + ox, pts[i].y + oy), b(pts[i + 1].x + ox, pts[i + 1].y + oy);
        // Every pixel the segment touches lies within r (plus the half pixel
        // to its centre) of the segment's box; one more pixel keeps it safe.
        if (std::max(a.x(), b.x()) + r + 1 < bounds.left || std::min(a.x(), b.x()) - r - 1 >= bounds.right)
            continue;
        const int y0 = std::max(int(std::floor(std::min(a.y(), b.y()) - r)), bounds.top);
        const int y1 = std::min(int(std::ceil(std::max(a.y(), b.y()) + r)), bounds.bottom - 1);
        if (y0 > y1)
            continue;
        const Capsule capsule(a, b, r);
        for (int y = y0; y <= y1; ++y) {
            double lo, hi;
            if (!capsule.row(y + 0.5, lo, hi))
                continue;
            const int x0 = int(std::ceil(lo - 0.5)), x1 = int(std::floor(hi - 0.5));
            for (const Rect& c : clips) {
                if (y < c.top || y >= c.bottom)
                    continue;
                const int from = std::max(x0, c.left), to = std::min(x1, c.right - 1);
                if (from > to)
                    continue;
                std::uint32_t* row = bits + y * stride;
                fillInkRun(row + from, row + to + 1, ink);
            }
        }
    }
    return true;
}

std::span<const Rect> ImageCanvas::deviceClips(Rect& AOne, std::vector<Rect>& ABuffer) const {
    const Rect all = target_.rect();
    if (!state_.hasClip) {
        AOne = all;
        return {&AOne, 1};
    }
    const std::vector<Rect>& rects = state_.clip.rects();
    if (rects.size() == 1) {
        // The common case (a pane's plot) needs no buffer.
        if (!intersectRect(AOne, rects.front(), all))
            return {};
        return {&AOne, 1};
    }
    for (const Rect& c : rects) {
        Rect k;
        if (intersectRect(k, c, all))
            ABuffer.push_back(k);
    }
    return ABuffer;
}

bool ImageCanvas::solidLines(std::span<const Point> all, std::span<const int> counts) {
    // Solid one-pixel pens need no stroker: a row or column covers the
    // pixels from its start up to, not including, its end, as fillRect
    // would paint them, and a slanted segment the pixels of the line
    // raster; charts draw thousands of such lines a frame.
    const Pen& pen = state_.pen;
    if (pen.style != PenStyle::Solid || pen.width > 1 || state_.rop != Rop2::Copy || state_.antialias ||
        target_.isNull())
        return false;
    thread_.check();
    const int ox = state_.viewportOrg.x, oy = state_.viewportOrg.y;
    Rect one;
    std::vector<Rect> many;
    const std::span<const Rect> clips = deviceClips(one, many);
    const std::uint32_t ink = Bitmap::toNative(pen.color);
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    std::vector<ColumnRun> upright;
    // One polyline, or each piece of a set in turn (one ink, so uprights of
    // all pieces still go together).
    const std::size_t pieces = counts.empty() ? 1 : counts.size();
    std::size_t from = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        const std::span<const Point> pts = counts.empty() ? all : all.subspan(from, std::size_t(counts[piece]));
        from += pts.size();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point a = pts[i], b = pts[i + 1];
            if (a == b)
                continue;  // no length, no pixel
            if (a.x != b.x && a.y != b.y) {
                // Inside one piece of the clip (a chart's line in its plot, as
                // a rule), no pixel needs testing.
                const Rect box{std::min(a.x, b.x) + ox, std::min(a.y, b.y) + oy, std::max(a.x, b.x) + ox + 1,
                               std::max(a.y, b.y) + oy + 1};
                const auto within = std::find_if(clips.begin(), clips.end(), [&](const Rect& c) {
                    return box.left >= c.left && box.top >= c.top && box.right <= c.right && box.bottom <= c.bottom;
                });
                if (within != clips.end()) {
                    forEachLinePixel(a, b, [&](int x, int y) { bits[(y + oy) * stride + x + ox] = ink; });
                    continue;
                }
                forEachLinePixel(a, b, [&](int x, int y) {
                    x += ox;
                    y += oy;
                    for (const Rect& c : clips)
                        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) {
                            bits[y * stride + x] = ink;
                            return;
                        }
                });
                continue;
            }
            if (a.x == b.x) {
                // Upright ones wait to be written together: one ink, so their
                // order does not matter.
                const ColumnRun run = a.y < b.y ? ColumnRun{a.x, a.y, b.y} : ColumnRun{a.x, b.y + 1, a.y + 1};
                if (all.size() == 2)
                    writeColumnRuns({&run, 1}, ink, clips);
                else
                    upright.push_back(run);
                continue;
            }
            const Rect r =
                (a.x < b.x ? Rect{a.x, a.y, b.x, a.y + 1} : Rect{b.x + 1, a.y, a.x + 1, a.y + 1}).offset(ox, oy);
            for (const Rect& c : clips) {
                Rect k;
                if (!intersectRect(k, r, c))
                    continue;
                for (int y = k.top; y < k.bottom; ++y) {
                    std::uint32_t* row = bits + y * stride;
                    fillInkRun(row + k.left, row + k.right, ink);
                }
            }
        }
    }
    writeColumnRuns(upright, ink, clips);
    return true;
}

bool ImageCanvas::solidFill(const Rect& logical, const Brush& brush, bool AWithRop) {
    if (brush.style != BrushStyle::Solid || (AWithRop && state_.rop != Rop2::Copy) || state_.antialias ||
        target_.isNull())
        return false;
    thread_.check();
    Rect one;
    std::vector<Rect> many;
    const Rect r = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    const std::uint32_t ink = Bitmap::toNative(brush.color);
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    for (const Rect& c : deviceClips(one, many)) {
        Rect k;
        if (!intersectRect(k, r, c))
            continue;
        for (int y = k.top; y < k.bottom; ++y) {
            std::uint32_t* row = bits + y * stride;
            fillInkRun(row + k.left, row + k.right, ink);
        }
    }
    return true;
}

void ImageCanvas::polyline(std::span<const Point> pts) {
    if (!d_->painter.isActive() || pts.size() < 2 || state_.pen.isNull())
        return;
    if (solidLines(pts))
        return;
    sync(true);
    QPainter& p = d_->painter;
    if (state_.pen.width > 1) {
        if (!wideLine(pts))
            p.drawPolyline(toQPolygon(pts));
        return;
    }
    // One-pixel lines are rasterised here, so that each segment leaves out
    // its end pixel whatever its direction (each vertex is drawn once) and
    // the dash pattern runs on across the segments.
    const QColor ink = toQColor(state_.pen.color);
    const std::span<const int> pattern = dashPattern(state_.pen.style);
    QPolygon on, off;
    if (pattern.empty()) {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point a = pts[i], b = pts[i + 1];
            if (a.y == b.y && a.x != b.x) {
                const int x0 = a.x < b.x ? a.x : b.x + 1;
                p.fillRect(QRect(x0, a.y, std::abs(b.x - a.x), 1), ink);
            } else if (a.x == b.x && a.y != b.y) {
                const int y0 = a.y < b.y ? a.y : b.y + 1;
                p.fillRect(QRect(a.x, y0, 1, std::abs(b.y - a.y)), ink);
            } else {
                forEachLinePixel(a, b, [&](int x, int y) { on << QPoint(x, y); });
            }
        }
    } else {
        std::size_t run = 0;
        int left = pattern[0];
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            forEachLinePixel(pts[i], pts[i + 1], [&](int x, int y) {
                ((run % 2 == 0) ? on : off) << QPoint(x, y);
                if (--left == 0) {
                    run = (run + 1) % pattern.size();
                    left = pattern[run];
                }
            });
    }
    QPen dotPen(ink);
    dotPen.setWidth(0);
    dotPen.setCapStyle(Qt::SquareCap);
    d_->penIsText = false;
    if (!on.isEmpty()) {
        p.setPen(dotPen);
        p.drawPoints(on);
    }
    if (!off.isEmpty() && state_.bkMode == BkMode::Opaque) {
        dotPen.setColor(toQColor(state_.bkColor));
        p.setPen(dotPen);
        p.drawPoints(off);
    }
}

void ImageCanvas::polyPolyline(std::span<const Point> pts, std::span<const int> counts) {
    if (!countsFit(pts, counts))
        return;
    // Solid one-pixel pieces (a dotted reference line's thousand dots) in
    // one pass, the clip worked out once.
    if (d_->painter.isActive() && !state_.pen.isNull() && !counts.empty() && solidLines(pts, counts))
        return;
    std::size_t at = 0;
    for (int c : counts) {
        polyline(pts.subspan(at, std::size_t(c)));
        at += std::size_t(c);
    }
}

void ImageCanvas::polygon(std::span<const Point> pts) {
    if (!d_->painter.isActive() || pts.size() < 2)
        return;
    sync(true);
    d_->painter.drawPolygon(toQPolygon(pts), state_.fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

void ImageCanvas::polyPolygon(std::span<const Point> pts, std::span<const int> counts) {
    if (!d_->painter.isActive() || !countsFit(pts, counts))
        return;
    sync(true);
    QPainterPath path;
    path.setFillRule(state_.fillMode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t at = 0;
    for (int c : counts) {
        if (c >= 2)
            path.addPolygon(QPolygonF(toQPolygon(pts.subspan(at, std::size_t(c)))));
        path.closeSubpath();
        at += std::size_t(c);
    }
    d_->painter.drawPath(path);
}

void ImageCanvas::rectangle(const Rect& r) {
    if (!d_->painter.isActive() || r.isEmpty())
        return;
    if (state_.pen.isNull()) {
        // GDI fills one pixel less each way without a pen.
        if (!state_.brush.isNull()) {
            sync(true);
            d_->painter.fillRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1), d_->painter.brush());
            eraseTextsUnder(r);
        }
        return;
    }
    if (state_.pen.width > 1) {
        sync(true);
        d_->painter.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
        return;
    }
    // A solid body in a solid outline (a candle, a volume bar) is written
    // row by row in one pass, instead of a fill and then two columns down
    // the same rows.
    if (r.width() > 2 && r.height() > 2 && state_.pen.style == PenStyle::Solid &&
        state_.brush.style == BrushStyle::Solid && state_.rop == Rop2::Copy && !state_.antialias && !target_.isNull()) {
        thread_.check();
        Rect one;
        std::vector<Rect> many;
        writeFramedBody(target_.bits(), target_.width(), r.offset(state_.viewportOrg.x, state_.viewportOrg.y),
                        deviceClips(one, many), Bitmap::toNative(state_.pen.color),
                        Bitmap::toNative(state_.brush.color));
        eraseTextsUnder(r);
        return;
    }
    // Interior, then the outline as one closed polyline: with XOR every
    // outline pixel is touched once.
    if (!state_.brush.isNull() && r.width() > 2 && r.height() > 2) {
        const Rect inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        if (!solidFill(inside, state_.brush, true)) {
            sync(true);
            d_->painter.fillRect(QRect(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2), d_->painter.brush());
        }
        eraseTextsUnder(r);
    }
    const Point outline[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    polyline(outline);
}

void ImageCanvas::rectangles(std::span<const PaintedRect> rects) {
    // Solid bodies in solid one-pixel outlines (a pane's bars), the kind
    // rectangle writes in one pass, go a band of rows at a time: a tall bar
    // walks a page of the bitmap a row, and a band's pages stay in the
    // address cache from one bar to the next. Each pixel lies in one band,
    // so it still gets the rectangles' inks in their order.
    // An empty one draws nothing either way.
    const auto framed = [](const PaintedRect& p) {
        return p.rect.isEmpty() || (p.rect.width() > 2 && p.rect.height() > 2 && p.pen.style == PenStyle::Solid &&
                                    p.pen.width <= 1 && p.brush.style == BrushStyle::Solid);
    };
    if (rects.size() < 2 || !d_->painter.isActive() || state_.rop != Rop2::Copy || state_.antialias ||
        target_.isNull() || !std::all_of(rects.begin(), rects.end(), framed)) {
        Canvas::rectangles(rects);
        return;
    }
    thread_.check();
    Rect one;
    std::vector<Rect> many;
    const std::span<const Rect> clips = deviceClips(one, many);
    const int ox = state_.viewportOrg.x, oy = state_.viewportOrg.y;
    // Each rectangle in device pixels and native inks, and the rows both
    // the rectangles and the clip reach.
    struct Body {
        Rect at;
        std::uint32_t pen, inside;
    };
    std::vector<Body> bodies;
    bodies.reserve(rects.size());
    std::int64_t lo = std::numeric_limits<std::int64_t>::max(), hi = std::numeric_limits<std::int64_t>::min();
    for (const PaintedRect& p : rects)
        if (!p.rect.isEmpty()) {
            bodies.push_back({p.rect.offset(ox, oy), Bitmap::toNative(p.pen.color), Bitmap::toNative(p.brush.color)});
            lo = std::min<std::int64_t>(lo, bodies.back().at.top);
            hi = std::max<std::int64_t>(hi, bodies.back().at.bottom);
        }
    std::int64_t clipTop = std::numeric_limits<std::int64_t>::max(),
                 clipBottom = std::numeric_limits<std::int64_t>::min();
    for (const Rect& c : clips) {
        clipTop = std::min<std::int64_t>(clipTop, c.top);
        clipBottom = std::max<std::int64_t>(clipBottom, c.bottom);
    }
    lo = std::max(lo, clipTop);
    hi = std::min(hi, clipBottom);
    constexpr int kBandRows = 64;
    std::vector<Rect> band(clips.size());
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    for (std::int64_t from = lo; from < hi; from += kBandRows) {
        const int top = int(from), bottom = int(std::min<std::int64_t>(from + kBandRows, hi));
        // The clip's pieces within the band's rows.
        std::size_t n = 0;
        for (const Rect& c : clips) {
            Rect k;
            if (intersectRect(k, c, Rect{c.left, top, c.right, bottom}))
                band[n++] = k;
        }
        for (const Body& b : bodies)
            if (n > 0 && b.at.top < bottom && b.at.bottom > top)
                writeFramedBody(bits, stride, b.at, std::span<const Rect>(band.data(), n), b.pen, b.inside);
    }
    for (const PaintedRect& p : rects)
        if (!p.rect.isEmpty())
            eraseTextsUnder(p.rect);
    setPen(rects.back().pen);
    setBrush(rects.back().brush);
}

void ImageCanvas::roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    if (!d_->painter.isActive() || r.isEmpty())
        return;
    sync(true);
    d_->painter.drawRoundedRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1), ellipseWidth / 2.0,
                                ellipseHeight / 2.0, Qt::AbsoluteSize);
}

void ImageCanvas::ellipse(const Rect& r) {
    if (!d_->painter.isActive() || r.isEmpty())
        return;
    sync(true);
    d_->painter.drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

void ImageCanvas::pie(const Rect& r, Point start, Point end) {
    if (!d_->painter.isActive() || r.isEmpty())
        return;
    sync(true);
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    auto angle = [&](Point p) { return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / std::numbers::pi; };
    const double a0 = angle(start);
    double span = angle(end) - a0;
    while (span <= 0)
        span += 360.0;
    d_->painter.drawPie(QRect(r.left, r.top, r.width() - 1, r.height() - 1), int(std::lround(a0 * 16)),
                        int(std::lround(span * 16)));
}

void ImageCanvas::fillRect(const Rect& r, const Brush& b) {
    if (!d_->painter.isActive() || r.isEmpty() || b.isNull())
        return;
    // Fills paint over whatever the mix mode: a solid one is written straight in.
    if (solidFill(r, b, false)) {
        eraseTextsUnder(r);
        return;
    }
    sync(false);
    d_->setMode(QPainter::CompositionMode_SourceOver);
    if (b.style == BrushStyle::Hatched && state_.bkMode == BkMode::Opaque)
        d_->painter.fillRect(toQRect(r), toQColor(state_.bkColor));
    d_->painter.fillRect(toQRect(r), toQBrush(b));
    eraseTextsUnder(r);
}

void ImageCanvas::drawFocusRect(const Rect& r) {
    if (!d_->painter.isActive() || r.isEmpty())
        return;
    sync(false);
    // Every other pixel of the frame, inverted.
    QPolygon dots;
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = r.left; x < r.right; ++x)
        dot(x, r.top);
    if (r.bottom - 1 > r.top)
        for (int x = r.left; x < r.right; ++x)
            dot(x, r.bottom - 1);
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    QPen pen(Qt::white);
    pen.setWidth(0);
    d_->painter.setPen(pen);
    d_->penIsText = false;
    d_->setMode(QPainter::RasterOp_SourceXorDestination);
    d_->painter.drawPoints(dots);
}

void ImageCanvas::textOut(int x, int y, std::string_view utf8) {
    if (!d_->painter.isActive() || utf8.empty())
        return;
    thread_.check();
    FontEntry& font = d_->fontFor(state_.font);
    TextEntry& text = d_->textFor(font, utf8);
    const int escapement = state_.font.escapement % 3600;
    const bool plain =
        std::none_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    const bool runs = plain && escapement == 0 && !font.font.underline() && !font.font.strikeOut();
    if (runs && !text.shaped)
        shapeText(font, text, utf8);
    // Over a plain background the text leaves the same pixels each time:
    // those it left before are copied back.
    Rect reach;
    std::uint32_t paper = 0;
    const std::uint32_t ink = Bitmap::toNative(state_.textColor);
    const bool keep = runs && text.drawn && state_.bkMode == BkMode::Transparent && !state_.antialias &&
                      textBudget().keep && plainUnder(target_, state_, font, text, {x, y}, reach, paper);
    text.drawn = true;
    if (keep && drawKept(target_, text, reach, ink, paper)) {
        recordTextAt({x, y, x + text.advance, y + font.height}, utf8);
        return;
    }
    sync(false);
    d_->setMode(QPainter::CompositionMode_SourceOver);
    if (escapement != 0) {
        // A rotated line turns about its starting point, as GDI's does.
        d_->painter.save();
        d_->painter.translate(x, y);
        d_->painter.rotate(-escapement / 10.0);
        x = 0;
        y = 0;
    }
    const int advance = text.advance;
    if (state_.bkMode == BkMode::Opaque)
        d_->painter.fillRect(QRect(x, y, advance, font.height), toQColor(state_.bkColor));
    d_->setBackgroundMode(Qt::TransparentMode);
    if (!d_->penIsText || d_->textPen != state_.textColor) {
        d_->painter.setPen(toQColor(state_.textColor));
        d_->penIsText = true;
        d_->textPen = state_.textColor;
    }
    if (runs) {
        const QPointF origin(x, y + font.ascent - text.ascent);
        for (const QGlyphRun& run : text.runs)
            d_->painter.drawGlyphRun(origin, run);
    } else {
        d_->painter.drawText(QPoint(x, y + font.ascent), QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    if (escapement != 0) {
        d_->painter.restore();
        d_->bkMode = d_->painter.backgroundMode();
        d_->penIsText = false;
    } else {
        recordTextAt({x, y, x + advance, y + font.height}, utf8);
    }
    if (keep)
        keepDrawn(target_, text, reach, ink, paper);
    dirty_ |= DirtyMode;
}

Size ImageCanvas::textExtent(std::string_view utf8) const {
    thread_.check();
    FontEntry& font = d_->fontFor(state_.font);
    return {d_->textFor(font, utf8).advance, font.height};
}

TextMetrics ImageCanvas::textMetrics() const {
    thread_.check();
    const FontEntry& font = d_->fontFor(state_.font);
    TextMetrics tm;
    tm.height = font.height;
    tm.ascent = font.ascent;
    tm.descent = font.descent;
    tm.aveCharWidth = font.aveCharWidth;
    tm.internalLeading = std::max(0, font.height - font.font.pixelSize());
    return tm;
}

void keepDrawnTexts(bool on) {
    textBudget().keep = on;
    if (!on)
        dropKeptTexts();
}

std::size_t keptTextPixels() { return textBudget().keptWords; }

void ImageCanvas::blit(const Rect& dst, const Bitmap& src, Point srcPos, Rop3 rop) {
    if (!d_->painter.isActive() || dst.isEmpty() || src.isNull())
        return;
    if (rop == Rop3::SrcCopy && &src != &target_) {
        // A plain copy (a pane's cached background onto the window) is
        // written straight in, clip rectangle by clip rectangle, as solid
        // fills are: the painter's image path costs several times more.
        thread_.check();
        Rect one;
        std::vector<Rect> many;
        const Rect r = dst.offset(state_.viewportOrg.x, state_.viewportOrg.y);
        for (const Rect& c : deviceClips(one, many)) {
            Rect k;
            if (intersectRect(k, r, c))
                target_.blit(k.left, k.top, k.width(), k.height(), src, srcPos.x + k.left - r.left,
                             srcPos.y + k.top - r.top, Rop3::SrcCopy);
        }
        return;
    }
    sync(false);
    const QImage whole(reinterpret_cast<const uchar*>(src.bits()), src.width(), src.height(), src.bytesPerLine(),
                       QImage::Format_RGB32);
    const QRect from(srcPos.x, srcPos.y, dst.width(), dst.height());
    d_->setMode(modeOf(rop));
    if (&src == &target_) {
        // Copying inside the target (scrolling): take the source first.
        const QImage part = whole.copy(from);
        d_->painter.drawImage(QPoint(dst.left, dst.top), part);
    } else {
        d_->painter.drawImage(QPoint(dst.left, dst.top), whole, from);
    }
    if (Bitmap::textLayerEnabled()) {
        const Rect into = deviceRect(dst);
        target_.copyTexts(src, {srcPos.x, srcPos.y, srcPos.x + dst.width(), srcPos.y + dst.height()},
                          {into.left, into.top}, rop);
    }
}

Rect ImageCanvas::deviceRect(const Rect& logical) const {
    Rect device = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    if (state_.hasClip) {
        Rect clipped;
        if (!intersectRect(clipped, device, state_.clip.bounds()))
            return {};
        device = clipped;
    }
    return device;
}

void ImageCanvas::eraseTextsUnder(const Rect& logical) {
    if (!Bitmap::textLayerEnabled())
        return;
    // Piece by piece of the clip: a fill covers no text that the clip keeps
    // from it (a window painted around what lies over it, or in parts).
    const Rect device = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    if (!state_.hasClip) {
        target_.eraseTexts(device);
        return;
    }
    for (const Rect& c : state_.clip.rects()) {
        Rect k;
        if (intersectRect(k, device, c))
            target_.eraseTexts(k);
    }
}

void ImageCanvas::recordTextAt(const Rect& logical, std::string_view utf8) {
    if (!Bitmap::textLayerEnabled())
        return;
    const Rect device = logical.offset(state_.viewportOrg.x, state_.viewportOrg.y);
    // A text the clip hides shows nothing.
    if (state_.hasClip && !state_.clip.contains({device.left + device.width() / 2, device.top + device.height() / 2}))
        return;
    target_.recordText(device, utf8);
}

Color ImageCanvas::pixel(Point logical) const {
    return target_.pixel(logical.x + state_.viewportOrg.x, logical.y + state_.viewportOrg.y);
}

void ImageCanvas::setPixel(Point logical, Color c) {
    const Point device{logical.x + state_.viewportOrg.x, logical.y + state_.viewportOrg.y};
    if (state_.hasClip && !state_.clip.contains(device))
        return;
    target_.setPixel(device.x, device.y, c);
}

void ImageCanvas::setPixelColumn(Point top, int count, Color c) {
    if (count <= 0 || target_.isNull())
        return;
    thread_.check();
    const int x = top.x + state_.viewportOrg.x, y = top.y + state_.viewportOrg.y;
    const Rect column{x, y, x + 1, y + count};
    Rect one;
    std::vector<Rect> many;
    const std::uint32_t ink = Bitmap::toNative(c);
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    for (const Rect& clip : deviceClips(one, many)) {
        Rect k;
        if (!intersectRect(k, column, clip))
            continue;
        for (int row = k.top; row < k.bottom; ++row)
            bits[row * stride + x] = ink;
    }
}

void ImageCanvas::fillColumnRuns(std::span<const ColumnRun> runs, Color c) {
    if (runs.empty() || target_.isNull())
        return;
    thread_.check();
    Rect one;
    std::vector<Rect> many;
    writeColumnRuns(runs, Bitmap::toNative(c), deviceClips(one, many));
}

void ImageCanvas::fillColumnRunSets(std::span<const ColumnRunSet> sets) {
    if (sets.empty() || target_.isNull())
        return;
    // Each set's runs left to right, or the sets go one after another.
    const auto rightwards = [](std::span<const ColumnRun> runs) {
        return std::is_sorted(runs.begin(), runs.end(),
                              [](const ColumnRun& a, const ColumnRun& b) { return a.x < b.x; });
    };
    if (!std::all_of(sets.begin(), sets.end(), [&](const ColumnRunSet& s) { return rightwards(s.runs); })) {
        Canvas::fillColumnRunSets(sets);
        return;
    }
    thread_.check();
    Rect one;
    std::vector<Rect> many;
    const std::span<const Rect> clips = deviceClips(one, many);
    // A band of columns of every set in turn, then the next band: each pixel
    // still gets the last set's ink, and the band's rows stay in the cache
    // from one set to the next (a pane of them does not).
    constexpr int kBandColumns = 128;
    std::vector<std::size_t> at(sets.size(), 0);
    // Each band starts at the leftmost run not yet written (columns far
    // apart make no empty bands between), its end reckoned wide enough that
    // no column's value overflows it.
    for (;;) {
        std::int64_t left = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = 0; k < sets.size(); ++k)
            if (at[k] < sets[k].runs.size())
                left = std::min<std::int64_t>(left, sets[k].runs[at[k]].x);
        if (left == std::numeric_limits<std::int64_t>::max())
            return;
        const std::int64_t right = left + kBandColumns;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const std::span<const ColumnRun> runs = sets[k].runs;
            std::size_t end = at[k];
            while (end < runs.size() && runs[end].x < right)
                ++end;
            if (end > at[k])
                writeColumnRuns(runs.subspan(at[k], end - at[k]), Bitmap::toNative(sets[k].color), clips);
            at[k] = end;
        }
    }
}

void ImageCanvas::writeColumnRuns(std::span<const ColumnRun> runs, std::uint32_t ink, std::span<const Rect> clips) {
    const int ox = state_.viewportOrg.x, oy = state_.viewportOrg.y;
    std::uint32_t* bits = target_.bits();
    const std::ptrdiff_t stride = target_.width();
    // One ink for all runs, so the pixels set are the runs' union whatever
    // the order they are written in. A few dozen runs at a time: where they
    // cover enough of their box (bars side by side), the box is written a
    // row at a time, in contiguous vector stores. Elsewhere (a line's steps,
    // far-apart columns) each run goes down its column, and as each row of
    // the bitmap lies in a page of its own, a tall column written top to
    // bottom misses the address cache at every pixel: tall runs go across
    // bands of rows few enough to stay in that cache, while a short run is
    // written at once (its neighbours touch the same rows).
    constexpr std::size_t kTileColumns = 64;
    constexpr int kBandRows = 64;
    // Row by row when the box is this many columns or fewer, and at most
    // kSparse times the pixels the runs set, each run counted at least
    // kRunPixels (what writing a column costs besides its pixels).
    constexpr int kRowColumns = 256, kMinRowColumns = 8;
    constexpr std::int64_t kSparse = 6, kRunPixels = 4;
    struct Cut {
        int x, top, bottom;  // device pixels, clipped
    };
    Cut cut[kTileColumns];  // left unset: a chart sets thousands of single runs
    int tops[kRowColumns], bottoms[kRowColumns];
    const auto writeColumn = [&](int x, int from, int to) {
        std::uint32_t* at = bits + from * stride + x;
        for (int row = from; row < to; ++row, at += stride)
            *at = ink;
    };
    for (const Rect& clip : clips)
        for (std::size_t first = 0; first < runs.size(); first += kTileColumns) {
            const std::span<const ColumnRun> tile = runs.subspan(first, std::min(kTileColumns, runs.size() - first));
            std::size_t count = 0;
            int lo = clip.bottom, hi = clip.top, left = clip.right, right = clip.left;
            std::int64_t weight = 0;
            for (const ColumnRun& r : tile) {
                const int x = r.x + ox;
                if (x < clip.left || x >= clip.right)
                    continue;
                const int from = std::max(r.top + oy, clip.top), to = std::min(r.bottom + oy, clip.bottom);
                if (from >= to)
                    continue;
                cut[count++] = {x, from, to};
                lo = std::min(lo, from);
                hi = std::max(hi, to);
                left = std::min(left, x);
                right = std::max(right, x + 1);
                weight += std::max(to - from, int(kRunPixels));
            }
            if (count == 0)
                continue;
            const int width = right - left;
            if (width >= kMinRowColumns && width <= kRowColumns &&
                std::int64_t(width) * (hi - lo) <= weight * kSparse) {
                // An empty run in every column, then each run in its column;
                // a second one there joins the first where they meet, else it
                // goes down its column at once.
                std::fill(tops, tops + width, lo);
                std::fill(bottoms, bottoms + width, lo);
                for (std::size_t k = 0; k < count; ++k) {
                    const Cut& r = cut[k];
                    int &top = tops[r.x - left], &bottom = bottoms[r.x - left];
                    if (top >= bottom) {
                        top = r.top;
                        bottom = r.bottom;
                    } else if (r.top <= bottom && r.bottom >= top) {
                        top = std::min(top, r.top);
                        bottom = std::max(bottom, r.bottom);
                    } else {
                        writeColumn(r.x, r.top, r.bottom);
                    }
                }
                blendColumnRows(bits + lo * stride + left, stride, tops, bottoms, width, lo, hi, ink);
                continue;
            }
            std::size_t tall = 0;
            lo = clip.bottom;
            hi = clip.top;
            for (std::size_t k = 0; k < count; ++k) {
                const Cut& r = cut[k];
                if (r.bottom - r.top <= kBandRows) {
                    writeColumn(r.x, r.top, r.bottom);
                    continue;
                }
                cut[tall++] = r;
                lo = std::min(lo, r.top);
                hi = std::max(hi, r.bottom);
            }
            for (int band = lo; band < hi; band += kBandRows) {
                const int bandEnd = std::min(band + kBandRows, hi);
                for (std::size_t k = 0; k < tall; ++k) {
                    const Cut& r = cut[k];
                    const int from = std::max(r.top, band), to = std::min(r.bottom, bandEnd);
                    if (from < to)
                        writeColumn(r.x, from, to);
                }
            }
        }
}

}  // namespace gfx
