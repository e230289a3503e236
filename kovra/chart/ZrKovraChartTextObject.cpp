// Text boxes and text boxes with an arrow: their streams, their typed text
// drawn into the XOR picture, and the editor that grows the box as the user
// types.
#include <algorithm>
#include <cstdlib>

#include "kovra/chart/ZrKovraChartControl.h"
#include "kovra/chart/ZrKovraChartUserObject.h"

namespace kovra {

using namespace chartstream;

namespace {

// The drawing code leaves this many pixels around a box inside its picture. The arrow box adds it
// on both sides, and the text is offset by the same amount.
constexpr int kTextMargin = 4;

// Joins the lines and drops leading white space, while trailing white space stays. {"  ", "ab"}
// gives "ab" with a line feed, and lines holding nothing but blanks give an empty string, which is
// what HasText() tests.
std::string trimmedText(const std::vector<std::string>& ALines) {
    std::string all;
    for (const auto& l : ALines)
        all += l + "\n";
    const auto first = all.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : all.substr(first);
}

// Splits the stored text at CR LF (a lone LF too); the last line ends it.
std::vector<std::string> splitStoredText(const std::string& AText) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const char ch = AText[i];
        // Drops a CR just when an LF follows; a lone CR stays in the line as a character.
        if (ch == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n')
            continue;
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else
            cur.push_back(ch);
    }
    // Adds a last line that has no line end. A text that does end in CR LF gets no extra empty
    // line, so the result of Text() splits back into the same lines: "a\r\n\r\nb\r\n" gives "a",
    // "" and "b".
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

}  // namespace

// --- text box ------------------------------------------------------------------

TZrKovraChartText::TZrKovraChartText() {
    Font.Name = "宋体";
    Font.Size = 12;
    Font.Charset = 134;
    IsFilled = false;
    IsBorder = false;
    IsInGraphFront = true;
}

TZrKovraChartText::~TZrKovraChartText() {
    if (InternalEdit)
        InternalEdit->SetVisible(false);
}

std::string TZrKovraChartText::Text() const {
    std::string out;
    // Each line gets a CR LF, the last one too. An editor with one blank line therefore yields
    // "\r\n", which is not empty, although HasText() says false for it.
    if (InternalEdit)
        for (const auto& l : InternalEdit->Lines())
            out += l + "\r\n";
    return out;
}

bool TZrKovraChartText::HasText() const { return InternalEdit && !trimmedText(InternalEdit->Lines()).empty(); }

void TZrKovraChartText::SaveToStream(std::string& AOut) const {
    TZrKovraChartBox::SaveToStream(AOut);
    WriteByte(AOut, static_cast<std::uint8_t>(FAlignment));
    const std::string text = Text();
    WriteText(AOut, text);
    // The bounds follow a non-empty text and nothing else; the loader decides by the same test. A
    // non-empty text also implies that the editor exists.
    if (!text.empty()) {
        const auto b = InternalEdit->Bounds();
        WriteInteger(AOut, b.Left);
        WriteInteger(AOut, b.Top);
        WriteInteger(AOut, b.Width);
        WriteInteger(AOut, b.Height);
    }
}

void TZrKovraChartText::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartBox::LoadFromStream(AIn);
    FAlignment = static_cast<TAlignment>(AIn.Enum(2, "alignment"));
    const std::string text = AIn.Text();
    // No bounds follow an empty text. The return ends this part alone, and a derived class goes on
    // reading its own fields from here.
    if (text.empty())
        return;
    // The bounds are taken from the stream before the editor is asked for, so the position is
    // right whatever happens to the editor.
    IZrKovraTextEditor::TBounds b;
    b.Left = AIn.Integer();
    b.Top = AIn.Integer();
    b.Width = AIn.Integer();
    b.Height = AIn.Integer();
    if (IZrKovraTextEditor* e = GetInternalEdit()) {
        e->SetVisible(false);
        e->SetBounds(b);
        e->SetLines(splitStoredText(text));
    }
}

