// The series format dialog: lines, bars, markers, bar flags and the high and
// low callouts of one series option.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/HeapDialog.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "kovra/ui/ZrKovraGraphSeries.h"

namespace kovra {

// Builds every control but sets no captions and loads no values. FormShow does both, reading the
// record that POption points to, so POption has to be set before the dialog is shown.
TfrmKovraGraphSeriesFormat::TfrmKovraGraphSeriesFormat(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraGraphSeriesFormat");
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    // Each label carries its kind as a dynamic property and is kept in FLabels. FormShow later
    // uses that number as an index into its kinds table, so kind 2 becomes "Width".
    const auto label = [this](QWidget* AParent, int AKind) {
        auto* l = new QLabel(AParent);
        l->setProperty("kind", AKind);
        FLabels.push_back(l);
        return l;
    };
    // The auto* parameter hands back the same concrete preview type it was given, so the result
    // can be assigned straight to the typed member.
    const auto preview = [](auto* APreview, const char* AName, int AWidth = 90, int AHeight = 40) {
        APreview->setObjectName(AName);
        APreview->setFixedSize(AWidth, AHeight);
        return APreview;
    };
    // Label kinds: 0 colour, 1 style, 2 width, 3 preview, 4 grey.
    TBLines = new QWidget;
    {
        // Captions stand in column 0, inputs in column 1, and the previews with their captions in
        // column 2. The grey preview has a row of its own, below the last input.
        auto* g = new QGridLayout(TBLines);
        FLinesColorComboBox = new TZrKovraColorComboBox(TBLines);
        FLinesLineStyleComboBox = new TZrKovraLineStyleComboBox(TBLines);
        FLinesLineWidthComboBox = new TZrKovraLineWeightComboBox(TBLines);
        FLinesPreview = preview(new TZrKovraLinesPreview(TBLines), "FLinesPreview");
        FMonoLinesPreview = preview(new TZrKovraLinesPreview(TBLines), "FMonoLinesPreview");
        g->addWidget(label(TBLines, 0), 0, 0);
        g->addWidget(FLinesColorComboBox, 0, 1);
        g->addWidget(label(TBLines, 1), 1, 0);
        g->addWidget(FLinesLineStyleComboBox, 1, 1);
        g->addWidget(label(TBLines, 2), 2, 0);
        g->addWidget(FLinesLineWidthComboBox, 2, 1);
        g->addWidget(label(TBLines, 3), 0, 2);
        g->addWidget(FLinesPreview, 1, 2);
        g->addWidget(label(TBLines, 4), 2, 2);
        g->addWidget(FMonoLinesPreview, 3, 2);
    }
    TBBars = new QWidget;
    {
        auto* g = new QGridLayout(TBBars);
        FBarsColorComboBox = new TZrKovraColorComboBox(TBBars);
        FBarsFilledPatternStyle = new TZrKovraPatternComboBox(TBBars);
        FBarsPreview = preview(new TZrKovraBarsPreview(TBBars), "FBarsPreview");
        FMonoBarsPreview = preview(new TZrKovraBoxPreview(TBBars), "FMonoBarsPreview");
        g->addWidget(label(TBBars, 0), 0, 0);
        g->addWidget(FBarsColorComboBox, 0, 1);
        g->addWidget(label(TBBars, 1), 1, 0);
        g->addWidget(FBarsFilledPatternStyle, 1, 1);
        g->addWidget(label(TBBars, 3), 0, 2);
        g->addWidget(FBarsPreview, 1, 2);
        g->addWidget(label(TBBars, 4), 2, 2);
        g->addWidget(FMonoBarsPreview, 3, 2);
    }
    TBMarkers = new QWidget;
    {
        auto* g = new QGridLayout(TBMarkers);
        FMarkersColorComboBox = new TZrKovraColorComboBox(TBMarkers);
        FMarkerStyleComboBox = new TZrKovraMarkerStyleComboxBox(TBMarkers);
        FMonoMarkerStyleComboBox = new TZrKovraMarkerStyleComboxBox(TBMarkers);
        FMarkersPreview = preview(new TZrKovraMarkersPreview(TBMarkers), "FMarkersPreview");
        FMonoMarkersPreview = preview(new TZrKovraMarkersPreview(TBMarkers), "FMonoMarkersPreview");
        g->addWidget(label(TBMarkers, 0), 0, 0);
        g->addWidget(FMarkersColorComboBox, 0, 1);
        g->addWidget(label(TBMarkers, 1), 1, 0);
        g->addWidget(FMarkerStyleComboBox, 1, 1);
        // Here the grey caption belongs to an input: the grey marker style is chosen separately
        // from the coloured one. The grey preview in column 2 has no caption.
        g->addWidget(label(TBMarkers, 4), 2, 0);
        g->addWidget(FMonoMarkerStyleComboBox, 2, 1);
        g->addWidget(label(TBMarkers, 3), 0, 2);
        g->addWidget(FMarkersPreview, 1, 2);
        g->addWidget(FMonoMarkersPreview, 2, 2);
    }
    // The two flag pages: a switch, fill and border colours with their
    // "None" boxes, a font and a number format, and two box previews.
    const auto flagPage = [&](QWidget*& APage, QCheckBox*& ASwitch, TZrKovraColorComboBox*& AFill,
                              QCheckBox*& AFillNone, TZrKovraColorComboBox*& ABorder, QCheckBox*& ABorderNone,
                              QPushButton*& AFont, QPushButton*& AFormat, TZrKovraBoxPreview*& APreview,
                              TZrKovraBoxPreview*& AMono, const char* AName) {
        // All the pointer parameters are references to members, so one call creates a whole page
        // and fills in that page's fields.
        APage = new QWidget;
        auto* g = new QGridLayout(APage);
        ASwitch = new QCheckBox(APage);
        ASwitch->setObjectName(AName);
        auto* fill = new QGroupBox(APage);
        // Kinds 5 and 6 mark the group boxes. They lie above the label kinds 0 to 4, which is how
        // FormShow tells a titled box from one without a kind.
        fill->setProperty("kind", 5);
        auto* fg = new QGridLayout(fill);
        AFill = new TZrKovraColorComboBox(fill);
        AFillNone = new QCheckBox(fill);
        fg->addWidget(label(fill, 0), 0, 0);
        fg->addWidget(AFill, 0, 1);
        fg->addWidget(AFillNone, 1, 1);
        auto* border = new QGroupBox(APage);
        border->setProperty("kind", 6);
        auto* bg = new QGridLayout(border);
        ABorder = new TZrKovraColorComboBox(border);
        ABorderNone = new QCheckBox(border);
        bg->addWidget(label(border, 0), 0, 0);
        bg->addWidget(ABorder, 0, 1);
        bg->addWidget(ABorderNone, 1, 1);
        AFont = new QPushButton(APage);
        AFormat = new QPushButton(APage);
        APreview = preview(new TZrKovraBoxPreview(APage), "FlagPreview");
        AMono = preview(new TZrKovraBoxPreview(APage), "MonoFlagPreview");
        g->addWidget(ASwitch, 0, 0, 1, 2);
        g->addWidget(fill, 1, 0);
        g->addWidget(border, 1, 1);
        g->addWidget(AFont, 2, 0);
        g->addWidget(AFormat, 2, 1);
        g->addWidget(APreview, 1, 2);
        g->addWidget(AMono, 2, 2);
    };
    flagPage(TBBarsFlag, CBFlag, FBarsFilledColorComboBox, CBBarsFilledEmpty, FBarsBorderColorComboBox,
             CBBarsBorderEmpty, BtnBarFlagFont, BtnBarFlagFormat, FBarsFlagPreview, FMonoBarsFlagPreview, "CBFlag");
    flagPage(TBLinesFlag, CBAutoHighLow, FLinesFilledColorComboBox, CBLinesFilledEmpty, FLinesBorderColorComboBox,
             CBLinesBorderEmpty, BtnLineFlagFont, BtnLineFlagFormat, FLinesFlagPreview, FMonoLinesFlagPreview,
             "CBAutoHighLow");
    // flagPage names only the switch and the two previews, so these two boxes get their object
    // names here.
    CBBarsFilledEmpty->setObjectName("CBBarsFilledEmpty");
    CBLinesFilledEmpty->setObjectName("CBLinesFilledEmpty");
    // The pages were created without a parent; addTab makes the tab widget their owner. The order
    // matters, because FormShow assigns the tab captions by index from 0 to 4.
    for (QWidget* page : {TBLines, TBBars, TBMarkers, TBBarsFlag, TBLinesFlag})
        Pages->addTab(page, QString());
    // The grey boxes keep a fixed look, with a black pattern and border on white. Later refreshes
    // change only the pattern style of the bars preview and the border switch of the two flag
    // previews.
    for (TZrKovraBoxPreview* mono : {FMonoBarsPreview, FMonoBarsFlagPreview, FMonoLinesFlagPreview}) {
        mono->IsFilled = true;
        mono->FilledColor = clWhite;
        mono->PatternColor = clBlack;
        mono->IsBorder = true;
        mono->BorderColor = clBlack;
        mono->BorderWidth = 1;
    }
    placeButtons(Pages);

    // clicked comes from the user and is not emitted by setChecked, so FormShow has to apply the
    // enabling rules itself after loading the boxes.
    connect(CBFlag, &QCheckBox::clicked, this, [this] { CBFlagClick(); });
    connect(CBAutoHighLow, &QCheckBox::clicked, this, [this] { CBAutoHighLowClick(); });
    // A "None" box affects both its colour box and the previews. refreshPreviews covers both,
    // since it runs the two flag rules as well.
    for (QCheckBox* b : {CBBarsFilledEmpty, CBBarsBorderEmpty, CBLinesFilledEmpty, CBLinesBorderEmpty})
        connect(b, &QCheckBox::clicked, this, [this] { refreshPreviews(); });
    // The element type is spelled out because the boxes are of different classes and a plain
    // braced list could not deduce a common pointer type. currentIndexChanged also fires on
    // changes made by code, so refreshPreviews can run in the middle of loading, with some
    // controls not yet set.
    for (QComboBox* c : std::initializer_list<QComboBox*>{
             FLinesColorComboBox, FLinesLineStyleComboBox, FLinesLineWidthComboBox, FBarsColorComboBox,
             FBarsFilledPatternStyle, FMarkersColorComboBox, FMarkerStyleComboBox, FMonoMarkerStyleComboBox,
             FBarsFilledColorComboBox, FBarsBorderColorComboBox, FLinesFilledColorComboBox, FLinesBorderColorComboBox})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { refreshPreviews(); });
    // This is the default chooser, and a caller may replace it. A cancelled dialog gives nullopt,
    // which leaves the font as it was.
    ChooseFont = [this](const TZrKovraFont& AFont) -> std::optional<TZrKovraFont> {
        bool ok = false;
        const QFont f = core::ui::AskFont(this, KovraQFont(AFont), &ok);
        if (!ok)
            return std::nullopt;
        // A QFont holds no colour, so the colour of the font passed in is carried over to the
        // result.
        return KovraFontOf(f, AFont.Color);
    };
    // The chosen font goes straight into the option record, as no control on the page holds it.
    // The local reference points into *POption, so the record must outlive the font dialog. The
    // previews need no refresh because refreshPreviews passes them no font.
    const auto fontButton = [this](bool ABars) {
        if (!POption || !ChooseFont)
            return;
        TZrKovraFont& font = ABars ? POption->FlagTextFont : POption->HighLowTextFont;
        if (const std::optional<TZrKovraFont> chosen = ChooseFont(font))
            font = *chosen;
    };
    connect(BtnBarFlagFont, &QPushButton::clicked, this, [fontButton] { fontButton(true); });
    connect(BtnLineFlagFont, &QPushButton::clicked, this, [fontButton] { fontButton(false); });
    connect(BtnBarFlagFormat, &QPushButton::clicked, this, [this] { BtnBarFlagFormatClick(); });
    // Both format buttons share one handler, because the option has a single DataFormat and
    // Decimals pair for the bar flags and the high and low callouts.
    connect(BtnLineFlagFormat, &QPushButton::clicked, this, [this] { BtnBarFlagFormatClick(); });
}

