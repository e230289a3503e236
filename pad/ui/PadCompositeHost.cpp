/*
 * Answers the component windows' requests by translating them into calls on the manager, the
 * current page and the callbacks its owner sets. The page is asked for anew on each call, so a
 * request made between views finds none and changes nothing. Windows that request a frame are
 * remembered weakly, and the destructor makes those still alive release their frames.
 */
#include "pad/ui/PadCompositeHost.h"

#include "core/ui/QtKeys.h"

namespace pad::ui {

// The result points into FRegistrations, whose map nodes stay put as others are added. Each lookup
// rebuilds the entry in place, so pointers to its strings or lists must not be kept across calls.
const CompositeRegistration* TPadCompositeHost::FindComponentByName(const std::string& name) {
    const TCompositeComponentsList* node = FMgr.FindComponentByName(name);
    if (!node)
        return nullptr;
    CompositeRegistration r;
    r.caption = node->FCaption;
    r.captionType = node->FCaptionType == ctZelmCode ? CompositeCaptionType::ZelmCode
                    : node->FCaptionType == ctSector ? CompositeCaptionType::Sector
                                                     : CompositeCaptionType::Normal;
    r.acceptSignals = node->m_aAcceptSignals;
    r.acceptHQConfigCommands = node->m_aAcceptHQConfigCommands;
    r.signalAction = node->FSignalAction;
    r.signalParams = node->m_aSignalParams;
    for (const TCompositeCommand& c : node->m_aCommands) {
        // Only F1..F12 are a component command's keys.
        const bool functionKey = c.nShortKey >= core::vk::F1 && c.nShortKey <= core::vk::F1 + 11;
        // A command with any other key is still listed, with key 0.
        r.commands.push_back(
            {c.CommandName, functionKey ? static_cast<std::uint16_t>(c.nShortKey) : std::uint16_t{0}, c.Params});
    }
    // The catalogue does not change while the workspace is open.
    return &(FRegistrations[name] = std::move(r));
}

TPadCompositeHost::~TPadCompositeHost() {
    // The frames go back to their factory while it still lives.
    for (const QPointer<TFormComposite>& w : FWindows)
        if (w)
            w->ReleaseFrame();
}

std::unique_ptr<ICompositeFrame> TPadCompositeHost::CreateFrame(QWidget* owner, const PadWindowLink& link) {
    FThread.check();
    std::unique_ptr<ICompositeFrame> frame = MakeFrame ? MakeFrame(owner, link) : nullptr;
    // The search starts at the owner itself and stops at the nearest TFormComposite above it. The
    // window is recorded even when no frame was made.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TFormComposite*>(w)) {
            std::erase_if(FWindows, [](const QPointer<TFormComposite>& p) { return p.isNull(); });
            FWindows.emplace_back(form);
            break;
        }
    return frame;
}

void TPadCompositeHost::SetActiveHQForm(QWidget* form) {
    FThread.check();
    auto* window = dynamic_cast<TFormComposite*>(form);
    ICompositeFrame* frame = window ? window->Frame() : nullptr;
    // A form that is no TFormComposite, or has no frame, is still passed on, with a null command
    // frame.
    FMgr.SetActiveHQForm(form, frame ? frame->HQCommandFrame() : nullptr);
}

bool TPadCompositeHost::HasLayout(const std::string& name, const std::string& guid) {
    IFreePadPage* page = CurrentPage ? CurrentPage() : nullptr;
    // Name and id must both match; without a page the loop never runs and the answer is false.
    for (std::int32_t i = 0; page && i < page->GetComponentCount(); ++i) {
        ZrPtr<IComponentsLayoutInfo> c = page->GetComponentInfoByIndex(i);
        if (c->GetComponentName() == name && c->GetGUID() == guid)
            return true;
    }
    return false;
}

void TPadCompositeHost::SetDefComponent(const std::string& name, const std::string& guid) {
    FThread.check();
    IFreePadPage* page = CurrentPage ? CurrentPage() : nullptr;
    if (!page || page->GetDisableSaveDefComponent())
        return;
    page->SetDefComponentName(name);
    page->SetDefComponentID(guid);
}

void TPadCompositeHost::SetPageDirty() {
    FThread.check();
    if (IFreePadPage* page = CurrentPage ? CurrentPage() : nullptr)
        page->SetSelfIsDirty(true);
}

std::optional<std::string> TPadCompositeHost::StockName(const std::string& code) {
    return StockNameOf ? StockNameOf(code) : std::nullopt;
}

// The second argument is ignored; only key, names and values reach the manager's log.
void TPadCompositeHost::WriteAudit(const std::string& key, const std::string&, const std::vector<std::string>& names,
                                   const std::vector<std::string>& values) {
    FThread.check();
    FMgr.WriteAudit(key, names, values);
}

}  // namespace pad::ui
