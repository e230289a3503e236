#pragma once

// TfrmB1BaseFrame: the base of every bond frame. It keeps the frame's
// security code and events and shows, for grid columns configured with a
// hint type, the bond service's hint for the security of the hovered row,
// asked for by a hint worker of the convertible bonds' manager once the
// mouse rested on the row. A frame that goes tells its workers to exit.
// Main thread only (checked).

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "bond/base/uZrB1Common.h"
#include "bond/base/uZrB1Module.h"
#include "platform/thread/ThreadAffinity.h"

class QKeyEvent;

namespace bond::base::ui {

class TZrB1Grid;
class TZrB1GridView;
class TZrB1HintWindow;

class TfrmB1BaseFrame : public QWidget {
public:
    using TNotify = std::function<void(TfrmB1BaseFrame& ASender)>;
    using TCodeEvent = std::function<void(QObject* ASender, const std::string& AZelmCode)>;

    explicit TfrmB1BaseFrame(QWidget* AParent = nullptr);
    ~TfrmB1BaseFrame() override;

    const std::string& ZelmCode() const { return FZelmCode; }
    // Stores the code, then OnZelmCodeChanged.
    virtual void SetZelmCode(const std::string& AValue);
    virtual void SetOnZelmCodeChanged(TCodeEvent AValue) { OnZelmCodeChanged = std::move(AValue); }
    virtual void SetOnZelmCodeDblClick(TCodeEvent AValue) { OnZelmCodeDblClick = std::move(AValue); }
    virtual void SetOnEditEnter(TNotify AValue) { OnEditEnter = std::move(AValue); }
    virtual void SetOnEditExit(TNotify AValue) { OnEditExit = std::move(AValue); }
    virtual void SetOnGetCBPrivilege(std::function<bool(TfrmB1BaseFrame&)> AValue) {
        OnGetCBPrivilege = std::move(AValue);
    }
    // Frames switch their captions here.
    virtual void UpdateControlLanguage() {}

    std::string ModuleName;
    TNotify OnQueryStart, OnQueryFinish, OnEditEnter, OnEditExit, OnSmartInputShow, OnSmartInputClose;
    std::function<void(TfrmB1BaseFrame& ASender, QKeyEvent& AKey)> OnEditSmartInputKey;
    TCodeEvent OnZelmCodeChanged;
    TCodeEvent OnZelmCodeDblClick;
    std::function<bool(TfrmB1BaseFrame&)> OnGetCBPrivilege;

    // A grid's mouse move: the hint of the hovered row's security, for a
    // column with a hint type (the frames give it to their grids' views).
    virtual void GridMouseMove(TZrB1GridView& AView, int x, int y);
    // No hovered cell, no hint type, the hint box hidden.
    void ResetHint();
    // The grid's current code as the terminal's current security (".IB"
    // added where it has no market), then the command by name with
    // "NotActivePage".
    void RunCommandForGridCode(TZrB1Grid& AGrid, const std::string& ACommandName);
    void RunCommandForGridCode(IZrContext* AContext, TZrB1Grid& AGrid, const std::string& ACommandName);
    TZrB1HintWindow& HintBox() { return *FHint; }

    // Where the hint workers run: the convertible bonds' manager in the
    // application; tests give their own.
    std::function<TZrB1ThreadEnv()> HintEnv;

    // A grid's configuration through a worker of the module: the cached one
    // first, then the service's newer one, each laid out on the main thread;
    // AOnLoaded once the worker ended.
    void LoadB1GridConfig(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, TZrB1GridView& AView,
                          std::function<void()> AOnLoaded);
    // Starts or re-aims the data request of a grid (its current command,
    // GetCommand): a worker still before its post takes the new command,
    // else it is told to exit and a new one asks. The answer fills the grid;
    // AOnDone once the worker ended (not when it was stopped).
    void QueryB1Grid(const TZrB1ThreadEnv& AEnv, const TZrB1Module& AModule, TZrB1GridView& AView,
                     std::function<void()> AOnDone);
    // Tells the data worker of a grid to exit (its answer is dropped).
    void StopB1GridQuery(const TZrB1ThreadEnv& AEnv, TZrB1Grid& AGrid);

private:
    // The frame tells the manager's workers to exit when it goes.
    void Remember(TZrB1ThreadManager* AManager);

    std::string FZelmCode;
    int FHoverColumn = -2;
    int FHoverRow = -2;
    TZrB1HintType FHoverHintType = chtNone;
    TZrB1HintWindow* FHint;
    // The managers whose workers this frame started, while they live.
    std::vector<std::pair<TZrB1ThreadManager*, std::weak_ptr<const void>>> FManagers;
    platform::ThreadAffinity FThread;
};

}  // namespace bond::base::ui
