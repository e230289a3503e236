#pragma once

// What the chart's settings dialogs share: texts in the chart's language and
// the OK/Cancel row.

#include <QString>

#include "Components/tzmchart/uZrChartCommon.h"

class QBoxLayout;
class QDialog;

namespace tzmchart {

struct Words {
    const char* zh;
    const char* en;
};
inline QString pick(const Words& w, TLanguage l) { return QString::fromUtf8(l == TLanguage::English ? w.en : w.zh); }

// "btnOK" accepts, "btnCancel" rejects, both at the right of a new row.
void addOkCancel(QDialog& d, QBoxLayout* root, TLanguage l, bool okIsDefault = false);

}  // namespace tzmchart
