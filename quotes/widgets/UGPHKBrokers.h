#pragma once

// TGPHKBrokers: the brokers queuing at each price level of a Hong Kong
// security, bids on the left and asks on the right: per level a title row
// with its label and price, then one row per broker with the broker's short
// name. Main thread only; the graphics object base checks it
// (platform::ThreadAffinity).

#include "quotes/widgets/OrderQueueLayout.h"
#include "quotes/widgets/SecuritySources.h"
#include "widgets/frame/HQBaseWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quotedata {
class TZrHKBrokerList;
}

namespace widgets {
class TGPReportControl;
class TGPVertScrollBar;
struct tagGridItem;
}  // namespace widgets

namespace quotes::widgets {

class IBrokerQueueSource;

// A level row's label and price text.
struct THKBrokersItem {
    bool IsBroker = false;
    std::string StrCaption;
    std::string StrValue;
};

// A broker's shown text: its short name, its number when the list does not
// know it, nothing without a list.
std::string BrokerText(const quotedata::TZrHKBrokerList* list, std::int32_t number);

class TGPHKBrokers : public ::widgets::THQBaseWidget {
public:
    TGPHKBrokers();
    ~TGPHKBrokers() override;

    std::string_view ClassName() const override { return "TGPHKBrokers"; }
    int GetWidgetType() const override { return 10021; }

    void OnInitialize() override;
    void OnSizeChange() override;
    void OnChangeCode() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnKeyDown(std::uint16_t CharCode, std::int32_t KeyData) override;
    void RepositionReport();

    void SetSource(IBrokerQueueSource* s) { m_source = s; }
    // The shared broker list (not owned; null: the one of the data object's
    // request service).
    void SetBrokerList(const quotedata::TZrHKBrokerList* l) { FBrokerList = l; }
    // Price text, its colour against the compare value and the format's
    // default colour; without one, the page's price format of the
    // security's market.
    void SetPriceFormat(TNumberText text, std::function<std::uint32_t(double)> color, std::uint32_t defaultColor);

    ::widgets::TGPReportControl* Report() const { return m_ctlReport; }
    // The level record of a cell; null for broker and empty cells.
    const THKBrokersItem* LevelItem(int row, int col) const;

private:
    void FillSide(bool bid);
    void DrawBrokerItem(gfx::Canvas& dc, gfx::Rect& rcItem, ::widgets::tagGridItem* pItem);

    ::widgets::TGPReportControl* m_ctlReport = nullptr;
    ::widgets::TGPVertScrollBar* m_sbrVert = nullptr;
    IBrokerQueueSource* m_source = nullptr;
    void BindSources();
    TSecuritySourceBinding m_bound;
    bool m_priceFormatGiven = false;
    const quotedata::TZrHKBrokerList* FBrokerList = nullptr;
    TNumberText m_formaterPrice;
    std::function<std::uint32_t(double)> m_priceColor;
    std::uint32_t m_priceDefault = 0;
    std::uint32_t m_Title_BKGND = 0;
    // The level records; a cell's lParam is its index + 1.
    std::vector<THKBrokersItem> m_levels;
};

}  // namespace quotes::widgets
