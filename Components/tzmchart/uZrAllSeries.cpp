/*
 * Keeps the collection of series by name: it creates them, fills them with points, deletes them
 * and gives them their look. Series come either from AddSeries or from the definition lines in
 * SeList, which ListToSe turns into objects while the collection is still empty; the entry methods
 * call it first, so listed series exist before a name is looked up. Both point methods go through
 * appendPoint, which sets ordinal, value and null flag, and then add their own label, date and
 * extras. Names are the key for callers, whereas template colours and legend tags follow the
 * position in Series.
 */
#include "Components/tzmchart/uZrAllSeries.h"

#include "Components/tzmchart/uZrAllAxis.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tzmchart {

namespace {

struct Messages {
    const char* zh;
    const char* en;
};
constexpr Messages kEmptyName{"曲线名称不得为空!", "Series Name Can't Be Null"};
constexpr Messages kPieInImage{"饼图画面不能添加其他数据", "The Pie Only Can Be Add AlOne"};
constexpr Messages kPieNeedsEmpty{"饼图必须添加到空白画面", "The Pie Only Can Be Add AlOne"};

bool isNumberText(std::string_view s, long long& v) {
    // The whole text must be an integer within range; blanks, a leading plus or a fraction make it
    // fail. v may already be overwritten when it does, as with "12abc", so a caller has to look at
    // the result first.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

long long intDef(const std::string& s, long long def) {
    long long v = 0;
    return isNumberText(s, v) ? v : def;
}

std::string dashesToBlanks(std::string s) {
    // Font names in a definition line carry dashes for blanks: "Courier-New" becomes "Courier
    // New".
    std::replace(s.begin(), s.end(), '-', ' ');
    return s;
}

// A date label as YYYYMMDD: "YYYY-MM-DD", "YYYY", "MM-DD" (the year 2008)
// and "YYYY-MM" are normalised; anything else passes unchanged.
std::string normaliseDateLabel(const std::string& l) {
    // "2024-03-15" becomes "20240315". Each branch asks for a different length, so at most one can
    // apply.
    if (l.size() == 10 && l[4] == '-')
        return l.substr(0, 4) + l.substr(5, 2) + l.substr(8, 2);
    // The century test keeps other four-character labels, such as "1530", from being taken for a
    // year.
    if (l.size() == 4 && (l.rfind("19", 0) == 0 || l.rfind("20", 0) == 0))
        return l + "0101";
    // "03-15" becomes "20080315"; 2008 is a leap year, so "02-29" is a real date as well.
    if (l.size() == 5 && l[2] == '-')
        return "2008" + l.substr(0, 2) + l.substr(3, 2);
    if (l.size() == 7 && l[4] == '-')
        return l.substr(0, 4) + l.substr(5, 2) + "01";
    return l;
}

double dateMarkOf(const std::string& label) {
    // Labels too short for YYYYMMDD get the mark 0; this also keeps the substr calls below within
    // the text.
    if (label.size() < 8)
        return 0;
    return DashDateToDate(label.substr(0, 4) + "-" + label.substr(4, 2) + "-" + label.substr(6, 2));
}

}  // namespace

TZrAllSeries::TZrAllSeries(TGlobal& gb) : GB(gb) {}

// Names are compared exactly, case included, and the first match wins. The index is good only
// until the collection changes, since a deletion moves later series down.
int TZrAllSeries::GetSeriesIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Series.size(); ++i)
        if (Series[i]->Name == name)
            return int(i);
    return -1;
}

std::string TZrAllSeries::GetSeriesList() const {
    std::vector<std::string> names;
    for (const auto& s : Series)
        names.push_back(s->Name);
    // JoinCommaText lets a name that itself holds a comma come back whole from SplitCommaText.
    return JoinCommaText(names);
}

// A hidden pie does not count here, whereas AddSeries refuses to share an image with a pie whether
// it is visible or not.
bool TZrAllSeries::HasVisiblePie() const {
    return std::any_of(Series.begin(), Series.end(),
                       [](const auto& s) { return s->Style == TSeriesStyle::ssPie && s->Visible; });
}

