#pragma once

// TfrmChildPageBase: the base form of the pages that add-ins show inside a
// master page. It answers IZrChildPage and IZrSubscriber with neutral
// defaults, keeps the pressed tool button, hands data requests to the
// publisher and withdraws them when hidden, and opens smart input below a
// control. Forms are owned by whoever made them (Qt's parent tree): their
// interface reference counts do not count. GUI thread only.

#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPublisher.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class IZrSecurity;

namespace core::ui {

class TfrmChildPageBase : public QWidget, public IZrChildPage, public IZrSubscriber {
public:
    explicit TfrmChildPageBase(QWidget* parent = nullptr);
    ~TfrmChildPageBase() override;

    // Not counted: the form's owner frees it.
    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }

    // IZrForm
    void Show() override;
    // Hides the form, withdraws every data request of the page and switches
    // the active master page's key capture back on.
    void Hide() override;
    void BringToFront() override;
    void Close() override;
    ZrHandle GetPageHandle() override;
    std::string GetPageCaption() override;
    void SetPageCaption(const std::string& Value) override;
    std::int32_t GetPageLeft() override { return x(); }
    void SetPageLeft(std::int32_t Value) override;
    std::int32_t GetPageTop() override { return y(); }
    void SetPageTop(std::int32_t Value) override;
    std::int32_t GetPageWidth() override { return width(); }
    void SetPageWidth(std::int32_t Value) override;
    std::int32_t GetPageHeight() override { return height(); }
    void SetPageHeight(std::int32_t Value) override;
    void SwitchLanguage() override {}

    // IZrChildPage
    bool DoSecurityCommand(const std::string&) override { return false; }
    bool DoSectorCommand(const std::string&) override { return false; }
    bool DoCommand(std::uint32_t) override { return false; }
    std::int32_t GetToolButtonCount() override { return 0; }
    PMbToolItem GetToolButton(std::int32_t) override { return nullptr; }
    void PageEnter() override {}
    void PageLeave() override {}
    void FullScreenChanged(bool) override {}
    void PageResized(std::int32_t, std::int32_t) override {}
    std::int32_t GetToolButtonDownIndex() override { return FDownIndex; }
    void SetToolButtonDownIndex(std::int32_t Value) override;
    TDownIndexChangeEvent GetOnDownIndexChange() override { return FOnDownIndexChange; }
    void SetOnDownIndexChange(TDownIndexChangeEvent Value) override { FOnDownIndexChange = std::move(Value); }
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return FOnReBuildToolBar; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent AValue) override { FOnReBuildToolBar = std::move(AValue); }
    bool ReBuildToolBar() override;

    // IZrSubscriber
    void DoDataReceive(const TZrDataReq*, TZrResponseStatus, std::string_view) override {}

    // The page's user message (window message 10000 of the original).
    virtual void DoUserMessage() {}
    // Hands a request to the publisher with this page as subscriber.
    void InternalReqData(std::unique_ptr<TZrDataReq> ADataReq);
    // Smart input just below `AControl` with `AKey` (a virtual-key code;
    // the keypad digits 96..105 become '0'..'9') typed; the security the
    // cache holds under the chosen command's name, or null when cancelled.
    ZrPtr<IZrSecurity> ShowSmartInputAt(QWidget* AControl, std::uint16_t AKey);

protected:
    // The context the page works in: the module's add-in object's.
    virtual ZrPtr<IZrContext> PageContext();

private:
    std::int32_t FDownIndex = 0;
    TDownIndexChangeEvent FOnDownIndexChange;
    TDownIndexChangeEvent FOnReBuildToolBar;
};

}  // namespace core::ui
