#pragma once

// TGPSorvikAd ("SORVIKAD"): a one-line strip of links to the web portal
// about the page's security (its news, research, blogs and forum) or, for
// some markets, the portal's hot-topic pages, plus the portal's home page. A
// click opens a link in a browser page over the screen's work area.
// Main thread only; the graphics object and virtual control bases check it
// (platform::ThreadAffinity).

#include <array>
#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "quotes/news/NewsPanelsModel.h"
#include "widgets/frame/GPButton.h"
#include "widgets/frame/HQBaseWidget.h"

namespace quotes::news {

// The portal's host names and the retail portal label: settings with
// built-in defaults.
struct TSorvikSettings {
    std::string SearchHost = "search.zelm.example";
    std::string PartnerSearchHost = "partner-search.zelm.example";
    std::string RetailPortalCaption = "Zelm理财";
};
TSorvikSettings& SorvikSettings();

// One link: a text button that draws its caption when visible.
class TGPSorvikAdControl : public ::widgets::TGPButton {
public:
    explicit TGPSorvikAdControl(::widgets::TGraphicsObject* AOwner);
    std::string_view ClassName() const override { return "TGPSorvikAdControl"; }
    void Draw(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;
    // Opens the address; the page's address, if one opened.
    bool OpenLink();

    const std::string& Url() const { return FUrl; }
    void SetUrl(const std::string& v);
    std::int32_t MinWidth() const { return FMinWidth; }
    void SetMinWidth(std::int32_t v) { FMinWidth = v; }

private:
    std::string FUrl;
    std::int32_t FMinWidth = 0;
};

class TGPSorvikAd : public ::widgets::THQBaseWidget {
public:
    TGPSorvikAd() = default;
    std::string_view ClassName() const override { return "TGPSorvikAd"; }
    bool HadLoadedData() const override { return true; }

    void OnFirstShow() override;
    void OnChangeCode() override;
    void OnSizeChange() override;
    void LayoutLinks();

    // For tests: the link of a slot, null before the first show.
    TGPSorvikAdControl* Link(int ASlot) const { return m_UrlItemList[static_cast<std::size_t>(ASlot)]; }

private:
    std::array<TGPSorvikAdControl*, kSorvikSlots> m_UrlItemList{};
    bool m_shown = false;
};

}  // namespace quotes::news
