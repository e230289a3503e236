#pragma once

#include <cstdint>

#include "platform/Export.h"

class IZrAddIn;
class IZrContext;
class IZrPrincipal;
class IZrSession;
class IZrUser;

// The session library libQ1101.so: the main program links it as its session
// library and loads it by name as an add-in; both reach the same objects.
// Main thread. Out parameters receive a counted reference (or null).

// First call: keeps the context and reads the settings.
// Where this library's thread checks report: the host's report, handed
// over at load (platform/thread/AffinityHandOver.h).
TARSK_EXPORT void Q1101SetAffinityReport(void (*report)(const char* what));
TARSK_EXPORT void Init(IZrContext* AContext);
// Runs the login (without asking when AIsAutoLogin is non-zero); returns a
// TZrLoginStatus (lsSuccess 0, lsFailed, lsWrongPassword, lsNoSuchUser, lsExpired).
TARSK_EXPORT std::uint8_t Login(std::uint8_t AIsAutoLogin);
TARSK_EXPORT void GetUser(IZrUser** AUser);
TARSK_EXPORT void GetPrincipal(IZrPrincipal** APrincipal);
TARSK_EXPORT void GetSession(IZrSession** ASession);
// Last call: sends unsaved sector edits, unregisters the services, drops the login.
TARSK_EXPORT void UnInit();
TARSK_EXPORT void GetAddIn(IZrAddIn** AAddIn);
TARSK_EXPORT void AddinFinalization();