bool TZrAllSeries::AddSeries(const std::string& name, TImgPosition ip, TAxisPosition ap, TSeriesStyle style,
                             gfx::Color lineColor, gfx::Color areaColor, bool isXLabelDate) {
    // The listed series must be built first, or the name and pie checks below would miss them;
    // once Series has an entry, ListToSe no longer reads the list.
    if (Series.empty())
        ListToSe();
    // Returns false so that a refusal can show its message and leave AddSeries in one statement.
    auto say = [&](const Messages& m) {
        GB.ShowMessage(GB.Chart().Language == TLanguage::English ? m.en : m.zh);
        return false;
    };
    if (name.empty())
        return say(kEmptyName);
    // A name already in use is refused silently, a pie in the same image with a message.
    for (const auto& s : Series) {
        if (s->Name == name)
            return false;
        if (s->ImgPosition == ip && s->Style == TSeriesStyle::ssPie)
            return say(kPieInImage);
    }
    // The other half of the rule that a pie has its image to itself: a new pie needs an image
    // without any series, though other images may be filled.
    if (style == TSeriesStyle::ssPie)
        for (const auto& s : Series)
            if (s->ImgPosition == ip)
                return say(kPieNeedsEmpty);
    auto se = std::make_unique<TZrSeries>();
    // Taken after all the refusals, so a refused call uses up no number.
    se->ID = Seid++;
    se->MarkFont = GB.Chart().Font;
    se->TextFont = GB.Chart().Font;
    se->LineColor = lineColor;
    se->AreaColor = areaColor;
    se->MarkColor = 0x00FFFF;
    se->MarkBorderColor = se->MarkColor;
    se->MarkArrowColor = 0xFF0000;
    se->TextColor = 0xC0DCC0;
    se->TextBorderColor = lineColor;
    se->TextArrowColor = 0x808080;
    se->IsXlabelDate = isXLabelDate;
    se->MarkArrowVisible = true;
    se->MarkVisible = false;
    se->Visible = true;
    se->IsShowPoint = false;
    se->TextVisible = true;
    se->AreaStyle = TBrushStyle::bsSolid;
    se->LineStyle = TPenStyle::psSolid;
    se->LineWidth = 2;
    se->PointStyle = 0;
    se->Name = name;
    se->Style = style;
    se->Text = name;
    se->ImgPosition = ip;
    se->AxisPosition = ap;
    se->UseTemplate = true;
    se->MarkPercent = true;
    se->AutoBarWidth = true;
    se->ShowLegend = true;
    // A copy of the font as it stands now, so SetLegendFont has to run before the series is added
    // to have an effect on it.
    se->LegendFont = LegendFont;
    se->DrawLastPoint = true;
    se->DrawFirstPoint = true;
    Series.push_back(std::move(se));
    return true;
}

std::pair<TZrSeries*, TData*> TZrAllSeries::appendPoint(std::string_view seriesName, double y, bool isNull) {
    // Runs for each point, but returns at once when there are series already.
    ListToSe();
    const int i = GetSeriesIndex(seriesName);
    if (i < 0)
        return {nullptr, nullptr};
    TZrSeries& se = *Series[std::size_t(i)];
    // The returned pointer refers to an element of Data, so it holds only until the next point is
    // added to this series; callers finish the point straight away.
    TData& d = se.Data.emplace_back();
    // NaN and infinities carry no value.
    if (!std::isfinite(y))
        isNull = true;
    d.IsNull = isNull;
    // The position is the point's ordinal, not the caller's x: the third point gets 2.
    d.x = double(se.Data.size() - 1);
    d.xp = d.x;
    // A pie cannot show a negative share, so such a value counts as 0.
    if (se.Style == TSeriesStyle::ssPie && y < 0)
        y = 0;
    // A null point stores 0 too, so IsNull must be read to tell it from a true zero.
    d.y = isNull ? 0 : y;
    return {&se, &d};
}

