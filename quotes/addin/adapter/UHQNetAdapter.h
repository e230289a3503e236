#pragma once

// THQNetAdapter: a page frame's request adapter. For the widgets visible in
// the frame it subscribes the real-time fields they show and asks for the
// history each kind of widget draws, through the request sink, with the
// asking widget, the frame's notify window and the reply message. HTTP
// widgets are refreshed on a two-second tick, and K-line panes of the fund
// net value are served from the fund store. Main thread only: the adapter
// keeps a platform::ThreadAffinity and checks it at its entry points.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/contracts/ZrInterface.h"
#include "platform/thread/ThreadAffinity.h"
#include "quotedata/IZrHQSecurityManager.h"
#include "quotes/addin/adapter/HQRequestSink.h"
#include "quotes/charts/KLineDataSource.h"
#include "widgets/frame/IHQNetAdapter.h"

namespace quotedata {
class TZrHQNewSecurity;
}

namespace quotes::charts {
class TGPKLine;
class TGPKLineIndex;
class TGPMinute;
}  // namespace quotes::charts

namespace widgets {
class TGraphicsFrame;
class TGraphicsFrameFactory;
}  // namespace widgets

namespace quotes::addin {

// The fund net values of the cloud dataset "FUNDSTORE" as the fund overlay
// reads them.
class IFundNetValueStore {
public:
    virtual ~IFundNetValueStore() = default;
    // The earliest and latest dates (yyyymmdd) held locally; nullopt when
    // none are held or they cannot be read.
    virtual std::optional<std::pair<std::int32_t, std::int32_t>> LocalRange() = 0;
    // Asks the server for the dates ("YYYYMMDD"); ADone runs on the main
    // thread once the answer is stored. A newer request replaces the older.
    virtual void Request(const std::string& AStart, const std::string& AEnd, std::function<void()> ADone) = 0;
    // Every held row (date, percent), dates ascending.
    virtual std::vector<std::pair<std::int32_t, double>> Rows() = 0;
};

// What every frame's adapter is handed.
struct TNetAdapterServices {
    std::shared_ptr<IHQRequestSink> RequestData;
    ZrPtr<quotedata::IZrHQSecurityManager> SecurityManager;
    ZrPtr<quotedata::IZrWorldClock> WorldClock;
    // None: the fund overlay shows nothing.
    std::shared_ptr<IFundNetValueStore> FundStore;
    // The frame factory's clean-data broadcast for a data object's GUID.
    std::function<void(const std::string&)> FireCleanData;
};

class THQNetAdapter final : public ::widgets::IHQNetAdapter, public quotes::charts::IKLineHistoryRequester {
public:
    static constexpr std::uint32_t kHttpTickMs = 2000;

    THQNetAdapter();
    ~THQNetAdapter() override;
    THQNetAdapter(const THQNetAdapter&) = delete;
    THQNetAdapter& operator=(const THQNetAdapter&) = delete;

    // The first frame also starts the HTTP tick on the frame's timers.
    void SetFrame(::widgets::TGraphicsFrame* AFrame);
    void SetServices(const TNetAdapterServices& AServices);
    void SetNotifyHandle(std::intptr_t AHandle) { FNotifyHandle = AHandle; }

    // ---- ::widgets::IHQNetAdapter ----
    void FireRequests(bool bForce, bool bSubscribeOnly) override;
    void SubscribeData(::widgets::THQBaseWidget* AWidget) override;
    void SubscribeData(quotedata::IZrHQSecurityNew* AData, const std::vector<std::int32_t>& AIDs,
                       std::uint32_t AWidgetID) override;
    void UnSubscribeData(::widgets::THQBaseWidget* AWidget) override;
    void UnSubscribeData(quotedata::IZrHQSecurityNew* AData) override;
    void ProcessObjRequest(::widgets::THQBaseWidget* AWidget) override;
    void ProcessSubObjRequest(::widgets::THQBaseWidget* AWidget) override;
    // The last collection's widgets that are still in the frame (a page
    // reload frees widgets between rounds).
    std::vector<::widgets::THQBaseWidget*> GetLastVisibleObjects() override;
    bool Disable() const override { return FDisable; }
    void SetDisable(bool v) override { FDisable = v; }

