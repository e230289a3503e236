/*
 * Lets master forms run in tests against a Host that holds the state, with small recorders for
 * commands, smart input and child pages beside it. Calls reach the Host directly or through its
 * Context, which reads the same form list, active page and monitor number, so both views agree.
 * Some calls end as a journal line, while captions, system keys, bound commands and language
 * switching go on into the shell functions with the Host as argument. A QApplication must exist
 * before a form or child page is created; tests then steer answers through the public fields and
 * read the journals.
 */
#pragma once

// A test double of the application object for the master forms, their event
// and page managers and the window services: it keeps the forms in its
// lists, journals what they ask of it, and answers through a context fake.

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/commands/ZrCommand.h"
#include "core/contracts/tests/ContractFakes.h"
#include "core/layout/ZrMacroHelper.h"
#include "outside/tools/Tools.h"
#include "platform/ipc/Ipc.h"
#include "shell/uConfiguration.h"
#include "shell/uMbMenus.h"
#include "shell/ui/uMasterForm.h"
#include "shell/ui/uMasterFormHost.h"
#include "shell/ui/uMultiMonitorsHelper.h"
#include "shell/ui/uWindowServices.h"
#include "testkit/TempDir.h"

#include <sys/stat.h>

namespace formstest {

// Journals every run as "id:<n>" or "name:<text>", and the history walks.
class Commands : public TZrRefCounted, public IZrCommand {
public:
    std::vector<std::string> runs;
    std::int32_t GetCount() override { return 0; }
    TZrCommand* GetCommand(std::int32_t) override { return nullptr; }
    TZrCommand* GetCommandByID(std::uint32_t) override { return nullptr; }
    TZrCommand* GetCommandByName(const std::string&) override { return nullptr; }
    void RegisterCommand(TZrCommand*) override {}
    void RemoveCommand(TZrCommand*) override {}
    // The parameter object is not recorded, so DoCommand(7, p) leaves just "id:7".
    void DoCommand(std::uint32_t id, TZrParamInfo*) override { runs.push_back("id:" + std::to_string(id)); }
    void DoCommand(const std::string& name, TZrParamInfo*) override { runs.push_back("name:" + name); }
    void DoNextCommand() override { runs.push_back("next"); }
    void DoPriorCommand() override { runs.push_back("prior"); }
    void DoFirstCommand() override { runs.push_back("first"); }
    void DoLastCommand() override { runs.push_back("last"); }
    void DoHomeCommand() override { runs.push_back("home"); }
    // Hands out the live list, so entries a test puts in `prohibit` are seen by the next caller.
    TStringList& GetProhibitList() override { return prohibit; }
    TStringList prohibit;
};

// Context needs just a reference here; its method bodies stand after Host because they use Host's
// members.
class Host;

class Context : public zrfakes::BasicContext<IZrCache, IZrSession, zrfakes::User, TZrConfiguration, Commands> {
public:
    explicit Context(Host& AHost) : host(AHost) {}
    Host& host;
    ZrPtr<IZrMasterPage> GetActiveMasterPage() override;
    std::int32_t GetMasterPageCount() override;
    ZrPtr<IZrMasterPage> GetMasterPage(std::int32_t i) override;
    std::string GetCaption() override;
    void SwitchLanguage() override;
    std::int32_t GetMonitorID() override;
};

// The smart-input window: remembers how it was opened and answers `choice`.
class SmartInputFake : public shell::IZrSmartInputWindow {
public:
    struct Call {
        // A plain pointer that does not keep the page alive, so a recorded call may outlast its
        // page.
        IZrMasterPage* page;
        TPoint pos;
        TZrAnchor anchor;
        char32_t ch;
        bool onlyEquity;
        bool fullCategory;
    };
    std::vector<Call> calls;
    TZrCommand* choice = nullptr;
    bool visible = false;
    int keptInFront = 0;
    // Returns at once with `choice`, null unless a test sets it. The category set is not recorded,
    // and `visible` stays as the test left it.
    TZrCommand* Execute(IZrMasterPage* p, TPoint pos, TZrAnchor a, char32_t c, bool eq, bool full,
                        TZrBaseSectorCategorySet) override {
        calls.push_back({p, pos, a, c, eq, full});
        return choice;
    }
    bool IsVisible() override { return visible; }
    void KeepInFront() override { ++keptInFront; }
};

// A private runtime folder for the named mutexes and the bus.
class RuntimeDir {
public:
    RuntimeDir() {
        ::chmod(dir.path().c_str(), 0700);
        // The member `dir` is built before this body runs, so the folder exists and is limited to
        // its owner by the time the ipc layer is pointed at it.
        platform::ipc::setRuntimeDir(dir.path());
    }
    // Runs before `dir` is destroyed, so the ipc layer has dropped the path by the time the folder
    // object goes.
    ~RuntimeDir() { platform::ipc::setRuntimeDir({}); }
    testkit::TempDir dir{"forms-run"};
};

// Settings that keep the monitor helper inside the test: spawning reports success without starting
// a program, and notices are swallowed. `log` is captured as a pointer, so it must outlive every
// copy of the settings; null discards the lines.
inline shell::TZrMultiMonitorSettings TestMonitorSettings(std::vector<std::string>* log = nullptr) {
    shell::TZrMultiMonitorSettings s;
    s.MutexBaseName = "forms-test-instance";
    s.Bus = "forms-test-bus";
    s.ProgramPath = "/opt/tarsk/bin/Tarsk";
    s.CloseWaitTimeout = std::chrono::milliseconds(200);
    s.Spawn = [](const std::string&) { return true; };
    s.ShowNotice = [](const std::string&, const std::string&) {};
    s.Log = [log](const std::string& line) {
        if (log)
            log->push_back(line);
    };
    return s;
}

class Host : public shell::IZrMainControlHost {
public:
    Host() {
        tools::Configure({paths / "inst", paths / "user"});
        config->SetLocale("CHS");
        context->configuration = config.get();
        context->commands = commands;
        context->user = zrMake<zrfakes::User>("S");
    }
    ~Host() override {
        // Forms still open go now, while the host lives; closed ones wait for
        // their deferred deletion.
        for (TMasterForm* f : std::vector<TMasterForm*>(forms))
            delete f;
        // Without this, forms queued with deleteLater could survive the Host whose reference they
        // were given, as no event loop need run again in a test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tools::Configure({});
    }

