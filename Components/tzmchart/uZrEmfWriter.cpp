/*
 * Turns recorded drawing operations into the bytes of a Windows enhanced metafile and parses such
 * bytes back into records. WriteEmf writes a header with blank totals, then walks the operations
 * in order; Objects first emits whatever pen, brush, font or text state has changed, and the shape
 * or text record follows. Out gathers the bytes and counts the records, and both totals are
 * patched into the header after the end record. Viewport origins are added to the coordinates,
 * because no origin record is written. The reading functions depend on the same field offsets as
 * the writer, so a layout change must be made on both sides.
 */
#include "Components/tzmchart/uZrEmfWriter.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <cstring>

namespace tzmchart {

namespace {

// Written low byte first, this gives the bytes 20 45 4D 46, which read as a space and "EMF".
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// Stock handles have the top bit set, so they refer to built-in objects and take no slot in the
// file's handle table.
constexpr std::uint32_t kNullPen = 0x80000008;       // stock NULL_PEN
constexpr std::uint32_t kNullBrush = 0x80000005;     // stock NULL_BRUSH
constexpr std::uint32_t kSystemFont = 0x8000000D;    // stock SYSTEM_FONT
constexpr std::uint32_t kFontSlot = 3;
constexpr std::size_t kFaceChars = 32;  // LOGFONTW's face name, terminator included

// Little-endian byte buffer for records. Each begin() needs a matching end() before the next
// record starts, or the size field stays zero and a reader cannot step past the record.
class Out {
public:
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    void i32(int v) { u32(std::uint32_t(v)); }
    void f32(float v) {
        // Copying through memcpy keeps the float's exact bit pattern without breaking the aliasing
        // rules.
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void rect(const gfx::Rect& r) {
        i32(r.left);
        i32(r.top);
        i32(r.right);
        i32(r.bottom);
    }
    // Starts a record; end() writes its size.
    std::size_t begin(EmrType t) {
        const std::size_t at = bytes.size();
        u32(std::uint32_t(t));
        u32(0);
        // Counted here so that the header and the end record are included in the total.
        ++records;
        return at;
    }
    // Takes the offset returned by begin() rather than a pointer, because the vector may
    // reallocate while the body is written. Padding comes before the size is computed, so the
    // stored size includes it and the next record starts on a multiple of 4.
    void end(std::size_t at) {
        while (bytes.size() % 4)
            bytes.push_back(0);
        const std::uint32_t size = std::uint32_t(bytes.size() - at);
        for (int i = 0; i < 4; ++i)
            bytes[at + 4 + std::size_t(i)] = std::uint8_t(size >> (8 * i));
    }
    std::vector<std::uint8_t> bytes;
    std::uint32_t records = 0;
};

// Maps to the GDI PS_ numbers; a style not listed is drawn solid.
std::uint32_t penStyle(const gfx::Pen& p) {
    switch (p.style) {
        case gfx::PenStyle::Solid:
            return 0;
        case gfx::PenStyle::Dash:
            return 1;
        case gfx::PenStyle::Dot:
            return 2;
        case gfx::PenStyle::DashDot:
            return 3;
        case gfx::PenStyle::DashDotDot:
            return 4;
        case gfx::PenStyle::Null:
            return 5;
        default:
            return 0;
    }
}

// The right and bottom edges are the largest coordinates themselves, without one added: points
// (3,7) and (1,9) give {1,7,3,9}. An empty list gives a default Rect, which also keeps pts[0] from
// being read.
gfx::Rect boundsOf(const std::vector<gfx::Point>& pts) {
    if (pts.empty())
        return {};
    gfx::Rect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const gfx::Point& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Pen and brush objects: one slot each, recreated when the state changes.
struct Objects {
    // Keeps a reference, so the Out must outlive this object.
    explicit Objects(Out& o) : out(o) {}
    Out& out;
    bool hasPen = false, hasBrush = false, hasFont = false;
    // A slot is deleted only when an object was made in it.
    bool penMade = false, brushMade = false;
    gfx::Pen pen;
    gfx::Brush brush;
    gfx::Font font;
    // The starting text colour and background mode are values that ordinary state does not have,
    // so the first text operation writes both records.
    std::uint32_t textColor = 0xFFFFFFFF;
    int bkMode = -1;

    void select(std::uint32_t handle) {
        const auto at = out.begin(EmrType::SelectObject);
        out.u32(handle);
        out.end(at);
    }
    // Uses slot 1 and emits nothing when the pen is unchanged. A null pen selects the stock object
    // but leaves slot 1 occupied, and penMade remembers that. For red, null, red, the second red
    // therefore frees slot 1 before creating the pen again.
    void usePen(const gfx::Pen& p) {
        if (hasPen && p == pen)
            return;
        if (p.isNull()) {
            select(kNullPen);
        } else {
            if (penMade) {
                // GDI does not delete an object that is still selected, so a stock pen takes its
                // place first.
                select(kNullPen);
                const auto del = out.begin(EmrType::DeleteObject);
                out.u32(1);
                out.end(del);
            }
            penMade = true;
            const auto at = out.begin(EmrType::CreatePen);
            out.u32(1);
            out.u32(penStyle(p));
            // The width is a point structure: x holds the width, raised to at least 1, and the y
            // written next is not used by GDI.
            out.i32(std::max(1, p.width));
            out.i32(0);
            out.u32(p.color);
            out.end(at);
            select(1);
        }
        hasPen = true;
        pen = p;
    }
    // Works like usePen, with slot 2 and its own flag, so a pen change never disturbs the brush.
    void useBrush(const gfx::Brush& b) {
        if (hasBrush && b == brush)
            return;
        if (b.isNull()) {
            select(kNullBrush);
        } else {
            if (brushMade) {
                select(kNullBrush);
                const auto del = out.begin(EmrType::DeleteObject);
                out.u32(2);
                out.end(del);
            }
            brushMade = true;
            const auto at = out.begin(EmrType::CreateBrushIndirect);
            out.u32(2);
            // 2 is BS_HATCHED and 0 is BS_SOLID. The hatch value further down is written in both
            // cases to keep the record's size fixed, and a solid brush ignores it.
            out.u32(b.style == gfx::BrushStyle::Hatched ? 2 : 0);
            out.u32(b.color);
            out.u32(std::uint32_t(b.hatch));
            out.end(at);
            select(2);
        }
        hasBrush = true;
        brush = b;
    }
    // The text's font as a LOGFONTW in its own slot, made again on a change.
    void useFont(const gfx::Font& f) {
        if (hasFont && f == font)
            return;
        // There is no null font, so hasFont also tells whether slot 3 is occupied and no separate
        // flag is needed.
        if (hasFont) {
            select(kSystemFont);
            const auto del = out.begin(EmrType::DeleteObject);
            out.u32(kFontSlot);
            out.end(del);
        }
        const auto at = out.begin(EmrType::ExtCreateFontIndirectW);
        out.u32(kFontSlot);
        out.i32(f.height);
        out.i32(f.width);
        out.i32(f.escapement);
        out.i32(f.escapement);  // orientation follows the line
        out.i32(f.weight);
        // Eight single-byte fields: three flags, the character set, then precision, quality and
        // pitch left at their zero defaults. Their order must match the offsets 24 to 27 read in
        // EmfRecordFont.
        for (std::uint8_t b : {std::uint8_t(f.italic), std::uint8_t(f.underline), std::uint8_t(f.strikeOut), f.charset,
                               std::uint8_t(0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0)})
            out.bytes.push_back(b);
        std::u16string face = platform::text::utf8ToUtf16(f.face);
        // A longer face is cut whole: never half of a surrogate pair.
        if (face.size() > kFaceChars - 1) {
            std::size_t n = kFaceChars - 1;
            // With n at 31, a high surrogate at index 30 would lose its partner at index 31, so
            // the cut moves back to 30 units.
            if (face[n - 1] >= 0xD800 && face[n - 1] <= 0xDBFF)
                --n;
            face.resize(n);
        }
        // The name has at most 31 units here, so filling up to 32 leaves at least one terminating
        // zero.
        face.resize(kFaceChars, u'\0');
        for (char16_t c : face) {
            out.bytes.push_back(std::uint8_t(c));
            out.bytes.push_back(std::uint8_t(c >> 8));
        }
        out.end(at);
        select(kFontSlot);
        hasFont = true;
        font = f;
    }
    // Must run before the text record, which carries no font, colour or background mode of its
    // own.
    void useText(const gfx::CanvasState& s) {
        useFont(s.font);
        if (s.textColor != textColor) {
            const auto at = out.begin(EmrType::SetTextColor);
            out.u32(s.textColor);
            out.end(at);
            textColor = s.textColor;
        }
        if (int(s.bkMode) != bkMode) {
            const auto at = out.begin(EmrType::SetBkMode);
            out.u32(std::uint32_t(s.bkMode));
            out.end(at);
            bkMode = int(s.bkMode);
        }
    }
};

// Shifts a copy of the points by the origin, so the bounds and the coordinates in the record agree
// and the recorded operation stays untouched. Three points make a record of 8 + 16 + 4 + 24 = 52
// bytes.
void points(Out& out, EmrType t, const std::vector<gfx::Point>& pts, gfx::Point org) {
    std::vector<gfx::Point> moved = pts;
    for (gfx::Point& p : moved) {
        p.x += org.x;
        p.y += org.y;
    }
    const auto at = out.begin(t);
    out.rect(boundsOf(moved));
    out.u32(std::uint32_t(moved.size()));
    for (const gfx::Point& p : moved) {
        out.i32(p.x);
        out.i32(p.y);
    }
    out.end(at);
}

// Writes the string and one advance per UTF-16 unit. TextOut starts at its first point, or at the
// rectangle's corner when it has no points; DrawText starts at the rectangle's left top.
void text(Out& out, const gfx::RecordedOp& op, gfx::Point org) {
    const std::u16string w = platform::text::utf8ToUtf16(op.text);
    const int x =
        (op.kind == gfx::OpKind::TextOut ? op.points.empty() ? op.rect.left : op.points[0].x : op.rect.left) + org.x;
    const int y =
        (op.kind == gfx::OpKind::TextOut ? op.points.empty() ? op.rect.top : op.points[0].y : op.rect.top) + org.y;
    const auto at = out.begin(EmrType::ExtTextOutW);
    out.rect({x, y, x, y});
    out.u32(1);  // GM_COMPATIBLE
    out.f32(0);
    out.f32(0);
    out.i32(x);
    out.i32(y);
    out.u32(std::uint32_t(w.size()));
    // Offsets count from the start of the record: 8 bytes of type and size, 16 of bounds, 12 of
    // mode and scales, and 40 of text fields make 76. Adding a field before the string changes
    // this number.
    const std::uint32_t offString = 76;
    // Rounded up to a multiple of 4 so the advances are aligned: 3 units take 6 bytes, stored as
    // 8, and the advances begin at 76 + 8 = 84.
    const std::uint32_t stringBytes = std::uint32_t((w.size() * 2 + 3) / 4 * 4);
    out.u32(offString);
    out.u32(0);
    out.rect({0, 0, -1, -1});
    out.u32(offString + stringBytes);
    for (char16_t c : w) {
        out.bytes.push_back(std::uint8_t(c));
        out.bytes.push_back(std::uint8_t(c >> 8));
    }
    while ((out.bytes.size() - at) % 4)
        out.bytes.push_back(0);
    // Half the font height serves as an estimated advance, as no glyphs are measured here. The
    // height may be negative in GDI, hence abs: -12 gives 6, and a height of 0 still gives 1.
    const int advance = std::max(1, std::abs(op.state.font.height) / 2);
    for (std::size_t i = 0; i < w.size(); ++i)
        out.i32(advance);
    out.end(at);
}

// Does no bounds check; the caller must make sure that four bytes exist at the offset. Widening
// before the shift keeps the top byte from reaching a signed int's sign bit.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> WriteEmf(const std::vector<gfx::RecordedOp>& ops, int width, int height) {
    Out out;
    // This must be the first record, since the totals are later patched at fixed offsets from the
    // start of the buffer.
    const auto header = out.begin(EmrType::Header);
    out.rect({0, 0, std::max(0, width - 1), std::max(0, height - 1)});
    // The frame in hundredths of a millimetre at 96 dots per inch.
    out.rect({0, 0, width * 2540 / 96, height * 2540 / 96});
    out.u32(kEmfSignature);
    out.u32(0x10000);
    out.u32(0);  // total bytes, set below
    out.u32(0);  // records, set below
    out.u32(4);  // handles: the table's slot 0, a pen, a brush and a font
    out.u32(0);  // nDescription
    out.u32(0);  // offDescription
    out.u32(0);  // nPalEntries
    out.i32(width);
    out.i32(height);
    out.i32(width * 254 / 960);
    out.i32(height * 254 / 960);
    out.end(header);

    Objects obj(out);
    for (const gfx::RecordedOp& op : ops) {
        const gfx::Point org = op.state.viewportOrg;
        switch (op.kind) {
            case gfx::OpKind::Polyline:
                obj.usePen(op.state.pen);
                points(out, EmrType::Polyline, op.points, org);
                break;
            case gfx::OpKind::PolyPolyline: {
                obj.usePen(op.state.pen);
                std::size_t k = 0;
                // Each count takes the next run of points and k is where that run starts: counts
                // {2, 3} use points 0-1, then 2-4. The counts must not add up to more than the
                // points held.
                for (int n : op.counts) {
                    std::vector<gfx::Point> one(op.points.begin() + std::ptrdiff_t(k),
                                                op.points.begin() + std::ptrdiff_t(k + std::size_t(n)));
                    points(out, EmrType::Polyline, one, org);
                    k += std::size_t(n);
                }
                break;
            }
            case gfx::OpKind::Polygon:
            case gfx::OpKind::PolyPolygon:
                obj.usePen(op.state.pen);
                obj.useBrush(op.state.brush);
                points(out, EmrType::Polygon, op.points, org);
                break;
            case gfx::OpKind::Rectangle:
            case gfx::OpKind::RoundRect:
            case gfx::OpKind::Ellipse:
            case gfx::OpKind::Pie: {
                obj.usePen(op.state.pen);
                obj.useBrush(op.state.brush);
                // Rounded rectangles and pies are written as plain rectangles; the ellipse has its
                // own record type.
                const auto at = out.begin(op.kind == gfx::OpKind::Ellipse ? EmrType::Ellipse : EmrType::Rectangle);
                out.rect(op.rect.offset(org.x, org.y));
                out.end(at);
                break;
            }
            case gfx::OpKind::FillRect:
            case gfx::OpKind::GradientFill: {
                obj.usePen(gfx::Pen::null());
                obj.useBrush(op.kind == gfx::OpKind::FillRect ? op.brush : gfx::Brush::solid(op.color));
                // A null-pen rectangle covers one pixel less each way.
                const auto at = out.begin(EmrType::Rectangle);
                // The edge is one larger to make up for the missing outline: a fill of {0,0,10,5}
                // is written as {0,0,11,6} and covers 10 by 5 pixels.
                out.rect(
                    gfx::Rect{op.rect.left, op.rect.top, op.rect.right + 1, op.rect.bottom + 1}.offset(org.x, org.y));
                out.end(at);
                break;
            }
            case gfx::OpKind::TextOut:
            case gfx::OpKind::DrawText:
                // Tested before useText, so an empty string does not create a font either.
                if (op.text.empty())
                    break;
                obj.useText(op.state);
                text(out, op, org);
                break;
            default:
                break;  // blits and single pixels have no vector form here
        }
    }
    // No palette entries, their offset, then the record's own length repeated as its last field: 8
    // + 12 = 20 bytes.
    const auto eof = out.begin(EmrType::Eof);
    out.u32(0);
    out.u32(16);
    out.u32(20);
    out.end(eof);
    const std::uint32_t total = std::uint32_t(out.bytes.size());
    // Offsets 48 and 52 are the header's byte and record totals. They can be filled in only now,
    // when the end record has been added and counted.
    for (int i = 0; i < 4; ++i) {
        out.bytes[48 + std::size_t(i)] = std::uint8_t(total >> (8 * i));
        out.bytes[52 + std::size_t(i)] = std::uint8_t(out.records >> (8 * i));
    }
    // A member of a local variable is not moved implicitly on return, so without std::move the
    // whole buffer would be copied.
    return std::move(out.bytes);
}

// Any failed check drops the records gathered so far and returns an empty list, so callers never
// get part of a file.
std::vector<EmfRecord> ReadEmfRecords(std::span<const std::uint8_t> bytes) {
    std::vector<EmfRecord> out;
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t type = readU32(bytes, at), size = readU32(bytes, at + 4);
        // A size below 8 would not get past the record's own type and size, and 0 would loop
        // forever. Comparing with the remaining bytes avoids an overflow that adding to the offset
        // could cause.
        if (size < 8 || size % 4 || size > bytes.size() - at)
            return {};
        out.push_back({type, std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(at + 8),
                                                       bytes.begin() + std::ptrdiff_t(at + size))});
        at += size;
        if (type == std::uint32_t(EmrType::Eof))
            break;
    }
    // Bytes left after the end record are rejected through the offset check. The signature is at
    // 40 in the record, so at 32 in the body, and the size test comes first to make that read
    // valid.
    if (out.empty() || out.front().type != std::uint32_t(EmrType::Header) ||
        out.back().type != std::uint32_t(EmrType::Eof) || at != bytes.size() || out.front().body.size() < 44 ||
        readU32(out.front().body, 32) != kEmfSignature)
        return {};
    return out;
}

// Body offsets are record offsets less 8, so the count at 44 is read at 36 and the string offset
// at 48 is read at 40. A wrong type or a bad offset gives an empty string, the same result as an
// empty text.
std::string EmfRecordText(const EmfRecord& r) {
    if (r.type != std::uint32_t(EmrType::ExtTextOutW) || r.body.size() < 68)
        return {};
    const std::uint32_t n = readU32(r.body, 36);
    const std::uint32_t off = readU32(r.body, 40);
    // The test for 8 comes first so the subtraction cannot wrap, and the length is widened before
    // it is doubled.
    if (off < 8 || off - 8 + std::size_t(n) * 2 > r.body.size())
        return {};
    std::u16string w;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t p = off - 8 + i * 2;
        w.push_back(char16_t(r.body[p] | r.body[p + 1] << 8));
    }
    return platform::text::utf16ToUtf8(w);
}

