/*
 * Lets the user edit how the series of a chart are drawn, working on copies so that Cancel leaves
 * the series as they were. On show, one option record is built per series of the chart; shown
 * series become list rows and hidden ones wait in a list that the add dialog offers. Selecting a
 * row loads its record into the controls, and a change in a control goes back into the records of
 * the selected rows. OK carries the changed records over to the series, sets which series are
 * visible, then sorts if needed and repaints. The Showed flag separates loading from editing:
 * while it is false, control changes are not written back.
 */
#include "kovra/ui/ZrKovraGraphSeries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"

namespace kovra {

namespace {

using TAxisOption = TZrKovraGraphSeriesAxisOption;
using TChartOption = TZrKovraGraphSeriesChartOption;
using TTypeOption = TZrKovraGraphSeriesTypeOption;
using TDetailOption = TZrKovraGraphSeriesDetailOption;

// Finds the pane by comparing addresses in the chart's pane list. A series without a pane, or
// whose pane has no chart or isn't in the list, counts as being in pane 0, so callers get a usable
// index and need no error path.
int paneIndexOf(const TZrKovraSeries& ASeries) {
    if (!ASeries.Parent || !ASeries.Parent->Parent)
        return 0;
    const auto& panes = ASeries.Parent->Parent->SubCharts;
    for (std::size_t k = 0; k < panes.size(); ++k)
        if (panes[k].get() == ASeries.Parent)
            return static_cast<int>(k);
    return 0;
}

}  // namespace

// Takes a snapshot of the series that can be edited freely. The record keeps a plain pointer to
// the series and does not own it, so the series must outlive the record. applyOption is the
// reverse and has to cover the same fields: a setting added here but not there would be lost on
// OK.
TZrKovraGraphSeriesOption TZrKovraGraphSeriesOption::Of(TZrKovraSeries& s) {
    TZrKovraGraphSeriesOption o;
    o.Series = &s;
    o.AxisOption = s.AxType == TZrKovraAxisType::atLeft ? TAxisOption::saoLeft : TAxisOption::saoRight;
    // The dialog offers three places, so the pane index is held within 0 to 2; a series in a
    // fourth pane, index 3, gets option 2.
    o.ChartOption = static_cast<TChartOption>(std::clamp(paneIndexOf(s), 0, 2));
    // The cast relies on both enums numbering line, bar and stacked bar alike; applyOption casts
    // back the same way. Reordering either enum would silently change the types of series.
    o.TypeOption = static_cast<TTypeOption>(s.SeriesType);
    // Two flags become one choice of three. A series with neither flag set falls through to lines.
    o.DetailOption = s.ShowMarker && s.ShowLine ? TDetailOption::sdoBoth
                     : s.ShowMarker             ? TDetailOption::sdoMarkers
                                                : TDetailOption::sdoLines;
    o.LegendCaption = s.GetLegendCaption();
    o.PlotOrder = s.PlotOrder;
    o.Color = s.Color;
    o.LineStyle = s.LineStyle;
    o.LineWidth = s.LineWidth;
    o.BarPatternStyle = s.BarFilledStyle;
    o.MarkerStyle = s.MarkerStyle;
    o.MarkerColor = s.MarkerColor;
    o.MonoMarkerStyle = s.MonoMarkerStyle;
    o.IsUseFlag = s.IsUseFlag;
    o.FlagFilledColor = s.FlagFilledColor;
    o.FlagBorderColor = s.FlagBorderColor;
    o.IsFlagFilled = s.IsFlagFilled;
    o.IsFlagBorder = s.IsFlagBorder;
    o.FlagTextFont = s.FlagTextFont;
    o.IsAutoHighLow = s.IsAutoHighLow;
    o.AutoHighLowFilledColor = s.AutoHighLowFilledColor;
    o.AutoHighLowBorderColor = s.AutoHighLowBorderColor;
    o.IsAutoHighLowFilled = s.IsAutoHighLowFilled;
    o.IsAutoHighLowBorder = s.IsAutoHighLowBorder;
    o.HighLowTextFont = s.HighLowTextFont;
    o.DataFormat = s.DataFormat;
    o.Decimals = s.Decimals;
    return o;
}

// --- the add dialog -----------------------------------------------------------------------

TfrmKovraAddGraphSeries::TfrmKovraAddGraphSeries(const std::vector<TZrKovraGraphSeriesOption*>& AOptions,
                                                 QWidget* AParent)
    : QDialog(AParent), FOptions(AOptions) {
    setObjectName("frmKovraAddGraphSeries");
    setWindowTitle(KovraText("增加指标", "Add Series"));
    auto* v = new QVBoxLayout(this);
    lblGridSeries = new QLabel(KovraText("增加指标", "Add Series"), this);
    LBSeries = new QListWidget(this);
    LBSeries->setObjectName("LBSeries");
    LBSeries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are added in the order of FOptions, so row i stands for FOptions[i]. Selected depends
    // on that match, so the list must not be sorted or filtered without storing the option in the
    // row.
    for (const TZrKovraGraphSeriesOption* o : FOptions)
        LBSeries->addItem(QString::fromStdString(o->Series->Caption));
    BtnOK = new QPushButton(KovraText("确定(&O)", "&OK"), this);
    BtnOK->setObjectName("BtnOK");
    BtnCancel = new QPushButton(KovraText("取消(&C)", "&Cancel"), this);
    BtnCancel->setObjectName("BtnCancel");
    v->addWidget(lblGridSeries);
    v->addWidget(LBSeries);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    v->addLayout(row);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a row works as OK, taking whatever is selected at that moment.
    connect(LBSeries, &QListWidget::itemDoubleClicked, this, [this] {
        if (LBSeries->count() > 0)
            accept();
    });
}

// Returns the options in row order, not in the order they were clicked. With nothing selected the
// result is empty, and AddBack then moves nothing.
std::vector<TZrKovraGraphSeriesOption*> TfrmKovraAddGraphSeries::Selected() const {
    std::vector<TZrKovraGraphSeriesOption*> out;
    for (int i = 0; i < LBSeries->count(); ++i)
        if (LBSeries->item(i)->isSelected())
            out.push_back(FOptions[static_cast<std::size_t>(i)]);
    return out;
}

// --- the series dialog ----------------------------------------------------------------------

TfrmKovraGraphSeries::TfrmKovraGraphSeries(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    // Only builds and connects the controls; their texts are set in FormShow, so they follow the
    // interface language at the time of showing.
    setObjectName("frmKovraGraphSeries");
    auto* content = new QWidget(this);
    auto* g = new QGridLayout(content);
    const auto label = [content](const char* AName) {
        auto* l = new QLabel(content);
        l->setObjectName(AName);
        return l;
    };
    const auto radio = [](QWidget* AParent, const char* AName) {
        auto* r = new QRadioButton(AParent);
        r->setObjectName(AName);
        return r;
    };
    LBLSeries = label("LBLSeries");
    LBSeries = new QListWidget(content);
    LBSeries->setObjectName("LBSeries");
    LBSeries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LblDesc = label("LblDesc");
    lblDescContent = label("lblDescContent");
    lblIdentifier = label("lblIdentifier");
    lbIdContent = label("lbIdContent");
    LBLLayout = label("LBLLayout");
    // Qt makes radio buttons exclusive among those with the same parent. Each choice therefore has
    // its own group box; with a shared parent, picking an axis would uncheck the pane.
    auto* panes = new QGroupBox(content);
    auto* pv = new QVBoxLayout(panes);
    RBTopChart = radio(panes, "RBTopChart");
    RBMiddleChart = radio(panes, "RBMiddleChart");
    RBBottomChart = radio(panes, "RBBottomChart");
    for (QRadioButton* r : {RBTopChart, RBMiddleChart, RBBottomChart})
        pv->addWidget(r);
    auto* axes = new QGroupBox(content);
    auto* av = new QVBoxLayout(axes);
    RBLeftAxis = radio(axes, "RBLeftAxis");
    RBRightAxis = radio(axes, "RBRightAxis");
    av->addWidget(RBLeftAxis);
    av->addWidget(RBRightAxis);
    LBLDisplayAs = label("LBLDisplayAs");
    auto* types = new QGroupBox(content);
    auto* tv = new QVBoxLayout(types);
    RBLine = radio(types, "RBLine");
    RBBar = radio(types, "RBBar");
    rbStackedBar = radio(types, "rbStackedBar");
    for (QRadioButton* r : {RBLine, RBBar, rbStackedBar})
        tv->addWidget(r);
    auto* details = new QGroupBox(content);
    auto* dv = new QVBoxLayout(details);
    RBLines = radio(details, "RBLines");
    RBMarks = radio(details, "RBMarks");
    RBBoth = radio(details, "RBBoth");
    for (QRadioButton* r : {RBLines, RBMarks, RBBoth})
        dv->addWidget(r);
    LblLegend = label("LblLegend");
    EdLegend = new QLineEdit(content);
    EdLegend->setObjectName("EdLegend");
    LBLPlotOrder = label("LBLPlotOrder");
    SPEd_Plot = new QSpinBox(content);
    SPEd_Plot->setObjectName("SPEd_Plot");
    // QSpinBox holds values to its range, so setValue(1200) would show 999.
    SPEd_Plot->setRange(0, 999);
    CBApplyToNewGraph = new QCheckBox(content);
    CBApplyToNewGraph->setObjectName("CBApplyToNewGraph");
    BtnFormat = new QPushButton(content);
    BtnFormat->setObjectName("BtnFormat");
    BtnAdd = new QPushButton(content);
    BtnAdd->setObjectName("BtnAdd");
    BtnDelete = new QPushButton(content);
    BtnDelete->setObjectName("BtnDelete");
    g->addWidget(LBLSeries, 0, 0);
    g->addWidget(LBSeries, 1, 0, 6, 1);
    g->addWidget(LblDesc, 7, 0);
    g->addWidget(lblDescContent, 8, 0);
    g->addWidget(lblIdentifier, 9, 0);
    g->addWidget(lbIdContent, 10, 0);
    g->addWidget(LBLLayout, 0, 1, 1, 2);
    g->addWidget(panes, 1, 1);
    g->addWidget(axes, 1, 2);
    g->addWidget(LBLDisplayAs, 2, 1, 1, 2);
    g->addWidget(types, 3, 1);
    g->addWidget(details, 3, 2);
    g->addWidget(LblLegend, 4, 1);
    g->addWidget(EdLegend, 4, 2);
    g->addWidget(LBLPlotOrder, 5, 1);
    g->addWidget(SPEd_Plot, 5, 2);
    g->addWidget(CBApplyToNewGraph, 6, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnFormat);
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnDelete);
    g->addLayout(buttons, 7, 1, 1, 2);
    LBLSeries->setBuddy(LBSeries);
    LBLPlotOrder->setBuddy(SPEd_Plot);
    placeButtons(content);