void TZrAllSeries::AddSeriesData(std::string_view seriesName, double x, double y, const std::string& xLabel,
                                 bool isNull, TChartObject* ob) {
    auto [se, d] = appendPoint(seriesName, y, isNull);
    // An unknown series name drops the point without a message.
    if (!se)
        return;
    std::string label = xLabel;
    // Has to come before the label is stored, because dateMarkOf below cuts the stored text at the
    // YYYYMMDD positions.
    if (se->IsXlabelDate && se->Style != TSeriesStyle::ssPie)
        label = normaliseDateLabel(label);
    d->Mark = label;
    // Scatter points, and those of a series named "label", are marked with the caller's x as text,
    // 0 if it is not finite; the label as passed moves to DisMark. For other series x is not used.
    if (se->Style == TSeriesStyle::ssDisPoint || se->Name == "label") {
        d->Mark = FloatToStr(std::isfinite(x) ? x : 0);
        d->DisMark = xLabel;
    }
    if (se->IsXlabelDate)
        d->DateMark = dateMarkOf(d->Mark);
    d->ob = ob;
}

void TZrAllSeries::AddSeriesDataBlock(std::string_view seriesName, double, double y, int arrow,
                                      const std::string& xLabel, bool isNull) {
    auto [se, d] = appendPoint(seriesName, y, isNull);
    if (!se)
        return;
    d->Arrow = arrow;
    // The label is stored as passed, without normaliseDateLabel, so a date series needs it as
    // YYYYMMDD already. The x argument is ignored.
    d->Mark = xLabel;
    if (se->IsXlabelDate)
        d->DateMark = dateMarkOf(d->Mark);
}

void TZrAllSeries::AddImageMark(const std::string& seriesName, const std::string& xLabel, int imageIndex) {
    // Neither the series name nor the label is checked here, so a mark may be added before its
    // series exists.
    ImageMark.push_back({seriesName, xLabel, imageIndex});
}

void TZrAllSeries::DeleteSeries(const std::string& name) {
    if (name.empty()) {
        GB.ShowMessage(GB.Chart().Language == TLanguage::English ? kEmptyName.en : kEmptyName.zh);
        return;
    }
    const int i = GetSeriesIndex(name);
    // An empty name brings a message, an unknown one is ignored.
    if (i < 0)
        return;
    // The series object itself goes, so every other series keeps all of its
    // own settings; the legend check boxes are numbered anew.
    Series.erase(Series.begin() + i);
    for (std::size_t j = 0; j < Series.size(); ++j)
        Series[j]->Chk.Tag = int(j);
}

void TZrAllSeries::DeleteAllSeries() {
    for (auto& s : Series)
        s->Chk.Visible = false;
    Series.clear();
    // The definition list must go as well, or the next ListToSe would find Series empty and build
    // the deleted series again.
    SeList.clear();
    FirstDraw = true;
}

void TZrAllSeries::DeleteSeriesData(std::string_view name) {
    const int i = GetSeriesIndex(name);
    if (i < 0)
        return;
    // Drops the points and the cData copy but keeps the series with its settings, so new points
    // start again at ordinal 0.
    Series[std::size_t(i)]->Data.clear();
    Series[std::size_t(i)]->cData.clear();
    FirstDraw = true;
}

