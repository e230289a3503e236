/*
 * Holds the chart's settings and series and paints them onto a canvas. Callers add series and
 * data, which changes shared chart, axis and series objects; nothing is painted until Draw runs.
 * Draw prepares the series and their bounds, and RepaintChart then works inwards: captions and
 * legend take their space from the edges, the remaining frame is divided into images, and series,
 * marks and user drawings follow. Each stage reads what the one before stored, so their order
 * matters. Charts in the IsYlBar mode, horizontal bars and visible pies branch off to painters of
 * their own.
 */
#include "Components/tzmchart/uZrZMChart.h"

#include "platform/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tzmchart {

namespace {

// TTitle::Draw looks for these prefixes to swap languages and to avoid adding one twice. They must
// contain no blanks, because the text is stripped of blanks before the current prefix is searched
// for.
constexpr const char* kSourceZh = "数据来源:Zelm资讯";
constexpr const char* kSourceEn = "Source:Zelm";

// The size is a lower limit, not a fixed value: 7 becomes 9 in Chinese, while 12 stays 12. Chinese
// keeps the font's name; other languages replace it.
void applyLanguageRule(TFont& f, TLanguage l) {
    if (l == TLanguage::Chinese) {
        f.Charset = gfx::GB2312_CHARSET;
        f.Size = std::max(f.Size, 9);
    } else {
        f.Name = "MS Sans Serif";
        f.Charset = gfx::ANSI_CHARSET;
        f.Size = std::max(f.Size, 8);
    }
}

// Unlike the rule for captions, this leaves the font name alone.
void applyCharset(TFont& f, TLanguage l) {
    f.Charset = l == TLanguage::English ? gfx::ANSI_CHARSET : gfx::GB2312_CHARSET;
    f.Size = std::max(f.Size, l == TLanguage::English ? 8 : 9);
}

// Drops ASCII spaces and the three-byte ideographic space; tabs and other characters stay. Near
// the end of the string compare sees fewer than three bytes and simply does not match.
std::string removeBlanks(const std::string& s) {
    std::string out;
    const std::string ideographic = "\xE3\x80\x80";  // U+3000
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == ' ') {
            ++i;
        } else if (s.compare(i, 3, ideographic) == 0) {
            i += 3;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Bytes of the UTF-8 character starting at s[i].
std::size_t charLen(const std::string& s, std::size_t i) {
    // Zero at the end of the string lets the caller erase "one character" from an empty text
    // without a special case.
    if (i >= s.size())
        return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0x2C is one byte, 0xEF three. The result is capped at the
    // bytes left, so a cut-off character cannot reach past the end.
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}

}  // namespace

// The language is read at the time of the call, so a font set earlier follows a language change
// only when it is set again, as applyLanguageFonts does.
void TTitle::SetFont(const TFont& f) {
    FFont = f;
    applyLanguageRule(FFont, GB.Chart().Language);
}

// Besides drawing, this stores X, and for the source caption also Text, Y, Height and the StartY
// or EndY limit that normalCaptions reads back. Titles need Y, Startx and Endx beforehand; foot
// and author need both X and Y.
void TTitle::Draw(gfx::Canvas& ca) {
    UseFont(ca, FFont);
    ca.setBkMode(gfx::BkMode::Transparent);
    const TChartZm& c = GB.Chart();
    std::string caption = Text;
    if (TitleType == TTitleType::ttSource) {
        std::string prefix;
        if (!Text.empty()) {
            const bool en = c.Language == TLanguage::English;
            prefix = en ? kSourceEn : kSourceZh;
            const std::string other = en ? kSourceZh : kSourceEn;
            std::string t = Text;
            // Text that begins with the other language's prefix is replaced as a whole by the
            // current prefix, so anything after the old prefix is dropped.
            if (t.rfind(other, 0) == 0)
                t = prefix;
            t = removeBlanks(t);
            // Makes repeated painting stable. "a b" becomes prefix + ",ab" and is stored; the next
            // pass removes the prefix and one separator character, is left with "ab", and builds
            // the same caption again. The separator may be a multi-byte comma, hence charLen.
            if (t.rfind(prefix, 0) == 0) {
                t.erase(0, prefix.size());
                t.erase(0, charLen(t, 0));
            }
            caption = t.empty() ? prefix : prefix + "," + t;
            Text = caption;
        }
        const int lh = LineHeight(ca);
        const int tw = TextWidth(ca, caption);
        Y = 0;
        switch (Position) {
            case TDataSourcePosition::dpLeftTop:
                X = 20;
                Y = 0;
                break;
            case TDataSourcePosition::dpRightTop:
                X = c.tpWidth - tw - 20;
                Y = 0;
                break;
            case TDataSourcePosition::dpLeftBottom:
                X = 20;
                Y = c.tpHeight - lh;
                break;
            case TDataSourcePosition::dpRightBottom:
                X = c.tpWidth - tw - 20;
                Y = c.tpHeight - lh;
                break;
        }
        Height = lh;
        // Narrows the free band on the side where the source stands and never widens it. With a
        // height of 400, a line of 16 and EndY at 360, the limit 384 changes nothing. An empty
        // source is not drawn but still takes part here.
        if (Position == TDataSourcePosition::dpLeftTop || Position == TDataSourcePosition::dpRightTop)
            StartY = std::max(StartY, lh);
        else
            EndY = std::min(EndY, c.tpHeight - lh);
    } else if (TitleType == TTitleType::ttMainTitle || TitleType == TTitleType::ttSubTitle) {
        const int tw = TextWidth(ca, caption);
        switch (Align) {
            case TAlignZM::alLeft:
                X = Startx;
                break;
            case TAlignZM::alCenter:
                // Centers between the limits: Startx 40, Endx 440 and a width of 100 give 240 - 50
                // = 190.
                X = Round((Endx + Startx) / 2.0) - Round(tw / 2.0);
                break;
            case TAlignZM::alRight:
                X = Endx - tw;
                break;
        }
    }
    if (!caption.empty())
        ca.textOut(X, Y, caption);
}

// The global object has to exist before the image list and the captions, which are built with a
// reference to it. The language is set before InitChart because setting the caption fonts there
// reads it.
TZMChartCore::TZMChartCore()
    : FGlobal(std::make_unique<TGlobal>()),
      FAllImg(std::make_unique<TAllImg>(*FGlobal)),
      cSource(*FGlobal, TTitleType::ttSource),
      cTitle(*FGlobal, TTitleType::ttMainTitle),
      cSubTitle(*FGlobal, TTitleType::ttSubTitle),
      cFoot(*FGlobal, TTitleType::ttFoot),
      cAuthor(*FGlobal, TTitleType::ttAuthor) {
    TChartZm& c = Chart();
    c.Language = TLanguage::Chinese;
    c.Font = ControlFont();
    c.ShowToolbar = true;
    TAxisBottom& ab = AxBottom();
    ab.XLabelAngle = 0;
    ab.TiTleFont = ControlFont();
    ab.AutoLabel = true;
    ab.XLabelByOrder = true;
    AllSe().ShowOneSeries = false;
    AllSe().HasSpLine = false;
    AllSe().FirstDraw = true;
    AllSe().ShowLegendCheckbox = true;
    AllSe().ShowSeriesListBox = false;
    BtnEnabled.assign(19, "1");
    c.DateFormat = "yyyy-mm-dd";
    c.OneColor = false;
    // InitChart clears the other four caption texts but not this one, so the source line set here
    // survives it.
    cSource.Text = c.Language == TLanguage::English ? kSourceEn : kSourceZh;
    InitChart();
}

TZMChartCore::~TZMChartCore() = default;

TTitle& TZMChartCore::Caption(TTitleType t) {
    switch (t) {
        case TTitleType::ttSource:
            return cSource;
        case TTitleType::ttMainTitle:
            return cTitle;
        case TTitleType::ttSubTitle:
            return cSubTitle;
        case TTitleType::ttFoot:
            return cFoot;
        case TTitleType::ttAuthor:
            return cAuthor;
    }
    // Reached for a value outside the enumeration; the main title serves as the fallback.
    return cTitle;
}

// Returns the chart to its defaults and deletes all series, so data must be added afterwards.
// Language, source text and toolbar switches are kept. ChartNone marks values that have not been
// worked out yet.
void TZMChartCore::InitChart() {
    AxBottom().MaxMarkLength = 0;
    InitTemplateColors();
    Chart().UseTemplate = true;
    AxBottom().DataMinx = ChartNone;
    AxBottom().CurrentMinx = ChartNone;
    const TFont working;  // "新宋体", 134, 9
    cTitle.Text.clear();
    cSubTitle.Text.clear();
    for (TTitle* t : {&cTitle, &cSubTitle, &cSource, &cFoot, &cAuthor})
        t->SetFont(working);
    SetTitleAlign(TAlignZM::alLeft);
    cSource.Position = TDataSourcePosition::dpRightBottom;
    cFoot.Text.clear();
    cAuthor.Text.clear();
    // Must follow the font loop above: SetFont would lift the size back to the language's minimum,
    // while the raw setter lets 9 - 2 = 7 stand.
    cAuthor.SetFontSizeRaw(working.Size - 2);
    Chart().TotalPointCount = ChartNone;
    AllSe().LegendFont = working;
    AllSe().LegendPosition = TlegendPosition::lpRight;
    AllAx().LeftAxisFont = working;
    AllAx().RightAxisFont = working;
    AxBottom().BottomAxisFont = working;
    AllAx().LeftAxisScaleLength = AllAx().RightAxisScaleLength = AxBottom().ScaleLength = 8;
    DeleteAllSeries();
    MarginLeft = MarginRight = 5;
    MarginTop = MarginBottom = 10;
    Chart().AxisX1 = ChartNone;
    AllAx().SetAxisLogString("0,0,0,0,0,0");
    AllAx().SetAxisUnitString(",,,,,");
    AllAx().SetAxisAutoBoundString("1,1,1,1,1,1");
    AllAx().SetAxisMinyString("0,0,0,0,0,0");
    AllAx().SetAxisMaxyString("10,10,10,10,10,10");
    AllAx().SetAxisName(",,,,,");
    // Generic because the side axes and the bottom axis are passed to it in turn; it may touch
    // only fields that both have.
    auto axisDefaults = [](auto& a) {
        a.AutoMin = a.AutoMax = a.AutoStep = true;
        a.MinStepCount = 2;
        a.ScaleStyle = a.MinScaleStyle = TScaleStyle::ssOut;
        a.ShowBaseLine = false;
        a.BaseNumber = 0;
        a.NumberStyle = TNumberStyle::nsNormal;
        a.DecimalCount = 2;
        a.KiloBit = false;
    };
    for (auto& row : AllAx().AxisData)
        for (TAxisLeft& a : row) {
            axisDefaults(a);
            a.Color = 0;
        }
    axisDefaults(AxBottom());
    AxBottom().DateUnit = TDateUnit::duDay;
    AxBottom().AutoBaseUnit = false;
    AxBottom().BaseUnit = TDateUnit::duDay;
    AllSe().Seid = 0;
}

// Adding a normal series leaves the IsYlBar mode. IsHBar follows the newest series for now, but
// RepaintChart sets it again from the first one.
bool TZMChartCore::AddSeries(const std::string& name, TImgPosition ip, TAxisPosition ap, TSeriesStyle style,
                             gfx::Color lineColor, gfx::Color areaColor, bool isXLabelDate) {
    AllSe().IsYlBar = false;
    Chart().IsHBar = style == TSeriesStyle::ssHBar;
    FHasBtn = true;
    const bool added = AllSe().AddSeries(name, ip, ap, style, lineColor, areaColor, isXLabelDate);
    if (AllSe().Count() > 0) {
        const auto& symbols = PointSymbols();
        TZrSeries& last = *AllSe().Series.back();
        // A new series takes the next symbol and starts over when they run out: with 8 symbols,
        // the ninth series gets 8 % 8 = 0. If nothing was added, the last series keeps its symbol
        // and just has its bitmap set again.
        if (added)
            last.PointStyle = (AllSe().Count() - 1) % int(symbols.size());
        AllSe().SetPointStyleBMP(AllSe().Count() - 1, symbols);
    }
    Chart().x2 = ChartNone;
    return added;
}

void TZMChartCore::AddSeriesData(const std::string& name, double x, double y, const std::string& xLabel, bool isNull) {
    AllSe().AddSeriesData(name, x, y, xLabel, isNull);
}

void TZMChartCore::AddSeriesDataObject(const std::string& name, double x, double y, const std::string& xLabel,
                                       bool isNull, TChartObject* ob) {
    AllSe().AddSeriesData(name, x, y, xLabel, isNull, ob);
}

void TZMChartCore::AddSeriesDataBlock(const std::string& name, double x, double y, int arrow, const std::string& xLabel,
                                      bool isNull) {
    AllSe().AddSeriesDataBlock(name, x, y, arrow, xLabel, isNull);
}

void TZMChartCore::DeleteAllSeries() { AllSe().DeleteAllSeries(); }

// In the IsYlBar mode the name is ignored and the whole set goes at once. The legend checkboxes
// are hidden first in either case.
void TZMChartCore::DeleteSeries(const std::string& name) {
    for (auto& s : AllSe().Series)
        s->Chk.Visible = false;
    if (AllSe().IsYlBar) {
        AllSe().IsYlBar = false;
        AllSe().Series.clear();
        return;
    }
    AllSe().DeleteSeries(name);
}

// Returns false for an unknown name. cData is emptied along with the change, and nothing is
// redrawn here.
bool TZMChartCore::ShowSeries(const std::string& name, bool visible) {
    const int i = AllSe().GetSeriesIndex(name);
    if (i < 0)
        return false;
    AllSe()[i].Visible = visible;
    AllSe()[i].cData.clear();
    return true;
}

void TZMChartCore::SetLegendFont(const TFont& f) {
    AllSe().SetLegendFont(f);
    // Copies the font back from AllSe() rather than from f, so the series get exactly what
    // SetLegendFont stored.
    for (auto& s : AllSe().Series)
        s->LegendFont = AllSe().LegendFont;
}

// The result is not the visibility: it tells whether TotalPointCount holds a value. InitChart and
// Draw both reset that to ChartNone.
bool TZMChartCore::SetLegendVisible(bool v) {
    AllSe().LegendVisible = v;
    return Chart().TotalPointCount != ChartNone;
}

// Fills the current clip box, which may be smaller than the canvas.
void TZMChartCore::ClearChart(gfx::Canvas& ca) { ca.fillRect(ca.clipBox(), gfx::Brush::solid(BackColor)); }

// The full paint cycle. CalBound has to come before RepaintChart, which takes the axis limits and
// the toolbar rules from the data bounds.
void TZMChartCore::Draw(gfx::Canvas& ca) {
    TZrAllSeries& se = AllSe();
    se.SetSeOldData();
    if (se.MultiYPoint)
        for (auto& s : se.Series)
            s->RestoreFirstState();
    // Keeps the starting state once, at the first paint where the first series has data, for
    // toolbar button 1 to restore. Clearing FirstDraw stops later paints from replacing it with a
    // changed state.
    if (!se.Series.empty() && se.FirstDraw && !se.Series.front()->Data.empty()) {
        for (auto& s : se.Series) {
            s->KeepFirstState();
            if (s->Style == TSeriesStyle::ssSpLine)
                se.HasSpLine = true;
        }
        se.FirstDraw = false;
    }
    se.CalBound();
    Chart().TotalPointCount = ChartNone;
    RepaintChart(ca);
    Chart().InitDataCount = 0;
    // Reset after the repaint, because RepaintChart still hands the current tool to DrawFeature.
    Tool = se.HasSpLine ? TTool::Rule : TTool::Select;
}

// Adds one unit on the right as room for the last point's slot. With x from 1 to 10 and the view
// ending at 10, the end becomes 11; a view zoomed to end at 6 is left alone. Area charts with
// several points get no extra unit, a single point gets it with any style.
void TZMChartCore::PadCategoryRange() {
    TZrAllSeries& se = AllSe();
    TAxisBottom& ab = AxBottom();
    if (se.Series.empty())
        return;
    const TZrSeries& first = *se.Series.front();
    const bool anyArea =
        std::any_of(se.Series.begin(), se.Series.end(), [](const auto& s) { return s->Style == TSeriesStyle::ssArea; });
    if (first.Data.size() > 1 && (ab.CurrentMaxx == ab.CurrentMinx || ab.CurrentMaxx == first.Data.back().x) &&
        !anyArea)
        ab.CurrentMaxx += 1;
    else if (first.Data.size() == 1)
        ab.CurrentMaxx += 1;
}

// Runs on each repaint so that a changed language reaches all fonts. Sizes only rise: a font
// lifted to 9 for Chinese stays at 9 after switching to English.
void TZMChartCore::applyLanguageFonts() {
    const TLanguage l = Chart().Language;
    applyCharset(AllSe().LegendFont, l);
    applyCharset(AxBottom().BottomAxisFont, l);
    applyCharset(AllAx().LeftAxisFont, l);
    applyCharset(AllAx().RightAxisFont, l);
    for (auto& s : AllSe().Series) {
        applyCharset(s->MarkFont, l);
        applyCharset(s->TextFont, l);
    }
    // Each caption's own rule again (the author's 7 points of a new chart
    // become 9 here, as they always did).
    for (TTitle* t : {&cSource, &cTitle, &cSubTitle, &cFoot, &cAuthor})
        t->SetFont(t->Font());
}

void TZMChartCore::syncSeriesList() {
    TZrAllSeries& se = AllSe();
    bool seenVisible = false;
    for (std::size_t i = 0; i < se.Series.size(); ++i) {
        TZrSeries& s = *se.Series[i];
        // In single-series mode the first visible series wins and later ones are hidden for good,
        // not just for this paint: hidden, visible, visible becomes hidden, visible, hidden.
        if (se.ShowOneSeries) {
            if (s.Visible && seenVisible)
                s.Visible = false;
            seenVisible |= s.Visible;
        }
        s.Chk.Tag = int(i);
        s.Chk.Visible = false;
        se.SetPointStyleBMP(int(i), PointSymbols());
    }
}

// Rebuilds the list of axes to paint, one for each pair of side and image that a visible series
// uses. The entries are copies, so lasting settings belong in AxisData, not in Axis.
void TZMChartCore::collectAxes() {
    TAllAxis& all = AllAx();
    all.Axis.clear();
    for (auto& sp : AllSe().Series) {
        TZrSeries& s = *sp;
        s.NoData = s.Data.empty();
        if (!s.Visible)
            continue;
        auto it = std::find_if(all.Axis.begin(), all.Axis.end(), [&](const TAxisLeft& a) {
            return a.AxisPosition == s.AxisPosition && a.ImgPosition == s.ImgPosition;
        });
        if (it == all.Axis.end()) {
            TAxisLeft a = all.Data(s.AxisPosition, s.ImgPosition);
            a.ImgPosition = s.ImgPosition;
            a.AxisPosition = s.AxisPosition;
            a.SeStyle = s.Style;
            all.Axis.push_back(a);
        }
        // A new axis is the last entry at this moment, so all of them receive the same data bounds
        // even when a later series finds an existing axis further up.
        all.Axis.back().CurrentMinY = AxBottom().DataMiny;
        all.Axis.back().CurrentMaxY = AxBottom().DataMaxy;
        s.Log = all.Data(s.AxisPosition, s.ImgPosition).Log;
    }
}

// Returns the legend's width, or 0 when it is hidden, and narrows top and bottom to what captions
// and legend leave free.
int TZMChartCore::captionsAndLegend(gfx::Canvas& ca, int& top, int& bottom, int& left, int& right) {
    TZrAllSeries& se = AllSe();
    normalCaptions(ca, top, bottom, left, right);
    if (!se.LegendVisible) {
        for (auto& s : se.Series)
            s->Chk.Visible = false;
        return 0;
    }
    // LayoutChart uses the same 17 and 24 to make room for a legend on the right; change them
    // together.
    const int chkWidth = se.ShowSeriesListBox ? 0 : 17;
    const tTwoPoint p = se.CalLegend(left, right, top, bottom, 24, chkWidth, ca);
    top = p.x1;
    bottom = p.y1;
    return p.x2;
}

// Takes space from the outside in, so the order of the captions is their order on the page.
// Margins are percentages: a height of 400 with margins of 10 gives top 40 and bottom 360. ZmTitle
// lists pointers to the captions placed in this pass, the source even when it is empty. The return
// value is a constant 0.
int TZMChartCore::normalCaptions(gfx::Canvas& ca, int& top, int& bottom, int& left, int& right) {
    const int W = Chart().tpWidth, H = Chart().tpHeight;
    ZmTitle.clear();
    top = Round(H * MarginTop / 100.0);
    bottom = Round((1 - MarginBottom / 100.0) * H);
    cSource.StartY = top;
    cSource.EndY = bottom;
    // StartY and EndY go in as the free band and come back reduced by the source line.
    cSource.Draw(ca);
    top = cSource.StartY;
    bottom = cSource.EndY;
    ZmTitle.push_back(&cSource);
    UseFont(ca, AllAx().LeftAxisFont);
    left = LineHeight(ca) + Round(W * MarginLeft / 100.0);
    right = Round((1 - MarginRight / 100.0) * W);
    for (TTitle* t : {&cTitle, &cSubTitle}) {
        if (t->Text.empty())
            continue;
        t->Y = top;
        t->Startx = left;
        t->Endx = right;
        t->Draw(ca);
        ZmTitle.push_back(t);
        UseFont(ca, t->Font());
        // Measured in the title's own font, so a large main title pushes the subtitle down by its
        // full line.
        top += LineHeight(ca);
    }
    if (!cFoot.Text.empty()) {
        UseFont(ca, cFoot.Font());
        bottom -= LineHeight(ca);
        cFoot.X = left;
        cFoot.Y = bottom;
        cFoot.Draw(ca);
        ZmTitle.push_back(&cFoot);
    }
    if (!cAuthor.Text.empty()) {
        UseFont(ca, cAuthor.Font());
        const int w = TextWidth(ca, cAuthor.Text);
        const int ah = LineHeight(ca);
        // Foot and author share one row. If the foot is 16 high and the author 20, only the
        // missing 4 are taken; a foot at least as high needs nothing more.
        if (!cFoot.Text.empty()) {
            UseFont(ca, cFoot.Font());
            const int fh = LineHeight(ca);
            if (fh < ah)
                bottom -= ah - fh;
        } else {
            bottom -= ah;
        }
        cAuthor.X = right - w;
        cAuthor.Y = bottom;
        cAuthor.Draw(ca);
        ZmTitle.push_back(&cAuthor);
    }
    return 0;
}

// Works out the plot frame, AxisX1 to AxisX2 and AxisY1 to AxisY2, from the canvas minus captions,
// labels and legend. layoutImages divides that frame, so it has to run afterwards.
void TZMChartCore::LayoutChart(gfx::Canvas& ca) {
    if (AllSe().IsYlBar) {
        layoutYlBar(ca);
        return;
    }
    if (Chart().IsHBar) {
        layoutHBar(ca);
        return;
    }
    for (auto& s : AllSe().Series)
        s->Chk.Visible = false;
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TAllAxis& all = AllAx();
    TZrAllSeries& se = AllSe();
    const int W = c.tpWidth, H = c.tpHeight;
    int top, bottom, left, right;
    const int legendWidth = captionsAndLegend(ca, top, bottom, left, right);
    const int chkWidth = se.ShowSeriesListBox ? 0 : 17;
    UseFont(ca, all.LeftAxisFont);
    const int leftEdge = 2 * LineHeight(ca) + Round(W * MarginLeft / 100.0);
    // Finds the longest label of one side by character count, not by pixels. Names of block series
    // compete with the formatted maximum. The added "00" leaves slack and keeps some width even
    // for a side without axes.
    auto labelText = [&](TAxisPosition side) {
        std::string best;
        for (TAxisLeft& a : all.Axis) {
            if (a.AxisPosition != side)
                continue;
            for (auto& s : se.Series)
                if (s->AxisPosition == side && s->ImgPosition == a.ImgPosition && s->Style == TSeriesStyle::ssBlock) {
                    a.HasBlockSeries = true;
                    if (Utf8Length(s->Name) > Utf8Length(best))
                        best = s->Name;
                }
            const std::string t = GetFloatStr(a, ab.DataMaxy - ab.DataMiny, ab.DataMaxy, 0, c.AxisY2 - c.AxisY1);
            if (Utf8Length(t) > Utf8Length(best))
                best = t;
        }
        return best + "00";
    };
    const std::string leftText = labelText(TAxisPosition::apLeft);
    int leftLabelWidth = 0;
    // The one text is measured in the font of each stored axis and the widest result counts, so no
    // axis font makes it overflow.
    for (const auto& row : all.AxisData)
        for (const TAxisLeft& a : row) {
            UseFont(ca, a.Font);
            leftLabelWidth = std::max(leftLabelWidth, TextWidth(ca, leftText));
        }
    const bool pieForm = !se.Series.empty() && se.Series.front()->Style == TSeriesStyle::ssPie;
    if (pieForm)
        ab.XLabelAngle = 0;
    // A pie has no scale or labels to make room for. Otherwise an edge of 60, a scale of 8 and
    // labels of 30 put the axis at 60 + 8 + 30 + 4 = 102.
    c.AxisX1 = pieForm ? leftEdge : leftEdge + all.LeftAxisScaleLength + leftLabelWidth + 4;
    const std::string rightText = labelText(TAxisPosition::apRight);
    UseFont(ca, all.RightAxisFont);
    const int rightLabelWidth = TextWidth(ca, rightText);
    c.AxisX2 = pieForm ? right : right - all.RightAxisScaleLength - rightLabelWidth - LineHeight(ca);
    if (se.LegendPosition == TlegendPosition::lpRight && se.LegendVisible)
        c.AxisX2 -= 24 + chkWidth + legendWidth;
    c.AxisY1 = top + 4;
    int labelHeight, labelWidth;
    if (ab.XLabelAngle == 0) {
        UseFont(ca, ab.BottomAxisFont);
        labelHeight = LineHeight(ca);
        labelWidth = TextWidth(ca, "2009-10-10");
    } else if (ab.XLabelAngle > 0) {
        ca.setFont(GB().GetVFont(ab.BottomAxisFont, ab.XLabelAngle));
        labelHeight = 0;
        if (!se.Series.empty())
            for (const TData& d : se.Series.front()->Data) {
                std::string l = d.Mark;
                if (se.Series.front()->IsXlabelDate)
                    l = se.GetDateStr(l);
                if (ab.MaxMarkLength > 0 && Utf8Length(l) > std::size_t(ab.MaxMarkLength))
                    l = Utf8Left(l, std::size_t(ab.MaxMarkLength)) + "..";
                labelHeight = std::max(labelHeight, ca.textExtent(l).cx);
            }
        labelWidth = ca.textExtent("2009-10-10").cy;
    } else {
        labelHeight = 0;
        labelWidth = 0;
    }
    labelHeight += 3;
    // Uses the height stored when the source was drawn, so the captions must be laid out before
    // this.
    bottom = std::min(bottom, H - cSource.Height);
    UseFont(ca, ab.TiTleFont);
    c.AxisY2 = pieForm ? bottom - labelHeight : bottom - ab.ScaleLength - labelHeight - LineHeight(ca) - 10;
    if (se.HasVisiblePie()) {
        c.SelectImg.BottomAxisRc = {-1, -1, -1, -1};
    } else {
        const int lw = labelWidth + 3;
        // The first and last labels are centered on the ends of the axis, so the area reaches half
        // a label past the frame: a width of 61 gives 64, or 32 on each side.
        c.SelectImg.BottomAxisRc = {c.AxisX1 - Ceil(lw / 2.0), c.AxisY2, c.AxisX2 + Ceil(lw / 2.0), bottom};
    }
}

// Stacks the images from the bottom up. The caller sets drewAxis to false first, as it is only
// ever raised here.
void TZMChartCore::layoutImages(gfx::Canvas& ca, bool& drewAxis) {
    TChartZm& c = Chart();
    TAllImg& body = AllImg();
    TAllAxis& all = AllAx();
    TZrAllSeries& se = AllSe();
    UseFont(ca, all.LeftAxisFont);
    int gap = LineHeight(ca);
    UseFont(ca, all.RightAxisFont);
    gap = 2 * std::max(gap, LineHeight(ca));
    if (se.HasSpLine)
        gap = 0;
    const int imgCount = std::max(1, c.ImgCount);
    // The frame 20 to 420 with two images and a gap of 32 gives ((400 - 32) - 16) / 2 = 176 each.
    // The half gap taken off stays free above the top image.
    const int height = Round(((c.AxisY2 - c.AxisY1 - (imgCount - 1) * gap) - gap / 2.0) / imgCount);
    const bool pie = se.HasVisiblePie();
    int y = c.AxisY2;
    for (int ii = int(body.Img.size()) - 1; ii >= 0; --ii) {
        TImg& img = body.Img[std::size_t(ii)];
        if (!img.HasSeries)
            continue;
        img.DrawAxis = true;
        if (pie)
            for (auto& s : se.Series)
                if (s->Visible && s->ImgPosition == img.Position)
                    img.DrawAxis = false;
        int h = height;
        // With a spline series there are no gaps: image 0 takes the Scale share of the frame and
        // image 1 the rest.
        if (se.HasSpLine) {
            if (c.ImgCount == 1 || ii == 0)
                h = Round(body.Scale * (c.AxisY2 - c.AxisY1));
            else if (ii == 1)
                h = Round((1 - body.Scale) * (c.AxisY2 - c.AxisY1));
        }
        img.Bottom = y;
        img.Height = h;
        img.Left = c.AxisX1;
        img.Width = c.AxisX2 - c.AxisX1;
        for (int ai = 0; ai < int(all.Axis.size()); ++ai) {
            TAxisLeft& ax = all.Axis[std::size_t(ai)];
            if (ax.ImgPosition != img.Position)
                continue;
            ax.HasBlockSeries = std::any_of(se.Series.begin(), se.Series.end(), [&](const auto& s) {
                return s->ImgPosition == img.Position && s->AxisPosition == ax.AxisPosition &&
                       s->Style == TSeriesStyle::ssBlock;
            });
            if (img.Height > 5 && body.DrawPageAxis(ai, ii, ca))
                drewAxis = true;
        }
        // Bar slots of the image.
        int next = 0, maxPoints = 0;
        bool multiLeft = false, multiRight = false;
        for (auto& s : se.Series) {
            if (!s->Visible || s->ImgPosition != img.Position)
                continue;
            const bool counted = s->Style == TSeriesStyle::ssBar || s->Style == TSeriesStyle::ssMultiBar ||
                                 s->Style == TSeriesStyle::ssBlock;
            if (!counted)
                continue;
            maxPoints = std::max(maxPoints, int(s->Data.size()));
            // Each bar or block series gets a slot of its own, while all multi-bars on one side
            // share one. Two bars and two left multi-bars get 0, 1, 2, 2, which makes three slots.
            if (s->Style != TSeriesStyle::ssMultiBar)
                s->BarIndex = next++;
            else if (s->AxisPosition == TAxisPosition::apLeft)
                multiLeft = true;
            else
                multiRight = true;
        }
        for (auto [flag, side] :
             {std::pair{multiLeft, TAxisPosition::apLeft}, std::pair{multiRight, TAxisPosition::apRight}}) {
            if (!flag)
                continue;
            for (auto& s : se.Series)
                if (s->ImgPosition == img.Position && s->AxisPosition == side && s->Style == TSeriesStyle::ssMultiBar)
                    s->BarIndex = next;
            ++next;
        }
        // Overlapping bars all use slot 0, so the image counts a single one.
        if (BarOverlap) {
            next = 1;
            for (auto& s : se.Series)
                s->BarIndex = 0;
        }
        img.BarSeriesCount = next;
        img.BarDataCount = maxPoints;
        y -= gap + h;
    }
}

// Paints one frame from the bounds Draw prepared. Several returns end it early, each leaving the
// canvas as far as it got.
void TZMChartCore::RepaintChart(gfx::Canvas& ca) {
    TChartZm& c = Chart();
    TAxisBottom& ab = AxBottom();
    TZrAllSeries& se = AllSe();
    const gfx::Rect bounds = ca.bounds();
    c.tpWidth = bounds.width();
    c.tpHeight = bounds.height();
    se.ChartWidth = c.tpWidth;
    se.ChartHeight = c.tpHeight;
    ab.LabelRc.clear();
    applyLanguageFonts();
    // While the mouse is held down, visibility and the current x range stay as they are, so the
    // view does not jump during a drag.
    if (!c.MouseDown)
        syncSeriesList();
    se.SetSeData();
    if (!c.MouseDown)
        se.ChangeCurrentX();
    if (!se.Series.empty())
        c.IsHBar = se.Series.front()->Style == TSeriesStyle::ssHBar;
    OneColorMode = c.OneColor;
    c.AxisColor = c.OneColor ? 0 : 0x848684;
    c.GridColor = c.OneColor ? 0 : 0xE0E0E0;
    se.CheckNullData();
    se.UseTemplateColor();
    AllImg().GetImgCount();
    // A chart of 9 pixels or less draws nothing.
    if (c.tpHeight <= 9 || c.tpWidth <= 9) {
        for (auto& s : se.Series)
            s->Chk.Visible = false;
        return;
    }
    // After CalBound, since both calls read the data minimum. EnableButtons may switch the axes
    // back to linear here, which it does without asking for a redraw.
    collectAxes();
    EnableButtons();
    ca.clearClip();
    ca.fillRect(bounds, gfx::Brush::solid(BackColor));
    c.HasBottom = false;
    const bool anyPoints =
        std::any_of(se.Series.begin(), se.Series.end(), [](const auto& s) { return !s->Data.empty(); });
    if (!anyPoints)
        return;
    // syncSeriesList, which normally sets these symbols, was skipped above during a drag.
    if (c.MouseDown)
        for (std::size_t i = 0; i < se.Series.size(); ++i)
            se.SetPointStyleBMP(int(i), PointSymbols());
    if (se.IsYlBar) {
        repaintYlBar(ca);
        return;
    }
    // A normal chart with a visible pie lays its images side by side too.
    if (c.IsHBar || se.HasVisiblePie()) {
        repaintHBar(ca);
        return;
    }
    LayoutChart(ca);
    if (c.ImgCount == 0)
        return;
    if (!(c.AxisY1 < c.AxisY2 && c.AxisX1 < c.AxisX2)) {
        for (auto& s : se.Series)
            s->Chk.Visible = false;
        return;
    }
    // Before the axes are drawn, so that scale and series use the same widened range.
    PadCategoryRange();
    bool drewAxis = false;
    layoutImages(ca, drewAxis);
    // Pie images never draw axes; their series keep their data.
    if (!drewAxis && !se.HasVisiblePie())
        for (auto& s : se.Series)
            s->NoData = true;
    se.ReturnNull();
    se.BarWidth = ChartNone;
    se.HasXLabel = false;
    // The order is from back to front: areas go down before bars, and lines and points come last
    // so that they are not covered.
    static constexpr TSeriesStyle order[] = {TSeriesStyle::ssPie,     TSeriesStyle::ssArea,  TSeriesStyle::ssBar,
                                             TSeriesStyle::ssBlock,   TSeriesStyle::ssLine,  TSeriesStyle::ssSpLine,
                                             TSeriesStyle::ssFitLine, TSeriesStyle::ssPoint, TSeriesStyle::ssDisPoint};
    TAllImg& body = AllImg();
    for (TImg& img : body.Img) {
        if (!img.HasSeries || img.Height <= 5)
            continue;
        for (TSeriesStyle st : order)
            for (TAxisLeft& ax : AllAx().Axis)
                if (ax.ImgPosition == img.Position)
                    se.DrawPageSeries(img, ax, st, ca, AllAx(), c.ImgCount);
    }
    // Marks and texts get a second pass after the series of all images, so no later series paints
    // over them.
    se.MarkRect.clear();
    for (TImg& img : body.Img) {
        if (!img.HasSeries || AllAx().Axis.empty())
            continue;
        for (int i = 0; i < se.Count(); ++i) {
            if (se[i].NoData)
                continue;
            se.DrawMark(img, AllAx().Axis.front(), se[i], ca, ShowHighLow);
            se.DrawText(img, i, ca);
        }
    }
    if (se.HasSpLine) {
        // The frame is drawn with a null brush, which leaves the curves inside it visible.
        ca.setPen(MakePen(0, 1));
        ca.setBrush(gfx::Brush::null());
        ca.rectangle({c.AxisX1, c.AxisY1, c.AxisX2 + 1, c.AxisY2});
    }
    // User drawings, then the caller's own.
    if (FToolCa)
        body.DrawFeature(ca, *FToolCa, Tool);
    // The returns above skip this callback, for example for a chart without points.
    if (OnAfterDraw)
        OnAfterDraw();
}

}  // namespace tzmchart
