#pragma once

// What the calculator frames share: where their grids' workers run (the
// bond add-in's context over the calculators' module; tests hand their
// own), the wiring of a frame's grid and of its comparison. Main thread
// only.

#include <functional>
#include <memory>
#include <string>

#include "bond/base/uZrB1Module.h"

class IZrContext;
class QObject;
class QWidget;

namespace bond::calc {
class TZrBCThreadManager;
class TZrBCGridRequest;
}  // namespace bond::calc

namespace bond::calc::ui {

class TZrBCGrid;
class TfrmCalcBase;

struct TZrBCFrameEnv {
    IZrContext* Context = nullptr;
    base::TZrB1ThreadEnv Threads;
    TZrBCThreadManager* Manager = nullptr;  // null: the calculators' singleton
};
// The program's: the add-in's context, the calculators' module.
TZrBCFrameEnv BCProgramFrameEnv();
// The environment frames made from now on take; the program's unless set.
TZrBCFrameEnv BCFrameEnv();
void SetBCFrameEnv(std::function<TZrBCFrameEnv()> AProvider);

// A calculator grid's workers, module name (its data envelope) and "now".
void WireBCGrid(TZrBCGrid& AGrid, const TZrBCFrameEnv& AEnv, const std::string& AModuleName);
// Asks for a grid's configuration (module "BC1", as every calculator does);
// AOnTerminate on the main thread after.
std::shared_ptr<TZrBCGridRequest> RequestBCGridConfig(TZrBCGrid& AGrid, const TZrBCFrameEnv& AEnv,
                                                      std::function<void()> AOnTerminate = {});
// The comparison of a calculator: its result grid in the calculator's
// module, its folder the user's, its configuration asked for by name.
void WireBCCompare(TfrmCalcBase& AFrame, const TZrBCFrameEnv& AEnv, const std::string& AModuleName);

// The calculator a code edit serves (its "Tag"): the page gives a picked
// code back to it and restores the edit from it.
void SetBCEditTag(QWidget* AEdit, QObject* AOwner);
QObject* BCEditTag(const QWidget* AEdit);

}  // namespace bond::calc::ui
