#pragma once

// TfrmChildPageBase: the base form of the pages that add-ins show inside a
// master page. It answers IZrChildPage and IZrSubscriber with neutral
// defaults, keeps the pressed tool button, hands data requests to the
// publisher and withdraws them when hidden, and opens smart input below a
// control. GUI thread only.

#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPublisher.h"
#include "widgets/pages/QtForm.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class IZrSecurity;

namespace core::ui {

class TfrmChildPageBase : public TZrQtChildPage, public IZrSubscriber {
public:
    explicit TfrmChildPageBase(QWidget* parent = nullptr);
    ~TfrmChildPageBase() override;

    // IZrForm
    // Hides the form, withdraws every data request of the page and switches
    // the active master page's key capture back on.
    void Hide() override;

    // IZrChildPage
    std::int32_t GetToolButtonDownIndex() override { return FDownIndex; }
    void SetToolButtonDownIndex(std::int32_t Value) override;
    TDownIndexChangeEvent GetOnDownIndexChange() override { return FOnDownIndexChange; }
    void SetOnDownIndexChange(TDownIndexChangeEvent Value) override { FOnDownIndexChange = std::move(Value); }
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return FOnReBuildToolBar; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent AValue) override { FOnReBuildToolBar = std::move(AValue); }
    bool ReBuildToolBar() override;

    // IZrSubscriber
    void DoDataReceive(const TZrDataReq*, TZrResponseStatus, std::string_view) override {}

    // The page's user message (message 10000).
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