    // This fires whenever the current row changes, by mouse, keyboard or code, not only on a
    // click. Code that fills or empties the list has to block it or expect a reload of the
    // controls.
    connect(LBSeries, &QListWidget::currentRowChanged, this, [this] { LBSeriesClick(); });
    // clicked is sent for user actions but not for setChecked, so loading a record into the radio
    // buttons does not start a write back.
    for (QRadioButton* r :
         {RBTopChart, RBMiddleChart, RBBottomChart, RBLine, RBBar, rbStackedBar, RBLines, RBMarks, RBBoth})
        connect(r, &QRadioButton::clicked, this, [this] {
            enableRule();
            WriteBack();
        });
    // The axis buttons have their own handler because the legend caption depends on the axis and
    // must be refreshed before the write back.
    for (QRadioButton* r : {RBLeftAxis, RBRightAxis})
        connect(r, &QRadioButton::clicked, this, [this] { RBLeftAxisClick(); });
    // Unlike the radio buttons, the spin box and the edit also signal when code sets their value.
    // WriteBack relies on Showed to ignore those signals during loading.
    connect(SPEd_Plot, &QSpinBox::valueChanged, this, [this] { WriteBack(); });
    connect(EdLegend, &QLineEdit::textChanged, this, [this] { WriteBack(); });
    connect(BtnFormat, &QPushButton::clicked, this, [this] { BtnFormatClick(); });
    connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
    // The message goes through a replaceable function, so a caller can take it over without a box
    // opening.
    Inform = [this](const QString& AText, const QString& ACaption) {
        core::ui::ShowBox(this, core::ui::BoxKind::Information, ACaption, AText);
    };
}

