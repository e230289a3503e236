/*
 * Turns a ContextMenu node of a layout into a popup menu whose entries read and write published
 * properties of other objects. ParserMenu keeps the node, Build walks it into two structures tied
 * by command ID: the tree shown to the user and a map of records saying what each entry does.
 * Popup rebuilds the tree if it has dynamic entries, refreshes check marks and enabled states from
 * the live properties, and passes the chosen ID to OnMenuItemClick. That method finds the record
 * and toggles or sets the property on the object the record is bound to.
 */
#include "widgets/menus/GPContextMenu.h"

#include "core/base/ZrTrace.h"
#include "core/rtti/PublishedClass.h"
#include "outside/PlovanRes/PlovanRes.h"
#include "platform/text/Text.h"
#include "widgets/frame/DecimalText.h"
#include "widgets/frame/FrameGlobals.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/HQBaseWidget.h"
#include "widgets/frame/WidgetPictures.h"

#include <climits>

namespace widgets {

namespace {

using core::rtti::TPropValue;
using core::rtti::TTypeKind;
using platform::text::asciiEqualNoCase;

// A decimal within the 32-bit range.
std::optional<std::int32_t> decimal(std::string_view s) {
    // The range is checked before the cast, so 2147483648 gives no value instead of wrapping to a
    // negative number.
    const auto v = DecimalText(s);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return std::int32_t(*v);
}

// A missing attribute and an empty one look the same here. Where the difference matters, as for
// bindid, ReadItem asks the node directly.
std::string attr(const bindoka::TBinNode& node, std::string_view name) {
    return node.AttributeValue(name).value_or(std::string());
}

// At least one character must stand between the brackets, so "[]" is an ordinary caption. The
// length test comes first because front and back may not be called on an empty view.
bool isDynamicCaption(const std::string& caption) {
    const std::string_view t = platform::text::trim(caption);
    return t.size() >= 3 && t.front() == '[' && t.back() == ']';
}

}  // namespace

TGPContextMenu::TGPContextMenu(THQBaseWidget* pParent)
    : m_pParent(pParent), m_imlImages(16, 16, plovanres::kMaskColor) {}

// The picture strip is loaded when the first entry with a usable index needs it, so a menu without
// images never loads it. The flag is set before the load, which is therefore tried once per menu
// object. An index the list has no picture for leaves the item without an icon.
void TGPContextMenu::SetItemImage(TMenuItem& item, const bindoka::TBinNode& node) {
    const std::optional<std::int32_t> index = decimal(attr(node, "image"));
    if (!index || *index < 0)
        return;
    if (!m_bImagesLoaded) {
        m_bImagesLoaded = true;
        m_imlImages = plovanres::ImageListFromStrip(LoadWidgetPicture("IDB_HQ_TOOLBAR"), 16, 16);
    }
    if (const gfx::Bitmap* image = m_imlImages.image(*index)) {
        item.Icon = *image;
        item.IconMask = m_imlImages.transparentColor();
    }
}

// Keeps the node without building anything; InitMenu or Build does that later. The node stays
// stored because Popup may have to walk it again. The element name must match in case.
void TGPContextMenu::ParserMenu(const bindoka::TBinNode& node) {
    FThread.check();
    if (node && node.Name() == "ContextMenu") {
        m_lstItem.clear();
        m_node = node;
    } else {
        m_node = {};
    }
}

// Resets the tree, the records and the counter together, since entries and records are matched by
// command ID and must come from the same pass. m_bBuilt is set last; until then Popup does
// nothing.
void TGPContextMenu::Build() {
    FThread.check();
    m_nIdIndex = 1000;
    m_menuPopup.clear();
    m_lstItem.clear();
    m_bDynamic = false;
    ParserItem(m_node, m_menuPopup);
    m_bBuilt = true;
}

void TGPContextMenu::InitMenu() {
    FThread.check();
    if (m_node)
        Build();
}

// Reads the attributes shared by fixed and dynamic entries and leaves CommandID to the caller,
// because the two kinds take their IDs from different sources.
TGPContextMenuItem TGPContextMenu::ReadItem(const bindoka::TBinNode& node) const {
    TGPContextMenuItem item;
    item.Caption = attr(node, "caption");
    if (const auto bind = node.AttributeValue("bindid")) {
        // The bracketed names become negative numbers so that they cannot meet a widget ID, which
        // starts at 1; GetBindTarget turns them back into objects. A text that is no number
        // becomes 0, which is bound to nothing.
        if (asciiEqualNoCase(*bind, "[form]"))
            item.BindID = -1;
        else if (asciiEqualNoCase(*bind, "[frame]"))
            item.BindID = -2;
        else if (asciiEqualNoCase(*bind, "[command]"))
            item.BindID = -3;
        else
            item.BindID = decimal(*bind).value_or(0);  // not a number: no target
    }
    item.PropertyName = attr(node, "propertyname");
    item.PropertyValue = attr(node, "propertyvalue");
    const std::string type = attr(node, "propertytype");
    // The type names are compared with case, and an unknown one gives 0. Setting and toggling go
    // by the kind of the published property itself, not by this number.
    item.PropertyType = type == "integer" ? 1 : (type == "bool" || type == "enum") ? 3 : type == "string" ? 5 : 0;
    item.bToggle = asciiEqualNoCase(attr(node, "toggle"), "true");
    item.func_enable_test = attr(node, "func_enable_test");
    item.caption_with_childsel = asciiEqualNoCase(attr(node, "caption_with_childsel"), "true");
    return item;
}

// IDs are given in document order with a list before its children: a first ItemList with two
// MenuItems takes 1000, 1001 and 1002, and the entry after it 1003. Elements with other names are
// skipped with all they contain.
void TGPContextMenu::ParserItem(const bindoka::TBinNode& node, std::vector<TMenuItem>& parent) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const bindoka::TBinNode child = node.Child(i);
        const std::string name = child.Name();
        if (name != "ItemList" && name != "MenuItem")
            continue;
        const std::string caption = attr(child, "caption");
        if (isDynamicCaption(caption)) {
            if (name == "MenuItem") {
                AddDynamicItems(std::string(platform::text::trim(caption)), child, parent);
                // Set even when no names came back, so that the next Popup asks for them again.
                m_bDynamic = true;
            }
            continue;  // a dynamic list is skipped with its children
        }
        TGPContextMenuItem record = ReadItem(child);
        record.CommandID = m_nIdIndex++;
        TMenuItem item;
        item.Command = record.CommandID;
        item.Caption = record.Caption;
        // A "-" entry is a dividing line, as in the layouts' menus.
        item.Separator = platform::text::trim(record.Caption) == "-";
        SetItemImage(item, child);
        // The key is the decimal text of the command ID; UpdateItems and OnMenuItemClick look it
        // up in the same form.
        m_lstItem[std::to_string(record.CommandID)] = record;
        if (name == "ItemList")
            ParserItem(child, item.Items);
        // The item is moved into the parent last, after its own children have been filled in.
        parent.push_back(std::move(item));
    }
}

