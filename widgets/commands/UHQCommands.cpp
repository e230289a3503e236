/*
 * Reads the command table from XML, makes one command object per usable entry, binds its function
 * key and hands it to a callback. When such a command runs, its "type" parameter picks the active
 * pad frame or the quotes page, both looked up in the application cache at that moment. The quotes
 * page may first be opened or brought to the front. The frame then receives the HQ command name
 * and the arguments stored at loading.
 */
#include "widgets/commands/UHQCommands.h"

#include <pugixml.hpp>

#include <optional>

#include "core/base/FunctionKeys.h"
#include "core/contracts/IAddIn.h"
#include "core/contracts/ICache.h"
#include "core/contracts/ICommand.h"
#include "core/contracts/IPage.h"
#include "core/contracts/ZrExceptions.h"
#include "outside/tools/Tools.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "widgets/commands/HQCommandHosts.h"

namespace widgets {

namespace {

namespace text = platform::text;

constexpr const char* kTechAnalyze = "HQCMD_TECHANALYZE";

// The default covers only a missing attribute. A present one is true for "true" in any letter case
// and false for other text, so "1" is false even where the default is true.
bool BoolAttr(const pugi::xml_node& ANode, const char* AName, bool ADefault) {
    const pugi::xml_attribute a = ANode.attribute(AName);
    if (!a)
        return ADefault;
    return text::asciiLower(a.value()) == "true";
}

// Answers null without a context or cache, so callers test only the result. They keep the returned
// pointer in a local while they use the frame obtained from it.
template <class T>
ZrPtr<T> CacheObject(IZrContext* AContext, const char* AKey) {
    if (!AContext)
        return nullptr;
    ZrPtr<IZrCache> cache = AContext->GetCache();
    if (!cache)
        return nullptr;
    return zrQuery<T>(cache->GetObject(AKey));
}

// AFrame must not be null. The sector is cleared before the command runs, so the chart opens with
// it already empty.
void RunOnFrame(IHQCommandFrame* AFrame, const std::string& AName, const std::vector<ZrVariant>& AArgs) {
    // A chart opened from the table belongs to no sector list.
    if (AName == kTechAnalyze)
        AFrame->SetCurrentSector("");
    AFrame->DoHQCommand(AName, AArgs);
}

// The entry's id; nullopt for a missing attribute or -1 (the entry is skipped).
std::optional<std::int32_t> EntryID(const pugi::xml_node& AEntry) {
    const pugi::xml_attribute a = AEntry.attribute("id");
    if (!a)
        return std::nullopt;
    const std::optional<std::int32_t> id = text::parseInt32(a.value());
    // The message carries the entry's code, so the faulty row can be found in the table.
    if (!id)
        throw EConvertError("'" + std::string(a.value()) + "' is not a valid integer value (HQ command " +
                            AEntry.attribute("code").value() + ")");
    if (*id == -1)
        return std::nullopt;
    return id;
}

// Entries sit two levels below the root, whatever the group and entry elements are called. Text
// between them is skipped, and an empty document yields no entries.
template <class F>
void ForEachEntry(const pugi::xml_document& ADoc, F&& AFunc) {
    for (pugi::xml_node group : ADoc.document_element().children())
        for (pugi::xml_node entry : group.children())
            if (entry.type() == pugi::node_element)
                AFunc(entry);
}

}  // namespace

std::vector<std::string> SplitHQCommandParams(const std::string& AText) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The test is <= so that the end position still counts as a last, empty item; start then moves
    // past the size and the loop ends. "a, b ," gives "a" and "b ": blanks after an item stay.
    while (start <= AText.size()) {
        std::size_t end = AText.find(',', start);
        if (end == std::string::npos)
            end = AText.size();
        std::size_t b = start;
        while (b < end && AText[b] == ' ')
            ++b;
        if (b < end)
            out.push_back(AText.substr(b, end - b));
        start = end + 1;
    }
    return out;
}

std::uint8_t HQShortKeyCode(const std::string& AText) {
    return static_cast<std::uint8_t>(core::FunctionKeyCode(AText));
}

// Items are not trimmed: "ctrl,alt" sets both flags, but "ctrl, alt" sets only ssCtrl, because "
// alt" matches nothing. Unknown items are ignored.
TShiftState HQShiftState(const std::string& AText) {
    TShiftState shift = 0;
    std::size_t start = 0;
    while (start <= AText.size()) {
        std::size_t end = AText.find(',', start);
        if (end == std::string::npos)
            end = AText.size();
        const std::string item = AText.substr(start, end - start);
        if (item == "shift")
            shift |= ssShift;
        else if (item == "alt")
            shift |= ssAlt;
        else if (item == "ctrl")
            shift |= ssCtrl;
        start = end + 1;
    }
    return shift;
}

std::filesystem::path HQCommandTablePath() { return tools::ResolveEtcFile("HQ/COMMANDS.xml"); }