bool TZrKovraChartText::OnPage() const {
    if (!TZrKovraChartBox::OnPage())
        return false;
    if (!InternalEdit)
        return true;
    // The sums are formed in 64 bits because the bounds may come from a file: 2000000000 +
    // 2000000000 would overflow a 32-bit int. Negative sizes are refused, so the far corner cannot
    // lie before the near one.
    const IZrKovraTextEditor::TBounds b = InternalEdit->Bounds();
    return b.Width >= 0 && b.Height >= 0 && KovraOnPage(b.Left) && KovraOnPage(b.Top) &&
           KovraOnPage(std::int64_t{b.Left} + b.Width) && KovraOnPage(std::int64_t{b.Top} + b.Height);
}

void TZrKovraChartText::SetAlignment(TAlignment AValue) {
    FAlignment = AValue;
    // Without an editor the value just waits in FAlignment; GetInternalEdit() hands it over on
    // creation.
    if (InternalEdit)
        InternalEdit->SetAlignment(AValue);
}

// Creates the editor on first use. If there is no host, or the host supplies none, an editor in
// memory takes its place, so the result is not null and texts can be loaded without a window.
IZrKovraTextEditor* TZrKovraChartText::GetInternalEdit() {
    if (!InternalEdit) {
        if (Parent && Parent->Host)
            InternalEdit = Parent->Host->CreateEditor();
        if (!InternalEdit)
            InternalEdit = std::make_unique<TZrKovraMemoryEditor>();
        InternalEdit->SetFont(Font);
        InternalEdit->SetAlignment(FAlignment);
        // The callback holds this object's address, so the object must stay where it is for as
        // long as the editor can call it.
        InternalEdit->OnKeyUp = [this] { AdjustEdit(); };
    }
    return InternalEdit.get();
}

// While the text is being typed, the plain rectangle counts, edges included. This relies on StartX
// <= EndX and StartY <= EndY, an order that ShowEdit() establishes.
bool TZrKovraChartText::IsInObjectRegion(int X, int Y) {
    if (Selected && IsEditting)
        return StartX <= X && X <= EndX && StartY <= Y && Y <= EndY;
    return TZrKovraChartBox::IsInObjectRegion(X, Y);
}

TZrKovraCursor TZrKovraChartText::CursorShape(int X, int Y) {
    if (IsEditting)
        return TZrKovraCursor::crIBeam;
    return TZrKovraChartBox::CursorShape(X, Y);
}

void TZrKovraChartText::HandleMouseMove() {
    // The box stays put while its text is being typed.
    if (IsEditting)
        return;
    TZrKovraChartBox::HandleMouseMove();
}

void TZrKovraChartText::drawText(gfx::Canvas& p, int W, int, int BW, int BH) {
    // During editing the visible editor shows the text, so drawing it here as well would double
    // it.
    if (!InternalEdit || IsEditting)
        return;
    const auto lines = InternalEdit->Lines();
    const int m = kTextMargin;
    gfx::Font f = Font.ToGfx();
    p.setFont(f);
    const int lineHeight = p.textExtent("A").cy;
    const int block = (int(lines.size()) + 2) * lineHeight;
    // Centres the lines vertically, counting two more than there are, but never starts above the
    // margin. With one line of 16 pixels, BH 100 gives (100 - 48) / 2 + 10 = 36, while BH 20 gives
    // -4 and thus 4.
    int y = std::max(m, (BH - block) / 2 + m + 6);
    // The picture is later XORed onto the canvas. Colour XOR white, laid over a white ground,
    // comes out as the colour itself.
    p.setTextColor(ColorToRGB(XorColor(Font.Color, clWhite)));
    // On a filled box the text must leave the fill alone. Otherwise its background is painted as
    // 0, which changes nothing on the canvas under XOR.
    if (IsFilled) {
        p.setBkMode(gfx::BkMode::Transparent);
    } else {
        p.setBkMode(gfx::BkMode::Opaque);
        p.setBkColor(0);
    }
    const int bw = IsBorder ? BorderWidth : 0;
    const gfx::Rect clip{m + bw, m + bw, BW + m - bw, BH + m - bw};
    for (const auto& line : lines) {
        const int w = p.textExtent(line).cx;
        // For centred text the 8 and the added margin cancel out: W 108 and a line of 60 give (108
        // - 68) / 2 + 4 = 24, leaving 24 pixels on either side.
        int x = m;
        if (FAlignment == TAlignment::taRightJustify)
            x = W - w - m;
        else if (FAlignment == TAlignment::taCenter)
            x = (W - (w + 8)) / 2 + m;
        const auto saved = p.saveState();
        p.intersectClipRect(clip);
        p.textOut(x + bw, y + bw, line);
        p.restoreState(saved);
        // An empty line is measured by "A", so that blank lines keep their height.
        y += p.textExtent(line.empty() ? "A" : line).cy + 2;
    }
}

