#pragma once

// TfrmPagrPageContainer: a ready child page that hosts one embedded browser
// page, made at its first showing, with Back, Next and Home buttons. Owned
// by its creator; its interface reference counts do not count. GUI thread
// only.

#include "core/contracts/IContext.h"
#include "core/contracts/IPage.h"
#include "core/contracts/IPagr.h"

#include <QWidget>

class QToolButton;

namespace core::ui {

class TfrmPagrPageContainer : public QWidget, public IZrChildPage {
public:
    explicit TfrmPagrPageContainer(QWidget* parent = nullptr);
    ~TfrmPagrPageContainer() override;

    std::int32_t AddRef() override { return -1; }
    std::int32_t Release() override { return -1; }

    // The browser page (null before the first showing).
    IZrPagrPage* PagrPage() const { return FPagr.get(); }
    QWidget* Panel1 = nullptr;
    QToolButton* ToolButton1 = nullptr;  // Back
    QToolButton* ToolButton2 = nullptr;  // Next
    QToolButton* ToolButton3 = nullptr;  // Home

    // IZrForm
    void Show() override { show(); }
    void Hide() override { hide(); }
    void BringToFront() override { raise(); }
    void Close() override { close(); }
    ZrHandle GetPageHandle() override { return reinterpret_cast<ZrHandle>(static_cast<QWidget*>(this)); }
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

    ZrPtr<IZrPagrPage> FPagr;
    std::int32_t FDownIndex = -1;
    TDownIndexChangeEvent FOnDownIndexChange;
};

}  // namespace core::ui
