#include "Components/tzmchart/ui/ZrSeriesPages.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrAllSeries.h"
#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/ui/ChartPickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace tzmchart {

const TSeriesPageNames kChartDlgSeriesNames = {"Tabgeneral", "TabSheet1", "TabSheet2", "TabSheet3", "Button13",
                                               "Button14",   "Button11",  "Button15",  "Button16",  "Button17",
                                               "Button12",   "Button18",  "Button19",  "Button20",  "chkusetemplate"};
const TSeriesPageNames kSeriesDlgSeriesNames = {"tsTabgeneral", "ts1",   "ts2",   "ts3",   "btn3",
                                                "btn4",         "btn5",  "btn6",  "btn7",  "btn8",
                                                "btn9",         "btn10", "btn11", "btn12", "chkUseTemplate"};

namespace {

QString seriesPagesQ(const char* s) { return QString::fromUtf8(s); }

QString swatch(gfx::Color c) {
    return QStringLiteral("background:#%1%2%3")
        .arg(gfx::redOf(c), 2, 16, QLatin1Char('0'))
        .arg(gfx::greenOf(c), 2, 16, QLatin1Char('0'))
        .arg(gfx::blueOf(c), 2, 16, QLatin1Char('0'));
}

}  // namespace

TSeriesPages::TSeriesPages(QTabWidget* tabs, TLanguage l, const TSeriesPageNames& n, Options options,
                           std::function<TZrSeries*()> current)
    : FLanguage(l), FOptions(options), FCurrent(std::move(current)) {
    QWidget* owner = tabs;
    auto page = [&](const char* name, const Words& caption) {
        auto* w = new QWidget(tabs);
        w->setObjectName(seriesPagesQ(name));
        tabs->addTab(w, pick(caption, l));
        return new QFormLayout(w);
    };
    // Loaders run in order when a series is shown.
    auto loaders = std::make_shared<std::vector<std::function<void(TZrSeries&)>>>();
    auto withSeries = [this](auto&& f) {
        return [this, f](auto... args) {
            if (TZrSeries* se = FCurrent())
                f(*se, args...);
        };
    };
    auto check = [&](QWidget* parent, QFormLayout* form, const char* name, const Words& caption, bool TZrSeries::*m) {
        auto* c = new QCheckBox(pick(caption, l), parent);
        c->setObjectName(seriesPagesQ(name));
        QObject::connect(c, &QCheckBox::toggled, owner, withSeries([m](TZrSeries& se, bool on) { se.*m = on; }));
        loaders->push_back([c, m](TZrSeries& se) {
            const QSignalBlocker b(c);
            c->setChecked(se.*m);
        });
        if (form)
            form->addRow(c);
        return c;
    };
    auto colourButton = [&](QWidget* parent, const char* name, gfx::Color TZrSeries::*m) {
        auto* b = new QPushButton(QStringLiteral("..."), parent);
        b->setObjectName(seriesPagesQ(name));
        QObject::connect(b, &QPushButton::clicked, owner, [this, b, m, parent] {
            TZrSeries* se = FCurrent();
            if (!se)
                return;
            se->*m = PickColor ? PickColor(se->*m) : tzmchart::PickColor(se->*m, parent);
            b->setStyleSheet(swatch(se->*m));
        });
        loaders->push_back([b, m](TZrSeries& se) { b->setStyleSheet(swatch(se.*m)); });
        return b;
    };
    auto fontButton = [&](QFormLayout* form, const char* name, TFont TZrSeries::*m) {
        auto* b = new QPushButton(pick({"字体...", "Font..."}, l), tabs);
        b->setObjectName(seriesPagesQ(name));
        QObject::connect(b, &QPushButton::clicked, owner, [this, m, b] {
            TZrSeries* se = FCurrent();
            if (!se)
                return;
            if (PickFont)
                PickFont(se->*m);
            else
                tzmchart::PickFont(se->*m, b);
        });
        form->addRow(b);
    };
    auto colourRow = [&](QFormLayout* form, const char* button, const Words& label, gfx::Color TZrSeries::*m) {
        form->addRow(pick(label, l), colourButton(tabs, button, m));
    };

    // General.
    QFormLayout* general = page(n.general, {"一般", "General"});
    Name = new QLineEdit(tabs);
    Name->setObjectName(QStringLiteral("edtsename"));
    general->addRow(pick({"名称:", "Name:"}, l), Name);
    check(tabs, general, "chksevisible", {"显示曲线", "Display Series"}, &TZrSeries::Visible);
    Style = new QComboBox(tabs);
    Style->setObjectName(QStringLiteral("edtsestyle"));
    general->addRow(pick({"曲线类型:", "Series Style:"}, l), Style);
    Title = new QLineEdit(tabs);
    Title->setObjectName(QStringLiteral("edtsetext"));
    general->addRow(pick({"标题:", "Title:"}, l), Title);
    if (options.chartDlg)
        check(tabs, general, "chkisdate", {"横轴为日期", "Horizontal Axis As Date"}, &TZrSeries::IsXlabelDate);
    FShowPoint = check(tabs, general, "chkshowPoint", {"显示节点", "Display Node"}, &TZrSeries::IsShowPoint);
    UseTemplate = new QCheckBox(pick({"使用模板", "Use Template"}, l), tabs);
    UseTemplate->setObjectName(seriesPagesQ(n.useTemplate));
    general->addRow(UseTemplate);
    QObject::connect(UseTemplate, &QCheckBox::toggled, owner, [this](bool on) {
        if (TZrSeries* se = FCurrent(); se && FOptions.chartDlg)
            se->UseTemplate = on;
        ApplyStyleRule();
    });

    // The style panels.
    FStylePanel = new QWidget(tabs);
    FStylePanel->setObjectName(QStringLiteral("panse"));
    auto* panels = new QVBoxLayout(FStylePanel);
    panels->setContentsMargins(0, 0, 0, 0);
    auto panel = [&](const char* name, const Words& label, QWidget* control, QWidget* extra = nullptr) {
        auto* p = new QWidget(FStylePanel);
        p->setObjectName(seriesPagesQ(name));
        auto* row = new QHBoxLayout(p);
        row->setContentsMargins(0, 0, 0, 0);
        if (label.zh) {
            auto* caption = new QLabel(pick(label, l), p);
            caption->setTextFormat(Qt::PlainText);
            row->addWidget(caption);
        }
        control->setParent(p);
        row->addWidget(control);
        if (extra) {
            extra->setParent(p);
            row->addWidget(extra);
        }
        panels->addWidget(p);
        return p;
    };
    auto* point = pointStyleCombo(tabs, "edtPointstyle");
    QObject::connect(point, &QComboBox::currentIndexChanged, owner, withSeries([](TZrSeries& se, int i) {
                         if (i >= 0)
                             se.PointStyle = i;
                     }));
    loaders->push_back([point](TZrSeries& se) {
        const QSignalBlocker b(point);
        point->setCurrentIndex(se.PointStyle < point->count() ? se.PointStyle : -1);
    });
    FPanPoint = panel("panPointstyle", {"点样式:", "Dot Style:"}, point);
    auto* lineColour = new QLabel(FStylePanel);
    lineColour->setObjectName(QStringLiteral("edtLinecolor"));
    lineColour->setFixedSize(40, 16);
    loaders->push_back([lineColour](TZrSeries& se) { lineColour->setStyleSheet(swatch(se.LineColor)); });
    QPushButton* lineButton = colourButton(FStylePanel, n.lineColour, &TZrSeries::LineColor);
    QObject::connect(lineButton, &QPushButton::clicked, owner, [this, lineColour] {
        if (TZrSeries* se = FCurrent())
            lineColour->setStyleSheet(swatch(se->LineColor));
    });
    FPanLineColour = panel("panLinecolor", {"线颜色:", "Line Color:"}, lineColour, lineButton);
    FWidth = new QSpinBox(tabs);
    FWidth->setObjectName(QStringLiteral("edtLinewidth"));
    FWidth->setRange(1, 10);
    QObject::connect(FWidth, &QSpinBox::valueChanged, owner, [this](int v) {
        if (TZrSeries* se = FCurrent())
            se->LineWidth = v;
        ApplyStyleRule();
    });
    loaders->push_back([this](TZrSeries& se) {
        const QSignalBlocker b(FWidth);
        FWidth->setValue(std::clamp(se.LineWidth, 1, 10));
    });
    FPanWidth = panel("panLinewidth", {"线宽度:", "Line Width:"}, FWidth);
    auto* areaColour = new QLabel(FStylePanel);
    areaColour->setObjectName(QStringLiteral("edtAreacolor"));
    areaColour->setFixedSize(40, 16);
    loaders->push_back([areaColour](TZrSeries& se) { areaColour->setStyleSheet(swatch(se.AreaColor)); });
    QPushButton* areaButton = colourButton(FStylePanel, n.areaColour, &TZrSeries::AreaColor);
    QObject::connect(areaButton, &QPushButton::clicked, owner, [this, areaColour] {
        if (TZrSeries* se = FCurrent())
            areaColour->setStyleSheet(swatch(se->AreaColor));
    });
    FPanAreaColour = panel("panAreacolor", {"面颜色:", "Plane Color:"}, areaColour, areaButton);
    auto* areaStyle = areaStyleCombo(tabs, "edtAreastyle");
    QObject::connect(areaStyle, &QComboBox::currentIndexChanged, owner, withSeries([](TZrSeries& se, int i) {
                         if (i >= 0)
                             se.AreaStyle = TBrushStyle(i);
                     }));
    loaders->push_back([areaStyle](TZrSeries& se) {
        const QSignalBlocker b(areaStyle);
        areaStyle->setCurrentIndex(int(se.AreaStyle));
    });
    FPanAreaStyle = panel("panAreastyle", {"区域样式:", "Area Style:"}, areaStyle);
    auto* lineStyle = lineStyleCombo(tabs, "edtLinestyle");
    QObject::connect(lineStyle, &QComboBox::currentIndexChanged, owner, withSeries([](TZrSeries& se, int i) {
                         if (i >= 0)
                             se.LineStyle = TPenStyle(i);
                     }));
    loaders->push_back([lineStyle](TZrSeries& se) {
        const QSignalBlocker b(lineStyle);
        lineStyle->setCurrentIndex(int(se.LineStyle) < lineStyle->count() ? int(se.LineStyle) : 0);
    });
    FPanLineStyle = panel("panLinestyle", {"线样式:", "Line Style:"}, lineStyle);
    if (options.chartDlg) {
        // Its caption is the design text in both languages.
        QCheckBox* percent =
            check(FStylePanel, nullptr, "chkpercent", {"显示百分比", "显示百分比"}, &TZrSeries::MarkPercent);
        FPanPercent = panel("panpercent", {nullptr, nullptr}, percent);
    }
    general->addRow(FStylePanel);
    QObject::connect(Style, &QComboBox::currentIndexChanged, owner, [this](int i) {
        TZrSeries* se = FCurrent();
        if (!se)
            return;
        if (!FOptions.hbar && i >= 0)
            se->Style = TSeriesStyle(i);
        ApplyStyleRule();
    });

    // Axis.
    QFormLayout* axis = page(n.axis, {"轴", "Axis"});
    auto radios = [&](const char* name, const Words& caption, std::initializer_list<Words> items,
                      std::function<void(TZrSeries&, int)> set, std::function<int(const TZrSeries&)> get) {
        auto* box = new QGroupBox(pick(caption, l), tabs);
        box->setObjectName(seriesPagesQ(name));
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        int i = 0;
        for (const Words& w : items) {
            auto* rb = new QRadioButton(pick(w, l), box);
            group->addButton(rb, i++);
            row->addWidget(rb);
        }
        QObject::connect(group, &QButtonGroup::idClicked, owner, [this, set](int id) {
            if (TZrSeries* se = FCurrent())
                set(*se, id);
        });
        loaders->push_back([group, get](TZrSeries& se) {
            if (QAbstractButton* b = group->button(get(se)))
                b->setChecked(true);
        });
        axis->addRow(box);
    };
    radios(
        "rdoimgposition", {"图像位置", "Picture Position"}, {{"上", "Top"}, {"中", "Center"}, {"下", "Bottom"}},
        [](TZrSeries& se, int i) { se.ImgPosition = TImgPosition(i); },
        [](const TZrSeries& se) { return int(se.ImgPosition); });
    radios(
        "rdoseaxisposition", {"轴位置", "Axis Position"}, {{"左", "Left"}, {"右", "Right"}},
        [](TZrSeries& se, int i) { se.AxisPosition = TAxisPosition(i); },
        [](const TZrSeries& se) { return int(se.AxisPosition); });

    // Marks and manual marks.
    QFormLayout* marks = page(n.mark, {"标记", "Mark"});
    check(tabs, marks, "chkmarkvisible", {"显示标记", "Display Mark"}, &TZrSeries::MarkVisible);
    fontButton(marks, n.markFont, &TZrSeries::MarkFont);
    colourRow(marks, n.markColour, {"标记颜色:", "Mark Color:"}, &TZrSeries::MarkColor);
    colourRow(marks, n.markBorder, {"标记边框颜色:", "Mark Frame Color:"}, &TZrSeries::MarkBorderColor);
    colourRow(marks, n.markArrow, {"标记箭头颜色:", "Mark Cursor Color:"}, &TZrSeries::MarkArrowColor);
    check(tabs, marks, "chkmarkarrowvisible", {"显示标记箭头", "Display Marked Cursor"}, &TZrSeries::MarkArrowVisible);
    QFormLayout* manual = page(n.manual, {"手工标记", "Manual Mark"});
    check(tabs, manual, "chktextvisible", {"显示手工标记", "Display Manual Mark"}, &TZrSeries::TextVisible);
    fontButton(manual, n.textFont, &TZrSeries::TextFont);
    colourRow(manual, n.textColour, {"手工标记颜色:", "Manually Marked Color:"}, &TZrSeries::TextColor);
    colourRow(manual, n.textBorder, {"手工标记边框颜色:", "Manually Marked Frame Color:"}, &TZrSeries::TextBorderColor);
    colourRow(manual, n.textArrow, {"手工标记箭头颜色:", "Manually Marked Cursor Color:"}, &TZrSeries::TextArrowColor);

    FLoad = [this, loaders] {
        TZrSeries* se = FCurrent();
        if (!se)
            return;
        const QSignalBlocker b1(Name), b2(Title), b3(Style), b4(UseTemplate);
        Name->setText(QString::fromStdString(se->Name));
        Title->setText(QString::fromStdString(se->Text));
        if (FOptions.hbar)
            Style->setCurrentIndex(0);
        else
            Style->setCurrentIndex(int(se->Style) < Style->count() ? int(se->Style) : -1);
        for (const auto& load : *loaders)
            load(*se);
        ApplyStyleRule();
    };
}

void TSeriesPages::Load() { FLoad(); }

void TSeriesPages::ApplyStyleRule() {
    const TSeriesPanels p = SeriesPanels(Style->currentIndex(), FOptions.hbar, FOptions.chartDlg,
                                         UseTemplate->isChecked(), FWidth->value());
    FPanPoint->setVisible(p.PointStyle);
    FPanLineColour->setVisible(p.LineColor);
    FPanWidth->setVisible(p.LineWidth);
    FPanAreaColour->setVisible(p.AreaColor);
    FPanAreaStyle->setVisible(p.AreaStyle);
    FPanLineStyle->setVisible(p.LineStyle);
    if (FPanPercent)
        FPanPercent->setVisible(p.Percent);
    FShowPoint->setVisible(p.ShowPoint);
    FStylePanel->setVisible(p.StylePanel);
}

}  // namespace tzmchart