void TZrKovraChartText::ShowEdit(int ALeft, int ATop, int ARight, int ABottom) {
    IZrKovraTextEditor* e = GetInternalEdit();
    e->SetVisible(false);
    // Puts the corners in order, whichever way the box was drawn; the sizes in AdjustEdit() count
    // on this.
    StartX = std::min(ALeft, ARight), EndX = std::max(ALeft, ARight);
    StartY = std::min(ATop, ABottom), EndY = std::max(ATop, ABottom);
    // The origin 0, 0 is a signal: AdjustEdit() takes it to mean that the editor has no place yet
    // and centres it in the box.
    if (e->Lines().empty())
        e->SetBounds({0, 0, 20, 25});
    AdjustEdit();
    e->SetVisible(true);
    e->SetFocus();
}

int TZrKovraChartText::GetTextWidth() {
    const auto lines = InternalEdit ? InternalEdit->Lines() : std::vector<std::string>();
    if (lines.empty())
        return 10;
    gfx::Canvas* c = Chart ? Chart->Canvas : nullptr;
    int widest = 0;
    // Without a canvas the width is estimated at 8 pixels per byte, so "abc" gives 24, and 44 with
    // the 20 pixels of slack.
    for (const auto& l : lines)
        widest = std::max(widest, c ? c->textExtent(l).cx : int(l.size()) * 8);
    return widest + 20;
}

int TZrKovraChartText::GetTextHeight() {
    const auto lines = InternalEdit ? InternalEdit->Lines() : std::vector<std::string>();
    const int count = int(lines.size());
    // Remembers the furthest caret line, so the height depends on earlier calls too. After lines
    // are deleted it falls by one per call until it equals the line count: with 2 lines, 4 becomes
    // 3, then 2, and the height settles at 3 lines.
    MaxCaretPosY = std::max(MaxCaretPosY, InternalEdit ? InternalEdit->CaretLine() : 0);
    if (MaxCaretPosY - count + 1 > 1)
        --MaxCaretPosY;
    const int h = Chart && Chart->Canvas ? Chart->GetDefTextHeight() : 16;
    if (count == 0)
        return h;
    return std::max(MaxCaretPosY + 1, count) * h;
}

