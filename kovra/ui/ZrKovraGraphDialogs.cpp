/*
 * Implements the dialogs for graph type, titles, fonts and data format, with the text and font
 * conversions they share. The first three build on a base that loads the controls through FormShow
 * at the first show and calls BtnOKClick before accepting. They read and write the chart reached
 * through ChartControl and, when the box for new graphs is checked, write UserProfile; either
 * pointer may be null. The font dialog collects its edits in FPending until OK. The data format
 * dialog stands apart: it edits its own DataFormat and Decimals and touches no chart.
 */
#include "kovra/ui/ZrKovraGraphDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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

#include <cstring>

#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "platform/text/Text.h"

namespace kovra {

// Both arguments must be UTF-8. The language is asked at each call, so a text already set on a
// control does not follow a later change of language.
QString KovraText(const char* AChinese, const char* AEnglish) {
    return QString::fromUtf8(core::format::IsChineseUILanguage() ? AChinese : AEnglish);
}

// Colour and charset have no place in a QFont and are lost here; code that converts back has to
// supply them again.
QFont KovraQFont(const TZrKovraFont& AFont) {
    QFont f(QString::fromStdString(AFont.Name));
    // Qt refuses a point size of zero or less, so a Size of 0 becomes 1.
    f.setPointSize(std::max(1, static_cast<int>(AFont.Size)));
    f.setBold(AFont.Bold);
    f.setItalic(AFont.Italic);
    f.setUnderline(AFont.Underline);
    f.setStrikeOut(AFont.StrikeOut);
    return f;
}

// Charset is left at its default, since a QFont can't tell it; ChooseFont puts the old one back.
TZrKovraFont KovraFontOf(const QFont& AFont, TColor AColor) {
    TZrKovraFont f;
    f.Name = AFont.family().toStdString();
    // pointSize() is -1 for a font whose size was given in pixels; such a font gets 8 points.
    f.Size = AFont.pointSize() > 0 ? AFont.pointSize() : 8;
    f.Bold = AFont.bold();
    f.Italic = AFont.italic();
    f.Underline = AFont.underline();
    f.StrikeOut = AFont.strikeOut();
    f.Color = AColor;
    return f;
}

namespace {

// The four corners of the data-source text, in their enumeration's order.
void fillSourcePositions(QComboBox* ABox) {
    // Clearing first keeps a second fill from giving eight items instead of four.
    ABox->clear();
    ABox->addItem(KovraText("图形左上部", "Left Top"));
    ABox->addItem(KovraText("图形右上部", "Right Top"));
    ABox->addItem(KovraText("图形左下部", "Left Bottom"));
    ABox->addItem(KovraText("图形右下部", "Right Bottom"));
}

QString applyToNewGraphText() { return KovraText("默认配置", "&Use formats for new graphs"); }

// A profile font record from a chart font; the name in code page 936 cut to
// fit its field.
void storeFontProps(std::unique_ptr<TFontProps>& AProps, const TZrKovraFont& AFont) {
    // The record is allocated on first use and overwritten in place afterwards.
    if (!AProps)
        AProps = std::make_unique<TFontProps>();
    TFontProps& p = *AProps;
    p.Charset = AFont.Charset;
    p.Color = static_cast<std::uint32_t>(AFont.Color);
    // The limit is one byte less than the field, which leaves room for a closing zero. It counts
    // bytes of code page 936, not of UTF-8: a name of two Chinese characters takes 4 bytes in the
    // first and 6 in the second, so measuring the UTF-8 text would cut too early.
    const std::string name = platform::text::utf8ToCp936(platform::text::truncateCp936(AFont.Name, sizeof p.Name - 1));
    // The whole field is zeroed before the copy, so the name ends in a zero and no tail of a
    // longer earlier name stays behind it.
    std::memset(p.Name, 0, sizeof p.Name);
    std::memcpy(p.Name, name.data(), name.size());
    p.Size = AFont.Size;
    p.Style_Bold = AFont.Bold;
    p.Style_Italic = AFont.Italic;
    p.Style_Underline = AFont.Underline;
    p.Style_StrikeOut = AFont.StrikeOut;
}

}  // namespace

// --- the base ------------------------------------------------------------------------

TKovraChartDialogBase::TKovraChartDialogBase(QWidget* AParent) : QDialog(AParent) {
    // The buttons exist from here on but belong to no layout until a derived constructor calls
    // placeButtons.
    BtnOK = new QPushButton(this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName("BtnCancel");
    // The derived class stores its values first, then the dialog closes. BtnOKClick returns
    // nothing, so it has no way to keep the dialog open through its result.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow is called here and not in the constructor, where a virtual call would not reach the
// derived class. It also means that ChartControl and UserProfile can be set between construction
// and the first show. Later shows skip the block and keep the state of the controls.
void TKovraChartDialogBase::showEvent(QShowEvent* AEvent) {
    if (!FShown) {
        FShown = true;
        BtnOK->setText(KovraText("确定(&O)", "&OK"));
        BtnCancel->setText(KovraText("取消(&C)", "&Cancel"));
        FormShow();
        SetFormFontByLanguage(this);
    }
    QDialog::showEvent(AEvent);
}

// Meant to be called once, from a derived constructor: it installs the dialog's top-level layout,
// and a widget can have only one. AContent comes above the row with OK and Cancel.
void TKovraChartDialogBase::placeButtons(QWidget* AContent) {
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(AContent);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    outer->addLayout(row);
}

// Without a chart control there is nothing to redraw and the call does nothing.
void TKovraChartDialogBase::repaintSmoothly() {
    if (ChartControl)
        ChartControl->SmoothRepaint();
}

// --- graph type ------------------------------------------------------------------------

TfrmKovraSelGraphType::TfrmKovraSelGraphType(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraSelGraphType");
    auto* content = new QWidget(this);
    auto* v = new QVBoxLayout(content);
    RGType = new QGroupBox(content);
    RGType->setObjectName("RGType");
    auto* g = new QVBoxLayout(RGType);
    // Button i stands for chart type i. FormShow turns the chart type into an index and BtnOKClick
    // turns the index back, so the buttons must keep the enumeration's order.
    for (int i = 0; i < 4; ++i) {
        // Radio buttons with the same parent exclude each other in Qt, so RGType as the parent is
        // what makes this a single choice.
        Items[i] = new QRadioButton(RGType);
        Items[i]->setObjectName(QString("RGTypeItem%1").arg(i));
        g->addWidget(Items[i]);
    }
    v->addWidget(RGType);
    CBApplyToNewGraph = new QCheckBox(content);
    CBApplyToNewGraph->setObjectName("CBApplyToNewGraph");
    v->addWidget(CBApplyToNewGraph);
    placeButtons(content);
}

// Returns -1 when no button is checked, as after a first show without a chart.
int TfrmKovraSelGraphType::ItemIndex() const {
    for (int i = 0; i < 4; ++i)
        if (Items[i]->isChecked())
            return i;
    return -1;
}

void TfrmKovraSelGraphType::FormShow() {
    setWindowTitle(KovraText("图形类型", "Graph Type"));
    RGType->setTitle(KovraText("类型", "Type"));
    Items[0]->setText(KovraText("线形图", "&Line"));
    Items[1]->setText(KovraText("柱状图", "&Bar"));
    Items[2]->setText(KovraText("多层柱状图", "&Stacked Bar"));
    Items[3]->setText(KovraText("分散图", "Scatter &Plot"));
    CBApplyToNewGraph->setText(applyToNewGraphText());
    // The mask keeps the index within the four buttons: type 2 selects item 2, and a value of 5
    // would wrap round to item 1 instead of reading past the array.
    if (ChartControl && ChartControl->Chart)
        Items[static_cast<int>(ChartControl->Chart->TopChart()->ChartType) & 3]->setChecked(true);
}

// The default is stored before ChartControl is tested, so it works without a chart. An index of -1
// changes neither the profile nor the chart.
void TfrmKovraSelGraphType::BtnOKClick() {
    const int index = ItemIndex();
    if (CBApplyToNewGraph->isChecked() && UserProfile && index >= 0)
        UserProfile->GraphType = static_cast<TZrKovraChartType>(index);
    if (!ChartControl || index < 0)
        return;
    using C = TZrKovraChartType;
    using S = TZrKovraSeriesType;
    // The chart type goes to the panes and the series type to the series in them, so a plain
    // switch of type has to set both.
    switch (index) {
        case 0:
            ChartControl->ApplySubChartType(C::ctLine);
            ChartControl->ApplyAllSeriesType(S::stLine);
            break;
        case 1:
            ChartControl->ApplySubChartType(C::ctBar);
            ChartControl->ApplyAllSeriesType(S::stBar);
            break;
        case 2:
            // The panes stack their bars; each series keeps its own type.
            ChartControl->ApplySubChartType(C::ctStackedBar);
            break;
        // Index 3, the scatter plot. The series get stLine, which also replaces an stBar left by
        // an earlier choice of the bar chart.
        default:
            ChartControl->ApplySubChartType(C::ctScatterPlot);
            ChartControl->ApplyAllSeriesType(S::stLine);
            break;
    }
}

// --- titles ------------------------------------------------------------------------------

TfrmKovraChartTitle::TfrmKovraChartTitle(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraChartTitle");
    auto* content = new QWidget(this);
    auto* v = new QVBoxLayout(content);
    auto label = [](QWidget* AParent, const char* AName) {
        auto* l = new QLabel(AParent);
        l->setObjectName(AName);
        return l;
    };
    auto edit = [](QWidget* AParent, const char* AName) {
        auto* e = new QLineEdit(AParent);
        e->setObjectName(AName);
        return e;
    };
    GBTitle = new QGroupBox(content);
    GBTitle->setObjectName("GBTitle");
    auto* t = new QGridLayout(GBTitle);
    LBMainTitle = label(GBTitle, "LBMainTitle");
    EdTitle = edit(GBTitle, "EdTitle");
    LBSubTitle = label(GBTitle, "LBSubTitle");
    EdSubTitle = edit(GBTitle, "EdSubTitle");
    LBAlignment = label(GBTitle, "LBAlignment");
    // The three alignment buttons share GBTitle as parent, so checking one clears the other two.
    RBLeft = new QRadioButton(GBTitle);
    RBLeft->setObjectName("RBLeft");
    RBCenter = new QRadioButton(GBTitle);
    RBCenter->setObjectName("RBCenter");
    RBRight = new QRadioButton(GBTitle);
    RBRight->setObjectName("RBRight");
    t->addWidget(LBMainTitle, 0, 0);
    // The edit spans three columns, one for each alignment button two rows below.
    t->addWidget(EdTitle, 0, 1, 1, 3);
    t->addWidget(LBSubTitle, 1, 0);
    t->addWidget(EdSubTitle, 1, 1, 1, 3);
    t->addWidget(LBAlignment, 2, 0);
    t->addWidget(RBLeft, 2, 1);
    t->addWidget(RBCenter, 2, 2);
    t->addWidget(RBRight, 2, 3);
    v->addWidget(GBTitle);
    GBWatermark = new QGroupBox(content);
    GBWatermark->setObjectName("GBWatermark");
    auto* w = new QGridLayout(GBWatermark);
    lbWatermark = label(GBWatermark, "lbWatermark");
    EdWatermark = edit(GBWatermark, "EdWatermark");
    lbWatermarkAlignment = label(GBWatermark, "lbWatermarkAlignment");
    CBSourcePosition = new QComboBox(GBWatermark);
    CBSourcePosition->setObjectName("CBSourcePosition");
    w->addWidget(lbWatermark, 0, 0);
    w->addWidget(EdWatermark, 0, 1);
    w->addWidget(lbWatermarkAlignment, 1, 0);
    w->addWidget(CBSourcePosition, 1, 1);
    v->addWidget(GBWatermark);
    GBFootnoteAndAuthor = new QGroupBox(content);
    GBFootnoteAndAuthor->setObjectName("GBFootnoteAndAuthor");
    auto* f = new QGridLayout(GBFootnoteAndAuthor);
    LBFootNote = label(GBFootnoteAndAuthor, "LBFootNote");
    EdFootNote = edit(GBFootnoteAndAuthor, "EdFootNote");
    LBAuthor = label(GBFootnoteAndAuthor, "LBAuthor");
    EdAuthor = edit(GBFootnoteAndAuthor, "EdAuthor");
    f->addWidget(LBFootNote, 0, 0);
    f->addWidget(EdFootNote, 0, 1);
    f->addWidget(LBAuthor, 1, 0);
    f->addWidget(EdAuthor, 1, 1);
    v->addWidget(GBFootnoteAndAuthor);
    CBApplyToNewGraph = new QCheckBox(content);
    CBApplyToNewGraph->setObjectName("CBApplyToNewGraph");
    v->addWidget(CBApplyToNewGraph);
    placeButtons(content);
}

void TfrmKovraChartTitle::FormShow() {
    setWindowTitle(KovraText("图形标题", "Graph Title"));
    GBTitle->setTitle(KovraText("标题", "Titles"));
    LBMainTitle->setText(KovraText("主标题", "Main Title"));
    LBSubTitle->setText(KovraText("子标题", "SubTitle"));
    LBAlignment->setText(KovraText("对齐方式", "Align"));
    RBLeft->setText(KovraText("居左", "Left"));
    RBCenter->setText(KovraText("居中", "Center"));
    RBRight->setText(KovraText("居右", "Right"));
    GBWatermark->setTitle(KovraText("数据来源", "Source"));
    lbWatermark->setText(KovraText("数据来源", "Source"));
    lbWatermarkAlignment->setText(KovraText("位置", "Position"));
    fillSourcePositions(CBSourcePosition);
    // Right Bottom is the choice for a dialog without a chart; otherwise the chart's own position
    // replaces it at the end.
    CBSourcePosition->setCurrentIndex(3);
    GBFootnoteAndAuthor->setTitle(KovraText("注脚与作者", "Footnote and Author"));
    LBFootNote->setText(KovraText("脚注", "Footnote"));
    LBAuthor->setText(KovraText("作者", "Author"));
    CBApplyToNewGraph->setText(applyToNewGraphText());
    // The labels and the position list are complete by now, so without a chart the dialog still
    // opens properly, with empty edits.
    if (!ChartControl || !ChartControl->Chart)
        return;
    const TZrKovraChart& c = *ChartControl->Chart;
    EdTitle->setText(QString::fromStdString(c.TitleInfo->Title));
    EdSubTitle->setText(QString::fromStdString(c.TitleInfo->SubTitle));
    EdFootNote->setText(QString::fromStdString(c.FootNote->Caption));
    EdAuthor->setText(QString::fromStdString(c.Author->Caption));
    EdWatermark->setText(QString::fromStdString(c.Watermark->Caption));
    switch (c.TitleInfo->Align) {
        case TAlignment::taLeftJustify:
            RBLeft->setChecked(true);
            break;
        case TAlignment::taRightJustify:
            RBRight->setChecked(true);
            break;
        case TAlignment::taCenter:
            RBCenter->setChecked(true);
            break;
    }
    CBSourcePosition->setCurrentIndex(static_cast<int>(c.Watermark->Position));
}

// Stores to the profile and to the chart independently, and the texts differ between them: the
// profile gets them trimmed, the chart as typed. An author entered as " abc " becomes "abc" in the
// profile and stays " abc " on the chart.
void TfrmKovraChartTitle::BtnOKClick() {
    const auto text = [](const QLineEdit* AEdit) { return AEdit->text().toStdString(); };
    if (CBApplyToNewGraph->isChecked() && UserProfile) {
        UserProfile->TitleAlignment = RBLeft->isChecked()     ? TAlignment::taLeftJustify
                                      : RBCenter->isChecked() ? TAlignment::taCenter
                                                              : TAlignment::taRightJustify;
        // Footnote, author and source become defaults; the main title and the subtitle go to this
        // chart only.
        UserProfile->TitleFootNote = EdFootNote->text().trimmed().toStdString();
        UserProfile->TitleAuthor = EdAuthor->text().trimmed().toStdString();
        UserProfile->WatermarkCaption = EdWatermark->text().trimmed().toStdString();
        UserProfile->SourcePosition =
            static_cast<TZrKovraSourcePosition>(std::max(0, CBSourcePosition->currentIndex()));
    }
    if (!ChartControl || !ChartControl->Chart)
        return;
    TZrKovraChart& c = *ChartControl->Chart;
    c.TitleInfo->Title = text(EdTitle);
    c.TitleInfo->SubTitle = text(EdSubTitle);
    c.FootNote->Caption = text(EdFootNote);
    c.Author->Caption = text(EdAuthor);
    c.Watermark->Caption = text(EdWatermark);
    // If none of the three buttons is checked, the chart keeps the alignment it has.
    if (RBLeft->isChecked())
        c.TitleInfo->Align = TAlignment::taLeftJustify;
    else if (RBCenter->isChecked())
        c.TitleInfo->Align = TAlignment::taCenter;
    else if (RBRight->isChecked())
        c.TitleInfo->Align = TAlignment::taRightJustify;
    // An empty selection, index -1, leaves the position on the chart unchanged.
    if (CBSourcePosition->currentIndex() >= 0)
        c.Watermark->Position = static_cast<TZrKovraSourcePosition>(CBSourcePosition->currentIndex());
    repaintSmoothly();
}

// --- fonts ----------------------------------------------------------------------------------

namespace {
// The row number is the element index for the whole font dialog: the list, FPending, chartFont and
// the switch in BtnOKClick count alike. Row 3, for example, is the title font of the value axes in
// each of them. A new or moved element must be changed in all these places, along with the loops
// that run to 10. Each pair holds the Chinese text first, as KovraText expects.
constexpr const char* kFontElements[10][2] = {{"主标题", "Main Title"},     {"子标题", "SubTitle"},
                                              {"X-轴标题", "X-axis title"}, {"Y-轴标题", "Y-axis title"},
                                              {"X-轴标签", "X-axis label"}, {"Y-轴标签", "Y-axis label"},
                                              {"图例", "Legend"},           {"脚注", "Footnote"},
                                              {"作者", "Author"},           {"数据来源", "Source"}};
}  // namespace

TfrmKovraGraphFont::TfrmKovraGraphFont(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraGraphFont");
    auto* content = new QWidget(this);
    auto* g = new QGridLayout(content);
    LBLElements = new QLabel(content);
    LBElements = new QListWidget(content);
    LBElements->setObjectName("LBElements");
    LBLDesc = new QLabel(content);
    LBDesc = new QLabel(content);
    LBDesc->setObjectName("LBDesc");
    BtnDefine = new QPushButton(content);
    BtnDefine->setObjectName("BtnDefine");
    BtnMatch = new QPushButton(content);
    BtnMatch->setObjectName("BtnMatch");
    CBApplyToNewGraph = new QCheckBox(content);
    CBApplyToNewGraph->setObjectName("CBApplyToNewGraph");
    g->addWidget(LBLElements, 0, 0);
    g->addWidget(LBElements, 1, 0, 3, 1);
    g->addWidget(BtnDefine, 1, 1);
    g->addWidget(BtnMatch, 2, 1);
    g->addWidget(LBLDesc, 4, 0);
    g->addWidget(LBDesc, 5, 0, 1, 2);
    g->addWidget(CBApplyToNewGraph, 6, 0, 1, 2);
    LBLElements->setBuddy(LBElements);
    placeButtons(content);
    connect(LBElements, &QListWidget::currentRowChanged, this, [this] { LBElementsClick(); });
    connect(BtnDefine, &QPushButton::clicked, this, [this] { BtnDefineClick(); });
    connect(BtnMatch, &QPushButton::clicked, this, [this] { BtnMatchClick(); });
    // ChooseFont and Confirm are callbacks filled with the standard dialogs here, so the button
    // handlers don't depend on how the answer is obtained. An empty optional means that the user
    // cancelled.
    ChooseFont = [this](const TZrKovraFont& AFont) -> std::optional<TZrKovraFont> {
        bool ok = false;
        const QFont f = core::ui::AskFont(this, KovraQFont(AFont), &ok);
        if (!ok)
            return std::nullopt;
        // A QFont carries neither colour nor charset, so both come from the font that was passed
        // in. Otherwise choosing a new face would also reset them.
        TZrKovraFont out = KovraFontOf(f, AFont.Color);
        out.Charset = AFont.Charset;
        return out;
    };
    // Mind the order: Confirm takes the text first, AskYesNo the caption.
    Confirm = [this](const QString& AText, const QString& ACaption) {
        return core::ui::AskYesNo(this, ACaption, AText);
    };
}

TfrmKovraGraphFont::~TfrmKovraGraphFont() = default;

// Points into the chart, so the result is valid only as long as the chart keeps that object. It is
// null without a chart, for an index outside 0 to 9, and for elements 3 and 5 when the chart has
// no pane. The left axis of the first pane speaks for the value axes, although BtnOKClick writes
// to both axes of every pane.
const TZrKovraFont* TfrmKovraGraphFont::chartFont(int AIndex) const {
    if (!ChartControl || !ChartControl->Chart)
        return nullptr;
    const TZrKovraChart& c = *ChartControl->Chart;
    const TZrKovraSubChart* pane = c.SubCharts.empty() ? nullptr : c.SubCharts[0].get();
    switch (AIndex) {
        case 0:
            return &c.TitleInfo->Font;
        case 1:
            return &c.TitleInfo->SubTitleFont;
        case 2:
            return &c.BottomAxis->Font;
        case 3:
            return pane ? &pane->LeftAxis->Font : nullptr;
        case 4:
            return &c.BottomAxis->LabelFont;
        case 5:
            return pane ? &pane->LeftAxis->LabelFont : nullptr;
        case 6:
            return &c.LegendInfo->Font;
        case 7:
            return &c.FootNote->Font;
        case 8:
            return &c.Author->Font;
        case 9:
            return &c.Watermark->Font;
        default:
            return nullptr;
    }
}

// A font changed in this dialog takes precedence over the chart's, so the description and further
// edits build on the pending state. The result is a copy; it is empty for -1, the row of an empty
// selection.
std::optional<TZrKovraFont> TfrmKovraGraphFont::ElementFont(int AIndex) const {
    if (AIndex < 0 || AIndex >= 10)
        return std::nullopt;
    if (FPending[AIndex])
        return *FPending[AIndex];
    if (const TZrKovraFont* f = chartFont(AIndex))
        return *f;
    return std::nullopt;
}

void TfrmKovraGraphFont::FormShow() {
    setWindowTitle(KovraText("图形字体", "Graph Fonts"));
    LBLElements->setText(KovraText("指标", "&Series"));
    LBLDesc->setText(KovraText("描述", "Description"));
    BtnDefine->setText(KovraText("定义(&D)", "&Define"));
    BtnMatch->setText(KovraText("匹配(&F)", "Match &Face"));
    CBApplyToNewGraph->setText(applyToNewGraphText());
    LBElements->clear();
    for (const auto& e : kFontElements)
        LBElements->addItem(KovraText(e[0], e[1]));
    // No row is selected after the refill, so this empties the description.
    LBElementsClick();
}

// Shows face and size of the selected element, pending changes included: Arial with size 9 reads
// "Arial 9".
void TfrmKovraGraphFont::LBElementsClick() {
    const std::optional<TZrKovraFont> f = ElementFont(LBElements->currentRow());
    core::ui::SetOutsideText(LBDesc, f ? QString::fromStdString(f->Name) + " " + QString::number(f->Size) : QString());
}

void TfrmKovraGraphFont::BtnDefineClick() {
    const int row = LBElements->currentRow();
    const std::optional<TZrKovraFont> f = ElementFont(row);
    // This test also guards the index: with no row selected ElementFont returns nothing, so row is
    // between 0 and 9 when FPending is written.
    if (!f || !ChooseFont)
        return;
    if (const std::optional<TZrKovraFont> chosen = ChooseFont(*f)) {
        // Only the pending copy changes here; the chart keeps its font until BtnOKClick.
        FPending[row] = std::make_unique<TZrKovraFont>(*chosen);
        // The selection has not moved, so no signal refreshes the description.
        LBElementsClick();
    }
}

// Gives the ten elements the face of the selected one and leaves their size, style and colour
// alone. If the main title is Arial 14 and a label Tahoma 8, matching the title makes the label
// Arial 8.
void TfrmKovraGraphFont::BtnMatchClick() {
    // A copy, so it stays intact while the loop below changes the pending fonts.
    const std::optional<TZrKovraFont> f = ElementFont(LBElements->currentRow());
    if (!f || !Confirm)
        return;
    const QString question = KovraText("是否对所有元素使用 \"%1\" 相同的字体?", "Use \"%1\" typeface for all elements?")
                                 .arg(QString::fromStdString(f->Name));
    if (!Confirm(question, windowTitle()))
        return;
    for (int i = 0; i < 10; ++i) {
        // An element not edited so far starts from its chart font; one already pending keeps its
        // other changes and only gets the new face.
        if (!FPending[i]) {
            const std::optional<TZrKovraFont> own = ElementFont(i);
            // Elements 3 and 5 have no font to start from when the chart has no pane, and are
            // passed over.
            if (!own)
                continue;
            FPending[i] = std::make_unique<TZrKovraFont>(*own);
        }
        // The description needs no refresh, since the selected element had this face already.
        FPending[i]->Name = f->Name;
    }
}

// Copies the pending fonts into the chart first and then takes the defaults from the chart. The
// profile thus receives the unchanged fonts along with the edited ones, and the order of the two
// parts matters. Without a chart nothing is stored at all.
void TfrmKovraGraphFont::BtnOKClick() {
    if (!ChartControl || !ChartControl->Chart)
        return;
    TZrKovraChart& c = *ChartControl->Chart;
    // Sets one font on both value axes of every pane. AFontOf selects the field, so titles and
    // labels share the loop.
    const auto valueAxes = [&](auto AFontOf, const TZrKovraFont& AFont) {
        for (auto& pane : c.SubCharts) {
            AFontOf(*pane->LeftAxis) = AFont;
            AFontOf(*pane->RightAxis) = AFont;
        }
    };
    for (int i = 0; i < 10; ++i) {
        // An element without a pending font keeps what the chart has.
        if (!FPending[i])
            continue;
        const TZrKovraFont& f = *FPending[i];
        switch (i) {
            case 0:
                c.TitleInfo->Font = f;
                break;
            case 1:
                c.TitleInfo->SubTitleFont = f;
                break;
            // The date axis exists at the bottom and at the top; both get the same font, here for
            // the title and in case 4 for the labels.
            case 2:
                c.BottomAxis->Font = f;
                c.TopAxis->Font = f;
                break;
            case 3:
                // The reference return type is essential: without it the lambda would return a
                // copy and the assignment in valueAxes would be lost.
                valueAxes([](TZrKovraVerticalAxis& a) -> TZrKovraFont& { return a.Font; }, f);
                break;
            case 4:
                c.BottomAxis->LabelFont = f;
                c.TopAxis->LabelFont = f;
                break;
            case 5:
                valueAxes([](TZrKovraVerticalAxis& a) -> TZrKovraFont& { return a.LabelFont; }, f);
                break;
            case 6:
                c.LegendInfo->Font = f;
                break;
            case 7:
                c.FootNote->Font = f;
                break;
            case 8:
                c.Author->Font = f;
                break;
            // Only index 9, the data source, gets here.
            default:
                c.Watermark->Font = f;
                break;
        }
    }
    if (CBApplyToNewGraph->isChecked() && UserProfile) {
        TZrKovraProfile& p = *UserProfile;
        storeFontProps(p.MainTitleFontProps, c.TitleInfo->Font);
        storeFontProps(p.SubTitleFontProps, c.TitleInfo->SubTitleFont);
        storeFontProps(p.XAxisTitleFontProps, c.BottomAxis->Font);
        // The profile has one record each for value axis titles and labels, taken from the left
        // axis of the first pane. With no pane they keep their earlier contents.
        if (!c.SubCharts.empty()) {
            storeFontProps(p.YAxisTitleFontProps, c.SubCharts[0]->LeftAxis->Font);
            storeFontProps(p.YAxisLabelFontProps, c.SubCharts[0]->LeftAxis->LabelFont);
        }
        storeFontProps(p.XAxisLabelFontProps, c.BottomAxis->LabelFont);
        storeFontProps(p.LegendFontProps, c.LegendInfo->Font);
        storeFontProps(p.FootNoteFontProps, c.FootNote->Font);
        storeFontProps(p.AuthorFontProps, c.Author->Font);
        storeFontProps(p.WatermarkFontProps, c.Watermark->Font);
    }
    repaintSmoothly();
}

// --- data format -----------------------------------------------------------------------------

TfrmKovraDataFormat::TfrmKovraDataFormat(QWidget* AParent) : QDialog(AParent) {
    setObjectName("frmKovraDataFormat");
    auto* g = new QGridLayout(this);
    LblType = new QLabel(this);
    LBType = new QListWidget(this);
    LBType->setObjectName("LBType");
    LBDecimals = new QLabel(this);
    SEDecimals = new QSpinBox(this);
    SEDecimals->setObjectName("SEDecimals");
    // Also bounds a value set by code: setValue clamps to 0 to 15.
    SEDecimals->setRange(0, 15);
    CBUFA = new QCheckBox(this);
    CBUFA->setObjectName("CBUFA");
    BtnOK = new QPushButton(this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName("BtnCancel");
    g->addWidget(LblType, 0, 0);
    g->addWidget(LBType, 1, 0, 3, 1);
    g->addWidget(LBDecimals, 1, 1);
    g->addWidget(SEDecimals, 2, 1);
    g->addWidget(CBUFA, 4, 0, 1, 2);
    g->addWidget(BtnOK, 5, 0);
    g->addWidget(BtnCancel, 5, 1);
    LblType->setBuddy(LBType);
    LBDecimals->setBuddy(SEDecimals);
    connect(LBType, &QListWidget::currentRowChanged, this, [this] { LBTypeClick(); });
    // Fires for changes made by setValue too, not only for those made by the user.
    connect(SEDecimals, &QSpinBox::valueChanged, this,
            [this](int AValue) { Decimals = static_cast<std::uint8_t>(AValue); });
    // OK has nothing left to store, because DataFormat and Decimals are updated while the user
    // edits. They hold those edits after Cancel as well, so the caller must check the dialog's
    // result before using them.
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmKovraDataFormat::showEvent(QShowEvent* AEvent) {
    if (!FShown) {
        FShown = true;
        setWindowTitle(KovraText("数据格式", "Data Format"));
        LblType->setText(KovraText("类型", "&Type"));
        LBDecimals->setText(KovraText("小数位", "&Decimals Places"));
        CBUFA->setText(KovraText("应用于所有指标", "&Apply for all series"));
        BtnOK->setText(KovraText("确定(&O)", "&OK"));
        BtnCancel->setText(KovraText("取消(&C)", "&Cancel"));
        // setCurrentRow would otherwise run LBTypeClick in the middle of the fill; it is called
        // once at the end of the block instead. Only the list is blocked, not the spin box.
        const QSignalBlocker block(LBType);
        LBType->clear();
        LBType->addItem(KovraText("普通", "General"));
        LBType->addItem(KovraText("固定", "Fixed"));
        LBType->addItem(KovraText("科学型", "Scientific"));
        // Copied because the spin box still emits its signal, and the handler writes Decimals.
        const std::uint8_t decimals = Decimals;
        switch (DataFormat) {
            case TZrKovraDataFormatType::dftGeneral:
                LBType->setCurrentRow(0);
                SEDecimals->setValue(0);
                break;
            case TZrKovraDataFormatType::dftFixed:
                LBType->setCurrentRow(1);
                // A number beyond the range comes back clamped through the handler: 20 shows as 15
                // and Decimals becomes 15.
                SEDecimals->setValue(decimals);
                break;
            case TZrKovraDataFormatType::dftScientific:
                LBType->setCurrentRow(2);
                SEDecimals->setValue(decimals);
                break;
        }
        // With the list's signals blocked, this call is what sets the enabled state of the spin
        // box for the selected row.
        LBTypeClick();
        SetFormFontByLanguage(this);
    }
    QDialog::showEvent(AEvent);
}

// Row numbers follow the order in which showEvent adds the items. With no row selected, DataFormat
// keeps its value.
void TfrmKovraDataFormat::LBTypeClick() {
    switch (LBType->currentRow()) {
        case 0:
            DataFormat = TZrKovraDataFormatType::dftGeneral;
            break;
        case 1:
            DataFormat = TZrKovraDataFormatType::dftFixed;
            break;
        case 2:
            DataFormat = TZrKovraDataFormatType::dftScientific;
            break;
        default:
            break;
    }
    const int row = LBType->currentRow();
    // Decimals apply to Fixed and Scientific, rows 1 and 2; for General and for an empty selection
    // the box is disabled.
    SEDecimals->setEnabled(row == 1 || row == 2);
}

}  // namespace kovra
