#pragma once

// The square table of cross exchange rates: one row and column per
// currency, each cell the rate of the row currency against the column
// currency by the pair's rule, from the latest, bid or ask price; changed
// cells flash. Self-drawn. Main thread only; the graphics object base checks
// it (platform::ThreadAffinity).

#include "core/contracts/ZrInterface.h"
#include "hqcalc/uZrTavroTypes.h"
#include "platform/gfx/ImageList.h"
#include "quotes/content/CrossRates.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quotedata {
class TZrHQQuoteOBServer;
class TZrHQRequestDataImpl;
}  // namespace quotedata

namespace widgets {
class TGPComboBoxControl;
class TGPVertScrollBar;
class TGPHorzScrollBar;
}  // namespace widgets

namespace quotes::content {

class TGPCrossCurrency : public widgets::THQBaseWidget {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kHeaderHeight = 40;

    TGPCrossCurrency();
    // Ends the quote subscription.
    ~TGPCrossCurrency() override;
    std::string_view ClassName() const override { return "TGPCrossCurrency"; }
    void OnInitialize() override;
    void OnFirstShow() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void OnSizeChange() override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The folder of the two files (the installation's etc/HQ unless set);
    // the flags are PNG files in its "flags" folder.
    void SetFolder(const std::filesystem::path& dir) { m_folder = dir; }
    // The drop-down's choice: 3 "中间价", 11 "买价", 21 "卖价".
    void SelectPriceKind(int tag);
    const std::string& CurIndex() const { return FCurIndex; }
    const std::string& PriceCaption() const { return m_priceCaption; }

    const std::vector<TCrossCurrency>& Countries() const { return FLstCountries; }
    const std::vector<std::string>& RequestCodes() const { return FLstRequestCodes; }
    const RateCell& Cell(std::size_t row, std::size_t col) const { return m_cells[row][col]; }
    gfx::Color CellColor(std::size_t row, std::size_t col) const { return m_colors[row][col]; }
    int SelRow() const { return FSelRow; }
    int SelCol() const { return FSelCol; }
    // The grid inside the client: 1 off the top, 12 off the right, 11 off the bottom.
    gfx::Rect GridRect() const;
    // The flag of a currency (-1 when it has none) in the 21 x 14 list.
    int IconIndex(std::size_t currency) const { return currency < m_iconIndex.size() ? m_iconIndex[currency] : -1; }
    widgets::TGPComboBoxControl* PriceBox() const { return FCtlCombox; }
    widgets::TGPVertScrollBar* VertScrollBar() const { return FVertScrollBar; }
    widgets::TGPHorzScrollBar* HorzScrollBar() const { return FHorScrollBar; }
    // The observer whose updates recompute the rates.
    quotedata::TZrHQQuoteOBServer* Observer() const { return FHQObserver.get(); }

protected:
    // One sector request for the codes through "HQRequestData" of the
    // context's cache (nothing without it).
    virtual void RequestSectorData(const hqcalc::TZrSymbolDataDynArray& list);

private:
    // The latest, bid, ask and previous-close prices of every code used.
    void SubscribeCodes();
    void CalcCrossRate(std::size_t row, std::size_t col);
    void LoadCountryIcons();
    // Places the scroll bars (object coordinates) and sets their ranges.
    void LayoutTable();
    int FirstRow() const;
    std::filesystem::path m_folder;
    std::vector<TCrossCurrency> FLstCountries;
    std::map<std::string, TDicCurrentcy> FDicCurrencies;
    std::vector<std::string> FLstRequestCodes;
    std::string m_formatCode;  // the security whose "NewPrice" format shows the rates
    std::string FCurIndex = "NewPrice";
    std::string m_priceCaption = "中间价";
    std::vector<std::vector<RateCell>> m_cells;
    std::vector<std::vector<gfx::Color>> m_colors;
    int FSelRow = -1, FSelCol = -1;
    // Owned by the widget's control list.
    widgets::TGPComboBoxControl* FCtlCombox;
    widgets::TGPVertScrollBar* FVertScrollBar;
    widgets::TGPHorzScrollBar* FHorScrollBar;
    bool FFirstDrawHeader = true;
    gfx::ImageList FImglstIcons;
    std::vector<int> m_iconIndex;
    std::optional<gfx::Font> FDefFont;
    ZrPtr<quotedata::TZrHQRequestDataImpl> FHQRequestData;
    ZrPtr<quotedata::TZrHQQuoteOBServer> FHQObserver;
};

}  // namespace quotes::content