void TZrKovraChartText::AdjustEdit() {
    if (!InternalEdit || !Parent)
        return;
    TZrKovraChartControl& c = *Parent;
    // This method runs after each key as well as from ShowEdit(), so the handler is called
    // repeatedly during one edit and must cope with that.
    if (c.BeforeEdit)
        c.BeforeEdit(this);
    const auto old = InternalEdit->Bounds();
    auto b = old;
    int ex = EndX, ey = EndY;
    // Centres an unplaced editor in the box, in the coordinates of the control's parent. With
    // c.Left 10, a box from 100 to 200 and a width of 20, Left becomes 10 + 100 + 40 = 150.
    if (b.Left == 0 && b.Top == 0) {
        b.Top = c.Top + StartY + (EndY - StartY - b.Height) / 2;
        b.Left = c.Left + StartX + (EndX - StartX - b.Width) / 2;
    }
    InternalEdit->SetFont(Font);
    std::unique_ptr<gfx::ScopedFont> font;
    if (Chart && Chart->Canvas)
        font = std::make_unique<gfx::ScopedFont>(*Chart->Canvas, Font.ToGfx());
    const int tw = GetTextWidth(), th = GetTextHeight();
    // Widens the box while it still fits into the control; past that point the editor keeps its
    // old width. The box never shrinks here. StartX 100, EndX 150 and a text width of 80 move the
    // right edge to 184, provided the control is at least 186 wide.
    if (StartX + tw + 4 < c.Width - 1) {
        b.Width = tw;
        ex = std::max(ex, StartX + tw + 4);
        b.Left = StartX + std::max(tw + 4, EndX - StartX) / 2 + c.Left - tw / 2 + 2;
    }
    if (StartY + th + 4 < c.Height - 1) {
        b.Height = th;
        ey = std::max(ey, StartY + th + 4);
        b.Top = StartY + std::max(th + 4, EndY - StartY) / 2 + c.Top - th / 2 - 1;
    }
    // The measuring font is released before Draw() uses the same canvas.
    font.reset();
    // Drawing works by XOR: the first Draw() wipes the picture at the old size, the second shows
    // the new one. The bounds must change between the two, or remains of the old box would stay.
    if (ex != EndX || ey != EndY) {
        Draw();
        EndX = ex, EndY = ey;
        BoundsChanged();
        Draw();
    }
    if (!(b == old))
        InternalEdit->SetBounds(b);
}

void TZrKovraChartText::Edit() {
    if (!Parent)
        return;
    Parent->SetDirty();
    if (Parent->BeforeEdit)
        Parent->BeforeEdit(this);
    // This erases the picture as it looked before. It has to come before the two flags change,
    // because they affect what is drawn and a different picture would not cancel the old one.
    Draw();
    Selected = true;
    IsEditting = true;
    Draw();
    ShowEdit(StartX, StartY, EndX, EndY);
    // The pointer can be used without a test, since ShowEdit() has created the editor.
    InternalEdit->SelectAll();
}

void TZrKovraChartText::UnEdit() {
    // A box with nothing but white space stays in editing mode, and AfterEdit is not called. Past
    // this test the editor is known to exist.
    if (!HasText())
        return;
    Draw();
    InternalEdit->SetVisible(false);
    Selected = false;
    IsEditting = false;
    Draw();
    if (Parent && Parent->AfterEdit)
        Parent->AfterEdit(this);
}

// --- text box with an arrow ------------------------------------------------------

TZrKovraChartArrowBox::TZrKovraChartArrowBox() = default;

// The arrow leaves from the bottom edge if its tip lies below the box, otherwise from the top
// edge, even when the tip is level with the box. For a box from 10 to 50, a tip at 80 gives 50 and
// a tip at 30 gives 10.
int TZrKovraChartArrowBox::ArrowStartY() const {
    const int bottom = std::max(StartY, EndY), top = std::min(StartY, EndY);
    return bottom < ArrowEndY ? bottom : top;
}

void TZrKovraChartArrowBox::SaveToStream(std::string& AOut) const {
    TZrKovraChartText::SaveToStream(AOut);
    WriteInteger(AOut, ArrowEndX);
    WriteInteger(AOut, ArrowEndY);
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadWidthStyle));
    WriteByte(AOut, static_cast<std::uint8_t>(ArrowHeadLengthStyle));
    WriteInteger(AOut, LineColor);
    WriteInteger(AOut, LineWidth);
    WriteByte(AOut, static_cast<std::uint8_t>(LineStyle));
}