    // A form in the lists, shown; made active unless told otherwise.
    TMasterForm* Open(bool activate = true) {
        auto* f = new TMasterForm(*this);
        // Listed before show(), so anything that showing triggers already finds the form through
        // MasterPageObjs. The destructor deletes whatever is still in this list.
        forms.push_back(f);
        f->show();
        if (activate)
            active = f;
        return f;
    }

    IZrContext* Context() override { return context.get(); }
    void InitApplication() override { journal.push_back("InitApplication"); }
    void FinalizeApplication() override { journal.push_back("FinalizeApplication"); }
    void FinalizeTavroAndNimra() override { journal.push_back("FinalizeTavroAndNimra"); }
    void Shutdown() override {
        // Written ahead of the guard, so repeated calls are counted even though they do nothing
        // more.
        journal.push_back("Shutdown");
        if (shutDown)
            return;
        // Set before any form closes, so a Shutdown call made from within close() returns early
        // instead of starting a second round.
        shutDown = true;
        // Newest first: with forms A, B, C, all are hidden as C, B, A and then closed in that
        // order. Closing uses a copy since it may take forms out of the list.
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            (*it)->hide();
        for (TMasterForm* f : std::vector<TMasterForm*>(forms.rbegin(), forms.rend()))
            f->close();
    }
    bool IsShutDown() override { return shutDown; }
    bool IsAutoLogin() override { return false; }
    bool IsLoadingAddins() override { return false; }
    void StartGuardProgram(const std::string& c) override { journal.push_back("StartGuardProgram " + c); }
    void QuitMessageLoop() override { journal.push_back("QuitMessageLoop"); }
    std::vector<TMasterForm*> MasterPageObjs() override { return forms; }
    void RemoveMasterForm(TMasterForm* f) override {
        // A form that is not listed changes nothing. Clearing `active` keeps the context from
        // handing out a page that has been removed.
        std::erase(forms, f);
        if (active == f)
            active = nullptr;
    }
    void SetActiveMasterPage(IZrMasterPage* v) override { active = v; }
    void NewMasterPage() override { journal.push_back("NewMasterPage"); }
    void DoSystemCall(ZrHandle, std::uint32_t key, TShiftState s) override {
        // Recorded before dispatch, so the key is logged whether or not `keys` leads to a command.
        // The window handle is ignored.
        systemCalls.emplace_back(key, s);
        shell::DoSystemCall(*this, keys, key, s);
    }
    void ExecuteBindingCommand(TZrCommand* c) override {
        // Reads the name straight away, so the command must not be null.
        journal.push_back("Binding " + c->CommandName());
        shell::ExecuteBindingCommand(*this, c);
    }
    std::string GetCaption() override {
        ZrPtr<IZrUser> u = context->GetUser();
        // With no user the role part is empty text rather than a null access.
        return shell::ApplicationCaption(caption, u ? u->GetRole() : "", MonitorID());
    }
    void SetCaption(const std::string& v) override {
        // Stored first because ApplyCaption receives just the host and can see the new text only
        // through it.
        caption = v;
        shell::ApplyCaption(*this);
    }
    TZrLayoutInfo* Layout() override { return layout.get(); }
    TMbMenu* RootMenu() override { return menu.get(); }
    std::int32_t MonitorID() override { return monitorID; }
    TZrMultiMonitorsHelper& MultiMonitors() override { return monitors; }
    void ForceFlushAuditLog() override { journal.push_back("ForceFlushAuditLog"); }
    shell::IZrSmartInputWindow* SmartInput() override { return smart ? &smartInput : nullptr; }

