// The texts around the chart: title and subtitle, legend, footnote, author
// and the data-source watermark.
#include <algorithm>

#include "kovra/chart/ZrKovraChart.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// The font of a profile record: the user's, else the default profile's,
// else the built-in one. AUserOnly looks in the user profile alone.
void pickFont(TZrKovraFont& AFont, const TZrKovraProfile* AUser, const TZrKovraProfile* ADefault,
              std::unique_ptr<TFontProps> TZrKovraProfile::*AField, bool AUserOnly, const TZrKovraFont& ABuiltIn) {
    // The choice is made per record and not per attribute: a profile that holds the record
    // supplies every value SetFromProps copies, and nothing is merged in from the next source. A
    // null unique_ptr means that the profile has no such record.
    if (AUser && (AUser->*AField))
        AFont.SetFromProps(*(AUser->*AField));
    else if (!AUserOnly && ADefault && (ADefault->*AField))
        AFont.SetFromProps(*(ADefault->*AField));
    else
        AFont = ABuiltIn;
}

// Both sets of arguments are passed, and the UI language decides which one is used. The colour is
// left as a new TZrKovraFont has it, so a caller that needs another sets it afterwards.
TZrKovraFont builtIn(std::string_view cnName, int cnSize, bool cnBold, bool cnItalic, std::string_view enName,
                     int enSize, bool enBold, bool enItalic) {
    TZrKovraFont f;
    if (IsChineseUI()) {
        f.Assign(cnName, cnSize, cnBold, cnItalic);
        f.Charset = gfx::GB2312_CHARSET;
    } else {
        f.Assign(enName, enSize, enBold, enItalic);
    }
    return f;
}

bool isBlank(const std::string& s) { return IsBlankText(s); }

// The extent of a text in a font on the chart's canvas (nothing without one).
gfx::Size extentIn(const TZrKovraChart* AChart, const TZrKovraFont& AFont, std::string_view AText) {
    if (!AChart || !AChart->Canvas)
        return {};
    gfx::Canvas& c = *AChart->Canvas;
    gfx::ScopedFont sf(c, AFont.ToGfx());
    return c.textExtent(AText);
}

// Unlike extentIn this does not test the canvas, so the Paint methods must run only while the
// chart has one. The font, text colour and background mode stay set on the canvas afterwards.
void textIn(TZrKovraChart* AChart, const TZrKovraFont& AFont, int x, int y, std::string_view AText) {
    gfx::Canvas& c = *AChart->Canvas;
    c.setFont(AFont.ToGfx());
    c.setTextColor(ColorToRGB(AFont.Color));
    c.setBkMode(gfx::BkMode::Transparent);
    c.textOut(x, y, AText);
}

// One fortieth of the chart's width, so a chart 800 wide keeps 20 free at the side.
int sideMargin(const TZrKovraChart* c) { return KovraRound(c->Width / 40.0); }

}  // namespace

// --- fonts ------------------------------------------------------------------------

void TZrKovraFont::Assign(std::string_view AName, int ASize, bool ABold, bool AItalic) {
    Name = std::string(AName);
    Size = ASize;
    Bold = ABold;
    Italic = AItalic;
    // Both line styles are cleared on purpose, while Charset and Color keep their values. That is
    // why builtIn sets the charset separately.
    Underline = StrikeOut = false;
}

void TZrKovraFont::SetFromProps(const TFontProps& AProps) {
    Charset = AProps.Charset;
    Color = static_cast<TColor>(AProps.Color);
    Name = FieldText(AProps.Name, sizeof AProps.Name);
    Size = AProps.Size;
    Bold = AProps.Style_Bold != 0;
    Italic = AProps.Style_Italic != 0;
    Underline = AProps.Style_Underline != 0;
    StrikeOut = AProps.Style_StrikeOut != 0;
}

gfx::Font TZrKovraFont::ToGfx() const {
    gfx::Font f;
    f.face = Name;
    // Sizes come from files; no chart text is drawn larger than this.
    f.height = gfx::Font::heightFromPoints(std::clamp(Size, -1000, 1000));
    f.weight = Bold ? 700 : 400;
    f.italic = Italic;
    f.underline = Underline;
    f.strikeOut = StrikeOut;
    f.charset = Charset;
    return f;
}

// --- title ------------------------------------------------------------------------

