/*
 * Builds frame pages from a parsed layout document in two stages. A load first finds the layout
 * and page group and creates the whole widget tree, running script nodes as they are met; only
 * then are the pages offered to the frame. Until the frame has accepted them all, the page list
 * and its parallel flags record who must free what, so a failed load can be undone. After success
 * the loader keeps plain pointers for initialisation and lookup by page type. A document must be
 * read before a load, and each new load or read forgets the results of the last.
 */
#include "widgets/layout/LayoutLoader.h"

#include "core/base/ZrTrace.h"
#include "core/rtti/PublishedClass.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "widgets/frame/DecimalText.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/WidgetRegistry.h"
#include "widgets/menus/GPContextMenu.h"

#include <algorithm>
#include <cctype>

namespace widgets {

namespace {

using core::rtti::TTypeKind;
using platform::text::asciiEqualNoCase;
using platform::text::asciiUpper;

// Trimmed and upper-cased, so registry lookups do not depend on how the document spells a tag: "
// Page " becomes "PAGE".
std::string tagOf(const bindoka::TBinNode& node) { return asciiUpper(platform::text::trim(node.Name())); }

// Splits at commas, trims each piece and drops empty ones: "SH, ,SZ," gives "SH" and "SZ".
// Duplicates and order are kept, and an empty text gives no keys.
std::vector<std::string> splitKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(',', start);
        const std::string_view piece = platform::text::trim(
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!piece.empty())
            keys.emplace_back(piece);
        if (end == std::string::npos)
            break;
        // After a trailing comma start equals the text's length, which substr still accepts; the
        // last piece is then empty and is dropped.
        start = end + 1;
    }
    return keys;
}