// Returns null for an index outside the list, including the -1 that currentRow gives when there is
// no current row. Callers that pass the current row have to test the result; loops from 0 to count
// need not.
TZrKovraGraphSeriesOption* TfrmKovraGraphSeries::ItemOption(int AIndex) const {
    if (AIndex < 0 || AIndex >= LBSeries->count())
        return nullptr;
    return static_cast<TZrKovraGraphSeriesOption*>(LBSeries->item(AIndex)->data(Qt::UserRole).value<void*>());
}

void TfrmKovraGraphSeries::addItem(TZrKovraGraphSeriesOption* AOption) {
    auto* item = new QListWidgetItem(QString::fromStdString(AOption->Series->Caption));
    // The row carries only a bare pointer, while FOptions owns the record. FOptions holds unique
    // pointers, so its growth moves the pointers but not the records, and the addresses kept in
    // rows stay valid.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(AOption)));
    LBSeries->addItem(item);
}

void TfrmKovraGraphSeries::FormShow() {
    // Stays false until the last line, so the signals sent while the controls are filled do not
    // reach the records.
    Showed = false;
    setWindowTitle(KovraText("图形指标", "Graph Series"));
    LBLSeries->setText(KovraText("指标", "&Series"));
    LBLLayout->setText(KovraText("布局", "Placement"));
    RBLeftAxis->setText(KovraText("左轴", "Left Axis"));
    RBRightAxis->setText(KovraText("右轴", "Right Axis"));
    RBTopChart->setText(KovraText("上图", "Top Chart"));
    RBMiddleChart->setText(KovraText("中图", "Middle Chart"));
    RBBottomChart->setText(KovraText("下图", "Bottom Chart"));
    LBLDisplayAs->setText(KovraText("类型", "Display as"));
    LblDesc->setText(KovraText("指标名称", "Description") + ":");
    lblIdentifier->setText(KovraText("指标ID", "Identifier") + ":");
    LblLegend->setText(KovraText("图例", "Legend"));
    LBLPlotOrder->setText(KovraText("显示次序", "&Plot Order"));
    CBApplyToNewGraph->setText(KovraText("默认配置", "&Use formats for new graphs"));
    RBLine->setText(KovraText("线形图", "L&ine"));
    RBBar->setText(KovraText("柱状图", "&Bar"));
    rbStackedBar->setText(KovraText("多层柱状图", "Stacked Bar"));
    RBLines->setText(KovraText("只有直线", "Li&nes"));
    RBMarks->setText(KovraText("只有标记", "Mar&kers"));
    RBBoth->setText(KovraText("都包含", "Both"));
    BtnAdd->setText(KovraText("增加(&A)", "&Add"));
    BtnDelete->setText(KovraText("删除(&D)", "&Delete"));
    BtnFormat->setText(KovraText("格式(&F)", "&Format..."));
    lblDescContent->clear();
    lbIdContent->clear();
    lblDescContent->setFixedWidth(118);
    lbIdContent->setFixedWidth(118);
    {
        // Blocked so that emptying and filling the list does not run LBSeriesClick on a half-built
        // state. The rows go before FOptions is cleared, since they point at the records that it
        // frees.
        const QSignalBlocker block(LBSeries);
        LBSeries->clear();
        FOptions.clear();
        FDeleted.clear();
        FAdded.clear();
        if (ChartControl && ChartControl->Chart)
            for (auto& pane : ChartControl->Chart->SubCharts)
                for (auto& s : pane->Datas) {
                    // Hidden series get a record too and start out in FDeleted. That is how a
                    // series removed in an earlier session of the dialog can be added again.
                    FOptions.push_back(std::make_unique<TZrKovraGraphSeriesOption>(TZrKovraGraphSeriesOption::Of(*s)));
                    if (s->Visible)
                        addItem(FOptions.back().get());
                    else
                        FDeleted.push_back(FOptions.back().get());
                }
    }
    // With no shown series there is no record to edit, so the editing controls are switched off;
    // Add stays usable and AddBack switches them on again.
    const bool empty = LBSeries->count() == 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{RBLeftAxis, RBRightAxis, RBTopChart, RBMiddleChart, RBBottomChart, RBLine,
                                         RBBar, rbStackedBar, RBLines, RBMarks, RBBoth, EdLegend, SPEd_Plot})
        w->setEnabled(!empty);
    if (!empty) {
        // The signal is held back and the load called directly, so the first row is loaded once,
        // whether or not the current row actually changed.
        const QSignalBlocker block(LBSeries);
        LBSeries->setCurrentRow(0);
        LBSeriesClick();
        enableRule();
    }
    Showed = true;
}