void TZrKovraChartArrowBox::LoadFromStream(TZrKovraChartReader& AIn) {
    TZrKovraChartText::LoadFromStream(AIn);
    ArrowEndX = AIn.Integer();
    ArrowEndY = AIn.Integer();
    ArrowHeadStyle = static_cast<TZrKovraArrowHeadStyle>(AIn.Enum(6, "arrow head"));
    ArrowHeadWidthStyle = static_cast<TZrKovraArrowHeadWidthStyle>(AIn.Enum(2, "arrow head width"));
    ArrowHeadLengthStyle = static_cast<TZrKovraArrowHeadLengthStyle>(AIn.Enum(2, "arrow head length"));
    LineColor = AIn.Integer();
    LineWidth = AIn.Integer();
    LineStyle = static_cast<TPenStyle>(AIn.Enum(8, "pen style"));
}

bool TZrKovraChartArrowBox::OnPage() const {
    return TZrKovraChartText::OnPage() && KovraOnPage(ArrowEndX) && KovraOnPage(ArrowEndY);
}

void TZrKovraChartArrowBox::Paint() {
    if (Chart && Chart->Canvas)
        DrawArrowBox(*Chart->Canvas, StartX, StartY, EndX, EndY, ArrowEndX, ArrowEndY);
}

void TZrKovraChartArrowBox::PaintOnCanvas(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY) {
    DrawArrowBox(ACanvas, SX, SY, EX, EY, ArrowEndX, ArrowEndY);
}

void TZrKovraChartArrowBox::DrawArrowBox(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY, int AX, int AY) {
    const int m = kTextMargin;
    const int ax = (SX + EX) / 2;
    const int boxTop = std::min(SY, EY), boxBottom = std::max(SY, EY), boxLeft = std::min(SX, EX);
    // The same rule as in ArrowStartY(), applied to the corners passed in, which during a drag are
    // not the object's own. The two must agree, or clicks would miss the visible line.
    const int ay = boxBottom < AY ? boxBottom : boxTop;
    const int left = std::min({SX, EX, ax, AX}), right = std::max({SX, EX, ax, AX});
    const int top = std::min({SY, EY, ay, AY}), bottom = std::max({SY, EY, ay, AY});
    // The picture covers box and arrow together, plus the margin on each side. If they span 10 to
    // 80, W is 71 + 8 = 79.
    const int W = right - left + 1 + 2 * m, H = bottom - top + 1 + 2 * m;
    gfx::Bitmap picture(W, H, 0);
    const gfx::Bitmap box = boxPicture(true, SX, SY, EX, EY);
    if (auto p = canvasFor(picture)) {
        // The target leaves out the margin that ox and oy add for the arrow, so the box picture
        // has to bring its own. SrcPaint merges by OR and keeps what is already there.
        p->blit({boxLeft - left, boxTop - top, boxLeft - left + box.width(), boxTop - top + box.height()}, box, {0, 0},
                gfx::Rop3::SrcPaint);
        const int ox = m - left, oy = m - top;
        DrawArrowLine(*p, ax + ox, ay + oy, AX + ox, AY + oy, XorColor(LineColor, clWhite), LineWidth, LineStyle,
                      ArrowHeadStyle, ArrowHeadWidthStyle, ArrowHeadLengthStyle);
        if (Selected && !IsEditting)
            DrawHandle(*p, AX + ox, AY + oy);
    }
    // Without handles the margin is cut off; with them it is copied too, since they reach beyond
    // the outline. Erasing must happen with the same Selected and IsEditting values as drawing, or
    // the two copies differ in size.
    if (!Selected || IsEditting)
        xorCopy(ACanvas, picture, left, top, W - 2 * m, H - 2 * m, m, m);
    else
        xorCopy(ACanvas, picture, left - m, top - m, W, H, 0, 0);
}

bool TZrKovraChartArrowBox::IsInArrowFocusArea(int X, int Y, TZrKovraTextArrowFocusType& AType) const {
    AType = TZrKovraTextArrowFocusType::aftOther;
    if (!Selected || IsEditting)
        return false;
    TZrKovraRectangeFocusType t;
    if (IsInFocusArea(X, Y, t)) {
        // The box handles are tried before the arrow tip and win where they overlap. The cast
        // requires both enumerations to use the same numbers for these handles.
        AType = static_cast<TZrKovraTextArrowFocusType>(t);
        return true;
    }
    if (IsNearPoint(X, Y, ArrowEndX, ArrowEndY)) {
        AType = TZrKovraTextArrowFocusType::aftArrowEnd;
        return true;
    }
    return false;
}

