/*
 * Rebuilds both label texts from scratch at each Refresh. One walk over the view's model gives the
 * total, the number of selected rows and the position of the first, from which the left text is
 * formatted; the right text is derived from the work file's path. Between calls only the labels
 * hold state, so the bar keeps showing what the last Refresh saw.
 */
#include "kovra/addin/ZrKovraWorkFileStatusBar.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeWidget>

#include <functional>

#include "core/format/ZrFormat.h"
#include "core/ui/OutsideText.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

// The rows of a model in tree order (the top level first, each row before
// its children).
void walkModelRows(const QAbstractItemModel& AModel, const QModelIndex& AParent,
                   const std::function<void(const QModelIndex&)>& AVisit) {
    // Goes through the model, not the visible items, so rows under a collapsed parent are visited
    // too. Column 0 stands for the row.
    for (int r = 0; r < AModel.rowCount(AParent); ++r) {
        const QModelIndex index = AModel.index(r, 0, AParent);
        AVisit(index);
        walkModelRows(AModel, index, AVisit);
    }
}

// A derived series alone selected shows its formula after the counts.
std::string kovraFormulaSuffix(const TWorkFileTreeView& AView) {
    const QList<QTreeWidgetItem*> items = AView.selectedItems();
    const TKovraWorkFileNode* node = items.size() == 1 ? TWorkFileTreeView::NodeOfItem(items.front()) : nullptr;
    const TZrKovraWorkfileSeries* series = node ? node->Data : nullptr;
    // Blank rows, folders and rows without series information have no formula to show.
    if (!series || !series->POrigSeriesInfo || series->IsBlankSeries() || TKovraWorkFileModel::IsFolder(series))
        return {};
    // The field holds code page 936 bytes, while the panel's text is put together in UTF-8.
    const std::string_view formula = KovraFieldText(series->POrigSeriesInfo->Formula);
    return formula.empty() ? std::string() : " :" + platform::text::cp936ToUtf8(formula);
}

}  // namespace

TKovraWorkFileStatusBar::TKovraWorkFileStatusBar(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("plKovraInformation"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 1, 0, 1);
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        FPanels[i] = new QLabel(this);
        FPanels[i]->setObjectName(QStringLiteral("lblKovraStatusPanel%1").arg(i));
        FPanels[i]->setMinimumWidth(i == 0 ? 200 : 120);
    }
    FPanels[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FPanels[0], 5);
    layout->addWidget(FPanels[1], 4);
}

void TKovraWorkFileStatusBar::Refresh(const TWorkFileTreeView& AView, const std::filesystem::path& AWorkFileName) {
    FThread.check();
    const QAbstractItemModel& model = *AView.model();
    const QItemSelectionModel* selection = AView.selectionModel();
    // All three come from the same walk; first is a position counted from 1 and stays 0 while
    // nothing is selected.
    int count = 0, selected = 0, first = 0;
    walkModelRows(model, {}, [&](const QModelIndex& AIndex) {
        ++count;
        // The increment runs only for selected rows, and count already includes the current one.
        // With five rows, the second and fourth selected, first becomes 2, selected 2 and count 5.
        if (selection && selection->isSelected(AIndex) && selected++ == 0)
            first = count;
    });
    if (selected == 0)
        FPanels[0]->setText(QString::fromUtf8(
            "  " +
            core::format::Format(SelectTextByLanguage("总指标数", "Series Count") + std::string(":%d"), {count})));
    else
        core::ui::SetOutsideText(
            FPanels[0],
            QString::fromUtf8("  " +
                              core::format::Format(SelectTextByLanguage("[行]:%d [总指标数]:%d [选中指标]:%d",
                                                                        "Rows %d(series) of %d:%d series selected"),
                                                   {first, count, selected}) +
                              kovraFormulaSuffix(AView)));
    std::string caption;
    // With no file name the caption stays empty, which clears the name shown before.
    if (!AWorkFileName.empty())
        MakeTemplateNameCaption(AWorkFileName.string(), caption);
    // The trailing blanks keep the right-aligned caption off the edge.
    core::ui::SetOutsideText(FPanels[1], QString::fromUtf8(caption + "  "));
}

std::string TKovraWorkFileStatusBar::Text(int APanel) const {
    // The negative check comes before the cast to std::size_t, which would turn -1 into a huge
    // index.
    return APanel >= 0 && APanel < int(FPanels.size()) ? FPanels[std::size_t(APanel)]->text().toStdString()
                                                       : std::string();
}

}  // namespace kovra
