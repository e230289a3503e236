#pragma once

// The quotes module's command entry for other modules (cache key
// "IHQGlobalCommand"): makes sure the quotes page exists, runs an HQ command
// on the frame of the active quotes form and tells the current code.
// THQ3rdCommand is the same entry bound to one frame that a caller outside
// the quotes module embeds. Main thread only: the entry keeps a
// platform::ThreadAffinity and checks it at each of its four calls.

#include <string>
#include <vector>

#include "core/contracts/IContext.h"
#include "core/contracts/ZrInterface.h"
#include "core/contracts/ZrTypes.h"
#include "core/quote/UHQGlobalCommandIntf.h"
#include "platform/thread/ThreadAffinity.h"

namespace widgets {
class IHQCommandFrame;
class TGraphicsFrameEx;
}  // namespace widgets

namespace quotes::addin {

inline constexpr const char* kHQInfoCurrentCode = "HQINFO_CURRENTCODE";
// The command manager's command that opens the quotes page.
inline constexpr std::uint32_t kCreateHQFormCommand = 10000;

class THQGlobalCommand : public TZrRefCounted, public IHQGlobalCommand {
public:
    explicit THQGlobalCommand(ZrPtr<IZrContext> AContext);

    // The interface answers through the virtual operations below.
    bool IsHQFormCreated() override {
        FThread.check();
        return DoIsHQFormCreated();
    }
    bool CreateHQForm() override {
        FThread.check();
        return DoCreateHQForm();
    }
    void DoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams) override {
        FThread.check();
        DoDoHQCommand(ACommand, AParams);
    }
    ZrVariant GetHQInfo(const std::string& AName, const std::vector<ZrVariant>& AParams) override {
        FThread.check();
        return DoGetHQInfo(AName, AParams);
    }

    virtual bool DoIsHQFormCreated();
    virtual bool DoCreateHQForm();
    virtual void DoDoHQCommand(const std::string& ACommand, const std::vector<ZrVariant>& AParams);
    virtual ZrVariant DoGetHQInfo(const std::string& AName, const std::vector<ZrVariant>& AParams);
    // The frame of the pad manager's active quotes form; null without one.
    virtual ::widgets::IHQCommandFrame* GetFrame();

protected:
    // Not owned: the context holds this object (through its cache or a frame
    // of its pages), so a counted reference back would keep both forever.
    IZrContext* FContext;
    platform::ThreadAffinity FThread;
};

class THQ3rdCommand final : public THQGlobalCommand {
public:
    explicit THQ3rdCommand(ZrPtr<IZrContext> AContext) : THQGlobalCommand(std::move(AContext)) {}
    void SetFrame(::widgets::TGraphicsFrameEx* AFrame) { FFrame = AFrame; }
    ::widgets::TGraphicsFrameEx* Frame() const { return FFrame; }

    bool DoIsHQFormCreated() override { return FFrame != nullptr; }
    bool DoCreateHQForm() override { return false; }
    ZrVariant DoGetHQInfo(const std::string& AName, const std::vector<ZrVariant>& AParams) override;
    ::widgets::IHQCommandFrame* GetFrame() override;

private:
    ::widgets::TGraphicsFrameEx* FFrame = nullptr;
};

}  // namespace quotes::addin
