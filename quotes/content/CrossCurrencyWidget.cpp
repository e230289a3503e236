/*
 * Draws the square table of cross rates and keeps it current from a quote subscription.
 * OnInitialize reads the currencies and pairs and sizes the tables, then OnFirstShow subscribes
 * the codes found there. Updates come back through the observer into OnDataUpdate, which
 * recomputes the rates and asks for a repaint. Cells, colours and icon indexes follow the order of
 * FLstCountries, so they must be rebuilt together with it. PaintBkgnd and OnLButtonDown derive the
 * cells from the same GridRect, column width and first row, and have to stay in step.
 */
#include "quotes/content/CrossCurrencyWidget.h"

#include "core/addin/ZrAddInBase.h"
#include "core/contracts/ICache.h"
#include "core/contracts/IContext.h"
#include "core/format/ZrFormat.h"
#include "platform/gfx/Canvas.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/xml/XmlLoad.h"
#include "quotedata/uZrHQQuoteOBServer.h"
#include "quotedata/uZrHQRequestDataImpl.h"
#include "quotes/content/FlagIcons.h"
#include "quotes/content/NameStripWidget.h"
#include "widgets/UGraphicsUtil.h"
#include "widgets/report/GPScrollBar.h"
#include "widgets/report/UGPComboBox.h"
#include "widgets/uColorMgrEx.h"

#include <pugixml.hpp>

#include <algorithm>

namespace quotes::content {

TGPCrossCurrency::TGPCrossCurrency()
    : FCtlCombox(new widgets::TGPComboBoxControl(this)),
      FVertScrollBar(new widgets::TGPVertScrollBar(this)),
      FHorScrollBar(new widgets::TGPHorzScrollBar(this)),
      FImglstIcons(kFlagWidth, kFlagHeight, kFlagMask),
      FHQObserver(zrMake<quotedata::TZrHQQuoteOBServer>()) {
    FHQObserver->SetNeedRanking(false);
    // The callback holds a bare this, which is why the destructor has to clear it before the
    // widget goes away.
    FHQObserver->OnDataUpdate = [this] { OnDataUpdate(true); };
    // The result is dereferenced unchecked, so a tag listed here must be one that PriceKindOfTag
    // knows. The tag travels with the item and comes back in OnSelItem.
    for (const int tag : {3, 11, 21})
        FCtlCombox->AppendItem(PriceKindOfTag(tag)->caption, static_cast<std::uint32_t>(tag), {});
    FCtlCombox->SetCaption(m_priceCaption);
    FCtlCombox->IsTopAlign = true;
    FCtlCombox->OnSelItem = [this](const widgets::TComboMenuItem& item) {
        SelectPriceKind(static_cast<int>(item.Tag));
    };
    // The grid is drawn in PaintBkgnd, so scrolling resets the painted-background mark before it
    // invalidates. The new position is not passed on: painting reads it through FirstRow.
    const auto repaint = [this](widgets::TGPVirtualControl*, widgets::eScrollEventType, int) {
        SetHasPaintedBkgnd(false);
        Invalidate(false);
    };
    FVertScrollBar->ScrollEvent = repaint;
    FHorScrollBar->ScrollEvent = repaint;
}

TGPCrossCurrency::~TGPCrossCurrency() {
    // Unbound first, so nothing the quote layer still delivers reaches us.
    FHQObserver->OnDataUpdate = nullptr;
    // The request object is null when no subscription was made or the cache had none to give; then
    // there is nothing to end.
    if (FHQRequestData)
        FHQRequestData->TerminateSectorRequest(FHQObserver.get());
}

// Needs the codes that OnInitialize has loaded; with an empty list the request would carry no
// securities.
void TGPCrossCurrency::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    SubscribeCodes();
    FDefFont = GetFont("CrossCurrency", "宋体", 14, 0, {});
}

void TGPCrossCurrency::SubscribeCodes() {
    hqcalc::TZrSymbolDataDynArray list;
    // 3, 11 and 21 are also the drop-down's tags. All three prices are requested at once, so
    // SelectPriceKind can switch between them by recomputing, without a new request.
    for (const std::string& code : FLstRequestCodes)
        list.push_back({code, {3, 4, 21, 11}});
    RequestSectorData(list);
}

