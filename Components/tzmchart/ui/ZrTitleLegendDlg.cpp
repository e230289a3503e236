#include "Components/tzmchart/ui/ZrTitleLegendDlg.h"

#include "Components/tzmchart/ui/ZrDlgKit.h"

#include "Components/tzmchart/uZrZMChart.h"
#include "Components/tzmchart/ui/ChartPickers.h"
#include "core/ui/HeapDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tzmchart {

bool EditTitles(TZMChartCore& chart, QWidget* parent, const TDialogRunner& run, const TFontPicker& pickFont) {
    const TLanguage l = chart.Language();
    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("TitleDlg"));
    d->setWindowTitle(pick({"设置标题", "Set Title"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* grid = new QGridLayout;
    root->addLayout(grid);
    const TFontPicker picker = pickFont ? pickFont : [dialog = d.get()](TFont& f) { PickFont(f, dialog); };
    struct Row {
        const char* edit;
        const char* button;
        Words label;
        TTitleType type;
    };
    static constexpr Row rows[] = {{"edttitle", "btntitlefont", {"标题:", "Title:"}, TTitleType::ttMainTitle},
                                   {"edtsubtitle", "btn3", {"子标题:", "SubTitle:"}, TTitleType::ttSubTitle},
                                   {"edtdatasource", "btn4", {"数据来源:", "Data Source:"}, TTitleType::ttSource},
                                   {"edtfoot", "btn5", {"脚注:", "Footnote:"}, TTitleType::ttFoot},
                                   {"edtauthor", "btn6", {"作者:", "Author:"}, TTitleType::ttAuthor}};
    std::vector<QLineEdit*> edits;
    int r = 0;
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(QString::fromStdString(chart.Caption(row.type).Text), d.get());
        edit->setObjectName(QString::fromUtf8(row.edit));
        auto* button = new QPushButton(pick({"字体...", "Font..."}, l), d.get());
        button->setObjectName(QString::fromUtf8(row.button));
        const TTitleType type = row.type;
        QObject::connect(button, &QPushButton::clicked, d.get(), [&chart, type, picker] {
            // The chart's own font: the choice acts at once.
            TFont f = chart.Caption(type).Font();
            picker(f);
            chart.Caption(type).SetFont(f);
        });
        grid->addWidget(new QLabel(pick(row.label, l), d.get()), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(button, r, 2);
        edits.push_back(edit);
        ++r;
    }
    auto* align = new QComboBox(d.get());
    align->setObjectName(QStringLiteral("edtTitleAlign"));
    for (const Words& w : {Words{"左", "Left"}, Words{"中", "Center"}, Words{"右", "Right"}})
        align->addItem(pick(w, l));
    align->setCurrentIndex(int(chart.TitleAlign()));
    auto* position = new QComboBox(d.get());
    position->setObjectName(QStringLiteral("edtdatasourceposition"));
    for (const Words& w : {Words{"左上", "Top Left"}, Words{"右上", "Top Right"}, Words{"左下", "Bottom Left"},
                           Words{"右下", "Bottom Right"}})
        position->addItem(pick(w, l));
    position->setCurrentIndex(int(chart.DatasourcePosition()));
    grid->addWidget(new QLabel(pick({"标题对齐:", "Title Alignment"}, l), d.get()), r, 0);
    grid->addWidget(align, r++, 1);
    grid->addWidget(new QLabel(pick({"数据来源对齐:", "Data Source Alignment:"}, l), d.get()), r, 0);
    grid->addWidget(position, r++, 1);
    addOkCancel(*d, root, l, true);
    if ((run ? run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;
    chart.SetTitle(edits[0]->text().toStdString());
    chart.SetTitleFont(chart.Caption(TTitleType::ttMainTitle).Font());
    chart.SetSubTitle(edits[1]->text().toStdString());
    chart.SetSubTitleFont(chart.Caption(TTitleType::ttSubTitle).Font());
    chart.SetTitleAlign(TAlignZM(std::max(0, align->currentIndex())));
    chart.SetDataSource(edits[2]->text().toStdString());
    chart.SetDatasourceFont(chart.Caption(TTitleType::ttSource).Font());
    chart.SetDatasourcePosition(TDataSourcePosition(std::max(0, position->currentIndex())));
    chart.SetFoot(edits[3]->text().toStdString());
    chart.SetFootFont(chart.Caption(TTitleType::ttFoot).Font());
    chart.SetAuthor(edits[4]->text().toStdString());
    chart.SetAuthorFont(chart.Caption(TTitleType::ttAuthor).Font());
    return true;
}

bool EditLegend(TZMChartCore& chart, QWidget* parent, const TDialogRunner& run, const TFontPicker& pickFont) {
    const TLanguage l = chart.Language();
    TZrAllSeries& se = chart.AllSe();
    TFont copy = se.LegendFont;
    core::ui::HeapDialog<QDialog> d(parent);
    d->setObjectName(QStringLiteral("LegendDlg"));
    d->setWindowTitle(pick({"设置图例", "Set Legend"}, l));
    auto* root = new QVBoxLayout(d.get());
    auto* visible = new QCheckBox(pick({"显示图例", "Display Legend"}, l), d.get());
    visible->setObjectName(QStringLiteral("chkLegendVisible"));
    visible->setChecked(se.LegendVisible);
    root->addWidget(visible);
    auto* box = new QGroupBox(pick({"位置", "Position"}, l), d.get());
    box->setObjectName(QStringLiteral("rdoLegendPosition"));
    auto* bl = new QHBoxLayout(box);
    auto* group = new QButtonGroup(d.get());
    int i = 0;
    for (const Words& w : {Words{"顶部", "Top"}, Words{"底部", "Bottom"}, Words{"右侧", "Right"}}) {
        auto* rb = new QRadioButton(pick(w, l), box);
        group->addButton(rb, i++);
        bl->addWidget(rb);
    }
    group->button(int(se.LegendPosition))->setChecked(true);
    root->addWidget(box);
    auto* font = new QPushButton(pick({"图例字体...", "Legend Font"}, l), d.get());
    font->setObjectName(QStringLiteral("btn3"));
    const TFontPicker picker = pickFont ? pickFont : [dialog = d.get()](TFont& f) { PickFont(f, dialog); };
    QObject::connect(font, &QPushButton::clicked, d.get(), [&copy, picker] { picker(copy); });
    root->addWidget(font);
    addOkCancel(*d, root, l, true);
    if ((run ? run(*d) : d.Run()) != QDialog::Accepted || !d)
        return false;
    chart.SetLegendFont(copy);
    se.LegendVisible = visible->isChecked();
    se.LegendPosition = TlegendPosition(std::max(0, group->checkedId()));
    return true;
}

}  // namespace tzmchart
