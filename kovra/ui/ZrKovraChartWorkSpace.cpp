// The chart's work space, sized to the screen, with the series bar on its
// right on demand, and the frequency box of the date dialogs.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/format/UILanguage.h"
#include "kovra/ui/ZrKovraChartDialogs.h"
#include "kovra/ui/ZrKovraChartWidget.h"
#include "platform/ini/IniFile.h"

namespace kovra {

namespace {

// The language is asked at each call, so a text already set stays as it is until its owner sets it
// again.
QString byLanguage(const char* AChinese, const char* AEnglish) {
    return QString::fromUtf8(core::format::IsChineseUILanguage() ? AChinese : AEnglish);
}

}  // namespace

// --- frequency box -----------------------------------------------------------------

TZrKovraChartFrequencyComboBox::TZrKovraChartFrequencyComboBox(QWidget* AParent) : QComboBox(AParent) {
    setEditable(false);
    FillItems();
}

void TZrKovraChartFrequencyComboBox::FillItems() {
    // Clearing first lets the items be filled again, for instance after a change of language; the
    // choice then goes back to the blank item.
    clear();
    // The row is the number that SetSelectType chooses and SelectType returns, so the order here
    // must match that switch: 0 is blank, 3 monthly, 6 yearly.
    static constexpr const char* texts[7][2] = {{"", ""},          {"日", "Daily"},     {"周", "Weekly"},
                                                {"月", "Monthly"}, {"季", "Quarterly"}, {"半年", "Semi-annual"},
                                                {"年", "Yearly"}};
    for (const auto& t : texts)
        addItem(byLanguage(t[0], t[1]));
    setCurrentIndex(0);
}

// Several steps share an item: every two months shows as Monthly (3), every ten years as Yearly
// (6). SelectType therefore cannot give back the exact step that was set.
void TZrKovraChartFrequencyComboBox::SetSelectType(TZrKovraChartFreqType AType) {
    using F = TZrKovraChartFreqType;
    // A type without a case below keeps 0 and shows the blank item.
    int i = 0;
    switch (AType) {
        case F::cfUndated:
            i = 0;
            break;
        case F::cfEveryday:
        case F::cfTwoDays:
            i = 1;
            break;
        case F::cfWeekly:
            i = 2;
            break;
        case F::cfMonthly:
        case F::cfTwoMonths:
            i = 3;
            break;
        case F::cfQuarterly:
            i = 4;
            break;
        case F::cfSemiAnnual:
            i = 5;
            break;
        case F::cfYearly:
        case F::cfTwoYears:
        case F::cfFiveYears:
        case F::cfTenYears:
            i = 6;
            break;
    }
    setCurrentIndex(i);
}

// --- series bar ---------------------------------------------------------------------

TZrKovraChartSeriesBar::TZrKovraChartSeriesBar(QWidget* AParent) : QWidget(AParent) {
    setObjectName("kovraChartSeriesBar");
    resize(188, height());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FCaption = new QLabel(this);
    FCaption->setFixedHeight(18);
    FCaption->setStyleSheet("background: #c0c0c0;");
    FList = new QListWidget(this);
    FList->setFrameShape(QFrame::NoFrame);
    FButtons = new QWidget(this);
    FButtons->setFixedHeight(30);
    FButtons->setStyleSheet("background: #c0c0c0;");
    FSelAll = new QPushButton(FButtons);
    FSelAll->setGeometry(5, 5, 80, 21);
    FSelAll->setFlat(true);
    FUnSelAll = new QPushButton(FButtons);
    // The two buttons have fixed places and no layout: this one begins 5 pixels after the first,
    // at x 90, and ends at 170.
    FUnSelAll->setGeometry(5 + 80 + 5, 5, 80, 21);
    FUnSelAll->setFlat(true);
    column->addWidget(FCaption);
    // The stretch gives the list all the height that the caption and the buttons leave.
    column->addWidget(FList, 1);
    column->addWidget(FButtons);
    setFocusPolicy(Qt::NoFocus);
    connect(FSelAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(FUnSelAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    // Qt sends this signal for changes made in code as well as for the user's clicks; FFilling
    // tells them apart.
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) { itemChanged(FList->row(AItem)); });
    UpdateUILanguage();
}

void TZrKovraChartSeriesBar::Initialize() {
    FFilling = true;
    FList->clear();
    FFilling = false;
}

void TZrKovraChartSeriesBar::UpdateUILanguage() {
    FCaption->setText(byLanguage("图形指标", "Graph Series"));
    FSelAll->setText(byLanguage("全部选中(&A)", "Select &All"));
    FUnSelAll->setText(byLanguage("全部不选(&U)", "&Unselect All"));
}

void TZrKovraChartSeriesBar::UpdateSeriesListBox() {
    // Each item joins the list as it is constructed, so setting its flags, check state and data
    // would call itemChanged. The check state is set before the series pointer, and without this
    // flag itemChanged would read a null pointer.
    FFilling = true;
    FList->clear();
    if (FChartControl)
        for (auto& sc : FChartControl->Control().Chart->SubCharts)
            for (auto& s : sc->Datas) {
                auto* item = new QListWidgetItem(QString::fromStdString(s->GetLegendCaption()), FList);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(s->Visible ? Qt::Checked : Qt::Unchecked);
                // The row keeps a plain pointer and does not own the series. It may be used only
                // while that series lives, so the list has to be filled again when the series
                // change.
                item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(s.get())));
            }
    FFilling = false;
}

