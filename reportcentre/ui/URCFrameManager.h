#pragma once

// The frame manager of a layout page: asks the request threads for a layout
// or a grid's data, turns a downloaded layout into a binder frame on the
// page's panel and routes grid-data answers into the layout's grids. The
// binder frame is the live layout: it owns the parsed binding document and
// binds the listed controls. Main thread only, except AddLog and OnMessage,
// which run on any thread.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/thread/ThreadAffinity.h"
#include "reportcentre/layout/URCFrameContainer.h"
#include "reportcentre/layout/URCThreadManager.h"
#include "reportcentre/ui/URCLayoutFactory.h"
#include "reportcentre/ui/URCScriptEngine.h"

namespace widgets {
class TZrF9DataGridView;
}

namespace reportcentre::ui {

class TZrURCF9Grid;
class TZrURCFrameManager;
class TURCLayoutScript;

class TfrmBinderFrame : public TURCLayoutFrame {
public:
    explicit TfrmBinderFrame(QWidget* AParent = nullptr);
    ~TfrmBinderFrame() override;

    // Reads the binding document of "cscript" and binds the controls it lists.
    void Init();
    TZrURCFrameManager* Manager() const { return FManager; }
    // The manager, and a copy of its enter and exit events.
    void SetManager(TZrURCFrameManager* AManager);
    std::function<void(QObject&)> OnEditEnter, OnEditExit, OnZelmCodeEnter, OnZelmCodeExit;
    const layout::TFrameContainer* Container() const { return FContainer.get(); }
    // The string variables a chart's series give the script: name, value.
    const std::vector<std::pair<std::string, std::string>>& ScriptVariables() const { return FVariables; }
    // The layout's script (its controls, handlers and hooks); null without
    // one.
    TURCLayoutScript* Script() const { return FScript.get(); }
    // The grid view of a listed grid's name, or null.
    widgets::TZrF9DataGridView* GridView(std::string_view AName) const;

    // A listed grid's load request: its nodes cleared, its command posted.
    void DoLoadGridData(widgets::TZrF9DataGridView& AView);

private:
    void PrepareScriptEngine();
    void BindComponentEvents(const std::string& AName, QObject& AComponent);

    std::unique_ptr<layout::TFrameContainer> FContainer;
    std::unique_ptr<TURCLayoutScript> FScript;
    std::vector<std::pair<std::string, std::string>> FVariables;
    TZrURCFrameManager* FManager = nullptr;
};

class TZrURCFrameManager {
public:
    using TSettingsSource = std::function<layout::TURCRequestSettings()>;

    // ASettings gives each new request the server's address and session;
    // APost runs a callable on the GUI thread (the Qt loop when empty).
    explicit TZrURCFrameManager(TSettingsSource ASettings, layout::TURCPoster APost = {});
    // Detaches every running request; none delivers any more.
    ~TZrURCFrameManager();
    TZrURCFrameManager(const TZrURCFrameManager&) = delete;
    TZrURCFrameManager& operator=(const TZrURCFrameManager&) = delete;

    // Loads APath + "/" + AReportID into AParent; a layout request running
    // for the same page and panel is re-aimed instead.
    void DownloadDFM(QWidget* AMainFrame, QWidget* AParent, const std::string& AReportID, const std::string& APath);
    // Loads the command's data into the grid; the grid's OnLoaded follows.
    void DownloadGridData(QWidget* AMainFrame, widgets::TZrF9DataGridView* ATarget, const std::string& AValue);
    // One log line: to OnMessage (any thread).
    void AddLog(const std::string& AMsg) noexcept;

    // Builds the binder frame of a downloaded layout on the panel; null
    // (logged "DecodeDFM Error : ...") when the layout cannot be read.
    TfrmBinderFrame* DecodeDFM(QWidget* ATarget, const std::string& ALayout);

    std::function<void(TZrURCFrameManager&, const std::string&)> OnMessage;
    std::function<void(TfrmBinderFrame&)> OnDecodedDFM;
    // Focus entering or leaving a layout's chart, date picker or spin edit
    // (the edit events) or plain edit (the security-code events); the
    // control is the sender. Each binder frame takes them as it is built.
    std::function<void(QObject&)> OnEditEnter, OnEditExit, OnZelmCodeEnter, OnZelmCodeExit;
    // The configured address of a server alias, for the layouts' scripts.
    std::function<std::string(const std::string&)> ServerAddressOf;
    // While the switch file "Ludex.DEBUG" is in the bin folder (looked for
    // once, at construction), log lines go to the developer log too.
    bool IsSendCodeSite() const { return FIsSendCodeSite; }
    // How far a layout's script may run at a time (main block or handler).
    TURCScriptLimits ScriptLimits = DefaultScriptLimits();
    layout::TZrURCThreadManager& Threads() { return FThreadManager; }

private:
    layout::TURCRequestSettings RequestSettings() const;

    TSettingsSource FSettings;
    layout::TURCPoster FPost;
    layout::TZrURCThreadManager FThreadManager;
    // The weak handle the workers' deliveries go through; voided first.
    std::shared_ptr<TZrURCFrameManager*> FSelf;
    bool FIsSendCodeSite = false;
    platform::ThreadAffinity FThread;
};

}  // namespace reportcentre::ui