// Lines, markers or both has a meaning only for a line series, so these buttons follow the Line
// button. Disabling does not uncheck them: the choice is kept for bars and applies again when the
// type goes back to line.
void TfrmKovraGraphSeries::enableRule() {
    for (QRadioButton* r : {RBLine, RBBar, rbStackedBar})
        r->setEnabled(true);
    for (QRadioButton* r : {RBLines, RBMarks, RBBoth})
        r->setEnabled(RBLine->isChecked());
}

// Loads the current row's record into the controls. With several rows selected the controls show
// the current one only, and the next edit gives its values to the whole selection.
void TfrmKovraGraphSeries::LBSeriesClick() {
    const TZrKovraGraphSeriesOption* o = ItemOption(LBSeries->currentRow());
    if (!o)
        return;
    // The old value is saved and restored instead of simply setting true, because FormShow and
    // BtnDeleteClick call this while Showed is false and need it to remain so. Without the guard,
    // setting the legend text would write back while the spin box still shows the previous series'
    // plot order.
    const bool showed = Showed;
    Showed = false;
    // A series' caption and id come with the server's data.
    core::ui::SetOutsideText(lblDescContent, QString::fromStdString(o->Series->Caption));
    core::ui::SetOutsideText(lbIdContent, QString::fromStdString(o->Series->Identifier));
    (o->AxisOption == TAxisOption::saoLeft ? RBLeftAxis : RBRightAxis)->setChecked(true);
    (o->ChartOption == TChartOption::scoTop      ? RBTopChart
     : o->ChartOption == TChartOption::scoMiddle ? RBMiddleChart
                                                 : RBBottomChart)
        ->setChecked(true);
    (o->TypeOption == TTypeOption::stoLine  ? RBLine
     : o->TypeOption == TTypeOption::stoBar ? RBBar
                                            : rbStackedBar)
        ->setChecked(true);
    (o->DetailOption == TDetailOption::sdoLines     ? RBLines
     : o->DetailOption == TDetailOption::sdoMarkers ? RBMarks
                                                    : RBBoth)
        ->setChecked(true);
    enableRule();
    EdLegend->setText(QString::fromStdString(o->LegendCaption));
    SPEd_Plot->setValue(o->PlotOrder);
    Showed = showed;
}