void TfrmKovraGraphSeriesFormat::FormShow() {
    setWindowTitle(KovraText("指标格式", "Series Format"));
    // The rows must stay in the order of the addTab calls: row 3, "Flag", belongs to TBBarsFlag,
    // and row 4 to TBLinesFlag.
    const char* pages[5][2] = {
        {"直线", "Lines"}, {"柱状图", "Bars"}, {"标记", "Markers"}, {"旗标", "Flag"}, {"高低点", "High and Low"}};
    for (int i = 0; i < 5; ++i)
        Pages->setTabText(i, KovraText(pages[i][0], pages[i][1]));
    const char* kinds[7][2] = {{"颜色", "Color"}, {"样式", "Style"}, {"宽度", "Width"}, {"预览", "Preview"},
                               {"灰度", "Gray"},  {"填充", "Fill"},  {"边框", "Border"}};
    for (QLabel* l : FLabels) {
        const int k = l->property("kind").toInt();
        core::ui::SetOutsideText(l, KovraText(kinds[k][0], kinds[k][1]));
    }
    // The search is recursive and may meet group boxes without a kind. For those toInt gives 0,
    // and the test for 5 or more passes them over.
    for (QGroupBox* g : findChildren<QGroupBox*>()) {
        const int k = g->property("kind").toInt();
        if (k >= 5)
            g->setTitle(KovraText(kinds[k][0], kinds[k][1]));
    }
    for (QCheckBox* b : {CBBarsFilledEmpty, CBBarsBorderEmpty, CBLinesFilledEmpty, CBLinesBorderEmpty})
        b->setText(KovraText("空", "None"));
    CBFlag->setText(KovraText("显示旗标", "Use Flag"));
    CBAutoHighLow->setText(KovraText("自动标注高低点", "Auto High and Low"));
    for (QPushButton* b : {BtnBarFlagFont, BtnLineFlagFont})
        b->setText(KovraText("字体", "&Font:"));
    for (QPushButton* b : {BtnBarFlagFormat, BtnLineFlagFormat})
        b->setText(KovraText("数据格式", "Data &Format"));
    // The captions are complete by now, so without an option the dialog still shows its texts,
    // with all five tabs and the controls as they stand.
    if (!POption)
        return;
    const TZrKovraGraphSeriesOption& o = *POption;
    // The page numbers are looked up before any tab is hidden; hiding a tab does not change its
    // index.
    const int lines = Pages->indexOf(TBLines), bars = Pages->indexOf(TBBars), markers = Pages->indexOf(TBMarkers),
              barFlags = Pages->indexOf(TBBarsFlag), lineFlags = Pages->indexOf(TBLinesFlag);
    // Only the controls of the matching branch are loaded; those on the hidden pages keep their
    // earlier values. Plain and stacked bars both take the else branch.
    if (o.IsLine()) {
        FLinesColorComboBox->SetSelectColor(o.Color);
        FLinesLineStyleComboBox->SetSelectStyle(o.LineStyle);
        FLinesLineWidthComboBox->SetSelectWidth(o.LineWidth);
        FMarkerStyleComboBox->SetMarkerStyle(static_cast<int>(o.MarkerStyle));
        FMarkersColorComboBox->SetSelectColor(o.MarkerColor);
        FMonoMarkerStyleComboBox->SetMarkerStyle(static_cast<int>(o.MonoMarkerStyle));
        FLinesFilledColorComboBox->SetSelectColor(o.AutoHighLowFilledColor);
        FLinesBorderColorComboBox->SetSelectColor(o.AutoHighLowBorderColor);
        // The boxes say "None" while the record says "filled" or "border", so the value is
        // inverted: IsAutoHighLowFilled == false ticks the fill box, which disables its colour box
        // and empties the preview.
        CBLinesFilledEmpty->setChecked(!o.IsAutoHighLowFilled);
        CBLinesBorderEmpty->setChecked(!o.IsAutoHighLowBorder);
        CBAutoHighLow->setChecked(o.IsAutoHighLow);
        using D = TZrKovraGraphSeriesDetailOption;
        Pages->setTabVisible(lineFlags, true);
        // sdoLines shows Lines without Markers, sdoMarkers shows Markers without Lines, and
        // sdoBoth shows both and opens on Lines.
        Pages->setTabVisible(lines, o.DetailOption != D::sdoMarkers);
        Pages->setTabVisible(markers, o.DetailOption != D::sdoLines);
        Pages->setTabVisible(bars, false);
        Pages->setTabVisible(barFlags, false);
        Pages->setCurrentIndex(o.DetailOption == D::sdoMarkers ? markers : lines);
    } else {
        FBarsColorComboBox->SetSelectColor(o.Color);
        FBarsFilledPatternStyle->SetPatternStyle(static_cast<int>(o.BarPatternStyle));
        for (int page : {lines, markers, lineFlags})
            Pages->setTabVisible(page, false);
        Pages->setTabVisible(bars, true);
        Pages->setTabVisible(barFlags, true);
        Pages->setCurrentIndex(bars);
        FBarsFilledColorComboBox->SetSelectColor(o.FlagFilledColor);
        FBarsBorderColorComboBox->SetSelectColor(o.FlagBorderColor);
        CBBarsFilledEmpty->setChecked(!o.IsFlagFilled);
        CBBarsBorderEmpty->setChecked(!o.IsFlagBorder);
        CBFlag->setChecked(o.IsUseFlag);
    }
    // Applies the enabling rules to the state just loaded, on both flag pages, whichever of them
    // is visible.
    CBFlagClick();
    CBAutoHighLowClick();
    // Called explicitly because a loaded value equal to the current selection changes no index and
    // so sends no signal.
    refreshPreviews();
}

