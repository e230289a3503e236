#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kovra/chart/ZrKovraChart.h"

// The user's drawing objects on a chart: text boxes (with or without an
// arrow), lines and arrows, boxes, bands, full-width lines and ellipses.
// Every object is drawn in XOR: it is painted on a black off-screen bitmap
// in its colours xor white and the bitmap is combined with the target by an
// exclusive-or copy, so drawing it twice at the same place removes it. The
// objects keep pixel coordinates of their control; the control
// (TZrKovraChartControl) owns them, paints them around the chart and drives
// them with the pointer.
namespace kovra {

class TZrKovraChartControl;

// The code stored in graph files ahead of every object; also the drawing tool.
enum class TZrKovraToolBoxType : std::uint8_t {
    osText,
    osTextArrow,
    osLine,
    osArrow,
    osEmptyBox,
    osFilledBox,
    osNone,
    osErase,
    osHorArea,
    osVerArea,
    osHorLine,
    osVerLine,
    osEmptyEllipse,
    osFilledEllipse
};

enum class TZrKovraBoxType : std::uint8_t { btNormal, btVer, btHor };
enum class TZrKovraRectangeFocusType : std::uint8_t {
    tftLeftTop,
    tftMiddleTop,
    tftRightTop,
    tftRightMiddle,
    tftRightBottom,
    tftMiddleBottom,
    tftLeftBottom,
    tftLeftMiddle,
    tftOther
};
enum class TZrKovraTextArrowFocusType : std::uint8_t {
    aftLeftTop,
    aftMiddleTop,
    aftRightTop,
    aftRightMiddle,
    aftRightBottom,
    aftMiddleBottom,
    aftLeftBottom,
    aftLeftMiddle,
    aftArrowEnd,
    aftOther
};
enum class TZrKovraLineFocusType : std::uint8_t { lftTop, lftMiddle, lftBottom, lftOther };
enum class TZrKovraLineType : std::uint8_t { ltHor, ltVer, ltNormal };

// Pointer shapes the control asks its window for.
enum class TZrKovraCursor : std::uint8_t {
    crDefault,
    crSizeAll,
    crSizeNWSE,
    crSizeNS,
    crSizeNESW,
    crSizeWE,
    crCross,
    crIBeam,
    crErase
};

// The multi-line editor a text object types into; the window side makes it
// (a borderless editor on the work space). Texts are UTF-8; bounds are in
// the host window's pixels.
class IZrKovraTextEditor {
public:
    struct TBounds {
        int Left = 0, Top = 0, Width = 0, Height = 0;
        bool operator==(const TBounds&) const = default;
    };
    virtual ~IZrKovraTextEditor() = default;
    virtual std::vector<std::string> Lines() const = 0;
    virtual void SetLines(const std::vector<std::string>& ALines) = 0;
    virtual TBounds Bounds() const = 0;
    virtual void SetBounds(const TBounds& ABounds) = 0;
    virtual void SetVisible(bool AVisible) = 0;
    // May fail (a hidden window); failing is harmless.
    virtual void SetFocus() = 0;
    virtual void SelectAll() = 0;
    // The caret's line, from 0.
    virtual int CaretLine() const = 0;
    virtual void SetFont(const TZrKovraFont& AFont) = 0;
    virtual void SetAlignment(TAlignment AAlignment) = 0;
    // Runs after every key release.
    std::function<void()> OnKeyUp;
};

// An editor held in memory: texts of graph files read without a window,
// and the tests' double.
class TZrKovraMemoryEditor : public IZrKovraTextEditor {
public:
    std::vector<std::string> Lines() const override { return FLines; }
    void SetLines(const std::vector<std::string>& ALines) override { FLines = ALines; }
    TBounds Bounds() const override { return FBounds; }
    void SetBounds(const TBounds& ABounds) override { FBounds = ABounds; }
    void SetVisible(bool AVisible) override { Visible = AVisible; }
    void SetFocus() override {}
    void SelectAll() override {}
    int CaretLine() const override { return FLines.empty() ? 0 : int(FLines.size()) - 1; }
    void SetFont(const TZrKovraFont&) override {}
    void SetAlignment(TAlignment) override {}