// Copies all the controls, not just the one that changed, into the records of the selected rows
// and the current row. Changing the plot order with three rows selected thus also gives all three
// the shown pane, axis, type and detail, while each keeps its own caption.
void TfrmKovraGraphSeries::WriteBack() {
    if (!Showed || LBSeries->count() == 0)
        return;
    std::vector<TZrKovraGraphSeriesOption*> items;
    int selected = 0;
    for (int i = 0; i < LBSeries->count(); ++i)
        if (LBSeries->item(i)->isSelected() || i == LBSeries->currentRow()) {
            items.push_back(ItemOption(i));
            // Adds 1 for a highlighted row and 0 for a current row that is not highlighted; the
            // caption rule below uses the count.
            selected += LBSeries->item(i)->isSelected();
        }
    const TAxisOption axis = RBLeftAxis->isChecked() ? TAxisOption::saoLeft : TAxisOption::saoRight;
    const TChartOption pane = RBTopChart->isChecked()      ? TChartOption::scoTop
                              : RBMiddleChart->isChecked() ? TChartOption::scoMiddle
                                                           : TChartOption::scoBottom;
    const TTypeOption type = RBLine->isChecked()  ? TTypeOption::stoLine
                             : RBBar->isChecked() ? TTypeOption::stoBar
                                                  : TTypeOption::stoStackedBar;
    const TDetailOption detail = RBLines->isChecked()   ? TDetailOption::sdoLines
                                 : RBMarks->isChecked() ? TDetailOption::sdoMarkers
                                                        : TDetailOption::sdoBoth;
    for (TZrKovraGraphSeriesOption* o : items) {
        o->AxisOption = axis;
        o->ChartOption = pane;
        o->TypeOption = type;
        o->DetailOption = detail;
        // One caption cannot serve several series.
        if (selected <= 1)
            o->LegendCaption = EdLegend->text().toStdString();
        o->PlotOrder = SPEd_Plot->value();
        // BtnOKClick applies only records with this mark, so code that alters a record must set it
        // or the change is dropped.
        o->IsChanged = true;
    }
    // A pane never mixes plain and stacked bars, and its stacked bars share
    // one axis.
    if (type == TTypeOption::stoLine)
        return;
    // Only panes that now hold an edited series need adjusting. For example, with three bars in
    // the top pane, turning one into a stacked bar on the left axis makes the other two stacked
    // bars on the left axis as well; lines in that pane are left alone.
    for (const TChartOption p : {TChartOption::scoTop, TChartOption::scoBottom, TChartOption::scoMiddle}) {
        if (std::none_of(items.begin(), items.end(), [p](const auto* o) { return o->ChartOption == p; }))
            continue;
        // Goes over FOptions and not the list rows, so removed series are adjusted too and fit the
        // pane's kind of bar if they are added back later.
        for (auto& o : FOptions) {
            if (o->ChartOption != p || o->TypeOption == TTypeOption::stoLine)
                continue;
            o->TypeOption = type;
            o->IsChanged = true;
            if (type == TTypeOption::stoStackedBar)
                o->AxisOption = axis;
        }
    }
}

