#pragma once

#include <cstdint>

#include "platform/Export.h"

class IZrAddIn;
class IBaseNimraClient;

// The exports of libMirel.so, the instant-messaging add-in (extern "C",
// result codes across the boundary; texts zero-terminated). The host binds
// GetAddIn and AddinFinalization; the others serve hosts that drive the
// library directly. Main thread.

// The library's add-in object ("Mirel", command 126).
// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
TARSK_EXPORT void MirelSetAffinityReport(void (*report)(const char* what));
TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn);
// Quits instant messaging and frees the library's singletons.
TARSK_EXPORT void AddinFinalization();
// The mail and social service's host: its base address becomes "http://" + it + "/".
TARSK_EXPORT void InitiZelmServerInfo(const char* AAddress);
// ARestrict 0: every right on; else only the comma-separated names.
TARSK_EXPORT void InitPrincipals(std::uint8_t ARestrict, const char* AList);
// Over the host's messaging client: whether the add-in may start on its own.
TARSK_EXPORT std::uint8_t InitMirel(std::uint32_t AHandle, IBaseNimraClient* ANimraClient, const char* AUserName);
// Over a messaging client of the library's own, connected here.
TARSK_EXPORT std::uint8_t InitMirel1(std::uint32_t AHandle, std::uint16_t ANimraPort, const char* AUserName,
                                     const char* ANimraAddress, const char* ASessionId, std::uint8_t AProxyEnable,
                                     std::uint16_t AProxyPort, const char* AProxyVersion, const char* AProxyServer,
                                     const char* AAuthDomain, const char* AAuthUserName, const char* AAuthPassword);
TARSK_EXPORT std::uint8_t StartMirel();
// Opens a chat with the user's account manager (0: a notice that there is none).
TARSK_EXPORT void ChatToManagerByID(std::uint32_t AUserId);
// Always 0.
TARSK_EXPORT std::uint8_t FreeMirel();
TARSK_EXPORT std::uint32_t GetApplicationHandle();
TARSK_EXPORT void DoOnApplicationMessage();
