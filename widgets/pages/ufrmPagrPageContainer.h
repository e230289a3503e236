#pragma once

// TfrmPagrPageContainer: a ready child page that hosts one embedded browser
// page, made at its first showing, with Back, Next and Home buttons. Main
// thread only.

#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"
#include "platform/thread/ThreadAffinity.h"
#include "widgets/pages/EmbeddedPagrPage.h"
#include "widgets/pages/QtForm.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace widgets {

class TfrmPagrPageContainer : public TZrQtChildPage {
public:
    explicit TfrmPagrPageContainer(QWidget* parent = nullptr);
    ~TfrmPagrPageContainer() override;

    // The browser page (null before the first showing).
    IZrPagrPage* PagrPage() const { return FBrowser->Page(); }
    QWidget* Panel1 = nullptr;
    QToolButton* ToolButton1 = nullptr;  // Back
    QToolButton* ToolButton2 = nullptr;  // Next
    QToolButton* ToolButton3 = nullptr;  // Home

    // IZrForm: the browser page follows the panel.
    void SetPageLeft(std::int32_t Value) override;
    void SetPageTop(std::int32_t Value) override;
    void SetPageWidth(std::int32_t Value) override;
    void SetPageHeight(std::int32_t Value) override;

    // IZrChildPage
    std::int32_t GetToolButtonDownIndex() override { return FDownIndex; }
    void SetToolButtonDownIndex(std::int32_t Value) override { FDownIndex = Value; }
    TDownIndexChangeEvent GetOnDownIndexChange() override { return FOnDownIndexChange; }
    void SetOnDownIndexChange(TDownIndexChangeEvent Value) override { FOnDownIndexChange = std::move(Value); }
    TDownIndexChangeEvent GetOnReBuildToolBar() override { return nullptr; }
    void SetOnReBuildToolBar(TDownIndexChangeEvent) override {}
    bool ReBuildToolBar() override { return false; }

protected:
    // The news add-in's context, through which the browser page is made.
    virtual ZrPtr<IZrContext> ContainerContext();
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void createPagrPage();

    std::unique_ptr<TEmbeddedPagrPage> FBrowser;
    std::int32_t FDownIndex = -1;
    TDownIndexChangeEvent FOnDownIndexChange;
    platform::ThreadAffinity FThread;
};

}  // namespace widgets