// One bracketed entry in the layout becomes an entry per sector name, each a copy of the same
// record with the name as both caption and property value. An unknown bracket name, or a source
// that is not set, gives no entries. IDs come from NewButtonCommandID, outside the count that
// starts at 1000.
void TGPContextMenu::AddDynamicItems(const std::string& caption, const bindoka::TBinNode& node,
                                     std::vector<TMenuItem>& parent) {
    std::vector<std::string> names;
    if (caption == "[UserSector]" && FrameGlobals().UserSectorNames)
        names = FrameGlobals().UserSectorNames();
    else if (caption == "[HisSector]" && FrameGlobals().HistorySectorNames)
        names = FrameGlobals().HistorySectorNames(m_pParent ? m_pParent->ParentFrame() : nullptr);
    const TGPContextMenuItem pattern = ReadItem(node);
    for (const std::string& n : names) {
        TGPContextMenuItem record = pattern;
        record.Caption = n;
        record.PropertyValue = n;
        record.CommandID = NewButtonCommandID();
        TMenuItem item;
        item.Command = record.CommandID;
        item.Caption = n;
        SetItemImage(item, node);
        m_lstItem[std::to_string(record.CommandID)] = record;
        parent.push_back(std::move(item));
    }
}

// Resolved anew at each use and not kept in the record, so a widget that has gone since the menu
// was built is looked up again by its ID. Without a parent widget or frame, and for 0 or an
// unknown negative number, the answer is null.
core::rtti::TPublished* TGPContextMenu::GetBindTarget(std::int32_t bindID) const {
    TGraphicsFrame* frame = m_pParent ? m_pParent->ParentFrame() : nullptr;
    if (!frame)
        return nullptr;
    if (bindID >= 1)
        return frame->GetGraphicsByID(std::uint32_t(bindID));
    if (bindID == -1)
        return frame->QuoteForm();
    if (bindID == -2)
        return frame->PublishedFrame();
    return nullptr;
}