namespace {
// The flag pages' rule: everything follows the switch, each colour also its
// own "None" box.
void seriesFlagRule(QCheckBox* ASwitch, QPushButton* AFont, QPushButton* AFormat, QCheckBox* AFillNone,
                    QCheckBox* ABorderNone, QWidget* AFill, QWidget* ABorder) {
    // With the switch off, everything on the page but the switch is disabled. With it on and
    // "None" ticked, the colour box stays disabled but the "None" box remains enabled, so that the
    // user can untick it.
    const bool on = ASwitch->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{AFont, AFormat, AFillNone, ABorderNone})
        w->setEnabled(on);
    AFill->setEnabled(on && !AFillNone->isChecked());
    ABorder->setEnabled(on && !ABorderNone->isChecked());
}
}  // namespace

void TfrmKovraGraphSeriesFormat::CBFlagClick() {
    seriesFlagRule(CBFlag, BtnBarFlagFont, BtnBarFlagFormat, CBBarsFilledEmpty, CBBarsBorderEmpty,
                   FBarsFilledColorComboBox, FBarsBorderColorComboBox);
}

void TfrmKovraGraphSeriesFormat::CBAutoHighLowClick() {
    seriesFlagRule(CBAutoHighLow, BtnLineFlagFont, BtnLineFlagFormat, CBLinesFilledEmpty, CBLinesBorderEmpty,
                   FLinesFilledColorComboBox, FLinesBorderColorComboBox);
}

