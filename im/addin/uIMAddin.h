#pragma once

#include <cstdint>
#include <string>

#include "core/addin/ZrAddInBase.h"
#include "core/commands/ZrCommand.h"

struct TZrServerItem;
class IBaseNimraClient;

// The add-in object of the instant-messaging library and its one command
// (126, "即时通讯"), by which the host, or the add-in itself after the
// login, switches instant messaging on. Main thread.
namespace im {

inline constexpr std::uint32_t kIMCommandID = 126;

class TIMCommand : public TZrCommand {
public:
    explicit TIMCommand(IZrContext* AContext);
    // The user's command or menu entry.
    void Execute(TZrParamInfo* AParamInfo) override;
    // AUserAsked false: the start by itself after the login, whose log-in
    // window leaves the activation where the user is typing.
    void Start(bool AUserAsked);

private:
    IZrContext* FContext;
};

class TIMAddin : public TZrUserAddInBase {
public:
    TIMAddin();
    void RegisterCommands() override;
    void UnRegisterCommands() override;
    void RegisterAutoEvents() override;
    void UnRegisterAutoEvents() override;
};

// The rights: restrict false turns all twelve on; true turns all off, then
// on the names of the comma list (commas only: a blank belongs to a name).
void IMInitPrincipals(bool ARestrict, const std::string& AList);

// Where the IM server of a session's "NimraServer.IM" item is: the
// address up to its first ':' and the port, 443 when the item names none.
struct TIMServerPlace {
    std::string Host;
    std::uint16_t Port = 0;
};
TIMServerPlace IMServerPlaceOf(const TZrServerItem& AItem);

// What the library's exports do (logged as the exports are).
bool IMInitMirel(std::uint32_t AHandle, ZrPtr<IBaseNimraClient> ANimraClient, const char* AUserName);
bool IMInitMirel1(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName, const char* ANimraAddress,
                  const char* ASessionId, bool AProxyEnable, std::uint16_t AProxyPort, const char* AProxyVersion,
                  const char* AProxyServer, const char* AAuthDomain, const char* AAuthUserName,
                  const char* AAuthPassword);
// AUserAsked: the user asked for it (the log-in window takes the activation).
bool IMStartMirel(bool AUserAsked = false);
// Always false.
bool IMFreeMirel();
void IMInitiZelmServerInfo(const std::string& AAddress);

}  // namespace im
