// The page's work file: indicators added from the catalogue, their node
// properties from the tree server, and their observations from the data
// service into the grid.
#include <QFileDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "core/contracts/ZrExceptions.h"
#include "core/format/UILanguage.h"
#include "core/format/ZrFormat.h"
#include "core/httpclient/ZrHTTPClientWrapper.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/OutsideText.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "core/url/ServerAddress.h"
#include "kovra/addin/ZrKovraCatalogue.h"
#include "kovra/addin/ZrKovraGraphPages.h"
#include "kovra/addin/ZrKovraPage.h"
#include "kovra/addin/ZrKovraSavedFilesPane.h"
#include "kovra/addin/ZrKovraWorkFileLoad.h"
#include "kovra/calc/ZrKovraDataRequest.h"
#include "kovra/calc/ZrKovraPropsAnswer.h"
#include "kovra/calc/uZrKovraSeriesCalc.h"
#include "kovra/core/ZrKovraCommon.h"
#include "kovra/core/ZrKovraContext.h"
#include "kovra/core/ZrKovraDates.h"
#include "kovra/core/ZrKovraLog.h"
#include "kovra/core/ZrKovraTree.h"
#include "kovra/ui/ZrKovraDataGrid.h"
#include "kovra/ui/ZrKovraPageSettings.h"
#include "kovra/ui/ZrKovraTransformDialogs.h"
#include "kovra/ui/ZrKovraTreeWidget.h"
#include "kovra/ui/ZrKovraUi.h"
#include "kovra/ui/ZrKovraWorkFileTree.h"
#include "platform/text/Text.h"

namespace kovra {

namespace {

constexpr const char* kKovraCaptionCn = "经济数据库(Kovra)";
constexpr const char* kKovraCaptionEn = "Economic Database(Kovra)";

std::string seriesDescription(const TZrKovraWorkfileSeries& ASeries) {
    if (!ASeries.POrigSeriesInfo)
        return {};
    return (FieldText(ASeries.POrigSeriesInfo->Description, sizeof ASeries.POrigSeriesInfo->Description));
}

}  // namespace

std::string TfrmKovraPage::SeriesText() const { return FSeriesTitle->text().toStdString(); }

// --- the work file --------------------------------------------------------------------

const TZrKovraSeriesList& TfrmKovraPage::WorkFile() const { return FWorkFileView->Model().SeriesList(); }

TZrKovraWorkfileSeries* TfrmKovraPage::addNodeToWorkFile(const TKovraTreeNode* ANode) {
    if (!ANode || !shownTree() || (ANode->PFlags & 0x10) != 0)
        return nullptr;
    TKovraWorkFileModel::TIndication indication;
    indication.Id = ANode->Id;
    indication.Flags = ANode->PFlags;
    indication.Text = TKovraUtil::GetNodeName(*shownTree(), ANode);
    int depth = 0;
    // Parent ids that run in a circle end at 64 levels.
    for (const TKovraTreeNode* n = ANode; n && n->ParentId != 0 && depth < 64; ++depth)
        n = shownTree()->FindANode(static_cast<std::uint32_t>(n->ParentId));
    indication.Depth = depth;
    indication.ParentId = ANode->ParentId;
    // The user's own series come from the user-data store.
    indication.OwnerId = shownTree()->DBId == kUserDataDBId ? shownTree()->OwnerID : 0;
    indication.DBId = shownTree()->DBId;
    TKovraTreeNodeProps4 props{};
    const TKovraTreeNodeProps4* known = NodeProps(static_cast<std::uint32_t>(ANode->Id));
    if (known && shownTree()->DBId != kUserDataDBId) {
        indication.Props = known;
    } else {
        // Until the node's properties arrive each observation stands on its day.
        props.TimeFrequency = static_cast<std::uint8_t>(TZrKovraFreqType::ftEveryday);
        props.DataFormat = static_cast<std::uint8_t>(TZrKovraDataFormatType::dftGeneral);
    }
    TKovraWorkFileNode* node = FWorkFileView->Model().AddANode(indication);
    TZrKovraWorkfileSeries* added = node->Data;
    TZrKovraSeriesInfo5& info = added->SeriesInfo();
    if (!indication.Props) {
        info.Props = props;
        // The catalogue's own dates until the properties come.
        if (ANode->PProps) {
            info.Props.BeginDate = ANode->PProps->BeginDate;
            info.Props.EndDate = ANode->PProps->EndDate;
        }
    }
    std::memcpy(info.Props.Description, info.Description, sizeof info.Props.Description);
    added->GUID = NewKovraGUID();
    return added;
}

void TfrmKovraPage::AddIndicationsToWorkFile() {
    if (DataGraphPages()->currentIndex() != 0 || !shownTree())
        return;
    FJustAdded.clear();
    // In the order the catalogue shows them.
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(TreeView(), QTreeWidgetItemIterator::Selected); *it; ++it)
        items.push_back(*it);
    if (items.empty() && TreeView()->currentItem())
        items.push_back(TreeView()->currentItem());
    for (QTreeWidgetItem* item : items)
        if (TZrKovraWorkfileSeries* s = addNodeToWorkFile(TZrKovraTreeWidgetItems::NodeOfItem(item)))
            FJustAdded.push_back(s);
    if (FJustAdded.empty())
        return;
    refreshWorkFileView();
    setWorkFileDirty(true);
}