// Asks the current series for its caption on the newly chosen axis and puts it in the edit,
// replacing what was typed there.
void TfrmKovraGraphSeries::RBLeftAxisClick() {
    if (const TZrKovraGraphSeriesOption* o = ItemOption(LBSeries->currentRow())) {
        const bool showed = Showed;
        // Keeps setText from starting its own write back; the single call at the end stores axis
        // and caption together.
        Showed = false;
        EdLegend->setText(QString::fromStdString(o->Series->GetSpecifiedLegendCaption(
            RBLeftAxis->isChecked() ? TZrKovraAxisType::atLeft : TZrKovraAxisType::atRight)));
        Showed = showed;
    }
    WriteBack();
}

// Formats one series, that of the current row, even when several are selected. The result goes
// into the record and reaches the series only on OK.
void TfrmKovraGraphSeries::BtnFormatClick() {
    if (!Showed || LBSeries->count() == 0)
        return;
    // With nothing highlighted, the first row is made current, so the dialog opens for a row the
    // user can see marked.
    if (LBSeries->selectedItems().isEmpty())
        LBSeries->setCurrentRow(0);
    TZrKovraGraphSeriesOption* o = ItemOption(LBSeries->currentRow());
    if (!o)
        return;
    core::ui::HeapDialog<TfrmKovraGraphSeriesFormat> dialog(this);
    dialog->ChartControl = ChartControl;
    dialog->POption = o;
    // ExecSub, when set, stands in for the modal run. The dialog is tested once more after the run
    // because the code below reads its controls.
    if ((ExecSub ? ExecSub(*dialog) : dialog.Run()) != QDialog::Accepted || !dialog)
        return;
    // Only the controls for the record's own kind are read; the settings of the other kind keep
    // their values in the record.
    if (o->IsLine()) {
        o->Color = dialog->FLinesColorComboBox->SelectColor();
        o->LineStyle = dialog->FLinesLineStyleComboBox->SelectStyle();
        o->LineWidth = dialog->FLinesLineWidthComboBox->SelectWidth();
        o->MarkerStyle = dialog->FMarkerStyleComboBox->MarkerStyle();
        o->MarkerColor = dialog->FMarkersColorComboBox->SelectColor();
        o->MonoMarkerStyle = dialog->FMonoMarkerStyleComboBox->MarkerStyle();
        o->IsAutoHighLow = dialog->CBAutoHighLow->isChecked();
        o->AutoHighLowFilledColor = dialog->FLinesFilledColorComboBox->SelectColor();
        o->AutoHighLowBorderColor = dialog->FLinesBorderColorComboBox->SelectColor();
        // The boxes say "empty" while the record says "filled", hence the negation: a ticked box
        // stores false. The border flags and the bar branch work alike.
        o->IsAutoHighLowFilled = !dialog->CBLinesFilledEmpty->isChecked();
        o->IsAutoHighLowBorder = !dialog->CBLinesBorderEmpty->isChecked();
    } else {
        o->Color = dialog->FBarsColorComboBox->SelectColor();
        o->BarPatternStyle = dialog->FBarsFilledPatternStyle->PatternStyle();
        o->IsUseFlag = dialog->CBFlag->isChecked();
        o->IsFlagFilled = !dialog->CBBarsFilledEmpty->isChecked();
        o->IsFlagBorder = !dialog->CBBarsBorderEmpty->isChecked();
        o->FlagFilledColor = dialog->FBarsFilledColorComboBox->SelectColor();
        o->FlagBorderColor = dialog->FBarsBorderColorComboBox->SelectColor();
    }
    o->IsChanged = true;
}

