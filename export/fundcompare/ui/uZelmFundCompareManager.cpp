/*
 * Drives the comparison windows from one counted manager. Opening a window starts a configuration
 * download; when that ends, the configuration is loaded and the window shown. For index values,
 * the leaf functions of a tree become a command, a worker sends it, and the answer's columns go
 * back to the same leaves by position, so the tree walk must keep one order on both ways. The
 * current family type steers the configuration, the sector tree and the command alike, and weak
 * handles plus a query token drop steps that arrive too late.
 */
#include "export/fundcompare/ui/uZelmFundCompareManager.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "core/commands/ZrCommand.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommPool.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/log/AppLogs.h"
#include "core/sector/uZrToolsSector.h"
#include "core/ui/GuardedPost.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/QtKeys.h"
#include "core/ui/QtLoop.h"
#include "export/fundcompare/FundCompareAddIn.h"
#include "export/fundcompare/FundCompareQueries.h"
#include "export/fundcompare/ui/ufrmFundWebUI.h"
#include "platform/text/Text.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/pages/SectorItems.h"

namespace fundcompare::ui {

namespace {

// Between calls, gManager is set exactly while gRefCount is above 0; CreateManagerSingleton and
// Free change the two together, without a lock.
TFuncCompareManager* gManager = nullptr;
int gRefCount = 0;

// Null when there is no add-in context, so callers test the result before use.
ZrPtr<IZrCache> Cache() {
    IZrContext* context = FundCompareContext();
    return context ? context->GetCache() : nullptr;
}

// Puts a node before its children, which gives AllNodes its depth-first order.
void CollectNodes(QTreeWidgetItem* ANode, std::vector<QTreeWidgetItem*>& AOut) {
    AOut.push_back(ANode);
    for (int i = 0; i < ANode->childCount(); ++i)
        CollectNodes(ANode->child(i), AOut);
}

}  // namespace

// Handed out by reference so a caller can install a runner; while it is empty, RunModal uses the
// watched loop.
std::function<int(QDialog&)>& ModalRunner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

int RunModal(QDialog& ADialog) {
    if (ModalRunner())
        return ModalRunner()(ADialog);
    return core::ui::ExecWatched(&ADialog, true).value_or(QDialog::Rejected);
}

// Returns a snapshot: a tree with A holding B and C, followed by D, gives A, B, C, D. Nodes added
// later are not in it, and the pointers last no longer than the tree's items.
std::vector<QTreeWidgetItem*> AllNodes(QTreeWidget& ATree) {
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; i < ATree.topLevelItemCount(); ++i)
        CollectNodes(ATree.topLevelItem(i), out);
    return out;
}

// The pointer is stored as an integer under kFunctionRole. A node without that data reads as 0 and
// so gives null, which callers treat as "not a function".
TFunction* FunctionOf(QTreeWidgetItem* ANode) {
    return ANode ? reinterpret_cast<TFunction*>(ANode->data(0, kFunctionRole).value<quintptr>()) : nullptr;
}

std::vector<TIndexEntry> IndexEntriesOf(QTreeWidget& ATree) {
    std::vector<TIndexEntry> entries;
    for (QTreeWidgetItem* node : AllNodes(ATree)) {
        const TFunction* f = FunctionOf(node);
        // Group nodes are passed over even if they carry a function; only leaves become entries.
        if (!f || node->childCount() > 0)
            continue;
        TIndexEntry e;
        e.Id = f->Id;
        e.Command = f->Command;
        e.FunctionType = f->FunctionType;
        for (const TParams& p : f->ParamsArray)
            e.ParamValues.push_back(p.value);
        // Unticked leaves are kept too, with the flag telling them apart, so the choice is left to
        // the command's assembly.
        e.Ticked = node->checkState(0) == Qt::Checked;
        entries.push_back(std::move(e));
    }
    return entries;
}

TFuncCompareManager::TFuncCompareManager() = default;

TFuncCompareManager::~TFuncCompareManager() {
    // The weak handle goes first, so a download or query step that arrives later finds no manager.
    // Windows already closed have null pointers, and deleting null does nothing.
    FWeak.invalidate();
    for (const QPointer<TfrmFundWebUI>& w : FWindows)
        delete w.data();
}

TFuncCompareManager* TFuncCompareManager::CreateManagerSingleton() {
    if (!gManager)
        gManager = new TFuncCompareManager;
    ++gRefCount;
    return gManager;
}

