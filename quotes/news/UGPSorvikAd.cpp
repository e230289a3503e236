/*
 * Fills a strip with one text link per slot and keeps the links matched to the page's security.
 * The first show creates the links with starting addresses; LayoutLinks then runs again on each
 * code or size change to choose the visible links, readdress the first four and place them. A
 * click ends in OpenLink, which hands the stored address to OpenNewsPage.
 */
#include "quotes/news/UGPSorvikAd.h"

#include "core/contracts/ISession.h"
#include "core/url/UrlMgr.h"
#include "quotes/news/NewsWidgetServices.h"
#include "widgets/UGdiMgr.h"
#include "widgets/frame/GraphicsFrame.h"

namespace quotes::news {

namespace {

// "http://" and the host before a template's address (a path on that host).
std::string OnHost(const std::string& AHost, const std::string& AUrl) { return "http://" + AHost + AUrl; }

// AHasUser tells a missing user from a user whose type is empty, since both return an empty
// string.
std::string LoginUserType(bool& AHasUser) {
    ZrPtr<IPlovanUser> user = NewsPlovanUser();
    AHasUser = user != nullptr;
    return user ? user->GetLoginUserType() : std::string();
}

}  // namespace

TSorvikSettings& SorvikSettings() {
    static TSorvikSettings settings;
    return settings;
}

TGPSorvikAdControl::TGPSorvikAdControl(::widgets::TGraphicsObject* AOwner) : TGPButton(AOwner) {
    if (const gfx::Font* f = ::widgets::TGdiMgr::GetInstance().GetFont(10))
        SetDefFont(*f);
    Clicked = [this](::widgets::TGPVirtualControl*, gfx::Point) { OpenLink(); };
}

// The hand cursor follows the address: a link with an empty one shows none, and OpenLink refuses
// it.
void TGPSorvikAdControl::SetUrl(const std::string& v) {
    Thread().check();
    FUrl = v;
    SetShowHandCursor(!v.empty());
}

void TGPSorvikAdControl::Draw(gfx::Canvas& dc, gfx::Rect&, gfx::Rect&) {
    if (!Visible())
        return;
    if (DefFont())
        dc.setFont(*DefFont());
    dc.setBkMode(gfx::BkMode::Transparent);
    dc.setTextColor(TextColor());  // the scheme's HQC_TEXT
    dc.textOut(FControlRect.left, FControlRect.top, FCaption);
}

bool TGPSorvikAdControl::OpenLink() {
    Thread().check();
    if (FUrl.empty())
        return false;
    return OpenNewsPage(FUrl, NewsWorkArea(), false) != nullptr;
}

void TGPSorvikAd::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    if (!m_shown) {
        bool hasUser = false;
        const std::string type = LoginUserType(hasUser);
        const std::string searchHost =
            hasUser && IsPartnerUserType(type) ? SorvikSettings().PartnerSearchHost : SorvikSettings().SearchHost;
        for (int i = 0; i < kSorvikSlots; ++i) {
            const TSorvikSlotDef& def = SorvikSlots()[static_cast<std::size_t>(i)];
            auto* link = new TGPSorvikAdControl(this);
            link->SetMinWidth(def.MinWidth);
            link->SetVisible(def.Visible);
            std::string url;
            // A slot without a template, or whose template yields no item, keeps an empty address
            // and so can't be clicked open.
            if (ZrPtr<core::IURLItem> item = def.Template ? NewsUrlItem(def.Template) : nullptr) {
                // Slots 0 to 3 send their index plus 2, so slot 0 sends "2" and slot 3 sends "5".
                // The security here is a placeholder until LayoutLinks has a page code to put in.
                if (i <= 3)
                    item->setValues({"gbgg", "News", "600000.SH", std::to_string(i + 2), "6000"});
                else if (i == 5)
                    item->setValues({"newspoly", "finace_cj", "1", "产经", "0", "0"});
                url = i == 0 ? OnHost(searchHost, item->GetTheUrl()) : item->GetTheUrl();
            }
            link->SetUrl(url);
            // A slot without a fixed caption shows its own address if it is slot 8, otherwise the
            // retail portal label.
            link->SetCaption(def.Caption ? def.Caption : i == 8 ? url : SorvikSettings().RetailPortalCaption);
            m_UrlItemList[static_cast<std::size_t>(i)] = link;
        }
        // Set only once every slot holds a link, because LayoutLinks dereferences them all without
        // a null check.
        m_shown = true;
    }
    LayoutLinks();
}

void TGPSorvikAd::OnChangeCode() {
    Thread().check();
    THQBaseWidget::OnChangeCode();
    LayoutLinks();
}

void TGPSorvikAd::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    LayoutLinks();
}

void TGPSorvikAd::LayoutLinks() {
    const std::string code = Code().GetZelmCode();
    if (!m_shown || code.empty())
        return;
    ::widgets::TGraphicsFrame* frame = ParentFrame();
    ZrPtr<IZrSecurity> security = frame ? frame->GetSecurityByCode(code) : nullptr;
    bool hasUser = false;
    const std::string type = LoginUserType(hasUser);
    // The current flags go in and the result is written back to the links, so a slot that
    // SorvikVisibility leaves alone keeps its state from the last layout.
    std::array<bool, kSorvikSlots> visible{};
    for (int i = 0; i < kSorvikSlots; ++i)
        visible[static_cast<std::size_t>(i)] = m_UrlItemList[static_cast<std::size_t>(i)]->Visible();
    SorvikVisibility(visible, type, hasUser, security ? security->GetStockType() : std::string(), code);
    std::string server;
    if (hasUser && IsPartnerUserType(type))
        server = SorvikSettings().PartnerSearchHost;
    else
        server = NewsServerAddress("sorviksearch").value_or(std::string());
    const gfx::Rect r = GetControlRect();
    // The rectangle starts at 0, 0, so links are placed relative to the widget, not to its
    // position on the page.
    const std::array<gfx::Rect, kSorvikSlots> rects = SorvikLayout({0, 0, r.width(), r.height()}, visible);
    for (int i = 0; i < kSorvikSlots; ++i) {
        TGPSorvikAdControl* link = m_UrlItemList[static_cast<std::size_t>(i)];
        link->SetVisible(visible[static_cast<std::size_t>(i)]);
        // A hidden link keeps its old address and rectangle; both are renewed by the layout that
        // shows it again.
        if (!visible[static_cast<std::size_t>(i)])
            continue;
        if (i <= 3)
            if (ZrPtr<core::IURLItem> item = NewsUrlItem("ZelmAD_News")) {
                item->setValues(
                    {"gbgg", "news", code, std::to_string(i + 2), security ? security->GetStockCode() : std::string()});
                link->SetUrl(OnHost(server, item->GetTheUrl()));
            }
        link->SetRect(rects[static_cast<std::size_t>(i)]);
    }
    SetHasPaintedBkgnd(false);
    Invalidate(true);
}

}  // namespace quotes::news