void TZrAllSeries::ListToSe() {
    // Builds only into an empty collection, which makes repeated calls harmless: no series is
    // added twice and no later change to one is overwritten.
    if (!Series.empty())
        return;
    for (const std::string& line : SeList) {
        const auto f = SplitCommaText(line);
        // A line may be shorter than the full layout: a field past its end reads as empty text,
        // and num then falls back to its default, as it does for a field that is not an integer.
        auto at = [&](std::size_t k) -> std::string { return k < f.size() ? f[k] : std::string(); };
        auto num = [&](std::size_t k, long long def) { return intDef(at(k), def); };
        auto se = std::make_unique<TZrSeries>();
        se->ID = int(num(0, 0));
        se->Name = at(1);
        se->LineColor = gfx::Color(num(2, 0));
        se->AreaColor = gfx::Color(num(3, 0));
        // Clamped before the cast so that a bad number still gives a style in range: 12 becomes 7,
        // -1 becomes 0. The other enum fields are treated alike.
        se->AreaStyle = TBrushStyle(std::clamp<long long>(num(4, 0), 0, 7));
        se->Visible = num(5, 1) != 0;
        se->AxisPosition = TAxisPosition(std::clamp<long long>(num(6, 0), 0, 1));
        se->ImgPosition = TImgPosition(std::clamp<long long>(num(7, 0), 0, 2));
        se->LineWidth = int(num(8, 2));
        se->LineStyle = TPenStyle(std::clamp<long long>(num(9, 0), 0, 5));
        se->Style = TSeriesStyle(std::clamp<long long>(num(10, 0), 0, 11));
        se->PointStyle = int(num(11, 0));
        se->IsXlabelDate = num(12, 0) != 0;
        se->MarkVisible = num(13, 0) != 0;
        // The chart font comes first to supply what the line does not define; name, size and
        // colour are then replaced.
        se->MarkFont = GB.Chart().Font;
        se->MarkFont.Name = dashesToBlanks(at(14));
        se->MarkFont.Size = int(num(15, 10));
        se->MarkFont.Color = gfx::Color(num(16, 0));
        se->MarkColor = gfx::Color(num(17, 0));
        se->MarkBorderColor = se->MarkColor;
        se->MarkArrowColor = gfx::Color(num(19, 0));
        se->MarkArrowVisible = num(20, 0) != 0;
        se->TextVisible = num(21, 0) != 0;
        se->TextFont = GB.Chart().Font;
        se->TextFont.Name = dashesToBlanks(at(22));
        se->TextFont.Size = int(num(23, 10));
        se->TextFont.Color = gfx::Color(num(24, 0));
        se->TextColor = gfx::Color(num(25, 0));
        se->TextBorderColor = gfx::Color(num(26, 0));
        se->TextArrowColor = gfx::Color(num(27, 0));
        se->IsXlabelDate = num(28, 0) != 0;
        se->IsShowPoint = num(29, 0) != 0;
        // Without field 30 the series name serves as its text.
        se->Text = f.size() > 30 ? f[30] : se->Name;
        se->MarkPercent = true;
        se->UseTemplate = num(32, 0) != 0;
        se->AutoBarWidth = true;
        se->ShowLegend = true;
        se->DrawLastPoint = true;
        se->DrawFirstPoint = true;
        se->LegendFont = LegendFont;
        Series.push_back(std::move(se));
    }
}

void TZrAllSeries::SetPointStyleBMP(int index, const std::vector<gfx::Bitmap>& symbols) {
    if (index < 0 || index >= Count() || symbols.empty())
        return;
    TZrSeries& se = *Series[std::size_t(index)];
    const auto n = symbols.size();
    // The double modulo brings any PointStyle into range, negative ones included: with 11 symbols
    // 13 picks symbol 2, and -1 picks symbol 10.
    const gfx::Bitmap& src = symbols[std::size_t(((se.PointStyle % int(n)) + int(n)) % int(n))];
    gfx::Bitmap bmp(8, 8, 0xFFFFFF);
    const gfx::Color ink = DisplayColor(se.LineColor);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const gfx::Color c = src.pixel(x, y);
            // Black is the key colour: pixels equal to 0 take the line colour, and the rest, such
            // as the white ground, are copied.
            bmp.setPixel(x, y, c == 0 ? ink : c);
        }
    se.PointBmp = std::move(bmp);
}

