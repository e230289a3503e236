#pragma once

#include <cstdint>
#include <string>

#include "core/contracts/ZrInterface.h"
#include "quotes/news/NewsRecords.h"
#include "widgets/frame/HQBaseWidget.h"

class IZrCache;
class IZrContext;

// TNimraHQBaseWidget: the base of widgets fed by the push-news adapter. It
// registers at its first show, subscribes to its news sector, follows sector
// changes and withdraws when freed. Main thread only; the graphics object base
// checks it (platform::ThreadAffinity).
namespace quotes::news {

class TNimraHQBaseWidget : public ::widgets::THQBaseWidget {
public:
    TNimraHQBaseWidget() = default;
    ~TNimraHQBaseWidget() override;

    std::string_view ClassName() const override { return "TNimraHQBaseWidget"; }

    void OnFirstShow() override;

    const std::string& NewsSector() const { return FNewsSector; }
    virtual void SetNewsSector(const std::string& Value);
    // The news receiver; the list lives only during the call.
    virtual void OnDateUpdate(const TGPScrollNewsList& ADataList, const std::string& ANewsSector);
    // Called by the frame for its news message; nothing to do here.
    void UpdateNewsData() {}

    std::int32_t WidgetID() const { return FWidgetID; }
    bool IsSubscibed() const { return FIsSubscibed; }
    std::int32_t LatestIndex() const { return FLatestIndex; }

    // The program's context (the quotes add-in's); tests hand their own.
    static ZrPtr<IZrContext> AppContext();
    static void SetContextForTests(ZrPtr<IZrContext> AContext);

protected:
    std::int32_t FWidgetID = 0;
    std::string FNewsSector;
    std::int32_t FLatestIndex = 0;
    bool FIsSubscibed = false;

private:
    // Kept from the registration so that the withdrawal reaches the same
    // adapter even when the cache no longer holds it.
    ZrPtr<IZrNimraNewsDataManage> FAdapter;
};

}  // namespace quotes::news