bool TfrmKovraPage::QueryIndicationsCanViewData() const {
    if (DataGraphPages()->currentIndex() != 0)
        return false;
    for (QTreeWidgetItem* item : TreeView()->selectedItems())
        if (const TKovraTreeNode* n = TZrKovraTreeWidgetItems::NodeOfItem(item); n && (n->PFlags & 0x10) == 0)
            return true;
    return false;
}

void TfrmKovraPage::refreshWorkFileView() {
    FWorkFileView->Refresh();
    updateCommands();
}

void TfrmKovraPage::wireWorkFileView() {
    TKovraWorkFileModel& model = FWorkFileView->Model();
    model.State = &FSettings->State();
    // Series the grid shows, or a running request reads, stay in the list.
    model.IsInGridList = [this](const TZrKovraWorkfileSeries* ASeries) {
        const auto has = [ASeries](const TZrKovraSeriesList& AList) {
            return std::find(AList.begin(), AList.end(), ASeries) != AList.end();
        };
        return has(FDataView->Model().SeriesList) || FLoad->Reads(ASeries);
    };
    FWorkFileView->IsLoadPossible = [this] { return DataGraphPages()->currentIndex() == 0 && !IsLoadingData(); };
    FWorkFileView->OnLoadData = [this] { LoadWorkFileData(); };
    FWorkFileView->OnHostAction = [this](int AAction) {
        switch (AAction) {
            case waSaveTemplate:
                SaveGraphExecute();
                break;
            case waNewTemplate:
                NewWorkFile();
                break;
            case waOpenTemplate:
                DoOpenTemplateFile();
                break;
            case waAddFavorite:
                FSavedFiles->LoadMyKovra();
                break;
            default:
                break;
        }
    };
    // The transformation dialogs fill the derived series; the data request
    // computes them with the next load.
    FWorkFileView->OnTransform = [this](int AAction, TZrKovraWorkfileSeries* AEditSeries) {
        if (std::unique_ptr<TKovraTransformDialog> dialog =
                MakeKovraTransformDialog(AAction, *FWorkFileView, AEditSeries, this))
            core::ui::ExecWatched(dialog.release());  // it goes with this page
    };
    FWorkFileView->OnChanged = [this] {
        FJustAdded.clear();
        setWorkFileDirty(true);
    };
    FWorkFileView->WorkFilePath = GetKovraUserFolder(FContext ? FContext->GetUserID() : std::string());
    FWorkFileView->ChooseFavoriteFile = [this](const std::filesystem::path& AProposed) {
        return std::filesystem::u8path(
            core::ui::AskSaveFileName(this, QString::fromUtf8(SelectTextByLanguage("加入收藏", "Add Favorite")),
                                      QString::fromStdString(AProposed.string()),
                                      QStringLiteral("Zelm kovra series files (*.qss)"), nullptr,
                                      QFileDialog::DontUseNativeDialog)
                .toStdString());
    };
}

void TfrmKovraPage::setWorkFileDirty(bool AValue) {
    FWorkFileDirty = AValue;
    updateCommands();
}

