#include "quotes/news/NewsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/news/UGPIMButton.h"
#include "quotes/news/UGPNimraScrollNews.h"
#include "quotes/news/UGPPictureBox.h"
#include "quotes/news/UGPScrollNews.h"
#include "quotes/news/UGPSorvikAd.h"
#include "quotes/news/UGPStockNewsReport.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "quotes/news/uGPScrollNewsToolBar.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::news {

void RegisterNewsWidgetTags(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("NIMRASCROLLNEWS", [] { return new TGPNimraScrollNews(); });
    reg.RegisterWidgetClass("SCROLLNEWSTOOLBAR", [] { return new TGPScrollNewsToolBar(); });
    reg.RegisterWidgetClass("SCROLLNEWSCONTROL", [] { return new TGPScrollNewsControl(); });
    reg.RegisterWidgetClass("SCROLLNEWS", [] { return new TGPScrollNews(); });
    reg.RegisterWidgetClass("STOCKNEWS", [] { return new TGPStockNewsReport(); });
    reg.RegisterWidgetClass("SORVIKAD", [] { return new TGPSorvikAd(); });
    reg.RegisterWidgetClass("PICTUREBOX", [] { return new TGPPictureBox(); });
    reg.RegisterWidgetClass("LABEL", [] { return new TGPLabel(); });
    reg.RegisterWidgetClass("IMBUTTON", [] { return new TGPIMButton(); });
}

void RegisterNewsWidgetClasses(core::rtti::TPublishedRegistry& reg) {
    using B = TNimraHQBaseWidget;
    core::rtti::TClassBuilder<B>(reg.Register("TNimraHQBaseWidget", "THQBaseWidget"))
        .String("NewsSector", &B::NewsSector, &B::SetNewsSector);
    using S = TGPNimraScrollNews;
    core::rtti::TClassBuilder<S>(reg.Register("TGPNimraScrollNews", "TNimraHQBaseWidget"))
        .Boolean("ShowHead", &S::ShowHead, &S::SetShowHead)
        .Integer("nCount", &S::nCount)
        .Integer("ItemFontHeightDef", &S::ItemFontHeightDef, &S::SetItemFontHeightDef)
        .Integer("ItemHeight", &S::ItemHeight, &S::SetItemHeight)
        .String("FontChangeRate", &S::FontChangeRateText, &S::SetFontChangeRateText);
    using T = TGPScrollNewsToolBar;
    core::rtti::TClassBuilder<T>(reg.Register("TGPScrollNewsToolBar", "TGPSwitchBar"))
        .String("Items", &T::ItemsText, &T::SetItemsText)
        .String("NimraWidgetID", &T::NimraWidgetID, &T::SetNimraWidgetID);
    using C = TGPScrollNewsControl;
    core::rtti::TClassBuilder<C>(reg.Register("TGPScrollNewsControl", "THQBaseWidget"))
        .Boolean("ScrollEnabled", &C::ScrollEnabled, &C::SetScrollEnabled)
        .Enumeration("ScrollDirection", {"SdLeft", "SdRight", "SdUp", "SdDown", "SdWeak", "SdStrong"},
                     &C::ScrollDirectionValue, &C::SetScrollDirectionValue)
        .Integer("ScrollSpeed", &C::ScrollSpeed, &C::SetScrollSpeed)
        .Boolean("ShowHandCursor", &C::ShowHandCursor, &C::SetShowHandCursor)
        .String("NewsSector", &C::NewsSector, &C::SetNewsSector)
        .Boolean("NewsFromHttp", &C::NewsFromHttp, &C::SetNewsFromHttp)
        .String("NewsAlign", &C::NewsAlign, &C::SetNewsAlign)
        .Integer("WidgetID", &C::WidgetID);
    using N = TGPScrollNews;
    core::rtti::TClassBuilder<N>(reg.Register("TGPScrollNews", "THQBaseWidget"))
        .Boolean("ShowHead", &N::ShowHead, &N::SetShowHead)
        .Boolean("TodayImportant", &N::TodayImportant, &N::SetTodayImportant)
        .Boolean("RealNews", &N::RealNews, &N::SetRealNews)
        .Boolean("ShareCalendar", &N::ShareCalendar, &N::SetShareCalendar)
        .Boolean("NewShares", &N::NewShares, &N::SetNewShares)
        .Boolean("MoreNews", &N::MoreNews, &N::SetMoreNews)
        .Boolean("DefRealNews", &N::DefRealNews, &N::SetDefRealNews)
        .Boolean("HKNews", &N::HKNews, &N::SetHKNews)
        .Boolean("TWNews", &N::TWNews, &N::SetTWNews)
        .Boolean("GlobalNews", &N::GlobalNews, &N::SetGlobalNews)
        .Integer("FontHeight", &N::FontHeight, &N::SetFontHeight);
    reg.Register("TGPStockNewsReport", "THQBaseWidget");
    reg.Register("TGPSorvikAd", "THQBaseWidget");
    using P = TGPPictureBox;
    core::rtti::TClassBuilder<P>(reg.Register("TGPPictureBox", "THQBaseWidget"))
        .String("ShowPicturePath", &P::ShowPicturePath, &P::SetShowPicturePath)
        .String("BkgndPicturePath", &P::BkgndPicturePath, &P::SetBkgndPicturePath)
        .String("PictureAlign", &P::PictureAlign, &P::SetPictureAlign)
        .String("BkgndColorStr", &P::BkgndColorStr, &P::SetBkgndColorStr)
        .String("Url", &P::Url, &P::SetUrl)
        .Boolean("IsShowBorder", &P::IsShowBorder, &P::SetIsShowBorder);
    using L = TGPLabel;
    core::rtti::TClassBuilder<L>(reg.Register("TGPLabel", "THQBaseWidget"))
        .Integer("Font", &L::FontID, &L::SetFontID)
        .Enumeration("TextAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"},
                     &L::TextAlignValue, &L::SetTextAlignValue)
        .Boolean("BorderBottom", &L::BorderBottom, &L::SetBorderBottom)
        .Boolean("BorderTop", &L::BorderTop, &L::SetBorderTop)
        .Boolean("BorderLeft", &L::BorderLeft, &L::SetBorderLeft)
        .Boolean("BorderRight", &L::BorderRight, &L::SetBorderRight)
        .String("TextCaption", &L::TextCaption, &L::SetText);
    using I = TGPIMButton;
    core::rtti::TClassBuilder<I>(reg.Register("TGPIMButton", "THQBaseWidget"))
        .Integer("Interval", &I::Interval, &I::SetInterval)
        .Integer("CurImageIndex", &I::CurImageIndex)
        .Integer("ImageWidth", &I::ImageWidth, &I::SetImageWidth)
        .Integer("ImageHeight", &I::ImageHeight, &I::SetImageHeight)
        .Enumeration("IMStateFlag", {"sfOnLine", "sfFlicker", "sfOffLine", "sfLeave", "sfBusyness", "sfConsultation"},
                     &I::IMStateFlagValue, &I::SetIMStateFlagValue)
        .Boolean("MouseHover", &I::MouseHover)
        .Boolean("ShowHandCursor", &I::ShowHandCursor, &I::SetShowHandCursor);
}

}  // namespace quotes::news

void registerStartupQuoteNews() {
    static const bool once = [] {
        quotes::news::RegisterNewsWidgetTags(::widgets::WidgetRegistry());
        quotes::news::RegisterNewsWidgetClasses(core::rtti::PublishedClasses());
        return true;
    }();
    (void)once;
}
