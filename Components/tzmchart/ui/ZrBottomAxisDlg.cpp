/*
 * Builds a modal dialog from the chart's bottom axis, runs it and turns the accepted choices back
 * into axis fields. Apart from the number style, which is worked out again on opening, nothing in
 * the chart changes before OK. The range edits show positions in the first series' points, or the
 * dates of those points, moved one step inward from the stored limits, and the code after the run
 * undoes that shift. A local refresh step keeps the date controls in line with each other while
 * the dialog is open. Redrawing the chart is left to the caller.
 */
#include "Components/tzmchart/ui/ZrBottomAxisDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrZMChart.h"
#include "core/format/ZrFormat.h"
#include "core/ui/HeapDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tzmchart {

namespace {

// Zero stands for "no date" and gives an empty text, so a position without a point leaves its edit
// blank.
std::string isoDate(double d) { return d == 0 ? std::string() : core::format::FormatDateTime("yyyy-mm-dd", d); }

}  // namespace

// The two lists run in parallel: position i is the same kind of format in both, such as "yyyy-mm"
// and "yyyy/MM" at 3. Callers use list rows as indexes into them, so an entry added or moved in
// one list needs the same change in the other. The lists are static, so the returned reference
// stays valid.
const std::vector<std::string>& DateFormats(TLanguage language) {
    static const std::vector<std::string> zh = {"yyyy-mm-dd", "yyyy", "yy",       "yyyy-mm",   "yy-mm",    "yy-mmm",
                                                "mm-dd",      "yy-m", "yy-\"Q\"", "yy-mmm-dd", "yy-mm-dd", "ddd",
                                                "yy-\"W\"",   "mmm",  "yy-mmm-d", "mmm-d",     "yyyy-mmm", "d"};
    static const std::vector<std::string> en = {"yyyy-mm-dd", "yyyy", "yy",       "yyyy/MM",   "MM/yy",    "mmm-yy",
                                                "mmmm-yy",    "M-yy", "\"Q\"-yy", "dd-mmm-yy", "dd-mm-yy", "ddd",
                                                "\"W\"-yy",   "mmm",  "d-mmm-yy", "d-mmm",     "mmm-yyyy", "d"};
    return language == TLanguage::English ? en : zh;
}

