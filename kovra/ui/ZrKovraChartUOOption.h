#pragma once

#include "kovra/chart/ZrKovraChartUserObject.h"
#include "kovra/ui/ZrKovraControls.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"

class QTabWidget;

// The format dialog of one drawing object on the chart: its text font and
// alignment, its box, its line and arrow head, by the object's kind. The
// object changes on OK only.
namespace kovra {

class TfrmKovraGraphUOOption : public QDialog {
public:
    explicit TfrmKovraGraphUOOption(QWidget* AParent = nullptr);
    TZrKovraChartUserObject* UserObject = nullptr;

    QTabWidget* Pages;
    QWidget *TBFont, *TBBox, *TBAlignment, *TBLine;
    QLineEdit *EdFontName, *EdFontStyle, *EdFontSize;
    TZrKovraFontListBox* FFontNameListBox;
    QListWidget *LBFontStyle, *LBFontSize;
    QCheckBox *CBUnderLine, *CBStrikeOut, *CBFillNone, *CBBorderNone;
    TZrKovraColorComboBox *FFontColor, *FBoxFilledColor, *FBoxFilledPatternColor, *FBoxBorderColor, *FLineColor;
    QLabel* PLPreview;
    TZrKovraPatternComboBox* FBoxFilledPatternStyle;
    TZrKovraLineWeightComboBox* FBoxBorderWeight;
    TZrKovraBoxPreview* FBoxPreview;
    QRadioButton* RGText[3];
    TZrKovraLineStyleComboBox* FLineStyle;
    TZrKovraArrowLineWeightComboBox* FLineWidth;
    TZrKovraArrowHeadComboBox* FArrowHeadStyle;
    TZrKovraArrowHeadWidthComboBox* FArrowHeadWidth;
    TZrKovraArrowHeadLengthComboBox* FArrowHeadLength;
    TZrKovraArrowHeadPreview* FArrowHeadPreview;
    QPushButton *BtnOK, *BtnCancel;

    // The font the preview shows, built from the lists and boxes.
    const TZrKovraFont& PreviewFont() const { return FFont; }
    void BtnOKClick();

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormShow();
    void rebuildFont();
    void boxChanged();
    void lineChanged();
    // Scrolls the three lists to their items nearest the edits' texts.
    void scrollLists();
    TZrKovraFont FFont;
    bool FShown = false;
};

}  // namespace kovra
