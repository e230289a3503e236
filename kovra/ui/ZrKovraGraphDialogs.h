#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QFont>

#include "kovra/chart/ZrKovraChartControl.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The small dialogs of the economic database's chart: the chart type, the
// titles, the fonts, a number format, the date labels and the options. Each
// edits the chart only on OK; with its "default" box ticked OK also copies
// the shown settings into the user profile, which new charts start from.
// Texts follow the interface language when the dialog is shown.
namespace kovra {

class TZrKovraChartFrequencyComboBox;

// The Chinese or the English text by the interface language.
QString KovraText(const char* AChinese, const char* AEnglish);

// The base of the chart dialogs: the control, the profile the default box
// writes (none: the box writes nothing), and OK and Cancel.
class TKovraChartDialogBase : public QDialog {
public:
    explicit TKovraChartDialogBase(QWidget* AParent = nullptr);
    TZrKovraChartControl* ChartControl = nullptr;
    TZrKovraProfile* UserProfile = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* AEvent) override;
    // Sets every text, then loads the controls.
    virtual void FormShow() = 0;
    // The OK button's work; the dialog closes with OK after it.
    virtual void BtnOKClick() = 0;
    // The OK and Cancel row under AContent.
    void placeButtons(QWidget* AContent);
    void repaintSmoothly();

private:
    bool FShown = false;
};

class TfrmKovraSelGraphType : public TKovraChartDialogBase {
public:
    explicit TfrmKovraSelGraphType(QWidget* AParent = nullptr);
    QGroupBox* RGType;
    QRadioButton* Items[4];
    QCheckBox* CBApplyToNewGraph;
    int ItemIndex() const;

protected:
    void FormShow() override;
    void BtnOKClick() override;
};

class TfrmKovraChartTitle : public TKovraChartDialogBase {
public:
    explicit TfrmKovraChartTitle(QWidget* AParent = nullptr);
    QGroupBox *GBTitle, *GBWatermark, *GBFootnoteAndAuthor;
    QLabel *LBMainTitle, *LBSubTitle, *LBAlignment, *lbWatermark, *lbWatermarkAlignment, *LBFootNote, *LBAuthor;
    QLineEdit *EdTitle, *EdSubTitle, *EdWatermark, *EdFootNote, *EdAuthor;
    QRadioButton *RBLeft, *RBCenter, *RBRight;
    QComboBox* CBSourcePosition;
    QCheckBox* CBApplyToNewGraph;

protected:
    void FormShow() override;
    void BtnOKClick() override;
};

class TfrmKovraGraphFont : public TKovraChartDialogBase {
public:
    explicit TfrmKovraGraphFont(QWidget* AParent = nullptr);
    ~TfrmKovraGraphFont() override;
    QLabel *LBLElements, *LBLDesc, *LBDesc;
    QListWidget* LBElements;
    QPushButton *BtnDefine, *BtnMatch;
    QCheckBox* CBApplyToNewGraph;
    // The platform font dialog: answers the font to take, or nothing.
    std::function<std::optional<TZrKovraFont>(const TZrKovraFont&)> ChooseFont;
    // The yes/no question of Match Face: true for yes.
    std::function<bool(const QString& AText, const QString& ACaption)> Confirm;

    // The element font of item AIndex: its pending font, else the chart's
    // (none without a chart element).
    std::optional<TZrKovraFont> ElementFont(int AIndex) const;
    void LBElementsClick();
    void BtnDefineClick();
    void BtnMatchClick();

protected:
    void FormShow() override;
    void BtnOKClick() override;

private:
    const TZrKovraFont* chartFont(int AIndex) const;
    std::unique_ptr<TZrKovraFont> FPending[10];
};

class TfrmKovraDataFormat : public QDialog {
public:
    explicit TfrmKovraDataFormat(QWidget* AParent = nullptr);
    TZrKovraDataFormatType DataFormat = TZrKovraDataFormatType::dftFixed;
    std::uint8_t Decimals = 0;
    QLabel *LblType, *LBDecimals;
    QListWidget* LBType;
    QSpinBox* SEDecimals;
    QCheckBox* CBUFA;
    QPushButton *BtnOK, *BtnCancel;
    void LBTypeClick();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    bool FShown = false;
};

class TfrmKovraGraphDate : public QDialog {
public:
    explicit TfrmKovraGraphDate(QWidget* AParent = nullptr);
    TZrKovraProfile* UserProfile = nullptr;
    // Fills the controls when the dialog is shown.
    std::function<void(TfrmKovraGraphDate&)> OnFormShow;
    QLabel *LblFormat, *lbltemplate, *LblFrequency;
    QListWidget* LBDFormats;
    QLineEdit* EdFormat;
    TZrKovraChartFrequencyComboBox* FrequencyComboBox;
    QCheckBox *CBTwoLine, *CBBetween, *CBPad, *CBHor, *CBUFNG;
    QPushButton *BtnOK, *BtnCancel;
    void LBDFormatsClick();

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void BtnOKClick();
    bool FShown = false;
};

class TfrmKovraGraphOption : public TKovraChartDialogBase {
public:
    explicit TfrmKovraGraphOption(QWidget* AParent = nullptr);
    QLabel *LBLLegend, *LBLJoinLine, *lbLegendPosition, *LBPosition, *LBSourcePostion;
    QCheckBox *CBShowLegend, *CBOmitObs, *CBNonTradingDays, *CBMonoDevice, *CBApplyToNewGraph;
    QComboBox *CBLegendPosition, *CBSourcePosition;
    void CBShowLegendClick();

protected:
    void FormShow() override;
    void BtnOKClick() override;
};

// The chart control's use of the date dialog: fills it from the bottom
// date axis, and after OK sets both date axes.
void LoadGraphDateDialog(TfrmKovraGraphDate& ADialog, const TZrKovraChartControl& AControl);
void ApplyGraphDateDialog(const TfrmKovraGraphDate& ADialog, TZrKovraChartControl& AControl);

// A chart font as a Qt font and back (the size in points).
QFont KovraQFont(const TZrKovraFont& AFont);
TZrKovraFont KovraFontOf(const QFont& AFont, TColor AColor);

}  // namespace kovra
