/*
 * Answers calls from other modules by looking up the pad workspace and the quotes form in the
 * context's cache anew each time, so no found form is kept between calls. THQ3rdCommand replaces
 * the lookup with the frame it was given; its commands still run through the base class, which
 * asks the virtual GetFrame.
 */
#include "quotes/addin/adapter/UHQGlobalCommand.h"

#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "widgets/commands/HQCommandHosts.h"
#include "widgets/pageframe/GraphicsFrameEx.h"

namespace quotes::addin {

namespace {

ZrPtr<IZrCache> CacheOf(IZrContext* AContext) { return AContext ? AContext->GetCache() : nullptr; }

}  // namespace

THQGlobalCommand::THQGlobalCommand(ZrPtr<IZrContext> AContext) : FContext(AContext.get()) {}

::widgets::IHQCommandFrame* THQGlobalCommand::GetFrame() {
    ZrPtr<::widgets::IPadWorkspace> pad =
        zrCacheGet<::widgets::IPadWorkspace>(CacheOf(FContext).get(), ::widgets::kPadWorkspaceKey);
    return pad ? pad->GetActiveHQFrame() : nullptr;
}

bool THQGlobalCommand::DoIsHQFormCreated() {
    ZrPtr<IZrCache> cache = CacheOf(FContext);
    return cache && cache->GetObject(::widgets::kQuotesFormKey);
}

bool THQGlobalCommand::DoCreateHQForm() {
    ZrPtr<IZrCommand> commands = FContext ? FContext->GetCommands() : nullptr;
    if (!commands)
        return false;
    // The true below says that the command was handed on, not that the form now exists;
    // DoIsHQFormCreated answers that.
    commands->DoCommand(kCreateHQFormCommand, nullptr);
    return true;
}

void THQGlobalCommand::DoDoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams) {
    if (::widgets::IHQCommandFrame* frame = GetFrame())
        frame->DoHQCommand(ACommand, AParams);
}

ZrVariant THQGlobalCommand::DoGetHQInfo(const std::string& AName, const std::vector<ZrVariant>&) {
    if (AName != kHQInfoCurrentCode)
        return {};
    ZrPtr<::widgets::IQuotesForm> form =
        zrCacheGet<::widgets::IQuotesForm>(CacheOf(FContext).get(), ::widgets::kQuotesFormKey);
    // The form's current page goes first. With no form, no graphics frame or no page, the
    // context's current code is the answer.
    if (form)
        if (auto* frame = dynamic_cast<::widgets::TGraphicsFrameEx*>(form->GetFrame()); frame && frame->CurPage())
            return frame->CurrentPageCode();
    return FContext ? ZrVariant(FContext->GetCurrentZelmCode()) : ZrVariant();
}

::widgets::IHQCommandFrame* THQ3rdCommand::GetFrame() { return FFrame; }

ZrVariant THQ3rdCommand::DoGetHQInfo(const std::string& AName, const std::vector<ZrVariant>&) {
    if (AName != kHQInfoCurrentCode)
        return {};
    // There is no fallback to the context here: without a page the answer is an empty string.
    return FFrame && FFrame->CurPage() ? FFrame->CurrentPageCode() : std::string();
}

}  // namespace quotes::addin
