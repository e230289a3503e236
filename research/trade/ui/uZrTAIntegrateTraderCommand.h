#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "core/commands/ZrCommand.h"
#include "platform/thread/ThreadAffinity.h"
#include "research/trade/uZrTADefine.h"
#include "research/trade/uZrTAUserAssociate.h"
#include "research/trade/ui/uZrTradeForm.h"

// The integration object: made on demand by the trading commands, it owns
// the catalogue, the associations and the two windows, and releases itself
// (later, on the main loop) once nothing needs it; the next command reads
// both files anew. It lives on the main thread (checked in its calls).
namespace research::trade::ui {

class TfrmTradeAppList;

// What the integration takes from the terminal; the add-in fills it from
// its context, tests give their own.
struct TZrTAHost {
    std::function<std::unique_ptr<TZrTADefine>()> LoadDefine;
    std::function<TZrTAEnvironment()> Environment;
};
TZrTAHost& TAHost();

class TZrTAIntegratTrader {
public:
    // The integration object, made when there is none; null when making it
    // failed (its message was shown).
    static TZrTAIntegratTrader* GetIntegratTrader();
    // The object while it exists, without making one.
    static TZrTAIntegratTrader* Current();
    // Releases it when the close conditions hold or the program is closing.
    static void FreeInstance();
    // The program is closing: the windows go and the downloads are cancelled.
    static void MainProgramClosing();

    ~TZrTAIntegratTrader();

    bool StartTradeItem(TZrTATradeItem* ATradeItem, bool AShowSetWin);
    bool StartHalvo(bool AShowSettingForm);
    bool StartHalvoF(bool AShowSettingForm);
    void StartIntegeraterTrader();
    void TradeSettings();

    TZrTADefine* Define() const { return FDefine.get(); }
    TZrTAUserAssociate* UserAssociate() const { return FUserAssociate.get(); }
    IZrTradeForm* SettingsForm() const { return FfrmTradeSettings.get(); }
    TfrmTradeAppList* AppList() const { return FfrmTradeAppList.get(); }

private:
    TZrTAIntegratTrader() = default;
    void Create();

    std::unique_ptr<TZrTADefine> FDefine;
    std::unique_ptr<TZrTAUserAssociate> FUserAssociate;
    std::unique_ptr<IZrTradeForm> FfrmTradeSettings;
    std::unique_ptr<TfrmTradeAppList> FfrmTradeAppList;
    bool FMainProgramClosed = false;
    bool FReleasePending = false;
    platform::ThreadAffinity FThread;
};

// The four commands: each runs its action on the integration object.
class TZrTAIntegratTraderHalvoCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    ~TZrTAIntegratTraderHalvoCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrTAIntegratTraderHalvoFCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    ~TZrTAIntegratTraderHalvoFCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrTAIntegratTraderCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    ~TZrTAIntegratTraderCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;
};
class TZrTAIntegratTraderSettingCommand : public TZrCommand {
public:
    using TZrCommand::TZrCommand;
    ~TZrTAIntegratTraderSettingCommand() override;
    void Execute(TZrParamInfo* AParamInfo) override;
};

}  // namespace research::trade::ui