void TGPCrossCurrency::RequestSectorData(const hqcalc::TZrSymbolDataDynArray& list) {
    Thread().check();
    // Looked up on first use and then kept, as the destructor needs the same object to end the
    // request. While any link of the chain (add-in, context, cache) is absent it stays null, and
    // the next call tries again.
    if (!FHQRequestData) {
        const ZrPtr<TZrUserAddInBase>& addIn = GlobalAddIn();
        IZrContext* context = addIn ? addIn->GetContext().get() : nullptr;
        const ZrPtr<IZrCache> cache = context ? context->GetCache() : nullptr;
        FHQRequestData = zrCacheGet<quotedata::TZrHQRequestDataImpl>(cache.get(), "HQRequestData");
    }
    if (FHQRequestData)
        FHQRequestData->Request_SectorData(FHQObserver.get(), list);
}

void TGPCrossCurrency::LoadCountryIcons() {
    Thread().check();
    FImglstIcons.clear();
    m_iconIndex.clear();
    for (const TCrossCurrency& c : FLstCountries) {
        const gfx::Bitmap flag = LoadFlagIcon(m_folder / "flags", c.IconName);
        // A currency without a flag still gets an entry, -1, so that positions here keep matching
        // FLstCountries. With the second of three flags absent the entries are the first flag's
        // index, -1, and the third flag's index.
        m_iconIndex.push_back(flag.isNull() ? -1 : FImglstIcons.add(flag));
    }
}

void TGPCrossCurrency::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    // Makes the next paint place the price drop-down again, since its width depends on the column
    // width.
    FFirstDrawHeader = true;
    LayoutTable();
}

void TGPCrossCurrency::LayoutTable() {
    const gfx::Rect c = GetControlRect();
    // The bars are placed relative to the widget's own corner, so the control's rectangle is moved
    // to 0, 0 first.
    const gfx::Rect r{0, 0, c.width(), c.height()};
    const int rows = static_cast<int>(FLstCountries.size());
    FHorScrollBar->SetRect({r.left, r.bottom - 12, r.right - 12, r.bottom - 1});
    FVertScrollBar->SetRect({r.right - 12, r.top, r.right, r.bottom});
    // The columns share the grid's width, so only the rows may scroll.
    FHorScrollBar->SetRange(rows + 1);
    FHorScrollBar->SetPage(rows + 1);
    FVertScrollBar->SetRange(rows);
    // The page counts whole rows under the header. A control 300 high has a grid of 300 - 1 - 11 =
    // 288, and (288 - 40) / 18 gives 13 rows. The lower bound of 0 covers a control too low for
    // the header.
    FVertScrollBar->SetPage(std::max(0, (GridRect().height() - kHeaderHeight) / kRowHeight));
    FHorScrollBar->RecalcScroll(false);
    FVertScrollBar->RecalcScroll(false);
}

int TGPCrossCurrency::FirstRow() const { return FVertScrollBar->Pos(); }

// The order matters: the cells, colours, icons and scroll range all take their size from
// FLstCountries, so the countries are loaded first. The pair map and the codes are emptied before
// loading because LoadCurrencyPairs only adds to them.
void TGPCrossCurrency::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (m_folder.empty())
        m_folder = platform::paths::etcDir() / "HQ";
    FLstCountries = LoadCountries(m_folder / "CrossCurrencyReport.xml");
    FDicCurrencies.clear();
    FLstRequestCodes.clear();
    LoadCurrencyPairs(m_folder / "FXC.xml", FDicCurrencies, FLstRequestCodes);
    // The last security read decides the display format.
    pugi::xml_document doc;
    if (platform::xml::loadXmlFile(doc, m_folder / "FXC.xml", nullptr, pugi::parse_default))
        for (const pugi::xml_node& n : doc.document_element().children())
            for (const pugi::xml_attribute& a : n.attributes()) {
                // Attribute names are matched in any case, as LoadCurrencyPairs does. Both
                // attributes write the same field, so within an element the later one in the file
                // wins.
                const std::string name = platform::text::asciiLower(a.name());
                if (name == "maincurrency" || name == "subcurrency")
                    m_formatCode = a.value();
            }
    const std::size_t n = FLstCountries.size();
    // Column 0 is the row's caption, so three currencies give 3 rows of 4 cells, and column c
    // stands for currency c - 1.
    m_cells.assign(n, std::vector<RateCell>(n + 1));
    m_colors.assign(n, std::vector<gfx::Color>(n + 1, ColorMgr() ? ColorMgr()->GetColor("TEXT") : 0xFFFFFF));
    LoadCountryIcons();
    LayoutTable();
}