// Two creations need two calls here before the manager is deleted. A call at count 0 returns at
// once, so the count can't go negative.
void TFuncCompareManager::Free() {
    if (gRefCount <= 0)
        return;
    if (--gRefCount == 0) {
        delete gManager;
        gManager = nullptr;
    }
}

int TFuncCompareManager::RefCount() { return gRefCount; }

TFuncCompareManager* TFuncCompareManager::Instance() { return gManager; }

void TFuncCompareManager::ShowFormWebUI(TMoudleType AType, const std::string& AZelmCodeList) {
    FThread.check();
    if (AType < 1 || AType > 5)
        return;
    auto* window = new TfrmFundWebUI(AType);
    // A closed comparison goes with its browser page: another opening makes
    // a new one, so hidden windows never pile up.
    window->setAttribute(Qt::WA_DeleteOnClose);
    FWindows.push_back(window);
    // Windows closed since the last opening have left null pointers behind; they are swept out
    // here.
    std::erase_if(FWindows, [](const QPointer<TfrmFundWebUI>& w) { return w.isNull(); });
    FMoudleType = AType;
    // Blank parts are dropped and the rest trimmed: "A1, ,B2" gives A1 and B2. An empty list
    // leaves the window's own selection as it is.
    std::vector<std::string> codes;
    for (const std::string& c : platform::text::splitText(AZelmCodeList, ','))
        if (!platform::text::trim(c).empty())
            codes.emplace_back(platform::text::trim(c));
    // The configuration comes first; the window opens once it is there (or
    // the download failed and the saved one serves). The step reaches the
    // window only while it lives, the manager through its weak handle.
    IZrContext* context = FundCompareContext();
    const auto toWindow = core::GuardedPoster(window);
    StartConfigDownload(
        context ? context->GetCommPool() : nullptr, AType,
        [toWindow](std::function<void()> AStep) { toWindow([step = std::move(AStep)](TfrmFundWebUI&) { step(); }); },
        [weak = FWeak.ref(), target = QPointer<TfrmFundWebUI>(window), AType, codes = std::move(codes)](bool) {
            if (TFuncCompareManager* self = weak.get(); self && target)
                self->OpenWebUI(*target, AType, codes);
        });
}

void TFuncCompareManager::OpenWebUI(TfrmFundWebUI& AWindow, TMoudleType AType, const std::vector<std::string>& ACodes) {
    FThread.check();
    // Set again because another window of a different type may have been opened while this
    // download ran, and LoadConfig goes by this field.
    FMoudleType = AType;
    try {
        // On a throw the window is removed through deleteLater rather than a direct delete, since
        // this step is still running with a reference to it.
        LoadConfig();
    } catch (const std::exception& e) {
        // No configuration: the window never opens.
        AWindow.deleteLater();
        ShowMessage(TMessageKind::Error, e.what());
        return;
    }
    // Codes handed in are put in place before the window is shown and its compare step runs, so
    // that step starts with them.
    if (!ACodes.empty()) {
        AWindow.SetTransferMode(0);
        AWindow.CpidList() = ACodes;
    }
    AWindow.show();
    AWindow.btnShowCompareFormClick();
}

void TFuncCompareManager::LoadConfig() {
    FThread.check();
    // One configuration is held at a time: going from type 1 to 2 and back reads it three times,
    // while repeated calls for one type read it once.
    if (FConfig && FConfigType == FMoudleType)
        return;
    // Built aside and moved in after Perform succeeds, so a throw leaves the former configuration
    // and its type still matching each other.
    auto config = std::make_unique<TConfigManager>(ConfigFilePath(FMoudleType));
    config->Perform();
    FConfig = std::move(config);
    FConfigType = FMoudleType;
}