void TZrKovraChartSeriesBar::SetChartControl(TZrKovraChartControlWidget* AControl) {
    if (AControl == FChartControl)
        return;
    FChartControl = AControl;
    // Replaces the handler the control had, so one bar at a time follows a control's series.
    if (FChartControl)
        FChartControl->Control().OnSeriesChanged = [this] { UpdateSeriesListBox(); };
    // Fills the list for the new control at once, or leaves it empty when there is none.
    UpdateSeriesListBox();
}

void TZrKovraChartSeriesBar::SetAllChecked(bool AValue) {
    // Keeps itemChanged out of the loop. Visible is set directly instead, and the chart is
    // repainted once at the end and not once for each row.
    FFilling = true;
    for (int i = 0; i < FList->count(); ++i) {
        QListWidgetItem* item = FList->item(i);
        item->setCheckState(AValue ? Qt::Checked : Qt::Unchecked);
        reinterpret_cast<TZrKovraSeries*>(item->data(Qt::UserRole).value<quintptr>())->Visible = AValue;
    }
    FFilling = false;
    if (OnListBoxCheckChanged)
        OnListBoxCheckChanged();
    if (FChartControl)
        FChartControl->RepaintChart();
}

void TZrKovraChartSeriesBar::itemChanged(int ARow) {
    // Ignores changes made by the bar itself, and an item that is not in the list, for which the
    // row is -1.
    if (FFilling || ARow < 0)
        return;
    QListWidgetItem* item = FList->item(ARow);
    reinterpret_cast<TZrKovraSeries*>(item->data(Qt::UserRole).value<quintptr>())->Visible =
        item->checkState() == Qt::Checked;
    // Runs before the repaint, so what the callback changes in the chart is shown by that same
    // repaint.
    if (OnListBoxCheckChanged)
        OnListBoxCheckChanged();
    if (FChartControl) {
        FChartControl->RepaintChart();
        FChartControl->Control().SetDirty();
    }
}

// --- drawing tools -------------------------------------------------------------------

int KovraToolAction(TZrKovraToolBoxType AType) {
    using T = TZrKovraToolBoxType;
    // The results are indexes into the chart's actions. The 14 cases fill 8 to 19 and then 43 and
    // 44, the same set that IsKovraToolAction accepts, so a new tool has to be added in both. The
    // vertical area and line come before the horizontal ones: 16 and 17, 18 and 19.
    switch (AType) {
        case T::osText:
            return 10;
        case T::osTextArrow:
            return 11;
        case T::osLine:
            return 12;
        case T::osArrow:
            return 13;
        case T::osEmptyBox:
            return 14;
        case T::osFilledBox:
            return 15;
        case T::osNone:
            return 8;
        case T::osErase:
            return 9;
        case T::osHorArea:
            return 17;
        case T::osVerArea:
            return 16;
        case T::osHorLine:
            return 19;
        case T::osVerLine:
            return 18;
        case T::osEmptyEllipse:
            return 43;
        case T::osFilledEllipse:
            return 44;
    }
    // Reached by a value without a case; IsKovraToolAction(-1) is false, so it matches no tool.
    return -1;
}

bool IsKovraToolAction(int AIndex) { return (AIndex >= 8 && AIndex <= 19) || AIndex == 43 || AIndex == 44; }

// --- work space ----------------------------------------------------------------------

