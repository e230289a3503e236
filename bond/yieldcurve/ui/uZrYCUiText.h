#pragma once

// The yield-curve widgets' one text conversion.

#include <QString>
#include <string>

namespace bond::yieldcurve::ui {

inline QString q(const std::string& AText) { return QString::fromStdString(AText); }

}  // namespace bond::yieldcurve::ui