void TFuncCompareManager::FillSectorTree(QTreeWidget& ATree) {
    FThread.check();
    const ZrPtr<IZrCache> cache = Cache();
    widgets::TSectorTreeItems nodes(ATree);
    nodes.Clear();
    if (!cache)
        return;
    // Type 5 has a sector of its own. Type 1 takes the fund sub-sectors that are not excluded, and
    // the other types take the first sub-sector whose name matches theirs; without a match the
    // tree stays empty.
    if (FMoudleType == 5) {
        if (const ZrPtr<IZrSector> sector = cache->GetSector("理财产品"))
            TZrSectorTools::FillSystemSectorTree(sector.get(), nodes);
    } else {
        const ZrPtr<IZrSector> funds = cache->GetSector("基金");
        if (!funds) {
            ShowMessage(TMessageKind::Information, "[基金] 板块数据未取到，请升级配置文件");
            return;
        }
        if (FMoudleType == 1) {
            for (std::int32_t i = 0; i < funds->GetSubSectorTotal(); ++i) {
                const ZrPtr<IZrSector> sub = funds->GetSubSector(i);
                if (sub && !IsExcludedFundSubSector(sub->GetSectorName()))
                    TZrSectorTools::FillSectorTree(sub.get(), nullptr, nodes, true);
            }
        } else {
            ZrPtr<IZrSector> family;
            const std::string name = FundSubSectorName(FMoudleType);
            for (std::int32_t i = 0; i < funds->GetSubSectorTotal() && !family; ++i) {
                const ZrPtr<IZrSector> sub = funds->GetSubSector(i);
                if (sub && sub->GetSectorName() == name)
                    family = sub;
            }
            if (family)
                TZrSectorTools::FillSystemSectorTree(family.get(), nodes);
        }
    }
    // The leaf sectors get their products.
    std::vector<QTreeWidgetItem*> leaves;
    // The leaf list is complete before any product is added, so a product node can't be taken for
    // a sector.
    for (QTreeWidgetItem* node : AllNodes(ATree))
        if (node->childCount() == 0)
            leaves.push_back(node);
    for (QTreeWidgetItem* leaf : leaves) {
        const ZrPtr<IZrSector> sector = cache->GetSector(leaf->text(0).toStdString());
        if (!sector)
            break;
        // Codes the cache has no security for are left out. The code is kept under
        // kSectorCodeRole, where GetSectorMember reads it, as the node's text shows just the name.
        for (const std::string& code : sector->GetElementAll()) {
            const ZrPtr<IZrSecurity> sec = cache->GetSecurity(code);
            if (!sec)
                continue;
            auto* item = new QTreeWidgetItem(leaf, QStringList(QString::fromStdString(sec->GetStockName())));
            item->setData(0, widgets::kSectorCodeRole, QString::fromStdString(code));
        }
    }
}

std::string TFuncCompareManager::GetSectorMember(QTreeWidgetItem* ANode) {
    return ANode ? ANode->data(0, widgets::kSectorCodeRole).toString().toStdString() : std::string();
}

void TFuncCompareManager::OnEdCodeChange(QLineEdit& AEdit) {
    FThread.check();
    // Clearing changes the text again and may bring the call back here; the empty test ends that
    // second round.
    if (!AEdit.text().isEmpty())
        AEdit.clear();
}

ZrPtr<IZrSecurity> TFuncCompareManager::ProcessSmartInput(QWidget& AControl, std::uint16_t AKey) {
    FThread.check();
    IZrContext* context = FundCompareContext();
    const ZrPtr<IZrMasterPage> master = context ? context->GetActiveMasterPage() : nullptr;
    if (!master)
        return nullptr;
    // The window's bottom-left corner at the field's right end, a pixel above it.
    const QPoint at = AControl.mapToGlobal(QPoint(AControl.width(), -1));
    // The typed key is passed on as the first character, so it isn't lost when the input window
    // takes over.
    TZrCommand* command =
        master->ShowSmartInputEx(TPoint{at.x(), at.y()}, anBottomLeft, core::SmartInputFirstChar(AKey), true);
    const ZrPtr<IZrCache> cache = Cache();
    return command && cache ? cache->GetSecurity(command->CommandName()) : nullptr;
}

bool TFuncCompareManager::OnEdCodeKeyDown(QLineEdit& AEdit, QKeyEvent& AKey) {
    FThread.check();
    // Each outcome except a newly added fund clears FCurrentInputCode, so a non-empty code means
    // the last key led to an addition.
    const ZrPtr<IZrSecurity> sec = ProcessSmartInput(AEdit, core::VirtualKeyFromQt(AKey));
    if (!sec) {
        FCurrentInputCode.clear();
        return true;
    }
    const std::string type = sec->GetStockType();
    if (type != "OF" && type != "J") {
        ShowMessage(TMessageKind::Error, "无效的基金代码: [" + sec->GetStockCode() + "]");
        FCurrentInputCode.clear();
        return true;
    }
    const QString name = QString::fromStdString(sec->GetStockName());
    // Duplicates are judged by exact name, not by code. The name and its code are added in the
    // same step; a name already listed, or no list at all, adds neither.
    if (FlbList && FlbList->findItems(name, Qt::MatchExactly).isEmpty()) {
        FlbList->addItem(name);
        FCpidList.push_back(sec->GetZelmCode());
        FCurrentInputCode = sec->GetZelmCode();
    } else {
        FCurrentInputCode.clear();
    }
    return true;
}

