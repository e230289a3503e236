#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "export/fundcompare/FundCompareConfig.h"
#include "export/fundcompare/FundCompareRules.h"
#include "platform/msgwin/WeakRef.h"
#include "platform/thread/ThreadAffinity.h"

class IZrSecurity;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
template <class T>
class ZrPtr;

// The single object behind the comparison windows: the current family,
// its configuration, the product tree, the code field's smart input and
// the index-value query of one product. Main thread only (checked at each
// entry point); the query runs on a worker whose answer comes back to a
// weak handle of the manager and is dropped when its tree is gone.
namespace fundcompare::ui {

class TfrmFundWebUI;

// How a modal dialog runs: watched through its loop in the program (a
// dialog made with new; one that went during its loop answers a rejection,
// and the caller checks its window before touching it); tests drive the
// dialog and return its result.
std::function<int(QDialog&)>& ModalRunner();
int RunModal(QDialog& ADialog);

// The item data role of an index tree's function (a TFunction*).
inline constexpr int kFunctionRole = 0x0100 + 21;

class TFuncCompareManager {
public:
    // The shared manager, made on first use; each call adds one to its count.
    static TFuncCompareManager* CreateManagerSingleton();
    // Takes one from the count; the manager goes at 0.
    static void Free();
    static int RefCount();
    // The manager if there is one (no count).
    static TFuncCompareManager* Instance();

    // A new comparison window for types 1 to 5 (others do nothing). The
    // configuration is downloaded on a worker first; the window opens when
    // it is in and reads, and without one the configuration's error is told
    // instead.
    void ShowFormWebUI(TMoudleType AType, const std::string& AZelmCodeList);

    TMoudleType MoudleType() const { return FMoudleType; }
    void SetMoudleType(TMoudleType AValue) { FMoudleType = AValue; }
    std::string IndexFileName() const { return fundcompare::IndexFileName(FMoudleType); }
    const std::string& IndexList() const { return FIndexList; }
    const std::vector<std::string>& CpidList() const { return FCpidList; }
    const std::string& CurrentInputCode() const { return FCurrentInputCode; }
    const std::string& CommandText() const { return FCmmandText; }

    // The products to choose from for the current family.
    void FillSectorTree(QTreeWidget& ATree);
    // The code of a product node; empty for a sector node.
    static std::string GetSectorMember(QTreeWidgetItem* ANode);

    // The code field: its text stays empty while keys are typed.
    void OnEdCodeChange(QLineEdit& AEdit);
    // A key typed into the code field opens smart input; a fund chosen
    // joins the dialog's list. True: the key was used up.
    bool OnEdCodeKeyDown(QLineEdit& AEdit, QKeyEvent& AKey);
    // The security chosen through smart input, null when none.
    ZrPtr<IZrSecurity> ProcessSmartInput(QWidget& AControl, std::uint16_t AKey);
    // The dialog the smart-input window is placed by, its name list.
    void SetFundComparFrm(QWidget* AForm) { FFundComparFrm = AForm; }
    void SetLbList(QListWidget* AList) { FlbList = AList; }

    // Rebuilds the index list and the command's function part from a tree.
    void AssembleCommand(QTreeWidget& ATree);
    // The whole command for the current product.
    std::string GetCommand() const;
    // Starts the value query of one product into the tree.
    void InvokeIndexValue(QTreeWidget& ATree, const std::string& AZelmCode);
    // The tree is going: an answer that arrives later is dropped.
    void ForgetTree(QTreeWidget* ATree);
    // Writes an answer's values into the remembered tree.
    void FillValue2CheckTree(const std::string& AOutputStream);

    // The configuration of the current family (made and read on first use).
    void LoadConfig();

    // A message box, through the add-in's services.
    static bool IsByte(const std::string& AValue);

private:
    TFuncCompareManager();
    ~TFuncCompareManager();
    // The configuration is in: the window of ShowFormWebUI opens.
    void OpenWebUI(TfrmFundWebUI& AWindow, TMoudleType AType, const std::vector<std::string>& ACodes);

    std::string FIndexList;
    std::vector<std::string> FCpidList;
    TMoudleType FMoudleType = 1;
    std::unique_ptr<TConfigManager> FConfig;
    TMoudleType FConfigType = 0;
    std::string FZelmCode;
    std::string FCmmandText;
    QPointer<QTreeWidget> FCheckTree;
    // Voids the answers of older queries.
    std::uint64_t FQueryToken = 0;
    std::string FCurrentInputCode;
    QPointer<QListWidget> FlbList;
    QPointer<QWidget> FFundComparFrm;
    // The windows open; each goes when it closes, the rest with the manager.
    std::vector<QPointer<TfrmFundWebUI>> FWindows;
    platform::ThreadAffinity FThread;
    platform::WeakFactory<TFuncCompareManager> FWeak{this};
};

// The index tree's entries in index order (function nodes without
// children), as the command sees them.
std::vector<TIndexEntry> IndexEntriesOf(QTreeWidget& ATree);
// Every node of the tree in index order (depth first).
std::vector<QTreeWidgetItem*> AllNodes(QTreeWidget& ATree);
TFunction* FunctionOf(QTreeWidgetItem* ANode);

}  // namespace fundcompare::ui
