/*
 * Builds the tabbed settings form from the chart's current state, runs it, and on acceptance
 * writes the values back and repaints. Most controls hold their value until OK, and the background
 * colour and null dates wait in local copies. The axis fonts are the exception, as their buttons
 * edit the chart's fonts directly. Handlers capture locals of the opening function by reference,
 * which works because the dialog runs inside that call. In the final write-back the language is
 * set before the captions are applied, and the repaint comes last.
 */
#include "Components/tzmchart/ui/ZrSelectChartDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/ui/ChartPickers.h"
#include "Components/tzmchart/ui/TZMChart.h"
#include "core/format/ZrFormat.h"
#include "core/ui/HeapDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace tzmchart {

namespace {

// Loads a picture into the preview at its reduced size; false when it is
// not a picture (the preview stays).
bool preview(QLabel* img, const std::string& path) {
    // An image that cannot be loaded is null, and the function then returns before touching the
    // label. Otherwise the picture is scaled to exactly the size from WaterPreviewSize, which
    // therefore decides the proportions, and the label is fixed to that same size.
    const QImage pic(QString::fromStdString(path));
    if (pic.isNull())
        return false;
    const gfx::Size s = WaterPreviewSize(pic.width(), pic.height());
    img->setPixmap(QPixmap::fromImage(pic.scaled(s.cx, s.cy)));
    img->setFixedSize(s.cx, s.cy);
    return true;
}

}  // namespace