    bool Visible = false;

private:
    std::vector<std::string> FLines;
    TBounds FBounds;
};

// The chart's page: the pixels a drawing object may occupy, wider than any
// screen the control is shown on. A graph file whose object lies outside it
// is not the control's (each paint of an object makes a picture its size).
inline constexpr int kKovraPageMin = -64;
inline constexpr int kKovraPageMax = 8192;
inline bool KovraOnPage(std::int64_t AValue) { return AValue >= kKovraPageMin && AValue <= kKovraPageMax; }

class TZrKovraChartUserObject : public TZrKovraChartObject {
public:
    TZrKovraChartUserObject();
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;
    // Whether every point the object was read with lies on the chart's page.
    virtual bool OnPage() const;
    // AdjustPosition, then PaintOnCanvas on the chart's canvas; a failure
    // leaves the object unshown.
    void Paint() override;
    bool IsInObjectRegion(int X, int Y) override;
    virtual void AdjustPosition() {}
    virtual TZrKovraToolBoxType GetType() const = 0;
    virtual void DrawObject(gfx::Canvas&, bool /*ADrawText*/, int /*SX*/, int /*SY*/, int /*EX*/, int /*EY*/) {}
    virtual void UpdateIllusivePosition();
    virtual void PaintOnCanvas(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY);
    virtual TZrKovraCursor CursorShape(int X, int Y) = 0;
    // One drag step of the ghost.
    virtual void HandleMouseMove();
    // Commits the ghost on release.
    virtual void CommitMove();
    virtual void Edit();
    virtual void UnEdit();

    void DoSelect();
    void DoUnSelect();
    // Paints the object at its own corners (the XOR toggle).
    void Draw();
    static bool IsNearPoint(int X, int Y, int PX, int PY);
    static void DrawHandle(gfx::Canvas& ACanvas, int X, int Y);
    static void DrawDashRect(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight, int ATop,
                             int ABottom);
    static void DrawDashLine(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight, int ATop,
                             int ABottom);
    static void DrawDashEllipse(gfx::Canvas* ACanvas, TZrKovraChartControl& AControl, int ALeft, int ARight, int ATop,
                                int ABottom);

    std::int32_t Level = 0;
    bool Selected = false;
    TZrKovraChart* Chart = nullptr;
    std::int32_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    std::int32_t IllusiveStartX = 0, IllusiveEndX = 0, IllusiveStartY = 0, IllusiveEndY = 0;
    bool HasMoved = false;
    TZrKovraChartControl* Parent = nullptr;
    bool IsEditting = false;
    bool IsInGraphFront = false;

protected:
    // The object's picture, XOR-copied to the target.
    void xorCopy(gfx::Canvas& ATarget, const gfx::Bitmap& APicture, int X, int Y, int W, int H, int SX, int SY) const;
    std::unique_ptr<gfx::Canvas> canvasFor(gfx::Bitmap& ABitmap) const;
    void wholeMove();
};

class TZrKovraChartBox : public TZrKovraChartUserObject {
public:
    TZrKovraChartBox();
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;
    bool IsInObjectRegion(int X, int Y) override;
    TZrKovraToolBoxType GetType() const override { return TZrKovraToolBoxType::osEmptyBox; }
    void DrawObject(gfx::Canvas& ACanvas, bool ADrawText, int SX, int SY, int EX, int EY) override;
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
    bool IsInFocusArea(int X, int Y, TZrKovraRectangeFocusType& AType) const;

    bool IsFilled = false;
    TZrKovraRectangeFocusType FT = TZrKovraRectangeFocusType::tftOther;
    TZrKovraBoxType BoxType = TZrKovraBoxType::btNormal;
    bool IsBorder = true;
    std::int32_t BorderWidth = 1;
    TColor PatternColor = 0x0000FF, FilledColor = clSilver, BorderColor = clBlack;
    TZrKovraPatternStyle PatternStyle = TZrKovraPatternStyle::psNone;

protected:
    // The box, its text (texts) and its marks on a black picture of the
    // normalised rectangle plus the margin.
    gfx::Bitmap boxPicture(bool ADrawText, int SX, int SY, int EX, int EY);
    virtual void drawShape(gfx::Canvas& APicture, int W, int H);
    virtual void drawText(gfx::Canvas&, int, int, int, int) {}
    void drawMarks(gfx::Canvas& APicture, int W, int H) const;
    // The grabbed handle under a press point.
    TZrKovraRectangeFocusType handleAt(int X, int Y) const;
    static void illusiveForHandle(TZrKovraChartUserObject& AObject, TZrKovraRectangeFocusType AHandle);
};

class TZrKovraChartText : public TZrKovraChartBox {
public:
    TZrKovraChartText();
    ~TZrKovraChartText() override;
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;
    bool OnPage() const override;
    bool IsInObjectRegion(int X, int Y) override;
    TZrKovraToolBoxType GetType() const override { return TZrKovraToolBoxType::osText; }
    TZrKovraCursor CursorShape(int X, int Y) override;
    void HandleMouseMove() override;
    void Edit() override;
    // Ends the edit when the text holds more than blanks; otherwise the
    // object stays as it is and the control deletes it.
    void UnEdit() override;
    bool HasText() const;
    virtual void BoundsChanged() {}

    IZrKovraTextEditor* GetInternalEdit();
    void ShowEdit(int ALeft, int ATop, int ARight, int ABottom);
    void AdjustEdit();
    int GetTextWidth();
    int GetTextHeight();
    void SetAlignment(TAlignment AValue);
    TAlignment Alignment() const { return FAlignment; }
    // The text as stored: every line followed by CR LF.
    std::string Text() const;