void TfrmKovraGraphSeriesFormat::BtnBarFlagFormatClick() {
    if (!POption)
        return;
    // The sub-dialog starts from the record's current format, and the record changes only if it is
    // accepted.
    core::ui::HeapDialog<TfrmKovraDataFormat> dialog(this);
    dialog->DataFormat = POption->DataFormat;
    dialog->Decimals = POption->Decimals;
    // The option record has no field for this box, so it is cleared and hidden to keep the user
    // from making a choice that could not be stored.
    dialog->CBUFA->setChecked(false);
    dialog->CBUFA->hide();
    // ExecDataFormat takes the place of the normal run when it is set. The dialog handle is tested
    // after the run has ended, before any value is read through it.
    if ((ExecDataFormat ? ExecDataFormat(*dialog) : dialog.Run()) != QDialog::Accepted || !dialog)
        return;
    POption->DataFormat = dialog->DataFormat;
    POption->Decimals = dialog->Decimals;
}

// Copies one way, from the controls to the previews. It never writes to POption, so it can be
// called at any time, even when no option is set.
void TfrmKovraGraphSeriesFormat::refreshPreviews() {
    FLinesPreview->PenWidth = FLinesLineWidthComboBox->SelectWidth();
    FLinesPreview->PenColor = FLinesColorComboBox->SelectColor();
    FLinesPreview->PenStyle = FLinesLineStyleComboBox->SelectStyle();
    // The grey line takes only width and style from the controls; its pen colour is left alone.
    FMonoLinesPreview->PenWidth = FLinesLineWidthComboBox->SelectWidth();
    FMonoLinesPreview->PenStyle = FLinesLineStyleComboBox->SelectStyle();
    FMarkersPreview->PlotColor = FMarkersColorComboBox->SelectColor();
    FMarkersPreview->MarkerStyle = FMarkerStyleComboBox->MarkerStyle();
    FMonoMarkersPreview->MarkerStyle = FMonoMarkerStyleComboBox->MarkerStyle();
    // The coloured bars show only the colour, while the pattern style appears in the grey preview
    // alone.
    FBarsPreview->BarColor = FBarsColorComboBox->SelectColor();
    FMonoBarsPreview->PatternStyle = FBarsFilledPatternStyle->PatternStyle();
    // A click on a "None" box arrives here and not in the flag handlers, so the rules are run
    // again to enable or disable the colour box beside it.
    CBFlagClick();
    CBAutoHighLowClick();
    const auto flag = [](TZrKovraBoxPreview* APreview, TZrKovraBoxPreview* AMono, QCheckBox* AFillNone,
                         QCheckBox* ABorderNone, TZrKovraColorComboBox* AFill, TZrKovraColorComboBox* ABorder) {
        APreview->IsBorder = !ABorderNone->isChecked();
        APreview->IsFilled = !AFillNone->isChecked();
        APreview->FilledColor = AFill->SelectColor();
        APreview->BorderColor = ABorder->SelectColor();
        // The grey box follows only the border switch. Its fill stays on even when "None" is
        // ticked for the fill, as the constructor set it.
        AMono->IsBorder = !ABorderNone->isChecked();
    };
    flag(FBarsFlagPreview, FMonoBarsFlagPreview, CBBarsFilledEmpty, CBBarsBorderEmpty, FBarsFilledColorComboBox,
         FBarsBorderColorComboBox);
    flag(FLinesFlagPreview, FMonoLinesFlagPreview, CBLinesFilledEmpty, CBLinesBorderEmpty, FLinesFilledColorComboBox,
         FLinesBorderColorComboBox);
    // The assignments above only store values, so each preview is asked to repaint. The recursive
    // search through the common base class reaches the previews on every page.
    for (QWidget* w : findChildren<TZrKovraPreview*>())
        w->update();
}

}  // namespace kovra
