/*
 * Builds the chart's property dialog, a tree beside a stack of pages, and carries the accepted
 * values into the chart. Edits follow two paths. Fonts, the axis grid and the series pages write
 * into the chart at once and survive a cancel, while the other controls are only read by ChartEdit
 * after OK. The constructor fills the pages and records their widgets in TChartDlgControls, which
 * is how ChartEdit reaches them. TreeClick links the tree to the stack and picks the series that
 * the series pages work on.
 */
#include "Components/tzmchart/ui/ZrChartDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/ui/ChartPickers.h"
#include "Components/tzmchart/ui/TZMChart.h"
#include "Components/tzmchart/ui/ZrBottomAxisDlg.h"
#include "Components/tzmchart/ui/ZrSeriesPages.h"
#include "core/ui/HeapDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace tzmchart {

namespace {

// The position in this list is the page number everywhere: the child index in the tree, the index
// in the stack and the argument of form(). kPageNames follows the same order, so a new page needs
// an entry at the same place in both.
constexpr Words kPages[] = {{"边界空白", "Margin"},      {"轴", "Axis"},        {"附属属性", "Affiliate Properties"},
                            {"图例", "Legend"},          {"水印", "Watermark"}, {"一般", "General"},
                            {"日期格式", "Date Format"}, {"工具栏", "ToolBar"}};
constexpr const char* kPageNames[] = {"tabmargin", "Tabaxis",         "Tabtitle", "tablegend",
                                      "Tabwater",  "tabchartgeneral", "Tabdate",  "tabtoolBar"};

}  // namespace

// Pointers to the widgets whose values ChartEdit reads after OK. The struct owns none of them; Qt
// deletes them with the dialog, so the pointers must not be used once the dialog is gone.
struct TChartDlgControls {
    QSpinBox *mLeft, *mRight, *mTop, *mBottom, *sLeft, *sRight, *sBottom;
    QCheckBox *xVertical, *legendVisible, *showWater, *noColor, *showGrid, *overlap, *seriesList, *oneSe, *hideNull;
    QLineEdit *title, *subTitle, *source, *foot, *author, *water;
    QButtonGroup *titleAlign, *legendPos, *language;
    QComboBox* sourcePos;
    QListWidget *dates, *tools;
    QCheckBox* useTemplate;
};

