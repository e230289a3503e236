#include "quotes/news/NewsStartup.h"

#include "core/rtti/PublishedClass.h"
#include "quotes/news/UGPNimraScrollNews.h"
#include "quotes/news/uGPScrollNewsControl.h"
#include "quotes/news/uGPScrollNewsToolBar.h"
#include "widgets/frame/WidgetRegistry.h"

namespace quotes::news {

void RegisterNewsWidgetTags(::widgets::TWidgetRegistry& reg) {
    reg.RegisterWidgetClass("NIMRASCROLLNEWS", [] { return new TGPNimraScrollNews(); });
    reg.RegisterWidgetClass("SCROLLNEWSTOOLBAR", [] { return new TGPScrollNewsToolBar(); });
    reg.RegisterWidgetClass("SCROLLNEWSCONTROL", [] { return new TGPScrollNewsControl(); });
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