void TZrAllSeries::UseTemplateColor() {
    if (!GB.Chart().UseTemplate)
        return;
    for (std::size_t i = 0; i < Series.size(); ++i) {
        TZrSeries& se = *Series[i];
        // Template colours are given once per series, so later calls leave colours set since then
        // alone, and a deletion that shifts positions does not recolour the series that remain.
        if (se.IsUsedTemplateColor)
            continue;
        se.UseTemplate = GB.Chart().UseTemplate;
        if (se.UseTemplate) {
            // The colour follows the position in the collection and repeats after 23: series 0 and
            // 23 share one.
            se.LineColor = TemplateColors[i % 23];
            se.AreaColor = se.LineColor;
            se.AreaStyle = TBrushStyle::bsSolid;
            se.LineWidth = 2;
            se.LineStyle = TPenStyle::psSolid;
            se.IsUsedTemplateColor = true;
        }
    }
    if (!GB.Chart().OneColor)
        return;
    // Separate counters for line and area styles, started anew on each call. Hidden series are
    // skipped before counting, so visible ones get consecutive styles; showing or hiding one can
    // shift the styles of those after it.
    int n = 0, m = 0;
    for (auto& s : Series) {
        if (!s->Visible)
            continue;
        switch (s->Style) {
            case TSeriesStyle::ssLine:
            case TSeriesStyle::ssFitLine:
            case TSeriesStyle::ssSpLine:
                // Lines cycle through pen styles 0 to 4, so the sixth visible line looks like the
                // first again; bars and areas below cycle through eight brushes.
                s->LineStyle = TPenStyle(n++ % 5);
                s->LineWidth = 1;
                break;
            case TSeriesStyle::ssBar:
            case TSeriesStyle::ssMultiBar:
            case TSeriesStyle::ssArea:
            case TSeriesStyle::ssHBar:
                s->LineWidth = 1;
                s->AreaStyle = TBrushStyle(m++ % 8);
                break;
            default:
                break;
        }
    }
}

void TZrAllSeries::SetLegendFont(const TFont& f) {
    LegendFont = f;
    // Name and charset are fixed whatever the caller passes, and sizes under 9 are raised to 9;
    // the rest of the font is kept. Series that already exist are not updated here.
    LegendFont.Name = "新宋体";
    LegendFont.Charset = gfx::GB2312_CHARSET;
    LegendFont.Size = std::max(LegendFont.Size, 9);
}

std::string TZrAllSeries::LegendText(const TZrSeries& se) const {
    // Only right-axis series get a suffix; in a horizontal-bar chart values run along x, so that
    // axis is named as the upper one.
    if (se.AxisPosition != TAxisPosition::apRight)
        return se.Text;
    if (GB.Chart().IsHBar)
        return se.Text + (GB.Chart().Language == TLanguage::English ? "(Upper)" : "(上)");
    return se.Text + (GB.Chart().Language == TLanguage::English ? "(Right)" : "(右)");
}

// The bitmaps are built on the first call and shared by later ones, so the reference stays valid
// until the program ends. The order of the pictures is what PointStyle selects when this list is
// passed to SetPointStyleBMP.
const std::vector<gfx::Bitmap>& PointSymbols() {
    // Our own eleven 8 x 8 symbols: square, circle, diamond, triangles,
    // cross, plus, star, bar shapes.
    static const std::vector<gfx::Bitmap> symbols = [] {
        const char* pics[11][8] = {
            {"########", "########", "##....##", "##....##", "##....##", "##....##", "########", "########"},
            {"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."},
            {"...##...", "..####..", ".######.", "########", "########", ".######.", "..####..", "...##..."},
            {"...##...", "...##...", "..####..", "..####..", ".######.", ".######.", "########", "########"},
            {"########", "########", ".######.", ".######.", "..####..", "..####..", "...##...", "...##..."},
            {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##"},
            {"...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##..."},
            {"#..##..#", ".#.##.#.", "..####..", "########", "########", "..####..", ".#.##.#.", "#..##..#"},
            {"########", "########", "########", "########", "########", "########", "########", "########"},
            {"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."},
            {"...##...", "..#..#..", ".#....#.", "#......#", "#......#", ".#....#.", "..#..#..", "...##..."},
        };
        std::vector<gfx::Bitmap> out;
        for (const auto& pic : pics) {
            gfx::Bitmap b(8, 8, 0xFFFFFF);
            // Rows are y and characters x. Ink must be exactly 0, since SetPointStyleBMP recolours
            // that value alone.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if (pic[y][x] == '#')
                        b.setPixel(x, y, 0);
            out.push_back(std::move(b));
        }
        return out;
    }();
    return symbols;
}

}  // namespace tzmchart
