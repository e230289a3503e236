#pragma once

#include <string>

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "kovra/chart/uZrKovraGraphTool.h"
#include "kovra/core/ZrKovraCommon.h"
#include "platform/gfx/Canvas.h"

// The style pickers of the chart dialogs (line weights, pen styles,
// markers, patterns, arrow heads, colours, fonts) and their previews. Every
// row and preview paints on a gfx::Canvas with the chart's drawing helpers,
// so what they draw can be checked on a recording canvas.
namespace kovra {

// "No colour": a picker's starting value.
inline constexpr TColor kKovraColorNone = 0x1FFFFFFF;

// A drop-down of owner-painted rows; the first row is selected at start.
class TZrKovraPickerBox : public QComboBox {
public:
    explicit TZrKovraPickerBox(QWidget* AParent = nullptr);
    // Paints row AIndex into ARect (the row's full rectangle).
    virtual void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) = 0;

protected:
    void fillRows(std::initializer_list<const char*> ATexts);
    void paintEvent(QPaintEvent* AEvent) override;
    // The row's brush and the text colour of its state.
    void rowColours(gfx::Canvas& ACanvas, bool ASelected) const;
};

class TZrKovraLineWeightComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraLineWeightComboBox(QWidget* AParent = nullptr, int ARows = 6);
    int SelectWidth() const { return currentIndex() + 1; }
    // A width with no row leaves the selection.
    void SetSelectWidth(int AValue);
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;

private:
    bool FArrow;
};

class TZrKovraArrowLineWeightComboBox : public TZrKovraLineWeightComboBox {
public:
    explicit TZrKovraArrowLineWeightComboBox(QWidget* AParent = nullptr) : TZrKovraLineWeightComboBox(AParent, 2) {}
};

class TZrKovraLineStyleComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraLineStyleComboBox(QWidget* AParent = nullptr);
    TPenStyle SelectStyle() const { return static_cast<TPenStyle>(std::max(0, currentIndex())); }
    void SetSelectStyle(TPenStyle AValue);
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

class TZrKovraMarkerStyleComboxBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraMarkerStyleComboxBox(QWidget* AParent = nullptr);
    TZrKovraMarkerStyle MarkerStyle() const { return static_cast<TZrKovraMarkerStyle>(std::max(0, currentIndex())); }
    // Rows 0 to 9; any other value leaves the selection.
    void SetMarkerStyle(int AValue);
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

class TZrKovraPatternComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraPatternComboBox(QWidget* AParent = nullptr);
    TZrKovraPatternStyle PatternStyle() const { return static_cast<TZrKovraPatternStyle>(std::max(0, currentIndex())); }
    // Rows 0 to 6; any other value leaves the selection.
    void SetPatternStyle(int AValue);
    // ARect is the full row; the sample sits left of the text's edge 24
    // pixels in.
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

class TZrKovraArrowHeadComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraArrowHeadComboBox(QWidget* AParent = nullptr);
    TZrKovraArrowHeadStyle ArrowHeadStyle() const {
        return static_cast<TZrKovraArrowHeadStyle>(std::max(0, currentIndex()));
    }
    void SetArrowHeadStyle(TZrKovraArrowHeadStyle AValue) { setCurrentIndex(static_cast<int>(AValue)); }
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

class TZrKovraArrowHeadWidthComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraArrowHeadWidthComboBox(QWidget* AParent = nullptr);
    TZrKovraArrowHeadWidthStyle ArrowHeadWidthStyle() const {
        return static_cast<TZrKovraArrowHeadWidthStyle>(std::max(0, currentIndex()));
    }
    void SetArrowHeadWidthStyle(TZrKovraArrowHeadWidthStyle AValue) { setCurrentIndex(static_cast<int>(AValue)); }
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

class TZrKovraArrowHeadLengthComboBox : public TZrKovraPickerBox {
public:
    explicit TZrKovraArrowHeadLengthComboBox(QWidget* AParent = nullptr);
    TZrKovraArrowHeadLengthStyle ArrowHeadLengthStyle() const {
        return static_cast<TZrKovraArrowHeadLengthStyle>(std::max(0, currentIndex()));
    }
    void SetArrowHeadLengthStyle(TZrKovraArrowHeadLengthStyle AValue) { setCurrentIndex(static_cast<int>(AValue)); }
    void DrawItem(gfx::Canvas& ACanvas, int AIndex, const gfx::Rect& ARect, bool ASelected) override;
};

// The colour picker: system colours, a few plain ones and a custom colour
// through the colour dialog; it starts at "none".
class TZrKovraColorComboBox : public QComboBox {
public:
    explicit TZrKovraColorComboBox(QWidget* AParent = nullptr);
    TColor SelectColor() const { return FColor; }
    void SetSelectColor(TColor AValue);

private:
    void picked(int AIndex);
    TColor FColor = kKovraColorNone;
};