// Everything is filled from the current state of the chart, which must outlive the dialog because
// the handlers keep references into it. The pages come first, then the tree that selects them, and
// the first TreeClick last, as it needs both.
TChartDlg::TChartDlg(TZMChart& chart, QWidget* parent) : QDialog(parent), FChart(chart) {
    const TLanguage l = chart.Language();
    setObjectName(QStringLiteral("ChartDlg"));
    setWindowTitle(pick({"图表属性设置", "Set Chart Property"}, l));
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body);
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("tree"));
    FTree->setHeaderHidden(true);
    body->addWidget(FTree);
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("pagemain"));
    body->addWidget(FPages, 1);
    FControls = std::make_unique<TChartDlgControls>();
    TChartDlgControls* c = FControls.get();
    TZrAllSeries& all = chart.AllSe();
    TAllAxis& axes = chart.AllAx();
    // The stack numbers pages in the order they are added, so the calls must run from form(0) to
    // form(7) without a gap; otherwise the tree would open the wrong page.
    auto form = [&](int page) {
        auto* w = new QWidget(FPages);
        w->setObjectName(QString::fromUtf8(kPageNames[page]));
        FPages->addWidget(w);
        return new QFormLayout(w);
    };
    // The spin box clamps to 0..hi. A left margin of 60 opens as 50, and OK then writes 50 back.
    auto spin = [&](QFormLayout* f, const char* name, int hi, int v, const QString& label) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromUtf8(name));
        s->setRange(0, hi);
        s->setValue(v);
        f->addRow(label, s);
        return s;
    };
    auto check = [&](QFormLayout* f, const char* name, const Words& caption, bool v) {
        auto* b = new QCheckBox(pick(caption, l), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setChecked(v);
        f->addRow(b);
        return b;
    };
    auto edit = [&](QFormLayout* f, const char* name, const Words& label, const std::string& v) {
        auto* e = new QLineEdit(QString::fromStdString(v), this);
        e->setObjectName(QString::fromUtf8(name));
        f->addRow(pick(label, l), e);
        return e;
    };
    // Each button's id is its position, so checkedId() can be cast straight to the matching enum.
    // The items must therefore be listed in enum order. A current value outside the list leaves no
    // button checked, and checkedId() is then -1.
    auto radios = [&](QFormLayout* f, const char* name, const Words& caption, std::initializer_list<Words> items,
                      int current) {
        auto* box = new QGroupBox(pick(caption, l), this);
        box->setObjectName(QString::fromUtf8(name));
        auto* row = new QHBoxLayout(box);
        auto* g = new QButtonGroup(box);
        int i = 0;
        for (const Words& w : items) {
            auto* rb = new QRadioButton(pick(w, l), box);
            g->addButton(rb, i);
            rb->setChecked(i++ == current);
            row->addWidget(rb);
        }
        f->addRow(box);
        return g;
    };

    // The chart's own fonts: a choice acts at once, also when cancelled.
    auto fontButton = [&](QFormLayout* f, const char* name, const Words& caption, std::function<void()> onClick) {
        auto* b = new QPushButton(pick(caption, l), this);
        b->setObjectName(QString::fromUtf8(name));
        connect(b, &QPushButton::clicked, this, std::move(onClick));
        f->addRow(b);
    };
    // Returns a click handler for one caption. It edits a copy of the font and hands it back
    // through SetFont, so the caption learns of the change instead of having its font altered
    // underneath it.
    auto captionFont = [this](TTitleType t) {
        return [this, t] {
            TFont f = FChart.Caption(t).Font();
            pickFont(f);
            FChart.Caption(t).SetFont(f);
        };
    };

    QFormLayout* margin = form(0);
    c->mLeft = spin(margin, "edtmarginleft", 50, chart.MarginLeft, pick({"左", "Left"}, l));
    c->mRight = spin(margin, "edtmarginright", 50, chart.MarginRight, pick({"右", "Right"}, l));
    c->mTop = spin(margin, "edtmargintop", 50, chart.MarginTop, pick({"上", "Top"}, l));
    c->mBottom = spin(margin, "edtmarginbottom", 50, chart.MarginBottom, pick({"下", "Bottom"}, l));

    QFormLayout* axis = form(1);
    c->sLeft = spin(axis, "edtLeftAxisScaleLength", 20, axes.LeftAxisScaleLength,
                    pick({"左轴刻度长度:", "Left Axis Scale Length:"}, l));
    c->sRight = spin(axis, "edtRightAxisScaleLength", 20, axes.RightAxisScaleLength,
                     pick({"右轴刻度长度:", "Right Axis Scale Length:"}, l));
    c->sBottom = spin(axis, "edtBottomAxisScaleLength", 20, chart.AxBottom().ScaleLength,
                      pick({"横轴刻度长度:", "Bottom Axis Scale Length:"}, l));
    // The axis fonts are edited in place. axes is itself a reference, so what the handler captures
    // is the chart's own object and remains valid after the constructor returns.
    fontButton(axis, "Button3", {"左轴字体...", "Font of Left Axis"}, [this, &axes] { pickFont(axes.LeftAxisFont); });
    fontButton(axis, "Button4", {"右轴字体...", "Font of Right Axis"}, [this, &axes] { pickFont(axes.RightAxisFont); });
    fontButton(axis, "Button5", {"横轴字体...", "Font of Bottom Axis"},
               [this] { pickFont(FChart.AxBottom().BottomAxisFont); });
    // The axis grid: row i edits axis (i mod 2) x 3 + i div 2, at once.
    auto* grid = new QGroupBox(pick({"属性", "Property"}, l), this);
    grid->setObjectName(QStringLiteral("grplog"));
    auto* gl = new QGridLayout(grid);
    static constexpr Words heads[] = {
        {"自动边界", "Automatic Margin"}, {"最小", "Min"}, {"最大", "Max"}, {"对数", "logarithm"}, {"单位", "Unit"}};
    for (int k = 0; k < 5; ++k)
        gl->addWidget(new QLabel(pick(heads[k], l), grid), 0, k + 1);
    static constexpr Words rowNames[] = {{"左上轴", "Top Left Axis"},    {"右上轴", "Top Right Axis"},
                                         {"左中轴", "Center Left Axis"}, {"右中轴", "Center Right Axis"},
                                         {"左下轴", "Bottom Left Axis"}, {"右下轴", "Bottom Right Axis"}};
    struct GridRow {
        QCheckBox* autoBox;
        QLineEdit *min, *max;
        QCheckBox* log;
        QLineEdit* unit;
    };
    // Shared because the signal handlers need the row pointers long after the constructor has
    // ended; each copy of applyGrid holds a share.
    auto rows = std::make_shared<std::array<GridRow, 6>>();
    for (int i = 0; i < 6; ++i) {
        // The first index is the side, 0 left and 1 right, and the second the height, from 0 at
        // the top to 2 at the bottom. Row 3 gives AxisData[1][1], the right centre axis, in step
        // with rowNames.
        const TAxisLeft& a = axes.AxisData[std::size_t(i % 2)][std::size_t(i / 2)];
        GridRow& r = (*rows)[std::size_t(i)];
        r.autoBox = new QCheckBox(grid);
        r.autoBox->setObjectName(QStringLiteral("chkauto%1").arg(i));
        r.autoBox->setChecked(a.AutoBound);
        r.min = new QLineEdit(QString::fromStdString(FloatToStr(a.Miny)), grid);
        r.min->setObjectName(QStringLiteral("edtmin%1").arg(i));
        r.max = new QLineEdit(QString::fromStdString(FloatToStr(a.Maxy)), grid);
        r.max->setObjectName(QStringLiteral("edtmax%1").arg(i));
        r.log = new QCheckBox(grid);
        r.log->setObjectName(QStringLiteral("chklog%1").arg(i));
        r.log->setChecked(a.Log);
        r.unit = new QLineEdit(QString::fromStdString(a.UnitStr), grid);
        r.unit->setObjectName(QStringLiteral("edtunit%1").arg(i));
        gl->addWidget(new QLabel(pick(rowNames[i], l), grid), i + 1, 0);
        gl->addWidget(r.autoBox, i + 1, 1);
        gl->addWidget(r.min, i + 1, 2);
        gl->addWidget(r.max, i + 1, 3);
        gl->addWidget(r.log, i + 1, 4);
        gl->addWidget(r.unit, i + 1, 5);
    }
    // Sends all six rows through ApplyAxisGrid whichever field changed, then opens or closes the
    // minimum and maximum edits by the EditsEnabled flag of each row. Say is read from the dialog
    // at each call, since ChartEdit assigns it only after construction.
    auto applyGrid = [this, rows, &axes] {
        std::array<TAxisGridRow, 6> in;
        for (int i = 0; i < 6; ++i) {
            const GridRow& r = (*rows)[std::size_t(i)];
            in[std::size_t(i)] = {r.autoBox->isChecked(), r.min->text().toStdString(), r.max->text().toStdString(),
                                  r.log->isChecked(), r.unit->text().toStdString()};
        }
        ApplyAxisGrid(in, axes.AxisData, FChart.Language(), Say);
        for (int i = 0; i < 6; ++i) {
            (*rows)[std::size_t(i)].min->setEnabled(in[std::size_t(i)].EditsEnabled);
            (*rows)[std::size_t(i)].max->setEnabled(in[std::size_t(i)].EditsEnabled);
        }
    };
    // editingFinished waits for Enter or loss of focus, so a half-typed number is not applied.
    // clicked answers to the user alone, not to setChecked.
    for (GridRow& r : *rows) {
        for (QLineEdit* e : {r.min, r.max, r.unit})
            connect(e, &QLineEdit::editingFinished, this, applyGrid);
        for (QCheckBox* b : {r.autoBox, r.log})
            connect(b, &QCheckBox::clicked, this, applyGrid);
    }
    axis->addRow(grid);
    c->xVertical = check(axis, "chkXLabelVertical", {"纵向显示文字", "Longitudinal Display of Letter"},
                         chart.AxBottom().XLabelVertical());

    QFormLayout* titles = form(2);
    c->title = edit(titles, "edttitle", {"标题:", "Title:"}, chart.Title());
    fontButton(titles, "btntitlefont", {"字体...", "Font..."}, captionFont(TTitleType::ttMainTitle));
    c->subTitle = edit(titles, "edtsubtitle", {"子标题:", "Subtitle:"}, chart.SubTitle());
    fontButton(titles, "Button7", {"字体...", "Font..."}, captionFont(TTitleType::ttSubTitle));
    c->titleAlign = radios(titles, "rdoTitleAlign", {"标题对齐:", "Title Alignment"},
                           {{"左", "Left"}, {"中", "Center"}, {"右", "Right"}}, int(chart.TitleAlign()));
    c->source = edit(titles, "edtdatasource", {"数据来源:", "Data Source:"}, chart.DataSource());
    fontButton(titles, "Button8", {"字体...", "Font..."}, captionFont(TTitleType::ttSource));
    c->sourcePos = new QComboBox(this);
    c->sourcePos->setObjectName(QStringLiteral("edtdatasourceposition"));
    for (const Words& w : {Words{"左上", "Top Left"}, Words{"右上", "Top Right"}, Words{"左下", "Bottom Left"},
                           Words{"右下", "Bottom Right"}})
        c->sourcePos->addItem(pick(w, l));
    // The index is the ordinal of the data source position and is cast back in ChartEdit, so the
    // four corners must stay in enum order.
    c->sourcePos->setCurrentIndex(int(chart.DatasourcePosition()));
    titles->addRow(c->sourcePos);
    c->foot = edit(titles, "edtfoot", {"脚注:", "Footnote:"}, chart.Foot());
    fontButton(titles, "Button9", {"字体...", "Font..."}, captionFont(TTitleType::ttFoot));
    c->author = edit(titles, "edtauthor", {"作者:", "Author:"}, chart.Author());
    fontButton(titles, "Button10", {"字体...", "Font..."}, captionFont(TTitleType::ttAuthor));

    QFormLayout* legend = form(3);
    // Works on a copy, like the caption fonts, and stores it through SetLegendFont.
    fontButton(legend, "Button6", {"图例字体...", "Legend Font"}, [this, &all] {
        TFont f = all.LegendFont;
        pickFont(f);
        FChart.SetLegendFont(f);
    });
    c->legendVisible = check(legend, "chkLegendVisible", {"显示图例", "Display Legend"}, all.LegendVisible);
    c->legendPos = radios(legend, "rdoLegendPosition", {"位置", "Position"},
                          {{"顶部", "Top"}, {"底部", "Bottom"}, {"右侧", "Right Side"}}, int(all.LegendPosition));

    QFormLayout* water = form(4);
    // Just the name is edited here; the picture is set through SetWaterFile once the dialog is
    // accepted.
    c->water = edit(water, "edtwater", {"水印图片:", "Watermark Picture:"}, chart.WaterFile);
    c->showWater = check(water, "chkshowwater", {"显示水印", "Display Watermark"}, chart.ShowWater);

    QFormLayout* general = form(5);
    // The colour waits in the dialog until OK, so a cancel leaves the chart's background as it
    // was.
    FBackColor = chart.BackColor;
    auto* back = new QPushButton(QStringLiteral("..."), this);
    back->setObjectName(QStringLiteral("btn1"));
    // Inside the class the name PickColor means the replaceable member, so the standard picker has
    // to be called with its namespace.
    connect(back, &QPushButton::clicked, this,
            [this] { FBackColor = PickColor ? PickColor(FBackColor) : tzmchart::PickColor(FBackColor, this); });
    general->addRow(pick({"背景颜色:", "Background Color:"}, l), back);
    c->noColor = check(general, "chknocolor", {"单色", "Single Color"}, chart.Chart().OneColor);
    c->showGrid = check(general, "chkshowgrid", {"显示网格", "Display Grid"}, all.ShowGrid);
    c->overlap = check(general, "chkBarOverlap", {"柱重叠", "Column Overlap"}, chart.BarOverlap);
    c->seriesList =
        check(general, "chkShowSeriesList", {"显示曲线列表框", "Display Series List Box"}, all.ShowSeriesListBox);
    c->oneSe = check(general, "chkShowOneSe", {"只显示一个曲线", "Display Only One Series"}, all.ShowOneSeries);
    c->language =
        radios(general, "rglanguage", {"语言", "Language"}, {{"中文", "Chinese"}, {"英文", "English"}}, int(l));
    c->hideNull = check(general, "chkhidenull", {"隐藏空值", "Hide Null"}, all.HideNullData);
    // The date group gets the dialog's copy of the list, and the chart's own list is replaced only
    // after OK.
    FNullDates = all.NullDateList;
    // Three steps decide who picks a date: the dialog's own hook, then the chart's, and with
    // neither set the answer is "no date".
    general->addRow(nullDateGroup(this, l, FNullDates, [this](double start) -> std::optional<double> {
        if (PickDate)
            return PickDate(start);
        return FChart.PickDate ? FChart.PickDate(start) : std::nullopt;
    }));

    QFormLayout* date = form(6);
    c->dates = new QListWidget(this);
    c->dates->setObjectName(QStringLiteral("Listdate"));
    const auto& formats = DateFormats(l);
    for (const std::string& f : formats)
        c->dates->addItem(QString::fromStdString(FormatChartDate(f, l, 39887)));  // a fixed sample day
    // Formats are compared in the spelling of the current language. If none matches, no row is
    // selected here, and ChartEdit changes the stored format only when there is a current row.
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i] == chart.Chart().DateFormat)
            c->dates->setCurrentRow(int(i));
    date->addRow(pick({"格式", "Format"}, l), c->dates);

    QFormLayout* tools = form(7);
    c->tools = new QListWidget(this);
    c->tools->setObjectName(QStringLiteral("listtoolBar"));
    for (int i = 0; i < TZMChartCore::kToolButtons; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(ToolButtonHint(i, 0, l)), c->tools);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Buttons beyond the end of the stored list count as switched on. With the list "1", "0"
        // the second button is off and the third and later ones are on.
        const bool on = std::size_t(i) >= chart.BtnEnabled.size() || chart.BtnEnabled[std::size_t(i)] == "1";
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    tools->addRow(c->tools);

    // The series pages write into the series shown, at once.
    auto* seriesPages = new QTabWidget(FPages);
    seriesPages->setObjectName(QStringLiteral("Pageseries"));
    FSeriesPage = seriesPages;
    // Added after the eight forms, so it has no entry in kPages; TreeClick finds it by its pointer
    // instead of a number.
    FPages->addWidget(seriesPages);
    // Looks the series up anew at each call, as the selection changes while the dialog is open. It
    // gives null when no valid series is selected, so the handlers that use it must check.
    auto current = [this]() -> TZrSeries* {
        return FSeIndex >= 0 && FSeIndex < FChart.AllSe().Count() ? &FChart.AllSe()[FSeIndex] : nullptr;
    };
    FSeries = std::make_unique<TSeriesPages>(seriesPages, l, kChartDlgSeriesNames, TSeriesPages::Options{true, false},
                                             current);
    // The series pages use the dialog's pickers, so a hook set on the dialog also covers them.
    FSeries->PickColor = [this](std::uint32_t c) { return PickColor ? PickColor(c) : tzmchart::PickColor(c, this); };
    FSeries->PickFont = [this](TFont& f) { pickFont(f); };
    static constexpr Words styles[] = {{"点", "Dot"},    {"线", "Line"}, {"柱", "Column"}, {"多柱", "Multiple Columns"},
                                       {"面积", "Area"}, {"饼", "pie"},  {"拟和", "Fit"},  {"横柱", "spreader"}};
    for (const Words& w : styles)
        FSeries->Style->addItem(pick(w, l));
    // The box sits among the series pages but belongs to the whole chart. It is therefore filled
    // here, and ChartEdit reads it from the controls like the other chart settings.
    FSeries->UseTemplate->setChecked(chart.Chart().UseTemplate);
    c->useTemplate = FSeries->UseTemplate;
    FLoadSeries = [this] { FSeries->Load(); };
    QLineEdit* name = FSeries->Name;
    // textEdited reports typing only, so putting the old name back below does not call this
    // handler again. The check runs on each keystroke.
    connect(name, &QLineEdit::textEdited, this, [=, this](const QString& t) {
        TZrSeries* se = current();
        QTreeWidgetItem* node = FTree->currentItem();
        if (!se || !node || !FSeriesRoot)
            return;
        std::vector<std::string> names;
        for (int i = 0; i < FSeriesRoot->childCount(); ++i)
            names.push_back(FSeriesRoot->child(i)->text(0).toStdString());
        // The names come from the tree, together with the position of the one being edited.
        // Suppose the series are A and B and the user edits B: the check receives both names and
        // index 1.
        const TNameCheck r = CheckSeriesName(names, FSeriesRoot->indexOfChild(node), t.toStdString());
        if (r != TNameCheck::Ok) {
            if (Say)
                Say(SeriesNameMessage(r, FChart.Language()));
            // The tree still holds the last accepted name, so it serves as the value to return to.
            name->setText(node->text(0));
            return;
        }
        // The series and its tree node must change together, because TreeClick finds a series by
        // the text of its node.
        se->Name = t.toStdString();
        node->setText(0, t);
    });
    // textChanged also fires when the program fills the field. TreeClick sets FSeIndex before it
    // loads the pages, so such a change reaches the series being loaded and not the one shown
    // before.
    connect(FSeries->Title, &QLineEdit::textChanged, this, [=](const QString& t) {
        if (TZrSeries* se = current())
            se->Text = t.toStdString();
    });

    // The tree: the chart branch, and the series branch only with series.
    auto* chartRoot = new QTreeWidgetItem(FTree, QStringList{pick({"图表", "Chart"}, l)});
    for (const Words& p : kPages)
        new QTreeWidgetItem(chartRoot, QStringList{pick(p, l)});
    // Without series there is no second branch; TreeClick and the name handler allow for a missing
    // FSeriesRoot.
    if (all.Count() > 0) {
        FSeriesRoot = new QTreeWidgetItem(FTree, QStringList{pick({"曲线", "Series"}, l)});
        for (int i = 0; i < all.Count(); ++i)
            new QTreeWidgetItem(FSeriesRoot, QStringList{QString::fromStdString(all[i].Name)});
    }
    FTree->expandAll();
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeClick(n); });
    QTreeWidgetItem* first = FSeriesRoot && FSeriesRoot->childCount() > 0 ? FSeriesRoot->child(0) : chartRoot;
    // Selecting an item in code does not emit itemClicked, so TreeClick is called by hand to show
    // the first page and load the first series.
    FTree->setCurrentItem(first);
    TreeClick(first);
    // Gives the minimum and maximum edits their opening state, which otherwise would be set only
    // after the first change in the grid.
    applyGrid();

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(pick({"确定(&O)", "&OK"}, l), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto* cancel = new QPushButton(pick({"取消(&C)", "&Cancel"}, l), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
}

// Defined here because deleting the controls through their unique_ptr needs the full struct, which
// only this source file defines.
TChartDlg::~TChartDlg() = default;

// Changes f in place, through the hook if one is set and otherwise through the standard font
// dialog.
void TChartDlg::pickFont(TFont& f) {
    if (PickFont)
        PickFont(f);
    else
        tzmchart::PickFont(f, this);
}

// A node below the series branch selects that series and reloads the series pages; a node below
// the chart branch shows the page of its child index, so "Legend" at 3 opens page 3. A null node
// is ignored.
void TChartDlg::TreeClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    if (node->parent() && node->parent() == FSeriesRoot) {
        // The lookup goes by name, so it relies on series names being unique. FSeIndex must be set
        // before FLoadSeries, which reads the series through it.
        FSeIndex = FChart.AllSe().GetSeriesIndex(node->text(0).toStdString());
        FPages->setCurrentWidget(FSeriesPage);
        FLoadSeries();
        return;
    }
    const int page = node->parent() ? node->parent()->indexOfChild(node) : 0;
    // The series branch itself shows the series pages and leaves the selected series unchanged.
    // The chart branch has no parent and falls back to page 0.
    FPages->setCurrentIndex(node == FSeriesRoot ? FPages->indexOf(FSeriesPage) : page);
}

