#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/contracts/IForm.h"

class IZrChildPage;

enum TMbToolType : std::uint8_t { ttToolItem, ttSeperator };

// One tool button that a child page offers to its master page's tool bar.
struct TMbToolItem {
    std::int32_t FID = 0;
    TMbToolType FToolType = ttToolItem;
    std::string FNameCN;  // caption under the locale "CHS"
    std::string FNameEN;  // caption under any other locale
    std::string FIcon;
    bool FIsDown = false;
};
using PMbToolItem = TMbToolItem*;

// The caption of a tool button under a locale: "CHS" shows the Chinese name.
inline const std::string& ToolItemCaption(const TMbToolItem& item, const std::string& locale) {
    return locale == "CHS" ? item.FNameCN : item.FNameEN;
}

// Raised with the page: the pressed tool button changed, or the tool bar is to
// be rebuilt.
using TDownIndexChangeEvent = std::function<void(IZrChildPage* AChildPage)>;

// A page shown inside a master page.
class ZR_INTERFACE IZrChildPage : public IZrForm {
public:
    virtual bool DoSecurityCommand(const std::string& AZelmCode) = 0;
    virtual bool DoSectorCommand(const std::string& ASectorName) = 0;
    virtual bool DoCommand(std::uint32_t ACommandID) = 0;
    virtual std::int32_t GetToolButtonCount() = 0;
    // Null when there is no such button.
    virtual PMbToolItem GetToolButton(std::int32_t Index) = 0;
    virtual void PageEnter() = 0;
    virtual void PageLeave() = 0;
    virtual void FullScreenChanged(bool IsFullScreen) = 0;
    virtual void PageResized(std::int32_t AWidth, std::int32_t AHeight) = 0;
    virtual std::int32_t GetToolButtonDownIndex() = 0;
    virtual void SetToolButtonDownIndex(std::int32_t Value) = 0;
    virtual TDownIndexChangeEvent GetOnDownIndexChange() = 0;
    virtual void SetOnDownIndexChange(TDownIndexChangeEvent Value) = 0;
    virtual TDownIndexChangeEvent GetOnReBuildToolBar() = 0;
    virtual void SetOnReBuildToolBar(TDownIndexChangeEvent AValue) = 0;
    virtual bool ReBuildToolBar() = 0;
};

// The ordered page list of one master page. It holds its pages without
// owning them.
class ZR_INTERFACE IZrPage : public virtual IZrUnknown {
public:
    virtual std::int32_t GetCount() = 0;
    virtual ZrPtr<IZrChildPage> GetActivePage() = 0;
    virtual void SetActivePage(IZrChildPage* Value) = 0;
    // Null when out of range.
    virtual ZrPtr<IZrChildPage> GetPage(std::int32_t Index) = 0;
    // The first page whose caption equals ACaption ignoring case; null when none.
    virtual ZrPtr<IZrChildPage> GetPageByCaption(const std::string& ACaption) = 0;
    virtual void ClosePageByCaption(const std::string& ACaption) = 0;
    virtual void ClosePage(IZrChildPage* APage) = 0;
    virtual void ClosePageAt(std::int32_t AIndex) = 0;
    virtual void ResizePage(IZrChildPage* APage) = 0;
};
