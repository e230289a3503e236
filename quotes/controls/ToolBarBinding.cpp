/*
 * Turns the text attributes of a toolbar command into a target object and a published property,
 * then writes or reads that property. ParseBindID and ParsePropertyType translate the configured
 * text. ApplyCommand, CommandPropertyEquals and CommandEnabled share one path: ResolveBindTarget
 * finds the object and propOf the property, and a failure in either ends the call with a neutral
 * result. No state is kept here, so each call sees the frame and the property as they are at that
 * moment.
 */
#include "quotes/controls/ToolBarBinding.h"

#include "core/base/ZrTrace.h"
#include "core/contracts/ZrExceptions.h"
#include "core/rtti/PublishedClass.h"
#include "platform/text/Text.h"
#include "widgets/frame/DecimalText.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/frame/GraphicsObject.h"

#include <climits>
#include <variant>

namespace quotes::controls {

namespace {

using core::rtti::TPropValue;
using core::rtti::TTypeKind;
using platform::text::asciiEqualNoCase;

// The range is tested on the wider value before narrowing: "2147483647" passes, while "2147483648"
// gives nullopt and does not wrap to a negative number.
std::optional<std::int32_t> decimal32(std::string_view s) {
    const auto v = widgets::DecimalText(s);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return std::int32_t(*v);
}

// A property without a getter counts as missing, so callers may use Get on the result without
// testing it.
const core::rtti::TPropInfo* propOf(core::rtti::TPublished* target, const std::string& name) {
    if (!target || name.empty())
        return nullptr;
    const core::rtti::TPropInfo* p = core::rtti::PublishedClasses().PropOf(*target, name);
    return p && p->Get ? p : nullptr;
}

// Text that does not parse as the property's kind writes nothing. String kinds take the text
// unchanged, so an empty value clears them.
void setProperty(core::rtti::TPublished& target, const core::rtti::TPropInfo& prop, const std::string& value) {
    const auto& reg = core::rtti::PublishedClasses();
    if (prop.Kind == TTypeKind::tkInteger) {
        if (const auto v = decimal32(value))
            reg.SetProp(target, prop.Name, std::int64_t(*v));
    } else if (prop.Kind == TTypeKind::tkEnumeration) {
        if (const auto v = prop.EnumValue(value))
            reg.SetProp(target, prop.Name, *v);
    } else if (core::rtti::IsStringKind(prop.Kind)) {
        reg.SetProp(target, prop.Name, value);
    }
}

}  // namespace

std::int32_t ParseBindID(const std::string& text) {
    if (asciiEqualNoCase(text, "[form]"))
        return -1;
    if (asciiEqualNoCase(text, "[frame]"))
        return -2;
    if (asciiEqualNoCase(text, "[command]"))
        return -3;
    // Trimming applies to the number and not to the keywords above: " 7 " gives 7, but " [form]"
    // matches no keyword and ends in the throw.
    if (const auto v = decimal32(platform::text::trim(text)))
        return *v;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::uint8_t ParsePropertyType(const std::string& text) {
    if (text == "integer")
        return std::uint8_t(TTypeKind::tkInteger);
    if (text == "bool" || text == "enum")
        return std::uint8_t(TTypeKind::tkEnumeration);
    if (text == "string")
        return std::uint8_t(TTypeKind::tkString);
    return std::uint8_t(TTypeKind::tkUnknown);
}

bool PermissionPasses(const std::string& permission, const TRightsCheck& check) {
    if (permission.empty())
        return true;
    if (!check)
        return false;
    // Ids are trimmed one by one and the first granted one ends the search: with "3, 9" and a
    // right to 9, "3" is refused and "9" passes.
    for (const std::string& id : platform::text::splitDelimited(permission, ','))
        if (check(std::string(platform::text::trim(id))))
            return true;
    return false;
}

core::rtti::TPublished* ResolveBindTarget(widgets::TGraphicsFrame* frame, std::int32_t bindID) {
    if (!frame)
        return nullptr;
    if (bindID >= 1)
        return frame->GetGraphicsByID(std::uint32_t(bindID));
    if (bindID == -1)
        return frame->QuoteForm();
    if (bindID == -2)
        return frame->PublishedFrame();
    // Both 0 and the "[command]" value -3 end here, so commands bound that way touch no property.
    return nullptr;
}

void ApplyCommand(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd) {
    if (frame)
        frame->Thread().check();
    core::rtti::TPublished* target = ResolveBindTarget(frame, cmd.BindID);
    const core::rtti::TPropInfo* prop = propOf(target, cmd.PropertyName);
    if (!prop)
        return;
    try {
        // Toggling ignores PropertyValue. On an integer or string property the flag has no effect,
        // and the value is written as in a plain set.
        if (cmd.bToggle && prop->Kind == TTypeKind::tkEnumeration) {
            const TPropValue v = prop->Get(*target);
            if (!std::holds_alternative<std::int64_t>(v))
                return;
            const std::string member = platform::text::asciiLower(prop->EnumName(std::get<std::int64_t>(v)));
            // Another member of the enumeration stays as it is.
            if (member == "true")
                setProperty(*target, *prop, "False");
            else if (member == "false")
                setProperty(*target, *prop, "True");
            return;
        }
        setProperty(*target, *prop, cmd.PropertyValue);
    } catch (const std::exception& e) {
        // A value the property's setter refuses changes nothing.
        core::ZrTrace("[ToolBar] " + cmd.PropertyName + ": " + e.what());
    }
}

bool CommandPropertyEquals(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd) {
    core::rtti::TPublished* target = ResolveBindTarget(frame, cmd.BindID);
    const core::rtti::TPropInfo* prop = propOf(target, cmd.PropertyName);
    if (!prop)
        return false;
    const TPropValue v = prop->Get(*target);
    // The comparison is between texts, so a value of 42 matches "42" but neither "042" nor " 42".
    if (prop->Kind == TTypeKind::tkInteger)
        return std::holds_alternative<std::int64_t>(v) &&
               std::to_string(std::get<std::int64_t>(v)) == cmd.PropertyValue;
    if (prop->Kind == TTypeKind::tkEnumeration)
        return std::holds_alternative<std::int64_t>(v) &&
               asciiEqualNoCase(prop->EnumName(std::get<std::int64_t>(v)), cmd.PropertyValue);
    if (core::rtti::IsStringKind(prop->Kind))
        return std::holds_alternative<std::string>(v) && asciiEqualNoCase(std::get<std::string>(v), cmd.PropertyValue);
    return false;
}

bool CommandEnabled(widgets::TGraphicsFrame* frame, const widgets::TGPButtonCommand& cmd) {
    core::rtti::TPublished* target = ResolveBindTarget(frame, cmd.BindID);
    const core::rtti::TPropInfo* prop = propOf(target, cmd.func_enable_test);
    // A command stays enabled when it names no test, or when its target or property cannot be
    // found.
    if (!prop || prop->Kind != TTypeKind::tkEnumeration)
        return true;
    const TPropValue v = prop->Get(*target);
    return !(std::holds_alternative<std::int64_t>(v) &&
             platform::text::asciiLower(prop->EnumName(std::get<std::int64_t>(v))) == "false");
}

}  // namespace quotes::controls