void TZrKovraTitleInfo::Initialize(bool ADefault) {
    // With ADefault the user profile is treated as absent, so the settings come from the default
    // profile or the built-in values.
    const TZrKovraProfile* user = ADefault ? nullptr : Parent->UserProfile;
    const TZrKovraProfile* def = Parent->DefaultProfile;
    pickFont(Font, user, def, &TZrKovraProfile::MainTitleFontProps, false,
             builtIn("宋体", 12, true, false, "Arial", 8, true, false));
    // The subtitle does not fall back the way the title does. Outside default mode a user profile
    // without a subtitle record leads straight to the built-in font, even if the default profile
    // has a record.
    if (ADefault)
        pickFont(SubTitleFont, nullptr, def, &TZrKovraProfile::SubTitleFontProps, false,
                 builtIn("宋体", 9, false, false, "Arial", 8, true, false));
    else
        pickFont(SubTitleFont, user, nullptr, &TZrKovraProfile::SubTitleFontProps, true,
                 builtIn("宋体", 9, false, false, "Arial", 8, true, false));
    // The alignment comes from one whole profile, the user's if there is one. With neither profile
    // Align keeps its present value.
    const TZrKovraProfile* p = user ? user : def;
    if (p)
        Align = p->TitleAlignment;
    Color = clBlack;
}

// The fixed 25 matches the offsets in Paint: 20 above the title and 5 between the two lines. With
// a title 16 high and a subtitle 12 high the result is 53, and Paint starts the subtitle at 41, so
// it ends at 53 too. Change both together, since the legend at the top is placed by this height.
int TZrKovraTitleInfo::GetHeight() {
    int h = 25;
    if (!isBlank(Title))
        h += extentIn(Parent, Font, Title).cy;
    if (!isBlank(SubTitle))
        h += extentIn(Parent, SubTitleFont, SubTitle).cy;
    return h;
}

void TZrKovraTitleInfo::Paint() {
    TZrKovraChart* c = Parent;
    // Gives the left edge for a text of width w. On a chart 800 wide with a text of 200, left
    // gives 20, right gives 580 and the default case, centred, gives 300, each counted from the
    // chart's Left.
    auto xOf = [&](int w) {
        switch (Align) {
            case TAlignment::taLeftJustify:
                return c->Left + sideMargin(c);
            case TAlignment::taRightJustify:
                return c->Left + c->Width - sideMargin(c) - w;
            default:
                return c->Left + (c->Width - w) / 2;
        }
    };
    const gfx::Size t = extentIn(c, Font, Title);
    textIn(c, Font, xOf(t.cx), c->Top + 20, Title);
    const gfx::Size s = extentIn(c, SubTitleFont, SubTitle);
    textIn(c, SubTitleFont, xOf(s.cx), c->Top + t.cy + 25, SubTitle);
}

// --- legend -----------------------------------------------------------------------

void TZrKovraLegendInfo::Initialize(bool ADefault) {
    const TZrKovraProfile* user = ADefault ? nullptr : Parent->UserProfile;
    const TZrKovraProfile* def = Parent->DefaultProfile;
    pickFont(Font, user, def, &TZrKovraProfile::LegendFontProps, false,
             builtIn("宋体", 12, false, false, "Arial", 12, false, false));
    const TZrKovraProfile* p = user ? user : def;
    if (p)
        Position = p->LegendPosition;
}

int TZrKovraLegendInfo::GetVisibleCount() const {
    int n = 0;
    for (const auto& sc : Parent->SubCharts)
        for (const auto& s : sc->Datas)
            n += s->Visible ? 1 : 0;
    return n;
}

// Paint puts two entries in a row, so an odd count is rounded up: 5 visible series need 3 rows.
int TZrKovraLegendInfo::GetRows() const {
    const int n = GetVisibleCount();
    return n / 2 + (n % 2);
}

int TZrKovraLegendInfo::GetHeight() {
    if (!Visible)
        return 0;
    // The row height must stay the same as rowH in Paint, including the gap of 3, or a legend at
    // the bottom would no longer fit the space kept for it.
    return GetRows() * (extentIn(Parent, Font, "Wg").cy + 3);
}

void TZrKovraLegendInfo::Paint() {
    TZrKovraChart* c = Parent;
    std::vector<TZrKovraSeries*> shown;
    for (const auto& sc : c->SubCharts)
        for (const auto& s : sc->Datas)
            if (s->Visible)
                shown.push_back(s.get());
    if (shown.empty())
        return;
    int maxW = 0;
    // The widest caption sets the place of the left column, so that all its entries start at the
    // same x.
    for (TZrKovraSeries* s : shown)
        maxW = std::max(maxW, extentIn(c, Font, s->GetLegendCaption()).cx);
    const int rowH = extentIn(c, Font, "Wg").cy + 3;
    int y;
    // The bottom is stacked upwards: watermark, then the taller of footnote and author, which
    // share one band, then the legend. With a height of 400, a watermark of 17, a footnote of 14,
    // no author and a legend of 34, y is 335 below Top.
    if (Position == TZrKovraLegendPosition::lpBottom)
        y = c->Top + c->Height - c->Watermark->GetHeight() - GetHeight() -
            std::max(c->FootNote->GetHeight(), c->Author->GetHeight());
    else
        y = c->Top + 20 + (c->IsShowTitleInfo ? c->TitleInfo->GetHeight() : 0);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        int x;
        // Each entry keeps 38 in front of its caption for the series' sample. With a width of 800
        // and maxW 100, a single entry is centred at 331; otherwise the left column starts at 257,
        // its captions end by 395, and the right column starts at 400.
        if (shown.size() == 1) {
            x = c->Left + (c->Width - maxW - 38) / 2;
        } else if (i % 2 == 0) {
            x = c->Left + c->Width / 2 - maxW - 43;
            // A new row begins at each even index except 0, so entries 0 and 1 share the first row
            // and 2 and 3 the second.
            if (i > 0)
                y += rowH;
        } else {
            x = c->Left + c->Width / 2;
        }
        c->Canvas->setFont(Font.ToGfx());
        shown[i]->DrawLegend(*c->Canvas, x, y);
        textIn(c, Font, x + 38, y, shown[i]->GetLegendCaption());
    }
}