// Returns true after OK, once the values are in the chart and it has been repainted. A non-empty
// run replaces the modal loop and must return a QDialog result code.
bool ChartEdit(TZMChart& chart, QWidget* parent, const std::function<int(TChartDlg&)>& run) {
    // Events are handled while the dialog is open, and the chart widget could be destroyed by one
    // of them. This pointer turns null in that case, and the cancel path checks it before
    // repainting.
    const QPointer<TZMChart> alive(&chart);
    core::ui::HeapDialog<TChartDlg> dlg(chart, parent);
    dlg->Say = [&chart](const std::string& m) { chart.GB().ShowMessage(m); };
    TChartDlgControls* c = &dlg->Controls();
    // The controls die with the dialog, so c may be used below only if the dialog still exists; a
    // vanished dialog counts as a cancel.
    if ((run ? run(*dlg) : dlg.Run()) != QDialog::Accepted || !dlg) {
        // Fonts and the axis grid were also applied while the dialog was open, so a cancel still
        // needs a redraw to show them.
        if (alive)
            chart.Repaint();  // series edits stay
        return false;
    }
    TZrAllSeries& all = chart.AllSe();
    chart.MarginLeft = c->mLeft->value();
    chart.MarginRight = c->mRight->value();
    chart.MarginTop = c->mTop->value();
    chart.MarginBottom = c->mBottom->value();
    chart.AllAx().LeftAxisScaleLength = c->sLeft->value();
    chart.AllAx().RightAxisScaleLength = c->sRight->value();
    chart.AxBottom().ScaleLength = c->sBottom->value();
    all.LegendVisible = c->legendVisible->isChecked();
    // checkedId() is -1 when no button is checked; the lower limit turns that into the first
    // choice. The other radio groups and the position list are read the same way.
    all.LegendPosition = TlegendPosition(std::max(0, c->legendPos->checkedId()));
    chart.SetTitle(c->title->text().toStdString());
    chart.SetSubTitle(c->subTitle->text().toStdString());
    chart.SetTitleAlign(TAlignZM(std::max(0, c->titleAlign->checkedId())));
    chart.SetDataSource(c->source->text().toStdString());
    chart.SetDatasourcePosition(TDataSourcePosition(std::max(0, c->sourcePos->currentIndex())));
    chart.SetFoot(c->foot->text().toStdString());
    chart.SetAuthor(c->author->text().toStdString());
    chart.Chart().OneColor = c->noColor->isChecked();
    all.ShowGrid = c->showGrid->isChecked();
    chart.BarOverlap = c->overlap->isChecked();
    all.ShowSeriesListBox = c->seriesList->isChecked();
    all.ShowOneSeries = c->oneSe->isChecked();
    chart.ShowWater = c->showWater->isChecked();
    // Must come before SetLanguage: the rows were filled in the language the dialog opened with.
    // Row 3 is "yyyy-mm" in Chinese but "yyyy/MM" in English, so a language switched first would
    // store the wrong spelling.
    if (c->dates->currentRow() >= 0)
        chart.Chart().DateFormat = DateFormats(chart.Language())[std::size_t(c->dates->currentRow())];
    chart.AxBottom().SetXLabelVertical(c->xVertical->isChecked());
    chart.SetLanguage(TLanguage(std::max(0, c->language->checkedId())));
    all.HideNullData = c->hideNull->isChecked();
    // One "1" or "0" per button in button order, the same form the constructor reads. The list is
    // now complete, so no button depends on the default for missing entries.
    std::vector<std::string> enabled;
    for (int i = 0; i < c->tools->count(); ++i)
        enabled.push_back(c->tools->item(i)->checkState() == Qt::Checked ? "1" : "0");
    chart.SetBtnEnabledList(enabled);
    // A file that does not exist brings up its message, and the settings after this line are still
    // applied.
    chart.SetWaterFile(c->water->text().toStdString());
    all.NullDateList = dlg->NullDates();
    chart.BackColor = dlg->BackColor();
    chart.Chart().UseTemplate = c->useTemplate->isChecked();
    for (int i = 0; i < all.Count(); ++i)
        all.SetPointStyleBMP(i, PointSymbols());
    // Comes after SetLanguage, so the captions follow the new language, and before the repaint, so
    // that a single redraw shows every change.
    chart.ApplyLanguageCaptions();
    chart.Repaint();
    return true;
}

}  // namespace tzmchart