// Leaves the font untouched when it returns false. The orientation at offset 16 is skipped,
// because the writer sets it equal to the escapement.
bool EmfRecordFont(const EmfRecord& r, gfx::Font& font) {
    // ihFont, five integers, eight bytes, the face.
    constexpr std::size_t faceAt = 4 + 20 + 8;
    if (r.type != std::uint32_t(EmrType::ExtCreateFontIndirectW) || r.body.size() < faceAt + kFaceChars * 2)
        return false;
    const auto i32 = [&r](std::size_t at) { return int(readU32(r.body, at)); };
    font.height = i32(4);
    font.width = i32(8);
    font.escapement = i32(12);
    font.weight = i32(20);
    font.italic = r.body[24] != 0;
    font.underline = r.body[25] != 0;
    font.strikeOut = r.body[26] != 0;
    font.charset = r.body[27];
    std::u16string face;
    // Stops at the first zero or after 32 units, so a name without a terminator cannot run past
    // the record.
    for (std::size_t i = 0; i < kFaceChars; ++i) {
        const char16_t c = char16_t(r.body[faceAt + 2 * i] | r.body[faceAt + 2 * i + 1] << 8);
        if (c == 0)
            break;
        face.push_back(c);
    }
    font.face = platform::text::utf16ToUtf8(face);
    return true;
}

}  // namespace tzmchart
