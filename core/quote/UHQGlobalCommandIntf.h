#pragma once

#include <string>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"

class IZrContext;

// The quotes module's command entry, kept in the shared cache under
// "IHQGlobalCommand".
class ZR_INTERFACE IHQGlobalCommand : public virtual IZrUnknown {
public:
    // Whether the quotes page exists.
    virtual bool IsHQFormCreated() = 0;
    // Makes sure the quotes page exists.
    virtual bool CreateHQForm() = 0;
    // Hands a named command with its arguments to the quotes page's frame;
    // "HQCMD_TECHANALYZE" (code[, "KLine" | "Minute"[, cycle]]) shows a chart.
    virtual void DoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams) = 0;
    // "HQINFO_CURRENTCODE": the code the quotes page shows, else the context's.
    virtual ZrVariant GetHQInfo(const std::string& AInfo, const std::vector<ZrVariant>& AParams) = 0;
};

namespace core {
inline constexpr const char* kHQGlobalCommandKey = "IHQGlobalCommand";
}  // namespace core

// Runs the command text of a browser address ("...!PAGE(KLINE,600000.SH)",
// "...!COMMAND(2208)", "...!INVOKEWITHPARMS:BOND;110001.IB", "...!KLINE").
// PAGE(KLINE,code) asks the quotes page for the "Minute" page of the code and
// PAGE(MINUTE,code) for the "KLine" page, as the servers' pages expect.
// Only addresses of a trusted origin (core::SetHQCommandTrustedOrigins) are
// considered, and a command runs only when the principal holds its rights.
// AHandled becomes true when a command was started (or refused for lack of
// rights), which cancels the navigation; otherwise it is left as it was.
void ExecuteHQGlobalCommandText(IZrContext* AContext, std::string& AText, bool& AHandled);

namespace core {

// The origins whose pages may run terminal commands: "https://host",
// "https://host:8443" or "https://*.domain" (the domain's sub-hosts). The
// shell sets them from its configuration; none are trusted until then.
void SetHQCommandTrustedOrigins(const std::vector<std::string>& AOrigins);
bool IsTrustedCommandOrigin(const std::string& AURL);

}  // namespace core

// When ASeparator occurs in AText: AHead the part before its first
// occurrence and AText the part after; otherwise AHead the whole text and
// AText empty.
void CutAtSeparator(const std::string& ASeparator, std::string& AText, std::string& AHead);

// "X:TYPE;CODES": runs command 2208 with the parameters TYPE and ZELMCODES.
void InvokeWithParams(const std::string& AText, IZrContext* AContext);
