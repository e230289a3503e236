#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class TZrCommand;
class TZrParamInfo;

// The refusal a command run without the rights shows.
inline constexpr const char* kNoRightsText = "对不起，您没有访问此模块的权限！";

// The command manager's keys: "__CI_" + decimal id, "__CN_" + upper-case name.
std::string CommandIdKey(std::uint32_t ACommandID);
std::string CommandNameKey(const std::string& ACommandName);

// Ids above 1000 and below 30000 need the principal's rights.
inline bool CommandNeedsRights(std::uint32_t ACommandID) { return ACommandID > 1000 && ACommandID < 30000; }

// The command manager. Commands are owned by their creators; the manager only
// indexes them. Look-ups give null when unknown.
class ZR_INTERFACE IZrCommand : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    virtual TZrCommand* GetCommand(std::int32_t Index) = 0;
    virtual TZrCommand* GetCommandByID(std::uint32_t ACommandID) = 0;
    virtual TZrCommand* GetCommandByName(const std::string& AName) = 0;
    virtual void RegisterCommand(TZrCommand* ACommand) = 0;
    virtual void RemoveCommand(TZrCommand* ACommand) = 0;
    virtual void DoCommand(std::uint32_t ACommandId, TZrParamInfo* AParamInfo) = 0;
    virtual void DoCommand(const std::string& ACommandName, TZrParamInfo* AParamInfo) = 0;
    virtual void DoNextCommand() = 0;
    virtual void DoPriorCommand() = 0;
    virtual void DoFirstCommand() = 0;
    virtual void DoLastCommand() = 0;
    virtual void DoHomeCommand() = 0;
    virtual TStringList& GetProhibitList() = 0;
};
