#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kovra/chart/ZrKovraChartUserObject.h"
#include "kovra/core/ZrKovraProfile.h"

namespace platform {
class IniFile;
}

// The chart control's model, free of any window: the chart, the drawing
// objects and their two layers, the drawing tools driven by plain mouse
// calls, the 48 actions' state and effects, the data-point hint's rules and
// graph files. The window side (kovra_ui) gives it a canvas, a maker of
// off-screen canvases and the host calls of IZrKovraChartHost.
namespace kovra {

struct TZrKovraTimeFrameSetting {
    TZrKovraTimeFramePeriodType TFPeriodType = TZrKovraTimeFramePeriodType::ptFullPeriod;
    std::int32_t LastObs = 0;
    TZrKovraTimeFrameLastType LastType = TZrKovraTimeFrameLastType::ltObservations;
    std::uint16_t ObsFrom = 0, ObsTo = 0;
    bool operator==(const TZrKovraTimeFrameSetting&) const = default;
};

// What the control asks of the window it lives in.
class IZrKovraChartHost {
public:
    virtual ~IZrKovraChartHost() = default;
    virtual void SetCursor(TZrKovraCursor ACursor) = 0;
    // An editor on the host window (the work space).
    virtual std::unique_ptr<IZrKovraTextEditor> CreateEditor() = 0;
    // The host window's client size, which limits the tracked pointer.
    virtual gfx::Size HostClientSize() const = 0;
    virtual void FocusHost() {}
    virtual void PopupChartMenu(int /*X*/, int /*Y*/) {}
    virtual void PopupObjectMenu(int /*X*/, int /*Y*/) {}
    // The data-point hint at control pixels (X, Y); HideHint takes it away.
    virtual void ShowHint(const std::string& /*AText*/, int /*X*/, int /*Y*/) {}
    virtual void HideHint() {}
    // The dialogs of actions 1 to 7 and 25; true on OK.
    virtual bool ShowChartDialog(int /*AAction*/) { return false; }
    virtual bool ShowObjectDialog(TZrKovraChartUserObject&) { return false; }
};

enum class TZrKovraMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

struct TZrKovraChartAction {
    std::string Caption, Hint;
    int ImageIndex = -1;
    bool Enabled = true;
};

inline constexpr int kKovraActionCount = 48;
// The hint goes this long after it was shown.
inline constexpr int kKovraHintTimeoutMs = 6000;

class TZrKovraChartControl {
public:
    using TNotify = std::function<void(void* ASender)>;
    using TCanvasMaker = std::function<std::unique_ptr<gfx::Canvas>(gfx::Bitmap&)>;

    // The state and profiles may be null (built-in defaults, and a saved
    // time frame of the defaults).
    explicit TZrKovraChartControl(TZrKovraState* AState = nullptr, const TZrKovraProfile* AUserProfile = nullptr,
                                  const TZrKovraProfile* ADefaultProfile = nullptr);
    ~TZrKovraChartControl();
    TZrKovraChartControl(const TZrKovraChartControl&) = delete;
    TZrKovraChartControl& operator=(const TZrKovraChartControl&) = delete;

    // --- painting --------------------------------------------------------------
    void PaintUserObjects(gfx::Canvas& ACanvas, bool AInFront);
    void RepaintAll(gfx::Canvas& ACanvas, int ALeft, int ATop, int AWidth, int AHeight);
    // The window paint: everything, then the black frame unless the full
    // chart's background file exists.
    void Paint();
    void DoSmoothRepaint(gfx::Canvas& ACanvas, int ALeft, int ATop, int AWidth, int AHeight);
    void SmoothRepaint();
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    // --- the graph -----------------------------------------------------------
    bool IsChartAvailable();
    void Initialize();
    void InitializeDefault();
    // Frees every object; the selection and any edit end with them.
    void ClearObjects();
    void LoadFromStream(std::string_view AStream);
    void SaveToStream(std::string& AOut) const;
    // False for a missing file; EReadError when it cannot be opened.
    bool LoadFromFile(const std::filesystem::path& AFileName);
    // EWriteError when the file cannot be written.
    void SaveToFile(const std::filesystem::path& AFileName) const;
    bool IsGraphDirty() const;
    void SetIsGraphDirty(bool AValue);
    void SetDirty() { FIsGraphDirty = true; }

