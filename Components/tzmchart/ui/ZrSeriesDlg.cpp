#include "Components/tzmchart/ui/ZrSeriesDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/uZrZMChart.h"
#include "Components/tzmchart/ui/ChartPickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tzmchart {

namespace {

QString hexColour(gfx::Color c) {
    return QStringLiteral("background:#%1%2%3")
        .arg(gfx::redOf(c), 2, 16, QLatin1Char('0'))
        .arg(gfx::greenOf(c), 2, 16, QLatin1Char('0'))
        .arg(gfx::blueOf(c), 2, 16, QLatin1Char('0'));
}

}  // namespace

bool EditSeries(TZMChartCore& chart, int index, QWidget* parent, const TSeriesDlgServices& sv) {
    TZrAllSeries& all = chart.AllSe();
    if (index < 0 || index >= all.Count())
        return false;
    TZrSeries& se = all[index];
    const TLanguage l = chart.Language();
    const bool hbar = chart.Chart().IsHBar;
    QDialog d(parent);
    d.setObjectName(QStringLiteral("SeriesdDlg"));
    d.setWindowTitle(pick({"设置曲线", "Set Series"}, l));
    auto* root = new QVBoxLayout(&d);
    auto* pages = new QTabWidget(&d);
    pages->setObjectName(QStringLiteral("pgcPageseries"));
    root->addWidget(pages);
    auto page = [&](const char* name, const Words& caption) {
        auto* w = new QWidget(pages);
        w->setObjectName(QString::fromUtf8(name));
        pages->addTab(w, pick(caption, l));
        return new QFormLayout(w);
    };
    auto say = [&](const std::string& m) {
        if (sv.Say)
            sv.Say(m);
    };
    auto colourField = [&](QFormLayout* form, const char* name, const char* button, const Words& label,
                           gfx::Color& target) {
        auto* panel = new QPushButton(QStringLiteral("..."), &d);
        panel->setObjectName(QString::fromUtf8(button));
        panel->setAccessibleName(QString::fromUtf8(name));
        panel->setStyleSheet(hexColour(target));
        QObject::connect(panel, &QPushButton::clicked, &d, [&target, panel, &sv, &d] {
            target = sv.PickColor ? sv.PickColor(target) : PickColor(target, &d);
            panel->setStyleSheet(hexColour(target));
        });
        form->addRow(pick(label, l), panel);
    };
    auto check = [&](QFormLayout* form, const char* name, const Words& caption, bool& target) {
        auto* c = new QCheckBox(pick(caption, l), &d);
        c->setObjectName(QString::fromUtf8(name));
        c->setChecked(target);
        QObject::connect(c, &QCheckBox::toggled, &d, [&target](bool on) { target = on; });
        form->addRow(c);
        return c;
    };
    auto fontButton = [&](QFormLayout* form, const char* name, TFont& target) {
        auto* b = new QPushButton(pick({"字体...", "Font..."}, l), &d);
        b->setObjectName(QString::fromUtf8(name));
        QObject::connect(b, &QPushButton::clicked, &d, [&target, &sv, &d] {
            if (sv.PickFont)
                sv.PickFont(target);
            else
                PickFont(target, &d);
        });
        form->addRow(b);
    };

    // General.
    QFormLayout* general = page("tsTabgeneral", {"一般", "General"});
    auto* name = new QLineEdit(QString::fromStdString(se.Name), &d);
    name->setObjectName(QStringLiteral("edtsename"));
    QObject::connect(name, &QLineEdit::textEdited, &d, [&, name](const QString& text) {
        std::vector<std::string> names;
        for (int i = 0; i < all.Count(); ++i)
            names.push_back(all[i].Name);
        const TNameCheck r = CheckSeriesName(names, index, text.toStdString());
        if (r == TNameCheck::Ok) {
            se.Name = text.toStdString();
            return;
        }
        say(SeriesNameMessage(r, l));
        // An empty name leaves the edit empty; a repeated one shows the name again.
        if (r == TNameCheck::Repeat)
            name->setText(QString::fromStdString(se.Name));
    });
    general->addRow(pick({"名称:", "Name:"}, l), name);
    check(general, "chksevisible", {"显示曲线", "Display Series"}, se.Visible);
    auto* style = new QComboBox(&d);
    style->setObjectName(QStringLiteral("edtsestyle"));
    if (hbar) {
        style->addItem(pick({"横柱", "HBar"}, l));
    } else {
        static constexpr Words styles[] = {{"点", "Point"},  {"线", "Line"}, {"柱", "Bar"},      {"多柱", "MultiBar"},
                                           {"面积", "Area"}, {"饼", "pie"},  {"拟和", "Fitline"}};
        for (const Words& w : styles)
            style->addItem(pick(w, l));
        style->setCurrentIndex(int(se.Style) < 7 ? int(se.Style) : 0);
    }
    style->setEnabled(!all.MultiYPoint);
    QObject::connect(style, &QComboBox::currentIndexChanged, &d, [&se, hbar](int i) {
        if (!hbar && i >= 0)
            se.Style = TSeriesStyle(i);
    });
    general->addRow(pick({"曲线类型:", "Series Type:"}, l), style);
    auto* text = new QLineEdit(QString::fromStdString(se.Text), &d);
    text->setObjectName(QStringLiteral("edtsetext"));
    QObject::connect(text, &QLineEdit::textChanged, &d, [&se, text](const QString& t) {
        const std::string cut = CutSeriesTitle(t.toStdString());
        if (cut != t.toStdString())
            text->setText(QString::fromStdString(cut));
        se.Text = cut;
    });
    general->addRow(pick({"标题:", "Title:"}, l), text);
    check(general, "chkshowPoint", {"显示节点", "Display Node"}, se.IsShowPoint);
    bool useTemplate = chart.Chart().UseTemplate;
    check(general, "chkUseTemplate", {"使用模板", "Use Template"}, useTemplate);
    colourField(general, "edtLinecolor", "btn3", {"线颜色:", "Line Color:"}, se.LineColor);
    auto* width = new QSpinBox(&d);
    width->setObjectName(QStringLiteral("edtLinewidth"));
    width->setRange(1, 10);
    width->setValue(std::clamp(se.LineWidth, 1, 10));
    QObject::connect(width, &QSpinBox::valueChanged, &d, [&se](int v) { se.LineWidth = v; });
    general->addRow(pick({"线宽度:", "Line Width:"}, l), width);
    colourField(general, "edtAreacolor", "btn4", {"面颜色:", "Plane Color:"}, se.AreaColor);

    // Axis.
    QFormLayout* axis = page("ts1", {"轴", "Axis"});
    auto radios = [&](const char* name, const Words& caption, std::initializer_list<Words> items, int current,
                      std::function<void(int)> set) {
        auto* box = new QGroupBox(pick(caption, l), &d);
        box->setObjectName(QString::fromUtf8(name));
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        int i = 0;
        for (const Words& w : items) {
            auto* rb = new QRadioButton(pick(w, l), box);
            group->addButton(rb, i);
            rb->setChecked(i == current);
            row->addWidget(rb);
            ++i;
        }
        QObject::connect(group, &QButtonGroup::idClicked, &d, std::move(set));
        axis->addRow(box);
    };
    radios("rdoimgposition", {"图像位置", "Picture Position"}, {{"上", "Top"}, {"中", "Center"}, {"下", "Bottom"}},
           int(se.ImgPosition), [&se](int i) { se.ImgPosition = TImgPosition(i); });
    radios("rdoseaxisposition", {"轴位置", "Axis Position"}, {{"左", "Left"}, {"右", "Right"}}, int(se.AxisPosition),
           [&se](int i) { se.AxisPosition = TAxisPosition(i); });

    // Marks and manual marks.
    QFormLayout* marks = page("ts2", {"标记", "Mark"});
    check(marks, "chkmarkvisible", {"显示标记", "Display Mark"}, se.MarkVisible);
    fontButton(marks, "btn5", se.MarkFont);
    colourField(marks, "edtmarkcolor", "btn6", {"标记颜色:", "Mark Color:"}, se.MarkColor);
    colourField(marks, "edtmarkbordercolor", "btn7", {"标记边框颜色:", "Mark Frame Color:"}, se.MarkBorderColor);
    colourField(marks, "edtmarkarrowcolor", "btn8", {"标记箭头颜色:", "Mark Cursor Color:"}, se.MarkArrowColor);
    check(marks, "chkmarkarrowvisible", {"显示标记箭头", "Display Marked Cursor"}, se.MarkArrowVisible);
    QFormLayout* manual = page("ts3", {"手工标记", "Manual Mark"});
    check(manual, "chktextvisible", {"显示手工标记", "Display Manual Mark"}, se.TextVisible);
    fontButton(manual, "btn9", se.TextFont);
    colourField(manual, "edttextcolor", "btn10", {"手工标记颜色:", "Manually Marked Color:"}, se.TextColor);
    colourField(manual, "edttextbordercolor", "btn11", {"手工标记边框颜色:", "Manually Marked Frame Color:"},
                se.TextBorderColor);
    colourField(manual, "edttextarrowcolor", "btn12", {"手工标记箭头颜色:", "Manually Marked Cursor Color:"},
                se.TextArrowColor);

    addOkCancel(d, root, l);
    if ((sv.Run ? sv.Run(d) : d.exec()) != QDialog::Accepted)
        return false;
    chart.Chart().UseTemplate = useTemplate;
    for (int i = 0; i < all.Count(); ++i)
        all.SetPointStyleBMP(i, PointSymbols());
    return true;
}

}  // namespace tzmchart