// Moves options from the removed ones back into the list, at its end. An option not in FDeleted is
// skipped, so a repeated one gets no second row. AOptions must not be FDeleted itself, because the
// loop erases from that vector while walking AOptions.
void TfrmKovraGraphSeries::AddBack(const std::vector<TZrKovraGraphSeriesOption*>& AOptions) {
    for (TZrKovraGraphSeriesOption* o : AOptions) {
        const auto at = std::find(FDeleted.begin(), FDeleted.end(), o);
        if (at == FDeleted.end())
            continue;
        FDeleted.erase(at);
        addItem(o);
        if (std::find(FAdded.begin(), FAdded.end(), o) == FAdded.end())
            FAdded.push_back(o);
    }
    // The list may have been empty when the dialog opened, with the editing controls off; now
    // there may be a record to edit.
    const bool any = LBSeries->count() > 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{RBLeftAxis, RBRightAxis, RBTopChart, RBMiddleChart, RBBottomChart, RBLine,
                                         RBBar, rbStackedBar, RBLines, RBMarks, RBBoth, EdLegend, SPEd_Plot})
        w->setEnabled(any);
    // Making a row current fires LBSeriesClick, which loads the controls that were blank until
    // now.
    if (any && LBSeries->currentRow() < 0)
        LBSeries->setCurrentRow(0);
    // The loop above enables the detail buttons whatever the type is, so the rule has to be
    // applied after it.
    enableRule();
}

void TfrmKovraGraphSeries::BtnAddClick() {
    core::ui::HeapDialog<TfrmKovraAddGraphSeries> dialog(FDeleted, this);
    if ((ExecSub ? ExecSub(*dialog) : dialog.Run()) == QDialog::Accepted && dialog)
        AddBack(dialog->Selected());
}

// Moves the selected rows' records to FDeleted; the series themselves are hidden only on OK. At
// least one row has to remain: with three rows, two selected ones can go, but three are refused
// with a message.
void TfrmKovraGraphSeries::BtnDeleteClick() {
    const int count = LBSeries->count();
    if (count == 0)
        return;
    const QList<QListWidgetItem*> selected = LBSeries->selectedItems();
    if (selected.size() >= count || count == 1) {
        Inform(KovraText("图形至少需要一个指标！", "At least one series needed!"), windowTitle());
        return;
    }
    const int oldIndex = LBSeries->currentRow();
    const bool showed = Showed;
    // Taking rows out shifts the current row and fires LBSeriesClick, so write backs stay off
    // until the list has settled.
    Showed = false;
    for (QListWidgetItem* item : selected) {
        // The row number is looked up anew for each item, since every removal shifts those after
        // it. The record is fetched before the item is deleted, as the item holds the pointer to
        // it. takeItem hands the item to the caller, hence the delete.
        FDeleted.push_back(ItemOption(LBSeries->row(item)));
        delete LBSeries->takeItem(LBSeries->row(item));
    }
    // Stays at the same position, or goes to the new last row. With five rows, the current one at
    // 4 and rows 3 and 4 removed, three remain and min(4, 2) gives row 2.
    LBSeries->setCurrentRow(std::min(oldIndex, LBSeries->count() - 1));
    Showed = showed;
    // Called directly because the signal does not come if the row number is unchanged, although
    // another series may now stand there.
    LBSeriesClick();
}

