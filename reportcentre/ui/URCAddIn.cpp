#include "reportcentre/ui/URCAddIn.h"

#include <QWidget>

#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "reportcentre/ui/URCEventPage.h"
#include "shell/uZrLoadStaticAddIns.h"
#include "widgets/pages/ufrmChildPageBase.h"

namespace reportcentre::ui {

namespace {

ZrPtr<TZrURCAddIn>& AddInObject() {
    static ZrPtr<TZrURCAddIn> addIn;
    return addIn;
}

}  // namespace

TZrURCAddInCommand::TZrURCAddInCommand(TZrURCAddIn& AAddIn, std::uint32_t ACommandID, const std::string& ACommandName,
                                       const std::string& ADescription)
    : TZrCommand(ACommandID, ACommandName, "F_BASE"), FAddIn(AAddIn) {
    SetCommandDesc(ADescription);
    SetCaption(ADescription);
    SetCommandAliases({ACommandName, ADescription});
    SetIsShowInSmartInput(true);
}

void TZrURCAddInCommand::Execute(TZrParamInfo*) {
    IZrContext* context = FAddIn.Context();
    const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    if (!cache)
        return;
    auto* page = dynamic_cast<TfrmURCEventPage*>(zrQuery<IZrChildPage>(cache->GetObject(kEventPageKey)).get());
    if (!page) {
        // In the master page's window, filling it without a frame.
        auto* host = reinterpret_cast<QWidget*>(context->GetMasterPageHandle());
        page = new TfrmURCEventPage(host, context);
        widgets::PlaceInMasterPage(page, host);
        page->KeepInCache(cache, kEventPageKey);
    }
    widgets::ActivateInMasterPage(context->GetPages().get(), page);
    page->LoadData();
    page->LoadLayout();
}

TZrURCAddIn::TZrURCAddIn() : TZrUserAddInBase("Report") {}

void TZrURCAddIn::RegisterCommands() {
    AddCommand(new TZrURCAddInCommand(*this, kTopicStockEvent, "TopicStockEvent", "沪深股票.并购事件"));
}

TZrURCAddIn* GetURCAddIn() { return AddInObject().get(); }

void CreateURCAddIn() {
    if (!AddInObject())
        AddInObject() = ZrPtr<TZrURCAddIn>(new TZrURCAddIn);
}

ZrPtr<IZrAddIn> GetURCAddInIntf() { return ZrPtr<IZrAddIn>(AddInObject().get()); }

void FreeURCInstance() {
    if (AddInObject())
        AddInObject()->SetContext(nullptr);
    AddInObject() = nullptr;
}

}  // namespace reportcentre::ui

void registerStartupReportCentre() {
    shell::TZrCompiledInProcs procs;
    procs.Create = [] { reportcentre::ui::CreateURCAddIn(); };
    procs.GetAddIn = [] { return reportcentre::ui::GetURCAddInIntf(); };
    procs.Finalize = [] { reportcentre::ui::FreeURCInstance(); };
    shell::CompiledInAddIns().Register("report.DLL", std::move(procs));
}