gfx::Size KovraChartSizeForScreen(int W, int H, gfx::Size AScreen) {
    // A screen side of zero or less counts as 1, as both sides are divisors below. The 64-bit type
    // keeps the products of three factors from overflowing an int.
    const std::int64_t sw = std::max(1, AScreen.cx), sh = std::max(1, AScreen.cy);
    // 0.97 exactly: 97 / 100 in integers, truncated.
    std::int64_t h = std::min(sh * W * 97 / (sw * 100), std::int64_t(H) * 97 / 100);
    // Width from height, by the screen's ratio. For a 1000 x 800 space on a 1920 x 1080 screen, h
    // is the smaller of 545 and 776, so w = 1920 * 545 / 1080 = 968.
    std::int64_t w = sw * h / sh;
    w = std::min(std::int64_t(W) * 97 / 100, w);
    // The height is taken again from the final width, so that the two agree after truncation: 1080
    // * 968 / 1920 = 544, and the result is 968 x 544.
    h = sh * w / sw;
    // A negative work space size gives 0, not a negative chart size.
    return {int(std::max<std::int64_t>(w, 0)), int(std::max<std::int64_t>(h, 0))};
}

TZrKovraChartWorkSpace::TZrKovraChartWorkSpace(TZrKovraState* AState, const TZrKovraProfile* AUserProfile,
                                               const TZrKovraProfile* ADefaultProfile, QWidget* AParent)
    : QWidget(AParent) {
    setObjectName("kovraChartWorkSpace");
    // Needed for the Window colour set below to be painted when the work space is a child widget.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));  // the application-workspace colour
    setPalette(p);
    // Asked anew at each sizing, so a caller may put in another source. With no primary screen it
    // answers 1280 x 1024.
    ScreenSize = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? gfx::Size{s->size().width(), s->size().height()} : gfx::Size{1280, 1024};
    };
    // The user's FullChart.ini gives the full-chart size.
    if (AUserProfile)
        FullChartIni = &AUserProfile->FullChartINI();
    // The picture keeps its own size in the top left corner. Its label is made before the chart,
    // so the chart lies above it. A file that cannot be loaded gives a null picture and no label.
    if (AUserProfile && AUserProfile->IsUseBKFile()) {
        QPixmap picture(QString::fromStdString(AUserProfile->UserBKFileName()));
        if (!picture.isNull()) {
            auto* background = new QLabel(this);
            background->setPixmap(picture);
            background->setGeometry(0, 0, picture.width(), picture.height());
        }
    }
    FChart = new TZrKovraChartControlWidget(AState, AUserProfile, ADefaultProfile, this);
    // A chart larger than the space (the full chart's fixed size) scrolls.
    FHorz = new QScrollBar(Qt::Horizontal, this);
    FVert = new QScrollBar(Qt::Vertical, this);
    FHorz->setObjectName("kovraChartHorzScroll");
    FVert->setObjectName("kovraChartVertScroll");
    FHorz->hide();
    FVert->hide();
    // Moving a bar places the chart again from the bar's value. setRange in layoutScrollBars can
    // also change a value and so call CenterChartControl from within itself; the nested call finds
    // that range already set, so it ends there.
    connect(FHorz, &QScrollBar::valueChanged, this, [this] { CenterChartControl(); });
    connect(FVert, &QScrollBar::valueChanged, this, [this] { CenterChartControl(); });
    // The chart's dialogs (type, titles, fonts, dates, options, axes).
    FChart->Dialogs = &KovraChartDialogs();
}

void TZrKovraChartWorkSpace::SetControlSizeBaseResolution() {
    if (IsFullChart) {
        // The full chart has a fixed size that does not depend on the work space, so it may
        // overflow and need the scroll bars.
        const int h = FullChartIni ? int(FullChartIni->readInt("Layout", "Height", 400)) : 400;
        const int w = FullChartIni ? int(FullChartIni->readInt("Layout", "Width", 800)) : 800;
        FChart->resize(std::max(1, w), std::max(1, h));
    } else {
        const gfx::Size s = KovraChartSizeForScreen(width(), height(), ScreenSize());
        FChart->resize(std::max(1, s.cx), std::max(1, s.cy));
    }
    // Comes after the resize, since the series bar gets the width the chart leaves free.
    LayoutSeriesBar();
}

