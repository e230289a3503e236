#include "reportcentre/ui/URCFrameManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <exception>

#include "Components/tzmchart/ui/TZMChart.h"
#include "core/base/ZrTrace.h"
#include "core/format/UILanguage.h"
#include "core/ui/QtLoop.h"
#include "core/ui/ZrQtBoundary.h"
#include "outside/tools/Tools.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "reportcentre/layout/DfmReader.h"
#include "reportcentre/ui/URCF9Grid.h"
#include "reportcentre/ui/URCScriptEngine.h"
#include "screener/broker/PelmoResponse.h"
#include "widgets/grid/F9DataGridView.h"

namespace reportcentre::ui {

namespace {

TZrURCF9Grid& URCGridOf(widgets::TZrF9DataGridView& AView) { return static_cast<TZrURCF9Grid&>(AView.grid()); }

// Tells a control's focus entering and leaving (the layouts' OnEnter and
// OnExit); it lives as the control's child.
class TURCFocusRelay : public QObject {
public:
    TURCFocusRelay(QObject& AControl, std::function<void(QObject&)> AEnter, std::function<void(QObject&)> AExit)
        : QObject(&AControl), FEnter(std::move(AEnter)), FExit(std::move(AExit)) {
        AControl.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        const auto& handler = AEvent->type() == QEvent::FocusIn    ? FEnter
                              : AEvent->type() == QEvent::FocusOut ? FExit
                                                                   : FNone;
        if (handler)
            core::Guarded(nullptr, [&] { handler(*AWatched); });
        return false;
    }

private:
    std::function<void(QObject&)> FEnter, FExit, FNone;
};

}  // namespace

// --- TfrmBinderFrame --------------------------------------------------------------

TfrmBinderFrame::TfrmBinderFrame(QWidget* AParent) : TURCLayoutFrame(AParent) { setObjectName("TfrmBinderFrame"); }

TfrmBinderFrame::~TfrmBinderFrame() {
    // The script's objects refer to the controls: it goes first.
    FScript.reset();
}

void TfrmBinderFrame::SetManager(TZrURCFrameManager* AManager) {
    FThread.check();
    FManager = AManager;
    if (!AManager)
        return;
    OnEditEnter = AManager->OnEditEnter;
    OnEditExit = AManager->OnEditExit;
    OnZelmCodeEnter = AManager->OnZelmCodeEnter;
    OnZelmCodeExit = AManager->OnZelmCodeExit;
}

void TfrmBinderFrame::Init() {
    FThread.check();
    try {
        if (!FindComponent("cscript")) {
            if (FManager)
                FManager->AddLog("TfrmBinderFrame.Init Error : Script = nil");
            return;
        }
        PrepareScriptEngine();
    } catch (const std::exception& e) {
        if (FManager)
            FManager->AddLog(std::string("TfrmBinderFrame.Init Error : ") + e.what());
    }
}

void TfrmBinderFrame::PrepareScriptEngine() {
    auto* script = dynamic_cast<TURCScript*>(FindComponent("cscript"));
    if (!script)
        return;
    try {
        FContainer = std::make_unique<layout::TFrameContainer>(script->Lines);
        FVariables.clear();
        FScript = std::make_unique<TURCLayoutScript>();
        // Its messages show on the window the layout sits in.
        FScript->HostWindow = this;
        if (FManager) {
            FScript->Limits = FManager->ScriptLimits;
            FScript->OnLog = [manager = FManager](const std::string& ALine) { manager->AddLog(ALine); };
            FScript->ServerAddressOf = FManager->ServerAddressOf;
        }
        for (const layout::TControlRecord& record : FContainer->Controls()) {
            // A listed name that is no component of the layout is skipped.
            if (QObject* component = FindComponent(record.Name)) {
                BindComponentEvents(record.Name, *component);
                FScript->AddComponent(record.Name, ComponentClass(record.Name), component);
            }
        }
        for (const auto& [name, value] : FVariables)
            FScript->AddVariable(name, value);
        std::string error;
        bool compileError = false;
        if (!FScript->CompileAndRun(FContainer->GetScript(), error, compileError) && FManager)
            FManager->AddLog((compileError ? "fsScript Compile Error:" : "fsScript Run Error:") + error);
    } catch (const std::exception& e) {
        if (FManager)
            FManager->AddLog(std::string("PrepareScriptEngine Error:") + e.what());
    }
}

void TfrmBinderFrame::BindComponentEvents(const std::string& AName, QObject& AComponent) {
    const std::string cls = ComponentClass(AName);
    if (cls == "TZrURCF9Grid") {
        auto* view = dynamic_cast<widgets::TZrF9DataGridView*>(&AComponent);
        if (!view)
            return;
        QPointer<widgets::TZrF9DataGridView> guard(view);
        URCGridOf(*view).OnLoadData = [this, guard](TZrURCF9Grid&) {
            if (guard)
                DoLoadGridData(*guard);
        };
    } else if (cls == "TZMChart" || cls == "TChart") {
        if (auto* chart = dynamic_cast<tzmchart::TZMChart*>(&AComponent)) {
            // A click gives the chart the focus, so it has an enter and an exit.
            if (chart->focusPolicy() == Qt::NoFocus)
                chart->setFocusPolicy(Qt::ClickFocus);
            new TURCFocusRelay(AComponent, OnEditEnter, OnEditExit);
            for (const auto& series : chart->AllSe().Series)
                FVariables.emplace_back(series->Name, series->Name);
        }
    } else if (platform::text::asciiEqualNoCase(cls, "TDateTimePicker") ||
               platform::text::asciiEqualNoCase(cls, "TSpinEdit")) {
        new TURCFocusRelay(AComponent, OnEditEnter, OnEditExit);
    } else if (platform::text::asciiEqualNoCase(cls, "TEdit")) {
        new TURCFocusRelay(AComponent, OnZelmCodeEnter, OnZelmCodeExit);
    }
}

widgets::TZrF9DataGridView* TfrmBinderFrame::GridView(std::string_view AName) const {
    if (ComponentClass(AName) != "TZrURCF9Grid")
        return nullptr;
    return dynamic_cast<widgets::TZrF9DataGridView*>(FindComponent(AName));
}

void TfrmBinderFrame::DoLoadGridData(widgets::TZrF9DataGridView& AView) {
    FThread.check();
    if (!FManager)
        return;
    TZrURCF9Grid& grid = URCGridOf(AView);
    grid.ClearNode();
    FManager->DownloadGridData(this, &AView, grid.Command);
}

// --- TZrURCFrameManager -------------------------------------------------------------

TZrURCFrameManager::TZrURCFrameManager(TSettingsSource ASettings, layout::TURCPoster APost)
    : FSettings(std::move(ASettings)),
      FPost(APost ? std::move(APost)
                  : layout::TURCPoster([](std::function<void()> AJob) { core::PostToQtLoop(std::move(AJob)); })),
      FSelf(std::make_shared<TZrURCFrameManager*>(this)),
      FIsSendCodeSite(
          platform::paths::findNoCase(std::filesystem::path(tools::GetBinPath()) / "Ludex.DEBUG").has_value()) {}

TZrURCFrameManager::~TZrURCFrameManager() { FSelf.reset(); }

layout::TURCRequestSettings TZrURCFrameManager::RequestSettings() const {
    return FSettings ? FSettings() : layout::TURCRequestSettings();
}

void TZrURCFrameManager::AddLog(const std::string& AMsg) noexcept {
    try {
        if (FIsSendCodeSite)
            core::ZrTrace(AMsg);
        if (OnMessage)
            OnMessage(*this, AMsg);
    } catch (const std::exception&) {
        // A log sink that fails must not stop the request that logged.
    }
}

void TZrURCFrameManager::DownloadDFM(QWidget* AMainFrame, QWidget* AParent, const std::string& AReportID,
                                     const std::string& APath) {
    FThread.check();
    const std::string name = APath + "/" + AReportID;
    if (FThreadManager.Reaim(AMainFrame, AParent, layout::ttUI, name))
        return;
    auto thread = std::make_shared<layout::TZrURCFrameThread>(AMainFrame, AParent);
    thread->Settings = RequestSettings();
    thread->UILanguage = core::format::UILanguageID();
    thread->Post = FPost;
    thread->SetCMD(name);
    thread->OnMessage = [this](const std::string& ALine) { AddLog(ALine); };
    std::weak_ptr<TZrURCFrameManager*> self = FSelf;
    QPointer<QWidget> target(AParent);
    thread->OnDecode = [self, target](layout::TZrURCFrameThread&, const std::string& ALayout) {
        const auto manager = self.lock();
        if (manager && target)
            (*manager)->DecodeDFM(target, ALayout);
    };
    FThreadManager.Start(thread);
}

void TZrURCFrameManager::DownloadGridData(QWidget* AMainFrame, widgets::TZrF9DataGridView* ATarget,
                                          const std::string& AValue) {
    FThread.check();
    if (!ATarget)
        return;
    if (FThreadManager.Reaim(AMainFrame, ATarget, layout::ttGrid, AValue))
        return;
    auto thread = std::make_shared<layout::TZrURCGridDataThread>(AMainFrame, ATarget);
    thread->Settings = RequestSettings();
    thread->Post = FPost;
    thread->SetCMD(AValue);
    thread->OnMessage = [this](const std::string& ALine) { AddLog(ALine); };
    std::weak_ptr<TZrURCFrameManager*> self = FSelf;
    QPointer<widgets::TZrF9DataGridView> target(ATarget);
    thread->OnDecode = [self, target](layout::TZrURCGridDataThread&, screener::broker::TPelmoResponse& AResponse) {
        if (!self.lock() || !target)
            return;
        URCGridOf(*target).BindReport(&AResponse);
        target->refresh();
        target->viewport()->update();
    };
    thread->OnTerminate = [self, target](layout::TZrURCGridDataThread&) {
        if (!self.lock() || !target)
            return;
        TZrURCF9Grid& grid = URCGridOf(*target);
        if (grid.OnLoaded)
            grid.OnLoaded(grid);
    };
    FThreadManager.Start(thread);
}

TfrmBinderFrame* TZrURCFrameManager::DecodeDFM(QWidget* ATarget, const std::string& ALayout) {
    FThread.check();
    if (!ATarget)
        return nullptr;
    auto frame = std::make_unique<TfrmBinderFrame>();
    try {
        if (const auto text = layout::PrepareLayoutText(ALayout))
            BuildLayoutInto(*frame, layout::ReadDfmText(*text));
    } catch (const std::exception& e) {
        AddLog(std::string("DecodeDFM Error : ") + e.what());
        return nullptr;
    }
    frame->SetManager(this);
    // A new layout replaces the panel's earlier one.
    // (dynamic_cast, not findChildren: the frame class has no meta-object.)
    for (QObject* child : ATarget->children())
        if (auto* old = dynamic_cast<TfrmBinderFrame*>(child)) {
            old->hide();
            old->deleteLater();
        }
    auto* box = qobject_cast<QVBoxLayout*>(ATarget->layout());
    if (!box && !ATarget->layout()) {
        box = new QVBoxLayout(ATarget);
        box->setContentsMargins(0, 0, 0, 0);
    }
    TfrmBinderFrame* live = frame.release();
    live->setParent(ATarget);
    if (box)
        box->addWidget(live);
    live->show();
    live->Init();
    if (OnDecodedDFM)
        OnDecodedDFM(*live);
    return live;
}

}  // namespace reportcentre::ui
