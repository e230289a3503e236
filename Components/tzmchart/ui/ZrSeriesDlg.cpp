/*
 * Opens the shared series pages on a single series of the chart and adds the rules for its name
 * and title. Those two edits write to the series as the user types, whereas the template switch
 * waits for OK and is then applied to the whole chart. The pages reach the series through a
 * callback, so the series must stay in place while the dialog is open.
 */
#include "Components/tzmchart/ui/ZrSeriesDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"
#include "Components/tzmchart/ui/ZrSeriesPages.h"

#include "Components/tzmchart/uZrChartDlgRules.h"
#include "Components/tzmchart/uZrZMChart.h"
#include "core/ui/HeapDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tzmchart {

bool EditSeries(TZMChartCore& chart, int index, QWidget* parent, const TSeriesDlgServices& sv) {
    TZrAllSeries& all = chart.AllSe();
    // An index outside the series list returns false before any dialog is built.
    if (index < 0 || index >= all.Count())
        return false;
    TZrSeries& se = all[index];
    const TLanguage l = chart.Language();
    const bool hbar = chart.Chart().IsHBar;
    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("SeriesdDlg"));
    d->setWindowTitle(pick({"设置曲线", "Set Series"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* tabs = new QTabWidget(d.get());
    tabs->setObjectName(QStringLiteral("pgcPageseries"));
    root->addWidget(tabs);
    TSeriesPages pages(tabs, l, kSeriesDlgSeriesNames, {false, hbar}, [&se] { return &se; });
    pages.PickColor = sv.PickColor;
    pages.PickFont = sv.PickFont;

    // A horizontal bar chart offers a single style, while other charts offer the full list.
    if (hbar) {
        pages.Style->addItem(pick({"横柱", "HBar"}, l));
    } else {
        static constexpr Words styles[] = {{"点", "Point"},  {"线", "Line"}, {"柱", "Bar"},      {"多柱", "MultiBar"},
                                           {"面积", "Area"}, {"饼", "pie"},  {"拟和", "Fitline"}};
        for (const Words& w : styles)
            pages.Style->addItem(pick(w, l));
    }
    pages.Style->setEnabled(!all.MultiYPoint);
    pages.UseTemplate->setChecked(chart.Chart().UseTemplate);
    pages.Load();

    // Both handlers are connected after Load, so filling the edits does not run them. This signal
    // fires only for typing, so putting the old name back does not start the check again.
    QObject::connect(pages.Name, &QLineEdit::textEdited, d.get(), [&, name = pages.Name](const QString& text) {
        std::vector<std::string> names;
        for (int i = 0; i < all.Count(); ++i)
            names.push_back(all[i].Name);
        const TNameCheck r = CheckSeriesName(names, index, text.toStdString());
        if (r == TNameCheck::Ok) {
            se.Name = text.toStdString();
            return;
        }
        if (sv.Say)
            sv.Say(SeriesNameMessage(r, l));
        // An empty name leaves the edit empty; a repeated one shows the name again.
        if (r == TNameCheck::Repeat)
            name->setText(QString::fromStdString(se.Name));
    });
    // This signal also fires for setText, so a shortened title runs the handler a second time with
    // the cut text before the outer call stores the same text.
    QObject::connect(pages.Title, &QLineEdit::textChanged, d.get(), [&se, text = pages.Title](const QString& t) {
        const std::string cut = CutSeriesTitle(t.toStdString());
        if (cut != t.toStdString())
            text->setText(QString::fromStdString(cut));
        se.Text = cut;
    });

    addOkCancel(*d, root, l);
    if ((sv.Run ? sv.Run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;
    chart.Chart().UseTemplate = pages.UseTemplate->isChecked();
    // The template flag belongs to the chart as a whole, so each series gets it, not just the
    // edited one, and each has its point symbols set again.
    for (int i = 0; i < all.Count(); ++i) {
        all[i].UseTemplate = chart.Chart().UseTemplate;
        all.SetPointStyleBMP(i, PointSymbols());
    }
    return true;
}

}  // namespace tzmchart
