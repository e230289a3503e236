#pragma once

// A layout property's value as the control setters take it; a value of the
// wrong kind raises EDfmError with the property's line.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

#include "platform/gfx/Geometry.h"
#include "reportcentre/layout/DfmReader.h"

namespace reportcentre::ui {

[[noreturn]] void BadLayoutValue(const layout::TDfmProperty& AProp, const std::string& AWhat);
// Integers clamped to +-1,000,000.
int LayoutInt(const layout::TDfmProperty& AProp);
double LayoutFloat(const layout::TDfmProperty& AProp);
QString LayoutText(const layout::TDfmProperty& AProp);
bool LayoutBool(const layout::TDfmProperty& AProp);
QStringList LayoutStrings(const layout::TDfmProperty& AProp);
// A colour as layouts write it: a number with red in the low byte, or one
// of the named colours.
gfx::Color LayoutColour(const layout::TDfmProperty& AProp);
// An identifier that must be one of ANames (case ignored); its index.
int LayoutChoice(const layout::TDfmProperty& AProp, std::initializer_list<const char*> ANames, const char* AWhat);

}  // namespace reportcentre::ui
