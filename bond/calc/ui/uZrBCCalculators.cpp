/*
 * Gives the calculator frames their environment and connects their grids to it. A frame takes its
 * environment from the provider if one is set, else from the add-in's context, and WireBCGrid
 * copies the parts a grid needs into it. Configurations are then asked for through the
 * environment's thread manager and arrive later, so callbacks that touch a widget hold it by
 * QPointer.
 */
#include "bond/calc/ui/uZrBCCalculators.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "bond/calc/ui/ufrmBC1Frame.h"
#include "bond/calc/ui/ufrmBC2Frame.h"
#include "bond/calc/ui/ufrmBC3Frame.h"
#include "bond/calc/ui/ufrmBC4Frame.h"
#include "bond/calc/ui/ufrmBC5Frame.h"
#include "bond/calc/ui/ufrmBC6Frame.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"

namespace bond::calc::ui {

namespace {

// Made on the first call, so a provider can be set before this file's own statics would have been
// initialised.
std::function<TZrBCFrameEnv()>& provider() {
    static std::function<TZrBCFrameEnv()> p;
    return p;
}

}  // namespace

TZrBCFrameEnv BCProgramFrameEnv() {
    // Manager stays null here, which RequestBCGridConfig takes as the shared manager.
    TZrBCFrameEnv env;
    const ZrPtr<IZrContext> context = base::ui::B1Context();
    env.Context = context.get();
    env.Threads = base::B1ModuleEnv(context.get(), kBCModule);
    return env;
}

TZrBCFrameEnv BCFrameEnv() { return provider() ? provider()() : BCProgramFrameEnv(); }

void SetBCFrameEnv(std::function<TZrBCFrameEnv()> AProvider) { provider() = std::move(AProvider); }

void WireBCGrid(TZrBCGrid& AGrid, const TZrBCFrameEnv& AEnv, const std::string& AModuleName) {
    AGrid.Env = AEnv.Threads;
    AGrid.Manager = AEnv.Manager;
    AGrid.ModuleName = AModuleName;
}

std::shared_ptr<TZrBCGridRequest> RequestBCGridConfig(TZrBCGrid& AGrid, const TZrBCFrameEnv& AEnv,
                                                      std::function<void()> AOnTerminate) {
    TZrBCThreadManager& manager = AEnv.Manager ? *AEnv.Manager : TZrBCThreadManager::CreateManager();
    return DownloadBCGridXML(&AGrid, AEnv.Threads, manager, "BC1", std::move(AOnTerminate));
}

void WireBCCompare(TfrmCalcBase& AFrame, const TZrBCFrameEnv& AEnv, const std::string& AModuleName) {
    TfrmBCCompare* compare = AFrame.CompareFrame();
    if (!compare)
        return;
    WireBCGrid(compare->ResultGrid(), AEnv, AModuleName);
    compare->UserFolder = AEnv.Threads.UserFolder;
    // The environment is captured by value because the comparison calls this long after the
    // caller's reference has ended.
    compare->DownloadConfig = [AEnv](TfrmBCCompare& ACompare) {
        // Turns null when the comparison is deleted before its configuration arrives.
        QPointer<TfrmBCCompare> alive(&ACompare);
        RequestBCGridConfig(ACompare.ResultGrid(), AEnv, [alive] {
            if (alive)
                alive->ResultGrid().RepaintGrid();
        });
    };
}

void SetBCEditTag(QWidget* AEdit, QObject* AOwner) {
    // Stored as a QPointer, so BCEditTag gives null once the owner is deleted.
    if (AEdit)
        AEdit->setProperty("bcTag", QVariant::fromValue(QPointer<QObject>(AOwner)));
}

QObject* BCEditTag(const QWidget* AEdit) {
    return AEdit ? AEdit->property("bcTag").value<QPointer<QObject>>().data() : nullptr;
}

// Knows 1 to 6; another index gives null, which the caller has to check. AOwner becomes the Qt
// parent.
TfrmCalcBase* NewCalculatorFrame(int AIndex, QWidget* AOwner) {
    switch (AIndex) {
        case 1:
            return new TfrmBC1Frame(AOwner);
        case 2:
            return new TfrmBC2Frame(AOwner);
        case 3:
            return new TfrmBC3Frame(AOwner);
        case 4:
            return new TfrmBC4Frame(AOwner);
        case 5:
            return new TfrmBC5Frame(AOwner);
        case 6:
            return new TfrmBC6Frame(AOwner);
        default:
            return nullptr;
    }
}

}  // namespace bond::calc::ui
