#pragma once

#include <string>
#include <vector>

#include "core/base/ZrInterfacedObject.h"
#include "core/contracts/ZrTypes.h"
#include "core/contracts/ZrWeakHandle.h"

// Where an add-in registers the window of a form under a name so that the
// master form can notify it; cache key "IFormHandler".
class ZR_INTERFACE IFormHandler : public virtual IZrUnknown {
public:
    // The first handle of a name (case ignored) stays.
    virtual void SetHandle(const std::string& AFormName, ZrHandle AHandle) = 0;
};

// A notification handler bound to its owner (an add-in, a form): it runs
// only while the owner lives, so a registry may keep it after the owner is
// gone.
using TNotifyEvent = core::BoundHandler<void(void* Sender)>;

// Where an add-in leaves the handler that runs once every add-in is loaded;
// cache key "IFrameworkEvent".
class ZR_INTERFACE IFrameworkEvent : public virtual IZrUnknown {
public:
    // A later call replaces the handler.
    virtual void SetAddinFinishedEvent(TNotifyEvent ANotify) = 0;
};

class TZrFormHandler : public TZrInterfacedObject, public IFormHandler {
public:
    struct TFormHandleStruct {
        std::string FormName;
        ZrHandle FormHandle = 0;
    };

    void SetHandle(const std::string& AFormName, ZrHandle AHandle) override;
    // 0 for an unknown name.
    ZrHandle GetFormHandle(const std::string& AFormName) const;

private:
    std::vector<TFormHandleStruct> FFormList;
};

class TZrFrameworkEvent : public TZrInterfacedObject, public IFrameworkEvent {
public:
    void SetAddinFinishedEvent(TNotifyEvent ANotify) override { FOnAddinFinishedEvent = std::move(ANotify); }
    // Calling it does nothing when no handler is set or its owner is gone.
    const TNotifyEvent& OnAddinFinished() const { return FOnAddinFinishedEvent; }

private:
    TNotifyEvent FOnAddinFinishedEvent;
};