    // ---- K-line history of a pane's own or compared security ----
    void RequestKLineHisData(const std::string& AStart, const std::string& AEnd, std::uint32_t AWidgetID,
                             const std::string& ASecurityID, std::int32_t AType) override;
    void RequestKLineHisData(const std::string& AStart, const std::string& AEnd, std::uint32_t AWidgetID,
                             quotedata::IZrHQSecurityNew* AData, std::int32_t AType);
    void RequestAttachedHisData(const std::string& AStart, const std::string& AEnd, std::uint32_t AWidgetID,
                                quotedata::IZrHQSecurityNew* AData, const std::string& ASecurityID,
                                std::int32_t AType) override {
        if (AData)
            RequestKLineHisData(AStart, AEnd, AWidgetID, AData, AType);
        else
            RequestKLineHisData(AStart, AEnd, AWidgetID, ASecurityID, AType);
    }

    // The visible widgets that qualify; without bWithNoChangeCode only those
    // whose code changed since the last round (their mark is cleared).
    std::vector<::widgets::THQBaseWidget*> ReCollectVisiableWidget(bool bWithNoChangeCode);
    // One HTTP tick: counts even while disabled, serves once enabled.
    void OnHttpTimer();
    std::uint32_t HttpTimerID() const { return m_timer; }

private:
    class TWidgetLink;

    std::int32_t Send(std::uint32_t AType, const std::vector<double>& AParams, ::widgets::THQBaseWidget* AWidget,
                      quotedata::IZrHQSecurityNew* AData, std::uint32_t AMsg);
    quotedata::IHQRequestWidget* LinkOf(::widgets::THQBaseWidget* AWidget);
    void RequestMinuteDays(quotes::charts::TGPMinute& AMinute);
    void RequestKLine(quotes::charts::TGPKLine& AKLine);
    void RequestKLineIndex(quotes::charts::TGPKLineIndex& APane);
    void RequestFundOverlay(quotes::charts::TGPKLineIndex& APane);
    void OnFundData(const std::string& ACode, std::uint32_t AWidgetID);
    // The date day slot i asks for.
    std::int32_t MinuteDayDate(quotedata::TZrHQNewSecurity& AData, std::int32_t ADay);

    ::widgets::TGraphicsFrame* FFrame = nullptr;
    std::intptr_t FNotifyHandle = 0;
    bool FDisable = false;
    TNetAdapterServices FServices;
    std::vector<::widgets::THQBaseWidget*> m_lstVisibleObjects;
    std::vector<std::uint32_t> m_lstVisibleIDs;
    std::vector<::widgets::THQBaseWidget*> m_lstMergedObjects;
    std::vector<::widgets::THQBaseWidget*> m_lstTavroWidget;
    // With their ids, by which the tick finds them again.
    std::vector<std::pair<::widgets::THQBaseWidget*, std::uint32_t>> m_lstHttpWidget;
    std::uint32_t m_timer = 0;
    // The answer targets of the widgets, by widget id; they find the widget
    // again by id, so a freed widget is skipped.
    std::map<std::uint32_t, std::unique_ptr<TWidgetLink>> m_links;
    // Voids the fund store's answers once the adapter is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    platform::ThreadAffinity FThread;
};

// The history type of a K-line cycle: 3 for day to year bars (1120-1123), 4
// for minute bars (1124-1129), 0 for any other.
std::uint32_t KLineRequestType(std::int32_t ACycle);

// Gives every frame the factory makes from now on its own adapter over the
// services (chaining an OnFrameCreated already set).
void InstallNetAdapterFactory(::widgets::TGraphicsFrameFactory& AFactory, TNetAdapterServices AServices);

}  // namespace quotes::addin
