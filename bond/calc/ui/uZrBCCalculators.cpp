#include "bond/calc/ui/uZrBCCalculators.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "bond/base/ui/uZrQ1108AddInBase.h"
#include "bond/calc/uZrBCDataThread.h"
#include "bond/calc/uZrBCLog.h"
#include "bond/calc/ui/uZrBCGrid.h"
#include "bond/calc/ui/ufrmBCBaseFrame.h"
#include "platform/thread/ThreadAffinity.h"

namespace bond::calc::ui {

namespace {

std::function<TZrBCFrameEnv()>& provider() {
    static std::function<TZrBCFrameEnv()> p;
    return p;
}

// The thread the frames live on: the first one to ask for their environment.
platform::ThreadAffinity& envThread() {
    static platform::ThreadAffinity thread;
    return thread;
}

}  // namespace

TZrBCFrameEnv BCProgramFrameEnv() {
    TZrBCFrameEnv env;
    const ZrPtr<IZrContext> context = base::ui::B1Context();
    env.Context = context.get();
    env.Threads = base::B1ModuleEnv(context.get(), kBCModule);
    return env;
}

TZrBCFrameEnv BCFrameEnv() {
    envThread().check();
    return provider() ? provider()() : BCProgramFrameEnv();
}

void SetBCFrameEnv(std::function<TZrBCFrameEnv()> AProvider) {
    envThread().check();
    provider() = std::move(AProvider);
}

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
    compare->DownloadConfig = [AEnv](TfrmBCCompare& ACompare) {
        QPointer<TfrmBCCompare> alive(&ACompare);
        RequestBCGridConfig(ACompare.ResultGrid(), AEnv, [alive] {
            if (alive)
                alive->ResultGrid().RepaintGrid();
        });
    };
}

void SetBCEditTag(QWidget* AEdit, QObject* AOwner) {
    if (AEdit)
        AEdit->setProperty("bcTag", QVariant::fromValue(QPointer<QObject>(AOwner)));
}

QObject* BCEditTag(const QWidget* AEdit) {
    return AEdit ? AEdit->property("bcTag").value<QPointer<QObject>>().data() : nullptr;
}

}  // namespace bond::calc::ui