// The context name is pasted into script text; it comes from pad files, so
// only a plain symbol is taken (letters, digits, "_", "-", "." and non-ASCII
// characters), never text that could close the form and run more.
bool isPlainSymbol(std::string_view s) {
    // An empty name is refused too, so a frame without a name runs no layout scripts.
    if (s.empty())
        return false;
    for (const char c : s) {
        // std::isalnum is undefined for negative values, which a plain char holding a non-ASCII
        // byte can have.
        const auto u = static_cast<unsigned char>(c);
        if (!(u >= 0x80 || std::isalnum(u) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

}  // namespace

TzrLayoutLoaderNewArt::TzrLayoutLoaderNewArt() = default;

// Frees only pages that no frame has taken; after a successful load the list is empty.
TzrLayoutLoaderNewArt::~TzrLayoutLoaderNewArt() { DiscardPages(); }

void TzrLayoutLoaderNewArt::LoadConfig(const std::filesystem::path& strFileName) {
    FThread.check();
    ResetLoadState();
    // Cleared before reading, so a failed read cannot leave the root of the previous document in
    // use.
    m_Node = {};
    std::filesystem::path file = bindoka::LayoutFileName(strFileName.string());
    if (const auto found = platform::paths::findNoCase(file))
        file = *found;
    if (m_Doc.LoadFile(file))
        m_Node = m_Doc.Root();
}

void TzrLayoutLoaderNewArt::LoadConfigText(std::string_view bytes) {
    FThread.check();
    ResetLoadState();
    m_Node = {};
    if (m_Doc.LoadText(bytes))
        m_Node = m_Doc.Root();
}

// Runs at the start of each FindPageGroup, so the fallback attempt in LoadLayout does not inherit
// pages or defaults from the first. FLoadedPages is only forgotten, not freed, because those pages
// belong to the frame.
void TzrLayoutLoaderNewArt::ResetLoadState() {
    FThread.check();
    FDefaultCode.clear();
    FDefaultPage.clear();
    // Pages the frame never took are ours to free.
    DiscardPages();
    FLoadedPages.clear();
    FPageTypeList.clear();
}

void TzrLayoutLoaderNewArt::DiscardPages() {
    for (std::size_t i = 0; i < FPageList.size(); ++i) {
        THQBaseWidget* page = FPageList[i];
        // m_added may be shorter than FPageList: it stays empty until LoadLayout starts adding
        // pages. A page without a flag counts as not added and is freed directly instead of being
        // removed through the frame.
        if (i < m_added.size() && m_added[i]) {
            if (FFrame)
                FFrame->RemoveObject(page);
        } else {
            TGraphicsFrame::OuterRemoveGraphics(page);
        }
    }
    FPageList.clear();
    m_added.clear();
}

void TzrLayoutLoaderNewArt::RunScript(const std::string& source) {
    if (!FFrame)
        return;
    if (!isPlainSymbol(FCurrentScriptContext)) {
        core::ZrTrace("[LayoutLoader] script not run: context name '" + FCurrentScriptContext +
                      "' is not a plain symbol");
        return;
    }
    // The context is selected again before each script, so one that switched context does not
    // affect the next. With the name "main" and the source "(f)" the text evaluated is "(context
    // 'main) (f)".
    FFrame->EvalScriptText("(context '" + FCurrentScriptContext + ") " + source);
}

// Scripts run while FindPageGroup builds the tree, before any page of this load is in the frame.
// DefCode and DefPage are written only on success; on failure the caller's values stay as they
// were.
bool TzrLayoutLoaderNewArt::LoadLayout(TGraphicsFrame* AFrame, const std::string& ALayout,
                                       const std::string& APageGroup, std::string& DefCode, std::string& DefPage) {
    FThread.check();
    FFrame = AFrame;
    FCurrentScriptContext = AFrame ? AFrame->GetFrameName() : std::string();
    if (AFrame) {
        if (isPlainSymbol(FCurrentScriptContext))
            AFrame->EvalScriptText("(context '" + FCurrentScriptContext + ")");
        else
            core::ZrTrace("[LayoutLoader] context name '" + FCurrentScriptContext + "' is not a plain symbol");
    }
    std::vector<std::string> keys = FindPageGroup(ALayout, APageGroup);
    // The fallback group's scripts run in the frame's context too.
    if (keys.empty())
        keys = FindPageGroup(ALayout, "GeneralLayout");
    // The name is set only while pages are being built; RunScript refuses the empty name outside
    // that time.
    FCurrentScriptContext.clear();
    if (keys.empty() || !AFrame) {
        DiscardPages();
        return false;
    }
    // A group that matched but produced no page, for instance because the registry knew none of
    // its tags, counts as a failed load.
    bool refused = FPageList.empty();
    m_added.assign(FPageList.size(), false);
    for (std::size_t i = 0; i < FPageList.size(); ++i) {
        if (!AFrame->AddGraphics(FPageList[i])) {
            refused = true;
            break;
        }
        m_added[i] = true;
        // Of several pages with the same type, the last one added is the one GetPageByType finds.
        if (auto* page = dynamic_cast<TGPPage*>(FPageList[i]))
            FPageTypeList[TGPPage::PageTypeName(page->PageType())] = page;
    }
    if (refused) {
        // Every page of this load goes, the refused one included.
        DiscardPages();
        FPageTypeList.clear();
        return false;
    }
    // These are all the keys of the chosen group, not just the one asked for: a group named
    // "SH,SZ" found through "sh" gives both to the frame and to each page.
    AFrame->FAssocMarkets = keys;
    for (THQBaseWidget* p : FPageList)
        if (auto* page = dynamic_cast<TGPPage*>(p))
            for (const std::string& k : keys)
                page->AddAssocMarket(k);
    DefCode = FDefaultCode;
    DefPage = FDefaultPage;
    // The frame owns the pages now.
    FLoadedPages = FPageList;
    // Must be emptied without freeing: a later reset or the destructor would otherwise free pages
    // the frame now owns.
    FPageList.clear();
    m_added.clear();
    FirePageInitialize();
    return true;
}

// Counts the listed rights the user holds: for "A,B,C" with A and C held the result is 2. The
// count only ranks groups; one with 0 can still be chosen.
int TzrLayoutLoaderNewArt::CountGrantedRights(const std::string& permission) const {
    int n = 0;
    if (IsAuthorized)
        for (const std::string& right : splitKeys(permission))
            if (IsAuthorized(right))
                ++n;
    return n;
}

// Returns the keys of the group it loaded, or an empty list if nothing matched; LoadLayout relies
// on that to decide on the fallback. The layout name must match exactly, the group key without
// regard to case.
std::vector<std::string> TzrLayoutLoaderNewArt::FindPageGroup(const std::string& ALayout, const std::string& AKey) {
    FThread.check();
    ResetLoadState();
    if (!m_Node)
        return {};
    bindoka::TBinNode layout;
    for (std::size_t i = 0; i < m_Node.ChildCount() && !layout; ++i) {
        const bindoka::TBinNode child = m_Node.Child(i);
        if (child.NodeType() == bindoka::TBinNodeType::ntElement && child.AttributeValue("name") == ALayout)
            layout = child;
    }
    if (!layout)
        return {};
    bindoka::TBinNode chosen;
    std::vector<std::string> chosenKeys;
    int chosenCount = -1;
    for (std::size_t i = 0; i < layout.ChildCount(); ++i) {
        const bindoka::TBinNode group = layout.Child(i);
        if (group.NodeType() != bindoka::TBinNodeType::ntElement)
            continue;
        const std::vector<std::string> keys = splitKeys(group.AttributeValue("name").value_or(""));
        const bool match =
            std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return asciiEqualNoCase(k, AKey); });
        if (!match) {
            // Groups after the first run of matches are not looked at. With matches counting 1 and
            // 2, then a non-match, then a match counting 3, the second group is chosen.
            if (chosen)
                break;  // matching groups stand next to each other
            continue;
        }
        const int count = CountGrantedRights(group.AttributeValue("permission").value_or(""));
        // Only a strictly higher count replaces the choice, so on a tie the earlier group stays.
        if (!chosen || count > chosenCount) {
            chosen = group;
            chosenKeys = keys;
            chosenCount = count;
        }
    }
    if (!chosen) {
        core::ZrTrace("ndLastPageGroupMatch is nil");
        return {};
    }
    // Set before LoadPageGroup, because LoadPage hands this name to each page it builds.
    FPageGroupName = chosen.AttributeValue("name").value_or("");
    LoadPageGroup(chosen);
    return chosenKeys;
}

void TzrLayoutLoaderNewArt::LoadPageGroup(const bindoka::TBinNode& group) {
    FDefaultCode = group.AttributeValue("defaultcode").value_or("");
    FDefaultPage = group.AttributeValue("defaultpage").value_or("");
    for (std::size_t i = 0; i < group.ChildCount(); ++i) {
        const bindoka::TBinNode child = group.Child(i);
        if (child.NodeType() == bindoka::TBinNodeType::ntElement)
            LoadPage(child);
    }
}

void TzrLayoutLoaderNewArt::LoadPage(const bindoka::TBinNode& node) {
    THQBaseWidget* page = WidgetRegistry().CreateWidgetByTag(tagOf(node));
    if (!page)
        return;
    // Listed before anything else is done with it, so DiscardPages can reach the page from here
    // on.
    FPageList.push_back(page);  // freed with the load should it fail
    if (auto* p = dynamic_cast<TGPPage*>(page)) {
        if (const auto type = node.AttributeValue("type")) {
            if (asciiEqualNoCase(*type, "ptMinute"))
                p->SetPageType(PageTypes::ptMinute);
            else if (asciiEqualNoCase(*type, "ptKLine"))
                p->SetPageType(PageTypes::ptKLine);
            else if (asciiEqualNoCase(*type, "ptNone"))
                p->SetPageType(PageTypes::ptNone);
            else
                core::ZrTrace("[LayoutLoader] unknown page type '" + *type + "'");
        }
        if (const auto focus = node.AttributeValue("deffocus")) {
            if (const auto id = DecimalText(*focus))
                p->SetDefFocusID(std::uint32_t(*id));
            else
                core::ZrTrace("[LayoutLoader] deffocus '" + *focus + "' is not a number");
        }
    }
    LoadObjectAttributes(*page, node);
    if (auto* p = dynamic_cast<TGPPage*>(page))
        p->SetPageGroup(FPageGroupName);
    if (auto* c = dynamic_cast<TContainerObject*>(page))
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            LoadWidgetNode(*c, node.Child(i));
}

// Unlike widget tags, the name "ContextMenu" is compared exactly, including case.
void TzrLayoutLoaderNewArt::LoadObjectAttributes(THQBaseWidget& obj, const bindoka::TBinNode& node) {
    SetObjectProps(obj, node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        if (child.Name() == "ContextMenu")
            obj.NewContextMenu().ParserMenu(child);
    }
}

// Builds depth first: a container receives its own children before it is added to its parent.
void TzrLayoutLoaderNewArt::LoadWidgetNode(TContainerObject& container, const bindoka::TBinNode& node) {
    if (node.NodeType() != bindoka::TBinNodeType::ntElement)
        return;
    // Runs only when the node has exactly one child, whose text is the source; with none or
    // several nothing is run.
    if (asciiEqualNoCase(node.Name(), "SCRIPT") && node.ChildCount() == 1)
        RunScript(node.Child(0).Text());
    THQBaseWidget* obj = WidgetRegistry().CreateWidgetByTag(tagOf(node));
    if (!obj)
        return;
    if (obj->GPType() == kGPContainer) {
        // Attributes are applied here, before LoadConfig, and again by LoadObjectAttributes after
        // it, so a container's setters must tolerate being called twice with the same value.
        SetObjectProps(*obj, node);
        if (obj->HaveParamChild())
            obj->LoadConfig(node);
        LoadObjectAttributes(*obj, node);
        if (auto* c = dynamic_cast<TContainerObject*>(obj))
            for (std::size_t i = 0; i < node.ChildCount(); ++i)
                LoadWidgetNode(*c, node.Child(i));
    } else {
        SetObjectProps(*obj, node);
        obj->LoadConfig(node);
    }
    // A widget refused for its ID (the container says so) is ours to free.
    if (!container.AddChild(obj, false))
        TGraphicsFrame::OuterRemoveGraphics(obj);
}

// Each attribute is handled on its own, in document order. A name that is not a published property
// goes to SetExternalProp, and a property of a kind not handled below is passed over without a
// trace.
void TzrLayoutLoaderNewArt::SetObjectProps(THQBaseWidget& obj, const bindoka::TBinNode& node) {
    const auto& reg = core::rtti::PublishedClasses();
    for (std::size_t i = 0; i < node.AttributeCount(); ++i) {
        const bindoka::TBinAttribute a = node.Attribute(i);
        const core::rtti::TPropInfo* prop = reg.PropOf(obj, a.Name);
        try {
            if (!prop) {
                obj.SetExternalProp(a.Name, a.Value);
            } else if (!prop->Set) {
                // A property without a setter is read-only; its attribute is skipped silently.
                continue;
            } else if (prop->Kind == TTypeKind::tkInteger) {
                // Not a number reads 0; "$" marks hexadecimal.
                reg.SetProp(obj, a.Name, std::int64_t(platform::text::parseIntOrHex64(a.Value).value_or(0)));
            } else if (prop->Kind == TTypeKind::tkEnumeration) {
                // The member name is trimmed before lookup, whereas string properties below
                // receive the value with its spaces.
                if (const auto v = prop->EnumValue(platform::text::trim(a.Value)))
                    reg.SetProp(obj, a.Name, *v);
                else
                    core::ZrTrace("[LayoutLoader] " + std::string(obj.ClassName()) + "." + a.Name + ": '" + a.Value +
                                  "' is no member; ignored");
            } else if (prop->Kind == TTypeKind::tkFloat) {
                // A value that is no number keeps the attribute as it was.
                if (const std::optional<double> v = platform::text::parseDecimal(a.Value))
                    reg.SetProp(obj, a.Name, *v);
                else
                    core::ZrTrace("[LayoutLoader] " + std::string(obj.ClassName()) + "." + a.Name + ": '" + a.Value +
                                  "' is no number; ignored");
            } else if (core::rtti::IsStringKind(prop->Kind)) {
                reg.SetProp(obj, a.Name, a.Value);
            }
        } catch (const std::exception& e) {
            // A value the setter refuses loses only that attribute.
            core::ZrTrace("[LayoutLoader] " + std::string(obj.ClassName()) + "." + a.Name + ": " + e.what());
        }
    }
}

// Children are initialised before their parent. The loop walks a copy of the child list, so an
// OnInitialize that adds children does not invalidate the iteration.
void TzrLayoutLoaderNewArt::InnerFirePageInitialize(TGraphicsObject* obj) {
    if (auto* c = dynamic_cast<TContainerObject*>(obj))
        for (TGraphicsObject* child : std::vector<TGraphicsObject*>(c->Children()))
            InnerFirePageInitialize(child);
    if (auto* w = dynamic_cast<THQBaseWidget*>(obj))
        w->OnInitialize();
}

void TzrLayoutLoaderNewArt::FirePageInitialize() {
    FThread.check();
    for (THQBaseWidget* page : FLoadedPages)
        InnerFirePageInitialize(page);
    // A separate pass, so request masters are chosen from the state widgets have once all pages
    // are initialised.
    for (THQBaseWidget* page : FLoadedPages)
        if (auto* c = dynamic_cast<TContainerObject*>(page))
            GenRequestMaster(*c);
}

// Sets the flag on the widgets below cont, not on cont itself, and descends only into children
// whose type is kGPContainer.
void TzrLayoutLoaderNewArt::GenRequestMaster(TContainerObject& cont) {
    for (TGraphicsObject* child : cont.Children()) {
        auto* w = dynamic_cast<THQBaseWidget*>(child);
        if (!w)
            continue;
        // Written in both cases, so a flag set earlier is cleared when the widget is related or
        // has no data.
        w->SetRequestMaster(!w->BeRelated() && !w->DataList().empty());
        if (w->GPType() == kGPContainer)
            if (auto* c = dynamic_cast<TContainerObject*>(w))
                GenRequestMaster(*c);
    }
}

// Looks in the frame given to the latest LoadLayout; an ID that matches no object leaves the focus
// alone.
void TzrLayoutLoaderNewArt::SetPageFocus(TGPPage* APage) {
    FThread.check();
    if (!FFrame || !APage)
        return;
    if (TGraphicsObject* o = FFrame->GetGraphicsByID(APage->DefFocusID()))
        o->SetFocused(true);
}

// Gives nullptr for a type the last load did not add. The page belongs to the frame, so the
// pointer is good only while the frame keeps it.
TGPPage* TzrLayoutLoaderNewArt::GetPageByType(PageTypes APageType) const {
    const auto it = FPageTypeList.find(TGPPage::PageTypeName(APageType));
    return it == FPageTypeList.end() ? nullptr : it->second;
}

// The pool owns the loader. The file is read only when its key is first asked for, using the path
// set at that moment; a later SetLayoutPath on the pool does not move loaders that already exist.
TzrLayoutLoaderNewArt* TzrlayoutloaderPool::GetLayoutLoader(const std::string& strName) {
    FThread.check();
    const std::string key = platform::text::asciiLower(strName);
    auto& slot = m_dicLayoutLoader[key];
    if (!slot) {
        slot = std::make_unique<TzrLayoutLoaderNewArt>();
        slot->SetLayoutPath(FLayoutPath);
        slot->LoadConfig(std::filesystem::path(FLayoutPath) / key);
    }
    return slot.get();
}

}  // namespace widgets
