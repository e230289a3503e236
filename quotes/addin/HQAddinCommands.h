#pragma once

// The commands of the quotes module's command table: the quotes page and the
// K-line view on it, page history, the pad workspace, the modal dialogs, the
// web pages and the spreadsheet repair. They reach the context and the UI
// hooks through the module (the add-in). Main thread only: they run from the
// command manager, which checks it (platform::ThreadAffinity).

#include <cstdint>
#include <string>

#include "core/commands/ZrCommand.h"
#include "core/commands/ZrFormCommands.h"
#include "core/contracts/IPagr.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotes/addin/HQAddinHost.h"

namespace quotes::addin {

// What every command of the module reaches: the context and the UI hooks.
class IHQModule {
public:
    virtual IZrContext* ModuleContext() = 0;
    virtual THQAddinUi& Ui() = 0;

protected:
    ~IHQModule() = default;
};

// The quotes page of the cache, or null.
ZrPtr<IHQFormPage> FindQuotesPage(IZrContext* AContext);
// Runs a command of the context's command manager by id.
void RunCommand(IZrContext* AContext, std::uint32_t AID, TZrParamInfo* AParams = nullptr);
// Shows a box through the hooks (logged when there is none).
bool ShowBox(IHQModule& AModule, const std::string& AText, const std::string& ACaption, THQBoxKind AKind);

// 10000: makes the quotes page when there is none and brings it forward.
class TZrFormHQCommand : public TZrFormCommand {
public:
    TZrFormHQCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                     const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;

protected:
    platform::ThreadAffinity FThread;
};

// 10001 "KLINE": the technical-analysis view of the current security.
class TZrHQCommand : public TZrCommand {
public:
    TZrHQCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                 const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
    platform::ThreadAffinity FThread;
};

// 17: back in the quotes page's history, else command 900.
class TZrUndoPageCmd : public TZrCommand {
public:
    TZrUndoPageCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                   const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
    platform::ThreadAffinity FThread;
};

// 16: forward in the quotes page's history, else the command history.
class TZrRedoPageCmd : public TZrCommand {
public:
    TZrRedoPageCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                   const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
    platform::ThreadAffinity FThread;
};

// 21516: the Hong Kong research form.
class TZrHKNewsCmd : public TZrCommand {
public:
    TZrHKNewsCmd(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                 const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
    platform::ThreadAffinity FThread;
};

// 204: the personal settings form.
class TZrUserConfig : public TZrCommand {
public:
    TZrUserConfig(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                  const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
    platform::ThreadAffinity FThread;
};

// 1003: the pad workspace, for users holding a pad right, one per user.
class TZrFreePad : public TZrCommand {
public:
    TZrFreePad(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
               const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

    // "F_ZELMPAD", "F_ZELMPAD1" ... "F_ZELMPAD99": whether any is granted.
    static bool HasPadRight(IZrPrincipal* APrincipal);
    static constexpr const char* kMutexName = "MT_ZELMPAD";

private:
    IHQModule& FModule;
};

// 21308 "Error Test": the short-term alert view on the quotes page's frame.
class TZrShortSmart : public TZrCommand {
public:
    TZrShortSmart(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                  const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
};

// 203, 206, 509, 23003: the dialog of its id, shown modally.
class TZrModalFormCommand : public TZrCommand {
public:
    TZrModalFormCommand(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                        const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
};

// Opens a browser page of the context on the work area; null without one.
ZrPtr<IZrPagrPage> OpenBrowserPage(IHQModule& AModule, const TZrBeforeUserNavigate& ABeforeNavigate = {},
                                   const TZrNavigateInNewPagrPage& ANewPage = {});

// A web page of a server alias: type "INFO" in a browser page whose
// "!PAGE(view,code)" links open the quotes page, type "IE" in the desktop's
// browser.
class TPlovanWebCommand : public TZrCommand {
public:
    TPlovanWebCommand(IHQModule& AModule, std::uint32_t ACommandID, IZrContext* AContext,
                      const std::string& AServerAlias, const std::string& AUrlType, const std::string& AUrl,
                      const std::string& AFunctionID, const std::string& ACommandName);
    void Execute(TZrParamInfo* AParamInfo) override;

    // The before-navigate handler: an address holding "!PAGE(" is cancelled
    // and, for the views "KLINE" and "MINUTE", opens the quotes page on it.
    void BeforeNavigate(std::string& AURL, bool& ACancel);
    const std::string& Url() const { return FUrl; }
    const std::string& UrlType() const { return FUrlType; }
    const std::string& ServerAlias() const { return FServerAlias; }
    // The address template it was to take is not defined: run, it tells the
    // user so and opens nothing.
    void SetMissingUrlName(const std::string& AName) { FMissingUrlName = AName; }

    // The view and code of a "!PAGE(" address; false when it has none.
    static bool ParsePageLink(const std::string& AURL, std::string& AView, std::string& ACode);

private:
    IHQModule& FModule;
    ZrPtr<IZrContext> FContext;
    std::string FUrlOrg;
    std::string FUrl;
    std::string FUrlType;
    std::string FServerAlias;
    std::string FMissingUrlName;
};

// A fixed address in a browser page.
class TZrWebCommand : public TZrFormCommand {
public:
    TZrWebCommand(IHQModule& AModule, std::uint32_t ACommandID, IZrContext* AContext, const std::string& AUrl,
                  const std::string& AFunctionID, const std::string& ACommandName);
    void Execute(TZrParamInfo* AParamInfo) override;
    const std::string& Url() const { return FUrl; }
    // As TPlovanWebCommand's.
    void SetMissingUrlName(const std::string& AName) { FMissingUrlName = AName; }

private:
    IHQModule& FModule;
    ZrPtr<IZrContext> FContext;
    std::string FUrl;
    std::string FMissingUrlName;
};

// 125: the spreadsheet add-in's registration files are not shipped here,
// so the command tells the user they are missing.
class TZrRestoreExcel : public TZrCommand {
public:
    TZrRestoreExcel(IHQModule& AModule, std::uint32_t ACommandID, const std::string& ACommandName,
                    const std::string& AFunctionID);
    void Execute(TZrParamInfo* AParamInfo) override;

private:
    IHQModule& FModule;
};

}  // namespace quotes::addin
