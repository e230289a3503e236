/*
 * Ties a widget's life to the push-news adapter held in the context's cache. The first show finds
 * the adapter, registers a receiver and subscribes the current sector; later sector changes move
 * that subscription, and the destructor withdraws the registration. When the context, the cache or
 * the adapter is absent, the widget just remembers its sector.
 */
#include "quotes/news/UNimraHQBaseWidget.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"

namespace quotes::news {

namespace {

ZrPtr<IZrContext>& TestContext() {
    static ZrPtr<IZrContext> context;
    return context;
}

ZrPtr<IZrNimraNewsDataManage> LookUpAdapter() {
    ZrPtr<IZrContext> context = TNimraHQBaseWidget::AppContext();
    ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
    return cache ? zrQuery<IZrNimraNewsDataManage>(cache->GetObject(kNimraNewsDataManageKey)) : nullptr;
}

}  // namespace

ZrPtr<IZrContext> TNimraHQBaseWidget::AppContext() {
    if (TestContext())
        return TestContext();
    const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
    return addIn ? addIn->GetContext() : nullptr;
}

void TNimraHQBaseWidget::SetContextForTests(ZrPtr<IZrContext> AContext) { TestContext() = std::move(AContext); }

TNimraHQBaseWidget::~TNimraHQBaseWidget() {
    if (FAdapter && FWidgetID > 0)
        FAdapter->RemoveNimraNewsWidget(FWidgetID);
}

void TNimraHQBaseWidget::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    FAdapter = LookUpAdapter();
    if (!FAdapter)
        return;
    // The receiver captures this, so the destructor has to withdraw it. The call also fills
    // FWidgetID, which the subscription below needs.
    FAdapter->AddNimraNewsWidget(
        [this](const TGPScrollNewsList& AList, const std::string& ASector) { OnDateUpdate(AList, ASector); },
        FWidgetID);
    FAdapter->Subscibe(FNewsSector, FWidgetID);
    FIsSubscibed = true;
}

void TNimraHQBaseWidget::SetNewsSector(const std::string& Value) {
    Thread().check();
    if (Value == FNewsSector)
        return;
    // Before the first show there is no subscription to move; OnFirstShow subscribes whatever
    // sector is stored by then.
    if (FIsSubscibed && FAdapter) {
        FAdapter->DeSubscibe(FNewsSector, FWidgetID);
        FAdapter->Subscibe(Value, FWidgetID);
    }
    FNewsSector = Value;
}

void TNimraHQBaseWidget::OnDateUpdate(const TGPScrollNewsList&, const std::string&) {}

}  // namespace quotes::news
