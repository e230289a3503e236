/*
 * Builds a modal two-page form for one value axis and copies its controls into the chart's axis
 * setting once it is accepted. The working axis at the given index supplies the values now in
 * force, and the setting found by its side and image supplies the fixed ones and receives the
 * result. Signal handlers keep dependent controls in step while the form is open, and checks on
 * the bounds run during the final copy. That copy depends on order: the bounds are read first and
 * then compared with the data range.
 */
#include "Components/tzmchart/ui/ZrLeftAxisDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/uZrZMChart.h"
#include "core/format/ZrFormat.h"
#include "core/ui/HeapDialog.h"
#include "platform/text/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace tzmchart {

namespace {

// Text that does not parse as a decimal number gives the fallback, so the caller decides what an
// empty or half-typed edit means.
double numberOr(const QLineEdit* e, double fallback) {
    return platform::text::parseDecimal(e->text().toStdString()).value_or(fallback);
}

// Leaving the base-line edit: FocusOut runs the check.
class FocusWatch : public QObject {
public:
    // The QObject parent owns the watcher, so it lives exactly as long as the edit it is created
    // for.
    FocusWatch(QObject* parent, std::function<void()> onLeave) : QObject(parent), leave_(std::move(onLeave)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut)
            leave_();
        // Returning false passes the event on, so the edit still does its own focus handling.
        return false;
    }

private:
    std::function<void()> leave_;
};

}  // namespace