// An entry is checked when the property now holds the value the entry would set. Integers are
// compared as text, so a property of 5 matches "5" but not "05"; enumeration names and strings are
// compared without regard to case. Other kinds are never checked.
bool TGPContextMenu::IsItemChecked(const TGPContextMenuItem& item) const {
    core::rtti::TPublished* target = GetBindTarget(item.BindID);
    if (!target)
        return false;
    const auto& reg = core::rtti::PublishedClasses();
    const core::rtti::TPropInfo* prop = reg.PropOf(*target, item.PropertyName);
    if (!prop || !prop->Get)
        return false;
    const TPropValue v = prop->Get(*target);
    if (prop->Kind == TTypeKind::tkInteger)
        return std::holds_alternative<std::int64_t>(v) &&
               std::to_string(std::get<std::int64_t>(v)) == item.PropertyValue;
    if (prop->Kind == TTypeKind::tkEnumeration)
        return std::holds_alternative<std::int64_t>(v) &&
               asciiEqualNoCase(prop->EnumName(std::get<std::int64_t>(v)), item.PropertyValue);
    if (core::rtti::IsStringKind(prop->Kind))
        return std::holds_alternative<std::string>(v) && asciiEqualNoCase(std::get<std::string>(v), item.PropertyValue);
    return false;
}

// Disabled only when the named property reads False. With no target, no test named, or a property
// that is no readable enumeration, the entry stays enabled.
bool TGPContextMenu::IsItemEnabled(const TGPContextMenuItem& item) const {
    core::rtti::TPublished* target = GetBindTarget(item.BindID);
    if (!target || item.func_enable_test.empty())
        return true;
    const core::rtti::TPropInfo* prop = core::rtti::PublishedClasses().PropOf(*target, item.func_enable_test);
    if (!prop || prop->Kind != TTypeKind::tkEnumeration || !prop->Get)
        return true;
    const TPropValue v = prop->Get(*target);
    return !(std::holds_alternative<std::int64_t>(v) &&
             platform::text::asciiLower(prop->EnumName(std::get<std::int64_t>(v))) == "false");
}

// Entries with children are only descended into; check marks and enabled states go to the leaves.
// With caption_with_childsel set on the list, its caption becomes that of the checked child, and
// of several checked children the last one wins. The record keeps the caption from the layout.
void TGPContextMenu::UpdateItems(std::vector<TMenuItem>& items, TMenuItem* parentItem,
                                 const TGPContextMenuItem* parentRecord) {
    for (TMenuItem& item : items) {
        const auto it = m_lstItem.find(std::to_string(item.Command));
        if (it == m_lstItem.end())
            continue;
        if (!item.Items.empty()) {
            UpdateItems(item.Items, &item, &it->second);
            continue;
        }
        item.Checked = IsItemChecked(it->second);
        item.Enabled = IsItemEnabled(it->second);
        if (item.Checked && parentItem && parentRecord && parentRecord->caption_with_childsel)
            parentItem->Caption = item.Caption;
    }
}