bool TfrmKovraPage::IsLoadingData() const { return FLoad->Running(); }

int TfrmKovraPage::RunningDataRequests() { return TKovraWorkFileLoad::RunningRequests(); }

void TfrmKovraPage::stopDataRequest() {
    if (!FLoad->Stop())
        return;
    FCatalogue->ApplyPendingProps();
}

bool TfrmKovraPage::LoadWorkFileData() {
    FJustAdded.clear();
    return ViewData();
}

bool TfrmKovraPage::ViewData() {
    TKovraWorkFileModel& model = FWorkFileView->Model();
    if (!FContext || model.SeriesList().empty())
        return false;
    // The selected series of the work file, else those just added, else all
    // it shows.
    TZrKovraSeriesList chosen;
    for (QTreeWidgetItem* item : FWorkFileView->selectedItems())
        if (const TKovraWorkFileNode* n = TWorkFileTreeView::NodeOfItem(item))
            chosen.push_back(n->Data);
    if (chosen.empty())
        chosen = FJustAdded;
    if (chosen.empty())
        for (const TKovraWorkFileNode* n : model.Nodes())
            chosen.push_back(n->Data);
    TZrKovraSeriesList visible;
    for (TZrKovraWorkfileSeries* s : chosen)
        if (s && s->POrigSeriesInfo && !s->POrigSeriesInfo->IsFolder && !s->IsBlankSeries())
            visible.push_back(s);
    // A catalogue that fills the frame gives way to the data.
    if (FSplit->AtRightEdge())
        FSplit->Restore();
    if (visible.empty())
        return false;
    if (static_cast<int>(visible.size()) > kMaxViewSeries) {
        ShowLanguageMessageBoxEx(core::format::Format("超过了允许的批次提取的最大限制:%d!", {kMaxViewSeries}),
                                 core::format::Format("Series exceed the allowed limination:%d!", {kMaxViewSeries}),
                                 kKovraCaptionCn, miInformation, kKovraCaptionEn);
        return false;
    }
    stopDataRequest();
    // The tree the request marks stays until its result is shown.
    FLoad->Start(*FContext, model.SeriesList(), visible, shownTree());
    FSeriesTitle->setText(QString::fromUtf8(
        core::format::Format(SelectTextByLanguage("正在读取%d个指标的数据...", "Loading the data of %d series..."),
                             {static_cast<int>(visible.size())})));
    updateCommands();
    return true;
}

void TfrmKovraPage::dataLoaded(int ACode, const TZrKovraSeriesList& AShown) {
    FCatalogue->ApplyPendingProps();
    updateCommands();
    if (const TKovraAnswerText* m = KovraAnswerText(ACode)) {
        core::ui::SetOutsideText(FSeriesTitle, QString::fromUtf8(SelectTextByLanguage(m->Cn, m->En)));
        ShowLanguageMessageBoxEx(m->Cn, m->En, kKovraCaptionCn, miInformation, kKovraCaptionEn);
        return;
    }
    if (ACode == TZrKovraDataRequestAdapter::kCodeTransportFailure) {
        core::ui::SetOutsideText(FSeriesTitle,
                                 QString::fromUtf8(SelectTextByLanguage("数据读取失败 (", "The data failed (") +
                                                   std::to_string(ACode) + ")"));
        return;
    }
    int observations = 0;
    for (const TZrKovraWorkfileSeries* s : AShown)
        observations += static_cast<int>(s->Values.size());
    const std::string first = AShown.empty() ? std::string() : seriesDescription(*AShown.front());
    core::ui::SetOutsideText(
        FSeriesTitle,
        QString::fromUtf8(
            AShown.size() == 1
                ? first + core::format::Format(SelectTextByLanguage(" %d个观测值", " %d observations"), {observations})
                : core::format::Format(SelectTextByLanguage("%d个指标, %d个观测值", "%d series, %d observations"),
                                       {static_cast<int>(AShown.size()), observations})));
    FJustAdded.clear();
    FDataView->Model().SeriesList = AShown;
    FDataView->Model().DisplayDateList.clear();
    FDataView->Bind(true);
    FGraphs->SetGraphDataPending();
    refreshWorkFileView();
    FGraphs->ViewGraph(true);
}

}  // namespace kovra