// A non-empty run takes the place of the modal loop and must return a QDialog result code. The
// widgets are read only after acceptance, and the order of that part counts: both limits must be
// final before the step is checked against the visible range.
bool EditBottomAxis(TZMChartCore& chart, QWidget* parent, const std::function<int(QDialog&)>& run) {
    TAxisBottom& ab = chart.AxBottom();
    TZrAllSeries& all = chart.AllSe();
    const TLanguage l = chart.Language();
    const bool anyDate =
        std::any_of(all.Series.begin(), all.Series.end(), [](const auto& s) { return s->IsXlabelDate; });
    // One dated series is enough to open the dialog in date mode. This is stored before the run,
    // so it also holds after a cancel.
    ab.NumberStyle = anyDate ? TNumberStyle::nsDate : TNumberStyle::nsNormal;
    static const std::vector<TData> none;
    // The first series alone supplies positions and dates. Without a series, or with an empty one,
    // last is -1 and dateOf gives 0 for any position.
    const std::vector<TData>& pts = all.Series.empty() ? none : all.Series.front()->Data;
    const int last = int(pts.size()) - 1;
    auto dateOf = [&](int k) { return k >= 0 && k <= last ? pts[std::size_t(k)].DateMark : 0.0; };
    // The stored minimum lies one below the first label shown: with 100 points and MinX 0 the edit
    // shows 1, and on OK the 1 is lowered to 0 again.
    int kmin = ab.AutoMin ? Trunc(ab.CurrentMinx) : ab.MinX;
    if (kmin < last)
        ++kmin;
    kmin = std::max(0, kmin);
    // The stored maximum lies one above the last label shown: with 100 points MaxX 100 shows as
    // 99. The clamp keeps the position on an existing point, or at 0 when there are none.
    int kmax = ab.AutoMax ? Ceil(ab.CurrentMaxx) : ab.MaxX;
    if (kmax >= 1)
        --kmax;
    kmax = std::max(0, std::min(kmax, last));

    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("BottoMaxisDlg"));
    d->setWindowTitle(pick({"设置X坐标轴格式", "Set X-coordinate Format"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* pages = new QTabWidget(d.get());
    root->addWidget(pages);
    auto* p1 = new QWidget(pages);
    p1->setObjectName(QStringLiteral("ts1"));
    auto* f1 = new QFormLayout(p1);
    pages->addTab(p1, pick({"坐标轴选项", "Coordinates Option"}, l));
    auto* pd = new QWidget(pages);
    pd->setObjectName(QStringLiteral("tsdate"));
    auto* fd = new QFormLayout(pd);
    pages->addTab(pd, pick({"日期格式", "Date Format"}, l));

    const bool dateMode = ab.NumberStyle == TNumberStyle::nsDate;
    // Builds one range row and returns what is read back after the run: the edit and its Automatic
    // button. "Fixed" needs no reading, being the opposite of Automatic.
    auto end = [&](const char* edit, const char* picker, const char* autoName, const char* fixedName,
                   const Words& label, int k, bool isAuto) {
        auto* e = new QLineEdit(QString::fromStdString(dateMode ? isoDate(dateOf(k)) : FloatToStr(k)), d.get());
        e->setObjectName(QString::fromUtf8(edit));
        auto* date = new QDateEdit(d.get());
        date->setObjectName(QString::fromUtf8(picker));
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Set before dateChanged is connected below. Otherwise this first value would be copied
        // into the edit, which holds a plain number outside date mode.
        date->setDate(QDate::fromString(QString::fromStdString(isoDate(dateOf(k))), QStringLiteral("yyyy-MM-dd")));
        date->setVisible(false);
        auto* a = new QRadioButton(pick({"自动", "Automatic"}, l), d.get());
        a->setObjectName(QString::fromUtf8(autoName));
        auto* f = new QRadioButton(pick({"固定", "Fixed"}, l), d.get());
        f->setObjectName(QString::fromUtf8(fixedName));
        (isAuto ? a : f)->setChecked(true);
        e->setEnabled(!isAuto);
        QObject::connect(f, &QRadioButton::toggled, e, &QLineEdit::setEnabled);
        // Leaving a picker writes its date into the edit.
        QObject::connect(date, &QDateEdit::dateChanged, e,
                         [e](const QDate& v) { e->setText(v.toString(QStringLiteral("yyyy-MM-dd"))); });
        // Adding the buttons to this layout makes holder their parent. Radio buttons exclude each
        // other among siblings, so the minimum and maximum rows each keep a choice of their own.
        auto* holder = new QWidget(d.get());
        auto* row = new QHBoxLayout(holder);
        row->addWidget(a);
        row->addWidget(f);
        row->addWidget(e);
        row->addWidget(date);
        f1->addRow(pick(label, l), holder);
        return std::tuple{e, a};
    };
    auto [minEdit, minAuto] =
        end("edtmin", "edtMinDate", "rbAutoMin", "rbmanualmin", {"最小值:", "Min:"}, kmin, ab.AutoMin);
    auto [maxEdit, maxAuto] =
        end("edtmax", "edtMaxDate", "rbautomax", "rbmanualmax", {"最大值:", "Max:"}, kmax, ab.AutoMax);
    auto* scale = new QComboBox(d.get());
    scale->setObjectName(QStringLiteral("edtMainScaleStyle"));
    for (const Words& w :
         {Words{"无", "null"}, Words{"外部", "external"}, Words{"内部", "internal"}, Words{"交叉", "cross"}})
        scale->addItem(pick(w, l));
    // The index is the ordinal of the scale style and is cast back on OK, so the items must stay
    // in the order of the enum.
    scale->setCurrentIndex(int(ab.ScaleStyle));
    f1->addRow(pick({"刻度线类型:", "Tick Mark Type:"}, l), scale);
    auto* isDate = new QCheckBox(pick({"X轴标签为日期", "Mark X Axis As Date"}, l), d.get());
    isDate->setObjectName(QStringLiteral("chkDate"));
    isDate->setChecked(dateMode);
    // Dates can be switched on or off only if no series with points starts with a zero date mark.
    // Empty series do not count, and only the first point of a series is looked at.
    isDate->setEnabled(std::none_of(all.Series.begin(), all.Series.end(),
                                    [](const auto& s) { return !s->Data.empty() && s->Data.front().DateMark == 0; }));
    f1->addRow(isDate);
    auto* panel = new QWidget(d.get());
    panel->setObjectName(QStringLiteral("pandate"));
    auto* pf = new QFormLayout(panel);
    // The item positions are cast to and from TDateUnit, so day, month and year must keep the
    // order of that enum.
    auto units = [&](const char* name) {
        auto* c = new QComboBox(d.get());
        c->setObjectName(QString::fromUtf8(name));
        for (const Words& w : {Words{"天", "Day"}, Words{"月", "Month"}, Words{"年", "Year"}})
            c->addItem(pick(w, l));
        return c;
    };
    auto* autoBase = new QRadioButton(pick({"自动", "Automatic"}, l), panel);
    autoBase->setObjectName(QStringLiteral("rbAutoBaseUnit"));
    auto* fixedBase = new QRadioButton(pick({"固定", "Fixed"}, l), panel);
    fixedBase->setObjectName(QStringLiteral("rbManualBaseUnit"));
    (ab.AutoBaseUnit ? autoBase : fixedBase)->setChecked(true);
    auto* baseUnit = units("edtBaseUnit");
    baseUnit->setCurrentIndex(int(ab.BaseUnit));
    // The base-unit label keeps its design text in both languages.
    auto* baseLabel = new QLabel(QStringLiteral("基本单位"), panel);
    baseLabel->setObjectName(QStringLiteral("lblbaseunit"));
    pf->addRow(autoBase, fixedBase);
    pf->addRow(baseLabel, baseUnit);
    auto* autoStep = new QRadioButton(pick({"自动", "Automatic"}, l), panel);
    autoStep->setObjectName(QStringLiteral("rbAutoStep"));
    auto* fixedStep = new QRadioButton(pick({"固定", "Fixed"}, l), panel);
    fixedStep->setObjectName(QStringLiteral("rbManualStep"));
    (ab.AutoStep ? autoStep : fixedStep)->setChecked(true);
    auto* step = new QLineEdit(QString::number(ab.Step), panel);
    step->setObjectName(QStringLiteral("edtstep"));
    auto* dateUnit = units("edtdateunit");
    dateUnit->setCurrentIndex(int(ab.DateUnit));
    pf->addRow(autoStep, fixedStep);
    pf->addRow(pick({"刻度单位:", "Scale Unit:"}, l), step);
    pf->addRow(QString(), dateUnit);
    f1->addRow(panel);
    auto* title = new QLineEdit(QString::fromStdString(ab.Title), d.get());
    title->setObjectName(QStringLiteral("edtTitle"));
    f1->addRow(pick({"标题", "Title"}, l), title);
    auto* angle = new QComboBox(d.get());
    angle->setObjectName(QStringLiteral("edtLabelAngle"));
    angle->addItems({QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("90")});
    // An angle that is not in the list gives -1 from findText and shows as 0; OK then stores 0.
    angle->setCurrentIndex(std::max(0, angle->findText(QString::number(ab.XLabelAngle))));
    f1->addRow(pick({"文字角度", "Label Angle"}, l), angle);
    auto* list = new QListWidget(d.get());
    list->setObjectName(QStringLiteral("listdate"));
    const std::vector<std::string>& formats = DateFormats(TLanguage::Chinese);
    const QDateTime clock = QDateTime::currentDateTime();
    // Day number counted from 30 December 1899 with the time as a fraction: noon on 1 January 1900
    // is 2 + 43200000 / 86400000 = 2.5.
    const double now = QDate(1899, 12, 30).daysTo(clock.date()) + clock.time().msecsSinceStartOfDay() / 86400000.0;
    for (const std::string& f : formats)
        list->addItem(QString::fromStdString(FormatChartDate(f, l, now)));
    // The stored format is compared as text. If it is not in the list, no row is chosen here, and
    // OK without a current row leaves the format alone.
    const auto at = std::find(formats.begin(), formats.end(), chart.Chart().DateFormat);
    if (at != formats.end())
        list->setCurrentRow(int(at - formats.begin()));
    fd->addRow(pick({"格式", "Format"}, l), list);
    // The step controls follow the automatic choices.
    auto refresh = [=] {
        // A fixed step opens its number and unit and closes the base-unit controls; an automatic
        // step does the reverse, with the unit list open only for a fixed base unit.
        const bool fixed = fixedStep->isChecked();
        step->setEnabled(fixed);
        dateUnit->setEnabled(fixed);
        autoBase->setEnabled(!fixed);
        fixedBase->setEnabled(!fixed);
        baseUnit->setEnabled(!fixed && fixedBase->isChecked());
        panel->setVisible(isDate->isChecked());
        pd->setEnabled(isDate->isChecked());
    };
    QObject::connect(fixedStep, &QRadioButton::toggled, d.get(), refresh);
    QObject::connect(fixedBase, &QRadioButton::toggled, d.get(), refresh);
    QObject::connect(isDate, &QCheckBox::toggled, d.get(), refresh);
    // The signals report changes only, so the opening state needs this one direct call.
    refresh();

    addOkCancel(*d, root, l);
    // A dialog that no longer exists after the run counts as cancelled, because the widgets read
    // below went with it.
    if ((run ? run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;

    const int count = int(pts.size());
    // Position of the first point later than the date, or not earlier when notEarlier is set;
    // count when there is none. The result makes sense as a limit only if the date marks ascend.
    auto firstAfter = [&](double date, bool notEarlier) {
        for (int i = 0; i < count; ++i)
            if (notEarlier ? pts[std::size_t(i)].DateMark >= date : pts[std::size_t(i)].DateMark > date)
                return i;
        return count;
    };
    // The search starts at the second character, so "-3" is still a number while "2024-01-05" is a
    // date.
    auto isDateText = [](const std::string& t) { return t.find('-', 1) != std::string::npos; };
    // Text that is not a whole number, such as "2.5" or an empty edit, gives the fallback.
    auto toInt = [](const std::string& t, int fallback) {
        bool ok = false;
        const int v = QString::fromStdString(t).trimmed().toInt(&ok);
        return ok ? v : fallback;
    };
    ab.AutoMin = minAuto->isChecked();
    const std::string minText = minEdit->text().toStdString();
    // A date means the last point on or before it. With points on 1 to 5 January, "2024-01-03"
    // finds position 3 as the first later one, less 1 is 2, and the step below stores 1.
    int minX = isDateText(minText) ? firstAfter(DashDateToDate(minText), false) - 1 : toInt(minText, ab.MinX);
    if (minX >= 1)
        --minX;
    // The minimum must leave some points to its right: with 100 points 96 and above fall back to
    // 0, as does a date before the first point, which arrives here as -1.
    if (minX < 0 || minX >= count - 4)
        minX = 0;
    ab.MinX = minX;
    ab.AutoMax = maxAuto->isChecked();
    const std::string maxText = maxEdit->text().toStdString();
    // A date means the first point on or after it, and the increment restores the stored offset.
    int maxX = isDateText(maxText) ? firstAfter(DashDateToDate(maxText), true) : toInt(maxText, ab.MaxX);
    ++maxX;
    // Exactly count is allowed and means the range reaches past the last point. Anything else is
    // held to last: with 100 points 100 stays, while 101 becomes 99.
    if (maxX != count)
        maxX = std::min(maxX, last);
    if (maxX < 5)
        maxX = 4;
    ab.MaxX = maxX;
    // Limits that cross, for example a minimum of 10 with a maximum of 4, are not used as a fixed
    // range; both ends become automatic.
    if (ab.MinX >= ab.MaxX)
        ab.AutoMin = ab.AutoMax = true;
    ab.DateUnit = TDateUnit(std::max(0, dateUnit->currentIndex()));
    ab.AutoStep = autoStep->isChecked();
    ab.Step = std::max(1, toInt(step->text().toStdString(), ab.Step));
    const int visible = ab.AutoMax && ab.AutoMin ? Round(ab.DataMaxx) - Round(ab.DataMinx) : ab.MaxX - ab.MinX;
    const double h = visible / 2.0;
    // A step that would leave too few ticks turns automatic. With 40 points visible h is 20: a day
    // step of 20 is refused and 19 is kept. A month step of 1 already exceeds 20 / 30, and a year
    // step of 1 needs more than 728 visible points.
    if ((ab.DateUnit == TDateUnit::duDay && ab.Step >= std::min(h, 30.0)) ||
        (ab.DateUnit == TDateUnit::duMonth && ab.Step >= std::min(h / 30, 12.0)) ||
        (ab.DateUnit == TDateUnit::duYear && ab.Step >= h / 364))
        ab.AutoStep = true;
    ab.AutoBaseUnit = autoBase->isChecked();
    ab.BaseUnit = TDateUnit(std::max(0, baseUnit->currentIndex()));
    ab.ScaleStyle = TScaleStyle(std::max(0, scale->currentIndex()));
    ab.Title = title->text().toStdString();
    ab.NumberStyle = isDate->isChecked() ? TNumberStyle::nsDate : TNumberStyle::nsNormal;
    // The flag goes to all series because the next opening derives the date mode from it.
    for (auto& s : all.Series)
        s->IsXlabelDate = isDate->isChecked();
    if (list->currentRow() >= 0)
        chart.Chart().DateFormat = formats[std::size_t(list->currentRow())];
    ab.XLabelAngle = angle->currentText().toInt();
    return true;
}

}  // namespace tzmchart