// An unknown tag leaves the current choice alone. A known one recomputes the table at once from
// the quotes at hand, and cells whose text differs start to flash.
void TGPCrossCurrency::SelectPriceKind(int tag) {
    const std::optional<PriceKind> kind = PriceKindOfTag(tag);
    if (!kind)
        return;
    m_priceCaption = kind->caption;
    FCtlCombox->SetCaption(m_priceCaption);
    FCurIndex = kind->field;
    OnDataUpdate(true);
}

// Recomputes one cell; col must be at least 1, as column 0 holds no rate. The pair's key is the
// row name followed directly by the column name: row "USD" and column "JPY" look up "USDJPY",
// which is a different entry from "JPYUSD". A cell without a pair stays as it is.
void TGPCrossCurrency::CalcCrossRate(std::size_t row, std::size_t col) {
    const auto pair = FDicCurrencies.find(FLstCountries[row].Name + FLstCountries[col - 1].Name);
    if (pair == FDicCurrencies.end())
        return;
    const TContentHost& host = ContentHost();
    if (!host.ValuesOf)
        return;
    // Both prices start at 0, so a security without an item makes the rate calculation return
    // nothing instead of working with leftover values.
    const auto values = [&](const std::string& code, double& now, double& prev) {
        now = prev = 0;
        if (const std::unique_ptr<IContentValues> sec = host.ValuesOf(code); sec && sec->HasItem()) {
            now = sec->Number(FCurIndex);
            prev = sec->Number("PrevClose");
        }
    };
    double M, Mp, S, Sp;
    values(pair->second.MainCurrency, M, Mp);
    values(pair->second.SubCurrency, S, Sp);
    // The qualifier is required: inside this method the plain name would find the member function,
    // not the free function.
    const auto rate = content::CalcCrossRate(pair->second.ExchangeRule, M, Mp, S, Sp);
    if (!rate)
        return;  // a quote not yet received, or no rule: the cell keeps its value
    const std::unique_ptr<IContentValues> format = host.ValuesOf(m_formatCode);
    // Only the displayed number is scaled. With a unit factor of 100 a rate of 0.05 is shown as 5.
    const double shown = pair->second.UnitFactor * rate->first;
    const std::optional<std::string> text = format ? format->ColumnFormat("NewPrice", shown) : std::nullopt;
    m_cells[row][col].SetText(text.value_or(core::format::FloatToStr(shown)));
    // The colour compares the unscaled rate with the unscaled previous one, so the unit factor
    // cannot tilt the comparison. Without a colour from the format the cell keeps its last one.
    if (format)
        if (const auto color = format->ColumnColorAgainst("NewPrice", rate->first, rate->second))
            m_colors[row][col] = *color;
}

void TGPCrossCurrency::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    // Any update recomputes the whole table, because one security can serve several pairs. SetText
    // leaves unchanged texts alone, so only cells that really changed flash.
    for (std::size_t r = 0; r < m_cells.size(); ++r)
        for (std::size_t c = 1; c < m_cells[r].size(); ++c)
            CalcCrossRate(r, c);
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

gfx::Rect TGPCrossCurrency::GridRect() const {
    const gfx::Rect r = GetControlRect();
    return {r.left + 1, r.top + 1, r.right - 12, r.bottom - 11};
}

bool TGPCrossCurrency::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    const gfx::Rect g = GridRect();
    const int width = CrossColumnWidth(g.width(), static_cast<int>(FLstCountries.size()));
    // A press outside the cells, the header included, clears the selection.
    FSelRow = FSelCol = -1;
    if (g.contains(ptMouse) && width > 0 && ptMouse.y >= g.top + kHeaderHeight) {
        // A press 58 pixels below the header falls in the fourth visible row: 58 / 18 = 3, added
        // to the first row shown.
        const int row = FirstRow() + (ptMouse.y - g.top - kHeaderHeight) / kRowHeight;
        const int col = (ptMouse.x - g.left) / width;
        // Both limits are needed. Few currencies leave empty space below the rows, and a column
        // width rounded down leaves a strip on the right: a grid of 103 with two currencies has
        // columns of 34, so x = 102 gives column 3, past the last one.
        if (row < static_cast<int>(FLstCountries.size()) && col <= static_cast<int>(FLstCountries.size())) {
            FSelRow = row;
            FSelCol = col;
        }
    }
    Invalidate(false);
    return handled;
}