void TFuncCompareManager::AssembleCommand(QTreeWidget& ATree) {
    FThread.check();
    const TAssembledCommand c = fundcompare::AssembleCommand(IndexEntriesOf(ATree), Today(), FMoudleType);
    // An entry that can't go into the query is logged and the rest still goes ahead.
    for (const std::string& skipped : c.Skipped)
        AppLog::TryLine("FundCompare: left out of the index query: " + skipped);
    FIndexList = c.IndexList;
    FCmmandText = c.FunctionPart;
}

// The product code joins at this point, so it must be set, and AssembleCommand run, before the
// call, as InvokeIndexValue does.
std::string TFuncCompareManager::GetCommand() const { return IndexQueryCommand(FCmmandText, FZelmCode); }

void TFuncCompareManager::InvokeIndexValue(QTreeWidget& ATree, const std::string& AZelmCode) {
    FThread.check();
    FCheckTree = &ATree;
    FZelmCode = AZelmCode;
    AssembleCommand(ATree);
    IZrContext* context = FundCompareContext();
    if (!context)
        return;
    // Each query takes a new number and its answer must still match it: if query 8 starts while 7
    // is running, the answer to 7 is dropped, its error message included.
    const std::uint64_t token = ++FQueryToken;
    const platform::WeakRef<TFuncCompareManager> weak = FWeak.ref();
    // The answer is posted to the Qt loop, so the weak handle and token are tested on the thread
    // that changes them.
    StartIndexQuery(
        context->GetCommPool(), IndexQueryBody(GetCommand()),
        [](std::function<void()> AStep) { core::PostToQtLoop(std::move(AStep)); },
        [weak, token](std::string AAnswer, std::string AError) {
            TFuncCompareManager* self = weak.get();
            if (!self || token != self->FQueryToken)
                return;
            if (!AError.empty()) {
                ShowMessage(TMessageKind::Error, "错误信息：" + AError);
                return;
            }
            if (!AAnswer.empty()) {
                self->FillValue2CheckTree(AAnswer);
                AppLog::TryLine("end Synchronize(FillValue2CheckTree);");
            }
        });
}

void TFuncCompareManager::ForgetTree(QTreeWidget* ATree) {
    FThread.check();
    // Another tree's farewell leaves the running query alone; for the remembered one, the raised
    // token also silences a late error message.
    if (FCheckTree == ATree) {
        FCheckTree = nullptr;
        ++FQueryToken;
    }
}

void TFuncCompareManager::FillValue2CheckTree(const std::string& AOutputStream) {
    FThread.check();
    QTreeWidget* tree = FCheckTree.data();
    if (!tree)
        return;
    AppLog::TryLine("DecodeResponsedData(AOutputStream);");
    screener::broker::TPelmoResponse response;
    try {
        response.Deserialize(AOutputStream);
        // These pointers look into the response, which therefore has to outlive the loop below.
        std::vector<const screener::broker::TPelmoReportColumn*> columns;
        if (response.Report)
            for (const auto& c : response.Report->Columns)
                columns.push_back(c.get());
        std::size_t k = 0;
        // The column number moves on for index functions alone: leaves of kinds index, other,
        // index take columns 0, none and 1. The leaves must therefore stand in the order the
        // command was built from.
        for (QTreeWidgetItem* node : AllNodes(*tree)) {
            TFunction* f = FunctionOf(node);
            if (!f || node->childCount() > 0 || !IsIndexFunction(f->FunctionType))
                continue;
            f->value = IndexValueOfColumn(columns, k++, f->Result);
        }
    } catch (const std::exception& e) {
        ShowMessage(TMessageKind::Error, std::string("错误信息1：") + e.what());
    }
    // Values are written into the functions, not the tree items, so Qt sees no change and the
    // repaint has to be asked for. It also runs after an error, when some values may already be
    // in.
    tree->viewport()->update();
}

bool TFuncCompareManager::IsByte(const std::string& AValue) {
    if (platform::text::parseInt64(AValue))
        return true;
    ShowMessage(TMessageKind::Error, "传入的数据不能转换为 Byte 类型，请检查传入的 string类型数据！");
    return false;
}

}  // namespace fundcompare::ui