bool TZrKovraChartArrowBox::IsInObjectRegion(int X, int Y) {
    TZrKovraTextArrowFocusType t;
    if (Selected && !IsEditting && IsInArrowFocusArea(X, Y, t))
        return true;
    if (IsPointInRect(X, Y,
                      {std::min(StartX, EndX), std::min(StartY, EndY), std::max(StartX, EndX), std::max(StartY, EndY)}))
        return true;
    return IsPointNearLine(ArrowStartX(), ArrowStartY(), ArrowEndX, ArrowEndY, X, Y);
}

void TZrKovraChartArrowBox::UpdateIllusivePosition() {
    HasMoved = true;
    const TZrKovraChartControl& c = *Parent;
    // Tests the point where the button went down, not the present one. The real corners stay put
    // until CommitMove(), so the whole drag keeps the same handle.
    IsInArrowFocusArea(c.MouseDownX, c.MouseDownY, TextArrowFocusType);
    IllusiveArrowEndX = ArrowEndX, IllusiveArrowEndY = ArrowEndY;
    // Dragging the tip leaves the box where it is and holds the tip inside the control.
    if (TextArrowFocusType == TZrKovraTextArrowFocusType::aftArrowEnd) {
        IllusiveStartX = StartX, IllusiveEndX = EndX, IllusiveStartY = StartY, IllusiveEndY = EndY;
        IllusiveArrowEndX = c.ClampToControlX(c.MouseX);
        IllusiveArrowEndY = c.ClampToControlY(c.MouseY);
    } else if (TextArrowFocusType == TZrKovraTextArrowFocusType::aftOther)
        wholeMove();
    else
        illusiveForHandle(*this, static_cast<TZrKovraRectangeFocusType>(TextArrowFocusType));
}

TZrKovraCursor TZrKovraChartArrowBox::CursorShape(int X, int Y) {
    TZrKovraTextArrowFocusType t;
    if (!IsEditting && IsInArrowFocusArea(X, Y, t) && t == TZrKovraTextArrowFocusType::aftArrowEnd)
        return TZrKovraCursor::crSizeAll;
    return TZrKovraChartText::CursorShape(X, Y);
}

void TZrKovraChartArrowBox::HandleMouseMove() {
    if (IsEditting)
        return;
    gfx::Canvas* canvas = Chart ? Chart->Canvas : nullptr;
    // A second XOR at the last dragged position removes that picture before the coordinates
    // change.
    if (HasMoved && canvas)
        DrawArrowBox(*canvas, IllusiveStartX, IllusiveStartY, IllusiveEndX, IllusiveEndY, IllusiveArrowEndX,
                     IllusiveArrowEndY);
    Parent->MoveEndX = Parent->MouseX;
    Parent->MoveEndY = Parent->MouseY;
    if (HasMoved) {
        UpdateIllusivePosition();
        if (canvas)
            DrawArrowBox(*canvas, IllusiveStartX, IllusiveStartY, IllusiveEndX, IllusiveEndY, IllusiveArrowEndX,
                         IllusiveArrowEndY);
    } else {
        // The first move draws nothing and just places the dragged outline on the object itself.
        // The next move then starts by drawing there, which cancels the object's own picture.
        HasMoved = true;
        IllusiveStartX = StartX, IllusiveStartY = StartY, IllusiveEndX = EndX, IllusiveEndY = EndY;
        IllusiveArrowEndX = ArrowEndX, IllusiveArrowEndY = ArrowEndY;
    }
}

void TZrKovraChartArrowBox::CommitMove() {
    TZrKovraChartUserObject::CommitMove();
    // The base class knows nothing of the tip, so it is taken over here; without this the arrow
    // would spring back after a drag.
    ArrowEndX = IllusiveArrowEndX, ArrowEndY = IllusiveArrowEndY;
}

}  // namespace kovra