// Writes one record into its series. ChartControl and its chart must exist; BtnOKClick checks this
// before calling.
void TfrmKovraGraphSeries::applyOption(TZrKovraGraphSeriesOption& o) {
    TZrKovraSeries& s = *o.Series;
    s.SetSeriesType(static_cast<TZrKovraSeriesType>(o.TypeOption));
    s.AxType = o.AxisOption == TAxisOption::saoLeft ? TZrKovraAxisType::atLeft : TZrKovraAxisType::atRight;
    // Each flag is off only for the opposite choice, so "both" sets the two of them: lines give
    // true and false, markers false and true.
    s.ShowLine = o.DetailOption != TDetailOption::sdoMarkers;
    s.ShowMarker = o.DetailOption != TDetailOption::sdoLines;
    auto& panes = ChartControl->Chart->SubCharts;
    const int from = paneIndexOf(s), to = static_cast<int>(o.ChartOption);
    // Moves the series only if the target pane exists. In a chart with one pane, option 1 fails
    // the test 1 < 1, so the series stays where it is and still takes the other settings.
    if (from != to && to < static_cast<int>(panes.size()) && s.Parent) {
        // DeleteASeries hands over ownership, and the unique pointer keeps the object alive
        // between the panes, so the reference s stays usable below. Dropping the result would
        // destroy the series.
        std::unique_ptr<TZrKovraSeries> moved = s.Parent->DeleteASeries(&s);
        panes[static_cast<std::size_t>(from)]->SortSeriesByPlotOrder();
        if (moved) {
            panes[static_cast<std::size_t>(to)]->AddSeries(std::move(moved));
            // Both panes are sorted here by the order the series still has, as the new one is set
            // further down. BtnOKClick sorts the whole chart afterwards if an order changed.
            panes[static_cast<std::size_t>(to)]->SortSeriesByPlotOrder();
        }
    }
    s.SetLegendCaption(o.LegendCaption);
    s.SetPlotOrder(o.PlotOrder);
    s.Color = o.Color;
    s.LineStyle = o.LineStyle;
    s.LineWidth = o.LineWidth;
    s.BarFilledStyle = o.BarPatternStyle;
    s.MarkerStyle = o.MarkerStyle;
    s.MarkerColor = o.MarkerColor;
    s.MonoMarkerColor = clBlack;
    s.MonoMarkerStyle = o.MonoMarkerStyle;
    s.IsUseFlag = o.IsUseFlag;
    s.FlagFilledColor = o.FlagFilledColor;
    s.FlagBorderColor = o.FlagBorderColor;
    s.IsFlagFilled = o.IsFlagFilled;
    s.IsFlagBorder = o.IsFlagBorder;
    s.FlagTextFont = o.FlagTextFont;
    s.IsAutoHighLow = o.IsAutoHighLow;
    s.AutoHighLowFilledColor = o.AutoHighLowFilledColor;
    s.AutoHighLowBorderColor = o.AutoHighLowBorderColor;
    s.IsAutoHighLowFilled = o.IsAutoHighLowFilled;
    s.IsAutoHighLowBorder = o.IsAutoHighLowBorder;
    s.HighLowTextFont = o.HighLowTextFont;
    s.DataFormat = o.DataFormat;
    s.Decimals = o.Decimals;
}

// The profile is handled first and needs no chart, so defaults are stored even when there is
// nothing to draw.
void TfrmKovraGraphSeries::BtnOKClick() {
    if (CBApplyToNewGraph->isChecked() && UserProfile) {
        // A stacked bar matches neither branch, so the profile then keeps the series type it had.
        if (RBLine->isChecked())
            UserProfile->SeriesType = TZrKovraSeriesType::stLine;
        else if (RBBar->isChecked())
            UserProfile->SeriesType = TZrKovraSeriesType::stBar;
        // The profile stores the detail choice as a number: 0 for lines, 1 for markers, 2 for
        // both.
        UserProfile->LineType = RBLines->isChecked() ? 0 : RBMarks->isChecked() ? 1 : 2;
        // A set keeps each width once, so a size of 1 means that the listed line series agree.
        // Widths 2 and 2 store 2 as the default; 1 and 2, or no line series at all, leave the
        // default alone.
        std::set<int> widths;
        for (int i = 0; i < LBSeries->count(); ++i)
            if (ItemOption(i)->IsLine())
                widths.insert(ItemOption(i)->LineWidth);
        if (widths.size() == 1)
            UserProfile->LineWidth = *widths.begin();
    }
    if (!ChartControl || !ChartControl->Chart)
        return;
    bool resort = false;
    for (int i = 0; i < LBSeries->count(); ++i) {
        TZrKovraGraphSeriesOption& o = *ItemOption(i);
        // Set for all listed rows, changed or not, because a series that was just added back is
        // still hidden and may have no other change.
        o.Series->Visible = true;
        // Must come before applyOption, which gives the series its new order and would make the
        // two values equal.
        resort = resort || o.PlotOrder != o.Series->PlotOrder;
        if (o.IsChanged)
            applyOption(o);
    }
    // Removed series are hidden, not destroyed, so their data and settings remain for adding them
    // again.
    for (TZrKovraGraphSeriesOption* o : FDeleted)
        o->Series->Visible = false;
    if (resort)
        ChartControl->Chart->SortSeriesByPlotOrder();
    repaintSmoothly();
    // Called last, so the listener sees the chart with the new settings, order and visibility in
    // place.
    if (ChartControl->OnSeriesChanged)
        ChartControl->OnSeriesChanged();
}

}  // namespace kovra