// Each callback in sv is optional; an empty one falls back to the built-in picker or to the
// dialog's own Run, except PickDate, which is handed on as it is. Returns false without the
// write-back when the dialog is not accepted.
bool EditChartSettings(TZMChart& chart, QWidget* parent, const TChartDlgServices& sv) {
    const TLanguage l = chart.Language();
    TAllAxis& axes = chart.AllAx();
    TZrAllSeries& all = chart.AllSe();
    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("SelectChartDlg"));
    d->setWindowTitle(pick({"图表设置", "Set Chart"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* pages = new QTabWidget(d.get());
    pages->setObjectName(QStringLiteral("Pagechart"));
    root->addWidget(pages);
    // Adds a tab and returns its form layout, which is already installed on the page. Rows added
    // later therefore become children of that page at once.
    auto page = [&](const char* name, const Words& caption) {
        auto* w = new QWidget(pages);
        w->setObjectName(QString::fromUtf8(name));
        pages->addTab(w, pick(caption, l));
        return new QFormLayout(w);
    };
    // The spin box clamps to 0 through hi, so a stored margin of 60 with a limit of 50 is shown as
    // 50 and saved as 50 on OK.
    auto spin = [&](QFormLayout* f, const char* name, const Words& label, int hi, int value) {
        auto* s = new QSpinBox(d.get());
        s->setObjectName(QString::fromUtf8(name));
        s->setRange(0, hi);
        s->setValue(value);
        f->addRow(pick(label, l), s);
        return s;
    };
    auto check = [&](QFormLayout* f, const char* name, const Words& caption, bool value) {
        auto* c = new QCheckBox(pick(caption, l), d.get());
        c->setObjectName(QString::fromUtf8(name));
        c->setChecked(value);
        f->addRow(c);
        return c;
    };
    // Each font button keeps its own copy of this function. The fallback holds the plain dialog
    // pointer so that the picker opens with the dialog as its parent.
    const std::function<void(TFont&)> pickFont =
        sv.PickFont ? sv.PickFont : [dialog = d.get()](TFont& f) { PickFont(f, dialog); };

    QFormLayout* margin = page("tabmargin", {"边界空白", "Margin"});
    auto* mLeft = spin(margin, "edtmarginleft", {"左:", "Left:"}, 50, chart.MarginLeft);
    auto* mRight = spin(margin, "edtmarginright", {"右:", "Right:"}, 50, chart.MarginRight);
    auto* mTop = spin(margin, "edtmargintop", {"上:", "Top:"}, 50, chart.MarginTop);
    auto* mBottom = spin(margin, "edtmarginbottom", {"下:", "Bottom:"}, 50, chart.MarginBottom);

    QFormLayout* axis = page("Tabaxis", {"轴", "Axis"});
    auto* sLeft = spin(axis, "edtLeftAxisScaleLength", {"左轴刻度长度:", "Left Axis Scale Length:"}, 20,
                       axes.LeftAxisScaleLength);
    auto* sRight = spin(axis, "edtRightAxisScaleLength", {"右轴刻度长度:", "Right Axis Scale Length:"}, 20,
                        axes.RightAxisScaleLength);
    auto* sBottom = spin(axis, "edtBottomAxisScaleLength", {"横轴刻度长度:", "Bottom Axis Scale Length:"}, 20,
                         chart.AxBottom().ScaleLength);
    // The axis fonts are the chart's own: a choice acts at once.
    for (auto [name, caption, font] :
         {std::tuple{"Button3", Words{"左轴字体...", "Font of Left Axis"}, &axes.LeftAxisFont},
          std::tuple{"Button4", Words{"右轴字体...", "Font of Right Axis"}, &axes.RightAxisFont},
          std::tuple{"Button5", Words{"横轴字体...", "Font of Bottom Axis"}, &chart.AxBottom().BottomAxisFont}}) {
        auto* b = new QPushButton(pick(caption, l), d.get());
        b->setObjectName(QString::fromUtf8(name));
        // The font pointer is captured by value because the loop variables are gone by the time
        // the button is clicked. It points into the chart, so the choice does not wait for OK.
        QObject::connect(b, &QPushButton::clicked, d.get(), [font, pickFont] { pickFont(*font); });
        axis->addRow(b);
    }

    QFormLayout* water = page("Tabwater", {"水印", "Watermark"});
    auto* waterEdit = new QLineEdit(d.get());
    waterEdit->setObjectName(QStringLiteral("edtwater"));
    auto* waterImg = new QLabel(d.get());
    waterImg->setObjectName(QStringLiteral("imgwater"));
    // The error-code overload is used so that a path that cannot be queried counts as no file
    // instead of throwing.
    std::error_code ec;
    if (!chart.WaterFile.empty() && std::filesystem::is_regular_file(chart.WaterFile, ec)) {
        waterEdit->setText(QString::fromStdString(chart.WaterFile));
        preview(waterImg, chart.WaterFile);
    }
    auto* open = new QPushButton(pick({"打开", "Open"}, l), d.get());
    open->setObjectName(QStringLiteral("bbb1"));
    // The widget pointers are copied, while sv and the dialog holder are used by reference. An
    // empty path, as from a cancelled picker, leaves the current picture in place.
    QObject::connect(open, &QPushButton::clicked, d.get(), [&, waterEdit, waterImg] {
        const std::string path = sv.PickPictureFile ? sv.PickPictureFile() : PickPictureFile(d.get());
        if (path.empty())
            return;
        std::error_code e;
        // On failure file_size returns the largest possible value, not 0, so the error code has to
        // be tested too. The size test stands first because that call fills in the code.
        if (std::filesystem::file_size(path, e) == 0 || e)
            return;  // an empty or unreadable file changes nothing
        if (preview(waterImg, path)) {
            waterEdit->setText(QString::fromStdString(path));
        } else {
            // A file with content that is not a picture removes the current watermark from the
            // form, unlike an empty file, which leaves it alone.
            waterEdit->clear();
            waterImg->clear();
        }
    });
    water->addRow(pick({"水印图片:", "Watermark Picture:"}, l), waterEdit);
    water->addRow(open, waterImg);
    auto* showWater = check(water, "chkshowwater", {"显示水印", "Display Watermark"}, chart.ShowWater);

    QFormLayout* general = page("tabchartgeneral", {"一般", "General"});
    // A working copy that the colour button changes and the write-back stores, so Cancel keeps the
    // chart's colour.
    gfx::Color back = chart.BackColor;
    auto* backButton = new QPushButton(QStringLiteral("..."), d.get());
    backButton->setObjectName(QStringLiteral("btn1"));
    QObject::connect(backButton, &QPushButton::clicked, d.get(),
                     [&] { back = sv.PickColor ? sv.PickColor(back) : PickColor(back, d.get()); });
    general->addRow(pick({"背景颜色:", "Background Color:"}, l), backButton);
    // A checked box means one colour, in spite of the control's name.
    auto* noColor = check(general, "chknocolor", {"单色", "Single Color"}, chart.Chart().OneColor);
    auto* useTemplate = check(general, "chkusetemplate", {"使用模板", "Use Template"}, chart.Chart().UseTemplate);
    auto* showGrid = check(general, "chkshowgrid", {"显示网格", "Display Grid"}, all.ShowGrid);
    auto* overlap = check(general, "chkBarOverlap", {"柱重叠", "Column Overlap"}, chart.BarOverlap);
    auto* seriesList =
        check(general, "chkShowSeriesList", {"显示曲线列表框", "Display Series List Box"}, all.ShowSeriesListBox);
    auto* oneSe = check(general, "chkShowOneSe", {"只显示一个曲线", "Display Only One Series"}, all.ShowOneSeries);
    // Hidden, but still loaded and written back, so the chart's value passes through the dialog
    // unchanged.
    oneSe->setVisible(false);
    auto* langBox = new QGroupBox(pick({"语言", "Language"}, l), d.get());
    langBox->setObjectName(QStringLiteral("rglanguage"));
    auto* langRow = new QHBoxLayout(langBox);
    auto* langGroup = new QButtonGroup(d.get());
    for (int i = 0; i < 2; ++i) {
        auto* rb = new QRadioButton(pick(i == 0 ? Words{"中文", "Chinese"} : Words{"英文", "English"}, l), langBox);
        // The button id is the numeric value of TLanguage: 0 for Chinese and 1 for English. The
        // preselection and the write-back both cast between the two, so a further language needs
        // its own button here.
        langGroup->addButton(rb, i);
        langRow->addWidget(rb);
    }
    langGroup->button(int(l))->setChecked(true);
    general->addRow(langBox);
    auto* hideNull = check(general, "chkhidenull", {"隐藏空值", "Hide Null"}, all.HideNullData);
    auto* legend = check(general, "chkLegendVisible", {"显示图例", "Display Legend"}, all.LegendVisible);
    auto* toolbar = check(general, "chkShowToolbar", {"显示工具栏", "Show Toolbar"}, chart.Chart().ShowToolbar);
    toolbar->setVisible(false);
    // The null-date group works on this copy, which replaces the chart's list only on OK.
    std::vector<std::string> nullDates = all.NullDateList;
    auto* nullBox = nullDateGroup(d.get(), l, nullDates, sv.PickDate);
    general->addRow(nullBox);

    QFormLayout* tools = page("tabtoolbar", {"工具栏", "ToolBar"});
    auto* toolLabel = new QLabel(pick({"选择活动的工具栏按钮", "Select Active Toolbar Button"}, l), d.get());
    toolLabel->setObjectName(QStringLiteral("lbltoolbar"));
    tools->addRow(toolLabel);
    auto* toolList = new QListWidget(d.get());
    toolList->setObjectName(QStringLiteral("listtoolbar"));
    for (int i = 0; i < TZMChartCore::kToolButtons; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(ToolButtonHint(i, 0, l)), toolList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A button without an entry counts as enabled: with three entries stored, the fourth
        // button and those after it start checked. The size is tested first so that the list is
        // never read past its end.
        const bool on = std::size_t(i) >= chart.BtnEnabled.size() || chart.BtnEnabled[std::size_t(i)] == "1";
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    tools->addRow(toolList);
    auto* all1 = new QRadioButton(pick({"全选", "Select All"}, l), d.get());
    all1->setObjectName(QStringLiteral("rbselectall"));
    auto* none = new QRadioButton(pick({"全不选", "Deselect"}, l), d.get());
    none->setObjectName(QStringLiteral("rbselectnull"));
    auto setAll = [toolList](Qt::CheckState s) {
        for (int i = 0; i < toolList->count(); ++i)
            toolList->item(i)->setCheckState(s);
    };
    // The signal fires for unchecking as well. Without the test, choosing Deselect would also run
    // this handler and check every item again.
    QObject::connect(all1, &QRadioButton::toggled, d.get(), [setAll](bool on) {
        if (on)
            setAll(Qt::Checked);
    });
    QObject::connect(none, &QRadioButton::toggled, d.get(), [setAll](bool on) {
        if (on)
            setAll(Qt::Unchecked);
    });
    tools->addRow(all1, none);
    // Adding the list to the form made the page its parent, which is how the tab is found. This
    // must therefore come after the list's addRow. A hidden tab still keeps its list, and the
    // write-back reads it.
    pages->setTabVisible(pages->indexOf(toolList->parentWidget()), chart.Chart().ShowToolbar);

    addOkCancel(*d, root, l);
    // The dialog object is tested as well as the result, because the code below reads widgets that
    // belong to it.
    if ((sv.Run ? sv.Run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;

    chart.MarginLeft = mLeft->value();
    chart.MarginRight = mRight->value();
    chart.MarginTop = mTop->value();
    chart.MarginBottom = mBottom->value();
    axes.LeftAxisScaleLength = sLeft->value();
    axes.RightAxisScaleLength = sRight->value();
    chart.AxBottom().ScaleLength = sBottom->value();
    chart.Chart().OneColor = noColor->isChecked();
    chart.Chart().UseTemplate = useTemplate->isChecked();
    all.ShowGrid = showGrid->isChecked();
    chart.BarOverlap = overlap->isChecked();
    all.ShowSeriesListBox = seriesList->isChecked();
    all.ShowOneSeries = oneSe->isChecked();
    chart.ShowWater = showWater->isChecked();
    // The group reports -1 when no button is checked, which is raised to 0, Chinese.
    chart.SetLanguage(TLanguage(std::max(0, langGroup->checkedId())));
    chart.BackColor = back;
    all.HideNullData = hideNull->isChecked();
    all.LegendVisible = legend->isChecked();
    chart.Chart().ShowToolbar = toolbar->isChecked();
    all.NullDateList = nullDates;
    // One entry for each tool button, in button order, in the same "1" and "0" form that the list
    // was filled from.
    std::vector<std::string> enabled;
    for (int i = 0; i < toolList->count(); ++i)
        enabled.push_back(toolList->item(i)->checkState() == Qt::Checked ? "1" : "0");
    chart.SetBtnEnabledList(enabled);
    chart.SetWaterFile(waterEdit->text().toStdString());
    // The captions follow the language, so this comes after SetLanguage. The repaint comes after
    // every setting is in place and shows them all in one pass.
    chart.ApplyLanguageCaptions();
    chart.Repaint();
    return true;
}

}  // namespace tzmchart
