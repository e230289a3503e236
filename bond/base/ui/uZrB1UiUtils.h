#pragma once

// The bond modules' shared functions that touch windows: the smart input
// for bonds at a control, the embedded browser and help documents, and
// small helpers of controls, drop-downs and charts, on the thread of the
// controls they are given.

#include <string>

#include "core/contracts/ISession.h"
#include "core/contracts/ZrInterface.h"

#include <QPoint>

class IZrContext;
class QComboBox;
class QKeyEvent;
class QWidget;

namespace tzmchart {
class TZMChartCore;
class TZrSeries;
}  // namespace tzmchart
namespace zmcombo {
class TZMComboBox;
}

namespace bond::base::ui {

// The smart-input box for bonds at the control's place in the page (210
// pixels lower above y = 350) with the key typed; the cache's security of
// the chosen entry, null when cancelled.
ZrPtr<IZrSecurity> PickSecurityForControl(IZrContext* AContext, QWidget* APage, QWidget* AControl,
                                          const QKeyEvent& AKey);
// Letters and digits open the smart input; editing keys stay the edit's.
bool OpensSmartInput(const QKeyEvent& AKey);
// The control's left and top summed over its parents up to the page.
QPoint GetControlPosInPage(QWidget* AControl, QWidget* APage);

// A new embedded browser page of the active master page on the URL.
void OpenWebPage(IZrContext* AContext, const std::string& AURL);
// The help document of that name on the help server, in the desktop's
// browser (http and https only).
void OpenB1HelpDocument(IZrContext* AContext, const std::string& AFileName);

void SetB1ControlText(QWidget* AControl, const std::string& AText);
// The selected item's text; empty when none.
std::string GetComboSelectedText(const QComboBox& ACombo);
// The ticked items as comma text; item 0 is ticked first when none is.
std::string GetComboCheckedText(zmcombo::TZMComboBox& ACombo);
// The chart's series of that name; null when none.
tzmchart::TZrSeries* FindChartSeries(tzmchart::TZMChartCore& AChart, const std::string& AName);
// A chart whose series have no point gets one, so that its axes draw: on a
// date axis today at 100, else the label "100" at 0 with the first series'
// line white.
void AddChartPlaceholderPoint(tzmchart::TZMChartCore& AChart);

}  // namespace bond::base::ui
