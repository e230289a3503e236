#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/contracts/IAddIn.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IMasterPage.h"
#include "core/contracts/ISession.h"
#include "core/contracts/ZrTypes.h"

class IBaseNimraClient;
namespace core {
class TZrNimraClientWrapper;
class TZrSectorTreeTarget;
}  // namespace core

// Short access to the context's services for the news and information pages
// (and a few report pages). Most functions take the context from the news
// add-in object; the news module registers that object here when it is
// created (SetNewsAddIn) and the functions must not run before it holds its
// context: they throw EConfigurationError then. Look-ups that find nothing
// give null, an empty text or the fallback stated.

// The news add-in object (null until the news module registers it).
ZrPtr<IZrAddIn> GetNewsAddIn();
namespace core {
void SetNewsAddIn(ZrPtr<IZrAddIn> AAddIn);
// Its context; throws EConfigurationError when there is none yet.
ZrPtr<IZrContext> NewsAddInContext();
}  // namespace core

// "[http://]alias[/path]" -> the alias's server + path; AText unchanged when
// the session does not know the alias. The OEM type, when set, follows as
// the query parameter "s".
std::string GetServerUrl(const std::string& AText);
std::string GetOEMType();
void DoCommandByID(std::uint32_t ACommandID);
std::string GetCurrentUserPath();
ZrPtr<IZrSecurity> GetSecurityFromCache(const std::string& ACode);
ZrPtr<IZrSecurity> FindSecurityInCache(const std::string& AText);
// "股票", "港股", "基金", "债券" -> the system sector's tree; other names leave
// the tree empty.
void FillSectorTreeByName(const std::string& AName, core::TZrSectorTreeTarget& ANodes);
// The system sector that holds a security type's tree ("股票" gives "沪深股票"); null for
// a type without one.
const char* SystemSectorNameOf(const std::string& AType);
void SetMasterPageCaptureKeys(bool AValue);
std::string ResolveNetServer();
void SetSmartInputDisabled(bool AValue);
void DisableSmartInput();
void EnableSmartInput();
// 1 for the role codes S2 and S7, 2 for PLOVAN, 0 otherwise (ASCII case ignored).
int GetUserRoleCategory();
// Opens the smart-input window with its AAnchor corner at the edit control's
// top-left corner (AEditTopLeft, screen coordinates), with the key typed
// (AKey a virtual-key code, as core/ui/QtKeys gives it at the Qt boundary;
// the keypad's keys type their digits). The chosen security, null when none.
ZrPtr<IZrSecurity> ShowSmartInputAtEdit(TPoint AEditTopLeft, std::uint16_t AKey, TZrBaseSectorCategorySet ACategorySet,
                                        TZrAnchor AAnchor);
// Each code the cache names becomes "<short code>　<name>" (U+3000 between).
std::string CodesToNamesText(const std::string& ACodes);
std::unique_ptr<core::TZrNimraClientWrapper> NewNimraClientWrapper();
std::string SelectByLanguage(const std::string& AChinese, const std::string& AEnglish);
ZrPtr<IBaseNimraClient> GetNimraClientFromCache();
void AddAuditLog(const std::string& AFunctionID, const std::string& AText, const TStringList& ANames,
                 const TStringList& AValues);
std::string GetCurrentUserID();
std::string GetCurrentUserPathForced();
std::string GetIILogPathForced();

// With the context as argument.
std::string GetSecurityNameOf(IZrContext* AContext, const std::string& ACode);
std::string GetStockCodeOf(IZrContext* AContext, const std::string& ACode);
void SetCurrentZelmCodeOf(IZrContext* AContext, const std::string& ACode);
std::string GetServerAddressOf(IZrContext* AContext, const std::string& AAlias);
// One audit record that begins with the pair T = the user's role code.
void WriteAuditLogTo(IZrContext* AContext, const std::string& AFunctionID, const std::string& AText,
                     const TStringList& ANames, const TStringList& AValues);
// The servers' time (UTC+8) as "2010-3-7 9:05:02 040".
std::string GetNowTimestampText();

// Folders, created with their parents when missing; the result is the path
// (with a trailing separator) in any case. What is written into the etc
// folder lives in the user's etc folder (the installation may be read-only).
std::string GetEtcPathForced();
std::string GetBinPathForced();
std::string GetUserPathForced(const std::string& AUserID);
std::string GetDataPathForced();
std::string GetLogPathForced(bool* AExists = nullptr);