    std::unique_ptr<IZrKovraTextEditor> InternalEdit;
    std::int32_t MaxCaretPosY = 0;

protected:
    void drawText(gfx::Canvas& APicture, int W, int H, int BW, int BH) override;

private:
    TAlignment FAlignment = TAlignment::taCenter;
};

class TZrKovraChartArrowBox : public TZrKovraChartText {
public:
    TZrKovraChartArrowBox();
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;
    bool OnPage() const override;
    void Paint() override;
    bool IsInObjectRegion(int X, int Y) override;
    TZrKovraToolBoxType GetType() const override { return TZrKovraToolBoxType::osTextArrow; }
    void PaintOnCanvas(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY) override;
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
    void HandleMouseMove() override;
    void CommitMove() override;
    bool IsInArrowFocusArea(int X, int Y, TZrKovraTextArrowFocusType& AType) const;
    void DrawArrowBox(gfx::Canvas& ACanvas, int SX, int SY, int EX, int EY, int AX, int AY);

    int ArrowStartX() const { return (StartX + EndX) / 2; }
    int ArrowStartY() const;
    int IllusiveArrowStartX() const { return (IllusiveStartX + IllusiveEndX) / 2; }

    TZrKovraTextArrowFocusType TextArrowFocusType = TZrKovraTextArrowFocusType::aftOther;
    std::int32_t ArrowEndX = 0, ArrowEndY = 0, IllusiveArrowEndX = 0, IllusiveArrowEndY = 0;
    TZrKovraArrowHeadStyle ArrowHeadStyle = TZrKovraArrowHeadStyle::ahsStarttoEndFilled;
    TZrKovraArrowHeadLengthStyle ArrowHeadLengthStyle = TZrKovraArrowHeadLengthStyle::ahlsMiddle;
    TZrKovraArrowHeadWidthStyle ArrowHeadWidthStyle = TZrKovraArrowHeadWidthStyle::shwsMiddle;
    std::int32_t LineWidth = 1;
    TColor LineColor = clBlack;
    TPenStyle LineStyle = TPenStyle::psSolid;
};

class TZrKovraChartHorArea : public TZrKovraChartBox {
public:
    TZrKovraChartHorArea();
    void AdjustPosition() override;
    TZrKovraToolBoxType GetType() const override { return TZrKovraToolBoxType::osHorArea; }
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
};

class TZrKovraChartVerArea : public TZrKovraChartBox {
public:
    TZrKovraChartVerArea();
    void AdjustPosition() override;
    TZrKovraToolBoxType GetType() const override { return TZrKovraToolBoxType::osVerArea; }
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
};

class TZrKovraChartEllipse : public TZrKovraChartBox {
public:
    TZrKovraToolBoxType GetType() const override {
        return IsFilled ? TZrKovraToolBoxType::osFilledEllipse : TZrKovraToolBoxType::osEmptyEllipse;
    }

protected:
    void drawShape(gfx::Canvas& APicture, int W, int H) override;
};

class TZrKovraChartLine : public TZrKovraChartUserObject {
public:
    TZrKovraChartLine();
    void SaveToStream(std::string& AOut) const override;
    void LoadFromStream(TZrKovraChartReader& AIn) override;
    bool IsInObjectRegion(int X, int Y) override;
    TZrKovraToolBoxType GetType() const override;
    void DrawObject(gfx::Canvas& ACanvas, bool ADrawText, int SX, int SY, int EX, int EY) override;
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
    bool IsInFocusArea(int X, int Y, TZrKovraLineFocusType& AType) const;

    TZrKovraLineFocusType FT = TZrKovraLineFocusType::lftOther;
    TZrKovraLineType LineType = TZrKovraLineType::ltNormal;
    TZrKovraArrowHeadStyle ArrowHeadStyle = TZrKovraArrowHeadStyle::ahsNone;
    TZrKovraArrowHeadLengthStyle ArrowHeadLengthStyle = TZrKovraArrowHeadLengthStyle::ahlsMiddle;
    TZrKovraArrowHeadWidthStyle ArrowHeadWidthStyle = TZrKovraArrowHeadWidthStyle::shwsMiddle;
    std::int32_t LineWidth = 1;
    TPenStyle LineStyle = TPenStyle::psSolid;
};

class TZrKovraChartHorLine : public TZrKovraChartLine {
public:
    TZrKovraChartHorLine() { LineType = TZrKovraLineType::ltHor; }
    void AdjustPosition() override;
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
};

class TZrKovraChartVerLine : public TZrKovraChartLine {
public:
    TZrKovraChartVerLine() { LineType = TZrKovraLineType::ltVer; }
    void AdjustPosition() override;
    void UpdateIllusivePosition() override;
    TZrKovraCursor CursorShape(int X, int Y) override;
};

// The object of a stored type code; null for a code that names no object.
std::unique_ptr<TZrKovraChartUserObject> MakeKovraUserObject(std::uint8_t AType);

}  // namespace kovra
