// The chart control's model: painting the two layers of drawing objects
// around the chart, graph files, the data-point hint and the drawing tools.
#include "kovra/chart/ZrKovraChartControl.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/contracts/ZrExceptions.h"
#include "kovra/core/ZrKovraDates.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Text.h"

namespace kovra {

using namespace chartstream;

namespace {

// The version SaveToStream() writes. It goes with SaveToStreamV7() for the chart body, since
// bodyLayoutOf() maps 8 to layout 7. Raising it means extending that table and the version tests
// in readGraph().
constexpr std::uint16_t kGraphVersion = 8;
// The smallest object in a graph file: its type byte, a head with an empty
// font name (21 bytes) and the five numbers of its corners and level.
constexpr std::size_t kMinObjectBytes = 1 + 21 + 20;

// Body layout of each graph-file version; 0 reads no body.
int bodyLayoutOf(int AVersion) {
    // Indexed by file version. Versions 2 and 3 share body layout 2, so from version 3 on the
    // layout is one less than the version: 8 gives 7.
    static constexpr int layouts[9] = {0, 1, 2, 2, 3, 4, 5, 6, 7};
    return AVersion >= 1 && AVersion <= 8 ? layouts[AVersion] : 0;
}

// Low byte first, whatever the machine's own byte order: the bytes 08 00 give 8.
std::uint16_t readWord(TZrKovraChartReader& AIn) {
    std::uint8_t b[2];
    AIn.Read(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

// Counterpart of readWord(): 0x1234 is written as 34 12.
void writeWord(std::string& AOut, std::uint16_t AValue) {
    AOut.push_back(static_cast<char>(AValue & 0xFF));
    AOut.push_back(static_cast<char>(AValue >> 8));
}

}  // namespace

// State and the profiles are borrowed pointers that the control does not free, and each may be
// null. FullChartIni points to the ini object obtained from the user profile, so that must outlive
// the control as well.
TZrKovraChartControl::TZrKovraChartControl(TZrKovraState* AState, const TZrKovraProfile* AUserProfile,
                                           const TZrKovraProfile* ADefaultProfile)
    : Chart(std::make_unique<TZrKovraChart>(AUserProfile, ADefaultProfile)),
      State(AState),
      UserProfile(AUserProfile),
      DefaultProfile(ADefaultProfile) {
    // The user's FullChart.ini: its background picture leaves off the frame.
    if (AUserProfile)
        FullChartIni = &AUserProfile->FullChartINI();
    Chart->Width = Width;
    Chart->Height = Height;
    UpdateUILanguage();
}

// The objects hold plain pointers to the chart and to this control, so they are destroyed here,
// while both still exist, rather than during member destruction.
TZrKovraChartControl::~TZrKovraChartControl() {
    SelectObject = nullptr;
    ChartObjects.clear();
}

// --- painting ---------------------------------------------------------------------

void TZrKovraChartControl::SortObjectsByLevel() {
    // Stable, so objects of equal level keep their list order and a later one is painted over an
    // earlier one.
    std::stable_sort(ChartObjects.begin(), ChartObjects.end(),
                     [](const auto& a, const auto& b) { return a->Level < b->Level; });
}

// Paints one of the two layers, lowest level first. The sort reorders ChartObjects itself, so the
// order in which objects are saved follows it too.
void TZrKovraChartControl::PaintUserObjects(gfx::Canvas& ACanvas, bool AInFront) {
    SortObjectsByLevel();
    for (auto& o : ChartObjects) {
        if (o->IsInGraphFront != AInFront)
            continue;
        try {
            // An arrow box has a third point, the arrow's tip, which the general paint call has no
            // room for.
            if (auto* a = dynamic_cast<TZrKovraChartArrowBox*>(o.get()))
                a->DrawArrowBox(ACanvas, a->StartX, a->StartY, a->EndX, a->EndY, a->ArrowEndX, a->ArrowEndY);
            else {
                // Adjusting comes first because the coordinates passed on the next line are read
                // from the object after it.
                o->AdjustPosition();
                o->PaintOnCanvas(ACanvas, o->StartX, o->StartY, o->EndX, o->EndY);
            }
        } catch (const std::exception&) {
            // One object that cannot be drawn does not stop the others.
        }
    }
}

// Paints three layers in order: objects behind, the chart, objects in front. The guard puts the
// control's own canvas back even if painting throws. Otherwise the chart would keep a pointer to
// ACanvas, which in DoSmoothRepaint() is gone when that method returns.
void TZrKovraChartControl::RepaintAll(gfx::Canvas& ACanvas, int ALeft, int ATop, int AWidth, int AHeight) {
    struct TRestore {
        TZrKovraChart& c;
        gfx::Canvas* own;
        ~TRestore() { c.Canvas = own; }
    } restore{*Chart, Canvas};
    PaintUserObjects(ACanvas, false);
    Chart->Left = ALeft, Chart->Top = ATop, Chart->Width = AWidth, Chart->Height = AHeight;
    Chart->Canvas = &ACanvas;
    Chart->Paint();
    PaintUserObjects(ACanvas, true);
}

void TZrKovraChartControl::Paint() {
    if (!Canvas)
        return;
    try {
        RepaintAll(*Canvas, 0, 0, Width, Height);
    } catch (const std::exception&) {
        // A chart that cannot paint leaves the window as it is.
    }
    // The border is left off only when a background picture is configured and its file exists. A
    // configured but missing file still gets the border. FileExists, when set, replaces the disk
    // check, and the error-code overload keeps a bad path from throwing.
    const std::string background = FullChartIni ? FullChartIni->readString("Background", "Filename") : std::string();
    std::error_code ec;
    if (!background.empty() && (FileExists ? FileExists(background) : std::filesystem::is_regular_file(background, ec)))
        return;
    Canvas->frameRect({0, 0, Width, Height}, gfx::Brush::solid(0));
}

void TZrKovraChartControl::DoSmoothRepaint(gfx::Canvas& ACanvas, int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth <= 0 || AHeight <= 0)
        return;
    // Everything is drawn on a white off-screen bitmap and copied in one step, so the half-painted
    // stages are not seen on the target.
    gfx::Bitmap picture(AWidth, AHeight, 0xFFFFFF);
    auto c = MakeCanvas(picture);
    if (!c)
        return;
    RepaintAll(*c, ALeft, ATop, AWidth, AHeight);
    c->frameRect({0, 0, AWidth, AHeight}, gfx::Brush::solid(0));
    // The canvas is released before the bitmap is read, so nothing is still attached to it for
    // drawing during the copy.
    c.reset();
    ACanvas.blit({0, 0, AWidth, AHeight}, picture, {0, 0});
}

void TZrKovraChartControl::SmoothRepaint() {
    if (Canvas)
        DoSmoothRepaint(*Canvas, 0, 0, Width, Height);
}

// The chart keeps its own copy of the size, so both are set together. Nothing is repainted here.
void TZrKovraChartControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Left = ALeft, Top = ATop, Width = AWidth, Height = AHeight;
    Chart->Width = AWidth, Chart->Height = AHeight;
}

// --- geometry ---------------------------------------------------------------------

int TZrKovraChartControl::GetPlotLeft() const { return Chart->BottomAxis->LeftAxisX + 1; }
// The plot bounds lie just inside the axis lines: axes at 50 and 400 give a usable range of 51 to
// 398.
int TZrKovraChartControl::GetPlotRight() const { return Chart->BottomAxis->RightAxisX - 2; }
int TZrKovraChartControl::GetPlotTop() const { return Chart->TopAxis->AxisY; }
int TZrKovraChartControl::GetPlotBottom() const { return Chart->BottomAxis->AxisY - 2; }
// The upper bound is applied last, so it wins if the plot is so narrow that the bounds cross. With
// a range of 51 to 398, 10 becomes 51 and 500 becomes 398.
int TZrKovraChartControl::ClampToPlotX(int X) const {
    X = std::max(X, GetPlotLeft());
    return std::min(X, GetPlotRight());
}
int TZrKovraChartControl::ClampToPlotY(int Y) const {
    Y = std::max(Y, GetPlotTop());
    return std::min(Y, GetPlotBottom());
}
// Keeps a margin of four pixels inside the control: at width 300, X ends up between 4 and 296.
int TZrKovraChartControl::ClampToControlX(int X) const { return std::min(std::max(X, 4), Width - 4); }
int TZrKovraChartControl::ClampToControlY(int Y) const { return std::min(std::max(Y, 4), Height - 4); }

// --- the graph ----------------------------------------------------------------------

bool TZrKovraChartControl::IsChartAvailable() { return Chart->GetSeriesCount(true) > 0; }

// SelectObject points into the list without owning, so it is cleared before the objects go.
// Resetting IsMouseDown ends a drag that could still refer to one of them.
void TZrKovraChartControl::ClearObjects() {
    SelectObject = nullptr;
    IsMouseDown = false;
    while (!ChartObjects.empty())
        ChartObjects.pop_back();
}

void TZrKovraChartControl::Initialize() {
    AttachmentStream.clear();
    Chart->Initialize();
    ClearObjects();
}

void TZrKovraChartControl::InitializeDefault() {
    AttachmentStream.clear();
    Chart->InitializeDefault();
    ClearObjects();
}

// Without a State the default-constructed setting is returned. The observation numbers are cut to
// 16 bits, the width they have in the graph file.
TZrKovraTimeFrameSetting TZrKovraChartControl::currentTimeFrame() const {
    TZrKovraTimeFrameSetting t;
    if (State) {
        t.TFPeriodType = State->TFPeriodType;
        t.LastObs = State->LastObs;
        t.LastType = State->LastType;
        t.ObsFrom = static_cast<std::uint16_t>(State->ObsFrom);
        t.ObsTo = static_cast<std::uint16_t>(State->ObsTo);
    }
    return t;
}

// The order of writes is the file format, and readGraph() must read the same fields in the same
// order. The attachment is preceded by its size as eight bytes, low byte first: 300 is 2C 01 and
// six zero bytes.
void TZrKovraChartControl::SaveToStream(std::string& AOut) const {
    writeWord(AOut, kGraphVersion);
    const std::int64_t size = static_cast<std::int64_t>(AttachmentStream.size());
    for (int k = 0; k < 8; ++k)
        AOut.push_back(static_cast<char>((static_cast<std::uint64_t>(size) >> (8 * k)) & 0xFF));
    AOut += AttachmentStream;
    WriteBool(AOut, IsInGraphTab);
    const TZrKovraTimeFrameSetting t = currentTimeFrame();
    WriteByte(AOut, static_cast<std::uint8_t>(t.TFPeriodType));
    WriteInteger(AOut, t.LastObs);
    WriteByte(AOut, static_cast<std::uint8_t>(t.LastType));
    writeWord(AOut, t.ObsFrom);
    writeWord(AOut, t.ObsTo);
    Chart->SaveToStreamV7(AOut);
    WriteInteger(AOut, static_cast<std::int32_t>(ChartObjects.size()));
    for (const auto& o : ChartObjects) {
        WriteByte(AOut, static_cast<std::uint8_t>(o->GetType()));
        o->SaveToStream(AOut);
    }
}

// Reads piece by piece into the live control and throws EReadError on bad data, so what was read
// before the error remains. LoadFromStream() handles the exception.
void TZrKovraChartControl::readGraph(std::string_view AStream) {
    TZrKovraChartReader in(AStream);
    const int version = readWord(in);
    // Defaults for versions that store neither value. With IsSetTimeFrame false, IsGraphDirty()
    // does not compare time frames.
    IsInGraphTab = true;
    IsSetTimeFrame = false;
    if (version >= 3 && version <= 8) {
        AttachmentStream.clear();
        std::uint8_t b[8];
        in.Read(b, 8);
        std::uint64_t u = 0;
        // Rebuilt from the highest byte down, so the first byte in the file ends up lowest.
        for (int k = 7; k >= 0; --k)
            u = (u << 8) | b[k];
        const auto size = static_cast<std::int64_t>(u);
        // A zero or negative size means no attachment, and reading goes on right after the size.
        if (size > 0) {
            // The size cannot exceed what the stream still holds.
            if (static_cast<std::uint64_t>(size) > in.Left())
                throw EReadError("The attachment size " + std::to_string(size) + " exceeds the stream");
            AttachmentStream.resize(static_cast<std::size_t>(size));
            in.Read(AttachmentStream.data(), AttachmentStream.size());
        }
    }
    if (version == 8) {
        IsInGraphTab = in.Bool();
        IsSetTimeFrame = true;
        TZrKovraTimeFrameSetting t;
        t.TFPeriodType = static_cast<TZrKovraTimeFramePeriodType>(in.Byte());
        t.LastObs = in.Integer();
        t.LastType = static_cast<TZrKovraTimeFrameLastType>(in.Byte());
        t.ObsFrom = readWord(in);
        t.ObsTo = readWord(in);
        TimeFrameSetting = t;
    }
    if (const int layout = bodyLayoutOf(version)) {
        // The chart parses its body from the raw stream, starting at this offset. The reader is
        // then rebuilt at the offset the chart leaves in it, where the objects begin.
        std::size_t at = in.Position();
        Chart->LoadFromStreamVersion(layout, AStream, at);
        in = TZrKovraChartReader(AStream, at);
    }
    const std::int32_t n = in.Count(kMinObjectBytes, "object count");
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint8_t type = in.Byte();
        auto o = MakeKovraUserObject(type);
        if (!o)
            throw EReadError("Unknown drawing object type " + std::to_string(type));
        // Chart and Parent are set before loading, so they are in place for LoadFromStream() and
        // OnPage(). The object joins ChartObjects only when fully read, so an error midway drops
        // it and keeps the earlier ones.
        o->Chart = Chart.get();
        o->Parent = this;
        o->LoadFromStream(in);
        // Points far off the page are no drawing of this control's: the
        // object is left out, the rest of the file still read.
        if (!o->OnPage()) {
            if (Logger)
                Logger("Read Graph Error:drawing object " + std::to_string(i + 1) +
                       " lies outside the chart's page; left out");
            continue;
        }
        ChartObjects.push_back(std::move(o));
    }
}

