#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"

class QTabWidget;

// The series dialog: where each series of the chart goes (pane and axis),
// how it is drawn, its legend and plot order, hiding and showing series;
// and its format dialog for the detailed look of one series. Everything is
// edited on option records; the series change on OK only.
namespace kovra {

enum class TZrKovraGraphSeriesAxisOption : std::uint8_t { saoLeft, saoRight };
enum class TZrKovraGraphSeriesChartOption : std::uint8_t { scoTop, scoMiddle, scoBottom };
enum class TZrKovraGraphSeriesTypeOption : std::uint8_t { stoLine, stoBar, stoStackedBar };
enum class TZrKovraGraphSeriesDetailOption : std::uint8_t { sdoLines, sdoMarkers, sdoBoth };

struct TZrKovraGraphSeriesOption {
    TZrKovraSeries* Series = nullptr;
    TZrKovraGraphSeriesAxisOption AxisOption = TZrKovraGraphSeriesAxisOption::saoLeft;
    TZrKovraGraphSeriesChartOption ChartOption = TZrKovraGraphSeriesChartOption::scoTop;
    TZrKovraGraphSeriesTypeOption TypeOption = TZrKovraGraphSeriesTypeOption::stoLine;
    TZrKovraGraphSeriesDetailOption DetailOption = TZrKovraGraphSeriesDetailOption::sdoLines;
    std::string LegendCaption;
    int PlotOrder = 0;
    TColor Color = clBlack;
    TPenStyle LineStyle = TPenStyle::psSolid;
    int LineWidth = 1;
    TZrKovraPatternStyle BarPatternStyle = TZrKovraPatternStyle::psNone;
    TZrKovraMarkerStyle MarkerStyle = TZrKovraMarkerStyle::ptsSquare;
    TColor MarkerColor = clBlack;
    TZrKovraMarkerStyle MonoMarkerStyle = TZrKovraMarkerStyle::ptsSquare;
    bool IsUseFlag = false;
    TColor FlagFilledColor = clInfoBk, FlagBorderColor = clBlack;
    bool IsFlagFilled = true, IsFlagBorder = true;
    TZrKovraFont FlagTextFont;
    bool IsAutoHighLow = false;
    TColor AutoHighLowFilledColor = clInfoBk, AutoHighLowBorderColor = clBlack;
    bool IsAutoHighLowFilled = true, IsAutoHighLowBorder = true;
    TZrKovraFont HighLowTextFont;
    TZrKovraDataFormatType DataFormat = TZrKovraDataFormatType::dftFixed;
    std::uint8_t Decimals = 0;
    bool IsChanged = false;
    bool IsNewAdded = false;

    // The option of a series as it stands.
    static TZrKovraGraphSeriesOption Of(TZrKovraSeries& ASeries);
    bool IsLine() const { return TypeOption == TZrKovraGraphSeriesTypeOption::stoLine; }
};

class TfrmKovraGraphSeriesFormat : public TKovraChartDialogBase {
public:
    explicit TfrmKovraGraphSeriesFormat(QWidget* AParent = nullptr);
    TZrKovraGraphSeriesOption* POption = nullptr;
    // The font dialog: the font to take, or nothing.
    std::function<std::optional<TZrKovraFont>(const TZrKovraFont&)> ChooseFont;
    // Runs the data-format dialog (exec by default).
    std::function<int(TfrmKovraDataFormat&)> ExecDataFormat;