// --- footnote and author ---------------------------------------------------------------

void TZrKovraFootNote::Initialize(bool ADefault) {
    const TZrKovraProfile* user = ADefault ? nullptr : Parent->UserProfile;
    const TZrKovraProfile* def = Parent->DefaultProfile;
    // One class serves both texts. FIsAuthor selects the profile record and built-in font here,
    // and the side of the chart in Paint.
    if (FIsAuthor)
        pickFont(Font, user, def, &TZrKovraProfile::AuthorFontProps, false,
                 builtIn("宋体", 9, false, false, "Arial", 10, false, false));
    else
        pickFont(Font, user, def, &TZrKovraProfile::FootNoteFontProps, false,
                 builtIn("宋体", 9, false, true, "Arial", 7, false, true));
}

int TZrKovraFootNote::GetHeight() {
    // A blank caption takes no room at all, not even the gap of 5, so the legend can move down
    // into it.
    if (isBlank(Caption))
        return 0;
    return extentIn(Parent, Font, Caption).cy + 5;
}

void TZrKovraFootNote::Paint() {
    TZrKovraChart* c = Parent;
    const gfx::Size s = extentIn(c, Font, Caption);
    const int y = c->Top + c->Height - s.cy - c->Watermark->GetHeight();
    const int x = FIsAuthor ? c->Left + c->Width - sideMargin(c) - s.cx : c->Left + sideMargin(c);
    textIn(c, Font, x, y, Caption);
}

// --- watermark ----------------------------------------------------------------------

void TZrKovraWatermark::Initialize(bool ADefault) {
    const TZrKovraProfile* user = ADefault ? nullptr : Parent->UserProfile;
    const TZrKovraProfile* def = Parent->DefaultProfile;
    TZrKovraFont b = builtIn("宋体", 12, true, false, "Arial", 12, true, false);
    // The silver is part of the built-in font only; a profile record brings its own colour.
    b.Color = clSilver;
    pickFont(Font, user, def, &TZrKovraProfile::WatermarkFontProps, false, b);
    const TZrKovraProfile* p = user ? user : def;
    if (p) {
        Align = p->WatermarkAlignment;
        Position = p->SourcePosition;
    }
    // This is reset on each call, so a caller that wants the other source caption must set it
    // after Initialize.
    IsIncludeChinaBond = false;
}

std::string TZrKovraWatermark::GetDisplayCaption() const {
    std::string s = IsIncludeChinaBond ? GetSourceCaptionChinaBond() : GetSourceCaption();
    // The separator is added only when there is a caption to follow it, and it is the full-width
    // comma in the Chinese text.
    if (!Caption.empty())
        s += SelectTextByLanguage("，", ",") + Caption;
    return s;
}

int TZrKovraWatermark::GetHeight() {
    const std::string s = GetDisplayCaption();
    if (isBlank(s))
        return 0;
    return extentIn(Parent, Font, s).cy + 5;
}

void TZrKovraWatermark::Paint() {
    TZrKovraChart* c = Parent;
    TZrKovraFont f = Font;
    // Plain white is replaced by silver on the local copy, so Font itself keeps the chosen colour.
    // A colour value with a nonzero top byte is left alone, even if it resolves to white.
    if (ColorToRGB(f.Color) == 0xFFFFFF && (static_cast<std::uint32_t>(f.Color) >> 24) == 0)
        f.Color = clSilver;
    const std::string s = GetDisplayCaption();
    const gfx::Size e = extentIn(c, f, s);
    const bool bottom =
        Position == TZrKovraSourcePosition::srcLeftBottom || Position == TZrKovraSourcePosition::srcRightBottom;
    const bool left =
        Position == TZrKovraSourcePosition::srcLeftTop || Position == TZrKovraSourcePosition::srcLeftBottom;
    // The text stands 2 from the edge. GetHeight adds 5, which leaves 3 between the text and
    // whatever is stacked above it at the bottom.
    const int y = bottom ? c->Top + c->Height - e.cy - 2 : c->Top + 2;
    const int x = left ? c->Left + sideMargin(c) : c->Left + c->Width - sideMargin(c) - e.cx;
    textIn(c, f, x, y, s);
}

}  // namespace kovra