void TZrKovraChartWorkSpace::layoutScrollBars(bool& AHorz, bool& AVert) {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A bar takes room from the other direction, which may then overflow too.
    AHorz = FChart->width() > width();
    // With bars 16 thick, a space of 810 x 400 and a chart of 800 x 405, the width fits at first
    // and the height does not. The vertical bar leaves 794, so the horizontal one is needed too.
    // The last test can turn AHorz on only when AVert is already true, so the height needs no
    // second look.
    AVert = FChart->height() > height() - (AHorz ? bar : 0);
    AHorz = FChart->width() > width() - (AVert ? bar : 0);
    // The room left beside the bars that are shown, 794 x 384 in that example.
    const int w = width() - (AVert ? bar : 0), h = height() - (AHorz ? bar : 0);
    FHorz->setVisible(AHorz);
    FVert->setVisible(AVert);
    if (AHorz) {
        FHorz->setGeometry(0, h, w, bar);
        // At the largest value the chart's far edge meets the edge of the visible room: 800 - 794
        // = 6 pixels to scroll.
        FHorz->setRange(0, FChart->width() - w);
        FHorz->setPageStep(w);
        FHorz->setSingleStep(20);
        FHorz->raise();
    }
    if (AVert) {
        FVert->setGeometry(w, 0, bar, h);
        FVert->setRange(0, FChart->height() - h);
        FVert->setPageStep(h);
        FVert->setSingleStep(20);
        FVert->raise();
    }
}

void TZrKovraChartWorkSpace::CenterChartControl() {
    bool horz = false, vert = false;
    // Must come before the bars are read below, because setting a range can pull a value back into
    // it.
    layoutScrollBars(horz, vert);
    // Beside the series bar the chart stands 7 pixels from the left, the same place
    // LayoutSeriesBar gives it; otherwise it is centred.
    int left = !FShowSeriesBar || IsFullChart ? (width() - FChart->width()) / 2 : 7;
    int top = (height() - FChart->height()) / 2;
    // An overflowing chart starts at the space's edge, less what is scrolled.
    if (horz)
        left = -FHorz->value();
    if (vert)
        top = -FVert->value();
    FChart->move(left, top);
}

void TZrKovraChartWorkSpace::LayoutSeriesBar() {
    if (!FShowSeriesBar || !FSeriesBar)
        return;
    FSeriesBar->setVisible(true);
    // The 14 is a gap of 7 on each side of the chart. In a space 1000 wide, a chart of 700 leaves
    // a bar of 286 that begins at 714, 7 after the chart's end at 707. A full chart leaves the bar
    // no width at all.
    const int w = IsFullChart ? 0 : std::max(0, width() - FChart->width() - 14);
    FSeriesBar->setGeometry(width() - w, 0, w, height());
    if (!IsFullChart)
        FChart->move(7, FChart->y());
}

void TZrKovraChartWorkSpace::SetIsShowSeriesBar(bool AValue) {
    // The code below also moves the chart, so a repeated value must not run it again.
    if (AValue == FShowSeriesBar)
        return;
    FShowSeriesBar = AValue;
    // The bar is made the first time it is asked for and then kept; while hidden it still follows
    // the chart's series.
    if (!FSeriesBar) {
        FSeriesBar = new TZrKovraChartSeriesBar(this);
        FSeriesBar->SetChartControl(FChart);
    }
    if (AValue) {
        FSeriesBar->setVisible(true);
        LayoutSeriesBar();
    } else {
        FSeriesBar->setVisible(false);
        FChart->move(FChart->x() + 7, FChart->y());
    }
}

void TZrKovraChartWorkSpace::resizeEvent(QResizeEvent* AEvent) {
    QWidget::resizeEvent(AEvent);
    // The size has to be settled first, because the centring and the scroll ranges are worked out
    // from it.
    SetControlSizeBaseResolution();
    CenterChartControl();
}

void TZrKovraChartWorkSpace::mousePressEvent(QMouseEvent* AEvent) {
    QWidget::mousePressEvent(AEvent);
    // A press on the chart comes here as well, since the chart's handler lets it through to its
    // parent.
    setFocus();
}

void TZrKovraChartWorkSpace::wheelEvent(QWheelEvent* AEvent) {
    // When both bars show, the wheel moves the vertical one; the horizontal one gets it only when
    // it is alone.
    QScrollBar* bar = FVert->isVisible() ? FVert : FHorz->isVisible() ? FHorz : nullptr;
    if (!bar) {
        QWidget::wheelEvent(AEvent);
        return;
    }
    // The bar turns the wheel into a new value, and its valueChanged signal then moves the chart.
    QCoreApplication::sendEvent(bar, AEvent);
}

}  // namespace kovra
