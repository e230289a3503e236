#pragma once

// The square table of cross exchange rates: one row and column per
// currency, each cell the rate of the row currency against the column
// currency by the pair's rule, from the latest, bid or ask price; changed
// cells flash. Self-drawn. Main thread only.

#include "quotes/content/CrossRates.h"
#include "widgets/frame/HQBaseWidget.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quotes::content {

class TGPCrossCurrency : public widgets::THQBaseWidget {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kHeaderHeight = 40;

    std::string_view ClassName() const override { return "TGPCrossCurrency"; }
    void OnInitialize() override;
    void OnDataUpdate(bool bSelfUpdate) override;
    bool OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) override;
    void PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) override;

    // The folder of the two files (the installation's etc/HQ unless set).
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

private:
    void CalcCrossRate(std::size_t row, std::size_t col);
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
};

}  // namespace quotes::content