    // Matches whole lines, so a call journaled with an argument must be given with it:
    // "StartGuardProgram x" counts, "StartGuardProgram" alone does not.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), call));
    }

    // Declared before `monitors`, so the private folder is in place when the helper is built and
    // is still there when it is destroyed.
    RuntimeDir runtime;
    testkit::TempDir paths{"forms-paths"};
    // Owned here while the context gets the bare pointer; being declared before `context`, it is
    // destroyed after the Host lets go of that.
    std::unique_ptr<TZrConfiguration> config = std::make_unique<TZrConfiguration>(nullptr);
    ZrPtr<Commands> commands = zrMake<Commands>();
    ZrPtr<formstest::Context> context = zrMake<formstest::Context>(*this);
    std::vector<TMasterForm*> forms;
    IZrMasterPage* active = nullptr;
    std::vector<std::string> journal;
    std::vector<std::pair<std::uint32_t, TShiftState>> systemCalls;
    shell::TZrSystemKeyCommands keys;
    std::string caption;
    std::int32_t monitorID = 0;
    bool shutDown = false;
    // The layout and `menu` are null until a test fills them, and Layout() and RootMenu() then
    // return null.
    std::unique_ptr<TZrLayoutInfo> layout;
    std::unique_ptr<TMbMenu> menu;
    // Must stay above `monitors`, whose log function holds its address.
    std::vector<std::string> monitorLog;
    TZrMultiMonitorsHelper monitors{TestMonitorSettings(&monitorLog)};
    bool smart = true;
    SmartInputFake smartInput;
};

inline ZrPtr<IZrMasterPage> Context::GetActiveMasterPage() { return host.active; }
inline std::int32_t Context::GetMasterPageCount() { return static_cast<std::int32_t>(host.forms.size()); }
inline ZrPtr<IZrMasterPage> Context::GetMasterPage(std::int32_t i) {
    // With two forms, 0 and 1 give a page, while -1 and 2 give null.
    if (i < 0 || i >= GetMasterPageCount())
        return nullptr;
    return host.forms[static_cast<std::size_t>(i)];
}
inline std::string Context::GetCaption() { return host.GetCaption(); }
inline void Context::SwitchLanguage() {
    host.journal.push_back("SwitchLanguage");
    shell::SwitchLanguage(host);
}
inline std::int32_t Context::GetMonitorID() { return host.monitorID; }