    QTabWidget* Pages;
    QWidget *TBLines, *TBBars, *TBMarkers, *TBBarsFlag, *TBLinesFlag;
    TZrKovraColorComboBox *FLinesColorComboBox, *FBarsColorComboBox, *FMarkersColorComboBox, *FBarsFilledColorComboBox,
        *FBarsBorderColorComboBox, *FLinesFilledColorComboBox, *FLinesBorderColorComboBox;
    TZrKovraLineStyleComboBox* FLinesLineStyleComboBox;
    TZrKovraLineWeightComboBox* FLinesLineWidthComboBox;
    TZrKovraPatternComboBox* FBarsFilledPatternStyle;
    TZrKovraMarkerStyleComboxBox *FMarkerStyleComboBox, *FMonoMarkerStyleComboBox;
    TZrKovraLinesPreview *FLinesPreview, *FMonoLinesPreview;
    TZrKovraBarsPreview* FBarsPreview;
    TZrKovraBoxPreview *FMonoBarsPreview, *FBarsFlagPreview, *FMonoBarsFlagPreview, *FLinesFlagPreview,
        *FMonoLinesFlagPreview;
    TZrKovraMarkersPreview *FMarkersPreview, *FMonoMarkersPreview;
    QCheckBox *CBFlag, *CBBarsFilledEmpty, *CBBarsBorderEmpty, *CBAutoHighLow, *CBLinesFilledEmpty, *CBLinesBorderEmpty;
    QPushButton *BtnBarFlagFont, *BtnBarFlagFormat, *BtnLineFlagFont, *BtnLineFlagFormat;

    void CBFlagClick();
    void CBAutoHighLowClick();
    void BtnBarFlagFormatClick();

protected:
    void FormShow() override;
    void BtnOKClick() override {}

private:
    void refreshPreviews();
    std::vector<QLabel*> FLabels;
};

class TfrmKovraGraphSeries : public TKovraChartDialogBase {
public:
    explicit TfrmKovraGraphSeries(QWidget* AParent = nullptr);
    // Runs a sub-dialog (the format, the add list); exec by default.
    std::function<int(QDialog&)> ExecSub;
    // The information box of a refused delete.
    std::function<void(const QString& AText, const QString& ACaption)> Inform;

    QListWidget* LBSeries;
    QLabel *LBLSeries, *LBLLayout, *LBLDisplayAs, *LblDesc, *lblIdentifier, *LblLegend, *LBLPlotOrder, *lblDescContent,
        *lbIdContent;
    QRadioButton *RBTopChart, *RBMiddleChart, *RBBottomChart, *RBLeftAxis, *RBRightAxis, *RBLine, *RBBar, *rbStackedBar,
        *RBLines, *RBMarks, *RBBoth;
    QLineEdit* EdLegend;
    QSpinBox* SPEd_Plot;
    QCheckBox* CBApplyToNewGraph;
    QPushButton *BtnFormat, *BtnAdd, *BtnDelete;

    // The option of list item AIndex.
    TZrKovraGraphSeriesOption* ItemOption(int AIndex) const;
    const std::vector<TZrKovraGraphSeriesOption*>& DeletedOptions() const { return FDeleted; }

    void LBSeriesClick();
    void WriteBack();
    void RBLeftAxisClick();
    void BtnFormatClick();
    void BtnAddClick();
    void BtnDeleteClick();
    // The add dialog's choice: these deleted options become items again.
    void AddBack(const std::vector<TZrKovraGraphSeriesOption*>& AOptions);

protected:
    void FormShow() override;
    void BtnOKClick() override;

private:
    void enableRule();
    void applyOption(TZrKovraGraphSeriesOption& AOption);
    void addItem(TZrKovraGraphSeriesOption* AOption);
    std::vector<std::unique_ptr<TZrKovraGraphSeriesOption>> FOptions;
    std::vector<TZrKovraGraphSeriesOption*> FDeleted, FAdded;
    bool Showed = false;
};

// The hidden series to show again.
class TfrmKovraAddGraphSeries : public QDialog {
public:
    TfrmKovraAddGraphSeries(const std::vector<TZrKovraGraphSeriesOption*>& AOptions, QWidget* AParent = nullptr);
    QLabel* lblGridSeries;
    QListWidget* LBSeries;
    QPushButton *BtnOK, *BtnCancel;
    std::vector<TZrKovraGraphSeriesOption*> Selected() const;

private:
    std::vector<TZrKovraGraphSeriesOption*> FOptions;
};

}  // namespace kovra
