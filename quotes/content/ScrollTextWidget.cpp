/*
 * Connects the ticker model to a widget: it loads and saves the groups, fills in their texts from
 * quote values, drives the scrolling with a frame timer and paints the boxes the model has laid
 * out. Data updates write each item's DisValue and then go through OnSizeChange, where the model
 * measures items by calling back into Measure. Timer ticks enter the same model layout, flagged as
 * steps. Boxes are kept relative to the widget and are moved to canvas coordinates only when
 * painted.
 */
#include "quotes/content/ScrollTextWidget.h"

#include "platform/gfx/ImageCanvas.h"
#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "quotes/content/NameStripWidget.h"
#include "widgets/frame/GraphicsFrame.h"
#include "widgets/uColorMgrEx.h"

namespace quotes::content {

namespace text = platform::text;

namespace {

gfx::Font TickerFont(bool bold) {
    gfx::Font f;
    f.face = "宋体";
    f.height = 14;
    f.weight = bold ? 700 : 400;
    f.charset = gfx::DEFAULT_CHARSET;
    return f;
}

// The type is tested as well, so a constant item whose text happens to read "StockName" is still
// treated as plain text.
bool IsName(const TScrollTextItem& i) {
    return i.ItemType == ST_VARIABLE && text::asciiEqualNoCase(i.ItemValue, "StockName");
}

}  // namespace

// The canvas works on m_measureBitmap, which is declared before m_measure and so is built earlier
// and destroyed later; keep that order. One pixel is enough, as the canvas is used for measuring
// and never drawn on.
TGPScrollText::TGPScrollText() : m_measure(std::make_unique<gfx::ImageCanvas>(m_measureBitmap)) {}

// The timer's callback captures `this`, so it is stopped before the object goes. Without a user
// path, as when OnInitialize never ran and SetFiles was not called, nothing is saved.
TGPScrollText::~TGPScrollText() {
    if (Registered() && m_pParentFrame)
        m_pParentFrame->KillWidgetTimer(this, m_timer);
    if (!m_userFile.empty())
        SaveScrollGroups(m_userFile, m_model.m_lstOrders, m_model.m_lstUserItems);
}

// Has to come before OnInitialize, which reads both files; a path left empty is replaced there by
// its default.
void TGPScrollText::SetFiles(const std::filesystem::path& system, const std::filesystem::path& user) {
    Thread().check();
    m_systemFile = system;
    m_userFile = user;
}

void TGPScrollText::OnInitialize() {
    Thread().check();
    THQBaseWidget::OnInitialize();
    if (m_systemFile.empty())
        m_systemFile = platform::paths::findEtcFile("HQ/ScrollText.xml").value_or(std::filesystem::path());
    if (m_userFile.empty())
        m_userFile = platform::paths::userEtcDir() / "HQ" / "ScrollText.xml";
    if (!m_systemFile.empty())
        LoadScrollGroups(m_systemFile, m_model.m_lstDefItems, nullptr);
    // Only this load collects an order: the system groups above are read with a null list, so
    // their codes do not enter m_lstOrders there.
    LoadScrollGroups(m_userFile, m_model.m_lstUserItems, &m_model.m_lstOrders);
    OnDataUpdate(true);
}

void TGPScrollText::OnFirstShow() {
    Thread().check();
    THQBaseWidget::OnFirstShow();
    if (m_pParentFrame && !m_timer)
        m_timer = m_pParentFrame->SetWidgetTimer(this, kTickMs, [this] { OnTimer(); });
    m_model.FDefItems = false;
}

void TGPScrollText::OnTimer() {
    Thread().check();
    // Until the first layout has given the items their boxes there is nothing to move, so such
    // ticks are dropped.
    if (m_model.m_FirstPaint || m_model.m_SizeChangeFromTimer)
        return;
    m_model.OnSizeChange(GetControlRect().offset(-GetControlRect().left, -GetControlRect().top), true,
                         [this](const TScrollTextItem& i) { return Measure(i); });
    // The line is painted into the widget's cached picture: a step marks it
    // stale, else the screen keeps the line where it first stood.
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

gfx::Size TGPScrollText::Measure(const TScrollTextItem& item) {
    const gfx::Font previous = m_measure->setFont(TickerFont(IsName(item)));
    // The added space keeps neighbouring texts apart and gives an item with an empty DisValue some
    // width.
    const gfx::Size size = m_measure->textExtent(item.DisValue + " ");
    m_measure->setFont(previous);
    return size;
}

bool TGPScrollText::AddAGroup(const std::string& code) {
    Thread().check();
    if (!m_model.AddAGroup(code))
        return false;
    // The new items have no DisValue yet; this fills them and then has them laid out.
    OnDataUpdate(true);
    return true;
}

void TGPScrollText::OnDataUpdate(bool bSelfUpdate) {
    Thread().check();
    THQBaseWidget::OnDataUpdate(bSelfUpdate);
    ScrollGroups& set = m_model.Shown();
    const TContentHost& host = ContentHost();
    for (auto& [code, group] : set) {
        const std::unique_ptr<IContentValues> sec = host.ValuesOf ? host.ValuesOf(code) : nullptr;
        for (TScrollTextItem& item : group.Items) {
            if (item.ItemType == ST_CONST) {
                item.DisValue = item.ItemValue;
            } else if (!sec) {
                // Without values, fields go blank while constant texts stay.
                item.DisValue.clear();
            } else if (IsName(item)) {
                item.DisValue = sec->StockName();
            } else {
                const double v = sec->HasItem() ? sec->Number(item.ItemValue) : 0.0;
                item.DisValue = TickerValueText(item.ItemValue, v, sec->ColumnFormat(item.ItemValue, v));
            }
        }
    }
    // Comes after the loop because the layout measures DisValue.
    OnSizeChange();
}

void TGPScrollText::OnSizeChange() {
    THQBaseWidget::OnSizeChange();
    const gfx::Rect r = GetControlRect();
    m_model.OnSizeChange(r.offset(-r.left, -r.top), false, [this](const TScrollTextItem& i) { return Measure(i); });
    SetHasPaintedBkgnd(false);
    Invalidate(false);
}

bool TGPScrollText::OnMouseMove(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const gfx::Rect r = GetControlRect();
    m_model.OnMouseMove({ptMouse.x - r.left, ptMouse.y - r.top}, r.offset(-r.left, -r.top));
    return THQBaseWidget::OnMouseMove(uFlags, ptMouse);
}

bool TGPScrollText::OnLButtonDown(std::uint32_t uFlags, gfx::Point& ptMouse) {
    const bool handled = THQBaseWidget::OnLButtonDown(uFlags, ptMouse);
    if (GetControlRect().contains(ptMouse) && m_model.OnClick())
        OnDataUpdate(true);
    return handled;
}

void TGPScrollText::PaintBkgnd(gfx::Canvas& dc, gfx::Rect& rcRect, gfx::Rect& rcInvalidate) {
    THQBaseWidget::PaintBkgnd(dc, rcRect, rcInvalidate);
    widgets::TColorMgrEx* cm = ColorMgr();
    const TContentHost& host = ContentHost();
    dc.setBkMode(gfx::BkMode::Transparent);
    for (const std::string& code : m_model.m_lstOrders) {
        const auto it = m_model.Shown().find(code);
        if (it == m_model.Shown().end())
            continue;
        // Most groups of a long line lie off it: only the items on the line
        // are drawn, and a group's values are read once one of them is.
        std::unique_ptr<IContentValues> sec;
        bool read = false;
        for (const TScrollTextItem& item : it->second.Items) {
            if (item.DisValue.empty())
                continue;
            gfx::Rect box = item.Rect.offset(rcRect.left, rcRect.top);
            // Boxes that merely touch an edge are skipped too: in a strip 300 wide, one spanning
            // -20 to 0 is left out, while one spanning -20 to 1 is drawn.
            if (box.right <= rcRect.left || box.left >= rcRect.right)
                continue;
            if (!read && host.ValuesOf) {
                sec = host.ValuesOf(code);
                // Set even if the factory returned null, so a security without values is asked for
                // once per paint and not once per item.
                read = true;
            }
            const bool name = IsName(item);
            const bool bold = name || text::asciiEqualNoCase(item.ItemValue, "NewPrice");
            gfx::Color color = cm ? cm->GetColor(name ? "MA2" : "TEXT") : 0xFFFFFF;
            if (!name && sec && item.ItemType == ST_VARIABLE) {
                const double v = sec->HasItem() ? sec->Number(item.ItemValue) : 0.0;
                // The colour follows the value read during this paint, while the text is the one
                // stored by the last OnDataUpdate.
                color = sec->ColumnColor(item.ItemValue, v).value_or(color);
            }
            const gfx::Font previous = dc.setFont(TickerFont(bold));
            dc.setTextColor(color);
            dc.drawText(item.DisValue, box, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOPREFIX);
            dc.setFont(previous);
        }
    }
}

}  // namespace quotes::content