// A damaged file is logged, not reported to the caller, and whatever was read stays.
// PrepareSeries() runs in either case, so the series are prepared even after a partial read.
void TZrKovraChartControl::LoadFromStream(std::string_view AStream) {
    ClearObjects();
    try {
        readGraph(AStream);
    } catch (const EReadError& e) {
        if (Logger)
            Logger(std::string("Read Graph Error:") + e.what());
    }
    Chart->PrepareSeries();
}

// False means there is no such file; a file that exists but cannot be opened throws. True does not
// vouch for the contents, since LoadFromStream() absorbs read errors.
bool TZrKovraChartControl::LoadFromFile(const std::filesystem::path& AFileName) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(AFileName, ec))
        return false;
    std::ifstream in(AFileName, std::ios::binary);
    if (!in)
        throw EReadError("Cannot open " + AFileName.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    LoadFromStream(bytes.str());
    return true;
}

void TZrKovraChartControl::SaveToFile(const std::filesystem::path& AFileName) const {
    // The graph is built in memory before the file is opened, because opening truncates it. If
    // saving throws here, the previous file is still intact.
    std::string bytes;
    SaveToStream(bytes);
    std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EWriteError("Cannot create " + AFileName.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw EWriteError("Cannot write " + AFileName.string());
}

// Dirty if marked so, or if the time frame differs from the one read with the graph. Only the
// fields the period type uses are compared: for ptObsFrom a changed ObsTo does not count.
bool TZrKovraChartControl::IsGraphDirty() const {
    if (FIsGraphDirty)
        return true;
    if (!IsSetTimeFrame)
        return false;
    const TZrKovraTimeFrameSetting now = currentTimeFrame();
    const TZrKovraTimeFrameSetting& saved = TimeFrameSetting;
    if (now.TFPeriodType != saved.TFPeriodType)
        return true;
    switch (now.TFPeriodType) {
        case TZrKovraTimeFramePeriodType::ptLastObs:
            return !(now.LastType == saved.LastType && now.LastObs == saved.LastObs);
        case TZrKovraTimeFramePeriodType::ptObsFrom:
            return now.ObsFrom != saved.ObsFrom;
        case TZrKovraTimeFramePeriodType::ptObsBetween:
            return !(now.ObsFrom == saved.ObsFrom && now.ObsTo == saved.ObsTo);
        case TZrKovraTimeFramePeriodType::ptFullPeriod:
            break;
    }
    return false;
}

// Clearing the flag also switches off the time frame comparison. Otherwise a time frame changed
// since loading would make the graph dirty again at once.
void TZrKovraChartControl::SetIsGraphDirty(bool AValue) {
    FIsGraphDirty = AValue;
    if (!AValue)
        IsSetTimeFrame = false;
}

// --- the hint -------------------------------------------------------------------------

void TZrKovraChartControl::showHintAt(int X, int Y) {
    TZrKovraSeries* series = nullptr;
    TZrKovraOneData data{};
    if (!Chart->InRegion(X, Y, series, data) || !series) {
        hideHint();
        return;
    }
    // The same data point as last time returns early, so moving the mouse within it does not
    // rebuild the hint.
    if (!AutoHint || std::memcmp(&data, &LastHintData, sizeof data) == 0)
        return;
    std::ostringstream v;
    v.setf(std::ios::fixed);
    v.precision(2);
    v << data.Value;
    // A caption "Rate" with value 2.5 gives "Rate 2.50(", then the end date formatted for the
    // series' frequency, then ")".
    const std::string text =
        series->Caption + " " + v.str() + "(" + FormatDateByFreq(series->Frequency, data.VEndDate) + ")";
    FHintShowing = true;
    if (Host)
        Host->ShowHint(text, MouseX, MouseY + 20);
    LastHintData = data;
}

// Forgetting the last point lets the hint appear again when the mouse returns to it.
void TZrKovraChartControl::hideHint() {
    if (FHintShowing && Host)
        Host->HideHint();
    FHintShowing = false;
    LastHintData = {};
}

// Unlike hideHint(), this keeps LastHintData, so a hint that timed out does not pop up again while
// the mouse stays on the same point.
void TZrKovraChartControl::HintTimeout() {
    if (FHintShowing && Host)
        Host->HideHint();
    FHintShowing = false;
}

}  // namespace kovra