// The installed font families.
class TZrKovraFontListBox : public QListWidget {
public:
    explicit TZrKovraFontListBox(QWidget* AParent = nullptr);
    // "" with no row selected.
    std::string FontName() const;
    // Selects the first row of exactly that name; else leaves the selection.
    void SetFontName(const std::string& AName);
};

// A painted sample: white, framed in black, then the preview's own picture.
class TZrKovraPreview : public QWidget {
public:
    explicit TZrKovraPreview(QWidget* AParent = nullptr);
    virtual void Paint(gfx::Canvas& ACanvas) = 0;

protected:
    void paintFrame(gfx::Canvas& ACanvas) const;
    void paintEvent(QPaintEvent* AEvent) override;
};

class TZrKovraLinesPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    TColor PenColor = clBlack;
    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::psSolid;
    void Paint(gfx::Canvas& ACanvas) override;
};

class TZrKovraBarsPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    TColor BarColor = clBlack;
    bool IsFilled = true, IsBorder = true;
    TColor BorderColor = clBlack;
    void Paint(gfx::Canvas& ACanvas) override;
};

class TZrKovraMarkersPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    TColor PlotColor = clBlack;
    TZrKovraMarkerStyle MarkerStyle = TZrKovraMarkerStyle::ptsSquare;
    void Paint(gfx::Canvas& ACanvas) override;
};

class TZrKovraArrowHeadPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    TZrKovraArrowHeadStyle Style = TZrKovraArrowHeadStyle::ahsNone;
    TZrKovraArrowHeadWidthStyle WidthStyle = TZrKovraArrowHeadWidthStyle::ahwsSmall;
    TZrKovraArrowHeadLengthStyle LengthStyle = TZrKovraArrowHeadLengthStyle::ahlsSmall;
    int LineWidth = 1;
    TColor LineColor = clBlack;
    TPenStyle LineStyle = TPenStyle::psSolid;
    void Paint(gfx::Canvas& ACanvas) override;
};

class TZrKovraBoxPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    enum class TZrKovraBoxType : std::uint8_t { btBox, btEllipse };
    bool IsFilled = false;
    TColor FilledColor = 0x008000;
    TZrKovraPatternStyle PatternStyle = TZrKovraPatternStyle::psNone;
    TColor PatternColor = 0x0000FF;
    bool IsBorder = true;
    int BorderWidth = 1;
    TColor BorderColor = clBlack;
    TZrKovraBoxType BoxType = TZrKovraBoxType::btBox;
    void Paint(gfx::Canvas& ACanvas) override;
};

// The axes dialog's sample of an axis.
class TZrKovraAxesPreview : public TZrKovraPreview {
public:
    using TZrKovraPreview::TZrKovraPreview;
    enum class TPreviewDirection : std::uint8_t { ptHorizontal, ptVertical };
    TPreviewDirection PreviewDirection = TPreviewDirection::ptHorizontal;
    TZrKovraAxisType AxisType = TZrKovraAxisType::atLeft;
    bool ShowAxis = true, ShowGrid = false, ShowTickMarks = true, ShowZeroLine = false;
    bool IsDuplicateOpposite = false;
    TTickMajor TickMajor = TTickMajor::tmjOutSide;
    TTickMinor TickMinor = TTickMinor::tmnOutside;
    bool IsLogarithmic = false, IsReversed = false, IsAlwaysIncludeZero = false, IsTitleRotated = false;
    std::string Title;
    THorizontalAxisTitleAlignment HorTitleAlignment = THorizontalAxisTitleAlignment::haaInside;
    THorizontalAxisTitleLocateion HorTitleLocation = THorizontalAxisTitleLocateion::halAdjacent;
    TVerticalAxisTitleAlignment VerTitleAlignment = TVerticalAxisTitleAlignment::vaaInside;
    TVerticalAxisTitleLocation VerTitleLocation = TVerticalAxisTitleLocation::valAbove;
    TColor AxisColor = clBlack, GridColor = clBlack, ZeroLineColor = clBlack;
    int AxisWidth = 0, GridWidth = 0, ZeroLineWidth = 0;
    TPenStyle GridStyle = TPenStyle::psSolid, ZeroLineStyle = TPenStyle::psSolid;
    void Paint(gfx::Canvas& ACanvas) override;

private:
    // The k-th of the five intervals of the vertical span.
    double interval(int AIndex, int AHeight) const;
};

// A dialog's closing row, right-aligned: its default OK button (named
// `AOkName`) and its Cancel button (named `ACancelName`), both made on
// `AOwner`.
QHBoxLayout* KovraOkCancelRow(QWidget* AOwner, const char* AOkName, QPushButton*& AOk, QPushButton*& ACancel,
                              const char* ACancelName = "BtnCancel");

}  // namespace kovra