void TGPContextMenu::UpdateMenu() {
    FThread.check();
    UpdateItems(m_menuPopup, nullptr, nullptr);
}

void TGPContextMenu::Popup(int nX, int nY) {
    FThread.check();
    if (!m_bBuilt)
        return;
    // Sector names may have changed since the last time, so dynamic menus are built again before
    // each showing. UpdateMenu has to follow, because a rebuild makes items without check marks or
    // states.
    if (m_bDynamic)
        Build();
    UpdateMenu();
    TGraphicsFrame* frame = m_pParent ? m_pParent->ParentFrame() : nullptr;
    if (!frame || !frame->Host())
        return;
    // A result of 0 means that nothing was chosen.
    if (const int chosen = frame->Host()->PopupMenu(m_menuPopup, {nX, nY}))
        OnMenuItemClick(chosen);
}

void TGPContextMenu::OnMenuItemClick(int commandID) {
    FThread.check();
    const auto it = m_lstItem.find(std::to_string(commandID));
    if (it == m_lstItem.end())
        return;
    try {
        if (it->second.bToggle)
            ToggleTargetProperty(it->second);
        else
            SetTargetProperty(it->second);
    } catch (const std::exception& e) {
        // A value the property's setter refuses changes nothing.
        core::ZrTrace(std::string("[ContextMenu] ") + it->second.PropertyName + ": " + e.what());
    }
}

// Works on member names and not on ordinals: the current name is read, True and False are swapped,
// and the new name is turned back into its ordinal. An enumeration whose current member is
// neither, such as taLeft, is left alone.
void TGPContextMenu::ToggleTargetProperty(const TGPContextMenuItem& item) {
    core::rtti::TPublished* target = GetBindTarget(item.BindID);
    if (!target)
        return;
    const auto& reg = core::rtti::PublishedClasses();
    const core::rtti::TPropInfo* prop = reg.PropOf(*target, item.PropertyName);
    if (!prop || prop->Kind != TTypeKind::tkEnumeration || !prop->Get)
        return;
    const TPropValue v = prop->Get(*target);
    if (!std::holds_alternative<std::int64_t>(v))
        return;
    const std::string member = platform::text::asciiLower(prop->EnumName(std::get<std::int64_t>(v)));
    const char* flipped = member == "true" ? "False" : member == "false" ? "True" : nullptr;
    if (const auto ordinal = flipped ? prop->EnumValue(flipped) : std::nullopt)
        reg.SetProp(*target, item.PropertyName, *ordinal);
}

// The kind of the published property decides how the text is read. A number beyond 32 bits, such
// as 3000000000, is dropped by decimal() and the property keeps its value; kinds not handled here,
// floats among them, are left unchanged.
void TGPContextMenu::SetTargetProperty(const TGPContextMenuItem& item) {
    core::rtti::TPublished* target = GetBindTarget(item.BindID);
    if (!target)
        return;
    const auto& reg = core::rtti::PublishedClasses();
    const core::rtti::TPropInfo* prop = reg.PropOf(*target, item.PropertyName);
    if (!prop)
        return;
    // A value that is no number or no member changes nothing.
    if (prop->Kind == TTypeKind::tkInteger) {
        if (const auto v = decimal(item.PropertyValue))
            reg.SetProp(*target, item.PropertyName, std::int64_t(*v));
    } else if (prop->Kind == TTypeKind::tkEnumeration) {
        if (const auto v = prop->EnumValue(item.PropertyValue))
            reg.SetProp(*target, item.PropertyName, *v);
    } else if (core::rtti::IsStringKind(prop->Kind)) {
        reg.SetProp(*target, item.PropertyName, item.PropertyValue);
    }
}

}  // namespace widgets
