/*
 * Edits the properties of a chart's axes on copies, one axis at a time through a single shared set
 * of controls. FormShow copies the properties of the shown vertical axes and the bottom axis into
 * binders and lists them, the bottom axis last. Choosing a row runs LBDirectionClick, which stores
 * the controls into the copy being left and loads the new one. BtnOKClick stores the current row,
 * then writes the copies to the axes and, if asked, the user profile. FLoading silences control
 * signals while code fills the controls; FLastItemIndex tells which copy the controls belong to.
 */
#include "kovra/ui/ZrKovraGraphAxes.h"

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
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/format/ZrFormat.h"
#include "core/ui/OutsideText.h"
#include "kovra/core/ZrKovraCommon.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// One less than the 61 bytes of a title field, so that a terminating zero always has room.
constexpr int kAxisTitleBytes = 60;

// The number an edit reads as (the user's typed number), or NaN.
double axesEditNumber(const QLineEdit* AEdit) {
    // NaN stands for "no number" in the limits, so text that doesn't parse is stored as an unset
    // limit rather than as 0.
    return KovraParseNumber(AEdit->text().toStdString()).value_or(std::numeric_limits<double>::quiet_NaN());
}

// The counterpart of axesEditNumber: an unset limit shows as an empty edit, not as the text of a
// NaN.
QString axesNumberText(double AValue) {
    return std::isnan(AValue) ? QString() : QString::fromStdString(core::format::FloatToStr(AValue));
}

// The title is kept as CP936 bytes in a fixed field. Cutting is left to truncateCp936, since a
// plain cut at byte 60 could split a two-byte character: 59 ASCII letters followed by one Chinese
// character make 61 bytes.
void storeAxisTitle(char (&ATitle)[61], const QString& AText) {
    const std::string bytes =
        platform::text::utf8ToCp936(platform::text::truncateCp936(AText.toStdString(), kAxisTitleBytes));
    // Clears the whole field first, so no tail of a longer earlier title remains and the text ends
    // in a zero.
    std::memset(ATitle, 0, sizeof ATitle);
    std::memcpy(ATitle, bytes.data(), bytes.size());
}

// The position of the checked button is the number stored in the properties. A group with nothing
// checked reads as 0, the first choice.
int checkedIndex(QRadioButton* const* AItems, int ACount) {
    for (int i = 0; i < ACount; ++i)
        if (AItems[i]->isChecked())
            return i;
    return 0;
}

// An index outside the group, as a damaged record may hold, leaves the buttons as they were. The
// group then still shows the choice of the axis loaded before.
void checkIndex(QRadioButton* const* AItems, int ACount, int AIndex) {
    if (AIndex >= 0 && AIndex < ACount)
        AItems[AIndex]->setChecked(true);
}

// Enabled edits are white, disabled ones take the button face.
void enableAxesEdit(QWidget* AEdit, bool AEnabled) {
    AEdit->setEnabled(AEnabled);
    AEdit->setStyleSheet(AEnabled ? QString() : QStringLiteral("background-color: palette(button);"));
}

}  // namespace