void TGPCrossCurrency::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    const auto color = [&](const char* key, gfx::Color def) { return cm ? cm->GetColor(key) : def; };
    const gfx::Color background = color("BACKGD", 0), border = color("BORDER", 0x808080),
                     text = color("TEXT", 0xFFFFFF);
    const gfx::Color flash[] = {color("REPORT_HIGHLIGHT_LEVEL1", 0x404040), color("REPORT_HIGHLIGHT_LEVEL2", 0x606060),
                                color("REPORT_HIGHLIGHT_LEVEL3", 0x808080)};
    // GridRect is relative to the control's own position; the offset moves it to where this paint
    // is asked to draw.
    const gfx::Rect g = GridRect().offset(rcRect.left - GetControlRect().left, rcRect.top - GetControlRect().top);
    const int n = static_cast<int>(FLstCountries.size());
    const int width = CrossColumnWidth(g.width(), n);
    dc.setBkMode(gfx::BkMode::Transparent);
    const gfx::Font previousFont = FDefFont ? dc.setFont(*FDefFont) : gfx::Font();
    const gfx::Pen previousPen = dc.setPen(gfx::Pen::solid(border));
    const auto bottomLine = [&](const gfx::Rect& cell) {
        dc.moveTo({cell.left, cell.bottom - 1});
        dc.lineTo({cell.right, cell.bottom - 1});
    };
    const auto centred = [&](const std::string& s, gfx::Rect box, gfx::Color c) {
        dc.setTextColor(c);
        dc.drawText(s, box, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
    };
    for (int k = 0; k <= n; ++k) {
        const gfx::Rect cell{g.left + k * width, g.top, g.left + (k + 1) * width, g.top + kHeaderHeight};
        if (k == 0) {
            // The price drop-down sits in the corner cell, placed once per size.
            dc.fillRect(cell, gfx::Brush::solid(background));
            if (FFirstDrawHeader) {
                // With the header height of 40 the box starts 10 below the top and is 20 high. It
                // is 100 wide, or reaches to 2 before the cell's edge when the cell is narrower
                // than 105.
                const int top = cell.top + widgets::RoundEven(kHeaderHeight / 4.0);
                const int right = cell.width() < 105 ? cell.right - 2 : cell.left + 1 + 100;
                FCtlCombox->SetRect({cell.left + 1, top, right, top + widgets::RoundEven(kHeaderHeight / 2.0)});
                FFirstDrawHeader = false;
            }
            bottomLine(cell);
            continue;
        }
        dc.fillRect(cell, gfx::Brush::solid(background));
        const int icon = IconIndex(static_cast<std::size_t>(k - 1));
        FImglstIcons.draw(dc, icon, cell.left + (cell.width() - kFlagWidth) / 2, cell.top + 1);
        centred(FLstCountries[static_cast<std::size_t>(k - 1)].Name,
                {cell.left, cell.top + 1 + kFlagHeight, cell.right, cell.bottom - 1}, text);
        bottomLine(cell);
        // Only the last header cell draws its right edge, closing the header on that side.
        if (k == n) {
            dc.moveTo({cell.right - 1, cell.top});
            dc.lineTo({cell.right - 1, cell.bottom});
        }
    }
    // The scroll position is capped at the row count, so a position beyond the list draws no rows.
    const int first = std::min(FirstRow(), n);
    for (int r = first; r < n; ++r)
        for (int k = 0; k <= n; ++k) {
            const int shown = r - first;
            const gfx::Rect cell{g.left + k * width, g.top + kHeaderHeight + shown * kRowHeight,
                                 g.left + (k + 1) * width, g.top + kHeaderHeight + (shown + 1) * kRowHeight};
            if (cell.top >= g.bottom)
                break;
            // Taken by reference because TakeFlash counts down in the stored cell; on a copy the
            // flash would never end.
            RateCell& rc = m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
            gfx::Color fill = background;
            if (r == FSelRow && k == FSelCol)
                fill = color("REPORTSELECTED", 0x303030);
            else if (const int step = rc.TakeFlash(); step >= 0)
                fill = flash[step];
            dc.fillRect(cell, gfx::Brush::solid(fill));
            if (k == 0)
                centred(FLstCountries[static_cast<std::size_t>(r)].Name, cell, text);
            else
                centred(rc.text, cell, m_colors[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]);
            bottomLine(cell);
        }
    // The canvas belongs to the caller, so its pen is put back, and its font too if one was
    // selected above.
    dc.setPen(previousPen);
    if (FDefFont)
        dc.setFont(previousFont);
}

}  // namespace quotes::content