// An index outside the axis list returns false before any widget is built. An empty run falls back
// to the dialog's own Run, and an empty say silences the base-line message. The controls are
// copied to the setting only after the dialog is accepted.
bool EditLeftAxis(TZMChartCore& chart, int index, QWidget* parent, const std::function<int(QDialog&)>& run,
                  const std::function<void(const std::string&)>& say) {
    auto& axes = chart.AllAx().Axis;
    if (index < 0 || index >= int(axes.size()))
        return false;
    // The dialog edits the setting of the working axis's side and image.
    const TAxisLeft& ax = axes[std::size_t(index)];
    // A reference, so the assignments after OK change the chart's own setting. AutoBound governs
    // both sides: while it is off, the minimum and the maximum are each loaded as fixed.
    TAxisLeft& set = chart.AllAx().Data(ax.AxisPosition, ax.ImgPosition);
    if (!set.AutoBound)
        set.AutoMin = set.AutoMax = false;
    const TLanguage l = chart.Language();
    // An automatic bound shows the working axis's current value, a fixed one the stored number. On
    // a logarithmic axis the current value is an exponent, so 2 is shown as 100. The stored number
    // is shown without conversion.
    auto shown = [&](double current, double fixed, bool isAuto) {
        const double v = isAuto ? (ax.Log ? std::pow(10.0, current) : current) : fixed;
        return core::format::FormatFloat("#0.####", v);
    };
    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("LeftAxisDlg"));
    d->setWindowTitle(pick({"设置Y坐标轴格式", "Set Y-coordinate Format"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* pages = new QTabWidget(d.get());
    root->addWidget(pages);
    auto* p1 = new QWidget(pages);
    p1->setObjectName(QStringLiteral("ts1"));
    auto* f1 = new QFormLayout(p1);
    pages->addTab(p1, pick({"坐标轴选项", "Coordinates Option"}, l));
    auto* p2 = new QWidget(pages);
    p2->setObjectName(QStringLiteral("ts2"));
    auto* f2 = new QFormLayout(p2);
    pages->addTab(p2, pick({"数字格式", "Number Format"}, l));

    struct Bound {
        QLineEdit* edit;
        QRadioButton* autoRb;
        QRadioButton* fixedRb;
    };
    // Builds one row of automatic button, fixed button and edit, and returns the three pointers so
    // that the handlers and the final copy can read them.
    auto bound = [&](const char* edit, const char* autoName, const char* fixedName, const Words& label,
                     const std::string& value, bool isAuto) {
        Bound b{new QLineEdit(QString::fromStdString(value), d.get()),
                new QRadioButton(pick({"自动", "Automatic"}, l), d.get()),
                new QRadioButton(pick({"固定", "Fixed"}, l), d.get())};
        b.edit->setObjectName(QString::fromUtf8(edit));
        b.autoRb->setObjectName(QString::fromUtf8(autoName));
        b.fixedRb->setObjectName(QString::fromUtf8(fixedName));
        auto* row = new QHBoxLayout;
        row->addWidget(b.autoRb);
        row->addWidget(b.fixedRb);
        row->addWidget(b.edit);
        // Each pair is a group of its own.
        auto* holder = new QWidget(d.get());
        // Setting the layout makes the row's widgets children of holder. Qt makes radio buttons
        // with the same parent exclusive, so without a holder for each row, choosing a fixed
        // maximum would clear the choice made for the minimum.
        holder->setLayout(row);
        f1->addRow(pick(label, l), holder);
        (isAuto ? b.autoRb : b.fixedRb)->setChecked(true);
        // The button was checked before the connection below exists, so the first enabled state is
        // set by hand. One connection is enough afterwards, because checking the automatic button
        // unchecks the fixed one.
        b.edit->setEnabled(!isAuto);
        QObject::connect(b.fixedRb, &QRadioButton::toggled, b.edit, &QLineEdit::setEnabled);
        return b;
    };
    const Bound mn = bound("edtmin", "rbautomin", "rbmanualmin", {"最小值:", "Min:"},
                           shown(ax.CurrentMinY, set.Miny, set.AutoMin), set.AutoMin);
    const Bound mx = bound("edtmax", "rbautomax", "rbmanualmax", {"最大值:", "Max:"},
                           shown(ax.CurrentMaxY, set.Maxy, set.AutoMax), set.AutoMax);
    // The step is shown as it is stored, without the power of ten applied to the bounds.
    const Bound st = bound("edtstep", "rbAutoStep", "rbManualStep", {"主要刻度单位:", "Main Scale Unit:"},
                           FloatToStr(set.AutoStep ? ax.Step : set.Step), set.AutoStep);
    auto* minSteps = new QSpinBox(d.get());
    minSteps->setObjectName(QStringLiteral("edtminstepcount"));
    minSteps->setRange(1, 4);
    // Zero or a negative count shows as 2. The spin box also clamps to its range, so a stored 7
    // appears as 4.
    minSteps->setValue(set.MinStepCount > 0 ? set.MinStepCount : 2);
    f1->addRow(pick({"次要刻度数量:", "Subordinate Scale unit:"}, l), minSteps);
    auto* unit = new QLineEdit(QString::fromStdString(set.UnitStr), d.get());
    unit->setObjectName(QStringLiteral("edtunit"));
    f1->addRow(pick({"单位名称:", "Unit Name:"}, l), unit);
    auto* name = new QLineEdit(QString::fromStdString(set.Name), d.get());
    name->setObjectName(QStringLiteral("edtName"));
    f1->addRow(pick({"轴名称:", "Axis Name:"}, l), name);
    auto* log = new QCheckBox(pick({"对数", "Logarithm"}, l), d.get());
    log->setObjectName(QStringLiteral("chklog"));
    log->setChecked(set.Log);
    f1->addRow(log);
    // The combo index is the numeric value of TScaleStyle, both here and when it is read back, so
    // the entries must stay in the order of the enum.
    auto scaleCombo = [&](const char* objName, const Words& label, TScaleStyle v) {
        auto* c = new QComboBox(d.get());
        c->setObjectName(QString::fromUtf8(objName));
        for (const Words& w :
             {Words{"无", "null"}, Words{"外部", "external"}, Words{"内部", "internal"}, Words{"交叉", "cross"}})
            c->addItem(pick(w, l));
        c->setCurrentIndex(int(v));
        f1->addRow(pick(label, l), c);
        return c;
    };
    auto* mainStyle = scaleCombo("edtMainScaleStyle", {"主要刻度线类型:", "Main Tick Mark Type:"}, set.ScaleStyle);
    auto* minStyle =
        scaleCombo("edtMinScaleStyle", {"次要刻度线类型:", "Subordinate Tick Mark Type:"}, set.MinScaleStyle);
    auto* showBase = new QCheckBox(pick({"显示基线", "Display Baseline"}, l), d.get());
    showBase->setObjectName(QStringLiteral("chkShowBase"));
    showBase->setChecked(set.ShowBaseLine);
    auto* base = new QLineEdit(QString::fromStdString(FloatToStr(set.BaseNumber)), d.get());
    base->setObjectName(QStringLiteral("edtbase"));
    base->setEnabled(set.ShowBaseLine);
    QObject::connect(showBase, &QCheckBox::toggled, base, &QLineEdit::setEnabled);
    // The lambda copies the widget pointers and say. The check only reports and leaves the text
    // alone: with bounds 0 and 100, a base of 120 gives the message. Unreadable text counts as 0
    // here.
    base->installEventFilter(new FocusWatch(base, [=] {
        const double b = numberOr(base, 0), lo = numberOr(mn.edit, 0), hi = numberOr(mx.edit, 0);
        if ((hi < b || lo > b) && say)
            say(l == TLanguage::English ? "The base line data out of range" : "基线数据不合理");
    }));
    f1->addRow(showBase);
    f1->addRow(pick({"基线数据:", "Baseline Data:"}, l), base);

    auto* list = new QListWidget(d.get());
    list->setObjectName(QStringLiteral("listNumber"));
    for (const Words& w : {Words{"常规", "Regular"}, Words{"数字", "Number"}, Words{"百分比", "Percent"}})
        list->addItem(pick(w, l));
    // The list has three rows, so a higher style value selects the last row instead of leaving
    // nothing selected.
    list->setCurrentRow(std::min(int(set.NumberStyle), 2));
    f2->addRow(pick({"类别", "Type"}, l), list);
    auto* decimalPanel = new QWidget(d.get());
    decimalPanel->setObjectName(QStringLiteral("pandecimal"));
    auto* dl = new QFormLayout(decimalPanel);
    auto* decimals = new QSpinBox(decimalPanel);
    decimals->setObjectName(QStringLiteral("edtDecimal"));
    decimals->setRange(0, 6);
    decimals->setValue(set.DecimalCount);
    dl->addRow(pick({"小数位数:", "Decimal Digits:"}, l), decimals);
    f2->addRow(decimalPanel);
    auto* kiloPanel = new QWidget(d.get());
    kiloPanel->setObjectName(QStringLiteral("pankilobit"));
    auto* kl = new QFormLayout(kiloPanel);
    auto* kilo = new QCheckBox(pick({"使用千分位分隔符(,)", "Use Thousands Separator"}, l), kiloPanel);
    kilo->setObjectName(QStringLiteral("chkkilobit"));
    kilo->setChecked(set.KiloBit);
    kl->addRow(kilo);
    auto* mark = new QComboBox(kiloPanel);
    mark->setObjectName(QStringLiteral("edtMark"));
    mark->addItem(pick({"无", "None"}, l));
    for (const char* m : {"￥", "$", "US$", "￡"})
        mark->addItem(QString::fromUtf8(m));
    const int markAt = mark->findText(QString::fromStdString(set.Mark));
    // An empty mark, or one that is not among the entries, selects the first entry, None.
    mark->setCurrentIndex(set.Mark.empty() || markAt < 0 ? 0 : markAt);
    kl->addRow(pick({"符号:", "Symbol:"}, l), mark);
    f2->addRow(kiloPanel);

    // The number-style and logarithm rules.
    auto refresh = [=] {
        // LeftAxisControls decides which panels show and whether the step can be typed. A
        // logarithmic axis also locks the choice between automatic and fixed step and the number
        // of minor ticks.
        const TLeftAxisControls c = LeftAxisControls(list->currentRow(), log->isChecked(), st.autoRb->isChecked());
        decimalPanel->setVisible(c.DecimalVisible);
        kiloPanel->setVisible(c.KiloBitVisible);
        st.autoRb->setEnabled(!log->isChecked());
        st.fixedRb->setEnabled(!log->isChecked());
        minSteps->setEnabled(!log->isChecked());
        st.edit->setEnabled(c.StepEnabled);
    };
    QObject::connect(list, &QListWidget::currentRowChanged, d.get(), refresh);
    QObject::connect(log, &QCheckBox::toggled, d.get(), refresh);
    QObject::connect(st.autoRb, &QRadioButton::toggled, d.get(), refresh);
    // No signal has fired since the connections were made, so the first call is made by hand to
    // match the controls to the loaded values.
    refresh();

    addOkCancel(*d, root, l);
    // The dialog object is tested again after the run because every widget pointer read below
    // belongs to it.
    if ((run ? run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;
    // Numbers that do not read fall back to the working axis's values.
    const TAxisBottom& ab = chart.AxBottom();
    set.AutoMin = mn.autoRb->isChecked();
    set.Miny = numberOr(mn.edit, ax.CurrentMinY);
    // Either automatic side must switch AutoBound on, since the next opening clears AutoMin and
    // AutoMax while it is off.
    if (set.AutoMin)
        set.AutoBound = true;
    set.AutoMax = mx.autoRb->isChecked();
    set.Maxy = numberOr(mx.edit, ax.CurrentMaxY);
    if (set.AutoMax)
        set.AutoBound = true;
    // Bounds that leave the data are put back to the working axis's.
    if (set.Maxy <= ab.DataMiny)
        set.Maxy = ax.CurrentMaxY;
    // With data from 10 to 50, a minimum of 50 or more would start at or past the top of the data
    // and is replaced, while 49 is kept. The maximum is tested the same way against the lower end,
    // so 10 is replaced and 11 is kept.
    if (set.Miny >= ab.DataMaxy)
        set.Miny = ax.CurrentMinY;
    set.AutoStep = st.autoRb->isChecked();
    set.Step = numberOr(st.edit, ax.Step);
    set.MinStepCount = minSteps->value();
    set.UnitStr = unit->text().toStdString();
    set.Name = name->text().toStdString();
    set.Log = log->isChecked();
    // A combo without a selection reports -1, which becomes the first style here.
    set.ScaleStyle = TScaleStyle(std::max(0, mainStyle->currentIndex()));
    set.MinScaleStyle = TScaleStyle(std::max(0, minStyle->currentIndex()));
    set.ShowBaseLine = showBase->isChecked();
    set.BaseNumber = numberOr(base, ax.BaseNumber);
    set.NumberStyle = TNumberStyle(std::max(0, list->currentRow()));
    set.DecimalCount = decimals->value();
    set.KiloBit = kilo->isChecked();
    // The first entry is stored as an empty string, not as its caption, which changes with the
    // language.
    set.Mark = mark->currentIndex() <= 0 ? std::string() : mark->currentText().toStdString();
    return true;
}

}  // namespace tzmchart
