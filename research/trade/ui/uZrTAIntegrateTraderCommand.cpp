#include "research/trade/ui/uZrTAIntegrateTraderCommand.h"

#include <QTimer>

#include "core/contracts/ZrExceptions.h"
#include "core/ui/ModalSteps.h"
#include "core/ui/ZrQtBoundary.h"
#include "research/trade/uZrTADownloadThread.h"
#include "research/trade/uZrTAMessageUtil.h"
#include "research/trade/ui/ufrmOEMTradeSetting.h"
#include "research/trade/ui/ufrmTradeAppList.h"
#include "research/trade/ui/ufrmTradeSettings.h"

namespace research::trade::ui {

namespace {

std::unique_ptr<TZrTAIntegratTrader>& TheTrader() {
    static std::unique_ptr<TZrTAIntegratTrader> trader;
    return trader;
}

}  // namespace

TZrTAHost& TAHost() {
    static TZrTAHost host;
    return host;
}

TZrTAIntegratTrader* TZrTAIntegratTrader::Current() { return TheTrader().get(); }

TZrTAIntegratTrader* TZrTAIntegratTrader::GetIntegratTrader() {
    if (TheTrader())
        return TheTrader().get();
    if (!TAShared().ShowError)
        TAShared().ShowError = [](const std::string& AText, const std::string& ACaption) {
            core::ui::ShowBox(nullptr, core::ui::BoxKind::Warning, QString::fromStdString(ACaption),
                              QString::fromStdString(AText));
        };
    std::unique_ptr<TZrTAIntegratTrader> trader(new TZrTAIntegratTrader);
    try {
        trader->Create();
    } catch (const EReadError& e) {
        // Its message box was shown; no integration this time.
        AddTALog(e.what());
        return nullptr;
    }
    TheTrader() = std::move(trader);
    return TheTrader().get();
}

void TZrTAIntegratTrader::Create() {
    FThread.check();
    if (!TAHost().LoadDefine)
        throw EReadError("Read Integeration XML File Error.");
    FDefine = TAHost().LoadDefine();
    TZrTAEnvironment env = TAHost().Environment ? TAHost().Environment() : TZrTAEnvironment{};
    FUserAssociate = std::make_unique<TZrTAUserAssociate>(FDefine.get(), TZrTAEnvironment::Completed(std::move(env)));
    FUserAssociate->OnCanClose = [this] {
        // Never inside the caller, which may be one of our windows.
        if (FReleasePending)
            return;
        FReleasePending = true;
        QTimer::singleShot(0, [] {
            if (TheTrader())
                TheTrader()->FReleasePending = false;
            TZrTAIntegratTrader::FreeInstance();
        });
    };
    FfrmTradeAppList = std::make_unique<TfrmTradeAppList>();
    FfrmTradeAppList->SetUserAssociate(FUserAssociate.get());
    FUserAssociate->OnListChanged = [list = QPointer<TfrmTradeAppList>(FfrmTradeAppList.get())] {
        QTimer::singleShot(0, [list] {
            if (list)
                core::Guarded(list.data(), [&] { list->Refresh(); });
        });
    };
    if (FDefine->OEMMode())
        FfrmTradeSettings = std::make_unique<TfrmOEMSetting>();
    else
        FfrmTradeSettings = std::make_unique<TfrmTradeSettings>();
    FfrmTradeSettings->SetDefine(FDefine.get());
    FfrmTradeSettings->SetUserAssociate(FUserAssociate.get());
    FfrmTradeSettings->ShowTradeItemSettings();
}

TZrTAIntegratTrader::~TZrTAIntegratTrader() {
    // The windows go first: a thread's notice to them then fails at once.
    if (FfrmTradeSettings)
        FfrmTradeSettings->SetUserAssociate(nullptr);
    if (FfrmTradeAppList)
        FfrmTradeAppList->SetUserAssociate(nullptr);
    if (FUserAssociate) {
        FUserAssociate->OnCanClose = nullptr;
        FUserAssociate->OnListChanged = nullptr;
    }
    FfrmTradeSettings.reset();
    FfrmTradeAppList.reset();
    // Saves the file and cancels the downloads; then the threads stop.
    FUserAssociate.reset();
    TZrTATradeAppDownloadThreadManager::FreeTATradeAppDownloadThreadManager();
    FDefine.reset();
}

void TZrTAIntegratTrader::FreeInstance() {
    TZrTAIntegratTrader* trader = TheTrader().get();
    if (!trader)
        return;
    trader->FThread.check();
    if (trader->FMainProgramClosed) {
        TAShared().TAMainClosing = true;
        if (trader->FfrmTradeAppList)
            trader->FfrmTradeAppList->hide();
        if (trader->FfrmTradeSettings)
            trader->FfrmTradeSettings->Hide();
    }
    if (trader->FUserAssociate && trader->FUserAssociate->CanClose())
        TheTrader().reset();
}

void TZrTAIntegratTrader::MainProgramClosing() {
    if (TZrTAIntegratTrader* trader = TheTrader().get()) {
        trader->FMainProgramClosed = true;
        FreeInstance();
    }
}

bool TZrTAIntegratTrader::StartTradeItem(TZrTATradeItem* ATradeItem, bool AShowSetWin) {
    FThread.check();
    for (int i = 0; ATradeItem && i < FUserAssociate->Count(); ++i) {
        const TZrAssociateItemPtr item = FUserAssociate->GetItem(i);
        if (item->TradeItem() == ATradeItem && item->Status() == asAssociated) {
            item->StartTradeProgram();
            return true;
        }
    }
    if (AShowSetWin)
        TradeSettings();
    return false;
}

bool TZrTAIntegratTrader::StartHalvo(bool AShowSettingForm) {
    return StartTradeItem(FDefine->ZelmStockTerminal(), AShowSettingForm);
}

bool TZrTAIntegratTrader::StartHalvoF(bool AShowSettingForm) {
    return StartTradeItem(FDefine->ZelmFutureTerminal(), AShowSettingForm);
}

void TZrTAIntegratTrader::StartIntegeraterTrader() {
    FThread.check();
    TZrAssociateItemPtr only;
    int count = 0;
    for (int i = 0; i < FUserAssociate->Count(); ++i)
        if (const TZrAssociateItemPtr item = FUserAssociate->GetItem(i); item->Status() == asAssociated) {
            only = item;
            ++count;
        }
    if (count == 0)
        TradeSettings();
    else if (count == 1)
        only->StartTradeProgram();
    else {
        FfrmTradeAppList->show();
        FfrmTradeAppList->raise();
        FfrmTradeAppList->activateWindow();
    }
}

void TZrTAIntegratTrader::TradeSettings() {
    FThread.check();
    if (FfrmTradeSettings)
        FfrmTradeSettings->Show();
}

// --- the commands ------------------------------------------------------------------

TZrTAIntegratTraderHalvoCommand::~TZrTAIntegratTraderHalvoCommand() { TZrTAIntegratTrader::MainProgramClosing(); }
TZrTAIntegratTraderHalvoFCommand::~TZrTAIntegratTraderHalvoFCommand() { TZrTAIntegratTrader::MainProgramClosing(); }
TZrTAIntegratTraderCommand::~TZrTAIntegratTraderCommand() { TZrTAIntegratTrader::MainProgramClosing(); }
TZrTAIntegratTraderSettingCommand::~TZrTAIntegratTraderSettingCommand() { TZrTAIntegratTrader::MainProgramClosing(); }

void TZrTAIntegratTraderHalvoCommand::Execute(TZrParamInfo* AParamInfo) {
    bool show = true;
    if (AParamInfo) {
        const std::string text = AParamInfo->GetParam("ShowSetttingWin");
        show = text.empty() ? true : TABoolOf(text).value_or(true);
    }
    if (TZrTAIntegratTrader* trader = TZrTAIntegratTrader::GetIntegratTrader())
        trader->StartHalvo(show);
}

void TZrTAIntegratTraderHalvoFCommand::Execute(TZrParamInfo*) {
    if (TZrTAIntegratTrader* trader = TZrTAIntegratTrader::GetIntegratTrader())
        trader->StartHalvoF(true);
}

void TZrTAIntegratTraderCommand::Execute(TZrParamInfo*) {
    if (TZrTAIntegratTrader* trader = TZrTAIntegratTrader::GetIntegratTrader())
        trader->StartIntegeraterTrader();
}

void TZrTAIntegratTraderSettingCommand::Execute(TZrParamInfo*) {
    if (TZrTAIntegratTrader* trader = TZrTAIntegratTrader::GetIntegratTrader())
        trader->TradeSettings();
}

}  // namespace research::trade::ui