void LoadHQCommandTable(const std::filesystem::path& AFileName, const THQCommandCallback& ACallback, IZrAddIn* AAddIn) {
    pugi::xml_document doc;
    if (!platform::xml::loadXmlFile(doc, AFileName, nullptr, pugi::parse_default))
        return;
    // Every id is checked before the first command is made, so a bad table
    // registers nothing rather than a part of itself.
    ForEachEntry(doc, [](const pugi::xml_node& entry) { (void)EntryID(entry); });

    // Without an add-in the commands are still made, but no key is bound and they have no context
    // to run in.
    ZrPtr<IZrContext> context = AAddIn ? AAddIn->GetContext() : nullptr;
    ForEachEntry(doc, [&](const pugi::xml_node& entry) {
        const std::optional<std::int32_t> id = EntryID(entry);
        if (!id)
            return;
        const std::string dispName = entry.attribute("displayname").value();
        const std::string code = entry.attribute("code").value();
        std::string permission = entry.attribute("permission").value();
        // Covers both a missing and an empty attribute, as pugixml gives an empty text for either.
        if (permission.empty())
            permission = "F_BASE";
        auto* cmd = new TZrHQConfigCommand(static_cast<std::uint32_t>(*id), permission, code, context);
        cmd->SetIsCanPlayback(BoolAttr(entry, "iscanplayback", false));
        cmd->DispName = dispName;
        cmd->HQCommandName = entry.attribute("name").value();
        cmd->Desc = entry.attribute("description").value();
        cmd->SetCommandDesc(dispName);
        cmd->SetIsShowInSmartInput(BoolAttr(entry, "showinsmartinput", true));
        cmd->SetCaption(code + " " + dispName);
        // Arguments are stored as texts, numbers included: "5" stays the text "5".
        for (std::string& p : SplitHQCommandParams(entry.attribute("params").value()))
            cmd->Args.emplace_back(std::move(p));
        // The code and the display name are added to the listed aliases, so an entry without
        // aliases still has these two.
        TStringList aliases = text::splitDelimited(entry.attribute("aliases").value());
        aliases.push_back(code);
        aliases.push_back(dispName);
        cmd->SetCommandAliases(aliases);
        if (const pugi::xml_attribute key = entry.attribute("shortkey")) {
            const std::uint8_t vk = HQShortKeyCode(key.value());
            const TShiftState shift = HQShiftState(entry.attribute("shiftstate").value());
            // The key is bound to the command's id, not to the object, and before the callback
            // receives the command. A key name that gives code 0 binds nothing.
            if (vk != 0 && context)
                context->SetSystemKeyCommand(vk, cmd->CommandID(), shift);
        }
        cmd->SwitchToHQForm = BoolAttr(entry, "switchtohqform", false);
        // Ownership passes to the callback here, so the command must not be touched after the
        // call.
        if (ACallback)
            ACallback(cmd, AAddIn);
        else
            delete cmd;
    });
}

// The base takes the name before the function id, the reverse of the order here. Both are strings,
// so the compiler would not notice a swap.
TZrHQConfigCommand::TZrHQConfigCommand(std::uint32_t ACommandID, const std::string& AFunctionID,
                                       const std::string& ACommandName, ZrPtr<IZrContext> AContext)
    : TZrCommand(ACommandID, ACommandName, AFunctionID), FContext(std::move(AContext)) {}

void TZrHQConfigCommand::Execute(TZrParamInfo* AParamInfo) {
    // A null AParamInfo counts as no type and leads to the quotes page.
    const std::string type = AParamInfo ? AParamInfo->GetParam("type") : std::string();
    if (!type.empty()) {
        if (type == "FreePad")
            ExecuteOnPad();
        return;
    }
    ExecuteOnQuotesPage();
}

void TZrHQConfigCommand::ExecuteOnPad() {
    ZrPtr<IPadWorkspace> pad = CacheObject<IPadWorkspace>(FContext.get(), kPadWorkspaceKey);
    if (!pad)
        return;
    if (IHQCommandFrame* frame = pad->GetActiveHQFrame())
        RunOnFrame(frame, HQCommandName, Args);
}

void TZrHQConfigCommand::ExecuteOnQuotesPage() {
    if (!FContext)
        return;
    bool openedNow = false;
    // Only a command with SwitchToHQForm opens a missing page. The cache is asked again
    // afterwards, and if the page is still not there the command ends without effect.
    if (!CacheObject<IQuotesForm>(FContext.get(), kQuotesFormKey) && SwitchToHQForm) {
        if (ZrPtr<IZrCommand> commands = FContext->GetCommands())
            commands->DoCommand(kOpenQuotesPageCommandID, nullptr);
        openedNow = true;
    }
    ZrPtr<IQuotesForm> form = CacheObject<IQuotesForm>(FContext.get(), kQuotesFormKey);
    if (!form)
        return;
    ZrPtr<IZrPage> pages = FContext->GetPages();
    ZrPtr<IZrChildPage> active = pages ? pages->GetActivePage() : nullptr;
    // The quotes page is already in front, so no switch is needed; the layout is restored only if
    // this call opened the page, before the command reaches the frame.
    if (active && active->GetPageHandle() == form->GetFormHandle()) {
        if (openedNow)
            form->RestoreLayout();
    } else if (SwitchToHQForm) {
        ZrPtr<IZrChildPage> page = zrQuery<IZrChildPage>(form);
        if (HQCommandName == "HQCMD_F5") {
            // F5 from another page shows the minute chart of the current security.
            const std::string code = FContext->GetCurrentZelmCode();
            if (pages && page)
                pages->SetActivePage(page.get());
            // The code was read before the page switch and is set back after it, so the chart
            // shows the security of the page being left even if the switch changed the current
            // one.
            FContext->SetCurrentZelmCode(code);
            // Calls the frame directly rather than through RunOnFrame, so the current sector is
            // kept. The stored Args are not used on this path.
            if (IHQCommandFrame* frame = form->GetFrame())
                frame->DoHQCommand(kTechAnalyze, {ZrVariant(code), ZrVariant(std::string("Minute"))});
            return;
        }
        if (pages && page)
            pages->SetActivePage(page.get());
    }
    // Also reached when another page is active and SwitchToHQForm is false: the command then runs
    // on the quotes frame without bringing it to the front.
    if (IHQCommandFrame* frame = form->GetFrame())
        RunOnFrame(frame, HQCommandName, Args);
}

}  // namespace widgets
