#pragma once

// What the chart's settings dialogs share: texts in the chart's language,
// the OK/Cancel row, the style pictures and the null-date group.

#include <QString>

#include "Components/tzmchart/uZrChartCommon.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QComboBox;
class QDialog;
class QGroupBox;
class QWidget;

namespace tzmchart {

struct Words {
    const char* zh;
    const char* en;
};
inline QString pick(const Words& w, TLanguage l) { return QString::fromUtf8(l == TLanguage::English ? w.en : w.zh); }

// "btnOK" accepts, "btnCancel" rejects, both at the right of a new row.
void addOkCancel(QDialog& d, QBoxLayout* root, TLanguage l, bool okIsDefault = false);

// Picture combo boxes whose item index is the value: the five pen styles
// (captions followed by a tab), the eight brush styles, and one item per
// picture of the chart's point symbols (captioned with its number).
QComboBox* lineStyleCombo(QWidget* parent, const char* name);
QComboBox* areaStyleCombo(QWidget* parent, const char* name);
QComboBox* pointStyleCombo(QWidget* parent, const char* name);

// The null-date group ("grpnulldate"): the "MM-dd" entries of `dates`, which
// must outlive the group, with Add, Edit and Delete. `pickDate` answers a
// date from a starting date, or nothing when cancelled; Add starts today.
QGroupBox* nullDateGroup(QWidget* parent, TLanguage l, std::vector<std::string>& dates,
                         std::function<std::optional<double>(double)> pickDate);

}  // namespace tzmchart
