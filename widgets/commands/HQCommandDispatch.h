#pragma once

// The HQ command interpreter: a command name and its parameters in, the
// frame's handler called with the parameters the command table gives it,
// the answer out, and the frame told which focus rule applies.

#include <cstdint>
#include <string>
#include <vector>

#include "core/contracts/ZrTypes.h"

namespace widgets {

// After a command: A takes the keyboard focus when the frame is not a free
// pad and lacks it; B as A, only when the frame and its parent are visible.
enum class THQFocusRule { None, A, B };

// The command manager's command that the F9 command runs.
inline constexpr std::uint32_t kF9CommandID = 1400;

// The page frame's command handlers, as the interpreter calls them.
class IHQCommandHandlers {
public:
    virtual bool GotoTechAnalyzePage(const std::string& ACode, const std::string& APageType,
                                     const std::string& ACycleType) = 0;
    virtual void LoadLayout(const std::string& APageGroup, const std::string& APageID,
                            const std::string& ATabCaption) = 0;
    virtual void FireRequests(bool AForce, bool ASubscribeOnly) = 0;
    virtual void CleanUndoHis() = 0;
    virtual bool UndoPageByID() = 0;
    virtual bool RedoPage() = 0;
    virtual void SetCodeOrder(const std::vector<ZrVariant>& ACodes) = 0;
    virtual bool DoF5Action() = 0;
    virtual bool DoF2Action() = 0;
    virtual bool NavToUrl(const std::string& AVarName) = 0;
    virtual void ActiveMainApp() = 0;
    virtual bool ShowStockList(const std::string& AStockName, const std::string& APage, std::int32_t AShowSectorTree,
                               const std::string& AZelmCode) = 0;
    virtual bool AddToUserSector(const std::string& AName) = 0;
    virtual bool AddToUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) = 0;
    virtual bool DelFromUserSectorElement(const std::string& AZelmCode, const std::string& AUserSector) = 0;
    // The session's "IUserSectorSort": keeps the located member of a sector.
    virtual void AddToLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) = 0;
    virtual void DelFromLocateUserSectorMember(const std::string& AUserSector, const std::string& AZelmCode) = 0;
    virtual void SwitchKLineCycle() = 0;
    virtual bool SwitchCycle(const std::string& ACycleType) = 0;
    virtual bool SwitchKLineType(const std::string& AKlineType) = 0;
    virtual bool SwitchKLineCoordType(const std::string& ACoordType) = 0;
    virtual bool SwitchKLineMAType(const std::string& AMAType) = 0;
    virtual bool ShowMA(const std::string& AMAGroupID) = 0;
    virtual bool ShowVolume(const std::string& AVisible) = 0;
    virtual bool CfgMA() = 0;
    virtual bool CfgIndica() = 0;
    virtual bool ChangeKLineIndex(bool AInc) = 0;
    virtual bool AddAndSwitchIndex(const std::string& AIndex) = 0;
    virtual bool SwitchIndexTemplate(std::int32_t AType) = 0;
    virtual bool SwitchMinuteIndex(const std::string& AIndex) = 0;
    virtual bool ShowCurYBHLD(std::int32_t AShow) = 0;
    virtual bool ShowCurTargetPrice(std::int32_t AShow) = 0;
    virtual bool SwitchAlert(const std::string& AParam) = 0;
    virtual bool ShortSmartOption() = 0;
    virtual bool ShowShortSmart() = 0;
    virtual void OnFrameHide() = 0;
    virtual void OnFrameShow() = 0;
    // The current page's code; empty without a page.
    virtual std::string CurrentPageCode() = 0;
    // The application context's current security.
    virtual void SetContextCurrentCode(const std::string& ACode) = 0;
    virtual void RunAppCommand(std::uint32_t ACommandID) = 0;
    virtual void ApplyFocusRule(THQFocusRule ARule) = 0;

protected:
    ~IHQCommandHandlers() = default;
};

// Runs one command; unknown names do nothing and answer false. What a
// handler throws reaches the caller.
bool DoHQCommand(IHQCommandHandlers& AFrame, const std::string& AName, const std::vector<ZrVariant>& AParams);

// Message 2104: loads the monitor layout group "JKP" + wParam in decimal.
void WMDoLoadLayoutMonitor(IHQCommandHandlers& AFrame, std::uint32_t AWParam);

inline constexpr const char* kMyStocksSector = "我的自选股";
// The stock list's sector: "[CURRENTSECTOR]" is the frame's current sector,
// and an empty result the user's own list.
std::string StockListSectorName(const std::string& AStockName, const std::string& ACurrentSector);

}  // namespace widgets
