// The date-label dialog and the chart options dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "kovra/chart/ZrKovraGraphDate.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraGraphDialogs.h"
#include "kovra/ui/ZrKovraUi.h"

namespace kovra {

namespace {

// Handed to ExecuteAction by TfrmKovraGraphOption::BtnOKClick when the grey-mode box differs from
// the chart.
constexpr int kGreyModeAction = 33;

// Today's local calendar date as a day number; the format list shows this one day in each label
// style.
TKovraDay dateDialogToday() {
    const QDate d = QDate::currentDate();
    return static_cast<TKovraDay>(core::format::EncodeDate(d.year(), d.month(), d.day()));
}

}  // namespace

// --- date labels ------------------------------------------------------------------------------

TfrmKovraGraphDate::TfrmKovraGraphDate(QWidget* AParent) : QDialog(AParent) {
    setObjectName("frmKovraGraphDate");
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    LblFormat = new QLabel(this);
    LBDFormats = new QListWidget(this);
    LBDFormats->setObjectName("LBDFormats");
    left->addWidget(LblFormat);
    left->addWidget(LBDFormats);
    top->addLayout(left);
    // The panel of the format edit holds the frequency box at (6, 68).
    auto* panel = new QWidget(this);
    panel->setMinimumSize(151, 96);
    lbltemplate = new QLabel(panel);
    lbltemplate->setGeometry(6, 4, 139, 18);
    EdFormat = new QLineEdit(panel);
    EdFormat->setObjectName("EdFormat");
    // The template is for display: LBDFormatsClick fills it from the selected row, and no pattern
    // can be typed in.
    EdFormat->setReadOnly(true);
    EdFormat->setGeometry(6, 22, 139, 22);
    LblFrequency = new QLabel(panel);
    LblFrequency->setGeometry(6, 50, 139, 18);
    FrequencyComboBox = new TZrKovraChartFrequencyComboBox(panel);
    FrequencyComboBox->setObjectName("FrequencyComboBox");
    FrequencyComboBox->setGeometry(6, 68, 139, 22);
    top->addWidget(panel, 0, Qt::AlignTop);
    v->addLayout(top);
    // The boxes get object names here but no texts; those are set at the first show, when the UI
    // language is asked.
    const auto box = [this](const char* AName) {
        auto* b = new QCheckBox(this);
        b->setObjectName(AName);
        return b;
    };
    CBTwoLine = box("CBTwoLine");
    CBBetween = box("CBBetween");
    CBPad = box("CBPad");
    CBHor = box("CBHor");
    CBUFNG = box("CBUFNG");
    for (QCheckBox* b : {CBTwoLine, CBBetween, CBPad, CBHor, CBUFNG})
        v->addWidget(b);
    auto* row = new QHBoxLayout;
    BtnOK = new QPushButton(this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName("BtnCancel");
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    // Buddies let a shortcut in a label move the focus to its control: Alt+F in the English
    // "&Format" goes to the list.
    LblFormat->setBuddy(LBDFormats);
    lbltemplate->setBuddy(EdFormat);
    LblFrequency->setBuddy(FrequencyComboBox);
    // currentRowChanged fires for keyboard moves as well as for clicks, so the template follows
    // the selection either way.
    connect(LBDFormats, &QListWidget::currentRowChanged, this, [this] { LBDFormatsClick(); });
    // The profile is written before accept() closes the dialog, so code that runs after the dialog
    // finds the defaults already stored.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Texts and lists are filled at the first show only. Hiding the dialog and showing it again
// therefore keeps what the user had chosen.
void TfrmKovraGraphDate::showEvent(QShowEvent* AEvent) {
    if (!FShown) {
        FShown = true;
        setWindowTitle(KovraText("日期格式", "Date Format"));
        LblFormat->setText(KovraText("格式", "&Format"));
        lbltemplate->setText(KovraText("格式模板", "&Template"));
        LblFrequency->setText(KovraText("频率", "Fre&quency"));
        CBTwoLine->setText(KovraText("显示为两行", "Display on Two &Lines"));
        CBBetween->setText(KovraText("置于标记当中", "&Center Between Tick Marks"));
        CBPad->setText(KovraText("拉长到整年", "&Pad out to Whole Years"));
        CBHor->setText(KovraText("横向显示文字", "&Text in Horizontal Mode"));
        CBUFNG->setText(KovraText("默认配置", "Use for &new graph"));
        BtnOK->setText(KovraText("确定(&O)", "&OK"));
        BtnCancel->setText(KovraText("取消(&C)", "&Cancel"));
        FrequencyComboBox->FillItems();
        // The list's signals stay blocked to the end of this block, so neither clear() nor a row
        // chosen by OnFormShow runs LBDFormatsClick. The explicit call further down fills the
        // template once, for the final row.
        const QSignalBlocker block(LBDFormats);
        LBDFormats->clear();
        const TKovraDay today = dateDialogToday();
        // Rows are added in style order, so a row number is itself the style index that
        // DateLabelPattern and DateFormatIndex work with. Sorting the list would break this.
        for (int i = 0; i < kDateLabelStyles; ++i)
            LBDFormats->addItem(QString::fromStdString(FormatDateLabel(i, today)));
        // The hook has to come after the rows are added: setCurrentRow, as LoadGraphDateDialog
        // calls it, selects nothing in an empty list.
        if (OnFormShow)
            OnFormShow(*this);
        LBDFormatsClick();
        SetFormFontByLanguage(this);
    }
    QDialog::showEvent(AEvent);
}

// Without a selection currentRow() is -1, and the template is emptied instead of being looked up
// with a negative style.
void TfrmKovraGraphDate::LBDFormatsClick() {
    const int row = LBDFormats->currentRow();
    EdFormat->setText(row >= 0 ? QString::fromStdString(DateLabelPattern(row)) : QString());
}

// Deals with the profile defaults alone; the chart is changed by ApplyGraphDateDialog. Nothing is
// written when the box is clear or there is no profile.
void TfrmKovraGraphDate::BtnOKClick() {
    if (!CBUFNG->isChecked() || !UserProfile)
        return;
    // No selection gives -1, which max raises to 0, the first style.
    UserProfile->DateFormatIndex = std::max(0, LBDFormats->currentRow());
    UserProfile->IsTwoLines = CBTwoLine->isChecked();
    // The box asks for horizontal text while the profile field has the opposite sense: a checked
    // box stores false.
    UserProfile->IsVerticalText = !CBHor->isChecked();
    UserProfile->IsCenterTickMarks = CBBetween->isChecked();
    UserProfile->IsWholeYear = CBPad->isChecked();
}

// Copies the chart's date settings into the controls. The control must hold a chart, and the
// format list must already have its rows for the style to be selected.
void LoadGraphDateDialog(TfrmKovraGraphDate& ADialog, const TZrKovraChartControl& AControl) {
    const TZrKovraGraphDateSettings s = GraphDateSettingsOfChart(*AControl.Chart);
    ADialog.FrequencyComboBox->SetSelectType(s.Frequency);
    // The frequency is shown for information: the box is disabled, and ApplyGraphDateDialog does
    // not read it back.
    ADialog.FrequencyComboBox->setEnabled(false);
    ADialog.LBDFormats->setCurrentRow(s.DateFormatIndex);
    ADialog.CBBetween->setChecked(s.IsCenterTickMarks);
    ADialog.CBPad->setChecked(s.IsPadoutWholeYear);
    ADialog.CBTwoLine->setChecked(s.IsTwoLines);
    ADialog.CBHor->setChecked(s.IsHorizontalLabels);
}

// Writes the controls to the chart whatever the state of CBUFNG, which concerns the profile only.
// The control must hold a chart.
void ApplyGraphDateDialog(const TfrmKovraGraphDate& ADialog, TZrKovraChartControl& AControl) {
    TZrKovraGraphDateSettings s;
    s.DateFormatIndex = ADialog.LBDFormats->currentRow();
    s.IsCenterTickMarks = ADialog.CBBetween->isChecked();
    s.IsPadoutWholeYear = ADialog.CBPad->isChecked();
    s.IsTwoLines = ADialog.CBTwoLine->isChecked();
    s.IsHorizontalLabels = ADialog.CBHor->isChecked();
    ApplyGraphDateSettings(*AControl.Chart, s);
    AControl.SmoothRepaint();
    AControl.SetDirty();
}

// --- options ---------------------------------------------------------------------------------

TfrmKovraGraphOption::TfrmKovraGraphOption(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraGraphOption");
    auto* content = new QWidget(this);
    auto* g = new QGridLayout(content);
    const auto label = [content] { return new QLabel(content); };
    const auto box = [content](const char* AName) {
        auto* b = new QCheckBox(content);
        b->setObjectName(AName);
        return b;
    };
    LBLLegend = label();
    CBShowLegend = box("CBShowLegend");
    LBLJoinLine = label();
    CBOmitObs = box("CBOmitObs");
    CBNonTradingDays = box("CBNonTradingDays");
    CBMonoDevice = box("CBMonoDevice");
    LBPosition = label();
    lbLegendPosition = label();
    CBLegendPosition = new QComboBox(content);
    CBLegendPosition->setObjectName("CBLegendPosition");
    LBSourcePostion = label();
    CBSourcePosition = new QComboBox(content);
    CBSourcePosition->setObjectName("CBSourcePosition");
    CBApplyToNewGraph = box("CBApplyToNewGraph");
    g->addWidget(LBLLegend, 0, 0);
    g->addWidget(CBShowLegend, 1, 0);
    g->addWidget(CBNonTradingDays, 2, 0);
    g->addWidget(CBMonoDevice, 3, 0);
    g->addWidget(LBLJoinLine, 4, 0);
    g->addWidget(CBOmitObs, 5, 0);
    g->addWidget(LBPosition, 0, 1, 1, 2);
    g->addWidget(lbLegendPosition, 1, 1);
    g->addWidget(CBLegendPosition, 1, 2);
    g->addWidget(LBSourcePostion, 2, 1);
    g->addWidget(CBSourcePosition, 2, 2);
    g->addWidget(CBApplyToNewGraph, 6, 0, 1, 3);
    placeButtons(content);
    // toggled fires on a change made by code as well as by the user, so loading a chart with a
    // visible legend runs this too.
    connect(CBShowLegend, &QCheckBox::toggled, this, [this] { CBShowLegendClick(); });
}

// Runs once, from the base's showEvent. Both combo boxes get a default before the chart is looked
// at, so a dialog without a chart still has valid choices: index 1 (Bottom) for the legend and
// index 3 (Right Bottom) for the source.
void TfrmKovraGraphOption::FormShow() {
    setWindowTitle(KovraText("图形选项", "Graph Options"));
    LBLLegend->setText(KovraText("图形", "Graph"));
    CBShowLegend->setText(KovraText("显示图例", "Display &Legend"));
    LBLJoinLine->setText(KovraText("连接线", "Join Lines Through"));
    CBOmitObs->setText(KovraText("忽略观测点", "Missing &Observations"));
    CBNonTradingDays->setText(KovraText("显示非交易日", "Display Non-&trading Days"));
    CBMonoDevice->setText(KovraText("灰度模式", "Gray Mode"));
    lbLegendPosition->setText(KovraText("图例位置", "Legend"));
    LBPosition->setText(KovraText("位置", "Position"));
    LBSourcePostion->setText(KovraText("来源位置", "Source"));
    CBApplyToNewGraph->setText(KovraText("默认配置", "&Use formats for new graphs"));
    CBLegendPosition->clear();
    CBLegendPosition->addItem(KovraText("图形上部", "Top"));
    CBLegendPosition->addItem(KovraText("图形下部", "Bottom"));
    CBLegendPosition->setCurrentIndex(1);
    // The items stand in the order of TZrKovraSourcePosition, because the index is cast to that
    // type and back. An item put in between would shift the meaning of those after it.
    CBSourcePosition->clear();
    CBSourcePosition->addItem(KovraText("图形左上部", "Left Top"));
    CBSourcePosition->addItem(KovraText("图形右上部", "Right Top"));
    CBSourcePosition->addItem(KovraText("图形左下部", "Left Bottom"));
    CBSourcePosition->addItem(KovraText("图形右下部", "Right Bottom"));
    CBSourcePosition->setCurrentIndex(3);
    if (ChartControl && ChartControl->Chart) {
        const TZrKovraChart& c = *ChartControl->Chart;
        CBShowLegend->setChecked(c.LegendInfo->Visible);
        CBOmitObs->setChecked(c.IsOmitObservation);
        CBNonTradingDays->setChecked(c.IsNonTradingDay);
        CBMonoDevice->setChecked(c.IsMonochrome);
        CBLegendPosition->setCurrentIndex(c.LegendInfo->Position == TZrKovraLegendPosition::lpTop ? 0 : 1);
        CBSourcePosition->setCurrentIndex(static_cast<int>(c.Watermark->Position));
    }
    // Needed besides the signal: setting a clear box to clear emits no toggled, and the position
    // box would then stay enabled for a hidden legend.
    CBShowLegendClick();
}

void TfrmKovraGraphOption::CBShowLegendClick() { CBLegendPosition->setEnabled(CBShowLegend->isChecked()); }

// The profile part comes before the chart check, so defaults can be stored even when there is no
// chart.
void TfrmKovraGraphOption::BtnOKClick() {
    // Index 0 is Top; any other index, -1 included, counts as Bottom.
    const auto legendPosition =
        CBLegendPosition->currentIndex() == 0 ? TZrKovraLegendPosition::lpTop : TZrKovraLegendPosition::lpBottom;
    // An empty selection gives -1, which is raised to 0, the first corner, before the cast.
    const auto sourcePosition = static_cast<TZrKovraSourcePosition>(std::max(0, CBSourcePosition->currentIndex()));
    if (CBApplyToNewGraph->isChecked() && UserProfile) {
        UserProfile->IsShowLegend = CBShowLegend->isChecked();
        UserProfile->IsOmitObservation = CBOmitObs->isChecked();
        UserProfile->IsNonTradingDay = CBNonTradingDays->isChecked();
        UserProfile->IsMonochrome = CBMonoDevice->isChecked();
        UserProfile->LegendPosition = legendPosition;
        UserProfile->SourcePosition = sourcePosition;
    }
    if (!ChartControl || !ChartControl->Chart)
        return;
    TZrKovraChart& c = *ChartControl->Chart;
    // The chart takes these values whether or not they were also stored as defaults.
    c.LegendInfo->Visible = CBShowLegend->isChecked();
    c.IsOmitObservation = CBOmitObs->isChecked();
    c.IsNonTradingDay = CBNonTradingDays->isChecked();
    c.LegendInfo->Position = legendPosition;
    c.Watermark->Position = sourcePosition;
    // The grey-mode action switches colours and markers too; it runs only
    // for a change.
    if (CBMonoDevice->isChecked() != c.IsMonochrome)
        ChartControl->ExecuteAction(kGreyModeAction);
    repaintSmoothly();
}

}  // namespace kovra