// Creates the controls without any captions; FormShow fills those in. The order in which pages and
// labels are created matters, because FormShow assigns their texts by position.
TfrmKovraGraphAxes::TfrmKovraGraphAxes(QWidget* AParent) : TKovraChartDialogBase(AParent) {
    setObjectName("frmKovraGraphAxes");
    auto* content = new QWidget(this);
    auto* h = new QHBoxLayout(content);
    const auto box = [](QWidget* AParent, const char* AName) {
        auto* b = new QCheckBox(AParent);
        b->setObjectName(AName);
        return b;
    };
    // The buttons of one group share their group box as parent, which is what makes Qt treat them
    // as mutually exclusive. AItems must have room for ACount pointers.
    const auto radios = [](QGroupBox* AGroup, QRadioButton** AItems, int ACount, const char* AName) {
        auto* v = new QVBoxLayout(AGroup);
        for (int i = 0; i < ACount; ++i) {
            AItems[i] = new QRadioButton(AGroup);
            AItems[i]->setObjectName(QString("%1%2").arg(AName).arg(i));
            v->addWidget(AItems[i]);
        }
    };
    // The axis group: the list, the preview and the default box.
    GBAxis = new QGroupBox(content);
    auto* ga = new QVBoxLayout(GBAxis);
    LBDirection = new QListWidget(GBAxis);
    LBDirection->setObjectName("LBDirection");
    AxesPreview = new TZrKovraAxesPreview(GBAxis);
    AxesPreview->setObjectName("AxesPreview");
    AxesPreview->setFixedSize(140, 120);
    CBUFNG = box(GBAxis, "CBUFNG");
    ga->addWidget(LBDirection);
    ga->addWidget(AxesPreview);
    ga->addWidget(CBUFNG);
    h->addWidget(GBAxis);
    Pages = new QTabWidget(content);
    Pages->setObjectName("Pages");
    h->addWidget(Pages, 1);

    // The pages are created without a parent; addTab below hands them to the tab widget, which
    // then owns them.
    TBLayout = new QWidget;
    auto* lay = new QVBoxLayout(TBLayout);
    CBDup = box(TBLayout, "CBDup");
    GB_L_Show = new QGroupBox(TBLayout);
    auto* show = new QVBoxLayout(GB_L_Show);
    CBAxis = box(GB_L_Show, "CBAxis");
    CBTickMarks = box(GB_L_Show, "CBTickMarks");
    CBGrid = box(GB_L_Show, "CBGrid");
    CBZeroLine = box(GB_L_Show, "CBZeroLine");
    for (QCheckBox* b : {CBAxis, CBTickMarks, CBGrid, CBZeroLine})
        show->addWidget(b);
    lay->addWidget(CBDup);
    lay->addWidget(GB_L_Show);
    lay->addStretch();

    TBTicks = new QWidget;
    auto* ticks = new QHBoxLayout(TBTicks);
    RG_T_Major = new QGroupBox(TBTicks);
    radios(RG_T_Major, MajorItems, 3, "RG_T_Major");
    RG_T_Minor = new QGroupBox(TBTicks);
    radios(RG_T_Minor, MinorItems, 4, "RG_T_Minor");
    ticks->addWidget(RG_T_Major);
    ticks->addWidget(RG_T_Minor);

    TBScale = new QWidget;
    auto* scale = new QGridLayout(TBScale);
    CBLog = box(TBScale, "CBLog");
    CBIncludeZero = box(TBScale, "CBIncludeZero");
    CBReveresed = box(TBScale, "CBReveresed");
    CBRound = box(TBScale, "CBRound");
    chkUseThousand = box(TBScale, "chkUseThousand");
    GBIntervals = new QGroupBox(TBScale);
    auto* iv = new QGridLayout(GBIntervals);
    LblNMajor = new QLabel(GBIntervals);
    EdMajor = new QSpinBox(GBIntervals);
    EdMajor->setObjectName("EdMajor");
    // The range also limits what is loaded: a stored count of 0 shows as 1, and storeControls
    // writes that 1 back to the copy.
    EdMajor->setRange(1, 100);
    chkIntervalMajorAuto = box(GBIntervals, "chkIntervalMajorAuto");
    LblMinorMajor = new QLabel(GBIntervals);
    EdMinor = new QSpinBox(GBIntervals);
    EdMinor->setObjectName("EdMinor");
    EdMinor->setRange(1, 100);
    chkIntervalMinorAuto = box(GBIntervals, "chkIntervalMinorAuto");
    iv->addWidget(LblNMajor, 0, 0);
    iv->addWidget(EdMajor, 0, 1);
    iv->addWidget(chkIntervalMajorAuto, 0, 2);
    iv->addWidget(LblMinorMajor, 1, 0);
    iv->addWidget(EdMinor, 1, 1);
    iv->addWidget(chkIntervalMinorAuto, 1, 2);
    GBLimits = new QGroupBox(TBScale);
    auto* lim = new QGridLayout(GBLimits);
    LblMin = new QLabel(GBLimits);
    EdMin = new QLineEdit(GBLimits);
    EdMin->setObjectName("EdMin");
    chkMinAuto = box(GBLimits, "chkMinAuto");
    LblMax = new QLabel(GBLimits);
    EdMax = new QLineEdit(GBLimits);
    EdMax->setObjectName("EdMax");
    chkMaxAuto = box(GBLimits, "chkMaxAuto");
    LblMin->setBuddy(EdMin);
    LblMax->setBuddy(EdMax);
    lim->addWidget(LblMin, 0, 0);
    lim->addWidget(EdMin, 0, 1);
    lim->addWidget(chkMinAuto, 0, 2);
    lim->addWidget(LblMax, 1, 0);
    lim->addWidget(EdMax, 1, 1);
    lim->addWidget(chkMaxAuto, 1, 2);
    scale->addWidget(CBLog, 0, 0);
    scale->addWidget(CBIncludeZero, 1, 0);
    scale->addWidget(CBReveresed, 2, 0);
    scale->addWidget(CBRound, 0, 1);
    scale->addWidget(chkUseThousand, 1, 1);
    scale->addWidget(GBIntervals, 3, 0, 1, 2);
    scale->addWidget(GBLimits, 4, 0, 1, 2);

    TBtitles = new QWidget;
    auto* titles = new QGridLayout(TBtitles);
    GBText = new QGroupBox(TBtitles);
    auto* text = new QVBoxLayout(GBText);
    EdTitle = new QLineEdit(GBText);
    EdTitle->setObjectName("EdTitle");
    CBRotated = box(GBText, "CBRotated");
    text->addWidget(EdTitle);
    text->addWidget(CBRotated);
    RGLocation = new QGroupBox(TBtitles);
    radios(RGLocation, LocationItems, 4, "RGLocation");
    RGAlignment = new QGroupBox(TBtitles);
    radios(RGAlignment, AlignmentItems, 3, "RGAlignment");
    titles->addWidget(GBText, 0, 0, 1, 2);
    titles->addWidget(RGLocation, 1, 0);
    titles->addWidget(RGAlignment, 1, 1);

    // Fills one style page and hands the new controls back through the reference parameters. Its
    // captions are empty labels that are direct children of the page, created in the order colour,
    // style, width, preview, which FormShow relies on.
    const auto stylePage = [](QWidget* APage, TZrKovraColorComboBox*& AColor, TZrKovraLineStyleComboBox** AStyle,
                              TZrKovraLineWeightComboBox*& AWidth, TZrKovraLinesPreview*& APreview, const char* AName) {
        auto* g = new QGridLayout(APage);
        AColor = new TZrKovraColorComboBox(APage);
        AColor->setObjectName(QString("%1Color").arg(AName));
        g->addWidget(new QLabel(APage), 0, 0);
        g->addWidget(AColor, 0, 1);
        int row = 1;
        // The axis page passes null, as an axis line has no style choice. That shifts the rows
        // below: width and preview sit in rows 2 and 3 with a style, in 1 and 2 without.
        if (AStyle) {
            *AStyle = new TZrKovraLineStyleComboBox(APage);
            (*AStyle)->setObjectName(QString("%1Style").arg(AName));
            g->addWidget(new QLabel(APage), row, 0);
            g->addWidget(*AStyle, row++, 1);
        }
        AWidth = new TZrKovraLineWeightComboBox(APage);
        AWidth->setObjectName(QString("%1Width").arg(AName));
        g->addWidget(new QLabel(APage), row, 0);
        g->addWidget(AWidth, row++, 1);
        APreview = new TZrKovraLinesPreview(APage);
        APreview->setObjectName(QString("%1Preview").arg(AName));
        APreview->setFixedSize(120, 30);
        g->addWidget(new QLabel(APage), row, 0);
        g->addWidget(APreview, row, 1);
        // The empty row after the preview takes the spare height, so the controls stay together at
        // the top.
        g->setRowStretch(row + 1, 1);
    };
    TBGridStyle = new QWidget;
    stylePage(TBGridStyle, GridColor, &GridStyle, GridWidth, GridPreview, "Grid");
    TBZeroLine = new QWidget;
    stylePage(TBZeroLine, ZeroLineColor, &ZeroLineStyle, ZeroLineWidth, ZeroLinePreview, "ZeroLine");
    TBAxisStyle = new QWidget;
    stylePage(TBAxisStyle, AxisColor, nullptr, AxisWidth, AxisPreviewLine, "Axis");
    // This order must match pageTexts in FormShow, where the captions are set by tab index.
    for (QWidget* page : {TBLayout, TBTicks, TBScale, TBtitles, TBGridStyle, TBZeroLine, TBAxisStyle})
        Pages->addTab(page, QString());
    placeButtons(content);

    // The row also changes while FormShow clears and fills the list, when binders and rows don't
    // match yet; FLoading keeps those changes away from the handler.
    connect(LBDirection, &QListWidget::currentRowChanged, this, [this] {
        if (!FLoading)
            LBDirectionClick();
    });
    // These handlers use clicked, which a setChecked call doesn't emit. That lets CBAutomaticClick
    // tick CBRound and CBRoundClick change the major box without calling each other, and
    // loadControls set them without side effects.
    for (QCheckBox* b : {chkIntervalMajorAuto, chkIntervalMinorAuto})
        connect(b, &QCheckBox::clicked, this, [this, b] { CBAutomaticClick(b); });
    for (QCheckBox* b : {chkMinAuto, chkMaxAuto})
        connect(b, &QCheckBox::clicked, this, [this, b] { chkMaxAutoClick(b); });
    connect(CBRound, &QCheckBox::clicked, this, [this] { CBRoundClick(); });
    connect(EdMin, &QLineEdit::editingFinished, this, [this] { EdMinExit(); });
    connect(EdMax, &QLineEdit::editingFinished, this, [this] { EdMaxExit(); });
    connect(EdTitle, &QLineEdit::textEdited, this, [this] { UpdatePreview(); });
    // toggled, unlike clicked, also fires when code changes a box. That is why UpdatePreview tests
    // FLoading.
    for (QCheckBox* b : {CBDup, CBAxis, CBTickMarks, CBGrid, CBZeroLine, CBLog, CBIncludeZero, CBReveresed, CBRotated})
        connect(b, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    // All four groups have at least three buttons, so the loop stops at 3 for each; the fourth
    // button of the minor tick and location groups is connected separately below.
    for (QRadioButton* const* items :
         std::initializer_list<QRadioButton* const*>{MajorItems, MinorItems, LocationItems, AlignmentItems})
        for (int i = 0; i < 3; ++i)
            connect(items[i], &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    connect(MinorItems[3], &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    connect(LocationItems[3], &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    for (QComboBox* c : std::initializer_list<QComboBox*>{GridColor, ZeroLineColor, AxisColor, GridStyle, ZeroLineStyle,
                                                          GridWidth, ZeroLineWidth, AxisWidth})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
}

// Prepares the dialog for each showing: sets the captions, rebuilds the copies from the chart and
// selects the first axis. Copies left from an earlier showing are dropped, so edits that were
// cancelled don't come back.
void TfrmKovraGraphAxes::FormShow() {
    setWindowTitle(KovraText("图形轴", "Graph Axes"));
    GBAxis->setTitle(KovraText("轴", "A&xis"));
    CBUFNG->setText(KovraText("默认配置", "Use for &new graph"));
    const char* pageTexts[7][2] = {{"布局", "Layout"},      {"标记", "Ticks"},          {"刻度", "Scales"},
                                   {"标题", "Titles"},      {"栅格样式", "Grid style"}, {"零线", "&Zero Line"},
                                   {"轴样式", "Axis style"}};
    for (int i = 0; i < 7; ++i)
        Pages->setTabText(i, KovraText(pageTexts[i][0], pageTexts[i][1]));
    CBDup->setText(KovraText("反向复制", "Du&plicate Opposite"));
    GB_L_Show->setTitle(KovraText("显示为", "Show"));
    CBAxis->setText(KovraText("轴", "A&xis"));
    CBTickMarks->setText(KovraText("标记", "Tic&k Marks"));
    CBGrid->setText(KovraText("栅格", "&Grid"));
    CBZeroLine->setText(KovraText("零线", "&Zero Line"));
    RG_T_Major->setTitle(KovraText("大标记", "Major"));
    RG_T_Minor->setTitle(KovraText("小标记", "Minor"));
    const char* tickTexts[4][2] = {{"在外面", "Outside"}, {"在里面", "Inside"}, {"交叉", "Accross"}, {"无", "None"}};
    // Major ticks offer the first three texts only; "None" exists just for the minor ticks.
    for (int i = 0; i < 3; ++i)
        MajorItems[i]->setText(KovraText(tickTexts[i][0], tickTexts[i][1]));
    for (int i = 0; i < 4; ++i)
        MinorItems[i]->setText(KovraText(tickTexts[i][0], tickTexts[i][1]));
    CBLog->setText(KovraText("对数坐标", "&Logarithmic"));
    CBIncludeZero->setText(KovraText("总包含零", "Al&ways include Zero"));
    CBReveresed->setText(KovraText("反向", "Re&versed"));
    CBRound->setText(KovraText("舍入数字", "Roun&d Numbers"));
    chkUseThousand->setText(KovraText("使用千分位", "Use thousands"));
    GBIntervals->setTitle(KovraText("间隔", "Intervals"));
    LblNMajor->setText(KovraText("大标记", "Major:"));
    LblMinorMajor->setText(KovraText("小标记", "Minor:"));
    for (QCheckBox* b : {chkIntervalMajorAuto, chkIntervalMinorAuto, chkMinAuto, chkMaxAuto})
        b->setText(KovraText("自动", "&Auto"));
    GBLimits->setTitle(KovraText("限制", "Limits"));
    LblMin->setText(KovraText("最小值:", "&Minimum:"));
    LblMax->setText(KovraText("最大值:", "Ma&ximum:"));
    GBText->setTitle(KovraText("文本", "&Text"));
    CBRotated->setText(KovraText("旋转", "&Rotated"));
    RGLocation->setTitle(KovraText("位置", "Location"));
    RGAlignment->setTitle(KovraText("对齐方式", "Alignment"));
    for (int i = 0; i < 3; ++i)
        AlignmentItems[i]->setText(KovraText(tickTexts[i][0], tickTexts[i][1]));
    const char* styleLabels[4][2] = {{"颜色", "Color"}, {"样式", "Style"}, {"宽度", "Weight"}, {"预览", "Preview"}};
    for (QWidget* page : {TBGridStyle, TBZeroLine, TBAxisStyle}) {
        // Only direct children are taken, so labels inside the combo boxes or previews can't shift
        // the positions. Qt lists them in the order they were created.
        const QList<QLabel*> labels = page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        const bool withStyle = page != TBAxisStyle;
        for (int i = 0, k = 0; i < labels.size(); ++i, ++k) {
            // Skips the "Style" text on the page without a style box. There labels 0, 1 and 2 get
            // texts 0, 2 and 3: Color, Weight, Preview.
            if (!withStyle && k == 1)
                ++k;
            core::ui::SetOutsideText(labels[i], KovraText(styleLabels[k][0], styleLabels[k][1]));
        }
    }
    Pages->setCurrentIndex(0);
    FVerAxisBinderList.clear();
    // Holds off LBDirectionClick until rows and binders are both complete.
    FLoading = true;
    LBDirection->clear();
    if (ChartControl && ChartControl->Chart) {
        TZrKovraChart& c = *ChartControl->Chart;
        for (auto& pane : c.SubCharts) {
            // Hidden axes are turned into null and skipped, so they get neither a row nor a
            // binder. Within a pane the left axis comes before the right one.
            for (TZrKovraVerticalAxis* axis : {pane->IsShowLeftAxis() ? pane->LeftAxis.get() : nullptr,
                                               pane->IsShowRightAxis() ? pane->RightAxis.get() : nullptr}) {
                if (!axis)
                    continue;
                // The binder points at the chart's own axis and doesn't own it, so the chart's
                // panes must stay in place while the dialog is open.
                auto binder = std::make_unique<TVerAxisPropsBinder>();
                binder->Axis = axis;
                binder->Props = axis->AxisProps;
                // The interval edits show the counts of the last paint.
                if (binder->Props.IsIntervalMajorAuto)
                    binder->Props.NumberOfMajor = axis->MajorTicksCount;
                // Turning Auto off then starts from the number of ticks the user saw, not from an
                // old fixed count. Only the copy is changed here.
                if (binder->Props.IsIntervalMinorAuto)
                    binder->Props.MinorPerMajor = axis->MinorTicksCount;
                LBDirection->addItem(QString::fromStdString(axis->DisplayName()));
                // Added together with its list row, so row i always belongs to binder i.
                FVerAxisBinderList.push_back(std::move(binder));
            }
        }
        // The bottom axis has a binder of its own outside the list, and its row must be added
        // last: isDateItem recognises it by that position.
        FHorBinder.Axis = c.BottomAxis.get();
        FHorBinder.Props = c.BottomAxis->AxisProps;
        LBDirection->addItem(QString::fromStdString(c.BottomAxis->DisplayName()));
    }
    FLoading = false;
    // No copy belongs to the controls yet. Otherwise LBDirectionClick would store what they still
    // hold from the previous showing into a fresh copy.
    FLastItemIndex = -1;
    if (LBDirection->count() == 0)
        return;
    // Selects the first row silently and then calls the handler directly, so it runs exactly once,
    // whether or not the selection emits a signal.
    FLoading = true;
    LBDirection->setCurrentRow(0);
    FLoading = false;
    LBDirectionClick();
    enableEdits();
}

// Vertical axes take rows 0 to size - 1, so the row equal to size is the bottom axis. With two
// vertical axes that is row 2; with none it is row 0.
bool TfrmKovraGraphAxes::isDateItem(int AIndex) const { return AIndex == static_cast<int>(FVerAxisBinderList.size()); }

// The same four buttons serve both kinds of axis and only their texts change. Stored index 1 reads
// "Top" on a vertical axis and "Right" on the date axis.
void TfrmKovraGraphAxes::fillLocations(bool ADateAxis) {
    static constexpr const char* value[4][2] = {
        {"上面", "Abo&ve"}, {"顶端", "To&p"}, {"中间", "&Middle"}, {"底端", "&Bottom"}};
    static constexpr const char* date[4][2] = {
        {"邻近", "Adjacent"}, {"右面", "Ri&ght"}, {"中间", "&Middle"}, {"左面", "Left"}};
    for (int i = 0; i < 4; ++i)
        LocationItems[i]->setText(ADateAxis ? KovraText(date[i][0], date[i][1]) : KovraText(value[i][0], value[i][1]));
}

// Switches the controls to another axis. The order matters: the old axis is stored before
// loadControls overwrites the controls, and FLastItemIndex moves on only after the new one is in.
void TfrmKovraGraphAxes::LBDirectionClick() {
    const int index = LBDirection->currentRow();
    if (index < 0)
        return;
    if (FLastItemIndex >= 0)
        storeControls(FLastItemIndex);
    const bool date = isDateItem(index);
    AxesPreview->PreviewDirection = date ? TZrKovraAxesPreview::TPreviewDirection::ptHorizontal
                                         : TZrKovraAxesPreview::TPreviewDirection::ptVertical;
    // The date axis has no vertical binder, so FVerAxisBinderList must not be indexed for it.
    if (!date)
        AxesPreview->AxisType = FVerAxisBinderList[index]->Axis->AxisType;
    const int scale = Pages->indexOf(TBScale), zero = Pages->indexOf(TBZeroLine);
    const int active = Pages->currentIndex();
    // The date axis has no scale or zero line page. If one of them is open, a neighbouring page is
    // chosen before it is hidden, so the choice isn't left to the tab widget.
    if (date && (active == scale || active == zero))
        Pages->setCurrentWidget(active == scale ? TBTicks : TBAxisStyle);
    Pages->setTabVisible(scale, !date);
    Pages->setTabVisible(zero, !date);
    loadControls(index);
    // Writes the loaded values straight back, so the copy holds what the controls show. An
    // automatic limit thereby gets the displayed extreme as its number while its Auto flag stays
    // set.
    storeControls(index);
    FLastItemIndex = index;
    UpdatePreview();
}

// Copies the controls into the copy of row AIndex; the chart itself isn't touched. The caller must
// pass the row the controls were loaded for, or one axis would receive another's settings.
void TfrmKovraGraphAxes::storeControls(int AIndex) {
    // An index equal to the list's size is valid: it is the bottom axis.
    if (AIndex < 0 || AIndex > static_cast<int>(FVerAxisBinderList.size()))
        return;
    // A generic lambda, because the vertical and horizontal property records are different types
    // that share these field names.
    const auto common = [this](auto& p) {
        p.ShowAxis = CBAxis->isChecked();
        p.ShowTickMarks = CBTickMarks->isChecked();
        p.ShowGrid = CBGrid->isChecked();
        p.IsDuplicateOpposite = CBDup->isChecked();
        p.TickMajor = static_cast<std::uint8_t>(checkedIndex(MajorItems, 3));
        p.TickMinor = static_cast<std::uint8_t>(checkedIndex(MinorItems, 4));
        p.NumberOfMajor = EdMajor->value();
        p.MinorPerMajor = EdMinor->value();
        p.LimitsMinimum = axesEditNumber(EdMin);
        p.LimitsMaximum = axesEditNumber(EdMax);
        storeAxisTitle(p.Title, EdTitle->text());
        p.TitleLocation = static_cast<std::uint8_t>(checkedIndex(LocationItems, 4));
        p.TitleAlignment = static_cast<std::uint8_t>(checkedIndex(AlignmentItems, 3));
        p.GridColor = GridColor->SelectColor();
        p.GridStyle = static_cast<std::uint8_t>(GridStyle->SelectStyle());
        p.GridWidth = GridWidth->SelectWidth();
        p.AxisColor = AxisColor->SelectColor();
        p.AxisWidth = AxisWidth->SelectWidth();
    };
    // The remaining fields exist only for vertical axes, so the date axis stops here and leaves
    // those controls unread.
    if (isDateItem(AIndex)) {
        common(FHorBinder.Props);
        return;
    }
    TVerticalAxisProps3& p = FVerAxisBinderList[AIndex]->Props;
    common(p);
    p.ShowZeroLine = CBZeroLine->isChecked();
    p.IsLogarithmic = CBLog->isChecked();
    p.IsAlwaysIncludeZero = CBIncludeZero->isChecked();
    p.IsReversed = CBReveresed->isChecked();
    p.IsUseThousand = chkUseThousand->isChecked();
    p.IsRoundNumbers = CBRound->isChecked();
    p.IsLimitsMinAuto = chkMinAuto->isChecked();
    p.IsLimitsMaxAuto = chkMaxAuto->isChecked();
    p.IsTitleRotated = CBRotated->isChecked();
    p.ZeroLineColor = ZeroLineColor->SelectColor();
    p.ZeroLineStyle = static_cast<std::uint8_t>(ZeroLineStyle->SelectStyle());
    p.ZeroLineWidth = ZeroLineWidth->SelectWidth();
    p.IsIntervalMajorAuto = chkIntervalMajorAuto->isChecked();
    p.IsIntervalMinorAuto = chkIntervalMinorAuto->isChecked();
}

// The reverse of storeControls. FLoading is set throughout, since each setter may emit a signal
// that would redraw the preview from half-loaded controls; LBDirectionClick updates it once at the
// end.
void TfrmKovraGraphAxes::loadControls(int AIndex) {
    FLoading = true;
    const bool date = isDateItem(AIndex);
    const auto common = [this](const auto& p) {
        CBAxis->setChecked(p.ShowAxis);
        CBTickMarks->setChecked(p.ShowTickMarks);
        CBGrid->setChecked(p.ShowGrid);
        CBDup->setChecked(p.IsDuplicateOpposite);
        checkIndex(MajorItems, 3, p.TickMajor);
        checkIndex(MinorItems, 4, p.TickMinor);
        EdMajor->setValue(p.NumberOfMajor);
        EdMinor->setValue(p.MinorPerMajor);
        checkIndex(LocationItems, 4, p.TitleLocation);
        checkIndex(AlignmentItems, 3, p.TitleAlignment);
        EdTitle->setText(QString::fromStdString(FieldText(p.Title, sizeof p.Title)));
        GridColor->SetSelectColor(p.GridColor);
        GridStyle->SetSelectStyle(static_cast<TPenStyle>(p.GridStyle));
        GridWidth->SetSelectWidth(p.GridWidth);
        AxisColor->SetSelectColor(p.AxisColor);
        AxisWidth->SetSelectWidth(p.AxisWidth);
    };
    // Enabled again for a vertical axis, so returning from the date axis makes these choices
    // usable.
    for (QCheckBox* b : {CBZeroLine, CBLog, CBRound, CBIncludeZero, CBReveresed, CBRotated})
        b->setEnabled(!date);
    fillLocations(date);
    if (date) {
        const THorizontalAxisProps& p = FHorBinder.Props;
        common(p);
        // UpdatePreview reads these boxes whatever the axis, so without clearing them the date
        // axis would be drawn with the zero line or reversal of the axis shown before.
        for (QCheckBox* b : {CBZeroLine, CBLog, CBRound, CBIncludeZero, CBReveresed, CBRotated})
            b->setChecked(false);
        EdMin->setText(axesNumberText(p.LimitsMinimum));
        EdMax->setText(axesNumberText(p.LimitsMaximum));
    } else {
        const TVerAxisPropsBinder& b = *FVerAxisBinderList[AIndex];
        const TVerticalAxisProps3& p = b.Props;
        common(p);
        CBZeroLine->setChecked(p.ShowZeroLine);
        CBLog->setChecked(p.IsLogarithmic);
        CBRound->setChecked(p.IsRoundNumbers);
        CBIncludeZero->setChecked(p.IsAlwaysIncludeZero);
        CBReveresed->setChecked(p.IsReversed);
        CBRotated->setChecked(p.IsTitleRotated);
        chkUseThousand->setChecked(p.IsUseThousand);
        chkIntervalMajorAuto->setChecked(p.IsIntervalMajorAuto);
        chkIntervalMinorAuto->setChecked(p.IsIntervalMinorAuto);
        chkMinAuto->setChecked(p.IsLimitsMinAuto);
        chkMaxAuto->setChecked(p.IsLimitsMaxAuto);
        // An automatic limit shows the data's extreme of the last paint.
        EdMin->setText(p.IsLimitsMinAuto ? axesNumberText(b.Axis->MinValue) : axesNumberText(p.LimitsMinimum));
        // The extreme is read from the axis itself, whereas a fixed limit comes from the edited
        // copy.
        EdMax->setText(p.IsLimitsMaxAuto ? axesNumberText(b.Axis->MaxValue) : axesNumberText(p.LimitsMaximum));
        ZeroLineColor->SetSelectColor(p.ZeroLineColor);
        ZeroLineStyle->SetSelectStyle(static_cast<TPenStyle>(p.ZeroLineStyle));
        ZeroLineWidth->SetSelectWidth(p.ZeroLineWidth);
    }
    FLoading = false;
    // setChecked emits no clicked signal, so the edits have to be matched to the loaded Auto boxes
    // explicitly.
    enableEdits();
}

// Each edit can be used only while its Auto box is off. Must be called after any change made to
// those boxes in code.
void TfrmKovraGraphAxes::enableEdits() {
    enableAxesEdit(EdMajor, !chkIntervalMajorAuto->isChecked());
    enableAxesEdit(EdMinor, !chkIntervalMinorAuto->isChecked());
    enableAxesEdit(EdMin, !chkMinAuto->isChecked());
    enableAxesEdit(EdMax, !chkMaxAuto->isChecked());
}

// Serves both interval boxes. Turning the major one to automatic also turns on round numbers;
// turning it off leaves that box alone, and the minor one never affects it.
void TfrmKovraGraphAxes::CBAutomaticClick(QCheckBox* ASender) {
    if (ASender == chkIntervalMajorAuto && chkIntervalMajorAuto->isChecked())
        CBRound->setChecked(true);
    enableEdits();
    UpdatePreview();
    // Comes after enableEdits, as a disabled edit can't take the focus.
    if (!ASender->isChecked())
        (ASender == chkIntervalMajorAuto ? EdMajor : EdMinor)->setFocus();
}

// Serves both limit boxes. When Auto goes off, the edit still holds the number displayed until
// then, and the user can go on from it.
void TfrmKovraGraphAxes::chkMaxAutoClick(QCheckBox* ASender) {
    enableEdits();
    UpdatePreview();
    if (!ASender->isChecked())
        (ASender == chkMinAuto ? EdMin : EdMax)->setFocus();
}

// Keeps round numbers and the automatic major interval in step: both go on together, and turning
// rounding off switches to a fixed count.
void TfrmKovraGraphAxes::CBRoundClick() {
    if (CBRound->isChecked()) {
        chkIntervalMajorAuto->setChecked(true);
    } else {
        chkIntervalMajorAuto->setChecked(false);
        // Replaces the automatic count with a fixed starting value of 8, even if the edit showed
        // another number.
        EdMajor->setValue(8);
    }
    enableEdits();
    UpdatePreview();
}

// Runs when the edit is left or Enter is pressed. Text that isn't a number is cleared, so the edit
// shows what would be stored: no limit.
void TfrmKovraGraphAxes::EdMinExit() {
    if (std::isnan(axesEditNumber(EdMin)))
        EdMin->clear();
}

void TfrmKovraGraphAxes::EdMaxExit() {
    if (std::isnan(axesEditNumber(EdMax)))
        EdMax->clear();
}

// Copies the controls, not the stored copies, into the previews, so a change is seen before it is
// stored. The chart itself changes only on OK.
void TfrmKovraGraphAxes::UpdatePreview() {
    if (FLoading)
        return;
    GridPreview->PenColor = GridColor->SelectColor();
    GridPreview->PenStyle = GridStyle->SelectStyle();
    GridPreview->PenWidth = GridWidth->SelectWidth();
    ZeroLinePreview->PenColor = ZeroLineColor->SelectColor();
    ZeroLinePreview->PenStyle = ZeroLineStyle->SelectStyle();
    ZeroLinePreview->PenWidth = ZeroLineWidth->SelectWidth();
    AxisPreviewLine->PenColor = AxisColor->SelectColor();
    AxisPreviewLine->PenWidth = AxisWidth->SelectWidth();
    TZrKovraAxesPreview& a = *AxesPreview;
    a.AxisColor = AxisColor->SelectColor();
    a.AxisWidth = AxisWidth->SelectWidth();
    a.GridColor = GridColor->SelectColor();
    a.GridWidth = GridWidth->SelectWidth();
    a.GridStyle = GridStyle->SelectStyle();
    a.ShowAxis = CBAxis->isChecked();
    a.IsDuplicateOpposite = CBDup->isChecked();
    a.ShowGrid = CBGrid->isChecked();
    a.IsAlwaysIncludeZero = CBIncludeZero->isChecked();
    a.IsLogarithmic = CBLog->isChecked();
    a.IsReversed = CBReveresed->isChecked();
    a.IsTitleRotated = CBRotated->isChecked();
    a.ShowTickMarks = CBTickMarks->isChecked();
    a.ShowZeroLine = CBZeroLine->isChecked();
    // The button positions are cast straight to the enums here and below, so the buttons must stay
    // in the order of the enumerators.
    a.TickMajor = static_cast<TTickMajor>(checkedIndex(MajorItems, 3));
    a.TickMinor = static_cast<TTickMinor>(checkedIndex(MinorItems, 4));
    a.Title = EdTitle->text().trimmed().toStdString();
    a.ZeroLineColor = ZeroLineColor->SelectColor();
    a.ZeroLineStyle = ZeroLineStyle->SelectStyle();
    a.ZeroLineWidth = ZeroLineWidth->SelectWidth();
    const int alignment = checkedIndex(AlignmentItems, 3), location = checkedIndex(LocationItems, 4);
    // The one pair of positions is given to both the horizontal and the vertical fields, so this
    // code needn't ask which kind of axis is selected.
    a.HorTitleAlignment = static_cast<THorizontalAxisTitleAlignment>(alignment);
    a.HorTitleLocation = static_cast<THorizontalAxisTitleLocateion>(location);
    a.VerTitleAlignment = static_cast<TVerticalAxisTitleAlignment>(alignment);
    a.VerTitleLocation = static_cast<TVerticalAxisTitleLocation>(location);
    for (QWidget* w : std::initializer_list<QWidget*>{AxesPreview, GridPreview, ZeroLinePreview, AxisPreviewLine})
        w->update();
}

// Applies the edits of all listed axes, not just the selected one. The others were stored when
// their rows were left; the current one has to be stored first, as nothing has done that yet.
void TfrmKovraGraphAxes::BtnOKClick() {
    if (FLastItemIndex >= 0)
        storeControls(FLastItemIndex);
    if (!ChartControl || !ChartControl->Chart)
        return;
    TZrKovraChart& c = *ChartControl->Chart;
    // Finds the copy by axis pointer, because hidden axes have no binder and list positions
    // therefore don't follow pane and side. A missing axis gives null too, as no binder holds a
    // null axis.
    const auto binderOf = [this](const TZrKovraVerticalAxis* AAxis) -> const TVerAxisPropsBinder* {
        for (const auto& b : FVerAxisBinderList)
            if (b->Axis == AAxis)
                return b.get();
        return nullptr;
    };
    if (CBUFNG->isChecked() && UserProfile) {
        TZrKovraProfile& p = *UserProfile;
        // Rows are panes from top to bottom, columns are left and right.
        std::unique_ptr<TVerticalAxisProps3>* records[3][2] = {
            {&p.TopChartLeftAxisProps, &p.TopChartRightAxisProps},
            {&p.MiddleChartLeftAxisProps, &p.MiddleChartRightAxisProps},
            {&p.BottomChartLeftAxisProps, &p.BottomChartRightAxisProps}};
        // The profile has records for three panes. A chart with two fills the top and middle ones
        // and leaves the bottom one as it was; panes after the third aren't saved.
        for (std::size_t k = 0; k < 3 && k < c.SubCharts.size(); ++k)
            for (int side = 0; side < 2; ++side) {
                const auto* binder =
                    binderOf(side == 0 ? c.SubCharts[k]->LeftAxis.get() : c.SubCharts[k]->RightAxis.get());
                // A hidden axis was not edited here, so its default in the profile stays.
                if (!binder)
                    continue;
                // A record is created the first time a default is saved for that axis.
                if (!*records[k][side])
                    *records[k][side] = std::make_unique<TVerticalAxisProps3>();
                **records[k][side] = binder->Props;
            }
        if (!p.BottomAxisProps)
            p.BottomAxisProps = std::make_unique<THorizontalAxisProps>();
        *p.BottomAxisProps = FHorBinder.Props;
    }
    // Only now does the chart change. This also writes back axes that were listed but never
    // selected, including the tick counts FormShow put into their copies.
    for (const auto& b : FVerAxisBinderList)
        b->Axis->AxisProps = b->Props;
    if (FHorBinder.Axis)
        FHorBinder.Axis->AxisProps = FHorBinder.Props;
    repaintSmoothly();
}

}  // namespace kovra
