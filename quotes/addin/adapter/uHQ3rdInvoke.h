#pragma once

// Quotes frames for callers outside the quotes module (cache key
// "IHQ3rdInvoke"): a caller embeds a frame in its own window, drives it
// through the frame's own IHQGlobalCommand, reads and sets the frame
// window's properties and frees it. The window side lives in the UI layer
// behind IHQFrameWindows. Main thread only: the invoker keeps a
// platform::ThreadAffinity and checks it at each call.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "platform/thread/ThreadAffinity.h"

class IZrContext;

namespace widgets {
class TGraphicsFrameEx;
class TGraphicsFrameFactory;
}  // namespace widgets

namespace quotes::addin {

inline constexpr const char* kHQ3rdInvokeKey = "IHQ3rdInvoke";

// The frame description for outside callers (zero-terminated UTF-16 texts).
struct TCFreePadInfo {
    const char16_t* LayoutStyle = nullptr;
    const char16_t* ViewName = nullptr;
    const char16_t* PageName = nullptr;
    const char16_t* FrameName = nullptr;
    const char16_t* GUID = nullptr;
};

enum class HQFrameProp : std::int32_t {
    poAlign,
    poHandle,
    poParentWindow,
    poLeft,
    poTop,
    poWidth,
    poHeight,
    poEnable,
    poVisible,
    poTag,
    poTabOrder,
    poTabStop,
};

// A frame handed out: the frame and its command entry (one reference held).
struct THQFrameData {
    ::widgets::TGraphicsFrameEx* pData = nullptr;
    ZrPtr<IHQGlobalCommand> pDataIntf;
};

class ZR_INTERFACE IHQ3rdInvoke : public virtual IZrUnknown {
public:
    // AParent: the caller's window (a QWidget*), may be null.
    virtual THQFrameData CreateFrame(void* AParent, const TCFreePadInfo& AInfo) = 0;
    // Frees the frame once; a record without a frame is left alone.
    virtual void FreeFrame(THQFrameData& AFrame) = 0;
    virtual void GetCommandIntf(const THQFrameData& AFrame, ZrPtr<IHQGlobalCommand>& AIntf) = 0;
    virtual void SetProp(const THQFrameData& AFrame, HQFrameProp AProp, const ZrVariant& AValue) = 0;
    virtual ZrVariant GetProp(const THQFrameData& AFrame, HQFrameProp AProp) = 0;
};

// The windows of the frames handed out (the UI layer's).
class IHQFrameWindows {
public:
    virtual ~IHQFrameWindows() = default;
    // Gives the frame its window under AParent.
    virtual void Attach(::widgets::TGraphicsFrameEx& AFrame, void* AParent) = 0;
    // The window goes before the frame.
    virtual void Detach(::widgets::TGraphicsFrameEx& AFrame) = 0;
    virtual void SetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp, const ZrVariant& AValue) = 0;
    virtual ZrVariant GetProp(::widgets::TGraphicsFrameEx& AFrame, HQFrameProp AProp) = 0;
};

class THQ3rdCommand;

class THQ3rdInvoke final : public TZrRefCounted, public IHQ3rdInvoke {
public:
    using TFactorySource = std::function<::widgets::TGraphicsFrameFactory*()>;
    // AFactory: the pad manager's frame factory when asked (null: no frames);
    // AWindows: none makes frames without windows.
    THQ3rdInvoke(ZrPtr<IZrContext> AContext, TFactorySource AFactory, std::shared_ptr<IHQFrameWindows> AWindows);
    ~THQ3rdInvoke() override;

    THQFrameData CreateFrame(void* AParent, const TCFreePadInfo& AInfo) override;
    void FreeFrame(THQFrameData& AFrame) override;
    void GetCommandIntf(const THQFrameData& AFrame, ZrPtr<IHQGlobalCommand>& AIntf) override;
    void SetProp(const THQFrameData& AFrame, HQFrameProp AProp, const ZrVariant& AValue) override;
    ZrVariant GetProp(const THQFrameData& AFrame, HQFrameProp AProp) override;

    // Before the factory frees every frame (the quotes add-in's end): the
    // windows of the frames still handed out go first and their commands
    // forget them, so a caller's form or record that outlives them touches
    // nothing freed; after it the invoker makes and reaches no frame.
    void ReleaseFrames();

private:
    // The record's frame while its factory still holds it: the quotes add-in
    // may free its frames (at its own end) before a caller frees its record.
    ::widgets::TGraphicsFrameEx* LiveFrame(const THQFrameData& AFrame) const;
    bool InFactory(const ::widgets::TGraphicsFrameEx* AFrame) const;

    struct THanded {
        ::widgets::TGraphicsFrameEx* frame;
        ZrPtr<THQ3rdCommand> command;
    };

    // Not owned: the context's cache holds this object.
    IZrContext* FContext;
    TFactorySource FFactory;
    std::shared_ptr<IHQFrameWindows> FWindows;
    // The frames handed out and not freed yet, each checked against the
    // factory before it is touched.
    std::vector<THanded> FHanded;
    platform::ThreadAffinity FThread;
};

}  // namespace quotes::addin