// A child page on a widget: journals what is asked of it; takes the command
// ids in `takes`.
class ChildPage : public QWidget, public IZrChildPage {
public:
    explicit ChildPage(std::string caption, QWidget* parent = nullptr) : QWidget(parent) {
        setWindowTitle(QString::fromStdString(caption));
    }
    // Nothing is counted, so releasing a reference never deletes the page; its lifetime belongs to
    // its Qt parent or to the test.
    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }
    std::vector<std::string> log;
    std::vector<std::uint32_t> takes;
    std::vector<TMbToolItem> tools;
    std::int32_t downIndex = -1;
    TDownIndexChangeEvent onDown, onRebuild;

    // Show, Hide and Close just log; the widget's real visibility does not change.
    void Show() override { log.push_back("Show"); }
    void Hide() override { log.push_back("Hide"); }
    void BringToFront() override { log.push_back("BringToFront"); }
    void Close() override { log.push_back("Close"); }
    // Casting to QWidget first fixes which base's address goes into the handle, so it must be
    // turned back into a QWidget pointer.
    ZrHandle GetPageHandle() override { return reinterpret_cast<ZrHandle>(static_cast<QWidget*>(this)); }
    std::string GetPageCaption() override { return windowTitle().toStdString(); }
    void SetPageCaption(const std::string& v) override { setWindowTitle(QString::fromStdString(v)); }
    std::int32_t GetPageLeft() override { return x(); }
    // Position and size setters change one value and pass the other back unchanged, as Qt sets
    // them in pairs.
    void SetPageLeft(std::int32_t v) override { move(v, y()); }
    std::int32_t GetPageTop() override { return y(); }
    void SetPageTop(std::int32_t v) override { move(x(), v); }
    std::int32_t GetPageWidth() override { return width(); }
    void SetPageWidth(std::int32_t v) override { resize(v, height()); }
    std::int32_t GetPageHeight() override { return height(); }
    void SetPageHeight(std::int32_t v) override { resize(width(), v); }
    void SwitchLanguage() override { log.push_back("SwitchLanguage"); }
    bool DoSecurityCommand(const std::string& code) override {
        log.push_back("Security " + code);
        return true;
    }
    bool DoSectorCommand(const std::string&) override { return false; }
    bool DoCommand(std::uint32_t id) override {
        // Refused commands are logged too: with `takes` holding 5, both 5 and 6 appear in the log
        // but just 5 returns true.
        log.push_back("Command " + std::to_string(id));
        return std::find(takes.begin(), takes.end(), id) != takes.end();
    }
    std::int32_t GetToolButtonCount() override { return static_cast<std::int32_t>(tools.size()); }
    PMbToolItem GetToolButton(std::int32_t i) override {
        // Points into `tools`, so the result is good until that vector is changed.
        return i >= 0 && i < GetToolButtonCount() ? &tools[static_cast<std::size_t>(i)] : nullptr;
    }
    void PageEnter() override { log.push_back("PageEnter"); }
    void PageLeave() override { log.push_back("PageLeave"); }
    void FullScreenChanged(bool full) override { log.push_back(full ? "FullScreen on" : "FullScreen off"); }
    void PageResized(std::int32_t w, std::int32_t h) override {
        log.push_back("Resized " + std::to_string(w) + "x" + std::to_string(h));
    }
    std::int32_t GetToolButtonDownIndex() override { return downIndex; }
    void SetToolButtonDownIndex(std::int32_t v) override {
        // Stored before the event fires, so a handler reading the index gets the new value. The
        // event fires even when the value is the same, and the index is not checked against
        // `tools`.
        downIndex = v;
        if (onDown)
            onDown(this);
    }
    TDownIndexChangeEvent GetOnDownIndexChange() override { return onDown; }
    void SetOnDownIndexChange(TDownIndexChangeEvent v) override { onDown = std::move(v); }
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return onRebuild; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent v) override { onRebuild = std::move(v); }
    bool ReBuildToolBar() override { return false; }
};

}  // namespace formstest
