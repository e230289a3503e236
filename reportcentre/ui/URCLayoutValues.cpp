/*
 * Turns a parsed layout property into the C++ or Qt value a control setter needs. Each converter
 * checks the value's kind first and ends in an EDfmError when it does not fit, so a caller gets
 * either a usable value or an exception, not a default.
 */
#include "reportcentre/ui/URCLayoutValues.h"

#include <algorithm>

#include "platform/gfx/ColorNames.h"
#include "platform/text/Text.h"

namespace reportcentre::ui {

using layout::EDfmError;
using layout::TDfmProperty;
using layout::TDfmValue;

[[noreturn]] void BadLayoutValue(const TDfmProperty& AProp, const std::string& AWhat) {
    throw EDfmError(AProp.Line, "Invalid property value of " + AProp.Name + ": " + AWhat + " expected");
}

int LayoutInt(const TDfmProperty& AProp) {
    if (AProp.Value.FKind != TDfmValue::Kind::Integer)
        BadLayoutValue(AProp, "an integer");
    // Clamped before narrowing, so 5000000000 becomes 1000000 instead of wrapping in the cast.
    return static_cast<int>(std::clamp<std::int64_t>(AProp.Value.Int, -1000000, 1000000));
}

double LayoutFloat(const TDfmProperty& AProp) {
    if (!AProp.Value.IsNumber())
        BadLayoutValue(AProp, "a number");
    return AProp.Value.AsFloat();
}

QString LayoutText(const TDfmProperty& AProp) {
    if (AProp.Value.FKind != TDfmValue::Kind::String && AProp.Value.FKind != TDfmValue::Kind::Ident)
        BadLayoutValue(AProp, "a text");
    return QString::fromStdString(AProp.Value.Text);
}

bool LayoutBool(const TDfmProperty& AProp) {
    // Just the bare words count, in any case: a quoted 'True' or the number 1 is refused.
    if (AProp.Value.FKind == TDfmValue::Kind::Ident) {
        if (platform::text::asciiEqualNoCase(AProp.Value.Text, "True"))
            return true;
        if (platform::text::asciiEqualNoCase(AProp.Value.Text, "False"))
            return false;
    }
    BadLayoutValue(AProp, "True or False");
}

QStringList LayoutStrings(const TDfmProperty& AProp) {
    if (AProp.Value.FKind != TDfmValue::Kind::List)
        BadLayoutValue(AProp, "a list of texts");
    QStringList lines;
    // An empty list gives an empty result; one item of another kind fails the whole property, with
    // that item's own line.
    for (const TDfmValue& item : AProp.Value.Items) {
        if (item.FKind != TDfmValue::Kind::String)
            throw EDfmError(item.Line, "Invalid property value of " + AProp.Name + ": a text expected");
        lines << QString::fromStdString(item.Text);
    }
    return lines;
}

gfx::Color LayoutColour(const TDfmProperty& AProp) {
    // 255 is pure red. A number outside 0 to 0xFFFFFF, such as -1, drops through to the error.
    if (AProp.Value.FKind == TDfmValue::Kind::Integer && AProp.Value.Int >= 0 && AProp.Value.Int <= 0xFFFFFF)
        return static_cast<gfx::Color>(AProp.Value.Int);
    if (AProp.Value.FKind == TDfmValue::Kind::Ident)
        if (const std::optional<gfx::Color> colour = gfx::colorFromName(AProp.Value.Text))
            return *colour;
    BadLayoutValue(AProp, "a colour");
}

// Counts from 0 and the first match wins: with names Top and Bottom, "BOTTOM" gives 1. Quoted text
// is accepted too, through LayoutText.
int LayoutChoice(const TDfmProperty& AProp, std::initializer_list<const char*> ANames, const char* AWhat) {
    const std::string text = LayoutText(AProp).toStdString();
    int i = 0;
    for (const char* name : ANames) {
        if (platform::text::asciiEqualNoCase(name, text))
            return i;
        ++i;
    }
    BadLayoutValue(AProp, AWhat);
}

}  // namespace reportcentre::ui