    // --- drawing tools and objects --------------------------------------------
    void MouseDown(TZrKovraMouseButton AButton, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(TZrKovraMouseButton AButton, int X, int Y);
    // False when no object took the double click (the host's turn).
    bool DblClick();
    void FinishEditting();
    void DeleteSelected();
    void DeleteObject(TZrKovraChartUserObject* AObject);
    bool IsInUserObjectRegion(int X, int Y, TZrKovraChartUserObject*& AObject);
    void SelectObjectAt(int X, int Y);
    bool IsEditing() const;
    TZrKovraToolBoxType ToolBoxType() const { return FToolBoxType; }
    void SetToolBoxType(TZrKovraToolBoxType AValue);
    void SortObjectsByLevel();
    // The hint's timer ran out.
    void HintTimeout();
    bool IsHintShowing() const { return FHintShowing; }

    // --- geometry --------------------------------------------------------------
    int GetPlotLeft() const;
    int GetPlotRight() const;
    int GetPlotTop() const;
    int GetPlotBottom() const;
    int ClampToPlotX(int X) const;
    int ClampToPlotY(int Y) const;
    int ClampToControlX(int X) const;
    int ClampToControlY(int Y) const;

    // --- actions -------------------------------------------------------------------
    void UpdateUILanguage();
    void UpdateActions();
    void ExecuteAction(int AIndex);
    const std::array<TZrKovraChartAction, kKovraActionCount>& Actions() const { return FActions; }
    void ApplySubChartType(TZrKovraChartType AType);
    void ApplyAllSeriesType(TZrKovraSeriesType AType);
    void ApplyOneSeriesType(TZrKovraSeries& ASeries, TZrKovraSeriesType AType, int AIndex);
    void ApplyMonochromeMarkers();
    void ApplyAxisState(TZrKovraSeries& ASeries);
    void SplitAxes();
    void MergeAxes();
    // The chart menu's items, in order (captions; "-" separates); the
    // submenu's caption last when IsGraphSettingVisible.
    std::vector<std::string> ChartMenuItems() const;
    std::string GraphSchemeCaption() const;

    // --- data --------------------------------------------------------------------
    std::vector<std::unique_ptr<TZrKovraChartUserObject>> ChartObjects;
    std::unique_ptr<TZrKovraChart> Chart;
    TZrKovraState* State;
    const TZrKovraProfile* UserProfile;
    const TZrKovraProfile* DefaultProfile;
    IZrKovraChartHost* Host = nullptr;
    // The control's own canvas (its window surface), and a maker of canvases
    // over off-screen bitmaps; without them nothing is drawn.
    gfx::Canvas* Canvas = nullptr;
    TCanvasMaker CanvasMaker;
    // Where read errors of graph files go ("Read Graph Error: ...").
    std::function<void(const std::string&)> Logger;
    // The full-chart settings ("Background", "Filename"), and whether a
    // file exists (the file system's answer when unset): the background
    // check of Paint.
    const platform::IniFile* FullChartIni = nullptr;
    std::function<bool(const std::string&)> FileExists;

    int Left = 0, Top = 0, Width = 640, Height = 480;
    bool AutoHint = true, AutoPopup = true;
    int MouseX = 0, MouseY = 0, MoveStartX = 0, MoveStartY = 0, MoveEndX = 0, MoveEndY = 0;
    int MouseDownX = 0, MouseDownY = 0;
    TZrKovraOneData LastHintData{};
    TZrKovraChartUserObject* SelectObject = nullptr;
    int UserObjectStartX = 0, UserObjectStartY = 0, UserObjectEndX = -1, UserObjectEndY = -1;
    bool IsMouseDown = false;
    TNotify OnToolBoxTypeChange, OnSetTimeframe, OnClosePage, OnSaveGraph, OnGraphExport, AfterAction, BeforeAction;
    TNotify AfterEdit, BeforeEdit, OnRefreshGraph, OnRestoreDefaultSetting, OnRestoreUserSetting, OnCopyDefaultToUser;
    // Action 47: the profile manager copies the default profile to the user's.
    std::function<void()> CopyDefaultProfileToUser;
    // The series bar's refresh after a change of the chart's series.
    std::function<void()> OnSeriesChanged;
    std::string AttachmentStream;
    bool IsInGraphTab = false;
    TZrKovraTimeFrameSetting TimeFrameSetting;
    bool IsSetTimeFrame = false;
    bool IsGraphSettingVisible = true;
    bool IsFreshingGraph = false;
    // The UI language: 2052 Chinese, anything else English.
    int UILanguage = 2052;

    // A canvas over an off-screen bitmap; null without a maker.
    std::unique_ptr<gfx::Canvas> MakeCanvas(gfx::Bitmap& ABitmap) const {
        return CanvasMaker ? CanvasMaker(ABitmap) : nullptr;
    }

private:
    void readGraph(std::string_view AStream);
    void createObjectOnRelease();
    void showHintAt(int X, int Y);
    void hideHint();
    void eraseAt(int X, int Y);
    void toolAction(TZrKovraToolBoxType ATool, TZrKovraCursor ACursor, bool AFinish, bool ASetCursor);
    void zOrder(int AIndex);
    void toggleLog();
    void toggleGray();
    void toggleGrid();
    void toggleMultiCharts();
    // The rubber band of the tool in use (drawn again, it goes).
    void drawBand();
    static bool isTextObjectPtr(const TZrKovraChartUserObject* AObject);
    void setCursor(TZrKovraCursor ACursor) {
        if (Host)
            Host->SetCursor(ACursor);
    }
    TZrKovraTimeFrameSetting currentTimeFrame() const;

    TZrKovraToolBoxType FToolBoxType = TZrKovraToolBoxType::osNone;
    bool FIsGraphDirty = false;
    bool FHintShowing = false;
    std::array<TZrKovraChartAction, kKovraActionCount> FActions;
};

}  // namespace kovra
